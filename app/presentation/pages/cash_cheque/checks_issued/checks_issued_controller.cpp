/*
 * Sets up the common cheque register for pay cheques and adds this page's filters, lookups, row
 * actions and texts. The filter fields are shared state: buildPayload() turns them into the
 * request body and filterSummary() into the line that describes them, so a new filter has to be
 * added to both and to clearOwnFilters(). A row action starts in actionsFor(), whose ids
 * runAction() receives back; status changes then pass through statusChangeOf() and patchStatus().
 * History is offered in the same list, but its rows come from loadHistory().
 */
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/text_controller.h"

namespace {
const QString kIssuedResource = QStringLiteral("checksIssued");
const QString kPayChequeRoute = CashChequeRoutes::payCheque;

// A cheque book row as a filter choice: "#<id>" when it has no name.
LookupItem issuedBookItem(const QVariantMap &row)
{
    LookupItem item;
    // An unreadable id becomes 0, which loadLookups() uses to drop the row. A nameless book with
    // id 12 is labelled "#12".
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString name = systemStr(row.value(QStringLiteral("name")));
    item.label = name.isEmpty() ? QStringLiteral("#") + QString::number(item.id) : name;
    return item;
}
} // namespace

ChecksIssuedController::ChecksIssuedController(std::optional<qint64> accountId, QObject *parent)
    : CcChequeRegisterController(CcRegisterKind{QStringLiteral("/pay-cheques/balances"),
                                                QStringLiteral("/pay-cheques/search"),
                                                QStringLiteral("/exports/pay-cheques"),
                                                QStringLiteral("pay-cheques"), QStringLiteral("ChecksIssued")},
                                 accountId, parent)
    , m_chequeNumber(new TextController(this))
{
}

ChecksIssuedController::~ChecksIssuedController() = default;

// These four setters go through change(), while applyAccount(), applyDueToday() and
// clearOwnFilters() assign the fields directly.
void ChecksIssuedController::setDebitAid(std::optional<qint64> aid) { change(m_debitAid, aid); }
void ChecksIssuedController::setCry(std::optional<qint64> cry) { change(m_cry, cry); }
void ChecksIssuedController::setPassStatus(std::optional<qint64> status) { change(m_passStatus, status); }
void ChecksIssuedController::setChequeBookId(std::optional<qint64> id) { change(m_chequeBookId, id); }

void ChecksIssuedController::applyAccount(qint64 accountId)
{
    m_debitAid = accountId;
}

void ChecksIssuedController::onClose()
{
    // deleteLater() puts the deletion off until control returns to the event loop, so code still
    // running in this call can finish with the object.
    if (m_chequeNumber)
        m_chequeNumber->deleteLater();
    CcChequeRegisterController::onClose();
}

QCoro::Task<void> ChecksIssuedController::loadLookups()
{
    QPointer<ChecksIssuedController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // Asked together, taken in order.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    // QCoro tasks start running when they are called, so the three requests overlap and the total
    // wait is about that of the slowest one.
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QCoro::Task<ApiResult<QVariant>> books =
        repository->postRows(QStringLiteral("/cheque-books/search"), QVariantMap{{QStringLiteral("bankAid"), QVariant()}});
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    const ApiResult<QVariant> bookRows = co_await std::move(books);
    // The answers wait in locals until this test, because the controller may have been destroyed
    // during any of the three awaits.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
    // Cleared before the result is examined, so a failed request leaves no book choices instead of
    // old ones.
    m_chequeBooks.clear();
    if (bookRows.isSuccess()) {
        for (const QVariantMap &row : repository->asMapList(bookRows.value())) {
            const LookupItem item = issuedBookItem(row);
            if (item.id != 0)
                m_chequeBooks << item;
        }
    }
}

// Puts only the filters that are set beside the branch id. Ids are tested for presence and not for
// their value, so a pass status of 0 is still sent: with that filter alone the body holds brid and
// passStatus 0.
QVariantMap ChecksIssuedController::buildPayload() const
{
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    const auto addText = [&body](const char *key, const QString &text) {
        if (!text.isEmpty())
            body.insert(QString::fromLatin1(key), text);
    };
    const auto addId = [&body](const char *key, std::optional<qint64> id) {
        if (id)
            body.insert(QString::fromLatin1(key), *id);
    };
    addText("fromDate", m_fromDate);
    addText("toDate", m_toDate);
    addText("passDateBefore", passDateBefore());
    addId("debitAid", m_debitAid);
    addId("cry", m_cry);
    addId("passStatus", m_passStatus);
    addId("chequeBookId", m_chequeBookId);
    // Trimmed first, so a field holding just spaces counts as empty and adds no key.
    addText("chequeNumber", m_chequeNumber ? m_chequeNumber->text().trimmed() : QString());
    return body;
}

