/*
 * Holds the filters of the received cheques register, turns them into the search body, words its
 * rows and totals, and carries out the actions on a cheque. A row's actions start in
 * showActions(), where tilesFor() picks the entries by state and permission; runTile() then
 * collects what the chosen one needs and hands a path and body to patchAction(). The pickers offer
 * the lists that loadLookups() stored, so it has to finish before they have anything to show.
 * Coroutines that need the controller after a wait check a guarded pointer first.
 */
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/checks_received/depreciation_dialog.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_history_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kReceiveChequeRoute = CashChequeRoutes::receiveCheque;

// The tail has no leading slash: "change-location" gives "/receive-cheques/change-location".
QString receivedPath(const char *tail)
{
    return QStringLiteral("/receive-cheques/") + QLatin1String(tail);
}

// An amount as the register shows it: a number, or text with "," removed.
double receivedAmountOf(const QVariant &value)
{
    // A value that cannot be read as a number counts as 0.
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

// The body every status or location change starts from; runTile() adds the keys a particular
// action needs.
QVariantMap receivedIdBody(qint64 id)
{
    return {{QStringLiteral("receiveChequeId"), id}};
}

// A received cheque names its number and state either way: "number" or
// "chequeNumber", "status" or "state".
QString chequeNumberOf(const QVariantMap &row)
{
    static const QStringList keys{QStringLiteral("number"), QStringLiteral("chequeNumber")};
    return systemStr(systemFirstPresent(row, keys));
}
} // namespace

// None when the value found is not a readable integer. tilesFor() then treats the cheque as state
// 0, while the labels are given the missing state as it is.
std::optional<qint64> ChecksReceivedController::stateOf(const QVariantMap &row)
{
    static const QStringList keys{QStringLiteral("status"), QStringLiteral("state")};
    return systemInt(systemFirstPresent(row, keys));
}

// The text controllers are children of the register, so they are destroyed with it even if
// onClose() never ran.
ChecksReceivedController::ChecksReceivedController(std::optional<qint64> accountId, QObject *parent)
    : CcChequeRegisterController(
          CcRegisterKind{QStringLiteral("/receive-cheques/balances"), QStringLiteral("/receive-cheques/search"),
                         QStringLiteral("/exports/receive-cheques"), QStringLiteral("receive-cheques"),
                         QStringLiteral("ChecksReceived")},
          accountId, parent)
    , m_number(new TextController(this))
    , m_accountName(new TextController(this))
    , m_bankName(new TextController(this))
    , m_issuedFor(new TextController(this))
    , m_maxAmount(new TextController(this))
    , m_minAmount(new TextController(this))
{
}

// The one list that clearing and closing walk through. A new text filter must be added here, or
// clearOwnFilters() would leave its text and onClose() would not dispose of it. Entries can be
// null once the controllers are deleted, so callers check each one.
QList<TextController *> ChecksReceivedController::textFields() const
{
    return {m_number.data(), m_accountName.data(), m_bankName.data(),
            m_issuedFor.data(), m_maxAmount.data(), m_minAmount.data()};
}

void ChecksReceivedController::setCreditAid(std::optional<qint64> aid)
{
    change(m_creditAid, aid);
}

void ChecksReceivedController::setLocalBankId(std::optional<qint64> id)
{
    change(m_localBankId, id);
}

void ChecksReceivedController::setCry(std::optional<qint64> cry)
{
    change(m_cry, cry);
}

void ChecksReceivedController::setOnlyPending(bool on)
{
    change(m_onlyPending, on);
}

// Writes the member directly instead of going through change() as the setters do;
// clearOwnFilters() and applyDueToday() do the same.
void ChecksReceivedController::applyAccount(qint64 accountId)
{
    m_creditAid = accountId;
}

void ChecksReceivedController::clearOwnFilters()
{
    m_creditAid.reset();
    m_localBankId.reset();
    m_cry.reset();
    // Cleared does not mean everything: the pending switch goes back on, so the next search body
    // still carries "pass".
    m_onlyPending = true;
    for (TextController *text : textFields()) {
        if (text)
            text->clear();
    }
}

