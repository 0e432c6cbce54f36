/*
 * Drives a filterable list of trades and sums signed amounts per currency from the rows of the
 * last answer. Start-up sets today's dates, lays the stored state over them and the route's dates
 * over that, loads the lookup lists and then runs the first search. An answer leads to onAnswered,
 * which rereads the rows into compact facts and groups them; a change of basis groups the same
 * facts again. The filter setters only store a value and emit changed, and searchBody picks the
 * values up at the next search. Facts and groups point to rows by index, so they have to be
 * rebuilt whenever the rows are replaced.
 */
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/app_plugins.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"
#include "settings_store_plugin.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace {
// Stands for an empty currency code as a group key and for an unset type in the labels.
const QString kDtDash = QStringLiteral("\u2014");

// An unset id becomes a variant holding nullptr, which turns into JSON null, so the key stays in
// the body without a value.
QVariant dtNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// The displayName is used only when name is missing or null. An empty name does not fall back to
// it: a row with id 7 and an empty name is labelled "#7".
LookupItem dtGroupItem(const QVariantMap &row)
{
    LookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QVariant name = row.value(QStringLiteral("name"));
    const QVariant label = name.isValid() && !name.isNull() ? name : row.value(QStringLiteral("displayName"));
    item.label = systemStr(label);
    if (item.label.isEmpty())
        item.label = QStringLiteral("#") + QString::number(item.id);
    return item;
}
} // namespace

// The text fields exist from construction on, so restoring the state and building the search body
// can use them without a null check.
ListOfDailyTransactionsController::ListOfDailyTransactionsController(QVariantMap routeArguments, QObject *parent)
    : RegisterController(parent)
    , m_routeArguments(std::move(routeArguments))
    , m_remark(new TextController(this))
    , m_minAgainst(new TextController(this))
    , m_maxAgainst(new TextController(this))
{
}

void ListOfDailyTransactionsController::onInit()
{
    const QDate now = today();
    // Set before the bootstrap because stored and route dates replace these only when they are not
    // empty.
    setDates(now, now);
    fireAndForget(bootstrap());
}

QCoro::Task<void> ListOfDailyTransactionsController::bootstrap()
{
    // The controller can be destroyed during a wait, so self is tested after each co_await and
    // before a member is touched again.
    QPointer<ListOfDailyTransactionsController> self(this);
    setLoading(true);
    setError({});
    // The order matters: the route's dates come second so that they win over the stored ones.
    restoreDefaultState();
    applyRouteArguments();
    // The four lookups run together; each list is taken as it is awaited.
    auto accounts = Lookups::loadAccounts();
    auto currencies = TradesScope::loadCurrencies();
    auto users = OrdersScope::loadUsers();
    auto groups = systemLoadLookups(QStringLiteral("/discounts"), dtGroupItem);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    m_accounts = std::move(accountItems);
    const QList<TradeCurrency> currencyRows = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies.clear();
    for (const TradeCurrency &currency : currencyRows)
        m_currencies.append(currency.item());
    QList<LookupItem> userItems = co_await std::move(users);
    if (!self)
        co_return;
    m_users = std::move(userItems);
    QList<LookupItem> groupItems = co_await std::move(groups);
    if (!self)
        co_return;
    m_groups = std::move(groupItems);
    // Announced before the search so that views can show the lists without waiting for the rows.
    emit changed();
    auto first = search();
    co_await std::move(first);
    // Loading ends only after the first search, which keeps the lookups and the rows under one
    // loading state.
    if (self)
        setLoading(false);
}

