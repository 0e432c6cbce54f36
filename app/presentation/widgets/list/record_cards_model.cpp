/*
 * Turns each row of a source model into a record card on demand and keeps the result in a list of
 * optional slots, one per row. Reads go through card(), which calls the formatter when the slot is
 * empty, and data() builds its texts from the same card. Structural changes in the source drop all
 * cards, and a data change empties the slots of its rows. A source that has been destroyed counts
 * as having no rows.
 */
#include "presentation/widgets/list/record_cards_model.h"

#include "presentation/widgets/plain_label.h"

RecordCardsModel::RecordCardsModel(QAbstractItemModel *source, Formatter formatter, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_source(source)
    , m_formatter(std::move(formatter))
{
    // Connected before the proxy's own handlers, so a changed row is read
    // again before the views hear of the change.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forget(topLeft.row(), bottomRight.row());
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, &RecordCardsModel::forgetAll);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &RecordCardsModel::forgetAll);
    connect(source, &QAbstractItemModel::rowsMoved, this, &RecordCardsModel::forgetAll);
    connect(source, &QAbstractItemModel::modelReset, this, &RecordCardsModel::forgetAll);
    connect(source, &QAbstractItemModel::layoutChanged, this, &RecordCardsModel::forgetAll);
    setSourceModel(source);
}

RecordCardsModel::RecordCardsModel(RowListModel<QVariantMap> *source, RowFormatter formatter, QObject *parent)
    : RecordCardsModel(
          source,
          [source = QPointer<QAbstractItemModel>(source), formatter = std::move(formatter)](int row) {
              // The source may be gone by the time a card is read; the formatter then gets an
              // empty map.
              const QVariantMap data =
                  source ? source->index(row, 0).data(RowListModel<QVariantMap>::RowRole).toMap() : QVariantMap();
              return formatter ? formatter(data) : RecordCard{};
          },
          parent)
{
}

QVariantMap RecordCardsModel::rowAt(int row) const
{
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return {};
    return m_source->index(row, 0).data(RowListModel<QVariantMap>::RowRole).toMap();
}

const RecordCard &RecordCardsModel::card(int row) const
{
    // Shared by every row out of range, so the returned reference never dangles.
    static const RecordCard none;
    const int count = m_source ? m_source->rowCount() : 0;
    if (row < 0 || row >= count)
        return none;
    // After forgetAll the list is empty: with 50 source rows the first read makes 50 empty slots
    // and fills just the one asked for.
    if (m_cards.size() != count)
        m_cards.resize(count);
    std::optional<RecordCard> &card = m_cards[row];
    if (!card)
        card = m_formatter ? m_formatter(row) : RecordCard{};
    return *card;
}

bool RecordCardsModel::hasCard(int row) const
{
    // A list whose size differs from the source's row count is stale, so none of its cards count
    // as read.
    return row >= 0 && row < m_cards.size() && m_cards.at(row).has_value()
        && m_cards.size() == (m_source ? m_source->rowCount() : 0);
}

RecordCardsModel::Shape RecordCardsModel::shapeOf(int row) const
{
    if (!m_source)
        return Shape::record;
    const QVariant shape = m_source->index(row, 0).data(ShapeRole);
    return shape.isValid() ? Shape(shape.toInt()) : Shape::record;
}

void RecordCardsModel::reformat()
{
    // Heights may change with the content, so the views lay out again.
    emit layoutAboutToBeChanged();
    forgetAll();
    emit layoutChanged();
}

void RecordCardsModel::reformatRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The source sends no signal here, so the slot is emptied by hand, before the views hear of it
    // and read again.
    forget(row, row);
    emit dataChanged(index(row), index(row));
}

void RecordCardsModel::forget(int first, int last)
{
    // Clamped to the kept slots: with 5 of them, rows 3 to 9 empty slots 3 and 4.
    for (int row = qMax(0, first); row <= last && row < m_cards.size(); ++row)
        m_cards[row].reset();
}

QVariant RecordCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return card(index.row()).title;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        const RecordCard c = card(index.row());
        QStringList parts{c.title};
        if (!c.amount.isEmpty())
            parts << c.amount;
        if (!c.amountNote.isEmpty())
            parts << c.amountNote;
        if (!c.subtitle.isEmpty())
            parts << c.subtitle;
        const QString text = parts.join(u'\n');
        return role == Qt::ToolTipRole ? plainToolTip(text) : text;
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

Qt::ItemFlags RecordCardsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Replaces the source's flags; without ItemIsSelectable, views cannot select a row through
    // their selection model.
    return Qt::ItemIsEnabled;
}
