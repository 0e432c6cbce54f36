/*
 * Runs the document review: it searches voucher lines, groups them by document and lets one be
 * marked reviewed or opened. bootstrap() loads the lookups and then runs load(), which checks the
 * dates and searches with searchBody(). onAnswered() regroups the rows into m_groups, from which
 * the selection, totals and printed table are read. The selection is kept as a document number and
 * a line id rather than as pointers, so it can be found again after a regroup. Actions on the
 * server check the selection and the permission first.
 */
#include "presentation/pages/journal/document_review/document_review_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QtMath>

#include <cmath>

namespace {
// Used as the key in the rows received and in the bodies sent, so both sides change together.
const QString kReviewed = QStringLiteral("reviewed");

// No rows give an empty map, so the getters of an empty group return 0 or empty text instead of
// reading past the end.
QVariantMap firstOf(const QList<QVariantMap> &rows)
{
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Unreadable reads as 0 here; code that must tell the two apart asks systemInt() itself.
qint64 intOf(const QVariant &value)
{
    return systemInt(value).value_or(0);
}

QString textOf(const QVariantMap &row, const char *key)
{
    return systemStr(row.value(QString::fromLatin1(key)));
}

// Adds to the total with the same symbol or appends a new one, so totals stand in the order their
// symbols first appear. It is a template so that line amounts and ready totals can both be added.
template<typename Figure>
void addTotal(QList<DocumentReviewTotal> &totals, const QString &symbol, const Figure &credit, const Figure &debit)
{
    for (DocumentReviewTotal &total : totals) {
        if (total.symbol == symbol) {
            total.credit += credit;
            total.debit += debit;
            return;
        }
    }
    // The empty braces start both sums at zero before the first amount is added.
    DocumentReviewTotal total{symbol, {}, {}};
    total.credit += credit;
    total.debit += debit;
    totals.append(total);
}
} // namespace

qint64 DocumentReviewGroup::regSanad() const
{
    // This and the getters below read the first row, which stands for the whole document; the
    // other rows are not compared with it.
    return intOf(firstOf(rows).value(QStringLiteral("regSanad")));
}

int DocumentReviewGroup::regType() const
{
    return int(intOf(firstOf(rows).value(QStringLiteral("regType"))));
}

QString DocumentReviewGroup::description() const
{
    return textOf(firstOf(rows), "description");
}

QString DocumentReviewGroup::date() const
{
    return textOf(firstOf(rows), "date");
}

QString DocumentReviewGroup::time() const
{
    return textOf(firstOf(rows), "time");
}

QString DocumentReviewGroup::regTypeDesc() const
{
    return textOf(firstOf(rows), "regTypeDesc");
}

QList<DocumentReviewTotal> DocumentReviewGroup::totalsByCurrency() const
{
    // Credit 100 USD, debit 80 EUR and credit 50 USD give two totals: USD with credit 150 and EUR
    // with debit 80.
    QList<DocumentReviewTotal> totals;
    for (const QVariantMap &row : rows) {
        addTotal(totals, textOf(row, "crySymbol"),
                 DocumentReviewController::lineAmount(row.value(QStringLiteral("creditAmount"))),
                 DocumentReviewController::lineAmount(row.value(QStringLiteral("debitAmount"))));
    }
    return totals;
}

DocumentReviewController::DocumentReviewController(QObject *parent)
    : RegisterController(parent)
    , m_descCtrl(new TextController(this))
    , m_minCtrl(new TextController(this))
    , m_maxCtrl(new TextController(this))
{
    // The filter follows every keystroke; the text controllers only hold what is shown.
    connect(m_descCtrl, &TextController::textChanged, this, [this](const QString &text) { change(m_description, text); });
    connect(m_minCtrl, &TextController::textChanged, this, [this](const QString &text) { change(m_minAmount, text); });
    connect(m_maxCtrl, &TextController::textChanged, this, [this](const QString &text) { change(m_maxAmount, text); });
}

void DocumentReviewController::onInit()
{
    const QDate now = today();
    // Covers six days, today and the five before it. The dates are set before bootstrap() because
    // its load() checks them.
    setDates(now.addDays(-5), now);
    fireAndForget(bootstrap());
}

QCoro::Task<void> DocumentReviewController::bootstrap()
{
    QPointer<DocumentReviewController> self(this);
    setLoading(true);
    // The three lookups run together; a failed one leaves its list empty.
    auto currencies = ReportKit::loadCurrencies();
    auto accounts = Lookups::loadAccounts();
    auto users = OrdersScope::loadUsers();
    // The tasks were started above, so awaiting them one by one only collects the answers. The
    // page may close during each wait, hence the check after every one.
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    m_accounts = std::move(accountItems);
    QList<LookupItem> userItems = co_await std::move(users);
    if (!self)
        co_return;
    m_users = std::move(userItems);
    // Lets the page show the lookups before the first search has answered.
    emit changed();
    auto first = load();
    co_await std::move(first);
    // Loading lasts until the first search has ended, not just until the lookups are in.
    if (self)
        setLoading(false);
}

QCoro::Task<void> DocumentReviewController::load()
{
    // Dates that fail the check end the load before a request is made; the groups shown stay as
    // they are.
    if (!ReportKit::ensureDateRange(m_fromDate, ReportKit::locOrNull(), m_toDate))
        co_return;
    auto run = search();
    co_await std::move(run);
}

QVariantMap DocumentReviewController::searchBody() const
{
    // Branch and dates are put in every time, other filters only when set. With the filters at
    // rest the body holds just branchId, fromDate and toDate.
    QVariantMap body;
    body.insert(QStringLiteral("branchId"), ServerConnection::brid());
    body.insert(QStringLiteral("fromDate"), m_fromDate);
    body.insert(QStringLiteral("toDate"), m_toDate);
    const QString description = m_description.trimmed();
    if (!description.isEmpty())
        body.insert(QStringLiteral("description"), description);
    const QVariant min = amountOf(m_minAmount);
    if (min.isValid())
        body.insert(QStringLiteral("minAmount"), min);
    const QVariant max = amountOf(m_maxAmount);
    if (max.isValid())
        body.insert(QStringLiteral("maxAmount"), max);
    const QList<QPair<QString, std::optional<qint64>>> ids{{QStringLiteral("currencyId"), m_currencyId},
                                                           {QStringLiteral("regType"), m_regType},
                                                           {QStringLiteral("aid"), m_aid},
                                                           {QStringLiteral("userId"), m_userId}};
    // Tests whether a filter is set, not its value, so an id of 0 would still be sent.
    for (const auto &[key, value] : ids) {
        if (value)
            body.insert(key, *value);
    }
    // 2 means no choice between reviewed and not reviewed, so the key is left out; other values
    // are sent as they are.
    if (m_reviewedFilter != 2)
        body.insert(kReviewed, m_reviewedFilter);
    return body;
}

QVariant DocumentReviewController::amountOf(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    // A blank field gives an invalid variant, which searchBody() takes as no limit; an entered 0
    // is not blank.
    if (trimmed.isEmpty())
        return {};
    return systemNum(trimmed);
}

double DocumentReviewController::lineAmount(const QVariant &value)
{
    // Gives DocumentReviewGroup, which is no register class, the same reading of amounts as the
    // register has.
    return RegisterController::numberOf(value);
}

void DocumentReviewController::onAnswered(bool failed)
{
    if (failed) {
        // A failed search empties the groups first, so the selection would point at nothing and is
        // dropped too.
        regroup({});
        clearSelection();
        return;
    }
    // Has to come before the selection check, since selectedGroup() looks in the new groups.
    regroup(rows());
    // A selection outlives a search while its document is still there, line included.
    if (!selectedGroup())
        clearSelection();
}

void DocumentReviewController::regroup(const QList<QVariantMap> &rows)
{
    QList<DocumentReviewGroup> groups;
    // Maps a document number to its place in groups. Rows numbered 7, 9, 7 give group 7 with two
    // rows, then group 9 with one. Places are kept instead of pointers because appending can move
    // the groups.
    QHash<qint64, int> positions;
    for (const QVariantMap &row : rows) {
        const qint64 number = intOf(row.value(QStringLiteral("genSanad")));
        auto found = positions.constFind(number);
        int at = 0;
        if (found == positions.cend()) {
            at = int(groups.size());
            positions.insert(number, at);
            groups.append(DocumentReviewGroup{number, {}, false});
        } else {
            at = *found;
        }
        DocumentReviewGroup &group = groups[at];
        // The first row decides the document's flag; later rows do not change it.
        if (group.rows.isEmpty())
            group.reviewed = systemBool(row.value(kReviewed));
        group.rows.append(row);
    }
    m_groups = std::move(groups);
    groupsChanged();
}

void DocumentReviewController::groupsChanged()
{
    // The revision rises only when the groups change. Selecting emits changed() without it, so a
    // listener can tell the two apart.
    ++m_groupsRevision;
    emit changed();
}

void DocumentReviewController::clearSelection()
{
    // With nothing selected no signal is sent.
    if (!m_selectedGenSanad && !m_selectedLineId)
        return;
    m_selectedGenSanad.reset();
    m_selectedLineId.reset();
    emit changed();
}

const DocumentReviewGroup *DocumentReviewController::selectedGroup() const
{
    if (!m_selectedGenSanad)
        return nullptr;
    for (const DocumentReviewGroup &group : m_groups) {
        // The pointer leads into m_groups and holds only until the groups are next replaced, so it
        // must not be kept across an await.
        if (group.genSanad == *m_selectedGenSanad)
            return &group;
    }
    return nullptr;
}

std::optional<QVariantMap> DocumentReviewController::selectedLine() const
{
    const DocumentReviewGroup *group = selectedGroup();
    if (!group || !m_selectedLineId)
        return std::nullopt;
    for (const QVariantMap &row : group->rows) {
        // m_selectedLineId is known to be set here, so a row whose id cannot be read does not
        // match.
        if (systemInt(row.value(QStringLiteral("id"))) == m_selectedLineId)
            return row;
    }
    return std::nullopt;
}

void DocumentReviewController::selectGroup(qint64 genSanad)
{
    // Choosing the selected document again clears it, but if one of its lines was selected, only
    // the line is dropped and the document stays.
    if (m_selectedGenSanad == genSanad && !m_selectedLineId)
        m_selectedGenSanad.reset();
    else
        m_selectedGenSanad = genSanad;
    m_selectedLineId.reset();
    emit changed();
}

void DocumentReviewController::selectLine(qint64 genSanad, const QVariantMap &row)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    // A row without a readable id could not be found again later, so it is not selected.
    if (!id)
        return;
    if (m_selectedGenSanad == genSanad && m_selectedLineId == id) {
        // Choosing the same line again drops the line and keeps its document selected.
        m_selectedLineId.reset();
    } else {
        m_selectedGenSanad = genSanad;
        m_selectedLineId = id;
    }
    emit changed();
}

