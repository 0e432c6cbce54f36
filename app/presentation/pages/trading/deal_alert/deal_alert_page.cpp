/*
 * Builds the deal list screen and keeps its widgets in step with a DealAlertPageController. The
 * constructor assembles the quick buttons, search row, placeholders and list once; afterwards the
 * controller's changed signal drives render(), which picks what is visible from the loading flags.
 * Card buttons, row taps and the buttons beside the search meet in onCardButton(), which shares,
 * refetches or opens the deal at a row of the controller's list. Paging has two triggers: the list
 * nearing its end, and fillView(), which asks for more while the loaded rows leave nothing to
 * scroll. Without a controller no list area exists and the placeholders stay up.
 */
#include "presentation/pages/trading/deal_alert/deal_alert_page.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"
#include "presentation/pages/trading/deal_alert/item_deal.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/custom_text_field.h"
#include "presentation/widgets/overlays/item_shimmer.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/utils.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The label is a pointer to a member function, so the text is looked up when the bar is built, in
// the language then current, and not at static initialisation.
struct DeskQuickNew
{
    QString (AppLocalizations::*label)() const;
    VoucherTypes::Code type;
};

// Buttons appear in this order. Each code must be one VoucherTypes::find() knows, because
// buildQuickBar() dereferences the result directly.
const DeskQuickNew kDeskQuickNew[] = {
    {&AppLocalizations::homeSell, VoucherTypes::trade},
    {&AppLocalizations::homeCashBuySell, VoucherTypes::cashTrade},
    {&AppLocalizations::homeDoubleBuySell, VoucherTypes::doubleBuySell},
};

// Level 0 shows and opens a quick button, 2 hides it, and any other value shows it but refuses the
// click. With no PermissionService registered the level is 0, so the buttons show and open.
int deskMenuLevel(const QString &key)
{
    if (!getIt.isRegistered<PermissionService>())
        return 0;
    return getIt.get<PermissionService>()->getPermission(key, QStringLiteral("menu"));
}

// The small outlined button of the quick-new bar.
QPushButton *deskQuickButton(const QString &label)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    // %2 stands twice in the sheet and the one argument fills both places, so the focus border
    // takes the text colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; font-size: 12pt;"
                                         " border: 1px solid %3; border-radius: 10px; padding: 6px 12px; }"
                                         "QPushButton:focus { border: 2px solid %2; }")
                              .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::primaryBlue),
                                   AppColors::css(AppColors::primaryBlue, 0.35)));
    return button;
}

// A deal without a regType is opened with the route of a plain trade.
QString deskDealRoute(const DealsData &deal)
{
    return VoucherTypes::tradeOf(int(deal.regType.value_or(VoucherTypes::trade))).route;
}
} // namespace