// Sets just the pending switch; the account, bank, currency and text filters keep their values.
void ChecksReceivedController::applyDueToday()
{
    m_onlyPending = true;
}

// All five tasks are created before the first wait, and a QCoro task starts running when it is
// created, so the requests overlap and the total wait is about that of the slowest. Awaiting each
// one as it is created would add the waits up.
QCoro::Task<void> ChecksReceivedController::loadLookups()
{
    QPointer<ChecksReceivedController> self(this);
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QCoro::Task<QList<LookupItem>> localBanks = BanksScope::loadLocalBanks();
    QCoro::Task<QList<LookupItem>> cashes = Lookups::loadCashes();
    QCoro::Task<QList<CcLocationItem>> locations = CashChequeScope::loadLocations();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    QList<LookupItem> bankItems = co_await std::move(localBanks);
    QList<LookupItem> cashItems = co_await std::move(cashes);
    QList<CcLocationItem> locationItems = co_await std::move(locations);
    // Until here the results were kept in locals, so one check after the last wait is enough. The
    // members are then filled together, with no wait in between, and no one sees half of the lists
    // renewed.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
    m_localBanks = std::move(bankItems);
    m_cashes = std::move(cashItems);
    m_locations = std::move(locationItems);
}

// Starts from the branch id and adds only the filters that are set: empty text, a missing id and
// an amount not above zero leave their key out of the body altogether.
QVariantMap ChecksReceivedController::buildPayload() const
{
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    const auto putText = [&body](const char *key, const QString &text) {
        if (!text.isEmpty())
            body.insert(QLatin1String(key), text);
    };
    const auto putId = [&body](const char *key, std::optional<qint64> id) {
        if (id)
            body.insert(QLatin1String(key), *id);
    };
    const auto putAmount = [&body](const char *key, const TextController *text) {
        // Amount text that is empty or unreadable converts to 0 and is dropped by the same test as
        // a typed 0. A minimum of 1500 is sent; a minimum of 0 is the same as none.
        const QVariant amount = ccReadAmount(text ? text->text() : QString());
        if (amount.toDouble() > 0)
            body.insert(QLatin1String(key), amount);
    };
    const auto trimmed = [](const TextController *text) { return text ? text->text().trimmed() : QString(); };
    putText("fromDate", fromDate());
    putText("toDate", toDate());
    putText("passDateBefore", passDateBefore());
    putId("creditAid", m_creditAid);
    putId("localBankId", m_localBankId);
    putId("cry", m_cry);
    // Sent as true or not at all; with the switch off the key is absent rather than false.
    if (m_onlyPending)
        body.insert(QStringLiteral("pass"), true);
    putText("number", trimmed(m_number));
    putText("accountName", trimmed(m_accountName));
    putText("bankName", trimmed(m_bankName));
    putText("issusedFor", trimmed(m_issuedFor));
    putAmount("maxAmount", m_maxAmount);
    putAmount("minAmount", m_minAmount);
    return body;
}

QString ChecksReceivedController::dueDateText(const QVariantMap &row)
{
    // Ten characters are the length of a yyyy-MM-dd date, so a time after it is cut off.
    const QString due = systemStr(row.value(QStringLiteral("passDate"))).left(10);
    if (due.isEmpty())
        return {};
    if (const std::optional<QDateTime> date = CalendarPrefs::parseApiDate(due))
        return CalendarPrefs::formatDate(*date);
    // Text that does not parse as a date is shown as cut, so the reader still sees what the server
    // sent.
    return due;
}