QString ChecksIssuedController::filterSummary() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const auto shownDate = [](const QString &apiDate) {
        const std::optional<QDateTime> parsed = CalendarPrefs::parseApiDate(apiDate);
        // A date that cannot be parsed is shown as it stands, so the filter stays visible in the
        // summary.
        return parsed ? CalendarPrefs::formatDate(*parsed) : apiDate;
    };
    const auto labelOf = [](const QList<LookupItem> &items, std::optional<qint64> id) {
        const std::optional<LookupItem> item = DebtorsScope::findLookup(items, id);
        // An id with no match in its list, for instance before the lookups have arrived, is shown
        // as its number: 15 gives "15". An unset filter gives an empty text, which is skipped
        // below.
        return item ? item->label : (id ? QString::number(*id) : QString());
    };
    QStringList parts;
    if (!m_fromDate.isEmpty() || !m_toDate.isEmpty())
        parts << shownDate(m_fromDate) + QStringLiteral(" – ") + shownDate(m_toDate);
    const QString number = m_chequeNumber ? m_chequeNumber->text().trimmed() : QString();
    if (!number.isEmpty())
        parts << loc.homeChequeNumber() + QLatin1Char(' ') + number;
    for (const QString &label : {labelOf(m_accounts, m_debitAid), labelOf(m_currencies, m_cry),
                                 labelOf(m_chequeBooks, m_chequeBookId)}) {
        if (!label.isEmpty())
            parts << label;
    }
    // Tests whether a status is set, so status 0 is named in the summary as well.
    if (m_passStatus)
        parts << CashChequeScope::payPassStatusLabel(loc, m_passStatus);
    if (!passDateBefore().isEmpty())
        parts << loc.ccDueBefore() + QLatin1Char(' ') + shownDate(passDateBefore());
    return parts.isEmpty() ? loc.ccAll() : parts.join(itemSeparator());
}

// Resets the filters set through this class. The date fields that buildPayload() also reads are
// not touched here.
void ChecksIssuedController::clearOwnFilters()
{
    m_debitAid.reset();
    m_cry.reset();
    m_passStatus.reset();
    m_chequeBookId.reset();
    if (m_chequeNumber)
        m_chequeNumber->clear();
}

void ChecksIssuedController::applyDueToday()
{
    // 0 is the status for which actionsFor() offers passed, canceled and givedBack, so this
    // narrows the list to cheques still open to those three changes.
    m_passStatus = 0;
}

QString ChecksIssuedController::actionsHeader(const QVariantMap &row) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return loc.homeChequeNumber() + QLatin1Char(' ')
        + figureInLocaleDigits(systemStr(row.value(QStringLiteral("chequeNumber")))) + itemSeparator() + CashChequeScope::payPassStatusLabel(loc, passStatusOf(row));
}

// No value means that the row has no usable id, which differs from a list with few entries.
// History needs no permission, so a row with an id gets at least that. With all permissions, a row
// in status 2 offers voucher, history, undoGivedBack and reset; without checksActions the list
// ends after history.
std::optional<QList<CcSheetAction>> ChecksIssuedController::actionsFor(const QVariantMap &row) const
{
    if (!systemInt(row.value(QStringLiteral("id"))))
        return std::nullopt;
    const AppLocalizations &loc = AppLocalizations::of();
    const qint64 status = passStatusOf(row);
    QList<CcSheetAction> actions;
    if (permissionAllows(kIssuedResource, QStringLiteral("viewDocument")))
        actions << CcSheetAction{QStringLiteral("voucher"), loc.ccOpenVoucher(), QStringLiteral("open_in_new")};
    actions << CcSheetAction{QStringLiteral("history"), loc.ccHistory(), QStringLiteral("history")};
    if (!permissionAllows(kIssuedResource, QStringLiteral("checksActions")))
        return actions;
    // Status 0 offers the three forward changes, while 1, 2 and 3 each offer the one that undoes
    // them. An unknown status adds nothing.
    switch (status) {
    case 0:
        actions << CcSheetAction{QStringLiteral("passed"), loc.ccMarkPassed(), QStringLiteral("check_circle")}
                << CcSheetAction{QStringLiteral("canceled"), loc.ccMarkCanceled(), QStringLiteral("cancel")}
                << CcSheetAction{QStringLiteral("givedBack"), loc.ccMarkGivedBack(), QStringLiteral("undo")};
        break;
    case 1:
        actions << CcSheetAction{QStringLiteral("reversePassed"), loc.ccReversePassed(), QStringLiteral("replay")};
        break;
    case 2:
        actions << CcSheetAction{QStringLiteral("undoGivedBack"), loc.ccUndoGivedBack(), QStringLiteral("replay")};
        break;
    case 3:
        actions << CcSheetAction{QStringLiteral("undoCanceled"), loc.ccUndoCanceled(), QStringLiteral("replay")};
        break;
    default:
        break;
    }
    // Reset is a second way out of givedBack and canceled; a passed cheque in status 1 gets only
    // its reversal.
    if (status == 2 || status == 3)
        actions << CcSheetAction{QStringLiteral("reset"), loc.ccResetStatus(), QStringLiteral("restart_alt")};
    return actions;
}

