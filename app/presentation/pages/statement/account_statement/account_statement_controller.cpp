/*
 * Holds one account's statement: the filters, the lines the server answered and what the view
 * draws from them. Each answer passes through takeLines, which fills parallel lists sharing one
 * row index; refilter narrows them to the matching rows and day groups, then retotal and
 * remakeEntries derive the sums and the flat entry list. The selection is kept as line ids and so
 * outlives filtering and a reload, while a row index holds only until the next takeLines. Marks,
 * colours and descriptions go out through write, which reads the statement again after a success.
 */
#include "presentation/pages/statement/account_statement/account_statement_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/shared/banks/banks_associated_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace {
// The server's own text when its record number cannot be read, never 0.
QString lineNumberText(const StatementLine &line, bool localDigits)
{
    const QVariant value = line.row().value(QStringLiteral("regSanad"));
    // Local digits serve the message in markOk; the search text and the printed rows ask for the
    // plain form.
    if (localDigits)
        return recordNumberText(value);
    const std::optional<qint64> number = systemInt(value);
    return number ? QString::number(*number) : systemStr(value);
}

// An unset filter becomes an explicit null, so its key stays in the request map instead of
// vanishing.
QVariant noneOr(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// Keeps the searched texts apart: a search text never spans two of them.
constexpr QChar kApart = QChar(0x1F);
} // namespace

// The row colours on offer, packed as statementRowColor unpacks them. Each value also needs its
// case in statementColorLabel; one added here alone would be labelled as no colour.
QList<qint64> statementColors()
{
    return {9365172, 15132415, 12907767, 16377537, 16767468, 13296895, 15263976};
}

std::optional<QColor> statementRowColor(qint64 value)
{
    // Zero counts as uncoloured too; unpacked, it would paint the row black.
    if (value == 0 || value == AccountStatementController::noColor)
        return std::nullopt;
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual RGB order.
    // 9365172 gives red 180, green 230 and blue 142, a light green.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString statementColorLabel(const AppLocalizations &t, qint64 value)
{
    switch (value) {
    case 9365172:
        return t.stColorGreen();
    case 15132415:
        return t.stColorRed();
    case 12907767:
        return t.stColorYellow();
    case 16377537:
        return t.stColorBlue();
    case 16767468:
        return t.stColorPurple();
    case 13296895:
        return t.stColorOrange();
    case 15263976:
        return t.stColorGray();
    default:
        return t.stColorNone();
    }
}

AccountStatementController::AccountStatementController(AccountStatementStart start, QObject *parent)
    : RegisterController(parent)
    , m_start(std::move(start))
{
    // An id of zero or less leaves the account unset, so bootstrap skips the first search and the
    // user has to choose.
    if (m_start.initialAccountId > 0)
        m_aid = m_start.initialAccountId;
    m_accountName = m_start.initialAccountName;
    m_fromDate = m_start.initialFromDate;
    m_toDate = m_start.initialToDate;
    m_currencyId = m_start.initialCurrencyId;
    m_limit = m_start.initialLimit;
    // Without dates: the last lines.
    if (m_fromDate.isEmpty() && m_toDate.isEmpty() && !m_limit)
        m_limit = 50;
    setLoading(false);
}

void AccountStatementController::onInit()
{
    RegisterController::onInit();
    fireAndForget(bootstrap());
}

// Loads the lookups, then the statement if an account was handed in. The currencies come first
// because formatMoney takes its rounding from them.
QCoro::Task<void> AccountStatementController::bootstrap()
{
    QPointer<AccountStatementController> self(this);
    setLoading(true);
    // Both lookups at once; the tasks start running here.
    QCoro::Task<void> accounts = loadAccounts();
    QCoro::Task<void> currencies = loadCurrencies();
    co_await std::move(accounts);
    co_await std::move(currencies);
    // The controller may be destroyed while the lookups run. Nothing between the two awaits
    // touches a member, so one check after both is enough.
    if (!self)
        co_return;
    setLoading(false);
    if (m_aid && *m_aid > 0) {
        QCoro::Task<void> search = load();
        co_await std::move(search);
    }
}

// Fills the account choices. A failed request leaves the list empty without a message; the account
// handed in at the start still works, since m_aid does not depend on the list.
QCoro::Task<void> AccountStatementController::loadAccounts()
{
    QPointer<AccountStatementController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getList(QStringLiteral("/ac-tables"));
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self)
        co_return;
    QList<StatementAccountOption> options;
    if (!answer.isFailure()) {
        for (const QVariantMap &row : systemNormalizeMapList(std::move(answer.value()))) {
            StatementAccountOption option = StatementAccountOption::fromRow(row);
            // An id of 0 marks a row without a usable account; it could never be loaded, as load()
            // wants a positive id.
            if (option.id != 0)
                options.append(std::move(option));
        }
    }
    m_options = std::move(options);
    // A name handed in at the start wins; the list only fills an empty one.
    if (const std::optional<StatementAccountOption> selected = selectedAccount(); selected && m_accountName.isEmpty())
        m_accountName = selected->name;
    emit changed();
}