// Words one card. Missing pieces of the subtitle are dropped, but the title keeps its fixed form
// of number, amount and symbol, with an unreadable amount shown as zero.
ChecksReceivedRowText ChecksReceivedController::rowText(const AppLocalizations &loc, const QVariantMap &row)
{
    ChecksReceivedRowText text;
    // The number in the language's digits, as the amount beside it.
    text.title = figureInLocaleDigits(chequeNumberOf(row)) + itemSeparator()
        + moneyText(receivedAmountOf(row.value(QStringLiteral("amount")))) + QLatin1Char(' ')
        + systemStr(row.value(QStringLiteral("crySymbol")));
    QStringList parts;
    // The credited detail account is preferred; the plain account name is used only when that is
    // empty.
    QString account = systemStr(row.value(QStringLiteral("creditDetailName")));
    if (account.isEmpty())
        account = systemStr(row.value(QStringLiteral("accountName")));
    parts << account << systemStr(row.value(QStringLiteral("bankName")));
    const QString due = dueDateText(row);
    if (!due.isEmpty())
        parts << loc.homeDueDate() + QStringLiteral(": ") + due;
    // A null QString equals an empty one, so this removes each empty part and the join leaves no
    // stray separators. With no bank name, the account and the due date are joined by a single
    // separator.
    parts.removeAll(QString());
    text.subtitle = parts.join(itemSeparator());
    text.status = CashChequeScope::receiveStatusLabel(loc, stateOf(row));
    return text;
}

// Built from balanceFigure(), so the plain text and the drawn chip cannot differ. Symbol "$",
// amount 1500 and count 3 read as "$", the worded total, then "(3)".
QString ChecksReceivedController::balanceText(const QVariantMap &balance)
{
    const WordedFigure figure = balanceFigure(balance);
    return figure.before + QLatin1Char(' ') + figureTotalText(figure.total) + QLatin1Char(' ') + figure.after;
}

WordedFigure ChecksReceivedController::balanceFigure(const QVariantMap &balance)
{
    return {systemStr(balance.value(QStringLiteral("crySymbol"))),
            FigureTotal::sent(receivedAmountOf(balance.value(QStringLiteral("amount")))),
            QLatin1Char('(') + wholeNumberText(systemInt(balance.value(QStringLiteral("count"))).value_or(0))
                + QLatin1Char(')')};
}

// Decides what may be done with a cheque. State 0 offers the full set of changes, 1 and 2 only
// their own reversal, 3 and 4 the return to pending; other states offer no change. History needs
// no permission, so the list is empty only when the row has no readable id. With all rights, state
// 2 gives the voucher, the third-party reversal and the history.
QList<ChecksReceivedController::Tile> ChecksReceivedController::tilesFor(const QVariantMap &row) const
{
    if (!systemInt(row.value(QStringLiteral("id"))))
        return {};
    const qint64 state = stateOf(row).value_or(0);
    // A row without the flag counts as being in the account, so it is offered removal, not adding.
    const bool inAccount = systemInt(row.value(QStringLiteral("inAccount"))).value_or(1) == 1;
    const QString resource = QLatin1String(kResource);
    const bool actions = permissionAllows(resource, QStringLiteral("checksActions"));
    // Either spelling of the permission grants the location change.
    const bool location = permissionAllows(resource, QStringLiteral("changeLocation"))
        || permissionAllows(resource, QStringLiteral("change-location"));
    const bool view = permissionAllows(resource, QStringLiteral("viewDocument"));

    QList<Tile> tiles;
    if (view)
        tiles << Tile::openVoucher;
    // The order of insertion is the order on the sheet, as showActions() lists the tiles as they
    // come.
    if (state == 0 && actions) {
        tiles << Tile::cashCleared << Tile::thirdParty << Tile::returnCheque << Tile::bounce << Tile::depreciate;
        tiles << (inAccount ? Tile::removeFromAccount : Tile::addToAccount);
    }
    if (state == 0 && location)
        tiles << Tile::changeLocation;
    if (actions) {
        if (state == 1)
            tiles << Tile::reverseCashCleared;
        else if (state == 2)
            tiles << Tile::reverseThirdParty;
        else if (state == 3 || state == 4)
            tiles << Tile::restorePending;
    }
    tiles << Tile::history;
    return tiles;
}

