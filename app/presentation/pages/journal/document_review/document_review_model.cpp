/*
 * Flattens the controller's documents and their lines into one run of index pairs, and tells a
 * view how many rows there are and which of them are headers. The pairs hold no data of their own:
 * readers look the figures up in the controller, so sync() must run after its revision moves and
 * before an index is used again. The constructor syncs once, so the rows exist from the start.
 */
#include "presentation/pages/journal/document_review/document_review_model.h"

#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "presentation/widgets/list/record_cards_model.h"

DocumentReviewModel::DocumentReviewModel(DocumentReviewController *controller, QObject *parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{
    sync();
}

int DocumentReviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DocumentReviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() || !m_controller)
        return {};
    const Entry &entry = m_entries.at(index.row());
    if (role == RecordCardsModel::ShapeRole)
        return int(entry.isDocument() ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    if (role == Qt::DisplayRole && entry.group < m_controller->groups().size())
        return m_controller->groups().at(entry.group).genSanad;
    return {};
}

int DocumentReviewModel::rowOf(int group, int line) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).group == group && m_entries.at(i).line == line)
            return i;
    }
    return -1;
}

bool DocumentReviewModel::sync()
{
    if (!m_controller)
        return false;
    const quint64 revision = m_controller->groupsRevision();
    // Both revisions start at 0, so m_synced is what lets the first call through; after that an
    // unchanged revision returns early, without a model reset.
    if (m_synced && revision == m_revision)
        return false;
    m_synced = true;
    m_revision = revision;
    QList<Entry> entries;
    const QList<DocumentReviewGroup> &groups = m_controller->groups();
    for (int g = 0; g < groups.size(); ++g) {
        entries.append(Entry{g, -1});
        for (int line = 0; line < groups.at(g).rows.size(); ++line)
            entries.append(Entry{g, line});
    }
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    return true;
}
