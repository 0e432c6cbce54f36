/*
 * Fetches the branch's pending trades and transfers in one request, keeps the raw rows, and
 * derives what the page shows from them by due date and the overdue switch. The filtered rows go
 * into two list models, and a changed signal then tells listeners to read the state again; the
 * models must be refreshed before that signal, since the page takes its tab counts from them. One
 * selection, a kind with an id, is shared by both lists. Applying or opening the selected voucher
 * ends in a new load, so the lists follow the server.
 */
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>

PendingVouchersController::PendingVouchersController(QObject *parent)
    : PageController(parent)
    , m_saleBuyList(new ServerListModel(this))
    , m_transferList(new ServerListModel(this))
{
}

void PendingVouchersController::onInit()
{
    fireAndForget(load());
}

// Each call takes a ticket, so several loads may overlap and only the newest writes its answer. An
// overtaken load returns without touching m_loading, because the newer one still has to clear it.
QCoro::Task<void> PendingVouchersController::load()
{
    // The controller may be deleted while the request is out; self turns null then, and no member
    // may be touched after the wait.
    QPointer<PendingVouchersController> self(this);
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    const QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> post = repository->postRecord(QStringLiteral("/vouchers/search/pending"), body);
    ApiResult<QVariant> result = co_await std::move(post);
    // An answer overtaken by a later load is dropped.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    // A failure empties both lists, so rows from an earlier load do not stay beside the error. The
    // page shows its error body only when there are no rows.
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        m_saleBuys.clear();
        m_transfers.clear();
        m_selectedKind.reset();
        m_selectedId.reset();
    } else {
        const QVariantMap answer = repository->asMap(result.value());
        m_saleBuys = systemNormalizeMapList(answer.value(QStringLiteral("saleBuys")));
        m_transfers = systemNormalizeMapList(answer.value(QStringLiteral("accountTransfers")));
        // Must follow the assignment of both lists, since it looks for the selected row in the new
        // data.
        keepSelectionInLists();
    }
    m_loading = false;
    // Refresh first, then signal: listeners read the row counts of the list models when changed
    // arrives.
    refreshLists();
    emit changed();
}

// The text passes three checks: its shape, then a real calendar day, then a real time. For
// example, 2024-05-01T01:00:00+03:30 is 21:30 UTC on the day before, so it gives 2024-04-30, while
// the same text without the zone gives 2024-05-01.
std::optional<QDate> PendingVouchersController::dueDate(const QVariantMap &row)
{
    // A zone is accepted only after a time. The digits are checked for shape alone, so a month of
    // 13 passes here and is turned away by the day check below.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})(?:[T ](\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)(Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QString text = systemStr(row.value(QStringLiteral("dateTime")));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    const QString time = match.captured(2);
    if (!time.isEmpty() && !QTime::fromString(time, Qt::ISODateWithMs).isValid())
        return std::nullopt;
    const QString zone = match.captured(3);
    if (zone.isEmpty())
        return day;
    // With a zone the day is the UTC day of that moment.
    const QDateTime moment = QDateTime::fromString(match.captured(1) + QLatin1Char('T') + time + zone, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toUTC().date();
}

// A row without a readable date belongs to the all bucket only.
bool PendingVouchersController::inBucket(std::optional<QDate> date, PendingBucket bucket)
{
    if (bucket == PendingBucket::all)
        return true;
    if (!date)
        return false;
    const qint64 offset = RegisterController::today().daysTo(*date);
    switch (bucket) {
    case PendingBucket::today:
        return offset == 0;
    case PendingBucket::tomorrow:
        return offset == 1;
    case PendingBucket::week:
        // Both ends count, so with today at 10 May a voucher due on 17 May has offset 7 and is in,
        // and one due on 18 May is out. Rows of today and tomorrow are in this bucket too, so the
        // bucket counts overlap.
        return offset >= 0 && offset <= 7;
    case PendingBucket::all:
        break;
    }
    return true;
}

// A row due today is not overdue, and neither is one without a readable date.
bool PendingVouchersController::isOverdue(std::optional<QDate> date)
{
    return date && *date < RegisterController::today();
}

// Gives 0 when the row has no readable id.
qint64 PendingVouchersController::idOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id"))).value_or(0);
}

int PendingVouchersController::voucherTypeOf(PendingKind kind, const QVariantMap &row)
{
    if (kind == PendingKind::transfer)
        return VoucherTypes::transferToAccount;
    return int(systemInt(row.value(QStringLiteral("regType"))).value_or(1));
}

// Both conditions must hold. The today, tomorrow and week buckets begin at today, so with the
// overdue switch on, rows can remain only under the all bucket.
QList<QVariantMap> PendingVouchersController::filtered(const QList<QVariantMap> &rows) const
{
    QList<QVariantMap> kept;
    for (const QVariantMap &row : rows) {
        const std::optional<QDate> date = dueDate(row);
        if (inBucket(date, m_bucket) && (!m_overdueOnly || isOverdue(date)))
            kept << row;
    }
    return kept;
}

// Counts over both lists and leaves the overdue switch out, so these numbers can differ from the
// rows a tab shows.
int PendingVouchersController::bucketCount(PendingBucket bucket) const
{
    int count = 0;
    for (const QList<QVariantMap> *rows : {&m_saleBuys, &m_transfers}) {
        for (const QVariantMap &row : *rows)
            count += inBucket(dueDate(row), bucket) ? 1 : 0;
    }
    return count;
}

int PendingVouchersController::activeTabCount() const
{
    return int(m_tabIndex != 0 ? filteredTransfers().size() : filteredSaleBuys().size());
}

