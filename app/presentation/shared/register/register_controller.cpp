/*
 * Runs a register's filtered search and what hangs on it: totals, exports, row writes and opened
 * vouchers. search() takes a ticket, freezes path and body from the subclass, and lets the list
 * model call fetch(), which loads totals first and rows second. After each wait the code checks
 * that the controller still lives and, in a search, that the ticket is still the latest. Row
 * writes and closed vouchers come back through search(), so the rows are read again from the
 * server. State changes reach the page through the changed signal.
 */
#include "presentation/shared/register/register_controller.h"

#include "core/async/async_bell.h"
#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <limits>
#include <QCoroSignal>
#include <QPointer>

namespace {
RegisterController::Clock &registerClock()
{
    // A function-local static, so the clock is built on first use; while empty, today() reads the
    // system date.
    static RegisterController::Clock clock;
    return clock;
}
} // namespace

void RegisterController::setClock(Clock clock)
{
    registerClock() = std::move(clock);
}

QDate RegisterController::today()
{
    const Clock &clock = registerClock();
    return clock ? clock() : QDate::currentDate();
}

RegisterController::RegisterController(QObject *parent)
    : PageController(parent)
    , m_list(new ServerListModel(this))
{
    m_list->setErrorFallback(QStringLiteral("Error"));
}

WritePath *RegisterController::writes()
{
    // Made lazily and connected once; its changes are passed on as the register's own, so a page
    // needs to listen to one signal only.
    if (!m_writes) {
        m_writes = WritePath::of(this);
        connect(m_writes, &WritePath::changed, this, &RegisterController::changed);
    }
    return m_writes;
}

QCoro::Task<std::optional<QVariant>> RegisterController::runRowWrite(WritePath::Send send, QString fallback)
{
    WritePath::Write write;
    write.send = std::move(send);
    // The rows read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(search()); };
    write.fallback = std::move(fallback);
    return writes()->runShown(std::move(write));
}

void RegisterController::setFromDate(const QString &date)
{
    change(m_fromDate, date);
}

void RegisterController::setToDate(const QString &date)
{
    change(m_toDate, date);
}

void RegisterController::applyDatePreset(DatePreset preset)
{
    const QDate now = today();
    switch (preset) {
    case DatePreset::today:
        setDates(now, now);
        break;
    case DatePreset::yesterday:
        setDates(now.addDays(-1), now.addDays(-1));
        break;
    // Both ends count, so six days back gives seven dates.
    case DatePreset::lastSevenDays:
        setDates(now.addDays(-6), now);
        break;
    // Qt numbers Monday 1 to Sunday 7, so (day + 1) % 7 is the days since Saturday: Saturday 6
    // gives 0, Sunday 7 gives 1, Friday 5 gives 6.
    case DatePreset::weekFromSaturday:
        setDates(now.addDays(-((now.dayOfWeek() + 1) % 7)), now);
        break;
    case DatePreset::month:
        setDates(QDate(now.year(), now.month(), 1), now);
        break;
    case DatePreset::lastThirtyDays:
        setDates(now.addDays(-30), now);
        break;
    }
}

void RegisterController::setAid(std::optional<qint64> aid)
{
    change(m_aid, aid);
}

void RegisterController::setUserId(std::optional<qint64> userId)
{
    change(m_userId, userId);
}

void RegisterController::setLoading(bool loading)
{
    change(m_loading, loading);
}

void RegisterController::setError(const QString &error)
{
    change(m_error, error);
}

// Sets both ends before one signal, so no listener sees a new start with an old end. Unlike
// change(), it signals even when the dates are the same.
void RegisterController::setDates(const QDate &from, const QDate &to)
{
    m_fromDate = CalendarPrefs::toApiDate(from);
    m_toDate = CalendarPrefs::toApiDate(to);
    emit changed();
}

// Path and body are taken by value because the coroutine outlives the call that started it.
QCoro::Task<ListAnswer> RegisterController::fetch(LatestAnswer::Ticket ticket, QString path, QVariantMap body)
{
    QPointer<RegisterController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString totals = totalsPath();
    if (!totals.isEmpty()) {
        ApiResult<QVariant> answer = co_await repository->getRows(totals);
        // Overtaken while the totals loaded: the rows request is not sent and the totals of the
        // newer search are left alone.
        if (!self || !m_search.isLatest(ticket))
            co_return ListAnswer(QList<QVariantMap>{});
        // A failed totals request keeps the totals on screen.
        if (!answer.isFailure()) {
            m_totals = systemNormalizeMapList(std::move(answer.value()));
            emit changed();
        }
    }
    // Nothing of the controller is touched after this wait, so no further check of self is needed.
    ApiResult<QVariant> result = co_await repository->postRows(std::move(path), body);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant value) { return systemNormalizeMapList(std::move(value)); });
}

