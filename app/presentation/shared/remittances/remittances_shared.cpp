/*
 * Loads the lists that remittance screens choose from and turns raw rows into lookup items, rates,
 * labels and small widgets. The loaders for rates, cashes, banks and open remittances share
 * fetchRows, which answers a failure with an empty list, so their callers cannot tell it from an
 * answer without rows. The other lists go through systemLoadLookups with one of the row converters
 * defined here. Dates and times come from remNow, whose clock can be replaced. Deleting is the one
 * flow here that changes stored data: it asks first, then sends through WritePath.
 */
#include "presentation/shared/remittances/remittances_shared.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/shared/system_labels.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/shared/record/record_life_cycle.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "presentation/widgets/typed_number.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStringList>

namespace {
// The value under key, or under fallback when key is absent or null.
QVariant presentOr(const QVariantMap &row, const QString &key, const QString &fallback)
{
    // Both tests are needed, as a JSON null arrives as a valid but null variant. A 0 counts as
    // present: with aid 0 and id 7, asking for aid with id as fallback gives 0.
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value : row.value(fallback);
}

// The rows of a GET or POST answer; empty on failure. A form's lookup tells
// its failure to the current LookupFailureSink.
QCoro::Task<QList<QVariantMap>> fetchRows(bool post, QString path, QVariantMap payload, bool lookup = false)
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // Taken before the wait, because a different sink may be the current one by the time the
    // answer arrives.
    const LookupFailureSink failures = LookupFailureSink::current();
    QCoro::Task<ApiResult<QVariant>> request = post ? repository->postRows(path, payload) : repository->getRows(path, payload);
    ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure()) {
        // Of the callers here, loadDefaultRates alone sets lookup; for cashes, banks and the open
        // remittances a failure yields the empty list without a report.
        if (lookup)
            failures.report(result.error().messageOr(QStringLiteral("Error")));
        co_return QList<QVariantMap>();
    }
    co_return repository->asMapList(std::move(result.value()));
}

// The id under the first key present; a present 0 is kept, so the row drops.
qint64 remIdOf(const QVariantMap &row, const QStringList &keys)
{
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}

RemClock &remClockSlot()
{
    // One clock for the whole process, created on first use. It is returned by reference so that
    // remSetClock can assign to it.
    static RemClock clock;
    return clock;
}
} // namespace

LookupItem remCurrencyItem(const QVariantMap &row)
{
    LookupItem item;
    item.id = remIdOf(row, {QStringLiteral("id")});
    const QString symbol = systemStr(row.value(QStringLiteral("symbol")));
    // The name stands in when the row has no symbol.
    item.label = symbol.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : symbol;
    return item;
}

LookupItem remAccountItem(const QVariantMap &row, const QStringList &idKeys)
{
    LookupItem item;
    item.id = remIdOf(row, idKeys);
    item.label = Lookups::accountLabel(row);
    return item;
}

LookupItem remAgentItem(const QVariantMap &row)
{
    LookupItem item;
    item.id = remIdOf(row, {QStringLiteral("aid"), QStringLiteral("id")});
    item.label = Lookups::accountLabel(
        row, {QStringLiteral("name"), QStringLiteral("detailName"), QStringLiteral("exchangeName")});
    return item;
}

LookupItem remPlaceItem(const QVariantMap &row)
{
    LookupItem item;
    item.id = remIdOf(row, {QStringLiteral("id")});
    item.label = systemGeoLabel(row);
    return item;
}

QCoro::Task<QList<LookupItem>> RemittScope::loadCurrencies()
{
    return systemLoadLookups(QStringLiteral("/currencies"), remCurrencyItem);
}