// Maps an action id to the path to patch and whether the patch is a reversal. A change and its
// undo share one endpoint and differ in the flag: for id 31, "passed" gives payChequePassed(31)
// with false and "reversePassed" the same path with true. An unknown id gives no value. New status
// actions need an entry here as well as in actionsFor().
std::optional<std::pair<QString, bool>> ChecksIssuedController::statusChangeOf(qint64 id, const QString &actionId)
{
    using Path = QString (*)(qint64);
    static const QHash<QString, std::pair<Path, bool>> changes{
        {QStringLiteral("passed"), {&ApiEndpoints::payChequePassed, false}},
        {QStringLiteral("canceled"), {&ApiEndpoints::payChequeCanceled, false}},
        {QStringLiteral("givedBack"), {&ApiEndpoints::payChequeGivedBack, false}},
        {QStringLiteral("reversePassed"), {&ApiEndpoints::payChequePassed, true}},
        {QStringLiteral("undoGivedBack"), {&ApiEndpoints::payChequeGivedBack, true}},
        {QStringLiteral("undoCanceled"), {&ApiEndpoints::payChequeCanceled, true}},
        {QStringLiteral("reset"), {&ApiEndpoints::payChequeResetStatus, false}},
    };
    const auto change = changes.constFind(actionId);
    if (change == changes.constEnd())
        return std::nullopt;
    return std::make_pair(change->first(id), change->second);
}

QCoro::Task<void> ChecksIssuedController::runAction(QVariantMap row, QString actionId)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    if (!id)
        co_return;
    if (actionId == QLatin1String("voucher")) {
        openVoucher(row);
        co_return;
    }
    // "history" has no entry in the table, so it falls through here without a request.
    const std::optional<std::pair<QString, bool>> change = statusChangeOf(*id, actionId);
    if (change)
        co_await patchStatus(change->first, change->second);
}

QCoro::Task<bool> ChecksIssuedController::patchStatus(QString path, bool isReversal)
{
    QVariantMap body;
    // The key is added just for reversals; a forward change sends an empty body instead of a false
    // flag.
    if (isReversal)
        body.insert(QStringLiteral("isReversal"), true);
    return patchAction(std::move(path), std::move(body));
}

// Has three outcomes: no value when the row lacks an id or a numeric cheque number and nothing was
// asked, an answer holding the error, or an answer holding the rows. After the await only locals
// are used, among them the shared repository pointer, so there is no guard on the controller as in
// loadLookups().
QCoro::Task<std::optional<ChecksIssuedController::HistoryAnswer>> ChecksIssuedController::loadHistory(QVariantMap row)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    const std::optional<qint64> number = systemInt(row.value(QStringLiteral("chequeNumber")));
    if (!id || !number)
        co_return std::nullopt;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::payChequeHistory(*id, *number);
    ApiResult<QVariant> result = co_await repository->getRows(path);
    if (result.isFailure())
        co_return HistoryAnswer(result.error());
    co_return HistoryAnswer(repository->asMapList(std::move(result.value())));
}

void ChecksIssuedController::openVoucher(const QVariantMap &row)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    // The route's "number" argument carries the row's id, not its chequeNumber.
    if (id)
        openVoucherRoute(kPayChequeRoute, {{QStringLiteral("number"), *id}});
}

void ChecksIssuedController::openNewCheque()
{
    openVoucherRoute(kPayChequeRoute, {});
}

qint64 ChecksIssuedController::passStatusOf(const QVariantMap &row)
{
    // A row without a readable status is treated as status 0 and so gets that status's actions.
    return systemInt(row.value(QStringLiteral("passStatus"))).value_or(0);
}

double ChecksIssuedController::amountOf(const QVariant &value)
{
    return numberOf(value);
}

QString ChecksIssuedController::balanceText(const QVariantMap &balance)
{
    const WordedFigure figure = balanceFigure(balance);
    return figure.before + QLatin1Char(' ') + figureTotalText(figure.total);
}

// Keeps the currency symbol and the amount apart, so the figure can be used as a number;
// balanceText() joins the same two parts into one string.
WordedFigure ChecksIssuedController::balanceFigure(const QVariantMap &balance)
{
    return {systemStr(balance.value(QStringLiteral("crySymbol"))),
            FigureTotal::sent(amountOf(balance.value(QStringLiteral("amount"))))};
}

QString ChecksIssuedController::cardTitle(const QVariantMap &row)
{
    // The cheque's number in the language's digits, as its amount.
    return figureInLocaleDigits(systemStr(row.value(QStringLiteral("chequeNumber")))) + itemSeparator()
        + moneyText(amountOf(row.value(QStringLiteral("amount")))) + QLatin1Char(' ')
        + systemStr(row.value(QStringLiteral("crySymbol")));
}

QString ChecksIssuedController::cardSubtitle(const QVariantMap &row)
{
    QStringList parts;
    for (const char *key : {"debitAccountDetailName", "chequeBookName"}) {
        const QString text = systemStr(row.value(QString::fromLatin1(key)));
        // Empty names are left out, so the separator stands only between two texts that are both
        // there.
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(itemSeparator());
}

QString ChecksIssuedController::historyDate(const QVariantMap &entry)
{
    // Keeps the first ten characters, which is the date part when the value has the form
    // yyyy-MM-dd followed by a time. A shorter text is returned whole.
    return systemStr(entry.value(QStringLiteral("statusDatetime"))).left(10);
}