QCoro::Task<void> AccountStatementController::loadCurrencies()
{
    QPointer<AccountStatementController> self(this);
    QCoro::Task<QList<LookupItem>> request = Lookups::loadCurrencies();
    QList<LookupItem> currencies = co_await std::move(request);
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    emit changed();
}

std::optional<StatementAccountOption> AccountStatementController::selectedAccount() const
{
    if (!m_aid)
        return std::nullopt;
    for (const StatementAccountOption &option : m_options) {
        if (option.id == *m_aid)
            return option;
    }
    return std::nullopt;
}

// Falls back to the start value while the chosen account is not among the options: before the list
// arrives, after it failed, or with no account chosen. subsidiaryId works the same way.
qint64 AccountStatementController::ledgerId() const
{
    const std::optional<StatementAccountOption> selected = selectedAccount();
    return selected ? selected->ledgerId : m_start.initialLedgerId;
}

qint64 AccountStatementController::subsidiaryId() const
{
    const std::optional<StatementAccountOption> selected = selectedAccount();
    return selected ? selected->subsidiaryId : m_start.initialSubsidiaryId;
}

// Changes the account and drops what belonged to the old one, its lines and its selected ids. No
// request starts here; the new lines come with the next load().
void AccountStatementController::setAccount(std::optional<StatementAccountOption> option)
{
    // A statement opened for one fixed account ignores the choice, clearing included.
    if (m_start.lockAccount)
        return;
    m_aid = option ? std::optional<qint64>(option->id) : std::nullopt;
    m_accountName = option ? option->name : QString();
    m_selected.clear();
    m_selectionMode = false;
    list()->showRows({});
    takeLines({});
}

// An id that is not among the options clears the account, just as no id does.
void AccountStatementController::setAccountId(std::optional<qint64> id)
{
    std::optional<StatementAccountOption> chosen;
    for (const StatementAccountOption &option : m_options) {
        if (id && option.id == *id)
            chosen = option;
    }
    setAccount(chosen);
}

// A limit and a date range exclude each other: setting a limit empties both dates, and setting
// either date drops the limit. Removing the limit leaves the dates as they are.
void AccountStatementController::setLimit(std::optional<qint64> limit)
{
    m_limit = limit;
    if (limit) {
        m_fromDate.clear();
        m_toDate.clear();
    }
    emit changed();
}

void AccountStatementController::setFromDate(const QString &date)
{
    m_fromDate = date;
    m_limit.reset();
    emit changed();
}

void AccountStatementController::setToDate(const QString &date)
{
    m_toDate = date;
    m_limit.reset();
    emit changed();
}

void AccountStatementController::setCurrencyId(std::optional<qint64> id)
{
    change(m_currencyId, id);
}

void AccountStatementController::setAgainstCry(std::optional<qint64> id)
{
    change(m_againstCry, id);
}

// Returns to the constructor's default of the last 50 lines and keeps the account. The lines in
// hand were fetched with the old filters and stay until the next load().
void AccountStatementController::clearFilters()
{
    m_currencyId.reset();
    m_againstCry.reset();
    m_fromDate.clear();
    m_toDate.clear();
    m_limit = 50;
    if (!m_query.isEmpty()) {
        m_query.clear();
        // Only the search text acts on lines already in hand, so nothing else here needs a new
        // pass over them.
        refilter();
    }
    emit changed();
}

// The search is local: it narrows the loaded lines and is not part of payload(), so typing sends
// no request.
void AccountStatementController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    refilter();
    emit changed();
}