// Asks the account tables first and turns to the customers when that list comes back empty. The
// order of the id keys differs on purpose of the call: id before aid for the tables, aid before id
// for the customers.
QCoro::Task<QList<LookupItem>> RemittScope::loadCustomers()
{
    auto tables = systemLoadLookups(QStringLiteral("/ac-tables"), [](const QVariantMap &row) {
        return remAccountItem(row, {QStringLiteral("id"), QStringLiteral("aid")});
    });
    QList<LookupItem> items = co_await std::move(tables);
    if (!items.isEmpty())
        co_return items;
    // One request for page 1 with a limit of 400; no further page is asked for.
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 400}};
    auto customers = systemLoadLookups(
        QStringLiteral("/customers"),
        [](const QVariantMap &row) { return remAccountItem(row, {QStringLiteral("aid"), QStringLiteral("id")}); },
        query);
    co_return co_await std::move(customers);
}

QCoro::Task<QList<LookupItem>> RemittScope::loadAgents()
{
    return systemLoadLookups(QStringLiteral("/exchange-cos"), remAgentItem);
}

QCoro::Task<QList<LookupItem>> RemittScope::loadCities()
{
    return systemLoadLookups(QStringLiteral("/countery-cities"), remPlaceItem);
}

// Searches in three passes, from the closest match to the loosest, and in each the first hit in
// list order wins. Take rates for currency 5 with aid 0 and with aid 12: agent 12 gets the second,
// while agent 30, or no agent, gets the first.
std::optional<RemittDefaultRate> RemittScope::findRate(const QList<RemittDefaultRate> &rates, qint64 cry,
                                                       std::optional<qint64> agentAid)
{
    // A missing agent and agent 0 are treated alike. Without this test, agent 0 would be searched
    // for twice, as aid 0 marks a rate that belongs to no agent.
    if (agentAid.value_or(0) != 0) {
        for (const RemittDefaultRate &rate : rates) {
            if (rate.cry == cry && rate.aid == *agentAid)
                return rate;
        }
    }
    for (const RemittDefaultRate &rate : rates) {
        if (rate.cry == cry && rate.aid == 0)
            return rate;
    }
    // Last resort: any rate of the currency, even one that belongs to another agent. With just a
    // rate for aid 12 in the list, agent 30 gets that one.
    for (const RemittDefaultRate &rate : rates) {
        if (rate.cry == cry)
            return rate;
    }
    return std::nullopt;
}

// The closed flag wins over the codes, so a closed row with code 1 reads as closed, not as paid.
// Without any code the row counts as 0, open.
QString RemittScope::statusLabel(const AppLocalizations &t, const QVariantMap &row)
{
    if (systemBool(systemFirstPresent(row, {QStringLiteral("closed"), QStringLiteral("isClosed")})))
        return t.remStatusClosed();
    const std::optional<qint64> code = systemInt(
        systemFirstPresent(row, {QStringLiteral("payStatus"), QStringLiteral("sendStatus"), QStringLiteral("status")}));
    switch (code.value_or(0)) {
    case 0: return t.remStatusOpen();
    case 1: return t.remStatusPaid();
    case 2: return t.remStatusRejected();
    case 9: return t.remStatusClosed();
    // The code has a value here, since an empty one was read as 0 and took the first case.
    default: return QString::number(*code);
    }
}

// Reads the same keys in the same order as statusLabel; change both together, or a row's colour
// and text will disagree. A code not listed gets the info tone beside its plain number.
CardTone RemittScope::statusTone(const QVariantMap &row)
{
    if (systemBool(systemFirstPresent(row, {QStringLiteral("closed"), QStringLiteral("isClosed")})))
        return CardTone::muted;
    const std::optional<qint64> code = systemInt(
        systemFirstPresent(row, {QStringLiteral("payStatus"), QStringLiteral("sendStatus"), QStringLiteral("status")}));
    switch (code.value_or(0)) {
    case 0: return CardTone::warning;
    case 1: return CardTone::positive;
    case 2: return CardTone::negative;
    case 9: return CardTone::muted;
    default: return CardTone::info;
    }
}

void RemittScope::showSaved(const AppLocalizations &t)
{
    Utils::showSnackBar(t.remSaveSuccess(), SnackBarType::success);
}

// Passing an empty clock brings back the system time, because remNow tests the slot on each call.
void remSetClock(RemClock clock)
{
    remClockSlot() = std::move(clock);
}

QDateTime remNow()
{
    const RemClock &clock = remClockSlot();
    return clock ? clock() : QDateTime::currentDateTime();
}

