/*
 * Presents the controller's entries as a flat Qt list in which a row number is an index into
 * entries(). sync() has to be called after the controller changes; it resets the model when the
 * entries' revision has moved on.
 */
#include "presentation/pages/statement/account_statement/account_statement_model.h"

#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/widgets/list/record_cards_model.h"

AccountStatementModel::AccountStatementModel(AccountStatementController *controller, QObject *parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{
    sync();
}

int AccountStatementModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant AccountStatementModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_controller || index.row() >= m_controller->entries().size())
        return {};
    const StatementEntry &entry = m_controller->entries().at(index.row());
    if (role == RecordCardsModel::ShapeRole)
        return int(entry.isHeader() ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    if (role == Qt::DisplayRole && entry.isHeader())
        return m_controller->groups().value(entry.group).day;
    return {};
}

bool AccountStatementModel::sync()
{
    if (!m_controller)
        return false;
    const quint64 revision = m_controller->entriesRevision();
    // m_synced lets the first call through even when the revision is 0, the value m_revision
    // starts with.
    if (m_synced && revision == m_revision)
        return false;
    m_synced = true;
    m_revision = revision;
    beginResetModel();
    // rowCount() reports this count until the next sync(), so data() checks the row against the
    // live list.
    m_count = int(m_controller->entries().size());
    endResetModel();
    return true;
}