void AccountStatementController::setSearchOpen(bool open)
{
    change(m_searchOpen, open);
}

void AccountStatementController::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    // Closing the search field drops its text; otherwise the lines would stay narrowed by a query
    // no longer in view.
    if (!m_searchOpen && !m_query.isEmpty()) {
        m_query.clear();
        refilter();
    }
    emit changed();
}

void AccountStatementController::setShowSecret(bool show)
{
    change(m_showSecret, show);
}

QString AccountStatementController::filterSummary(const AppLocalizations &t) const
{
    QStringList parts;
    QString account = m_accountName;
    if (account.isEmpty()) {
        if (const std::optional<StatementAccountOption> selected = selectedAccount())
            account = selected->name;
    }
    parts << (account.isEmpty() ? t.dcSelectAccount() : account);
    if (m_currencyId)
        parts << DebtorsScope::currencySymbol(m_currencies, *m_currencyId);
    // The limit is tested first, as in payload(), so the summary names the filter that is really
    // sent. With only a from date, the open end shows as a dash.
    if (m_limit) {
        parts << labelledNumber(t.dcLimitRows(), *m_limit);
    } else if (!m_fromDate.isEmpty() || !m_toDate.isEmpty()) {
        const auto shown = [](const QString &date) {
            return date.isEmpty() ? QStringLiteral("\u2014") : CalendarPrefs::displayApiDate(date);
        };
        parts << shown(m_fromDate) + CalendarPrefs::readingArrow() + shown(m_toDate);
    }
    return parts.join(itemSeparator());
}

QString AccountStatementController::formatMoney(double value, qint64 currencyId) const
{
    return moneyText(value, dcRoundToOf(m_currencies, currencyId));
}

QString AccountStatementController::formatTotal(const FigureTotal &total, qint64 currencyId) const
{
    return figureTotalText(total, dcRoundToOf(m_currencies, currencyId));
}

// The sign turns into a side word: 250 reads as 250 with the debtor word, -250 as 250 with the
// creditor word. Zero has no side, and the trim removes the space left behind.
QString AccountStatementController::balanceText(const AppLocalizations &t, double value, qint64 currencyId) const
{
    const QString side = value > 0 ? t.plDebtorShort() : value < 0 ? t.plCreditorShort() : QString();
    return (formatMoney(std::abs(value), currencyId) + QLatin1Char(' ') + side).trimmed();
}

// The request body for both the search filters and the server export. Unset values are sent as
// null; with a limit of 50 and a from date both present, the limit goes out and both dates are
// null.
QVariantMap AccountStatementController::payload() const
{
    // A limit wins over the dates.
    const auto date = [this](const QString &text) {
        return !m_limit && !text.isEmpty() ? QVariant(text) : QVariant::fromValue(nullptr);
    };
    return {
        {QStringLiteral("aid"), noneOr(m_aid)},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("currencyId"), noneOr(m_currencyId)},
        {QStringLiteral("againstCry"), noneOr(m_againstCry)},
        {QStringLiteral("fromDate"), date(m_fromDate)},
        {QStringLiteral("toDate"), date(m_toDate)},
        {QStringLiteral("limit"), noneOr(m_limit)},
    };
}

// Every read of the statement enters here. Without an account it empties the lines, clears the
// error and warns, so no old lines stand under an empty choice.
QCoro::Task<void> AccountStatementController::load()
{
    if (!m_aid || *m_aid <= 0) {
        list()->showRows({});
        takeLines({});
        setError(QString());
        Utils::showSnackBar(AppLocalizations::of().dcSelectAccount(), SnackBarType::warning);
        co_return;
    }
    QCoro::Task<void> run = search();
    co_await std::move(run);
}

void AccountStatementController::onAnswered(bool failed)
{
    // takeLines has to run before the early return: on a failure it clears the derived lists,
    // whose indexes would otherwise point at rows that are gone.
    Q_UNUSED(failed);
    // A failure has emptied the rows; the selection waits for the next success.
    takeLines(rows());
    if (failed)
        return;
    // Each successful answer opens all days again.
    m_collapsed.clear();
    QSet<qint64> present;
    for (const Facts &facts : m_facts)
        present.insert(facts.id);
    // Ids the new answer lacks leave the selection: with 7 and 9 selected and an answer holding 9
    // and 12, only 9 remains.
    m_selected.intersect(present);
    endSelectionIfEmpty();
    // takeLines has already summed and listed the rows, but with the old selection and the old
    // collapsed days. Both have changed since, so both results are made again.
    retotal();
    remakeEntries();
}