// Without a store, without text or with text that is not a JSON object, the filters stay as they
// are. The group basis and the flags are assigned without regrouping, because bootstrap calls this
// before the first search and the answer to that search does the grouping.
void ListOfDailyTransactionsController::restoreDefaultState()
{
    SettingsStorePlugin *store = AppPlugins::get<SettingsStorePlugin>();
    if (!store)
        return;
    const QString text = store->getString(QString::fromLatin1(kStateKey));
    if (text.isEmpty())
        return;
    // Malformed text gives a null document, which fails the object test below instead of raising
    // an error.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    const QVariantMap state = document.object().toVariantMap();
    const QVariant filtersValue = state.value(QStringLiteral("filters"));
    if (filtersValue.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap filters = filtersValue.toMap();
        const QString from = systemStr(filters.value(QStringLiteral("fromDate")));
        const QString to = systemStr(filters.value(QStringLiteral("toDate")));
        // An empty date keeps the current one, since a search needs a range. The filters below are
        // assigned outright, so a key missing from the stored map clears its filter.
        if (!from.isEmpty())
            m_fromDate = from;
        if (!to.isEmpty())
            m_toDate = to;
        m_cry = systemInt(filters.value(QStringLiteral("cry")));
        m_againstCry = systemInt(filters.value(QStringLiteral("againstCry")));
        m_aid = systemInt(filters.value(QStringLiteral("aid")));
        m_userId = systemInt(filters.value(QStringLiteral("userId")));
        m_groupId = systemInt(filters.value(QStringLiteral("groupId")));
        m_payType = systemInt(filters.value(QStringLiteral("payType")));
        m_receiveType = systemInt(filters.value(QStringLiteral("receiveType")));
        // A missing type becomes 2, which tradeTypeLabel shows as both kinds.
        m_tradeType = int(systemInt(filters.value(QStringLiteral("tradeType"))).value_or(2));
        m_minAgainst->setText(plainNumberOfServer(filters.value(QStringLiteral("minAgainstAmount"))));
        m_maxAgainst->setText(plainNumberOfServer(filters.value(QStringLiteral("maxAgainstAmount"))));
        m_remark->setText(systemStr(filters.value(QStringLiteral("remark"))));
        m_hideRemittanceRelated = systemBool(filters.value(QStringLiteral("hideRemittanceRelated")));
    }
    const QString basis = systemStr(state.value(QStringLiteral("groupBasis")));
    // Other texts are ignored, because groupFacts would quietly treat them as "cry".
    if (basis == QLatin1String("cry") || basis == QLatin1String("againstCry"))
        m_groupBasis = basis;
    // Only real flags: a text "false" is not one.
    const QVariant hideRateOne = state.value(QStringLiteral("hideRateOne"));
    if (hideRateOne.metaType().id() == QMetaType::Bool)
        m_hideRateOne = hideRateOne.toBool();
    const QVariant showSubtotals = state.value(QStringLiteral("showSubtotals"));
    if (showSubtotals.metaType().id() == QMetaType::Bool)
        m_showSubtotals = showSubtotals.toBool();
    emit changed();
}

void ListOfDailyTransactionsController::applyRouteArguments()
{
    // A key present with a null value counts as absent.
    const auto present = [this](const char *key) {
        const QVariant value = m_routeArguments.value(QString::fromLatin1(key));
        return value.isValid() && !value.isNull();
    };
    // One date alone stands for both ends: with only fromDate given, toValue reads fromDate as
    // well and the range is that single day. With neither given, both lookups come back empty and
    // the current dates stay.
    const QVariant fromValue = m_routeArguments.value(QString::fromLatin1(present("fromDate") ? "fromDate" : "toDate"));
    const QVariant toValue = m_routeArguments.value(QString::fromLatin1(present("toDate") ? "toDate" : "fromDate"));
    const QString from = systemStr(fromValue);
    const QString to = systemStr(toValue);
    if (!from.isEmpty())
        m_fromDate = from;
    if (!to.isEmpty())
        m_toDate = to;
    emit changed();
}

