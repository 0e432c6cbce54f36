#pragma once

#include "presentation/widgets/list/record_card.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

// The rows of a model (server rows, group headers and cards, a page of a
// feed) as record cards, each read once through the owner's formatter and
// kept until its row or the owner's state changes.
class RecordCardsModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using Formatter = std::function<RecordCard(int sourceRow)>;
    // Reads a server row (a RowListModel<QVariantMap>'s) on its own.
    using RowFormatter = std::function<RecordCard(const QVariantMap &row)>;

    // Where a source row sits in the table look, for sources with groups; a
    // source answers ShapeRole with a Shape as int (no answer: a record). The
    // table learns its groups from it without reading every card.
    enum class Shape { record, groupHeader, standalone };
    static constexpr int ShapeRole = Qt::UserRole + 65;

    RecordCardsModel(QAbstractItemModel *source, Formatter formatter, QObject *parent = nullptr);
    RecordCardsModel(RowListModel<QVariantMap> *source, RowFormatter formatter, QObject *parent = nullptr);

    // Valid until the rows change; copy it to keep it.
    const RecordCard &card(int row) const;
    // Whether the card of row was read already (and is kept).
    bool hasCard(int row) const;
    Shape shapeOf(int row) const;
    // The server row behind a card (a RowListModel<QVariantMap> source's).
    QVariantMap rowAt(int row) const;

    // The owner's state that every card reads changed (flags, a language):
    // all cards are read again and the views lay them out anew.
    void reformat();
    // One card's state changed (its selection).
    void reformatRow(int row);

    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override
    {
        return QIdentityProxyModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void forget(int first, int last);
    void forgetAll() { m_cards.clear(); }

    QPointer<QAbstractItemModel> m_source;
    Formatter m_formatter;
    mutable QList<std::optional<RecordCard>> m_cards;
};