// The order matters: the search field must exist before the buttons that copy its height, and
// render() must come last because it touches the search panel, list stack, indicator and deal
// buttons. The controller is held in a QPointer, so the page tolerates it being null or destroyed
// earlier.
DealAlertPage::DealAlertPage(DealAlertPageController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &loc = AppLocalizations::of();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_quickBar = buildQuickBar();
    column->addWidget(m_quickBar);

    // The search is a field with its button beside it, as on any desktop list.
    m_searchPanel = new QWidget;
    auto *search = new QHBoxLayout(m_searchPanel);
    search->setContentsMargins(12, 4, 12, 4);
    search->setSpacing(8);
    m_searchField = new CustomTextField(m_controller ? m_controller->searchController() : nullptr, loc.search(),
                                        AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey));
    search->addWidget(m_searchField, 1);
    m_searchButton = new QPushButton(loc.search());
    m_searchButton->setObjectName(QStringLiteral("dealSearchButton"));
    m_searchButton->setProperty("kitButton", QStringLiteral("filled"));
    // Inside a dialog an auto-default button would also be pressed by Enter; this keeps it to its
    // own clicks and keys.
    m_searchButton->setAutoDefault(false);
    // As tall as the field it runs, and as wide as its word.
    m_searchButton->setFixedHeight(m_searchField->sizeHint().height());
    m_searchButton->setMinimumWidth(m_searchButton->fontMetrics().horizontalAdvance(loc.search()) + 40);
    // A click during a full load is ignored, so requests don't pile up.
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        if (m_controller && !m_controller->isLoading())
            fireAndForget(m_controller->fetchDeals(true));
    });
    search->addWidget(m_searchButton, 0, Qt::AlignVCenter);
    // A table's row has no buttons of its own: the deal the keyboard is on
    // is shared, refreshed or opened from here.
    m_dealActions = new QWidget;
    m_dealActions->setObjectName(QStringLiteral("dealActions"));
    auto *actions = new QHBoxLayout(m_dealActions);
    actions->setContentsMargins(16, 0, 0, 0);
    actions->setSpacing(8);
    m_shareButton = OpsFormShell::textButton(QStringLiteral("share"), loc.plShare(), QStringLiteral("dealShareButton"));
    m_refreshButton =
        OpsFormShell::textButton(QStringLiteral("refresh"), loc.udUpdateAll(), QStringLiteral("dealRefreshButton"));
    m_viewButton = new QPushButton(AppIcons::onFill(QStringLiteral("receipt_long")), loc.dtViewDocument());
    m_viewButton->setObjectName(QStringLiteral("dealViewButton"));
    m_viewButton->setProperty("kitButton", QStringLiteral("filled"));
    m_viewButton->setAutoDefault(false);
    m_viewButton->setFixedHeight(m_searchField->sizeHint().height());
    const QList<std::pair<QPushButton *, QString>> dealButtons{
        {m_shareButton, QStringLiteral("share")}, {m_refreshButton, QStringLiteral("refresh")},
        {m_viewButton, QStringLiteral("view")}};
    // The id is copied into each lambda because the list is local to the constructor. The row is
    // looked up at the click, not here, so the button acts on whichever deal is current then; a
    // row of -1 is dropped by onCardButton().
    for (const auto &[button, id] : dealButtons) {
        actions->addWidget(button, 0, Qt::AlignVCenter);
        connect(button, &QPushButton::clicked, this, [this, id = id] { onCardButton(currentTableRow(), id); });
    }
    search->addWidget(m_dealActions);
    // Stays hidden until render() finds the controller's searchReady() true.
    m_searchPanel->setVisible(false);
    column->addWidget(m_searchPanel);

    m_listStack = new QStackedWidget;
    m_placeholders = new QWidget;
    auto *shimmers = new QVBoxLayout(m_placeholders);
    for (int i = 0; i < 3; ++i)
        shimmers->addWidget(new ItemShimmer(160, QMargins(12, 6, 12, 6)));
    shimmers->addStretch(1);
    m_listStack->addWidget(m_placeholders);

    if (m_controller) {
        QPointer<DealAlertPageController> controller = m_controller;
        // The card is built on demand from the controller's list. The lambda holds its own
        // QPointer and checks the row, so a view that asks after the controller is gone, or for a
        // row the list no longer has, gets an empty card.
        m_cards = new RecordCardsModel(m_controller->dealsModel(), [controller](int row) {
            if (!controller || row < 0 || row >= controller->deals().size())
                return RecordCard{};
            const DealsData &deal = controller->deals().at(row);
            return ItemDeal::card(deal, AppLocalizations::of(), controller->digitsOf(deal));
        });
        m_cards->setParent(this);
        m_listArea = new RecordListArea(m_controller->dealsModel(), m_cards, loc.emptyList());
        m_listArea->setColumnHeadings(AppLocalizations::of().homeTradeSection(), AppLocalizations::of().homeDate());
        // From the table's width the deals are rows; their buttons are in
        // the row's menu (the context-menu key or a right click).
        m_listArea->setEmptyAction(loc.retry());
        connect(m_listArea, &RecordListArea::emptyActionTriggered, this, [this] {
            if (m_controller)
                fireAndForget(m_controller->fetchDeals(true));
        });
        connect(m_listArea, &RecordListArea::retryRequested, this, [this] {
            if (m_controller)
                fireAndForget(m_controller->fetchDeals(true));
        });
        connect(m_listArea, &RecordListArea::nearEnd, m_controller, &DealAlertPageController::controllerListener);
        // The zero timer puts the check off until control returns to the event loop, after the
        // other receivers of the same model signal have updated. Measured at once, the view could
        // still have its old rows. With the page as context, the call is dropped if the page is
        // destroyed first.
        const auto laterFill = [this] { QTimer::singleShot(0, this, &DealAlertPage::fillView); };
        connect(m_cards, &QAbstractItemModel::modelReset, this, laterFill);
        connect(m_cards, &QAbstractItemModel::rowsInserted, this, laterFill);
        connect(m_listArea, &RecordListArea::rowButton, this, &DealAlertPage::onCardButton);
        connect(m_listArea, &RecordListArea::rowTapped, this,
                [this](int row) { onCardButton(row, QStringLiteral("view")); });
        // The page's deal buttons follow the table and the row the keyboard is on.
        connect(m_listArea, &QStackedWidget::currentChanged, this, &DealAlertPage::renderDealActions);
        connect(m_cards, &QAbstractItemModel::modelReset, this, &DealAlertPage::renderDealActions);
        // Changed data can alter whether the current deal may be refreshed, even though the row
        // stays the same.
        connect(m_cards, &QAbstractItemModel::dataChanged, this, &DealAlertPage::renderDealActions);
        m_listStack->addWidget(m_listArea);
    }
    column->addWidget(m_listStack, 1);

    m_moreIndicator = new ActivityIndicator;
    column->addWidget(m_moreIndicator, 0, Qt::AlignHCenter);

    auto *scaffold = new SystemPageScaffold(loc.dealAlert(), body, {}, {}, this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scaffold);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &DealAlertPage::render);
    // Draws the state the controller already has, since changed is only heard from here on.
    render();
}