QString remToday()
{
    return CalendarPrefs::toApiDate(remNow().date());
}

QVariantMap remDateFields(const QString &date)
{
    // The time of day is that of the call, whatever date was passed: at 14:07:09 the datetime is
    // the given date followed by T14:07:09. The date is used as it stands, so it must already be
    // in the form the service expects.
    const QString time = remNow().time().toString(QStringLiteral("HH:mm:ss"));
    return {{QStringLiteral("date"), date},
            {QStringLiteral("time"), time},
            {QStringLiteral("datetime"), date + QLatin1Char('T') + time},
            {QStringLiteral("remittDate"), date}};
}

QString remRateText(double rate)
{
    // Uses the fewest decimals that still read back as the same number, with a dot in every app
    // language. 1.25 stays 1.25, while 3 comes out without a dot and becomes 3.0 below.
    QString text = QLocale::c().toString(rate, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Returned without a parent; the caller must put it into a layout or widget that takes ownership.
QWidget *remStatusBanner(const QString &text)
{
    auto *banner = new PlainLabel(text);
    banner->setObjectName(QStringLiteral("remStatusBanner"));
    banner->setWordWrap(true);
    // The rule is tied to the object name, so renaming the banner without the selector would strip
    // its style.
    banner->setStyleSheet(QStringLiteral("QLabel#remStatusBanner { color: %1; background: %2; border: 1px solid %3;"
                                         " border-radius: 8px; padding: 8px 10px; font-size: 13px;"
                                         " font-weight: 600; margin-bottom: 8px; }")
                              .arg(AppColors::css(AppColors::snackInfo), AppColors::css(AppColors::snackInfo, 0.08),
                                   AppColors::css(AppColors::snackInfo, 0.4)));
    return banner;
}

QCoro::Task<QList<RemittDefaultRate>> RemittScope::loadDefaultRates()
{
    auto rowsTask = fetchRows(false, QStringLiteral("/default-rates"), QVariantMap(), true);
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<RemittDefaultRate> rates;
    for (const QVariantMap &row : rows) {
        const RemittDefaultRate rate = RemittDefaultRate::fromJson(row);
        // A rate without a currency could match only a search for currency 0. Rates with aid 0 are
        // kept, since findRate falls back on them.
        if (rate.cry != 0)
            rates.append(rate);
    }
    co_return rates;
}

QCoro::Task<QList<LookupItem>> RemittScope::loadCashes()
{
    auto rowsTask = fetchRows(false, QStringLiteral("/cashes"), QVariantMap());
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<LookupItem> items;
    for (const QVariantMap &row : rows) {
        LookupItem item;
        // The id key is used when aid is absent or null, but not when aid is 0; such a row is
        // dropped by the next test.
        item.id = systemInt(presentOr(row, QStringLiteral("aid"), QStringLiteral("id"))).value_or(0);
        if (item.id == 0)
            continue;
        item.label = systemStr(presentOr(row, QStringLiteral("name"), QStringLiteral("detailName")));
        if (item.label.isEmpty())
            item.label = QString::number(item.id);
        items.append(item);
    }
    co_return items;
}

QCoro::Task<QList<LookupItem>> RemittScope::loadBanks(std::optional<qint64> cry)
{
    QVariantMap query;
    // Without a currency the query carries no cryId, so the request does not narrow the banks by
    // currency.
    if (cry)
        query.insert(QStringLiteral("cryId"), *cry);
    auto rowsTask = fetchRows(false, QStringLiteral("/banks"), query);
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<LookupItem> items;
    for (const QVariantMap &row : rows) {
        const BankAccountRow bank = BankAccountRow::fromMap(row);
        LookupItem item;
        // Unlike for cashes, an aid of 0 does fall back here: aid 0 with bankId 7 gives 7, and the
        // row is dropped when both are 0.
        item.id = bank.aid != 0 ? bank.aid : bank.bankId;
        if (item.id == 0)
            continue;
        QStringList parts;
        // Empty parts are left out before joining, so a bank without an account number gets no
        // dangling separator.
        for (const QString &part : {bank.name, bank.accountNumber}) {
            if (!part.isEmpty())
                parts << part;
        }
        item.label = parts.isEmpty() ? QString::number(item.id) : parts.join(itemSeparator());
        items.append(item);
    }
    co_return items;
}

QCoro::Task<QList<QVariantMap>> RemittScope::searchOpenRemittReceives(std::optional<qint64> cry,
                                                                      std::optional<qint64> id)
{
    // The payStatus 0 asked for is the code that statusLabel shows as open.
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()},
                     {QStringLiteral("currentPeriod"), true},
                     {QStringLiteral("payStatus"), 0}};
    if (cry)
        body.insert(QStringLiteral("cry"), *cry);
    // A typed number of 0 or less counts as none and does not narrow the search.
    if (id && *id > 0)
        body.insert(QStringLiteral("id"), *id);
    auto rowsTask = fetchRows(true, QStringLiteral("/remitt-receives/search"), body);
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    co_return rows;
}

