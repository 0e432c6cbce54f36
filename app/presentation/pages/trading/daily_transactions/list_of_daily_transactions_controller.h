#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_controller.h"

#include <QSet>
#include <QStringList>

class AppLocalizations;
class TextController;

// Signed sums of a set of trades: buys add, sells (and rows of no type)
// subtract; a figure that cannot be read is left out and marks its sum.
struct DtNets
{
    FigureTotal amount;
    FigureTotal against;
    FigureTotal base;
};

// What grouping reads of a trade, read once per answer: both currency
// codes and the signed figures.
struct DtTradeFacts
{
    QString cry;
    QString againstCry;
    DtNets nets;
};

// The rows of one currency, in server order, with their nets.
struct DtGroup
{
    QString key;
    QList<int> rows; // indexes into the controller's rows
    DtNets nets;
};

// The firm's trades of a date range, grouped by trade or counter currency
// with signed nets, filtered on the server, exported, and with one saved
// default state of its filters and display options.
class ListOfDailyTransactionsController : public RegisterController
{
    Q_OBJECT
public:
    static constexpr const char *kStateKey = "listOfDailyTransactions.defaultState";

    // routeArguments: the route's map ("fromDate", "toDate"), if it had one.
    explicit ListOfDailyTransactionsController(QVariantMap routeArguments = {}, QObject *parent = nullptr);

    void onInit() override;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &groups() const { return m_groups; }

    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int tradeType() const { return m_tradeType; }
    std::optional<qint64> groupId() const { return m_groupId; }
    std::optional<qint64> payType() const { return m_payType; }
    std::optional<qint64> receiveType() const { return m_receiveType; }
    bool hideRemittanceRelated() const { return m_hideRemittanceRelated; }
    void setCry(std::optional<qint64> id);
    void setAgainstCry(std::optional<qint64> id);
    void setTradeType(int type);
    void setGroupId(std::optional<qint64> id);
    void setPayType(std::optional<qint64> type);
    void setReceiveType(std::optional<qint64> type);
    void setHideRemittanceRelated(bool on);

    TextController *remarkText() const { return m_remark; }
    TextController *minAgainstText() const { return m_minAgainst; }
    TextController *maxAgainstText() const { return m_maxAgainst; }

    // "cry" groups by trade currency, "againstCry" by counter currency.
    QString groupBasis() const { return m_groupBasis; }
    void setGroupBasis(const QString &basis);
    bool hideRateOne() const { return m_hideRateOne; }
    void setHideRateOne(bool on);
    bool showSubtotals() const { return m_showSubtotals; }
    void setShowSubtotals(bool on);
    const QSet<QString> &collapsedGroups() const { return m_collapsed; }
    bool isCollapsed(const QString &key) const { return m_collapsed.contains(key); }
    void toggleGroup(const QString &key);

    // Computed once per change of the rows or of the basis.
    const QList<DtGroup> &grouped() const { return m_grouped; }
    DtNets grandNets() const { return m_grandNets; }
    // Grows each time the groups are computed again.
    quint64 groupsRevision() const { return m_groupsRevision; }
    static DtNets netsFor(const QList<QVariantMap> &rows, const QList<int> &indexes);
    static QList<DtGroup> groupRows(const QList<QVariantMap> &rows, const QString &basis);
    static DtTradeFacts factsOf(const QVariantMap &row);
    static QList<DtGroup> groupFacts(const QList<DtTradeFacts> &facts, const QString &basis);

    // The body of the search and of the exports, 14 keys.
    QVariantMap searchBody() const override;
    // A typed amount: "," removed, none when empty or not a number.
    static QVariant amountOf(const QString &typed);

    QString filterSummary(const AppLocalizations &t) const;
    static QString payLabel(const AppLocalizations &t, std::optional<qint64> type);
    static QString receiveLabel(const AppLocalizations &t, std::optional<qint64> type);
    static QString tradeTypeLabel(const AppLocalizations &t, int type);

    // "today", "week" or "month"; any other name changes nothing. No search.
    void applyPreset(const QString &name);

    static bool isBuy(const QVariantMap &row);
    static bool hasDependency(const QVariantMap &row);
    // The rate text, none when there is none or it is 1 and hideRateOne is on.
    std::optional<QString> displayRate(const QVariantMap &row) const;
    // The account of a row, 0 when it has none.
    static qint64 accountIdOf(const QVariantMap &row);

    void saveDefaultState();
    // The voucher page of the row, when the user may view it.
    void openTrade(const QVariantMap &row);

    // The bootstrap's run, for tests: completes when loading has dropped.
    QCoro::Task<void> bootstrap();

protected:
    QString searchPath() const override { return QStringLiteral("/sale-buys/search/daily-transactions"); }
    QString exportPath() const override { return QStringLiteral("/exports/daily-trades"); }
    QString exportPrefix() const override { return QStringLiteral("daily_transactions"); }
    void onAnswered(bool failed) override;

private:
    void restoreDefaultState();
    void applyRouteArguments();
    void regroup();
    void readFacts();

    QVariantMap m_routeArguments;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_groups;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    int m_tradeType = 2;
    std::optional<qint64> m_groupId;
    std::optional<qint64> m_payType;
    std::optional<qint64> m_receiveType;
    bool m_hideRemittanceRelated = false;
    TextController *m_remark;
    TextController *m_minAgainst;
    TextController *m_maxAgainst;
    QString m_groupBasis = QStringLiteral("cry");
    bool m_hideRateOne = false;
    bool m_showSubtotals = true;
    QSet<QString> m_collapsed;
    QList<DtTradeFacts> m_facts; // per row, read when the rows came
    const QVariantMap *m_factsOf = nullptr; // the rows m_facts was read from
    QList<DtGroup> m_grouped;
    DtNets m_grandNets;
    quint64 m_groupsRevision = 0;
};
