/*
 * Keeps the running downloads in one shared list and emits changed() whenever an entry is added,
 * updated or removed; an id not in the list is ignored silently.
 */
#include "utils/download_activity.h"

#include <QDateTime>

DownloadActivity *DownloadActivity::instance()
{
    static DownloadActivity activity;
    return &activity;
}

quint64 DownloadActivity::begin(const QString &name)
{
    Entry entry;
    // Ids start at 1, since the counter rises first.
    entry.id = ++m_nextId;
    entry.name = name;
    entry.startedAtMs = QDateTime::currentMSecsSinceEpoch();
    m_running.append(entry);
    emit changed();
    return entry.id;
}

void DownloadActivity::progress(quint64 id, qint64 received, qint64 total)
{
    for (Entry &entry : m_running) {
        if (entry.id == id) {
            entry.received = received;
            // A total of 0 or less is stored as -1, unknown length.
            entry.total = total > 0 ? total : -1;
            emit changed();
            return;
        }
    }
}

void DownloadActivity::end(quint64 id)
{
    for (qsizetype i = 0; i < m_running.size(); ++i) {
        if (m_running.at(i).id == id) {
            m_running.removeAt(i);
            emit changed();
            return;
        }
    }
}