// Makes a button for each entry the user's menu level doesn't hide and hides the whole bar when
// none is left. It appends to m_quickButtons, so it is meant to run once per page.
QWidget *DealAlertPage::buildQuickBar()
{
    const AppLocalizations &loc = AppLocalizations::of();
    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->setSpacing(8);
    for (const DeskQuickNew &quick : kDeskQuickNew) {
        const VoucherType type = *VoucherTypes::find(quick.type);
        const QString key = type.permission;
        if (!_canSee(key))
            continue;
        // "Cash Buy & Sell": the "&" is text, not a mnemonic.
        QPushButton *button = deskQuickButton((loc.*quick.label)().replace(u'&', QStringLiteral("&&")));
        const QString route = type.route;
        // Route and key are captured by value because both are locals of the loop.
        connect(button, &QPushButton::clicked, this, [route, key] { _openCreate(route, key); });
        buttons->addWidget(button);
        m_quickButtons << button;
    }
    buttons->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("quickNewBar"));
    scroll->setWidget(row);
    // The row stretches to the bar's width when there is room; when the buttons need more, it
    // keeps its minimum and scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Must follow the loop, as the row's height hint depends on the buttons in it: a hint of 50
    // gives a bar 58 high.
    scroll->setFixedHeight(row->sizeHint().height() + 8);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#quickNewBar, QScrollArea#quickNewBar > QWidget > QWidget"
                                         " { background: %1; }")
                              .arg(AppColors::css(AppColors::slate700, 0.06)));
    scroll->setVisible(!m_quickButtons.isEmpty());
    return scroll;
}

bool DealAlertPage::showsPlaceholders() const
{
    return m_listStack->currentWidget() == m_placeholders;
}

// Runs on every changed signal, so it has to be repeatable: it sets each widget from the
// controller's present state, apart from the search focus, which is given once.
void DealAlertPage::render()
{
    // Also reached when the controller was destroyed after the page was built. Returning here
    // matters because m_listArea is null if there never was one.
    if (!m_controller) {
        m_listStack->setCurrentWidget(m_placeholders);
        m_moreIndicator->setVisible(false);
        return;
    }
    const bool ready = m_controller->searchReady();
    m_searchPanel->setVisible(ready);
    if (ready && !m_searchFocused) {
        // The search is the page's one field: it takes the keyboard once it shows.
        m_searchFocused = true;
        // The flag set above limits this to the first time; otherwise each later change would pull
        // the keyboard out of the table.
        m_searchField->setFocus();
    }
    m_listStack->setCurrentWidget(m_controller->isLoading() ? m_placeholders : static_cast<QWidget *>(m_listArea));
    // A full load already shows the placeholders, so the indicator is kept for further pages
    // alone.
    m_moreIndicator->setVisible(m_controller->isLoadingMore() && !m_controller->isLoading());
    renderDealActions();
}

// The table's index is mapped through its model to a source row, the numbering that onCardButton()
// and the controller's deals() use.
int DealAlertPage::currentTableRow() const
{
    if (!m_listArea || !m_listArea->isShowingTable())
        return -1;
    return m_listArea->tableModel()->sourceRow(m_listArea->table()->currentIndex());
}

