#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The long server jobs running now in this session (a restore, a new backup,
// a year-end step), whichever page started them and whether it is still
// open: what ending the session must ask about and stop. A job's write path
// adds itself while its request is out.
class RunningJobs : public QObject
{
    Q_OBJECT
public:
    static RunningJobs &instance();

    // A job's request went out: what it does, and how to stop it. The id
    // removes it again.
    int add(const QString &text, std::function<void()> stop);
    void remove(int id);

    // What the running jobs do; empty when none runs.
    QStringList texts() const;
    // Every running job stopped, without asking: their outcome is unknown.
    void stopAll();

signals:
    void changed();

private:
    explicit RunningJobs(QObject *parent = nullptr) : QObject(parent) {}

    struct Job
    {
        int id;
        QString text;
        std::function<void()> stop;
    };
    QList<Job> m_jobs;
    int m_next = 1;
};