// Rebuilds the per-row lists together. m_lines, m_facts and m_days must keep the same length and
// order, because one index reads all three. The facts hold what filtering and summing need, so
// those passes do not parse the rows again.
void AccountStatementController::takeLines(QList<QVariantMap> rows)
{
    m_lines.clear();
    m_lines.reserve(rows.size());
    m_facts.clear();
    m_facts.reserve(size_t(rows.size()));
    m_currencyKeys.clear();
    m_days.clear();
    m_days.reserve(rows.size());
    QHash<QString, int> keys;
    QList<QString> times;
    times.reserve(rows.size());
    for (QVariantMap &row : rows) {
        StatementLine line(std::move(row));
        Facts facts;
        facts.id = line.id();
        facts.currencyId = line.currencyId();
        facts.debit = line.debitAmount();
        facts.credit = line.creditAmount();
        const QString key = line.currencyKey();
        auto found = keys.constFind(key);
        // Numbers the currency keys in order of first sight, so retotal can index a vector instead
        // of hashing text: keys A, B, A become 0, 1, 0.
        if (found == keys.constEnd()) {
            found = keys.insert(key, int(m_currencyKeys.size()));
            m_currencyKeys.append(key);
        }
        facts.currencyKey = *found;
        // Text is lowered here once and the query is lowered in refilter, which makes the search
        // ignore case. Amounts go in as plain numbers, so they are found by their digits and not
        // by the formatted figure.
        facts.haystack = line.description().toLower() + kApart + line.secretDesc().toLower() + kApart
            + lineNumberText(line, false) + kApart + line.number().toLower() + kApart
            + line.regTypeDesc().toLower() + kApart + plainNumber(facts.debit) + kApart + plainNumber(facts.credit);
        m_days.append(StatementLine::dayOf(systemStr(line.row().value(QStringLiteral("date")))));
        times.append(line.time());
        m_facts.push_back(std::move(facts));
        m_lines.append(std::move(line));
    }
    // Days oldest first; in a day by date, time (as text) and id.
    m_dayOrder.resize(m_lines.size());
    // Sorts indexes, not lines: m_lines and m_filtered keep the server's order, and only the day
    // groups follow this one.
    std::iota(m_dayOrder.begin(), m_dayOrder.end(), 0);
    std::stable_sort(m_dayOrder.begin(), m_dayOrder.end(), [this, &times](int a, int b) {
        if (const int day = m_days.at(a).compare(m_days.at(b)); day != 0)
            return day < 0;
        if (const int time = times.at(a).compare(times.at(b)); time != 0)
            return time < 0;
        // The id decides between lines of the same day and time; if that ties as well, the stable
        // sort keeps the server's order.
        return m_facts[size_t(a)].id < m_facts[size_t(b)].id;
    });
    // The filtered rows, groups and entries still hold indexes into the old lists. This call
    // replaces them and must come after all lists are filled.
    refilter();
}

// Marks the matching rows once in server order, then reads the marks in day order to build the
// groups. A query of blanks counts as empty and matches every line.
void AccountStatementController::refilter()
{
    const QString q = m_query.trimmed().toLower();
    std::vector<char> match(m_facts.size(), q.isEmpty() ? 1 : 0);
    m_filtered.clear();
    for (size_t i = 0; i < m_facts.size(); ++i) {
        if (!q.isEmpty())
            match[i] = m_facts[i].haystack.contains(q) ? 1 : 0;
        if (match[i])
            m_filtered.append(int(i));
    }
    m_groups.clear();
    for (int index : std::as_const(m_dayOrder)) {
        if (!match[size_t(index)])
            continue;
        const QString &day = m_days.at(index);
        // Comparing with the last group is enough because m_dayOrder keeps equal days next to each
        // other: days A, A, B make two groups. A day without a match gets no group.
        if (m_groups.isEmpty() || m_groups.last().day != day)
            m_groups.append(StatementGroup{day, {}});
        m_groups.last().lines.append(index);
    }
    retotal();
    remakeEntries();
}