// The switch has no default, so a compiler that warns about unhandled enum values points out a new
// tile without a label. The return after it is reached only by a value outside the enum.
QString ChecksReceivedController::tileLabel(const AppLocalizations &loc, Tile tile)
{
    switch (tile) {
    case Tile::openVoucher: return loc.ccOpenVoucher();
    case Tile::cashCleared: return loc.ccCashCleared();
    case Tile::thirdParty: return loc.ccThirdParty();
    case Tile::returnCheque: return loc.ccReturnCheque();
    case Tile::bounce: return loc.ccBounceCheque();
    case Tile::depreciate: return loc.ccDepreciate();
    case Tile::addToAccount: return loc.ccAddToAccount();
    case Tile::removeFromAccount: return loc.ccRemoveFromAccount();
    case Tile::changeLocation: return loc.ccChangeLocation();
    case Tile::reverseCashCleared: return loc.ccReverseCashCleared();
    case Tile::reverseThirdParty: return loc.ccReverseThirdParty();
    case Tile::restorePending: return loc.ccPendingRestore();
    case Tile::history: return loc.ccHistory();
    }
    return {};
}

// Needs an entry for each tile, like tileLabel(). The two reversals share one icon and are told
// apart by their labels.
QString ChecksReceivedController::tileIcon(Tile tile)
{
    switch (tile) {
    case Tile::openVoucher: return QStringLiteral("open_in_new");
    case Tile::cashCleared: return QStringLiteral("payments");
    case Tile::thirdParty: return QStringLiteral("group");
    case Tile::returnCheque: return QStringLiteral("undo");
    case Tile::bounce: return QStringLiteral("money_off");
    case Tile::depreciate: return QStringLiteral("trending_down");
    case Tile::addToAccount: return QStringLiteral("add_circle");
    case Tile::removeFromAccount: return QStringLiteral("remove_circle");
    case Tile::changeLocation: return QStringLiteral("place");
    case Tile::reverseCashCleared: return QStringLiteral("replay");
    case Tile::reverseThirdParty: return QStringLiteral("replay");
    case Tile::restorePending: return QStringLiteral("restore");
    case Tile::history: return QStringLiteral("history");
    }
    return {};
}

// The 0 for a missing id does not arise from showActions(), which stops earlier when tilesFor()
// finds no id.
QString ChecksReceivedController::actionsHeader(const AppLocalizations &loc, const QVariantMap &row)
{
    return loc.bkVoucherNo() + QLatin1Char(' ') + wholeNumberText(systemInt(row.value(QStringLiteral("id"))).value_or(0))
        + itemSeparator()
        + CashChequeScope::receiveStatusLabel(loc, stateOf(row));
}

QCoro::Task<void> ChecksReceivedController::showActions(QVariantMap row, QWidget *context)
{
    QPointer<ChecksReceivedController> self(this);
    const QList<Tile> tiles = tilesFor(row);
    if (tiles.isEmpty())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    QList<CcSheetAction> entries;
    // The tile's number serves as the entry's id and is turned back into a tile after the choice:
    // a tile of value 4 is listed as "4" and read back as Tile(4). The ids live only as long as
    // the sheet, so the enum may be reordered freely.
    for (Tile tile : tiles)
        entries << CcSheetAction{QString::number(int(tile)), tileLabel(loc, tile), tileIcon(tile)};
    const QString header = actionsHeader(loc, row);
    const QString noSubtitle;
    const std::optional<QString> chosen = co_await CcActionSheet::choose(header, noSubtitle, entries, context);
    // The sheet may stay open for long; the controller can be gone by the time it closes, and
    // runTile() must not be called on it then.
    if (!self || !chosen)
        co_return;
    co_await runTile(std::move(row), Tile(chosen->toInt()), context);
}

