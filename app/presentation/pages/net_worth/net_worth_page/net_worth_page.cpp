/*
 * Builds the net worth page once and afterwards redraws it from its controller. The constructor
 * makes the actions, the filter and date bars and a stack of five bodies: loading, error, totals,
 * accounts and performance. User input goes to the controller, whose changed signal runs render;
 * that refreshes every body and then picks the one to show. The customers, banks and cashes tabs
 * share the accounts body, which is refilled for the current tab. The build methods have to run
 * before the shortcuts are installed and before the first render, since both use the widgets they
 * make.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_footer_total.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_mini_stat.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The key named after the action's text, where it is offered.
void nwShowKey(QAbstractButton *button, const QString &text, const QKeySequence &key)
{
    // Gives a tip such as Export (Ctrl+E), with the key written the platform's way. Both strings
    // go into one arg call, so a percent marker inside the text is not filled with the key.
    button->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
}

// The count in the digits the amounts beside it are written in.
QString nwAccountsText(const AppLocalizations &t, qsizetype count)
{
    // The translated text is searched for the plain digits and they are swapped for the locale's
    // form, so 1234 may become 1,234 or other numerals. If the text does not contain the plain
    // digits, it stays as it is.
    return t.nwAccountsCount(int(count)).replace(QString::number(count), QLocale().toString(count));
}

QPushButton *nwOutlinedButton(const QString &objectName, const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(AppIcons::icon(icon, AppColors::color(AppColors::primaryBlue)), text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    // One arg call fills both %1 markers, so text and border share the colour. The thicker border
    // on focus shows keyboard users where they are.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1;"
                                         " border-radius: 8px; padding: 6px 14px; font-weight: 600; }"
                                         "QPushButton:focus { border-width: 2px; }")
                              .arg(AppColors::css(AppColors::primaryBlue)));
    return button;
}

QToolButton *nwDayButton(const QString &objectName, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, AppColors::color(AppColors::darkText)));
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(40, 40);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // The button has an icon and no text, so the tip doubles as the name a screen reader
    // announces.
    button->setAccessibleName(tip);
    return button;
}
} // namespace

NetWorthPage::NetWorthPage(NetWorthController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("netWorthPage"));
    const AppLocalizations &t = AppLocalizations::of();

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("nwBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(buildActions());

    auto *top = new QVBoxLayout;
    top->setContentsMargins(12, 0, 12, 0);
    top->setSpacing(6);
    // Left empty here: which tabs exist depends on the controller, so renderTabs puts the bar in
    // and replaces it when the tabs change.
    m_tabHolder = new QWidget(body);
    auto *tabRow = new QHBoxLayout(m_tabHolder);
    tabRow->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_tabHolder);
    top->addWidget(buildFilterBar());
    top->addWidget(buildDateBar());
    column->addLayout(top);

    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("nwProgress"));
    // A range from 0 to 0 makes Qt draw a busy bar without a percentage, as the load reports no
    // progress.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->hide();
    column->addWidget(m_progress);

    m_stack = new QStackedWidget(body);
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    // The callbacks hold a guarded pointer, which turns null when the controller is destroyed;
    // each one tests it before the call.
    const QPointer<NetWorthController> c = m_controller;
    m_error = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    }, m_stack);
    m_error->setObjectName(QStringLiteral("nwErrorBody"));
    m_stack->addWidget(m_error);
    m_stack->addWidget(buildTotals());
    m_stack->addWidget(buildAccounts());
    m_stack->addWidget(buildPerformance());
    column->addWidget(m_stack, 1);

    // The refresh awaits the load instead of starting it and returning, so its task ends when the
    // load does. Nothing follows the await, so the captured pointer is not read after the load has
    // suspended.
    m_scaffold = new SystemPageScaffold(t.netWorth(), body, {}, [c]() -> QCoro::Task<void> {
        if (c) {
            QCoro::Task<void> load = c->load();
            co_await std::move(load);
        }
    }, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    // Needs the chips, the day buttons and both bars, so it comes after all the build methods.
    installShortcuts();
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &NetWorthPage::render);
    // The first drawing is done by hand, since the signal only reports changes made after the
    // connection.
    render();
    // Comes last, when the first render has already put the tab bar into its holder.
    keepTabOrderFromLayout(this);
}

// The chips are kept as members because installShortcuts ties keys to them and render shows or
// hides the daily trades one. Their callbacks fetch the translations when clicked, not when the
// page is built, so an export uses the language in force at that moment.
QWidget *NetWorthPage::buildActions()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<NetWorthController> c = m_controller;
    ActionChipOptions success;
    success.success = true;
    m_share = new ActionChip(t.nwShareNetWorth(), AppIcons::icon(QStringLiteral("share")), [c] {
        if (c)
            fireAndForget(c->shareNetWorth(AppLocalizations::of()));
    }, success);
    m_share->setObjectName(QStringLiteral("nwShare"));
    m_export = new ActionChip(t.dcExportExcel(), AppIcons::icon(QStringLiteral("download")), [c] {
        if (c)
            fireAndForget(c->exportExcel(AppLocalizations::of()));
    });
    m_export->setObjectName(QStringLiteral("nwExport"));
    m_reload = new ActionChip(t.udUpdateAll(), AppIcons::icon(QStringLiteral("refresh")), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_reload->setObjectName(QStringLiteral("nwReload"));
    m_dailyTrades = new ActionChip(t.nwDailyTrades(), AppIcons::icon(QStringLiteral("payments")), [c] {
        if (c)
            c->openDailyTrades(AppLocalizations::of());
    });
    m_dailyTrades->setObjectName(QStringLiteral("nwDailyTrades"));
    m_actions = new PageActionBar({m_share, m_export, m_reload, m_dailyTrades});
    m_actions->setObjectName(QStringLiteral("nwActions"));
    return m_actions;
}

QWidget *NetWorthPage::buildFilterBar()
{
    const AppLocalizations &t = AppLocalizations::of();
    m_filterBar = new QWidget;
    m_filterBar->setObjectName(QStringLiteral("nwFilterBar"));
    auto *row = new QHBoxLayout(m_filterBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The field edits the controller's own text controller, so without a controller it is not
    // made. That is why the Ctrl+F handler tests m_search first.
    if (m_controller) {
        m_search = new SystemTextField(t.clSearchHint(), m_controller->searchController, {}, m_filterBar);
        m_search->setObjectName(QStringLiteral("nwSearch"));
        m_search->lineEdit()->setPlaceholderText(t.clSearchHint());
        m_search->lineEdit()->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey),
                                        QLineEdit::LeadingPosition);
        row->addWidget(m_search, 3);
    }
    const QPointer<NetWorthController> c = m_controller;
    // The starting state is replaced with the controller's own value by render, here and for the
    // ignore-old switch.
    m_hideZero = new SystemSwitchTile(t.nwHideZero(), true, [c](bool on) {
        if (c)
            c->setHideZero(on);
    }, m_filterBar);
    m_hideZero->setObjectName(QStringLiteral("nwHideZero"));
    row->addWidget(m_hideZero, 2, Qt::AlignBottom);
    return m_filterBar;
}

QWidget *NetWorthPage::buildDateBar()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<NetWorthController> c = m_controller;
    m_dateBar = new QWidget;
    m_dateBar->setObjectName(QStringLiteral("nwDateBar"));
    auto *row = new QHBoxLayout(m_dateBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Back and forward point the way the page reads.
    m_previousDay = nwDayButton(QStringLiteral("nwPreviousDay"), QStringLiteral("chevron_left"), t.nwPrevDay(),
                                m_dateBar);
    // The step is in days relative to the date the controller holds; the field itself is updated
    // by the next render.
    connect(m_previousDay, &QToolButton::clicked, this, [c] {
        if (c)
            c->shiftDate(-1);
    });
    row->addWidget(m_previousDay, 0, Qt::AlignBottom);
    // Starts with an empty date; render fills in the controller's performance date.
    m_date = new SystemDateField(t.dcToDate(), QString(), [c](const QString &date) {
        if (c)
            c->pickDate(date);
    }, true, m_dateBar);
    m_date->setObjectName(QStringLiteral("nwDate"));
    row->addWidget(m_date, 2);
    m_nextDay = nwDayButton(QStringLiteral("nwNextDay"), QStringLiteral("chevron_right"), t.nwNextDay(), m_dateBar);
    connect(m_nextDay, &QToolButton::clicked, this, [c] {
        if (c)
            c->shiftDate(1);
    });
    row->addWidget(m_nextDay, 0, Qt::AlignBottom);
    row->addSpacing(16);
    // This setter returns a task, unlike the one for hide-zero, so it has to be started with
    // fireAndForget.
    m_ignoreOld = new SystemSwitchTile(t.nwIgnoreOldBalance(), false, [c](bool on) {
        if (c)
            fireAndForget(c->setIgnoreOldBalance(on));
    }, m_dateBar);
    m_ignoreOld->setObjectName(QStringLiteral("nwIgnoreOldBalance"));
    row->addWidget(m_ignoreOld, 2, Qt::AlignBottom);
    return m_dateBar;
}

QWidget *NetWorthPage::buildTotals()
{
    const AppLocalizations &t = AppLocalizations::of();
    m_totals = new QWidget;
    m_totals->setObjectName(QStringLiteral("nwTotals"));
    auto *column = new QVBoxLayout(m_totals);
    column->setContentsMargins(12, 6, 12, 12);
    column->setSpacing(8);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(10);
    // The order customers, banks, cashes is a contract with renderTotals, which fills the boxes by
    // index 0, 1 and 2. Labels and colours are matched by the same index.
    const QString labels[3] = {t.customers(), t.banks(), t.nwCashesTab()};
    const QRgb colors[3] = {AppColors::accentBlue, AppColors::skyBlue, AppColors::teal};
    for (int i = 0; i < 3; ++i) {
        m_stats[i] = new NetWorthMiniStat(labels[i], AppColors::color(colors[i]), m_totals);
        strip->addWidget(m_stats[i], 1);
    }
    column->addLayout(strip);
    auto *title = new PlainLabel(t.nwPerCurrency(), m_totals);
    title->setObjectName(QStringLiteral("nwPerCurrencyTitle"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px; font-weight: 800;").arg(AppColors::css(AppColors::darkText)));
    column->addWidget(title);

    m_totalRows = new NetWorthCurrencyTotalRows(this);
    // The card callback captures the row model alone, so it does not depend on the page pointer.
    NetWorthCurrencyTotalRows *rows = m_totalRows;
    auto *cards = new RecordCardsModel(rows, [rows](int row) { return nwCurrencyTotalCard(rows->rowAt(row)); }, this);
    m_totalsList = new RecordListArea(nullptr, cards, t.nwEmptySection(), m_totals);
    m_totalsList->setObjectName(QStringLiteral("nwTotalsList"));
    m_totalsList->setColumnHeadings(t.dcCurrency(), QString());
    column->addWidget(m_totalsList, 1);
    m_grandTotal = new NetWorthFooterTotal(t.nwGrandTotal(), true, m_totals);
    m_grandTotal->setObjectName(QStringLiteral("nwGrandTotal"));
    column->addWidget(m_grandTotal);
    return m_totals;
}

// One list serves three tabs. Rows, cards and the total below are set by renderAccounts for the
// current tab, and a tapped row is looked up again in the same row model by openAccountAt.
QWidget *NetWorthPage::buildAccounts()
{
    const AppLocalizations &t = AppLocalizations::of();
    m_accounts = new QWidget;
    m_accounts->setObjectName(QStringLiteral("nwAccounts"));
    auto *column = new QVBoxLayout(m_accounts);
    column->setContentsMargins(12, 6, 12, 12);
    column->setSpacing(8);
    m_accountRows = new NetWorthAccountRows(this);
    NetWorthAccountRows *rows = m_accountRows;
    const QPointer<NetWorthController> c = m_controller;
    // The card is made from the row and from the controller's state at the time of formatting.
    // renderAccounts therefore has to reformat the cards when that state changes while the rows
    // stay the same.
    m_accountCards = new RecordCardsModel(rows, [rows, c](int row) {
        const NetWorthAccountRow account = rows->rowAt(row);
        // With the controller gone, a card can still show the account's name, which is in the row
        // itself.
        if (!c) {
            RecordCard card;
            card.title = account.name;
            return card;
        }
        // The last argument is true for the customers tab only, so the same account row can give a
        // different card on the banks and cashes tabs.
        return nwAccountCard(account, *c, c->tab() == NetWorthController::customersTab);
    }, this);
    m_accountList = new RecordListArea(nullptr, m_accountCards, t.nwEmptySection(), m_accounts);
    m_accountList->setObjectName(QStringLiteral("nwAccountList"));
    m_accountList->setColumnHeadings(t.homeAccount(), t.dcGroup());
    connect(m_accountList, &RecordListArea::rowTapped, this, &NetWorthPage::openAccountAt);
    column->addWidget(m_accountList, 1);
    m_accountBase = new NetWorthFooterTotal(t.nwBaseTotal(), false, m_accounts);
    m_accountBase->setObjectName(QStringLiteral("nwAccountBaseTotal"));
    column->addWidget(m_accountBase);
    return m_accounts;
}

// Stacks the currency list, two totals and the export buttons. The list has its own error state
// with a retry, so a failed performance load can be shown here while the account tabs keep
// working.
QWidget *NetWorthPage::buildPerformance()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<NetWorthController> c = m_controller;
    m_performance = new QWidget;
    m_performance->setObjectName(QStringLiteral("nwPerformance"));
    auto *column = new QVBoxLayout(m_performance);
    column->setContentsMargins(12, 6, 12, 12);
    column->setSpacing(8);
    m_perfRows = new NetWorthPerformanceRows(this);
    NetWorthPerformanceRows *rows = m_perfRows;
    auto *cards = new RecordCardsModel(rows, [rows](int row) { return nwPerformanceCard(rows->rowAt(row)); }, this);
    m_perfList = new RecordListArea(nullptr, cards, t.emptyList(), m_performance);
    m_perfList->setObjectName(QStringLiteral("nwPerformanceList"));
    m_perfList->setColumnHeadings(t.dcCurrency(), QString());
    // Retry runs the page's whole load, the same one as the update chip and the error body.
    connect(m_perfList, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->load());
    });
    column->addWidget(m_perfList, 1);
    m_perfInBase = new NetWorthFooterTotal(t.nwInBase(), false, m_performance);
    m_perfInBase->setObjectName(QStringLiteral("nwPerformanceInBase"));
    column->addWidget(m_perfInBase);
    m_perfResult = new NetWorthFooterTotal(t.nwTodayPerf(), true, m_performance);
    m_perfResult->setObjectName(QStringLiteral("nwPerformanceResult"));
    column->addWidget(m_perfResult);
    m_perfButtons = new QWidget(m_performance);
    auto *buttons = new QHBoxLayout(m_perfButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_perfExcel = nwOutlinedButton(QStringLiteral("nwPerformanceExcel"), t.dcExportExcel(),
                                   QStringLiteral("table_chart"), m_perfButtons);
    connect(m_perfExcel, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->exportPerf(AppLocalizations::of(), 0));
    });
    buttons->addWidget(m_perfExcel);
    m_perfPrint = nwOutlinedButton(QStringLiteral("nwPerformancePrint"), t.plPrint(), QStringLiteral("picture_as_pdf"),
                                   m_perfButtons);
    // Uses the same export call as the Excel button and differs in the last argument: 0 there, 1
    // here.
    connect(m_perfPrint, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->exportPerf(AppLocalizations::of(), 1));
    });
    buttons->addWidget(m_perfPrint);
    buttons->addStretch(1);
    // Of equal width, each as wide as the wider one's text.
    const int width = qMax(m_perfExcel->sizeHint().width(), m_perfPrint->sizeHint().width()) + 24;
    // With size hints of 90 and 120, both buttons get a minimum of 120 + 24 = 144.
    m_perfExcel->setMinimumWidth(width);
    m_perfPrint->setMinimumWidth(width);
    column->addWidget(m_perfButtons);
    return m_performance;
}

void NetWorthPage::installShortcuts()
{
    const AppLocalizations &t = AppLocalizations::of();
    const auto shortcut = [this](const QKeySequence &key, auto onKey) {
        auto *s = new QShortcut(key, this);
        // The key works only while the focus is on this page or a widget inside it, so the same
        // key stays free for other pages in the window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, onKey);
        return s;
    };
    // Shows the key in the chip's tool tip and makes it press the chip. The helper is captured by
    // reference, which holds because pressing is called only within this method; the stored
    // handler captures just the chip.
    const auto pressing = [this, &shortcut](ActionChip *chip, const QKeySequence &key) {
        nwShowKey(chip->button(), chip->label(), key);
        // The key clicks the real button rather than calling the action, so a hidden or disabled
        // chip ignores it too. Ctrl+D thus does nothing outside the performance tab, where render
        // hides the daily trades chip.
        shortcut(key, [chip] {
            if (chip->isVisible() && chip->button()->isEnabled())
                chip->button()->click();
        });
    };
    pressing(m_share, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    pressing(m_export, QKeySequence(Qt::CTRL | Qt::Key_E));
    // F5 is the page's refresh, which runs the same load.
    nwShowKey(m_reload->button(), m_reload->label(), QKeySequence(Qt::Key_F5));
    pressing(m_dailyTrades, QKeySequence(Qt::CTRL | Qt::Key_D));
    // Ctrl+1 to Ctrl+5: the tabs in their order.
    for (int i = 0; i < 5; ++i) {
        // The number counts the visible tabs, not the tab ids: with three tabs visible, Ctrl+3
        // opens the last and Ctrl+4 does nothing. The list is read at each press because it can
        // change after the page is built.
        shortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), [this, i] {
            if (m_controller && i < m_controller->visibleTabIds().size())
                m_controller->setTab(m_controller->visibleTabIds().at(i));
        });
    }
    // The filter bar is hidden on the performance tab, and focus must not go to a field the user
    // cannot see.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        if (m_search && m_filterBar->isVisible())
            m_search->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    });
    // Alt with the arrow that points back or forward in the page's reading direction.
    const bool rtl = QGuiApplication::isRightToLeft();
    const QKeySequence back(Qt::ALT | (rtl ? Qt::Key_Right : Qt::Key_Left));
    const QKeySequence forward(Qt::ALT | (rtl ? Qt::Key_Left : Qt::Key_Right));
    nwShowKey(m_previousDay, t.nwPrevDay(), back);
    nwShowKey(m_nextDay, t.nwNextDay(), forward);
    // Days can be changed only while the date bar shows, which render allows on the performance
    // tab alone.
    shortcut(back, [this] {
        if (m_dateBar->isVisible())
            m_previousDay->click();
    });
    shortcut(forward, [this] {
        if (m_dateBar->isVisible())
            m_nextDay->click();
    });
}

QWidget *NetWorthPage::currentBody() const
{
    return m_stack->currentWidget();
}

bool NetWorthPage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

// Gives the error body only while it is the one shown, and null otherwise, so callers have to test
// the result.
SystemErrorBody *NetWorthPage::errorBody() const
{
    return m_stack->currentWidget() == m_error ? m_error : nullptr;
}

// Redraws everything from the controller and may be run at any time; without a controller it
// leaves the page as built. No state of its own decides what is shown: tab, switches, date and
// lists are read anew on each run.
void NetWorthPage::render()
{
    NetWorthController *c = m_controller;
    if (!c)
        return;
    // The tab the user may no longer see falls back first; its change renders again.
    const int tabBefore = c->tab();
    c->ensureValidTab();
    if (c->tab() != tabBefore)
        return;
    const int tab = c->tab();
    renderTabs();
    // The filter bar and the date bar take turns: search and hide-zero serve the account lists,
    // the date and its switch the performance tab.
    m_filterBar->setVisible(tab != NetWorthController::performanceTab);
    m_dateBar->setVisible(tab == NetWorthController::performanceTab);
    m_dailyTrades->setVisible(tab == NetWorthController::performanceTab);
    m_hideZero->setValue(c->hideZero());
    m_ignoreOld->setValue(c->ignoreOldBalance());
    m_date->setValue(c->perfDate());
    m_progress->setVisible(c->loading());

    // Looks at the full lists, not the filtered ones. A search without a match therefore leaves
    // the account list with its empty text and does not bring up the loading or error body.
    const bool noAccounts = c->customers().isEmpty() && c->banks().isEmpty() && c->cashes().isEmpty();
    // All three bodies are refreshed whatever the tab, before the stack switches, so the one that
    // comes up already holds current figures.
    renderTotals();
    renderAccounts();
    renderPerformance();
    // The order of the cases is the priority. The loading body appears only when there is nothing
    // at all to show; a reload over existing rows keeps them visible, with the thin progress bar
    // above. The error body in turn needs all account lists to be empty, so a failed reload does
    // not hide accounts already loaded.
    if (c->loading() && noAccounts && c->perfRows().isEmpty()) {
        m_stack->setCurrentWidget(m_loading);
    } else if (!c->error().isEmpty() && noAccounts) {
        m_error->messageLabel()->setText(c->errorBody());
        m_stack->setCurrentWidget(m_error);
    } else if (tab == NetWorthController::performanceTab) {
        m_stack->setCurrentWidget(m_performance);
    } else if (tab == NetWorthController::customersTab || tab == NetWorthController::banksTab
               || tab == NetWorthController::cashesTab) {
        m_stack->setCurrentWidget(m_accounts);
    } else {
        // Any tab id not named above shows the totals, which matches the label renderTabs gives
        // such an id.
        m_stack->setCurrentWidget(m_totals);
    }
}

void NetWorthPage::renderTabs()
{
    NetWorthController *c = m_controller;
    const QList<int> ids = c->visibleTabIds();
    // The bar is rebuilt only when the set or order of tabs changes, or on the first run when
    // there is none. Otherwise the same bar stays and just gets its selection updated.
    if (ids != m_tabIds || !m_tabBar) {
        m_tabIds = ids;
        const AppLocalizations &t = AppLocalizations::of();
        QList<OpsChoiceBar::Option> options;
        for (const int id : ids) {
            const QString label = id == NetWorthController::customersTab  ? t.customers()
                                  : id == NetWorthController::banksTab     ? t.banks()
                                  : id == NetWorthController::cashesTab    ? t.nwCashesTab()
                                  : id == NetWorthController::performanceTab ? t.nwDashboardTab()
                                                                             : t.nwTotalsTab();
            options.append({label, id});
        }
        const QPointer<NetWorthController> guard = c;
        auto *bar = new OpsChoiceBar(options, c->tab(), [guard](const QVariant &id) {
            if (guard)
                guard->setTab(id.toInt());
        }, true, m_tabHolder);
        bar->setObjectName(QStringLiteral("nwTabs"));
        // Deleted later, not at once: a click on the old bar can lead through setTab and render
        // back to here, while that bar's own callback is still running.
        if (m_tabBar)
            m_tabBar->deleteLater();
        m_tabHolder->layout()->addWidget(bar);
        m_tabBar = bar;
    }
    // Also needed when the bar was not rebuilt, because the tab can change without a click on it,
    // by Ctrl and a number or by the fallback in render.
    m_tabBar->setSelected(c->tab());
}

void NetWorthPage::renderTotals()
{
    NetWorthController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const FigureTotal customers = c->customersBaseTotal();
    const FigureTotal banks = c->banksBaseTotal();
    const FigureTotal cashes = c->cashesBaseTotal();
    // The counts are of the full lists, as search and hide-zero narrow only the filtered lists on
    // the account tabs.
    m_stats[0]->set(figureTotalText(customers), nwAccountsText(t, c->customers().size()), figureTotalNote(customers));
    m_stats[1]->set(figureTotalText(banks), nwAccountsText(t, c->banks().size()), figureTotalNote(banks));
    m_stats[2]->set(figureTotalText(cashes), nwAccountsText(t, c->cashes().size()), figureTotalNote(cashes));
    const QList<NetWorthCurrencyTotal> lines = c->currencyTotals();
    m_totalRows->setRows(lines);
    m_totalsList->showState(lines.isEmpty() ? ServerListModel::State::empty : ServerListModel::State::rows);
    m_grandTotal->setAmount(c->grandBaseTotal());
}

// Fills the shared accounts body for the current tab. On the totals and performance tabs no case
// matches, so the list is emptied and its total hidden until an account tab is chosen.
void NetWorthPage::renderAccounts()
{
    NetWorthController *c = m_controller;
    QList<NetWorthAccountRow> rows;
    FigureTotal base;
    switch (c->tab()) {
    case NetWorthController::customersTab:
        // The rows are the filtered ones but the total is the group's own, asked for separately,
        // so it is not summed from the rows on view.
        rows = c->filteredCustomers();
        base = c->customersBaseTotal();
        break;
    case NetWorthController::banksTab:
        rows = c->filteredBanks();
        base = c->banksBaseTotal();
        break;
    case NetWorthController::cashesTab:
        rows = c->filteredCashes();
        base = c->cashesBaseTotal();
        break;
    default:
        break;
    }
    // What every card reads beside its row: the tab, hide-zero and the currency labels.
    QStringList look{QString::number(c->tab()), c->hideZero() ? QStringLiteral("1") : QStringLiteral("0")};
    // Each currency adds its id and label: with hide-zero on and currency 5 labelled USD, the key
    // ends in |1|5=USD. A renamed label thus changes the key even if no row did.
    for (const LookupItem &currency : c->currencies())
        look << QString::number(currency.id) + QLatin1Char('=') + currency.label;
    const QString lookKey = look.join(QLatin1Char('|'));
    m_accountRows->setRows(rows);
    // The row model is given only the rows, so a change in what the cards read beside them has to
    // be announced here. Comparing keys avoids formatting all cards again on every render.
    if (lookKey != m_accountLook) {
        m_accountLook = lookKey;
        m_accountCards->reformat();
    }
    m_accountList->showState(rows.isEmpty() ? ServerListModel::State::empty : ServerListModel::State::rows);
    m_accountBase->setVisible(!rows.isEmpty());
    m_accountBase->setAmount(base);
}

void NetWorthPage::renderPerformance()
{
    NetWorthController *c = m_controller;
    m_perfRows->setRows(c->perfRows());
    const bool hasRows = !c->perfRows().isEmpty();
    // The error takes the list's place only when there are no rows; rows that are already there
    // stay visible even if an error is set.
    if (!c->perfError().isEmpty() && !hasRows)
        m_perfList->showState(ServerListModel::State::error, c->perfError());
    else
        m_perfList->showState(hasRows ? ServerListModel::State::rows : ServerListModel::State::empty);
    // Totals and export buttons make sense only beside rows, so all three go together. The amounts
    // are still set while hidden and are current when the rows return.
    m_perfInBase->setVisible(hasRows);
    m_perfResult->setVisible(hasRows);
    m_perfButtons->setVisible(hasRows);
    m_perfInBase->setAmount(c->perfTotalBase());
    m_perfResult->setAmount(c->perfTotalPnL());
}

// Passes the tapped account to the controller with a ledger and a subsidiary chosen by the tab. A
// row outside the model is ignored, since the list may have changed since the tap.
void NetWorthPage::openAccountAt(int row)
{
    NetWorthController *c = m_controller;
    if (!c || row < 0 || row >= m_accountRows->rowCount())
        return;
    const NetWorthAccountRow account = m_accountRows->rowAt(row);
    // These defaults hold for the cashes tab. Customers replace both numbers, while banks keep
    // ledger 21 and change only the fallback.
    qint64 ledger = 21;
    qint64 fallbackSubsidiary = 2;
    if (c->tab() == NetWorthController::customersTab) {
        ledger = 32;
        fallbackSubsidiary = 1;
    } else if (c->tab() == NetWorthController::banksTab) {
        fallbackSubsidiary = 3;
    }
    // The account's own subsidiary wins, and 0 means it has none: a bank account with subsidiary 7
    // opens with 21 and 7, one with 0 opens with 21 and 3.
    c->openAccount(account, ledger, account.subsidiaryId != 0 ? account.subsidiaryId : fallbackSubsidiary);
}
