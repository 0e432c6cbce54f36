/*
 * Holds the filters of a remittance register and runs its searches, voucher openings and row
 * writes. onInit sets the dates and starts bootstrap, which loads the agents and then makes the
 * first search; the payload methods turn the filters into the request body. Row actions pass
 * through runRowAction, which checks the offer and takes a busy lease, and a write sent by
 * sendAction starts a new search when it succeeds. Coroutines that touch members after a wait
 * first check through a QPointer that the controller still exists.
 */
#include "presentation/pages/remittances/common/remitt_list_controller.h"

#include "core/async/async_bell.h"
#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QPointer>

namespace {
// The first of the keys whose value is not null, read as an integer.
std::optional<qint64> remittFirstIdOf(const QVariantMap &row, const QStringList &keys)
{
    // A null value is passed over, so id null with number 42 gives 42. A zero is not null and ends
    // the search, which is why openRow tests for a positive id itself.
    for (const QString &key : keys) {
        const QVariant value = row.value(key);
        if (value.isValid() && !value.isNull())
            return systemInt(value);
    }
    return std::nullopt;
}
} // namespace

RemittListController::RemittListController(QObject *parent)
    : RegisterController(parent)
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_reference(new TextController(this))
    , m_docNo(new TextController(this))
{
}

void RemittListController::onInit()
{
    readRouteArguments();
    // The range starts as the current month up to today: on 17 May it is 1 May to 17 May. It has
    // to be set before bootstrap, whose search sends it.
    const QDate today = remNow().date();
    m_fromDate = CalendarPrefs::toApiDate(QDate(today.year(), today.month(), 1));
    m_toDate = CalendarPrefs::toApiDate(today);
    fireAndForget(bootstrap());
}

void RemittListController::onClose()
{
    // An answer still on its way finds nothing to fill.
    list()->showRows({});
}

// Stores the choice and announces it, without starting a search itself.
void RemittListController::setAgentAid(std::optional<qint64> aid)
{
    m_agentAid = aid;
    emit changed();
}

// Spaces around the number are ignored, so " 12 " gives 12. Empty text, "12.5", "1,200" and values
// beyond 64 bits give an empty optional; zero and negative numbers pass, so callers check the
// range.
std::optional<qint64> RemittListController::wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The branch id is sent in every case; an empty date or unset agent is left out of the body rather
// than sent blank.
QVariantMap RemittListController::rangePayload() const
{
    QVariantMap body;
    body.insert(QStringLiteral("brid"), ServerConnection::brid());
    if (!m_fromDate.isEmpty())
        body.insert(QStringLiteral("fromDate"), m_fromDate);
    if (!m_toDate.isEmpty())
        body.insert(QStringLiteral("toDate"), m_toDate);
    if (m_agentAid)
        body.insert(QStringLiteral("agentAid"), *m_agentAid);
    return body;
}

QVariantMap RemittListController::commonPayload() const
{
    QVariantMap body = rangePayload();
    body.insert(QStringLiteral("currentPeriod"), true);
    const auto addText = [&body](const QString &key, const TextController *field) {
        const QString text = field->text().trimmed();
        if (!text.isEmpty())
            body.insert(key, text);
    };
    addText(QStringLiteral("remitter"), m_remitter);
    addText(QStringLiteral("beneficiary"), m_beneficiary);
    addText(QStringLiteral("refrence"), m_reference);
    // A document number of "0" or "abc" adds no id, so the search runs as if the field were empty.
    if (const auto id = wholeNumber(m_docNo->text()); id && *id > 0)
        body.insert(QStringLiteral("id"), *id);
    return body;
}

QVariantMap RemittListController::buildPayload() const
{
    return commonPayload();
}

// This version offers nothing: with it cards have no buttons, and runRowAction refuses any id.
QList<RemittRowAction> RemittListController::rowActions(const QVariantMap &) const
{
    return {};
}

// Unlike voucherIdOf, this does not fall back to voucherNo: a row with only that key can be
// opened, but runRowAction stops for lack of an id.
std::optional<qint64> RemittListController::rowId(const QVariantMap &row) const
{
    return remittFirstIdOf(row, {QStringLiteral("id"), QStringLiteral("number")});
}

std::optional<qint64> RemittListController::voucherIdOf(const QVariantMap &row)
{
    return remittFirstIdOf(row, {QStringLiteral("id"), QStringLiteral("number"), QStringLiteral("voucherNo")});
}

QCoro::Task<void> RemittListController::bootstrap()
{
    QPointer<RemittListController> self(this);
    setLoading(true);
    auto load = RemittScope::loadAgents();
    QList<LookupItem> agents = co_await std::move(load);
    // The controller may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self)
        co_return;
    m_agents = std::move(agents);
    setLoading(false);
    // The first search waits for the agents, so filterSummary can already name a chosen agent when
    // the rows arrive.
    auto first = search();
    co_await std::move(first);
}

void RemittListController::onSearching()
{
    // Remembers the agent the search was started with, since the filter can change before the
    // answer comes. With 7 taken here and 9 chosen meanwhile, onAnswered still records 7; a failed
    // search records none.
    m_searchingAgentAid = m_agentAid;
}