std::optional<LookupItem> RemittScope::findLookup(const QList<LookupItem> &items,
                                                         std::optional<qint64> id)
{
    return BanksScope::findLookup(items, id);
}

QString RemittScope::currencySymbol(const QList<LookupItem> &items, qint64 id)
{
    return lookupCurrencySymbol(items, id, true);
}

// The arguments are taken by value because the coroutine outlives the call, and references could
// dangle across its waits. The owner is checked again after each wait. False does not prove that
// the record still exists: it is also the answer when the owner went away during the delete.
QCoro::Task<bool> RemittScope::confirmAndDelete(QPointer<QObject> owner, QString title, QString question,
                                                QString path, QString doneMessage, PostInDoubt::LookUp lookUp)
{
    // A write already running for this owner ends the call before the question is asked.
    if (!owner || WritePath::of(owner)->busy())
        co_return false;
    QCoro::Task<bool> asked = systemConfirm(title, question);
    const bool yes = co_await std::move(asked);
    if (!owner || !yes)
        co_return false;
    WritePath::Write write;
    // The handler copies the path and looks the service up when it is called, not when the write
    // is prepared.
    write.send = [path] { return ServerConnection::system()->delete_(path); };
    write.lookUp = std::move(lookUp);
    write.fallback = AppLocalizations::of().homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> deleting = WritePath::of(owner)->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(deleting);
    if (!owner || !answer)
        co_return false;
    Utils::showSnackBar(doneMessage, SnackBarType::success);
    co_return true;
}

QString remPayTypeLabel(const AppLocalizations &t, int code)
{
    switch (code) {
    case 0: return t.remPayTypeNotPaid();
    case 1: return t.remPayTypeCash();
    case 2: return t.remPayTypeBank();
    case 3: return t.remPayTypeCheque();
    case 4: return t.remPayTypeTransfer();
    case 5: return t.remPayTypePayRequest();
    case 6: return t.remPayTypeRemittance();
    case 7: return t.remPayTypeMixed();
    // An unlisted code shows as its number, so the line is not left blank.
    default: return QString::number(code);
    }
}

QWidget *remLine(const QString &label, const QString &value, std::optional<Qt::LayoutDirection> valueDirection)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("remLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);
    auto *labelView = new PlainLabel(label, row);
    labelView->setObjectName(QStringLiteral("remLineLabel"));
    labelView->setWordWrap(true);
    labelView->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    auto *valueView = new PlainLabel(value, row);
    valueView->setObjectName(QStringLiteral("remLineValue"));
    valueView->setWordWrap(true);
    valueView->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;")
                                 .arg(AppColors::css(AppColors::darkText)));
    // Without a given direction the value follows that of its parent.
    if (valueDirection)
        valueView->setLayoutDirection(*valueDirection);
    // The stretch factors share the width 2 to 3: of 508 pixels, 8 go to the spacing, about 200 to
    // the label and 300 to the value. Top alignment keeps both first lines level when one side
    // wraps.
    layout->addWidget(labelView, 2, Qt::AlignTop);
    layout->addWidget(valueView, 3, Qt::AlignTop);
    return row;
}