QCoro::Task<void> RegisterController::search()
{
    QPointer<RegisterController> self(this);
    // The ticket comes first, which makes every earlier search stale before onSearching() runs;
    // that hook may still adjust the filter, as path and body are read after it.
    const LatestAnswer::Ticket ticket = m_search.next();
    onSearching();
    // The filter as it is when the search starts, not when it answers.
    m_list->setFetch([self, ticket, path = searchPath(), body = searchBody()]() -> QCoro::Task<ListAnswer> {
        // The list model can call this closure later than search() set it, so a vanished
        // controller yields an empty answer.
        if (!self)
            return []() -> QCoro::Task<ListAnswer> { co_return ListAnswer(QList<QVariantMap>{}); }();
        return self->fetch(ticket, path, body);
    });
    m_searching = true;
    m_error.clear();
    emit changed();
    QCoro::Task<void> load = m_list->load();
    co_await std::move(load);
    // An overtaken search leaves m_searching true on purpose: the newer one is still running and
    // will clear it.
    if (!self || !m_search.isLatest(ticket))
        co_return;
    const bool failed = m_list->state() == ServerListModel::State::error;
    m_error = failed ? m_list->error() : QString();
    // Runs with rows and m_error already in place but before changed, so what a subclass derives
    // here is ready when the page redraws.
    onAnswered(failed);
    m_searching = false;
    emit changed();
}

QCoro::Task<void> RegisterController::exportList(int format)
{
    const QString path = exportPath();
    // Checked and set with no wait between, so two quick presses cannot both start an export.
    if (m_exporting || path.isEmpty())
        co_return;
    QPointer<RegisterController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    m_exporting = true;
    emit changed();
    auto download = DownloadManager::downloadBanksListExport(path, exportPrefix(), format, searchBody());
    const std::optional<QString> file = co_await std::move(download);
    if (self) {
        m_exporting = false;
        emit self->changed();
    }
    // Outside the check of self: a finished download is still shared when the register was left
    // meanwhile.
    co_await Utils::shareExport(file, t);
}

QCoro::Task<void> RegisterController::reloadAccounts()
{
    QPointer<RegisterController> self(this);
    auto load = Lookups::loadAccounts();
    QList<LookupItem> accounts = co_await std::move(load);
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    emit changed();
}

QCoro::Task<bool> RegisterController::openVoucher(QString route, QVariantMap arguments)
{
    QPointer<RegisterController> self(this);
    // Rung when the page leaves the stack, however it goes.
    auto closed = std::make_shared<AsyncBell>();
    auto done = std::make_shared<bool>(false);
    const QVariant routeArguments = arguments.isEmpty() ? QVariant() : QVariant(arguments);
    const bool opened = Router::instance().toNamed(route, routeArguments, [closed, done](const QVariant &) {
        *done = true;
        closed->ring();
    });
    if (!opened)
        co_return false;
    // The page may have closed before this line; a bell already rung would not ring again, and the
    // wait would never end.
    if (!*done)
        co_await qCoro(closed.get(), &AsyncBell::rung);
    // Still true, as the route did open; there is just no register left to refresh.
    if (!self)
        co_return true;
    emit voucherClosed();
    co_await search();
    co_return true;
}

QCoro::Task<bool> RegisterController::openVoucherType(int typeCode, qint64 id)
{
    const std::optional<VoucherType> type = VoucherTypes::find(typeCode);
    if (!type || id <= 0)
        co_return false;
    QVariantMap arguments{{QStringLiteral("number"), id}};
    auto open = openVoucher(type->route, std::move(arguments));
    co_return co_await std::move(open);
}

// With the default length, "2024-03-05T14:30:00" is cut to "2024-03-05 14:30"; the first 10
// characters go through the calendar and " 14:30" only gets the locale's digits. Text whose start
// is no date comes back cut but otherwise unchanged.
QString RegisterController::shortDateTime(const QVariant &value, int length)
{
    const QString shown = systemStr(value).left(length).replace(QLatin1Char('T'), QLatin1Char(' '));
    const std::optional<QDateTime> day = CalendarPrefs::parseApiDate(shown.left(10));
    if (!day)
        return shown;
    return CalendarPrefs::formatDate(day->date()) + CalendarPrefs::localeDigits(shown.mid(10));
}

double RegisterController::numberOf(const QVariant &value)
{
    // Numbers are read in place: a register reads three figures a row, and
    // the conversion machinery costs more than the rest of the row.
    switch (value.metaType().id()) {
    // The direct casts below are valid only because the case has matched the exact stored type.
    case QMetaType::Double: {
        // As systemNum reads it: a figure no double holds whole is unreadable.
        const double number = *static_cast<const double *>(value.constData());
        return systemIsReadableFigure(number) ? number : std::numeric_limits<double>::quiet_NaN();
    }
    case QMetaType::LongLong: {
        // Judged as the whole number it is: 2^53 + 1 would round to a readable neighbour.
        const qlonglong whole = *static_cast<const qlonglong *>(value.constData());
        constexpr qlonglong limit = qlonglong(1) << 53;
        return whole >= -limit && whole <= limit ? double(whole) : std::numeric_limits<double>::quiet_NaN();
    }
    // Every int fits a double exactly, so no range check is needed.
    case QMetaType::Int:
        return double(*static_cast<const int *>(value.constData()));
    default:
        break;
    }
    const QVariant number = systemNum(value);
    // A value systemNum cannot read counts as 0, while an oversized figure in the cases above
    // becomes NaN and spreads through any sum it enters.
    return number.isValid() ? number.toDouble() : 0.0;
}
