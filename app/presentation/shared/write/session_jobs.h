#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class WritePath;

// The long server jobs of the signed-in session (a restore, a new backup, a
// year-end step) belong to the session, not to the page that started them:
// one write path per kind of job, kept here, so that leaving the page keeps
// the job running, the page opened again shows it running (or how it ended,
// or its unknown outcome), and while one runs no page starts another of its
// kind. A job is the signed-in user's on their server: another user, or the
// same user on another server, gets paths of their own and never sees, is
// asked about or looks up the first one's job. What ending the session asks
// and stops: RunningJobs.
class SessionJobs : public QObject
{
    Q_OBJECT
public:
    // The kinds: the backups' jobs (new backup, restores, the spreadsheet
    // import) and the year-end steps.
    static inline const QString kBackups = QStringLiteral("backups");
    static inline const QString kPeriods = QStringLiteral("periods");

    static SessionJobs &instance();

    // The signed-in user's path of the kind, made on first use.
    WritePath *writes(const QString &kind);

    // The page now showing a kind: a job's look-up, which may run after the
    // page that started the job is gone, shows what it read there.
    void setPage(const QString &kind, QObject *page) { m_pages.insert(key(kind), page); }
    template<typename T>
    T *page(const QString &kind) const
    {
        return qobject_cast<T *>(m_pages.value(key(kind)).data());
    }

    // Forgets every kind's path and page: each test case starts afresh.
    void resetForTest();

private:
    explicit SessionJobs(QObject *parent = nullptr) : QObject(parent) {}

    // The kind for the signed-in user on their server.
    static QString key(const QString &kind);

    QHash<QString, WritePath *> m_paths;
    QHash<QString, QPointer<QObject>> m_pages;
};