// Sums debit and credit per currency over the filtered lines, or over the selected ones among them
// once anything is selected. A selected line hidden by the search does not count.
void AccountStatementController::retotal()
{
    m_totals.clear();
    // Maps a currency key's number to its place in m_totals, -1 until the currency turns up. Lines
    // with keys 2, 0, 2 give slot[2] = 0 and slot[0] = 1, so totals stand in order of appearance.
    std::vector<int> slot(size_t(m_currencyKeys.size()), -1);
    const bool onlySelected = !m_selected.isEmpty();
    for (int index : std::as_const(m_filtered)) {
        const Facts &facts = m_facts[size_t(index)];
        if (onlySelected && !m_selected.contains(facts.id))
            continue;
        int &at = slot[size_t(facts.currencyKey)];
        if (at < 0) {
            at = int(m_totals.size());
            StatementTotal fresh;
            fresh.currencyId = facts.currencyId;
            m_totals.append({m_currencyKeys.at(facts.currencyKey), fresh});
        }
        StatementTotal &total = m_totals[at].second;
        total.debit += facts.debit;
        total.credit += facts.credit;
        // A line without a currency id must not wipe the one already found, since formatTotal
        // rounds by it.
        if (facts.currencyId != 0)
            total.currencyId = facts.currencyId;
    }
}

// Flattens the groups for a list view: a header entry carries a group and -1 as line, a line entry
// the reverse. A collapsed day keeps its header only, so days of two and one lines with the first
// collapsed give three entries.
void AccountStatementController::remakeEntries()
{
    m_entries.clear();
    for (int g = 0; g < m_groups.size(); ++g) {
        m_entries.append(StatementEntry{-1, g});
        if (m_collapsed.contains(m_groups.at(g).day))
            continue;
        for (int line : m_groups.at(g).lines)
            m_entries.append(StatementEntry{line, -1});
    }
    // Changes with every rebuild, so a reader can tell that entries it has kept are out of date.
    ++m_entriesRevision;
}

// The rows that retotal sums, in server order; printing uses them too, so the printed lines match
// the totals on show.
QList<int> AccountStatementController::totalsRows() const
{
    if (m_selected.isEmpty())
        return m_filtered;
    QList<int> out;
    for (int index : m_filtered) {
        if (m_selected.contains(m_facts[size_t(index)].id))
            out.append(index);
    }
    return out;
}

// Goes over all lines, not just the filtered ones, so marks and colours also reach selected lines
// the search hides. That is the difference from totalsRows.
QList<int> AccountStatementController::selectedRows() const
{
    QList<int> out;
    if (m_selected.isEmpty())
        return out;
    for (size_t i = 0; i < m_facts.size(); ++i) {
        if (m_selected.contains(m_facts[i].id))
            out.append(int(i));
    }
    return out;
}

bool AccountStatementController::allSelected() const
{
    // all_of is true for an empty range, so without this check a statement with no lines would
    // count as fully selected.
    if (m_filtered.isEmpty())
        return false;
    return std::all_of(m_filtered.cbegin(), m_filtered.cend(),
                       [this](int index) { return m_selected.contains(m_facts[size_t(index)].id); });
}

bool AccountStatementController::isGroupSelected(const StatementGroup &group) const
{
    if (group.lines.isEmpty())
        return false;
    return std::all_of(group.lines.cbegin(), group.lines.cend(),
                       [this](int index) { return m_selected.contains(m_facts[size_t(index)].id); });
}

// Sets the mode both ways: off when the last id is gone, on when there is one.
void AccountStatementController::endSelectionIfEmpty()
{
    m_selectionMode = !m_selected.isEmpty();
}

void AccountStatementController::startSelection(int line)
{
    if (line < 0 || line >= m_lines.size())
        return;
    m_selectionMode = true;
    m_selected.insert(m_facts[size_t(line)].id);
    retotal();
    emit changed();
}

void AccountStatementController::toggleSelection(int line)
{
    if (line < 0 || line >= m_lines.size())
        return;
    const qint64 id = m_facts[size_t(line)].id;
    if (!m_selected.remove(id))
        m_selected.insert(id);
    endSelectionIfEmpty();
    retotal();
    emit changed();
}

