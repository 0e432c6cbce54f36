#include "presentation/shared/write/session_jobs.h"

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

WritePath *SessionJobs::writes(const QString &kind)
{
    WritePath *&path = m_paths[kind];
    if (!path)
        path = new WritePath(this);
    return path;
}