// Each case either finishes by itself or sets the path, completes the body and breaks to the
// single patchAction() at the end. Breaking therefore means sending: a case whose dialog was
// cancelled has to return instead, or a request with an empty path would go out.
QCoro::Task<void> ChecksReceivedController::runTile(QVariantMap row, Tile tile, QWidget *context)
{
    QPointer<ChecksReceivedController> self(this);
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    if (!id)
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    QVariantMap body = receivedIdBody(*id);
    QString path;
    switch (tile) {
    case Tile::openVoucher:
        openVoucher(row);
        co_return;
    case Tile::history:
        co_await showHistory(std::move(row), context);
        co_return;
    case Tile::cashCleared: {
        const std::optional<qint64> cash = co_await _pickAccount(m_cashes, loc.homeCashAccount(), context);
        // Closing the picker without a choice cancels the whole action. The controller is checked
        // too, as the code below goes on to use it.
        if (!self || !cash)
            co_return;
        path = receivedPath("change-status/cash-cleared");
        body.insert(QStringLiteral("cashAid"), *cash);
        break;
    }
    case Tile::thirdParty: {
        const std::optional<qint64> account = co_await _pickAccount(m_accounts, loc.ccThirdPartyAccount(), context);
        if (!self || !account)
            co_return;
        path = receivedPath("change-status/paid-to-third-party");
        body.insert(QStringLiteral("accountAid"), *account);
        break;
    }
    // Returning and bouncing ask nothing more of the user; the cheque's id is the whole body.
    case Tile::returnCheque:
        path = receivedPath("change-status/cheque-returned");
        break;
    case Tile::bounce:
        // The "reversed" path records a bounce. Undoing an earlier change goes through the
        // reversal and restore tiles below, which have other paths or a flag.
        path = receivedPath("change-status/reversed");
        break;
    case Tile::depreciate: {
        const std::optional<QString> percent = co_await DepreciationDialog::ask(context);
        if (!self || !percent)
            co_return;
        // Unreadable text is refused, never sent as 0.
        if (const std::optional<QString> unreadable = unreadableNumberRefusal(loc.ccPercentage(), *percent)) {
            Utils::showSnackBar(*unreadable, SnackBarType::error);
            co_return;
        }
        path = receivedPath("change-status/depreciated");
        // The text has passed the check above, so what is parsed here is a number the user really
        // typed.
        body.insert(QStringLiteral("depreciationPercent"), ccReadAmount(*percent));
        break;
    }
    case Tile::addToAccount:
        path = receivedPath("add-to-account");
        break;
    case Tile::removeFromAccount:
        path = receivedPath("remove-from-account");
        break;
    case Tile::changeLocation: {
        const std::optional<CcLocationItem> place = co_await pickLocation(context);
        if (!self || !place)
            co_return;
        path = receivedPath("change-location");
        // The id goes out with the type and name of the same picked place, so the three always
        // belong together.
        body.insert(QStringLiteral("locationAid"), place->locationAid);
        body.insert(QStringLiteral("locationType"), place->locationType);
        body.insert(QStringLiteral("locationName"), place->locationName);
        break;
    }
    // Uses the same path as clearing and differs only by the flag; without it the request would
    // clear the cheque again. The third-party reversal has its own path instead and needs no flag.
    case Tile::reverseCashCleared:
        path = receivedPath("change-status/cash-cleared");
        body.insert(QStringLiteral("isReversal"), true);
        break;
    case Tile::reverseThirdParty:
        path = receivedPath("reverse-paid-to-third-party");
        break;
    // Serves both state 3 and state 4, so a returned or otherwise closed cheque goes back to
    // pending the same way.
    case Tile::restorePending:
        path = receivedPath("change-status/pending-payment");
        break;
    }
    co_await patchAction(path, body);
}

// Shows the items as a pick list and gives the chosen id, or none when the sheet was closed
// without a choice. The list and title are taken by value, so they stay valid during the wait even
// if the controller's own lists are replaced.
QCoro::Task<std::optional<qint64>> ChecksReceivedController::_pickAccount(QList<LookupItem> list,
                                                                         QString title, QWidget *context)
{
    QList<QVariantMap> rows;
    for (const LookupItem &item : list)
        rows << QVariantMap{{QStringLiteral("id"), item.id}, {QStringLiteral("label"), item.label}};
    auto *sheet = new CcRowPickerSheet(
        title, 0.55,
        [](const QVariantMap &item) {
            RecordCard row;
            row.title = item.value(QStringLiteral("label")).toString();
            return row;
        },
        rows, QString(), context ? context : kitContextWindow());
    sheet->setObjectName(QStringLiteral("ccAccountPicker"));
    // The sheet may be deleted by the time run() returns. The guard turns that into "nothing
    // picked" instead of a read from a deleted sheet.
    QPointer<CcRowPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    if (!guard || !guard->picked())
        co_return std::nullopt;
    co_return guard->picked()->value(QStringLiteral("id")).toLongLong();
}

