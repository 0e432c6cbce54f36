#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDebug>

#include <exception>

CcChequeRegisterController::CcChequeRegisterController(CcRegisterKind kind, std::optional<qint64> accountId,
                                                       QObject *parent)
    : PageController(parent)
    , m_kind(std::move(kind))
    , m_accountId(accountId)
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_rows(new ServerListModel(this))
{
    m_rows->setErrorFallback(QStringLiteral("Error"));
}

CcChequeRegisterController::~CcChequeRegisterController() = default;

QString CcChequeRegisterController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

void CcChequeRegisterController::setFromDate(const QString &apiDate)
{
    _change(m_fromDate, apiDate);
}

void CcChequeRegisterController::setToDate(const QString &apiDate)
{
    _change(m_toDate, apiDate);
}

void CcChequeRegisterController::setPassDateBefore(const QString &apiDate)
{
    _change(m_passDateBefore, apiDate);
}

void CcChequeRegisterController::onInit()
{
    PageController::onInit();
    const QDate now = m_clock().date();
    m_fromDate = CalendarPrefs::toApiDate(QDate(now.year(), now.month(), 1));
    m_toDate = CalendarPrefs::toApiDate(now);
    if (m_accountId && *m_accountId > 0)
        _applyAccount(*m_accountId);
    fireAndForget(bootstrap());
}

QCoro::Task<void> CcChequeRegisterController::bootstrap()
{
    QPointer<CcChequeRegisterController> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    try {
        co_await _loadLookups();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << m_kind.logName + QStringLiteral(" bootstrap failed: ") + text;
        m_errorText = text;
        m_rows->showError(text);
    }
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
    if (m_errorText.isEmpty())
        co_await search();
}

QCoro::Task<void> CcChequeRegisterController::search()
{
    QPointer<CcChequeRegisterController> self(this);
    const LatestAnswer::Ticket ticket = m_searches.next();
    m_busy = true;
    m_errorText.clear();
    emit changed();
    m_rows->setFetch([self, ticket]() -> QCoro::Task<ListAnswer> {
        if (!self)
            return []() -> QCoro::Task<ListAnswer> { co_return ListAnswer(QList<QVariantMap>{}); }();
        return self->_fetch(ticket);
    });
    co_await m_rows->load();
    // A newer search answers for this one.
    if (!self || !m_searches.isLatest(ticket))
        co_return;
    m_busy = false;
    m_errorText = m_rows->error();
    emit changed();
}

QCoro::Task<ListAnswer> CcChequeRegisterController::_fetch(LatestAnswer::Ticket ticket)
{
    QPointer<CcChequeRegisterController> self(this);
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString balancesPath = m_kind.balancesPath;
    const QString searchPath = m_kind.searchPath;
    ApiResult<QVariant> totals = co_await repository->get(balancesPath);
    if (!self || !m_searches.isLatest(ticket))
        co_return ListAnswer(QList<QVariantMap>{});
    // A failed totals request keeps the totals on screen.
    if (!totals.isFailure()) {
        m_balances = systemNormalizeMapList(std::move(totals.value()));
        emit changed();
    }
    const QVariantMap body = buildPayload();
    ApiResult<QVariant> result = co_await repository->postRows(searchPath, body);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant value) { return systemNormalizeMapList(std::move(value)); });
}

void CcChequeRegisterController::clearFilters()
{
    m_fromDate.clear();
    m_toDate.clear();
    m_passDateBefore.clear();
    _clearOwnFilters();
    emit changed();
}

void CcChequeRegisterController::setDueToday()
{
    m_passDateBefore = today();
    _applyDueToday();
    emit changed();
}

QCoro::Task<void> CcChequeRegisterController::exportFile(int format)
{
    const AppLocalizations &t = AppLocalizations::of();
    auto download = DownloadManager::downloadBanksListExport(m_kind.exportPath, m_kind.exportPrefix, format,
                                                             buildPayload());
    co_await Utils::shareExport(co_await std::move(download), t);
}

QCoro::Task<bool> ccPatchAndReport(QString path, QVariantMap body)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QString done = loc.ccActionSuccess();
    const QString failed = loc.homeCreateFailed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->patch(std::move(path), std::move(body));
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(failed), SnackBarType::error);
        co_return false;
    }
    Utils::showSnackBar(done, SnackBarType::success);
    co_return true;
}

QCoro::Task<bool> CcChequeRegisterController::patchAction(QString path, QVariantMap body)
{
    QPointer<CcChequeRegisterController> self(this);
    const bool taken = co_await ccPatchAndReport(std::move(path), std::move(body));
    if (!taken)
        co_return false;
    if (self)
        co_await self->search();
    co_return true;
}

QCoro::Task<CcHistoryAnswer> CcChequeRegisterController::loadHistory(QString path)
{
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->get(std::move(path));
    CcHistoryAnswer answer;
    if (result.isFailure())
        answer.error = result.error().messageOr(QStringLiteral("Error"));
    else
        answer.entries = systemNormalizeMapList(std::move(result.value()));
    co_return answer;
}

void CcChequeRegisterController::openVoucherRoute(const QString &route, const QVariantMap &arguments)
{
    QPointer<CcChequeRegisterController> self(this);
    const QVariant args = arguments.isEmpty() ? QVariant() : QVariant(arguments);
    Router::instance().toNamed(route, args, [self](const QVariant &) {
        if (self)
            fireAndForget(self->search());
    });
}
