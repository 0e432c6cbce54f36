#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "core/network/api_result.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The base of every report: the load, where only the latest answer is shown;
// the currencies asked once before the first load; the date range; print and
// export, each one at a time; and a failure that names the report. A report
// adds its filters, its request and how it reads the answer.
class ReportController : public PageController
{
    Q_OBJECT
public:
    using Job = std::function<QCoro::Task<void>()>;

    explicit ReportController(QObject *parent = nullptr);

    // The currencies before the first load.
    bool starting() const { return m_starting; }
    // A load runs, or the start-up that leads to the first one.
    bool loading() const { return m_loading || m_starting; }
    // The server's message of the failed load; empty while none failed.
    QString error() const { return m_error; }
    // The failure as the page shows it, above Retry: the report's name and the
    // server's message; empty while none failed.
    QString errorBody() const;
    bool printing() const { return m_printing; }
    bool exporting() const { return m_exporting; }
    const QList<LookupItem> &currencies() const { return m_currencies; }

    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    // Ignored while the range is locked.
    void setFromDate(const QString &date);
    void setToDate(const QString &date);

    // Asks for the report again; an answer to an earlier load that comes
    // later is dropped.
    QCoro::Task<void> load();

    // The report's name in the current language.
    virtual QString reportTitle() const = 0;

protected:
    // Starts the report: the currencies first when asked for, then the first
    // load, without waiting.
    void start(bool withCurrencies);
    // From days before now to now.
    void setDefaultRange(int days);
    void setDateRange(const QString &from, const QString &to);

    // Runs job unless an export (or a print) of this report runs: a press
    // while one runs does nothing. A failed export is told, never handed on.
    QCoro::Task<void> runExport(Job job);
    QCoro::Task<void> runPrint(Job job);

    // A range given by the page that opened the report stays as given.
    virtual bool datesLocked() const { return false; }
    // Checks the filters before a load; says why not. False sends nothing.
    virtual bool readyToLoad() { return true; }
    // Asks for the current period again before the request; a report whose
    // request sends no period does not.
    virtual bool refreshesPeriod() const { return true; }
    virtual QCoro::Task<qint64> refreshPeriod();
    // Clears what a new load makes stale (a selection), as the load starts.
    virtual void loadStarting() {}
    // The report's request, built from the filters before it first waits; it
    // touches nothing of the controller after that.
    virtual QCoro::Task<ApiResult<QVariant>> fetch() = 0;
    // Shows the answer, or, after a failure, no rows.
    virtual void showAnswer(const QVariant &body) = 0;
    virtual void showFailure() = 0;
    // The currencies of the start-up; a report may ask for more first.
    virtual QCoro::Task<QList<LookupItem>> loadCurrencies();
    // The currencies came (empty when they failed), before the first load.
    virtual void currenciesLoaded() {}

    // A report that asks for the currencies on every load keeps them here.
    void setCurrencies(QList<LookupItem> currencies);

    // A load of several requests: each part's answer, read back in
    // showAnswer, where a failed part keeps its message.
    struct Part
    {
        bool ok = false;
        QVariant body;
        QString message;
    };
    static QVariant partOf(const ApiResult<QVariant> &result);
    static Part readPart(const QVariant &part);
    // A failed part's message, shown as a failed load's is; the first one stays.
    void setPartError(const QString &message);

    // A load that stops before it asks (a filter missing) shows no failure.
    void clearError();

    // The report's GET through the shared repository: the answer as it came,
    // or read as a list of rows.
    static QCoro::Task<ApiResult<QVariant>> get(QString path, QVariantMap query);
    static QCoro::Task<ApiResult<QVariant>> getRows(QString path, QVariantMap query);

private:
    QCoro::Task<void> startUp(bool withCurrencies);
    QCoro::Task<void> runGuarded(bool &flag, Job job, bool tellFailure);

    LatestAnswer m_loads;
    bool m_starting = false;
    bool m_loading = false;
    bool m_printing = false;
    bool m_exporting = false;
    QString m_error;
    QList<LookupItem> m_currencies;
    QString m_fromDate;
    QString m_toDate;
};