// Works like _pickAccount(), but carries the whole place through the sheet: the map keys written
// here must match those read back at the end. Only the name is shown on the card.
QCoro::Task<std::optional<CcLocationItem>> ChecksReceivedController::pickLocation(QWidget *context) const
{
    QList<QVariantMap> rows;
    for (const CcLocationItem &place : m_locations) {
        rows << QVariantMap{{QStringLiteral("locationAid"), place.locationAid},
                            {QStringLiteral("locationName"), place.locationName},
                            {QStringLiteral("locationType"), place.locationType}};
    }
    QWidget *host = context ? context : kitContextWindow();
    // A sheet 400 pixels high, within the window.
    const int windowHeight = host && host->window() ? host->window()->height() : 0;
    // The sheet's height is a share of the window's: 800 pixels give 0.5. The limits keep it
    // usable at the extremes, as 300 pixels would give 1.33 and are held to 0.95, and 2500 would
    // give 0.16 and are raised to 0.2. With no known height it is 0.55.
    const double factor = windowHeight > 0 ? std::clamp(400.0 / windowHeight, 0.2, 0.95) : 0.55;
    auto *sheet = new CcRowPickerSheet(
        AppLocalizations::of().ccChangeLocation(), factor,
        [](const QVariantMap &place) {
            RecordCard row;
            row.title = place.value(QStringLiteral("locationName")).toString();
            return row;
        },
        rows, QString(), host);
    sheet->setObjectName(QStringLiteral("ccLocationPicker"));
    QPointer<CcRowPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    if (!guard || !guard->picked())
        co_return std::nullopt;
    const QVariantMap picked = *guard->picked();
    CcLocationItem place;
    place.locationAid = picked.value(QStringLiteral("locationAid")).toLongLong();
    place.locationName = picked.value(QStringLiteral("locationName")).toString();
    place.locationType = picked.value(QStringLiteral("locationType")).toLongLong();
    co_return place;
}

// Loads the history and shows it. The answer goes to the sheet whole, with no check for failure
// here. Nothing after the first wait touches the controller, which is why there is no guarded
// pointer; a later use of a member would need one.
QCoro::Task<void> ChecksReceivedController::showHistory(QVariantMap row, QWidget *context)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    if (!id)
        co_return;
    const CcHistoryAnswer answer = co_await loadHistory(ApiEndpoints::receiveChequeHistory(*id));
    const AppLocalizations &loc = AppLocalizations::of();
    const QString title = loc.ccHistory();
    // The sheet is shared code, so it is told how to word a state; here the wording is that of
    // received cheques, which differs from the pay side.
    CcHistorySheet::StateLabel stateLabel = [](std::optional<qint64> state) {
        return CashChequeScope::receiveStatusLabel(AppLocalizations::of(), state);
    };
    co_await CcHistorySheet::show(title, answer, std::move(stateLabel), context);
}

// The cheque's id travels as the route's "number" argument. A row without a readable id opens
// nothing, since the same route without arguments is what newCheque() uses.
void ChecksReceivedController::openVoucher(const QVariantMap &row)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    if (!id)
        return;
    openVoucherRoute(kReceiveChequeRoute, {{QStringLiteral("number"), *id}});
}

void ChecksReceivedController::newCheque()
{
    openVoucherRoute(kReceiveChequeRoute, {});
}

// The text controllers are deleted once control returns to the event loop, not at once, so code
// still using them in the current call does not lose them. The base class closes last.
void ChecksReceivedController::onClose()
{
    for (TextController *text : textFields()) {
        if (text)
            text->deleteLater();
    }
    CcChequeRegisterController::onClose();
}