void RemittListController::onAnswered(bool failed)
{
    m_searchedAgentAid = failed ? std::nullopt : m_searchingAgentAid;
}

QString RemittListController::filterSummary() const
{
    QStringList items;
    if (usesDateRange())
        items << CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate);
    if (const auto agent = RemittScope::findLookup(m_agents, m_agentAid))
        items << agent->label;
    items << m_remitter->text().trimmed();
    // Takes out the empty entries, such as a blank remitter, so that the join leaves no stray
    // separators.
    items.removeAll(QString());
    return items.join(itemSeparator());
}

QCoro::Task<void> RemittListController::openCreate()
{
    const auto route = createRoute();
    if (!route)
        co_return;
    QVariantMap noArguments;
    co_await openVoucher(*route, std::move(noArguments));
}

QCoro::Task<void> RemittListController::openRow(QVariantMap row)
{
    const auto route = createRoute();
    if (!route)
        co_return;
    QVariantMap arguments;
    // The form bindings look for "number" first. A row without a positive id opens the same route
    // without a number, just as openCreate does.
    if (const auto id = voucherIdOf(row); id && *id > 0)
        arguments.insert(QStringLiteral("number"), *id);
    co_await openVoucher(*route, arguments);
}

// Treats the id from the button as a request only: the row must have an id, the action must still
// be offered for it, and no other action may hold the lease.
QCoro::Task<void> RemittListController::runRowAction(QString actionId, QVariantMap row)
{
    const auto id = rowId(row);
    if (!id)
        co_return;
    bool offered = false;
    for (const RemittRowAction &action : rowActions(row)) {
        if (action.id != actionId)
            continue;
        // Only level 0 lets the action run, matching the enabled buttons of remittRecordCard. The
        // loop does not stop at a match, so if an id appeared twice the last entry would decide.
        offered = action.resource.isEmpty() || PermissionGate::levelOf(action.resource, action.action) == 0;
    }
    if (!offered)
        co_return;
    // The lease is a local of this coroutine, so it is held until runAction has finished; without
    // one the press is dropped.
    auto lease = BusyLease::take(this, m_acting, [this] { emit changed(); });
    if (!lease)
        co_return;
    co_await runAction(actionId, *id);
}

QCoro::Task<void> RemittListController::runAction(QString, qint64)
{
    co_return;
}

QCoro::Task<void> RemittListController::statusChange(QString path, QString confirmMessage, QString successMsg)
{
    QPointer<RemittListController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    const bool yes = co_await systemConfirm(t.confirm(), confirmMessage);
    // Both a refusal and a controller destroyed while the question was open end here, before
    // anything is sent.
    if (!self || !yes)
        co_return;
    QVariantMap noBody;
    co_await postAction(std::move(path), std::move(noBody), std::move(successMsg));
}

QCoro::Task<bool> RemittListController::deletePayment(QString undoPath)
{
    QPointer<RemittListController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> deleting = RemittScope::confirmAndDelete(
        this, t.remDeletePayment(), t.remDeletePaymentConfirm(), std::move(undoPath), t.remDeletePayment(),
        [this] { return WritePath::shownAfter(search()); });
    const bool deleted = co_await std::move(deleting);
    // The new search is not awaited, so the caller learns of the deletion without waiting for the
    // rows. The result is returned even if the controller is gone by then.
    if (self && deleted)
        fireAndForget(search());
    co_return deleted;
}

// For callers that do not need the outcome; sendAction has already shown the success message and
// started the search.
QCoro::Task<void> RemittListController::postAction(QString path, QVariantMap body, QString successMsg)
{
    QCoro::Task<bool> sent = sendAction(std::move(path), std::move(body), std::move(successMsg));
    co_await std::move(sent);
}

// Returns true only when an answer came and the controller still exists. A null writes sends
// through the register's own row write, and lookUp is used only when writes is given.
QCoro::Task<bool> RemittListController::sendAction(QString path, QVariantMap body, QString successMsg,
                                                   WritePath *writes, PostInDoubt::LookUp lookUp)
{
    QPointer<RemittListController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    const QString failed = t.homeCreateFailed();
    const QString success = successMsg.isEmpty() ? t.remSaveSuccess() : successMsg;
    WritePath::Write write;
    // Path and body are captured by copy, so the function owns what it sends, apart from this
    // coroutine's parameters.
    write.send = [path, body] { return ServerConnection::system()->post(path, body); };
    write.lookUp = std::move(lookUp);
    write.fallback = failed;
    // A row's post on the register's write path, whose look-up reads the rows again.
    QCoro::Task<std::optional<QVariant>> sending =
        writes ? writes->runShown(std::move(write)) : runRowWrite(std::move(write.send), failed);
    const std::optional<QVariant> answer = co_await std::move(sending);
    // An empty answer means the write did not succeed, so neither the success message nor the new
    // search follows.
    if (!self || !answer)
        co_return false;
    Utils::showSnackBar(success, SnackBarType::success);
    fireAndForget(search());
    co_return true;
}