// A partly selected day is completed first; only a fully selected one is cleared. With two of
// three lines selected, the first call selects the third and the next removes all three.
void AccountStatementController::toggleGroupSelection(int group)
{
    if (group < 0 || group >= m_groups.size())
        return;
    const StatementGroup &day = m_groups.at(group);
    // Must be read before the loop, which changes the very set it is computed from.
    const bool all = isGroupSelected(day);
    for (int index : day.lines) {
        if (all)
            m_selected.remove(m_facts[size_t(index)].id);
        else
            m_selected.insert(m_facts[size_t(index)].id);
    }
    endSelectionIfEmpty();
    retotal();
    emit changed();
}

// Selecting adds the filtered lines to what is already selected, so several searches can build up
// one selection. Clearing drops everything, lines outside the filter included.
void AccountStatementController::toggleSelectAll()
{
    if (allSelected()) {
        clearSelection();
        return;
    }
    for (int index : std::as_const(m_filtered))
        m_selected.insert(m_facts[size_t(index)].id);
    endSelectionIfEmpty();
    retotal();
    emit changed();
}

void AccountStatementController::clearSelection()
{
    m_selected.clear();
    m_selectionMode = false;
    retotal();
    emit changed();
}

// Collapsed days are remembered by their day text, not their group index, so a search that
// renumbers the groups keeps them closed. The sums still count their lines.
void AccountStatementController::toggleGroupCollapsed(const QString &day)
{
    if (!m_collapsed.remove(day))
        m_collapsed.insert(day);
    remakeEntries();
    emit changed();
}

void AccountStatementController::setBusy(bool busy)
{
    change(m_busy, busy);
}

// Shows its own warning, so callers just return on false. After true, m_aid holds a positive id
// and may be dereferenced.
bool AccountStatementController::ensureAccount()
{
    if (m_aid && *m_aid > 0)
        return true;
    Utils::showSnackBar(AppLocalizations::of().dcSelectAccount(), SnackBarType::warning);
    return false;
}

bool AccountStatementController::ensureSelection()
{
    if (!selectedRows().isEmpty())
        return true;
    Utils::showSnackBar(AppLocalizations::of().stSelectRows(), SnackBarType::warning);
    return false;
}

// The shared course of every change: send, release the busy flag, drop the selection, read the
// statement again, then report success. The arguments are taken by value because the coroutine
// outlives the caller's temporaries.
QCoro::Task<void> AccountStatementController::write(QString path, QVariantMap body, QString success)
{
    // A second write while one is running is dropped without a message.
    if (writes()->busy())
        co_return;
    QPointer<AccountStatementController> self(this);
    setBusy(true);
    WritePath::Write change;
    change.send = [path, body] { return ServerConnection::system()->patch(path, body); };
    // The statement read again: the user sees whether it went.
    change.lookUp = [this] { return WritePath::shownAfter(load()); };
    change.fallback = AppLocalizations::of().dcActionFailed();
    QCoro::Task<std::optional<QVariant>> request = writes()->runShown(std::move(change));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self)
        co_return;
    // Released before the answer is looked at, so a failed write does not leave the page busy.
    setBusy(false);
    // Without an answer the selection stays as it was, and the user can repeat the action on the
    // same lines.
    if (!answer)
        co_return;
    // Raised ahead of clearSelection, whose changed() then lets listeners see the new token.
    ++m_balanceToken;
    clearSelection();
    QCoro::Task<void> reload = load();
    co_await std::move(reload);
    if (!self)
        co_return;
    Utils::showSnackBar(success, SnackBarType::success);
}

// Marks the selected lines as reviewed, or as approved when audited is set, each with the balance
// it was shown with. The balances are gathered in full before write is called, so one bad line
// leaves nothing half sent.
QCoro::Task<void> AccountStatementController::markOk(bool audited)
{
    if (!ensureSelection())
        co_return;
    const AppLocalizations &t = AppLocalizations::of();
    // Each balance goes back as the server gave it; one it cannot read whole
    // stops the mark before anything is sent.
    QVariantMap balances;
    for (int index : selectedRows()) {
        const StatementLine &line = m_lines.at(index);
        const std::optional<QVariant> balance = line.balanceToSend();
        if (!balance) {
            const QString type = line.regTypeDesc().isEmpty() ? t.stDocType() : line.regTypeDesc();
            Utils::showSnackBar(t.figureNotSent(type + QStringLiteral(" #") + lineNumberText(line, true)),
                                SnackBarType::error);
            co_return;
        }
        // Map keys must be strings, so the id is written as text.
        balances.insert(QString::number(line.id()), *balance);
    }
    QCoro::Task<void> run = write(QStringLiteral("/trans/ok"),
                                  {{QStringLiteral("idsWithBalances"), balances}, {QStringLiteral("audited"), audited}},
                                  audited ? t.stMarkApproved() : t.dcOkSuccess());
    co_await std::move(run);
}

