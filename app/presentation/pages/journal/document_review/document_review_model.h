#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class DocumentReviewController;

// What the review's list shows, in order: each document, then its lines. A
// document is a group row of the table look, its lines the records under it.
// Made again only when the documents change, never per paint.
class DocumentReviewModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Entry
    {
        int group = -1; // index into the controller's groups
        int line = -1;  // index into its rows; -1 for the document itself
        bool isDocument() const { return line < 0; }
    };

    explicit DocumentReviewModel(DocumentReviewController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Entry entryAt(int row) const { return m_entries.value(row); }
    // The list row of a document (line -1) or of one of its lines; -1 when none.
    int rowOf(int group, int line = -1) const;

    // Follows the controller; true when the entries were made again.
    bool sync();

private:
    QPointer<DocumentReviewController> m_controller;
    QList<Entry> m_entries;
    quint64 m_revision = 0;
    bool m_synced = false;
};