int DocumentReviewController::lineCount() const
{
    int count = 0;
    for (const DocumentReviewGroup &group : m_groups)
        count += int(group.rows.size());
    return count;
}

QList<DocumentReviewTotal> DocumentReviewController::searchedTotals() const
{
    QList<DocumentReviewTotal> totals;
    for (const DocumentReviewGroup &group : m_groups) {
        // Merges the documents' totals by symbol: 150 USD in one document and 50 USD in another
        // become a single entry of 200.
        for (const DocumentReviewTotal &total : group.totalsByCurrency())
            addTotal(totals, total.symbol, total.credit, total.debit);
    }
    return totals;
}

QString DocumentReviewController::filterSummary(const AppLocalizations &t) const
{
    // What the sheet holds: the dates and the reviewed choice stand beside
    // the bar in fields of their own, each asked once.
    QStringList parts;
    if (m_currencyId)
        parts << ReportKit::currencySymbol(m_currencies, *m_currencyId);
    if (m_regType)
        parts << regTypeLabel(t, int(*m_regType));
    const auto itemText = [](const QList<LookupItem> &items, qint64 id) {
        const std::optional<LookupItem> item = ReportKit::findLookup(items, id);
        // An id missing from the list, as when its lookup failed, is shown by number: 5 reads
        // "#5".
        return item ? item->label : QStringLiteral("#") + QString::number(id);
    };
    if (m_aid)
        parts << itemText(m_accounts, *m_aid);
    if (m_userId)
        parts << itemText(m_users, *m_userId);
    return parts.join(itemSeparator());
}