QCoro::Task<void> AccountStatementController::clearOk()
{
    if (!ensureSelection())
        co_return;
    QVariantList ids;
    for (int index : selectedRows())
        ids.append(m_lines.at(index).id());
    QCoro::Task<void> run =
        write(QStringLiteral("/trans/not-ok"), {{QStringLiteral("ids"), ids}}, AppLocalizations::of().dcNotOkSuccess());
    co_await std::move(run);
}

QCoro::Task<void> AccountStatementController::setColor(qint64 value)
{
    if (!ensureSelection())
        co_return;
    QVariantList ids;
    // Ids are collected before the write suspends; the reload that follows renumbers the rows, and
    // indexes would then point elsewhere.
    for (int index : selectedRows())
        ids.append(m_lines.at(index).id());
    QCoro::Task<void> run = write(QStringLiteral("/trans/color"),
                                  {{QStringLiteral("ids"), ids}, {QStringLiteral("color"), value}},
                                  AppLocalizations::of().stColorUpdated());
    co_await std::move(run);
}

// Works on the given line, whatever is selected. The index is turned into an id while the body is
// built, before anything suspends.
QCoro::Task<void> AccountStatementController::saveDescription(int line, QString text)
{
    if (line < 0 || line >= m_lines.size())
        co_return;
    // Sent as typed: not trimmed, possibly empty.
    QCoro::Task<void> run = write(QStringLiteral("/trans/description"),
                                  {{QStringLiteral("id"), m_lines.at(line).id()},
                                   {QStringLiteral("newDescription"), text}},
                                  AppLocalizations::of().stDescriptionUpdated());
    co_await std::move(run);
}

// The export is described by payload(), so it follows the account, currencies, dates and limit,
// but neither the local search nor the selection.
QCoro::Task<void> AccountStatementController::exportServer(int format, bool includeSecret)
{
    if (!ensureAccount())
        co_return;
    QPointer<AccountStatementController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    setBusy(true);
    QCoro::Task<std::optional<QString>> download =
        DownloadManager::downloadTransactionsExport(payload(), format, includeSecret);
    const std::optional<QString> file = co_await std::move(download);
    // If the page closed during the download only the flag is skipped: the file is still shared,
    // as nothing after this uses the controller.
    if (self)
        setBusy(false);
    QCoro::Task<void> share = Utils::shareExport(file, t);
    co_await std::move(share);
}

// Headings and the cells of printRows must keep the same order and the same condition for the
// secret text: 11 columns, or 12 with it. Change both together.
QStringList AccountStatementController::printColumns(const AppLocalizations &t) const
{
    QStringList columns{t.stDocType(), t.stDocNumber(), t.homeDate(), t.bkTime(), t.homeDescription()};
    if (m_showSecret)
        columns << t.stSecretDescription();
    columns << t.dcDebit() << t.dcCredit() << t.homeCurrency() << t.stBalanceLabel() << t.stReviewStatus()
            << t.stOkBalance();
    return columns;
}