void ListOfDailyTransactionsController::saveDefaultState()
{
    // The keys have to match those read in restoreDefaultState; one renamed on this side only
    // would be read as missing and clear its filter. The amount bounds are kept as typed text, and
    // parsing waits until searchBody.
    QJsonObject filters{
        {QStringLiteral("fromDate"), m_fromDate},
        {QStringLiteral("toDate"), m_toDate},
        {QStringLiteral("cry"), QJsonValue::fromVariant(dtNullable(m_cry))},
        {QStringLiteral("againstCry"), QJsonValue::fromVariant(dtNullable(m_againstCry))},
        {QStringLiteral("tradeType"), m_tradeType},
        {QStringLiteral("aid"), QJsonValue::fromVariant(dtNullable(m_aid))},
        {QStringLiteral("userId"), QJsonValue::fromVariant(dtNullable(m_userId))},
        {QStringLiteral("groupId"), QJsonValue::fromVariant(dtNullable(m_groupId))},
        {QStringLiteral("payType"), QJsonValue::fromVariant(dtNullable(m_payType))},
        {QStringLiteral("receiveType"), QJsonValue::fromVariant(dtNullable(m_receiveType))},
        {QStringLiteral("minAgainstAmount"), m_minAgainst->text()},
        {QStringLiteral("maxAgainstAmount"), m_maxAgainst->text()},
        {QStringLiteral("remark"), m_remark->text()},
        {QStringLiteral("hideRemittanceRelated"), m_hideRemittanceRelated},
    };
    const QJsonObject state{
        {QStringLiteral("filters"), filters},
        {QStringLiteral("groupBasis"), m_groupBasis},
        {QStringLiteral("hideRateOne"), m_hideRateOne},
        {QStringLiteral("showSubtotals"), m_showSubtotals},
    };
    if (SettingsStorePlugin *store = AppPlugins::get<SettingsStorePlugin>()) {
        // Filters and view options go into one compact JSON string under a single key, so a later
        // save replaces the earlier state as a whole.
        store->setValue(QString::fromLatin1(kStateKey),
                        QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
    }
    Utils::showSnackBar(AppLocalizations::of().dtStateSaved(), SnackBarType::success);
}

// As with the other filter setters, the rows on screen stay until the next search; an unset id is
// sent as null.
void ListOfDailyTransactionsController::setCry(std::optional<qint64> id)
{
    m_cry = id;
    emit changed();
}

void ListOfDailyTransactionsController::setAgainstCry(std::optional<qint64> id)
{
    m_againstCry = id;
    emit changed();
}

void ListOfDailyTransactionsController::setTradeType(int type)
{
    m_tradeType = type;
    emit changed();
}

void ListOfDailyTransactionsController::setGroupId(std::optional<qint64> id)
{
    m_groupId = id;
    emit changed();
}

void ListOfDailyTransactionsController::setPayType(std::optional<qint64> type)
{
    m_payType = type;
    emit changed();
}

void ListOfDailyTransactionsController::setReceiveType(std::optional<qint64> type)
{
    m_receiveType = type;
    emit changed();
}

void ListOfDailyTransactionsController::setHideRemittanceRelated(bool on)
{
    m_hideRemittanceRelated = on;
    emit changed();
}

void ListOfDailyTransactionsController::setGroupBasis(const QString &basis)
{
    // Rejects unknown names as well as the current basis, so a needless call neither regroups nor
    // redraws.
    if (basis == m_groupBasis || (basis != QLatin1String("cry") && basis != QLatin1String("againstCry")))
        return;
    m_groupBasis = basis;
    // Grouping uses the facts already read, so a new basis needs no request to the server. It has
    // to come before the signal, or listeners would see the new basis with the old groups.
    regroup();
    emit changed();
}

void ListOfDailyTransactionsController::setHideRateOne(bool on)
{
    if (on == m_hideRateOne)
        return;
    // Only displayRate looks at this flag, and the nets do not depend on it, so no regrouping is
    // needed.
    m_hideRateOne = on;
    emit changed();
}

void ListOfDailyTransactionsController::setShowSubtotals(bool on)
{
    if (on == m_showSubtotals)
        return;
    m_showSubtotals = on;
    emit changed();
}

void ListOfDailyTransactionsController::toggleGroup(const QString &key)
{
    // The set holds the keys of folded groups. remove returns false for a key that was not in it,
    // so the first press folds the group and the second unfolds it.
    if (!m_collapsed.remove(key))
        m_collapsed.insert(key);
    emit changed();
}

void ListOfDailyTransactionsController::onAnswered(bool failed)
{
    // After a failed request the folded groups stay folded; a new answer starts with all of them
    // open.
    if (!failed)
        m_collapsed.clear();
    // Forces a reread: a new list could sit at the same address with the same size, and the test
    // in readFacts would then take the old facts for current.
    m_factsOf = nullptr;
    regroup();
}

void ListOfDailyTransactionsController::readFacts()
{
    // The rows are read once per answer; a new basis only groups them again.
    const QList<QVariantMap> &all = rows();
    // The cache is keyed by the list's data address and size, which tells neither an edit in place
    // nor a reused address. onAnswered therefore clears the address on each answer.
    if (m_factsOf == all.constData() && m_facts.size() == all.size())
        return;
    m_factsOf = all.constData();
    m_facts.clear();
    m_facts.reserve(all.size());
    for (const QVariantMap &row : all)
        m_facts.append(factsOf(row));
}

void ListOfDailyTransactionsController::regroup()
{
    readFacts();
    m_grouped = groupFacts(m_facts, m_groupBasis);
    DtNets grand;
    // The grand total comes from the facts and not from the groups, so it is the same under either
    // basis.
    for (const DtTradeFacts &trade : std::as_const(m_facts)) {
        grand.amount += trade.nets.amount;
        grand.against += trade.nets.against;
        grand.base += trade.nets.base;
    }
    m_grandNets = grand;
    // Moves on even when the groups come out equal, so a view that compares the number sees that
    // they were rebuilt.
    ++m_groupsRevision;
}

// Reduces a row to its two currency codes and three signed amounts. Buys count as positive and
// everything else as negative, so a buy of 100 and a sale of 30 in the same currency leave a net
// of 70.
DtTradeFacts ListOfDailyTransactionsController::factsOf(const QVariantMap &row)
{
    static const QString cryKey = QStringLiteral("crySymbol");
    static const QString againstCryKey = QStringLiteral("againstCry");
    static const QString amountKey = QStringLiteral("amount");
    static const QString againstKey = QStringLiteral("againstAmount");
    static const QString baseKey = QStringLiteral("baseMount");
    static const QString baseFallbackKey = QStringLiteral("baseAmount");
    DtTradeFacts facts;
    facts.cry = systemStr(row.value(cryKey));
    facts.againstCry = systemStr(row.value(againstCryKey));
    const double sign = isBuy(row) ? 1.0 : -1.0;
    facts.nets.amount += sign * numberOf(row.value(amountKey));
    facts.nets.against += sign * numberOf(row.value(againstKey));
    const auto base = row.constFind(baseKey);
    // The fallback applies only when the first key is missing or null; a base amount of 0 is a
    // real value and is kept.
    const bool hasBase = base != row.constEnd() && !base->isNull();
    facts.nets.base += sign * numberOf(hasBase ? *base : row.value(baseFallbackKey));
    return facts;
}

// Works from the rows given and not from the cached facts, so it also suits a subset. Each index
// has to lie within rows, as at() does not accept others.
DtNets ListOfDailyTransactionsController::netsFor(const QList<QVariantMap> &rows, const QList<int> &indexes)
{
    DtNets nets;
    for (int index : indexes) {
        const DtNets one = factsOf(rows.at(index)).nets;
        nets.amount += one.amount;
        nets.against += one.against;
        nets.base += one.base;
    }
    return nets;
}

// For rows outside the cache; the grouping is the one regroup uses, so both give the same order
// and nets.
QList<DtGroup> ListOfDailyTransactionsController::groupRows(const QList<QVariantMap> &rows, const QString &basis)
{
    QList<DtTradeFacts> facts;
    facts.reserve(rows.size());
    for (const QVariantMap &row : rows)
        facts.append(factsOf(row));
    return groupFacts(facts, basis);
}

// Puts each fact in the group of its code and adds its nets there. Codes EUR, USD, EUR with
// amounts 100, -30 and -40 give EUR with rows 0 and 2 and a net of 60, and USD with row 1 and -30.
// Row indexes refer to the facts list and rise within a group.
QList<DtGroup> ListOfDailyTransactionsController::groupFacts(const QList<DtTradeFacts> &facts, const QString &basis)
{
    const bool byCounter = basis == QLatin1String("againstCry");
    // A day has few currencies: comparing a code with the last group's and
    // then with each group's costs far less than hashing it for every row.
    // Past that many groups, the codes are hashed after all.
    constexpr int kScannedGroups = 32;
    QHash<QString, int> slot;
    QList<DtGroup> groups;
    int last = -1;
    for (int i = 0; i < facts.size(); ++i) {
        const DtTradeFacts &trade = facts.at(i);
        const QString &code = byCounter ? trade.againstCry : trade.cry;
        // Refers to the fact's own string or to the dash and not into groups, so it stays valid
        // when the append below moves the groups.
        const QString &name = code.isEmpty() ? kDtDash : code;
        // Neighbouring rows often share a code; this test spares them the search.
        int at = last >= 0 && groups.at(last).key == name ? last : -1;
        // Up to and including 32 groups the keys are compared one by one. The hash is first filled
        // when the 33rd group is added, so the other branch never meets an empty one.
        if (at < 0 && groups.size() <= kScannedGroups) {
            for (int g = 0; g < groups.size() && at < 0; ++g) {
                if (groups.at(g).key == name)
                    at = g;
            }
        } else if (at < 0) {
            at = slot.value(name, -1);
        }
        if (at < 0) {
            at = int(groups.size());
            groups.append(DtGroup{name, {}, {}});
            if (groups.size() > kScannedGroups) {
                // The 33rd group enters all 33 keys at once, itself included; from the 34th on,
                // each new group adds only its own.
                if (slot.isEmpty()) {
                    for (int g = 0; g < groups.size(); ++g)
                        slot.insert(groups.at(g).key, g);
                } else {
                    slot.insert(name, at);
                }
            }
        }
        last = at;
        // Taken after the append, which may move the list's storage and would leave an earlier
        // reference dangling.
        DtGroup &group = groups[at];
        group.rows.append(i);
        group.nets.amount += trade.nets.amount;
        group.nets.against += trade.nets.against;
        group.nets.base += trade.nets.base;
    }
    // By the characters' codes.
    std::sort(groups.begin(), groups.end(), [](const DtGroup &a, const DtGroup &b) { return a.key < b.key; });
    // The sort moves whole groups, so their row indexes still fit the facts. Keys are unique, so
    // no two groups can tie and the order is the same on each run.
    return groups;
}

// Text in which typedNumberValue finds no number becomes null, which sends no bound instead of a
// bound of 0.
QVariant ListOfDailyTransactionsController::amountOf(const QString &typed)
{
    const QVariant number = typedNumberValue(typed);
    return number.isValid() ? number : QVariant::fromValue(nullptr);
}

// All keys are sent each time, with null for an unset filter. The remark is trimmed here, so one
// made of spaces alone counts as unset, while saveDefaultState keeps it as typed.
QVariantMap ListOfDailyTransactionsController::searchBody() const
{
    const QString remark = m_remark->text().trimmed();
    return QVariantMap{
        {QStringLiteral("fromDate"), m_fromDate},
        {QStringLiteral("toDate"), m_toDate},
        {QStringLiteral("cry"), dtNullable(m_cry)},
        {QStringLiteral("againstCry"), dtNullable(m_againstCry)},
        {QStringLiteral("tradeType"), m_tradeType},
        {QStringLiteral("aid"), dtNullable(m_aid)},
        {QStringLiteral("userId"), dtNullable(m_userId)},
        {QStringLiteral("groupId"), dtNullable(m_groupId)},
        {QStringLiteral("payType"), dtNullable(m_payType)},
        {QStringLiteral("receiveType"), dtNullable(m_receiveType)},
        {QStringLiteral("minAgainstAmount"), amountOf(m_minAgainst->text())},
        {QStringLiteral("maxAgainstAmount"), amountOf(m_maxAgainst->text())},
        {QStringLiteral("remark"), remark.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(remark)},
        {QStringLiteral("hideRemittanceRelated"), m_hideRemittanceRelated},
    };
}

// Anything but 0 and 1 reads as both, in line with the default of 2 used when restoring.
QString ListOfDailyTransactionsController::tradeTypeLabel(const AppLocalizations &t, int type)
{
    if (type == 0)
        return t.homeSell();
    if (type == 1)
        return t.homeBuy();
    return t.dtBoth();
}

// Codes 0 to 7 have a text; another one, such as 9, is shown as its number so that the row still
// tells something.
QString ListOfDailyTransactionsController::payLabel(const AppLocalizations &t, std::optional<qint64> type)
{
    if (!type)
        return kDtDash;
    switch (*type) {
    case 0: return t.dtPay0();
    case 1: return t.dtPay1();
    case 2: return t.dtPay2();
    case 3: return t.dtPay3();
    case 4: return t.dtPay4();
    case 5: return t.dtPay5();
    case 6: return t.dtPay6();
    case 7: return t.dtPay7();
    default: return QString::number(*type);
    }
}

// The codes are separate from those of payLabel: 7 has a text there but appears as a plain number
// here.
QString ListOfDailyTransactionsController::receiveLabel(const AppLocalizations &t, std::optional<qint64> type)
{
    if (!type)
        return kDtDash;
    switch (*type) {
    case 0: return t.dtRecv0();
    case 1: return t.dtRecv1();
    case 2: return t.dtRecv2();
    case 3: return t.dtRecv3();
    case 4: return t.dtRecv4();
    case 5: return t.dtRecv5();
    case 6: return t.dtRecv6();
    default: return QString::number(*type);
    }
}

// Names the dates, the trade type, the traded currency and the remittance option; the other
// filters do not appear in it.
QString ListOfDailyTransactionsController::filterSummary(const AppLocalizations &t) const
{
    QStringList parts{CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate),
                      tradeTypeLabel(t, m_tradeType)};
    if (m_cry) {
        const std::optional<LookupItem> currency = DebtorsScope::findLookup(m_currencies, m_cry);
        // A currency not in the list, for instance before the lookups have arrived, adds an empty
        // part that the loop below drops, so no stray separator shows.
        parts << (currency ? currency->label : QString());
    }
    if (m_hideRemittanceRelated)
        parts << t.dtHideRemittance();
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part;
    }
    return kept.join(itemSeparator());
}

