/*
 * Drives a report from start-up to shown rows. start() runs startUp(), which may fetch the
 * currencies before it calls load(); load() checks the filters, refreshes the period when the
 * report wants that, awaits fetch() and passes the result to showAnswer() or showFailure(). After
 * a wait, both check that the controller still exists before using it, and load() also that no
 * newer load has begun. Export and print share runGuarded(), each with its own busy flag, so one
 * of each may run together.
 */
#include "presentation/shared/report/report_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <exception>

ReportController::ReportController(QObject *parent)
    : PageController(parent)
{
}

QString ReportController::errorBody() const
{
    if (m_error.isEmpty())
        return {};
    return AppLocalizations::of().rptLoadFailed(reportTitle(), m_error);
}

void ReportController::setFromDate(const QString &date)
{
    if (datesLocked() || date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void ReportController::setToDate(const QString &date)
{
    if (datesLocked() || date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

// Sets the range even when the dates are locked and emits nothing, unlike the two setters above.
void ReportController::setDateRange(const QString &from, const QString &to)
{
    m_fromDate = from;
    m_toDate = to;
}

void ReportController::setDefaultRange(int days)
{
    const QPair<QString, QString> range = ReportKit::defaultDateRange(days);
    setDateRange(range.first, range.second);
}

void ReportController::start(bool withCurrencies)
{
    fireAndForget(startUp(withCurrencies));
}

QCoro::Task<void> ReportController::startUp(bool withCurrencies)
{
    QPointer<ReportController> self(this);
    if (withCurrencies) {
        m_starting = true;
        emit changed();
        QCoro::Task<QList<LookupItem>> currencies = loadCurrencies();
        QList<LookupItem> items = co_await std::move(currencies);
        if (!self)
            co_return;
        m_currencies = std::move(items);
        // Runs before the first load, so a filter set here is already in that load's request.
        currenciesLoaded();
        // Dropped before load(), which may return at once when the filters aren't ready and would
        // leave loading() true.
        m_starting = false;
        emit changed();
    }
    QCoro::Task<void> first = load();
    co_await std::move(first);
}

QCoro::Task<QList<LookupItem>> ReportController::loadCurrencies()
{
    return ReportKit::loadCurrencies();
}

void ReportController::setCurrencies(QList<LookupItem> currencies)
{
    m_currencies = std::move(currencies);
}

// Packs an answer into a map, so that several fit in the single QVariant fetch() returns. A
// failure with message "Timeout" becomes {message: "Timeout"}, which readPart() turns into ok
// false, a null body and that message.
QVariant ReportController::partOf(const ApiResult<QVariant> &result)
{
    if (result.isFailure())
        return QVariantMap{{QStringLiteral("message"), result.error().messageOr(QStringLiteral("Error"))}};
    return QVariantMap{{QStringLiteral("ok"), true}, {QStringLiteral("body"), result.value()}};
}

ReportController::Part ReportController::readPart(const QVariant &part)
{
    const QVariantMap map = part.toMap();
    return {map.value(QStringLiteral("ok")).toBool(), map.value(QStringLiteral("body")),
            map.value(QStringLiteral("message")).toString()};
}

void ReportController::setPartError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

void ReportController::clearError()
{
    m_error.clear();
}

QCoro::Task<ApiResult<QVariant>> ReportController::get(QString path, QVariantMap query)
{
    // The local pointer keeps the repository alive until the answer is in.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(std::move(path), std::move(query));
    co_return co_await std::move(request);
}

QCoro::Task<ApiResult<QVariant>> ReportController::getRows(QString path, QVariantMap query)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(std::move(path), std::move(query));
    co_return co_await std::move(request);
}

QCoro::Task<qint64> ReportController::refreshPeriod()
{
    return ReportKit::refreshPeriodId();
}

QCoro::Task<void> ReportController::load()
{
    // A refusal takes no ticket, so a load already running still shows its answer.
    if (!readyToLoad())
        co_return;
    QPointer<ReportController> self(this);
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loading = true;
    m_error.clear();
    loadStarting();
    emit changed();
    if (refreshesPeriod()) {
        QCoro::Task<qint64> period = refreshPeriod();
        co_await std::move(period);
        // If load 2 began while load 1 waited, load 1 leaves here without clearing m_loading,
        // which now belongs to load 2. self is tested first because m_loads dies with the
        // controller.
        if (!self || !m_loads.isLatest(ticket))
            co_return;
    }
    QCoro::Task<ApiResult<QVariant>> request = fetch();
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        showFailure();
    } else {
        showAnswer(answer.value());
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> ReportController::runExport(Job job)
{
    QCoro::Task<void> run = runGuarded(m_exporting, std::move(job), true);
    co_await std::move(run);
}

QCoro::Task<void> ReportController::runPrint(Job job)
{
    QCoro::Task<void> run = runGuarded(m_printing, std::move(job), false);
    co_await std::move(run);
}

QCoro::Task<void> ReportController::runGuarded(bool &flag, Job job, bool tellFailure)
{
    // The lease lasts until this coroutine ends, when the controller may be gone, hence the
    // guarded pointer.
    std::optional<BusyLease> lease = BusyLease::take(this, flag, [self = QPointer<ReportController>(this)] {
        if (self)
            emit self->changed();
    });
    if (!lease)
        co_return;
    std::exception_ptr failure;
    try {
        // job stays in this coroutine's frame during the wait, so what a lambda captured remains
        // valid for the task it returned.
        QCoro::Task<void> task = job();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Print passes its exception to the caller; export ends in the message below.
    if (!tellFailure)
        std::rethrow_exception(failure);
    Utils::showSnackBar(AppLocalizations::of().dcExportFailed(), SnackBarType::error);
}
