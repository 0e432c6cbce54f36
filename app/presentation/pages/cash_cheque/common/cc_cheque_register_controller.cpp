/*
 * Drives a cheque register from opening to refresh. onInit() sets the date range and the route's
 * account, then starts bootstrap(), which loads the lookups and runs the first search. Status
 * changes go through ccPatchAndReport() and search again when taken, while a cheque's history is
 * fetched apart from the register's own state. Subclasses supply the lookups, the filter payload
 * and their own filter fields.
 */
#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDebug>

#include <exception>

CcChequeRegisterController::CcChequeRegisterController(CcRegisterKind kind, std::optional<qint64> accountId,
                                                       QObject *parent)
    : RegisterController(parent)
    , m_kind(std::move(kind))
    , m_accountId(accountId)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

CcChequeRegisterController::~CcChequeRegisterController() = default;

QString CcChequeRegisterController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

void CcChequeRegisterController::setPassDateBefore(const QString &apiDate)
{
    change(m_passDateBefore, apiDate);
}

void CcChequeRegisterController::onInit()
{
    PageController::onInit();
    // The clock is read once, so both ends of the range belong to the same day even around
    // midnight. Opened on 17 March, the register covers 1 to 17 March.
    const QDate now = m_clock().date();
    m_fromDate = CalendarPrefs::toApiDate(QDate(now.year(), now.month(), 1));
    m_toDate = CalendarPrefs::toApiDate(now);
    // Must come before bootstrap(), so that the first search already carries the account. An id of
    // 0 or below leaves the filter open.
    if (m_accountId && *m_accountId > 0)
        applyAccount(*m_accountId);
    fireAndForget(bootstrap());
}

QCoro::Task<void> CcChequeRegisterController::bootstrap()
{
    QPointer<CcChequeRegisterController> self(this);
    setLoading(true);
    // Clears the error of an earlier run, since the check before the search below relies on it to
    // tell whether this run failed.
    setError({});
    try {
        auto lookups = loadLookups();
        co_await std::move(lookups);
    } catch (const std::exception &failure) {
        // The failure can also arrive after the register has closed, so the guard is needed here
        // as well as after the try block.
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(failure.what());
        qDebug().noquote() << m_kind.logName + QStringLiteral(" bootstrap failed: ") + text;
        setError(text);
        list()->showError(text);
    }
    if (!self)
        co_return;
    setLoading(false);
    // After a failed lookup the search is skipped, which keeps the error text in the list.
    if (error().isEmpty()) {
        auto first = search();
        co_await std::move(first);
    }
}

void CcChequeRegisterController::clearFilters()
{
    m_fromDate.clear();
    m_toDate.clear();
    m_passDateBefore.clear();
    // The subclass clears its own fields before the one signal below, so listeners see all filters
    // already reset.
    clearOwnFilters();
    emit changed();
}

void CcChequeRegisterController::setDueToday()
{
    m_passDateBefore = today();
    applyDueToday();
    emit changed();
}

QCoro::Task<bool> ccPatchAndReport(RegisterController *owner, QString path, QVariantMap body)
{
    const QPointer<RegisterController> self(owner);
    const AppLocalizations &loc = AppLocalizations::of();
    // The text is taken before the wait, so nothing after it depends on the localization object.
    const QString done = loc.ccActionSuccess();
    // The request captures path and body by value, so it does not depend on this coroutine's
    // parameters.
    QCoro::Task<std::optional<QVariant>> sending = owner->runRowWrite(
        [path, body] { return ServerConnection::system()->patch(path, body); }, loc.homeCreateFailed());
    const std::optional<QVariant> answer = co_await std::move(sending);
    // False means either no answer or an owner that closed during the wait; neither shows the
    // success message.
    if (!self || !answer)
        co_return false;
    Utils::showSnackBar(done, SnackBarType::success);
    co_return true;
}

QCoro::Task<bool> CcChequeRegisterController::patchAction(QString path, QVariantMap body)
{
    QPointer<CcChequeRegisterController> self(this);
    const bool taken = co_await ccPatchAndReport(this, std::move(path), std::move(body));
    if (!taken)
        co_return false;
    // The search is awaited, so the caller resumes with the list refreshed. Its outcome does not
    // alter the result, which speaks only for the change itself.
    if (self)
        co_await self->search();
    co_return true;
}

QCoro::Task<CcHistoryAnswer> CcChequeRegisterController::loadHistory(QString path)
{
    // The local shared pointer keeps the repository alive during the request. No member is touched
    // after the wait, so no guard on this object is needed.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    ApiResult<QVariant> result = co_await repository->getRows(std::move(path));
    CcHistoryAnswer answer;
    // The failure travels in the answer and not in the register's error state, so the rows on
    // screen stay as they are.
    if (result.isFailure())
        answer.error = result.error().messageOr(QStringLiteral("Error"));
    else
        answer.entries = systemNormalizeMapList(std::move(result.value()));
    co_return answer;
}

void CcChequeRegisterController::openVoucherRoute(const QString &route, const QVariantMap &arguments)
{
    fireAndForget(openVoucher(route, arguments));
}
