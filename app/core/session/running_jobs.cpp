#include "core/session/running_jobs.h"

#include <QCoreApplication>
#include <QPointer>

RunningJobs &RunningJobs::instance()
{
    // Lives as long as the application: a job outlives every page.
    static QPointer<RunningJobs> jobs;
    if (!jobs)
        jobs = new RunningJobs(QCoreApplication::instance());
    return *jobs;
}

int RunningJobs::add(const QString &text, std::function<void()> stop)
{
    const int id = m_next++;
    m_jobs.append(Job{id, text, std::move(stop)});
    emit changed();
    return id;
}

void RunningJobs::remove(int id)
{
    const qsizetype before = m_jobs.size();
    m_jobs.removeIf([id](const Job &job) { return job.id == id; });
    if (m_jobs.size() != before)
        emit changed();
}

QStringList RunningJobs::texts() const
{
    QStringList out;
    for (const Job &job : m_jobs)
        out << job.text;
    return out;
}

void RunningJobs::stopAll()
{
    // A stop may end its job at once and so change the list: stop a copy.
    const QList<Job> jobs = m_jobs;
    for (const Job &job : jobs) {
        if (job.stop)
            job.stop();
    }
}