// Signals even when the bucket is the one already set. The page relies on this: a click on the
// checked chip unchecks it, and the render that follows checks it again.
void PendingVouchersController::setBucket(PendingBucket bucket)
{
    m_bucket = bucket;
    // Reset directly rather than through clearSelection(), which would signal before the lists are
    // refreshed.
    m_selectedKind.reset();
    m_selectedId.reset();
    refreshLists();
    emit changed();
}

void PendingVouchersController::setOverdueOnly(bool on)
{
    m_overdueOnly = on;
    m_selectedKind.reset();
    m_selectedId.reset();
    refreshLists();
    emit changed();
}

// The tab has no part in the filter, so the list models stay as they are.
void PendingVouchersController::setTabIndex(int index)
{
    m_tabIndex = index;
    m_selectedKind.reset();
    m_selectedId.reset();
    emit changed();
}

// Selecting the row that is already selected clears the selection.
void PendingVouchersController::select(PendingKind kind, qint64 id)
{
    if (isSelected(kind, id))
        setSelection(std::nullopt, std::nullopt);
    else
        setSelection(kind, id);
}

bool PendingVouchersController::isSelected(PendingKind kind, qint64 id) const
{
    return m_selectedKind == kind && m_selectedId == id;
}

void PendingVouchersController::clearSelection()
{
    setSelection(std::nullopt, std::nullopt);
}

// Both values are set before the one signal, so a listener never sees a new kind with an old id.
// An unchanged selection sends no signal.
void PendingVouchersController::setSelection(std::optional<PendingKind> kind, std::optional<qint64> id)
{
    if (m_selectedKind == kind && m_selectedId == id)
        return;
    m_selectedKind = kind;
    m_selectedId = id;
    emit changed();
}

// Searches the filtered rows, so a row hidden by the bucket or the overdue switch is not found.
// When a row is returned, m_selectedKind is set, which the callers rely on when they dereference
// it.
std::optional<QVariantMap> PendingVouchersController::selectedRow() const
{
    if (!m_selectedKind || !m_selectedId)
        return std::nullopt;
    const QList<QVariantMap> rows = *m_selectedKind == PendingKind::saleBuy ? filteredSaleBuys() : filteredTransfers();
    for (const QVariantMap &row : rows) {
        if (systemInt(row.value(QStringLiteral("id"))) == m_selectedId)
            return row;
    }
    return std::nullopt;
}

// Sends no signal itself; load() signals once when everything is in place.
void PendingVouchersController::keepSelectionInLists()
{
    if (!selectedRow()) {
        m_selectedKind.reset();
        m_selectedId.reset();
    }
}

void PendingVouchersController::refreshLists()
{
    m_saleBuyList->showRows(filteredSaleBuys());
    m_transferList->showRows(filteredTransfers());
}

// The page gates its apply and open chips with the same two names, so change them together.
bool PendingVouchersController::canViewDocument()
{
    return permissionAllows(QStringLiteral("pendingVouchers"), QStringLiteral("viewDocument"));
}

// The order is row, permission, busy check, question, write. Each step can end the task with
// nothing sent.
QCoro::Task<void> PendingVouchersController::applySelected(const AppLocalizations &t)
{
    const std::optional<QVariantMap> row = selectedRow();
    if (!row) {
        Utils::showSnackBar(t.ldbPleaseSelect(), SnackBarType::info);
        co_return;
    }
    if (!canViewDocument()) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    // One press, one request.
    WritePath *writes = WritePath::of(this);
    if (writes->busy())
        co_return;
    QPointer<PendingVouchersController> self(this);
    // Built before the question is asked, so the request names the voucher selected at the press,
    // even if the selection changes while the dialog is open.
    const QVariantMap body{{QStringLiteral("regType"), voucherTypeOf(*m_selectedKind, *row)},
                           {QStringLiteral("id"), idOf(*row)}};
    QCoro::Task<bool> ask = systemConfirm(t.pvApply(), t.pvApplyConfirm());
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    WritePath::Write write;
    write.send = [body] { return ServerConnection::system()->post(QStringLiteral("/vouchers/pending/apply"), body); };
    // The pending list read again: an applied voucher leaves it.
    write.lookUp = [this] { return WritePath::shownAfter(load()); };
    write.fallback = t.dcActionFailed();
    QCoro::Task<std::optional<QVariant>> applying = writes->runShown(std::move(write));
    const std::optional<QVariant> applied = co_await std::move(applying);
    // Without an answer the selection stays, so the user can press again on the same row.
    if (!self || !applied)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().pvApplySuccess(), SnackBarType::success);
    clearSelection();
    fireAndForget(load());
}

// Nothing is reloaded when the voucher could not be opened. After it was opened the lists are read
// again, since the voucher may have been changed there.
QCoro::Task<void> PendingVouchersController::openSelected(const AppLocalizations &t)
{
    const std::optional<QVariantMap> row = selectedRow();
    if (!row) {
        Utils::showSnackBar(t.ldbPleaseSelect(), SnackBarType::info);
        co_return;
    }
    if (!canViewDocument()) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    QPointer<PendingVouchersController> self(this);
    QCoro::Task<bool> open = ReportKit::openVoucherByRegType(idOf(*row), voucherTypeOf(*m_selectedKind, *row));
    const bool opened = co_await std::move(open);
    if (!self)
        co_return;
    if (!opened) {
        Utils::showSnackBar(t.drOpenUnavailable(), SnackBarType::info);
        co_return;
    }
    auto again = load();
    co_await std::move(again);
}
