#include "presentation/shared/write/session_jobs.h"

#include "core/container/get_it.h"
#include "core/session/session_store.h"
#include "presentation/shared/write/write_path.h"

#include <QCoreApplication>

SessionJobs &SessionJobs::instance()
{
    // Lives as long as the application: a job outlives every page.
    static QPointer<SessionJobs> jobs;
    if (!jobs)
        jobs = new SessionJobs(QCoreApplication::instance());
    return *jobs;
}

void SessionJobs::resetForTest()
{
    qDeleteAll(m_paths);
    m_paths.clear();
    m_pages.clear();
}

QString SessionJobs::key(const QString &kind)
{
    QString server;
    QString user;
    if (getIt.isRegistered<SessionStore>()) {
        const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
        server = session->baseUrl.value_or(QString()).trimmed().toLower();
        while (server.endsWith(u'/'))
            server.chop(1);
        if (session->user)
            user = QString::number(session->user->userid) + u':' + session->user->loginname.toLower();
    }
    // Nobody signed in has a key of its own, shared with no user.
    return server + u'\n' + user + u'\n' + kind;
}

WritePath *SessionJobs::writes(const QString &kind)
{
    WritePath *&path = m_paths[key(kind)];
    if (!path)
        path = new WritePath(this);
    return path;
}