// An unknown name changes nothing.
void ListOfDailyTransactionsController::applyPreset(const QString &name)
{
    if (name == QLatin1String("today"))
        applyDatePreset(DatePreset::today);
    else if (name == QLatin1String("week"))
        applyDatePreset(DatePreset::lastSevenDays);
    else if (name == QLatin1String("month"))
        applyDatePreset(DatePreset::month);
}

bool ListOfDailyTransactionsController::isBuy(const QVariantMap &row)
{
    static const QString key = QStringLiteral("tradeType");
    const auto found = row.constFind(key);
    if (found == row.constEnd())
        return false;
    // Read in place when it came as a number, as it does on every row.
    switch (found->metaType().id()) {
    // The cast reads the variant's storage directly and is valid only because the case has matched
    // the exact type; a new case needs its own matching cast. Other types, such as text, go
    // through systemInt, where an unreadable value compares unequal to 1 and so is not a buy.
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(found->constData()) == 1;
    case QMetaType::Int:
        return *static_cast<const int *>(found->constData()) == 1;
    default:
        return systemInt(*found) == 1;
    }
}

// True for a remittance flag or for a reference type above 0; a missing or unreadable type counts
// as 0. Each value is looked up under two spellings, which have to stay exactly as the rows carry
// them.
bool ListOfDailyTransactionsController::hasDependency(const QVariantMap &row)
{
    static const QStringList remitKeys{QStringLiteral("isTtRemit"), QStringLiteral("is_tt_remit")};
    static const QStringList referenceKeys{QStringLiteral("refresnceType"), QStringLiteral("refresnce_type")};
    if (systemBool(systemFirstPresent(row, remitKeys)))
        return true;
    return systemInt(systemFirstPresent(row, referenceKeys)).value_or(0) > 0;
}

