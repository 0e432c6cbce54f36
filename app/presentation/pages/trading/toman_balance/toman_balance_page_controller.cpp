/*
 * Loads two ledger reports and the default rates for one branch and period, then turns them into
 * lines per currency, totals and a text to share. load() fills the account lists, settles on a
 * currency and ends in _recomputeHits(), which derives the three hit lists that the totals read.
 * Choosing another currency repeats only that last step, without a new request. The search narrows
 * what filtered() returns and leaves hit lists and totals alone. The loading coroutines hold a
 * QPointer to the controller and test it before touching members again, because it may be
 * destroyed while a request is out.
 */
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_result.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QtNumeric>

#include <algorithm>
#include <cmath>

namespace {
// Both reports come from this path; the ledger, subsidiaries and grouping in the query tell them
// apart.
const QString kTbDetailPath = QStringLiteral("/reports/ledgers/subsidiaries/detail");

// Names the rial or toman goes by, in the order they are tried.
const QStringList &tbPresetNames()
{
    // Order matters: _ensureSelectedCurrency() tries each name on the whole currency list before
    // the next, so a match for the first name wins even if it stands last in that list.
    static const QStringList names{QStringLiteral("IRR"), QStringLiteral("TMN"), QStringLiteral("IRT"),
                                   QStringLiteral("\u062A\u0648\u0645\u0627\u0646"),
                                   QStringLiteral("\u0631\u06CC\u0627\u0644")};
    return names;
}

qint64 tbWholeNumber(const QVariant &value)
{
    // No readable number gives 0, which the callers take as no id: a currency 0 is skipped and an
    // account 0 opens no statement.
    return systemInt(value).value_or(0);
}

double tbBalanceOf(const QVariant &value)
{
    // An invalid number becomes 0.0 and so yields no line, while a NaN would pass through and is
    // kept by _hitsFor() as an unreadable balance.
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

QVariantMap tbBaseQuery(qint64 periodId)
{
    return {{QStringLiteral("branchId"), ServerConnection::brid()}, {QStringLiteral("periodId"), periodId}};
}
} // namespace

TomanBalancePageController::TomanBalancePageController(QObject *parent)
    : PageController(parent)
    , searchController(new TextController(this))
{
    // m_search follows the field through this connection, so typing and clearing the field both
    // end in setSearch().
    connect(searchController, &TextController::textChanged, this, &TomanBalancePageController::setSearch);
}

void TomanBalancePageController::onInit()
{
    // onInit() cannot await, so the load runs on by itself and reports back through m_error and
    // changed().
    fireAndForget(load());
}

QCoro::Task<void> TomanBalancePageController::load()
{
    QPointer<TomanBalancePageController> self(this);
    // The lease is a local and lasts until the coroutine leaves by any path. An empty one means a
    // load is already running, and this call then stops before it can wipe that load's error.
    auto lease = BusyLease::take(this, m_loading, [this] { emit changed(); });
    if (!lease)
        co_return;
    // An old message must go before the requests start, since _loadBanksAndCashes() writes its own
    // only when m_error is empty.
    m_error.clear();
    emit changed();

    // Has to finish before periodId() is read below, or the reports could be asked for an outdated
    // period.
    co_await CustomersScope::refreshPeriodId();
    if (!self)
        co_return;
    // Awaited into a local first; the member is written only once the controller is known to be
    // alive.
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    m_baseCurrencyId = TradesScope::baseCurrencyId();

    // The three run side by side; each writes only its own lists.
    const qint64 periodId = CustomersScope::periodId();
    // A QCoro task starts when it is called, so all three are under way before the first co_await
    // below. Awaiting each call directly would run them one after another.
    QCoro::Task<void> customers = _loadCustomers(periodId);
    QCoro::Task<void> banksAndCashes = _loadBanksAndCashes(periodId);
    QCoro::Task<QList<RemittDefaultRate>> rates = RemittScope::loadDefaultRates();
    // Only locals are touched between these awaits, so one check after the last of them comes
    // before the first member write.
    co_await std::move(customers);
    co_await std::move(banksAndCashes);
    QList<RemittDefaultRate> loadedRates = co_await std::move(rates);
    if (!self)
        co_return;
    m_defaultRates = std::move(loadedRates);
    // The currency must be settled first, because the hits are picked by its id. This also runs
    // after a failed report, so whatever did load is still shown in the lists.
    _ensureSelectedCurrency();
    _recomputeHits();
}

QCoro::Task<void> TomanBalancePageController::_loadCustomers(qint64 periodId)
{
    QPointer<TomanBalancePageController> self(this);
    QVariantMap query = tbBaseQuery(periodId);
    // No groupBy is sent, unlike the bank and cash query, so the reply is read by
    // _parseUngrouped().
    query.insert(QStringLiteral("ledgerId"), 32);
    query.insert(QStringLiteral("subsidiaryIds"), QStringLiteral("1"));
    const ApiResult<QVariant> result = co_await ServerConnection::system()->getRows(kTbDetailPath, query);
    if (!self)
        co_return;
    if (result.isFailure()) {
        // The customers' message is the one shown, whatever came first.
        m_error = result.error().messageOr(QStringLiteral("Error"));
        // Accounts of an earlier load are dropped too, so the totals hold no old customer balances
        // after a failure.
        m_customerAccounts.clear();
        co_return;
    }
    m_customerAccounts = _parseUngrouped(result.value());
}

QCoro::Task<void> TomanBalancePageController::_loadBanksAndCashes(qint64 periodId)
{
    QPointer<TomanBalancePageController> self(this);
    QVariantMap query = tbBaseQuery(periodId);
    query.insert(QStringLiteral("ledgerId"), 21);
    query.insert(QStringLiteral("subsidiaryIds"), QStringLiteral("1,2,3,4"));
    // Grouping gives one entry per subsidiary with its own details, which is what lets the loop
    // below tell banks from cash boxes.
    query.insert(QStringLiteral("groupBy"), QStringLiteral("subsidiary"));
    const ApiResult<QVariant> result = co_await ServerConnection::system()->getRows(kTbDetailPath, query);
    if (!self)
        co_return;
    // Cleared on both paths: a failure leaves no old accounts behind, and a success appends to
    // empty lists instead of doubling them on reload.
    m_bankAccounts.clear();
    m_cashAccounts.clear();
    if (result.isFailure()) {
        // The two reports may finish in either order. If this one fails first, a later customer
        // failure overwrites its message; if it fails second, the customers' message stays.
        if (m_error.isEmpty())
            m_error = result.error().messageOr(QStringLiteral("Error"));
        co_return;
    }
    for (const QVariantMap &group : systemNormalizeMapList(result.value())) {
        const qint64 subsidiary = tbWholeNumber(group.value(QStringLiteral("subsidiaryId")));
        const QList<TbAccount> accounts = _parseDetailList(group.value(QStringLiteral("details")), 21, subsidiary);
        // Append rather than assign, since groups 1, 2 and 4 all gather in the cash list. An
        // unreadable subsidiary becomes 0 and lands there as well.
        if (subsidiary == 3)
            m_bankAccounts.append(accounts);
        else
            m_cashAccounts.append(accounts);
    }
}

QList<TbAccount> TomanBalancePageController::_parseUngrouped(const QVariant &body)
{
    // The reply may be a plain list of accounts or a list of groups holding them under "details";
    // the first row decides which. In the grouped form only the first group is read.
    const QList<QVariantMap> rows = systemNormalizeMapList(body);
    if (rows.isEmpty())
        return {};
    if (rows.first().contains(QStringLiteral("details")))
        return _parseDetailList(rows.first().value(QStringLiteral("details")), 32, 1);
    // Wrapped as a typed list, which _parseDetailList() recognises and takes as it is instead of
    // normalizing it again.
    return _parseDetailList(QVariant::fromValue(rows), 32, 1);
}

QList<TbAccount> TomanBalancePageController::_parseDetailList(const QVariant &list, qint64 ledgerId,
                                                              qint64 subsidiaryId)
{
    QList<TbAccount> accounts;
    // Rows from _parseUngrouped() arrive already typed; "details" values straight from a reply
    // still need normalizing.
    const QList<QVariantMap> rows = list.metaType() == QMetaType::fromType<QList<QVariantMap>>()
                                        ? list.value<QList<QVariantMap>>()
                                        : systemNormalizeMapList(list);
    for (const QVariantMap &row : rows) {
        TbAccount account;
        account.aid = tbWholeNumber(row.value(QStringLiteral("aid")));
        account.name = systemStr(systemFirstPresent(row, {QStringLiteral("detailName"), QStringLiteral("name")}));
        // A nameless account still gets something to show and search for: aid 57 becomes "#57".
        if (account.name.isEmpty())
            account.name = QLatin1Char('#') + QString::number(account.aid);
        for (const QVariantMap &entry : systemNormalizeMapList(row.value(QStringLiteral("currencies")))) {
            // The id is looked for under three keys, in this order.
            const qint64 currency = tbWholeNumber(systemFirstPresent(
                entry, {QStringLiteral("currencyId"), QStringLiteral("cry"), QStringLiteral("id")}));
            if (currency == 0)
                continue;
            // Insert replaces, so if an account lists the same currency twice the later balance
            // stands; they are not added up.
            account.balances.insert(currency, tbBalanceOf(entry.value(QStringLiteral("balance"))));
        }
        // Taken from the request, not from the row; openHit() needs both to open the right
        // statement.
        account.ledgerId = ledgerId;
        account.subsidiaryId = subsidiaryId;
        accounts.append(account);
    }
    return accounts;
}

void TomanBalancePageController::_ensureSelectedCurrency()
{
    // A choice made earlier survives a reload as long as the currency is still listed.
    if (m_selectedCurrencyId && DebtorsScope::findLookup(m_currencies, m_selectedCurrencyId))
        return;
    for (const QString &name : tbPresetNames()) {
        const QString upper = name.toUpper();
        for (const LookupItem &currency : std::as_const(m_currencies)) {
            // The whole label is compared without regard to case, but the partial match is
            // case-sensitive: for IRR, "irr" and "IRR cash" match while "irr cash" does not.
            if (currency.label.toUpper() == upper || currency.label.contains(name)) {
                m_selectedCurrencyId = currency.id;
                return;
            }
        }
    }
    // With no preset found, the base currency comes next, then the first listed. With neither, the
    // reset drops an id left over from an earlier load.
    if (m_baseCurrencyId)
        m_selectedCurrencyId = m_baseCurrencyId;
    else if (!m_currencies.isEmpty())
        m_selectedCurrencyId = m_currencies.first().id;
    else
        m_selectedCurrencyId.reset();
}

void TomanBalancePageController::_recomputeHits()
{
    if (!m_selectedCurrencyId) {
        m_customerHits.clear();
        m_bankHits.clear();
        m_cashHits.clear();
    } else {
        m_customerHits = _hitsFor(m_customerAccounts, *m_selectedCurrencyId);
        m_bankHits = _hitsFor(m_bankAccounts, *m_selectedCurrencyId);
        m_cashHits = _hitsFor(m_cashAccounts, *m_selectedCurrencyId);
    }
    // Moves when the hits or the search change, but not in toggleShowAll(), which only emits
    // changed().
    ++m_revision;
    emit changed();
}

QList<TbBalanceHit> TomanBalancePageController::_hitsFor(const QList<TbAccount> &accounts, qint64 currencyId)
{
    QList<TbBalanceHit> hits;
    for (const TbAccount &account : accounts) {
        const double balance = account.balances.value(currencyId, 0.0);
        // Zero balances and accounts without this currency make no line. NaN is not equal to 0.0,
        // so an unreadable balance stays in.
        if (balance == 0.0)
            continue;
        hits.append(TbBalanceHit{account.aid, account.name, balance, account.ledgerId, account.subsidiaryId});
    }
    // Equal sizes keep the report's order.
    // An unreadable balance has no size: it goes last.
    const auto size = [](double balance) { return std::isnan(balance) ? -1.0 : std::fabs(balance); };
    std::stable_sort(hits.begin(), hits.end(), [&size](const TbBalanceHit &a, const TbBalanceHit &b) {
        return size(a.balance) > size(b.balance);
    });
    return hits;
}

void TomanBalancePageController::selectCurrency(std::optional<qint64> id)
{
    // An empty choice is ignored, so the currency cannot be unset from here.
    if (!id)
        return;
    m_selectedCurrencyId = id;
    // Each new currency starts folded again.
    m_showAll = false;
    _recomputeHits();
}

void TomanBalancePageController::setSearch(const QString &text)
{
    m_search = text;
    ++m_revision;
    emit changed();
}

void TomanBalancePageController::clearSearch()
{
    // An empty field has nothing to clear, so setSearch() is called directly to reset m_search and
    // notify the page all the same.
    if (searchController->text().isEmpty())
        setSearch(QString());
    else
        searchController->clear(); // the field's change runs setSearch
}

void TomanBalancePageController::toggleShowAll()
{
    m_showAll = !m_showAll;
    emit changed();
}

void TomanBalancePageController::openHit(const TbBalanceHit &hit)
{
    if (hit.aid <= 0)
        return;
    DebtorsScope::openStatement(hit.aid, hit.name, hit.ledgerId, hit.subsidiaryId);
}

QList<TbBalanceHit> TomanBalancePageController::filtered(const QList<TbBalanceHit> &hits) const
{
    // Surrounding blanks are ignored, so a search of only spaces returns every line.
    const QString needle = m_search.trimmed().toLower();
    if (needle.isEmpty())
        return hits;
    QList<TbBalanceHit> out;
    for (const TbBalanceHit &hit : hits) {
        // Matches anywhere in the name, regardless of case, and keeps the order by size.
        if (hit.name.toLower().contains(needle))
            out.append(hit);
    }
    return out;
}

FigureTotal TomanBalancePageController::sumOf(const QList<TbBalanceHit> &hits)
{
    FigureTotal sum;
    // Balances are signed and cancel out, and a NaN only marks the sum: 100, NaN and -30 give 70
    // with one left out.
    for (const TbBalanceHit &hit : hits)
        sum += hit.balance;
    return sum;
}

FigureTotal TomanBalancePageController::grandTotal() const
{
    FigureTotal sum = customersTotal();
    sum += banksTotal();
    sum += cashesTotal();
    return sum;
}

FigureTotal TomanBalancePageController::debtorsTotal() const
{
    FigureTotal sum;
    for (const QList<TbBalanceHit> *hits : {&m_customerHits, &m_bankHits, &m_cashHits}) {
        for (const TbBalanceHit &hit : *hits) {
            // NaN fails every comparison, so it has to be let in by name to mark the total.
            if (hit.balance > 0 || std::isnan(hit.balance))
                sum += hit.balance;
        }
    }
    return sum;
}

FigureTotal TomanBalancePageController::creditorsTotal() const
{
    FigureTotal sum;
    for (const QList<TbBalanceHit> *hits : {&m_customerHits, &m_bankHits, &m_cashHits}) {
        for (const TbBalanceHit &hit : *hits) {
            // Added as a positive size. With balances 500, -200 and 50 the debtors are 550, the
            // creditors 200, and the grand total is their difference, 350.
            if (hit.balance < 0 || std::isnan(hit.balance))
                sum += std::fabs(hit.balance);
        }
    }
    return sum;
}

bool TomanBalancePageController::selectedIsBase() const
{
    // Both must be set; comparing the optionals themselves would call two empty ones equal.
    return m_selectedCurrencyId && m_baseCurrencyId && *m_selectedCurrencyId == *m_baseCurrencyId;
}

const RemittDefaultRate *TomanBalancePageController::_rateRowFor(qint64 currencyId) const
{
    const RemittDefaultRate *first = nullptr;
    // A row with aid 0 wins wherever it stands; otherwise the first row of the currency is used.
    // The pointer leads into m_defaultRates and must not be kept past the next load.
    for (const RemittDefaultRate &row : m_defaultRates) {
        if (row.cry != currencyId)
            continue;
        if (row.aid == 0)
            return &row;
        if (!first)
            first = &row;
    }
    return first;
}

double TomanBalancePageController::rowRate(const RemittDefaultRate &row)
{
    // Each rate is passed over unless positive: mid 0, buy 0, sell 95 gives 95. The sell rate is
    // returned unchecked, so callers test the result themselves.
    if (row.midRate > 0)
        return row.midRate;
    if (row.buyRate > 0)
        return row.buyRate;
    return row.sellRate;
}

std::optional<double> TomanBalancePageController::referenceRate() const
{
    if (!m_selectedCurrencyId)
        return std::nullopt;
    // The base currency needs no row in the rate list.
    if (selectedIsBase())
        return 1.0;
    const RemittDefaultRate *row = _rateRowFor(*m_selectedCurrencyId);
    if (!row)
        return std::nullopt;
    const double rate = rowRate(*row);
    // Written as a negation so that NaN is refused along with zero and negative rates, before the
    // division below.
    if (!(rate > 0))
        return std::nullopt;
    // A sign of 1 turns the rate around: 4 becomes 0.25, and with any other sign it stays 4.
    return row->sign == 1 ? 1.0 / rate : rate;
}

FigureTotal TomanBalancePageController::totalAtReference() const
{
    if (!m_selectedCurrencyId)
        return {};
    const FigureTotal grand = grandTotal();
    if (selectedIsBase())
        return grand;
    const RemittDefaultRate *row = _rateRowFor(*m_selectedCurrencyId);
    // An empty total here looks like one without lines; referenceRate() tells whether a rate
    // exists.
    if (!row)
        return {};
    const double rate = rowRate(*row);
    if (!(rate > 0))
        return {};
    // The converted total keeps the marks of the one it converts.
    FigureTotal converted;
    // Follows the same sign rule as referenceRate(): a net of 1000 at rate 4 gives 250 when sign
    // is 1, else 4000.
    converted += row->sign == 1 ? grand.value() / rate : grand.value() * rate;
    // Each NaN adds one mark without changing the value, so two balances left out before are two
    // left out after.
    for (int i = 0; i < grand.leftOut(); ++i)
        converted += qQNaN();
    return converted;
}

std::optional<LookupItem> TomanBalancePageController::selectedCurrency() const
{
    return DebtorsScope::findLookup(m_currencies, m_selectedCurrencyId);
}

QString TomanBalancePageController::selectedSymbol() const
{
    const std::optional<LookupItem> currency = selectedCurrency();
    // A dash stands in when nothing is chosen or the chosen id is not in the currency list.
    return currency ? currency->label : QStringLiteral("\u2014");
}

QString TomanBalancePageController::shareText(const AppLocalizations &l10n) const
{
    // The count is of all hits in the currency, unreadable ones included and the search ignored.
    const auto counted = [](const QString &label, const FigureTotal &total, qsizetype count) {
        return label + QStringLiteral(": ") + figureTotalText(total) + QStringLiteral(" (") + QString::number(count)
               + QLatin1Char(')');
    };
    QStringList lines{
        l10n.tbShareTitle(),
        selectedSymbol(),
        QStringLiteral("\u2014"),
        counted(l10n.tbCustomers(), customersTotal(), m_customerHits.size()),
        counted(l10n.tbBanks(), banksTotal(), m_bankHits.size()),
        counted(l10n.tbCashes(), cashesTotal(), m_cashHits.size()),
        l10n.tbGrandTotal() + QStringLiteral(": ") + figureTotalText(grandTotal()),
        l10n.tbDebtors() + QStringLiteral(": ") + figureTotalText(debtorsTotal()),
        l10n.tbCreditors() + QStringLiteral(": ") + figureTotalText(creditorsTotal()),
    };
    // referenceRate() and totalAtReference() share their conditions, so the converted total is
    // written only when a rate backs it.
    if (const std::optional<double> rate = referenceRate()) {
        // Eight decimals keep small turned-around rates from printing as zero: 1 / 50000 shows as
        // 0.00002000.
        lines << l10n.tbReferenceRate() + QStringLiteral(": ") + QString::number(*rate, 'f', 8);
        lines << l10n.tbAtReference() + QStringLiteral(": ") + figureTotalText(totalAtReference()) + QStringLiteral(" (")
                     + l10n.tbInBase(CustomersScope::baseCurrencySymbol()) + QLatin1Char(')');
    } else {
        lines << l10n.tbNoRate();
    }
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1Char('\n');
    return text;
}

QCoro::Task<void> TomanBalancePageController::share(const AppLocalizations &l10n)
{
    if (!m_selectedCurrencyId) {
        Utils::showSnackBar(l10n.emptyList(), SnackBarType::warning);
        co_return;
    }
    // The text is complete before the coroutine suspends, so l10n, held by reference, is not used
    // afterwards.
    co_await Utils::shareContent(shareText(l10n));
}