QString DocumentReviewController::regTypeLabel(const AppLocalizations &t, int regType)
{
    switch (regType) {
    case 1:
        return t.drTypeSaleBuy();
    case 2:
        return t.drTypeCashSale();
    case 7:
        return t.drTypeCheckReceipt();
    case 10:
        return t.drTypeCheckPayment();
    case 11:
        return t.drTypeCurrencyTransfer();
    case 12:
        return t.drTypeAccountTransfer();
    case 18:
        return t.drTypeOpening();
    case 30:
        return t.drTypeTransferOrder();
    case 31:
        return t.drTypeCommission();
    case 70:
        return t.drTypeDoubleTrade();
    default:
        // A type without a name is shown by its number, so 99 reads "#99" rather than as a blank.
        return QStringLiteral("#") + QString::number(regType);
    }
}

bool DocumentReviewController::isOpenable(int regType)
{
    return ReportKit::voucherPage(regType).has_value();
}

QList<int> DocumentReviewController::filterTypes()
{
    // These are the types regTypeLabel() names; a type added only here would appear in the filter
    // as a bare number.
    return {1, 2, 7, 10, 11, 12, 18, 30, 31, 70};
}

QCoro::Task<void> DocumentReviewController::toggleReviewedSelected(const AppLocalizations &t)
{
    // Without a selection or the permission, a message is shown and nothing is sent.
    const DocumentReviewGroup *group = selectedGroup();
    if (!group) {
        Utils::showSnackBar(t.ldbPleaseSelect(), SnackBarType::info);
        co_return;
    }
    if (!permissionAllows(permissionResource(), permissionAction())) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    QPointer<DocumentReviewController> self(this);
    // Number and new state are copied before the await, because a search answered meanwhile may
    // replace m_groups and leave the pointer dangling.
    const qint64 number = group->genSanad;
    const bool reviewed = !group->reviewed;
    const QVariantMap body{{QStringLiteral("genSanads"), QVariantList{number}}, {kReviewed, reviewed}};
    // One press, one request.
    QCoro::Task<std::optional<QVariant>> patch = runRowWrite(
        [body] { return ServerConnection::system()->patch(QStringLiteral("/vouchers/review"), body); }, t.dcActionFailed());
    const std::optional<QVariant> answer = co_await std::move(patch);
    // Without an answer the groups keep their old flag, so the list changes only after the write
    // has gone through.
    if (!self || !answer)
        co_return;
    // The document is looked up again by number; if a newer search no longer holds it, nothing
    // here is changed.
    for (DocumentReviewGroup &each : m_groups) {
        if (each.genSanad != number)
            continue;
        each.reviewed = reviewed;
        // The rows carry the flag as well, since printRows() reads it from them and not from the
        // group.
        for (QVariantMap &row : each.rows)
            row.insert(kReviewed, reviewed);
    }
    groupsChanged();
    Utils::showSnackBar(reviewed ? t.drReviewedShort() : t.stNotReviewed(), SnackBarType::success);
}