QList<QStringList> AccountStatementController::printRows(const AppLocalizations &t) const
{
    QList<QStringList> rows;
    for (int index : totalsRows()) {
        const StatementLine &line = m_lines.at(index);
        const qint64 currency = line.currencyId();
        const QString date = line.date();
        const std::optional<QDateTime> parsed = CalendarPrefs::parseApiDate(date);
        // A date that cannot be parsed is printed as the server sent it instead of leaving the
        // cell empty.
        QStringList cells{line.regTypeDesc(), lineNumberText(line, false),
                          parsed ? CalendarPrefs::formatDate(*parsed) : date, line.time(), line.description()};
        if (m_showSecret)
            cells << line.secretDesc();
        // The audited flag counts only on a line whose ok is 1; otherwise the line prints as not
        // reviewed.
        const QString review = line.ok() == 1 ? (line.audited() ? t.stMarkApproved() : t.stReviewed()) : t.stNotReviewed();
        const std::optional<double> okBalance = line.okBalance();
        // Balances print as magnitudes, with the line's own status word giving the side. A line
        // without an ok balance gets an empty cell, not a zero.
        cells << formatMoney(line.debitAmount(), currency) << formatMoney(line.creditAmount(), currency)
              << line.crySymbol()
              << (formatMoney(std::abs(line.balance()), currency) + QLatin1Char(' ') + line.balanceStatus()).trimmed()
              << review << (okBalance ? formatMoney(std::abs(*okBalance), currency) : QString());
        rows.append(cells);
    }
    return rows;
}

QString AccountStatementController::printTitle(const AppLocalizations &t) const
{
    return (t.statement() + QStringLiteral(" \u2014 ") + m_accountName).trimmed();
}

QCoro::Task<void> AccountStatementController::printShare()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QList<QStringList> rows = printRows(t);
    if (rows.isEmpty())
        co_return;
    const QStringList columns = printColumns(t);
    QList<bool> numeric;
    // Amount columns are found by heading, so the optional secret column may shift their
    // positions.
    for (const QString &column : columns)
        numeric << (column == t.dcDebit() || column == t.dcCredit());
    QCoro::Task<void> print = ReportKit::printTable(columns, rows, printTitle(t), numeric,
                                                  QStringLiteral("account_statement"));
    co_await std::move(print);
}

QCoro::Task<void> AccountStatementController::openVoucher(int line)
{
    if (line < 0 || line >= m_lines.size())
        co_return;
    const AppLocalizations &t = AppLocalizations::of();
    if (!permissionAllows(QStringLiteral("accountStatement"), QStringLiteral("specs"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    QPointer<AccountStatementController> self(this);
    // A reference into m_lines, used only before the await: a reload during the wait would replace
    // the list beneath it.
    const StatementLine &chosen = m_lines.at(line);
    QCoro::Task<bool> open = ReportKit::openVoucherByRegType(chosen.regSanad(), chosen.regType());
    const bool opened = co_await std::move(open);
    if (!self)
        co_return;
    if (!opened) {
        Utils::showSnackBar(AppLocalizations::of().stOpenUnavailable(), SnackBarType::info);
        co_return;
    }
    // What the voucher changed shows in the lines and in the balance.
    ++m_balanceToken;
    // Sent after the token is raised and before the reload, so the balance can refresh without
    // waiting for the lines.
    emit changed();
    emit voucherClosed();
    QCoro::Task<void> reload = load();
    co_await std::move(reload);
}

QCoro::Task<void> AccountStatementController::openBanks()
{
    if (!ensureAccount())
        co_return;
    QCoro::Task<std::optional<CustomerBankRow>> open = BanksAssociatedScope::open(*m_aid, m_accountName);
    co_await std::move(open);
}

void AccountStatementController::openBalance()
{
    if (!ensureAccount())
        return;
    // An empty name is passed on as no name at all, here and in openDetails.
    DebtorsScope::openBalance(*m_aid, m_accountName.isEmpty() ? std::nullopt : std::optional<QString>(m_accountName));
}

void AccountStatementController::openCheques(bool received)
{
    if (!ensureAccount())
        return;
    Router::instance().toNamed(received ? CashChequeRoutes::checksReceived : CashChequeRoutes::checksIssued,
                               QVariantMap{{QStringLiteral("accountId"), *m_aid}});
}

void AccountStatementController::openDetails()
{
    if (!ensureAccount())
        return;
    const qint64 ledger = ledgerId();
    const qint64 subsidiary = subsidiaryId();
    // A ledger or subsidiary of 0 means none is known, and 32 and 1 stand in for them: ledger 0
    // with subsidiary 5 opens 32 and 5.
    DebtorsScope::openDetails(*m_aid, m_accountName.isEmpty() ? std::nullopt : std::optional<QString>(m_accountName),
                              ledger == 0 ? 32 : ledger, subsidiary == 0 ? 1 : subsidiary);
}
