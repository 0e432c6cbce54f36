#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class SystemErrorBanner;

// The lookups a form waits on (its selects' lists): loads them,
// keeping the server's message of the first that failed, and loads them
// again on Retry. The form's controller holds one; its page binds it to the
// shell's error banner, which also says why a voucher did not load.
class FormLookups : public QObject
{
    Q_OBJECT
public:
    // load fetches the lookups and keeps them in the controller.
    using Load = std::function<QCoro::Task<void>()>;
    FormLookups(Load load, QObject *parent);

    // The server's message of the failed lookup; empty while none failed.
    const QString &error() const { return m_error; }
    // Why the voucher asked for did not load; the banner shows it (without
    // Retry) while the lookups are fine.
    const QString &loadError() const { return m_loadError; }
    void setLoadError(const QString &message);

    // Loads them, noting the first failure; changed() after.
    QCoro::Task<void> load();
    // Retry: the failure goes, they load again; reloaded() after, for the
    // controller to fill what waited on them.
    QCoro::Task<void> reload();

    // The banner shows the lookups' failure, its Retry reloading them; else
    // the load's failure, without Retry.
    void showIn(SystemErrorBanner *banner);

signals:
    void changed();
    void reloaded();

private:
    Load m_load;
    QString m_error;
    QString m_loadError;
};