QCoro::Task<void> DocumentReviewController::openSelected(const AppLocalizations &t)
{
    // A selected line goes before its document, so its own type and number decide what is opened.
    const std::optional<QVariantMap> line = selectedLine();
    const DocumentReviewGroup *group = selectedGroup();
    if (!line && !group) {
        Utils::showSnackBar(t.ldbPleaseSelect(), SnackBarType::info);
        co_return;
    }
    if (!permissionAllows(permissionResource(), permissionAction())) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    const int type = line ? int(intOf(line->value(QStringLiteral("regType")))) : group->regType();
    // A number that cannot be read is no record to open (it would read as 0).
    const QVariantMap source = line ? *line : firstOf(group->rows);
    const std::optional<qint64> number = systemInt(source.value(QStringLiteral("regSanad")));
    QPointer<DocumentReviewController> self(this);
    // Opens only a type that has a voucher page and a number above 0. An unreadable number or a 0
    // falls through to the message at the end.
    if (isOpenable(type) && number && *number > 0) {
        QCoro::Task<bool> open = ReportKit::openVoucherByRegType(*number, type);
        const bool opened = co_await std::move(open);
        if (!self)
            co_return;
        if (opened) {
            // The voucher may have been changed while it was open, so the list is searched again.
            auto again = load();
            co_await std::move(again);
            co_return;
        }
    }
    // Reached when the type or number does not allow opening, and also when the voucher page
    // reports that it did not open.
    Utils::showSnackBar(t.drOpenUnavailable(), SnackBarType::info);
}