void DealAlertPage::renderDealActions()
{
    // Cards carry their own buttons.
    const bool table = m_listArea && m_listArea->isShowingTable();
    // The table takes a new selection model with each model it is given.
    QItemSelectionModel *selection = table ? m_listArea->table()->selectionModel() : nullptr;
    // Connecting only when the selection model differs keeps one connection per model; without the
    // test each render would add another and every move of the current row would run this several
    // times. The QPointer turns null if the old model was deleted, and then there is nothing to
    // disconnect.
    if (selection != m_followedSelection) {
        if (m_followedSelection)
            disconnect(m_followedSelection, nullptr, this, nullptr);
        m_followedSelection = selection;
        if (selection)
            connect(selection, &QItemSelectionModel::currentChanged, this, &DealAlertPage::renderDealActions);
    }
    m_dealActions->setVisible(table);
    const int row = currentTableRow();
    // With 3 deals, row 2 is chosen, while 3 and -1 are not. The refresh line below relies on
    // this, since at() is only reached when chosen is true.
    const bool chosen = m_controller && row >= 0 && row < m_controller->deals().size();
    m_shareButton->setEnabled(chosen);
    m_viewButton->setEnabled(chosen);
    m_refreshButton->setEnabled(chosen && ItemDeal::canRefresh(m_controller->deals().at(row)));
}

// Shared end point for card buttons, row taps and the table's buttons. A row outside the list or
// an unknown id does nothing.
void DealAlertPage::onCardButton(int row, const QString &id)
{
    if (!m_controller || row < 0 || row >= m_controller->deals().size())
        return;
    // A copy, so the deal stays intact if the controller's list changes while the action runs.
    const DealsData deal = m_controller->deals().at(row);
    if (id == QLatin1String("share")) {
        fireAndForget(Utils::shareContent(ItemDeal::buildDealShareText(deal, AppLocalizations::of())));
    } else if (id == QLatin1String("refresh")) {
        // A deal without a number cannot be asked for by id, so no request is sent.
        if (const std::optional<qint64> number = ItemDeal::dealNumber(deal))
            fireAndForget(m_controller->fetchDealById(*number));
    } else if (id == QLatin1String("view")) {
        _openDeal(deal);
    }
}

// A taller page may show all its rows with space left over, so the fill check runs again, once the
// resize has been handled.
void DealAlertPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, &DealAlertPage::fillView);
}

// Works as a loop through the model: a page that arrives inserts rows, which schedules this again,
// until the list can scroll or the controller stops asking. For example, 5 rows of 100 in a view
// 800 high leave a scroll maximum of 0 and ask for more; 10 rows overflow it and end the loop.
void DealAlertPage::fillView()
{
    // While loading, empty or hidden, the view's scroll range says nothing about whether the deals
    // fill it.
    if (!m_controller || !m_listArea || m_controller->isLoading() || m_controller->deals().isEmpty()
        || !m_listArea->isVisible())
        return;
    // The scroll range as the deals now stand, not as the last delayed layout left it.
    QAbstractItemView *shown = m_listArea->isShowingTable() ? static_cast<QAbstractItemView *>(m_listArea->table())
                                                            : m_listArea->view();
    shown->doItemsLayout();
    // The controller asks only when a page is not on its way and the end is not reached.
    if (shown->verticalScrollBar()->maximum() == 0)
        m_controller->controllerListener();
}

// Only level 2 hides a button; at level 1 it is shown and _openCreate() answers the click with a
// warning.
bool DealAlertPage::_canSee(const QString &key)
{
    return deskMenuLevel(key) != 2;
}

void DealAlertPage::_openCreate(const QString &route, const QString &key)
{
    // The level is read again at the click, so a change since the bar was built takes effect.
    if (deskMenuLevel(key) != 0) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::warning);
        return;
    }
    Router::instance().toNamed(route);
}

void DealAlertPage::_openDeal(const DealsData &deal)
{
    const std::optional<qint64> number = ItemDeal::dealNumber(deal);
    // The empty case is tested first, so the number is only dereferenced when present. A missing
    // number, 0 or a negative one gives the warning and no navigation.
    if (!number || *number < 1) {
        Utils::showSnackBar(AppLocalizations::of().trNoTrades(), SnackBarType::warning);
        return;
    }
    Router::instance().toNamed(deskDealRoute(deal), QVariantMap{{QStringLiteral("number"), *number}});
}