// No value means that no rate is to be shown: either the row has none, or it is exactly 1 and such
// rates are hidden. A rate of 1.0001 is still shown.
std::optional<QString> ListOfDailyTransactionsController::displayRate(const QVariantMap &row) const
{
    const QVariant rate = systemNum(row.value(QStringLiteral("rate")));
    if (!rate.isValid())
        return std::nullopt;
    if (m_hideRateOne && rate.toDouble() == 1.0)
        return std::nullopt;
    return rateText(rate.toDouble());
}

// Gives 0 when neither key holds a readable id, so callers have to treat 0 as no account.
qint64 ListOfDailyTransactionsController::accountIdOf(const QVariantMap &row)
{
    static const QStringList keys{QStringLiteral("onAccountId"), QStringLiteral("aid")};
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}

void ListOfDailyTransactionsController::openTrade(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Comes first, so a user without the permission gets the same message whether or not the row
    // has a usable id. The permission name has to match its registered spelling to the letter.
    if (!permissionAllows(QStringLiteral("listOfDailyTransactions"), QStringLiteral("veiwTransactions"))) {
        Utils::showSnackBar(t.dtNoViewPermission(), SnackBarType::warning);
        return;
    }
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("regSanad")};
    const qint64 id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
    // A missing or unreadable id was turned into 0 above and ends here together with negative
    // ones, before a route is opened.
    if (id <= 0) {
        Utils::showSnackBar(t.trNoTrades(), SnackBarType::warning);
        return;
    }
    // A row without a register type is opened as a plain trade. The type picks the route, and the
    // id travels as "number", the argument a trade voucher form opens on.
    const qint64 regType = systemInt(row.value(QStringLiteral("regType"))).value_or(VoucherTypes::trade);
    Router::instance().toNamed(VoucherTypes::tradeOf(int(regType)).route, QVariantMap{{QStringLiteral("number"), id}});
}