void DocumentReviewController::clearFilters()
{
    m_descCtrl->clear();
    m_minCtrl->clear();
    m_maxCtrl->clear();
    // The stored texts are cleared directly too, so the search below does not depend on the
    // signals of the text controllers.
    m_description.clear();
    m_minAmount.clear();
    m_maxAmount.clear();
    m_currencyId.reset();
    m_regType.reset();
    m_aid.reset();
    m_userId.reset();
    // Back to no choice, which leaves the flag out of the search. The dates are kept.
    m_reviewedFilter = 2;
    m_selectedGenSanad.reset();
    m_selectedLineId.reset();
    emit changed();
    // Comes after all the resets, because searchBody() reads these members.
    fireAndForget(load());
}

QStringList DocumentReviewController::printHeaders(const AppLocalizations &t)
{
    // Twelve headings in the order of the cells in printRows(); printShare() counts on the same
    // order.
    return {t.voucherLabel(), t.stDocType(), t.homeAccount(), t.bkAccNumber(), t.descriptionLabel(), t.dcDebit(),
            t.dcCredit(), t.homeCurrency(), t.homeDate(), t.bkTime(), t.drUser(), t.drReviewedShort()};
}

QList<QStringList> DocumentReviewController::printRows(const AppLocalizations &t) const
{
    // Drops the sign, so -250 is printed as 250; the debit or credit column tells the side.
    const auto money = [](const QVariant &value) { return moneyText(std::abs(lineAmount(value))); };
    QList<QStringList> rows;
    for (const DocumentReviewGroup &group : m_groups) {
        for (const QVariantMap &row : group.rows) {
            const QString typeDesc = textOf(row, "regTypeDesc");
            const QString date = textOf(row, "date");
            // A date that cannot be parsed is printed as it was received instead of being left
            // blank.
            const std::optional<QDateTime> parsed = CalendarPrefs::parseApiDate(date);
            // The type's own description from the row comes first; the label by number fills in
            // when it is empty.
            rows << QStringList{textOf(row, "genSanad"),
                                typeDesc.isEmpty() ? regTypeLabel(t, int(intOf(row.value(QStringLiteral("regType")))))
                                                   : typeDesc,
                                textOf(row, "accountDetailName"),
                                textOf(row, "number"),
                                textOf(row, "description"),
                                money(row.value(QStringLiteral("debitAmount"))),
                                money(row.value(QStringLiteral("creditAmount"))),
                                textOf(row, "crySymbol"),
                                parsed ? CalendarPrefs::formatDate(*parsed) : date,
                                textOf(row, "time"),
                                textOf(row, "user"),
                                systemBool(row.value(kReviewed)) ? t.yes() : t.no()};
        }
    }
    return rows;
}

QCoro::Task<void> DocumentReviewController::printShare(const AppLocalizations &t)
{
    const QList<QStringList> rows = printRows(t);
    // With no rows there is nothing to print, and no message is shown.
    if (rows.isEmpty())
        co_return;
    // One flag per column. Counted from 0, columns 5 and 6 are debit and credit, so moving or
    // adding a column means changing the size and these indexes as well.
    QList<bool> numeric(12, false);
    numeric[5] = true;
    numeric[6] = true;
    QCoro::Task<void> print = ReportKit::printTable(printHeaders(t), rows, t.homeDocumentReview(), numeric);
    co_await std::move(print);
}
