/*
 * Declares the widget that shows net worth and gives outside code read access to its parts. The
 * page holds its controller through a QPointer, so it neither owns it nor keeps it alive. The
 * build functions return the parts of the page as widgets, while the render functions take no
 * arguments and return nothing, so what they work from is the state of the page and its
 * controller. Widget pointers are kept as members so that both groups and the public accessors
 * refer to the same objects.
 */
#pragma once

#include "presentation/pages/net_worth/net_worth_page/net_worth_cards.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// Only pointers to these types appear below, so their names are enough here; a caller that uses
// what an accessor returns must include that type's own header. The row types, such as
// NetWorthAccountRows, come in through the included cards header instead.
class PageActionBar;
class ActionChip;
class NetWorthController;
class NetWorthFooterTotal;
class NetWorthMiniStat;
class OpsChoiceBar;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class SystemDateField;
class SystemErrorBody;
class SystemLoadingBody;
class SystemPageScaffold;
class SystemSwitchTile;
class SystemTextField;

// The net worth: the actions, the tab chips, the filters of the account tabs
// or the day of the performance tab, then the current tab: the totals per
// group and per currency, the customers, the banks, the cash boxes (each
// account opening its statement) or the day's performance per currency.
class NetWorthPage : public QWidget
{
    Q_OBJECT
public:
    explicit NetWorthPage(NetWorthController *controller, QWidget *parent = nullptr);

    // Gives null once the controller has been destroyed, because the QPointer behind it clears
    // itself; test the result when the page may outlive its controller.
    NetWorthController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    PageActionBar *actionBar() const { return m_actions; }
    ActionChip *shareChip() const { return m_share; }
    ActionChip *exportChip() const { return m_export; }
    ActionChip *reloadChip() const { return m_reload; }
    ActionChip *dailyTradesChip() const { return m_dailyTrades; }
    OpsChoiceBar *tabBar() const { return m_tabBar; }
    QWidget *filterBar() const { return m_filterBar; }
    SystemTextField *searchField() const { return m_search; }
    SystemSwitchTile *hideZeroSwitch() const { return m_hideZero; }
    QWidget *dateBar() const { return m_dateBar; }
    QToolButton *previousDayButton() const { return m_previousDay; }
    QToolButton *nextDayButton() const { return m_nextDay; }
    SystemDateField *dateField() const { return m_date; }
    SystemSwitchTile *ignoreOldBalanceSwitch() const { return m_ignoreOld; }
    QProgressBar *progress() const { return m_progress; }

    // The body shown now.
    QWidget *currentBody() const;
    bool showsLoading() const;
    // None unless the error body is shown.
    SystemErrorBody *errorBody() const;
    // These three hand out the tab bodies whether or not they are on screen, unlike errorBody();
    // compare them with currentBody() to learn which one is showing.
    QWidget *totalsBody() const { return m_totals; }
    QWidget *accountsBody() const { return m_accounts; }
    QWidget *performanceBody() const { return m_performance; }

    // The group is used directly as an array index and is not checked: 0, 1 and 2 are valid, while
    // 3 or -1 would read outside m_stats.
    NetWorthMiniStat *miniStat(int group) const { return m_stats[group]; }
    RecordListArea *totalsList() const { return m_totalsList; }
    NetWorthFooterTotal *grandTotal() const { return m_grandTotal; }
    RecordListArea *accountList() const { return m_accountList; }
    NetWorthAccountRows *accountRows() const { return m_accountRows; }
    NetWorthFooterTotal *accountBaseTotal() const { return m_accountBase; }
    RecordListArea *performanceList() const { return m_perfList; }
    NetWorthFooterTotal *performanceInBase() const { return m_perfInBase; }
    NetWorthFooterTotal *performanceResult() const { return m_perfResult; }
    QPushButton *performanceExcelButton() const { return m_perfExcel; }
    QPushButton *performancePrintButton() const { return m_perfPrint; }

private:
    QWidget *buildActions();
    QWidget *buildFilterBar();
    QWidget *buildDateBar();
    QWidget *buildTotals();
    QWidget *buildAccounts();
    QWidget *buildPerformance();
    void installShortcuts();
    void render();
    void renderTabs();
    void renderTotals();
    void renderAccounts();
    void renderPerformance();
    // Ledger and subsidiary the account tab opens statements with.
    void openAccountAt(int row);

    // Weak on purpose of lifetime: the pointer turns null by itself if the controller goes first,
    // where a plain pointer would be left dangling.
    QPointer<NetWorthController> m_controller;
    // This pointer and the raw ones below start as null, so an accessor called before its part is
    // built returns null rather than an undefined address.
    SystemPageScaffold *m_scaffold = nullptr;
    PageActionBar *m_actions = nullptr;
    ActionChip *m_share = nullptr;
    ActionChip *m_export = nullptr;
    ActionChip *m_reload = nullptr;
    ActionChip *m_dailyTrades = nullptr;
    QWidget *m_tabHolder = nullptr;
    OpsChoiceBar *m_tabBar = nullptr;
    QList<int> m_tabIds;
    QWidget *m_filterBar = nullptr;
    SystemTextField *m_search = nullptr;
    SystemSwitchTile *m_hideZero = nullptr;
    QWidget *m_dateBar = nullptr;
    QToolButton *m_previousDay = nullptr;
    QToolButton *m_nextDay = nullptr;
    SystemDateField *m_date = nullptr;
    SystemSwitchTile *m_ignoreOld = nullptr;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_stack = nullptr;
    SystemLoadingBody *m_loading = nullptr;
    SystemErrorBody *m_error = nullptr;
    QWidget *m_totals = nullptr;
    // The empty braces set all three entries to null. The size here is the upper bound for
    // miniStat(), so change both together.
    NetWorthMiniStat *m_stats[3] = {};
    NetWorthCurrencyTotalRows *m_totalRows = nullptr;
    RecordListArea *m_totalsList = nullptr;
    NetWorthFooterTotal *m_grandTotal = nullptr;
    QWidget *m_accounts = nullptr;
    NetWorthAccountRows *m_accountRows = nullptr;
    RecordCardsModel *m_accountCards = nullptr;
    RecordListArea *m_accountList = nullptr;
    NetWorthFooterTotal *m_accountBase = nullptr;
    QString m_accountLook;
    QWidget *m_performance = nullptr;
    NetWorthPerformanceRows *m_perfRows = nullptr;
    RecordListArea *m_perfList = nullptr;
    NetWorthFooterTotal *m_perfInBase = nullptr;
    NetWorthFooterTotal *m_perfResult = nullptr;
    QWidget *m_perfButtons = nullptr;
    QPushButton *m_perfExcel = nullptr;
    QPushButton *m_perfPrint = nullptr;
};
