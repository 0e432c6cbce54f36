/*
 * Runs the search, the export and the account loading of a trade register as coroutines, over
 * filters that subclasses turn into paths and a request body. search() starts the list model's
 * load, and the model calls back into _find(), which sends the request. Changing a filter only
 * emits changed(); it does not search. The three public coroutines watch the controller through a
 * guarded pointer, because it may be destroyed while they wait.
 */
#include "presentation/pages/trading/common/trade_register_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QPointer>

namespace {
// One clock serves the whole process. It is empty until setClock() fills it, and while it is empty
// today() uses the system date.
TradeRegisterController::Clock &tradeRegisterClock()
{
    static TradeRegisterController::Clock clock;
    return clock;
}
} // namespace

void TradeRegisterController::setClock(Clock clock)
{
    tradeRegisterClock() = std::move(clock);
}

QDate TradeRegisterController::today()
{
    const Clock &clock = tradeRegisterClock();
    return clock ? clock() : QDate::currentDate();
}

TradeRegisterController::TradeRegisterController(QObject *parent)
    : PageController(parent)
    , m_list(new ServerListModel([this] { return _find(); }, QStringLiteral("Error"), this))
{
}

void TradeRegisterController::setFromDate(const QString &date)
{
    if (date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void TradeRegisterController::setToDate(const QString &date)
{
    if (date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

void TradeRegisterController::setAid(std::optional<qint64> aid)
{
    if (aid == m_aid)
        return;
    m_aid = aid;
    emit changed();
}

void TradeRegisterController::setUserId(std::optional<qint64> userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    emit changed();
}

void TradeRegisterController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit changed();
}

void TradeRegisterController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit changed();
}

// Sets both ends before a single changed(), so listeners do not see a new start paired with an old
// end. It emits even when the dates are the same.
void TradeRegisterController::setDates(const QDate &from, const QDate &to)
{
    m_fromDate = CalendarPrefs::toApiDate(from);
    m_toDate = CalendarPrefs::toApiDate(to);
    emit changed();
}

QCoro::Task<ListAnswer> TradeRegisterController::_find() const
{
    // The filter as it is when the search starts, not when it answers.
    const QVariantMap body = searchBody();
    const QString path = searchPath();
    // The local shared pointer keeps the repository alive while the request is pending.
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->postRows(path, body);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant value) { return systemNormalizeMapList(std::move(value)); });
}

QCoro::Task<void> TradeRegisterController::search()
{
    QPointer<TradeRegisterController> self(this);
    // Of two overlapping searches the older finds its ticket outdated after the wait and returns
    // early, leaving the searching flag on for the newer one to clear.
    const LatestAnswer::Ticket ticket = m_search.next();
    m_searching = true;
    m_error.clear();
    emit changed();
    QCoro::Task<void> load = m_list->load();
    co_await std::move(load);
    // The pointer is tested first, because m_search is gone together with the controller.
    if (!self || !m_search.isLatest(ticket))
        co_return;
    const bool failed = m_list->state() == ServerListModel::State::error;
    m_error = failed ? m_list->error() : QString();
    // The hook runs before the final changed(), so whatever a subclass updates there is covered by
    // the same signal.
    onAnswered(failed);
    m_searching = false;
    emit changed();
}

QCoro::Task<void> TradeRegisterController::exportList(int format)
{
    if (m_exporting)
        co_return;
    QPointer<TradeRegisterController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    m_exporting = true;
    emit changed();
    // Path, prefix and body are read before the wait, so later filter changes do not affect a
    // running export.
    auto download = DownloadManager::downloadBanksListExport(exportPath(), exportPrefix(), format, searchBody());
    const std::optional<QString> file = co_await std::move(download);
    if (self) {
        m_exporting = false;
        emit self->changed();
    }
    // Sharing needs only the file and the texts, so it goes ahead even if the controller is gone.
    co_await Utils::shareExport(file, t);
}

QCoro::Task<void> TradeRegisterController::reloadAccounts()
{
    QPointer<TradeRegisterController> self(this);
    auto load = CashChequeScope::loadAccounts();
    QList<DebtorsLookupItem> accounts = co_await std::move(load);
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    emit changed();
}

QString TradeRegisterController::shortDateTime(const QVariant &value, int length)
{
    return systemStr(value).left(length).replace(QLatin1Char('T'), QLatin1Char(' '));
}

double TradeRegisterController::numberOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}
