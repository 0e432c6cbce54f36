#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The downloads running now, so that one place of the window can show their
// progress whichever page started them.
class DownloadActivity : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        quint64 id = 0;
        QString name;
        qint64 received = 0;
        qint64 total = -1; // -1: the server announced no length
        qint64 startedAtMs = 0;
    };

    static DownloadActivity *instance();

    quint64 begin(const QString &name);
    void progress(quint64 id, qint64 received, qint64 total);
    void end(quint64 id);

    QList<Entry> running() const { return m_running; }

signals:
    void changed();

private:
    DownloadActivity() = default;

    QList<Entry> m_running;
    quint64 m_nextId = 0;
};
