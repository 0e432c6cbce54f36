/*
 * Keeps a vertical stack of widgets in step with the top-level rows of a model. The model's
 * signals drive insert, remove and update, and rebuild starts over after a reset or a move. m_rows
 * and the layout hold the same widgets in the same order, so a row number is valid for both.
 */
#include "presentation/widgets/list/model_rows_column.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

ModelRowsColumn::ModelRowsColumn(QAbstractItemModel *model, Create create, Update updateRow, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_create(std::move(create))
    , m_update(std::move(updateRow))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    insert(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    remove(first, last);
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (!topLeft.parent().isValid())
                    update(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, &ModelRowsColumn::rebuild);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ModelRowsColumn::rebuild);
    // After a new sort the widgets stay where they are and each is filled again from the row now
    // at its place.
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { update(0, count() - 1); });
    rebuild();
}

void ModelRowsColumn::setSpacing(int spacing)
{
    m_column->setSpacing(spacing);
}

int ModelRowsColumn::rowOf(const QWidget *w) const
{
    // Climbs from w to this column, so a button deep inside a card still finds its row.
    for (; w && w != this; w = w->parentWidget()) {
        const int row = int(m_rows.indexOf(const_cast<QWidget *>(w)));
        if (row >= 0)
            return row;
    }
    return -1;
}

void ModelRowsColumn::insert(int first, int last)
{
    // Upwards, so each insert position already exists when its turn comes.
    for (int row = first; row <= last; ++row) {
        QWidget *w = m_create(m_model->index(row, 0));
        w->setParent(this);
        m_column->insertWidget(row, w);
        m_rows.insert(row, w);
        w->show();
    }
    setVisible(!m_rows.isEmpty());
}

void ModelRowsColumn::remove(int first, int last)
{
    // Downwards, because takeAt shifts the later rows: for 2 to 4 it takes 4, 3, 2, and each
    // number still means the same widget.
    for (int row = last; row >= first && row < m_rows.size(); --row) {
        QWidget *w = m_rows.takeAt(row);
        // It may hold the button whose press removed it: out of sight and out
        // of the column now, deleted once that press is handled.
        w->hide();
        m_column->removeWidget(w);
        w->setParent(nullptr);
        w->deleteLater();
    }
    setVisible(!m_rows.isEmpty());
}

void ModelRowsColumn::update(int first, int last)
{
    for (int row = qMax(0, first); row <= last && row < m_rows.size(); ++row)
        m_update(m_rows.at(row), m_model->index(row, 0));
}

void ModelRowsColumn::rebuild()
{
    remove(0, count() - 1);
    // m_model turns null when the model is destroyed; the column then stays empty.
    if (m_model && m_model->rowCount() > 0)
        insert(0, m_model->rowCount() - 1);
}
