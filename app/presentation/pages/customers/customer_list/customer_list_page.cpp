/*
 * Builds the customer list screen and keeps it in step with its controller. The constructor wires
 * the search, toolbar, cards, footer and header actions once; after that each changed() signal
 * runs render(), which syncs the row model, picks the loading, error or rows body and redraws the
 * footer on a new filter revision. Taps travel the other way, from a card's button through
 * onButton() to the controller. Two row numbers are in use: the position among the filtered rows,
 * which the list works with, and the index into the controller's rows, which m_model translates
 * to.
 */
#include "presentation/pages/customers/customer_list/customer_list_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/common/customer_page_parts.h"
#include "presentation/pages/customers/common/filtered_rows_model.h"
#include "presentation/pages/customers/customer_list/customer_list_controller.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace {
const QString kCustomerListPageResource = QStringLiteral("customerList");
} // namespace

// A controller passed in is used as it is; without one, plCtrl() supplies it, given a factory to
// make one. The pointer is guarded, so later methods test it before use.
CustomerListPage::CustomerListPage(CustomerListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller ? controller
                              : plCtrl<CustomerListController>([] { return new CustomerListController(); }))
{
    const AppLocalizations &t = AppLocalizations::of();
    CustomerListController *c = m_controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(8);

    // The field works on the controller's own text object, so typing reaches the filter without a
    // connection made here.
    m_search = customerSearchField(t.clSearchHint(), c->searchField());
    m_search->setObjectName(QStringLiteral("customerSearch"));
    column->addWidget(m_search);

    QPointer<CustomerListPage> self(this);
    // The filter panel is built when this callback runs, so its switches start from the current
    // values. Without the page the callback still returns an empty widget, because its caller
    // expects one.
    m_toolbar = new FilterToolbar(c->filterSummary(t), [self] { return self ? self->buildFilters() : new QWidget; },
                                         [self] {
                                             if (self && self->m_controller)
                                                 fireAndForget(self->m_controller->load());
                                         },
                                         c->loading(), 0.82);
    column->addWidget(m_toolbar);

    const QPointer<CustomerListController> guard(c);
    // The model gets both the indexes and their revision through these callbacks; with the
    // controller gone they give an empty list and 0.
    m_model = new FilteredRowsModel([guard] { return guard ? guard->filteredIndexes() : QList<int>(); },
                                    [guard] { return guard ? guard->filterRevision() : 0; }, this);
    // The row passed to cardAt() is a position among the filtered rows and must be translated
    // before it is used on the controller's lists.
    m_cards = new RecordCardsModel(m_model, [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.clEmpty());
    m_area->setColumnHeadings(AppLocalizations::of().homeCustomer(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("customerList"));
    m_area->attachSearchBox(m_search->lineEdit(), {});
    connect(m_area, &RecordListArea::rowButton, this, &CustomerListPage::onButton);
    // Retrying runs only the report load, not the whole bootstrap, so the currency list is not
    // fetched again.
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->load());
    });
    column->addWidget(m_area, 1);

    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("customerListFooter"));
    m_footerColumn = new QVBoxLayout(m_footer);
    m_footerColumn->setContentsMargins(0, 0, 0, 8);
    m_footerColumn->setSpacing(6);
    column->addWidget(m_footer);

    // This load is awaited, unlike the toolbar's, so the scaffold's task ends when the report is
    // in.
    m_scaffold = new SystemPageScaffold(t.homeCustomerList(), body, buildActions(), [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->load();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    connect(c, &PageController::changed, this, &CustomerListPage::render);
    // Signals sent before the connection were missed, and the controller may already be loading or
    // hold rows, so the first drawing is done by hand.
    render();
    m_search->lineEdit()->setFocus();
}

QList<QWidget *> CustomerListPage::buildActions()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<CustomerListController> c(m_controller);
    // Turns a controller method into a click handler. The guarded pointer is tested at each click,
    // so a button that outlives the controller does nothing.
    const auto run = [c](void (CustomerListController::*action)()) {
        return [c, action] {
            if (c)
                (c.data()->*action)();
        };
    };

    QToolButton *subsidiary = customerHeaderButton(QStringLiteral("account_tree"), t.clSubsidiaryLedger(),
                                                   QStringLiteral("subsidiary"));
    connect(subsidiary, &QToolButton::clicked, this, run(&CustomerListController::openSubsidiaryLedger));

    QToolButton *print = customerHeaderButton(QStringLiteral("print"), t.plPrint(), QStringLiteral("print"));
    m_printMenu = new QMenu(print);
    m_printMenu->setObjectName(QStringLiteral("customerPrintMenu"));
    const QList<QPair<QString, QString>> variants{{QStringLiteral("all"), t.clPrintAll()},
                                                  {QStringLiteral("inBase"), t.clPrintInBase()},
                                                  {QStringLiteral("ignored"), t.clPrintIgnored()}};
    for (const auto &variant : variants) {
        // This string is the mode that printRows() compares and also the action's object name, so
        // it must stay untranslated; only the second half of the pair is shown.
        const QString mode = variant.first;
        QAction *item = m_printMenu->addAction(variant.second);
        item->setObjectName(mode);
        connect(item, &QAction::triggered, this, [c, mode] {
            if (c)
                fireAndForget(c->printVariant(AppLocalizations::of(), mode));
        });
    }
    print->setMenu(m_printMenu);
    // Pressing the button opens the menu directly, so no clicked handler is connected: a print
    // needs a variant.
    print->setPopupMode(QToolButton::InstantPopup);
    print->setShortcut(QKeySequence::Print);

    QToolButton *rates = customerHeaderButton(QStringLiteral("currency_exchange"), t.clManualRate(),
                                              QStringLiteral("rates"));
    connect(rates, &QToolButton::clicked, this, run(&CustomerListController::openManualRates));

    QToolButton *excel = customerHeaderButton(QStringLiteral("download"), t.plExportExcel(), QStringLiteral("export"));
    connect(excel, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->exportExcel(AppLocalizations::of()));
    });

    QToolButton *add = customerHeaderButton(QStringLiteral("person_add"), t.clNewCustomer(),
                                            QStringLiteral("newCustomer"));
    add->setShortcut(QKeySequence::New);
    connect(add, &QToolButton::clicked, this, run(&CustomerListController::newCustomer));

    // Keeps the bare buttons for action(), while the returned list holds the widgets to place.
    // Three buttons sit inside a permission gate there; print and rates are placed as they are.
    m_actions = {subsidiary, print, rates, excel, add};
    return {new PermissionGate(kCustomerListPageResource, QStringLiteral("determinedDepartment"), subsidiary), print, rates,
            new PermissionGate(kCustomerListPageResource, QStringLiteral("excel"), excel),
            new PermissionGate(kCustomerListPageResource, QStringLiteral("newCustomer"), add)};
}

QToolButton *CustomerListPage::action(const QString &name) const
{
    for (QToolButton *button : m_actions) {
        if (button->objectName() == name)
            return button;
    }
    // An unknown name gives null, so callers have to test the result.
    return nullptr;
}

QWidget *CustomerListPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<CustomerListController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("customerFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    // The body is returned even without a controller, only without switches.
    if (!c)
        return body;
    // Title, current value and setter travel together, so a new switch needs one entry here. The
    // values are a snapshot from the moment the panel is built.
    const QList<std::tuple<QString, bool, void (CustomerListController::*)(bool)>> switches{
        {t.clHideWithoutBalance(), c->hideWithoutBalance(), &CustomerListController::setHideWithoutBalance},
        {t.clShowEmptyAccounts(), c->showEmptyAccounts(), &CustomerListController::setShowEmptyAccounts},
        {t.clShowDetails(), c->showDetails(), &CustomerListController::setShowDetails},
        {t.clShowAllCurrencies(), c->showAllCurrencies(), &CustomerListController::setShowAllCurrencies},
    };
    for (const auto &[title, value, setter] : switches) {
        // The setter is copied into the capture by name because C++17 lambdas cannot capture a
        // structured binding directly. A flip goes straight to the controller, whose changed()
        // signal redraws the list; there is no apply step.
        auto *tile = new SystemSwitchTile(title, value, [c, setter = setter](bool on) {
            if (c)
                (c.data()->*setter)(on);
        });
        column->addWidget(tile);
    }
    column->addStretch(1);
    return body;
}

void CustomerListPage::render()
{
    if (!m_controller)
        return;
    const CustomerListController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // When the sync finds no new rows, the cards are still formatted again. Opening a card needs
    // this, since toggleExpand() leaves the filter revision as it was.
    if (!m_model->sync())
        m_cards->reformat();
    const bool noRows = c->rows().isEmpty();
    // Loading and error take over the page only when there is nothing to show. A reload with 40
    // rows keeps those 40 on screen and marks the toolbar as loading; a first load shows the
    // loading body.
    const bool loadingBody = c->loading() && noRows;
    const bool errorBody = !loadingBody && !c->error().isEmpty() && noRows;
    if (loadingBody)
        m_area->showState(ServerListModel::State::loading);
    else if (errorBody)
        m_area->showState(ServerListModel::State::error, c->error());
    else
        m_area->showState(ServerListModel::State::rows);
    // The loading and error bodies stand alone.
    m_search->setVisible(!loadingBody && !errorBody);
    m_toolbar->setVisible(!loadingBody && !errorBody);
    // Updated even while the toolbar is hidden, so it is current when it comes back.
    m_toolbar->setSummary(c->filterSummary(t));
    m_toolbar->setLoading(c->loading());
    renderFooter();
}

void CustomerListPage::renderFooter()
{
    const CustomerListController *c = m_controller;
    // The totals depend on the filtered rows and active currencies alone, so an equal revision
    // means the footer is still right and opening a card does not rebuild it. The flag covers the
    // first call, when no earlier drawing exists to compare with.
    if (m_footerDrawn && m_footerRevision == c->filterRevision())
        return;
    m_footerDrawn = true;
    m_footerRevision = c->filterRevision();
    // Emptied before refilling, or each redraw would add another chip and another set of totals
    // below the old ones.
    clearCustomerLayout(m_footerColumn);
    const int count = int(c->filteredIndexes().size());
    // With no customers the footer stays hidden and empty. The revision is already stored, so
    // repeated renders do not come back here.
    m_footer->setVisible(count > 0);
    if (count == 0)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    m_footerColumn->addWidget(plCountChip(t, count), 0, Qt::AlignLeading);
    m_footerColumn->addWidget(reportFooterTotals(c->footerTotals(t)));
}

QVariantMap CustomerListPage::rowAt(int row) const
{
    if (!m_controller)
        return {};
    // value() gives an empty map for an index out of range. The controller then finds no account
    // id in it and opens nothing.
    return m_controller->rows().value(m_model->sourceRow(row));
}

RecordCard CustomerListPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller)
        return card;
    const CustomerListController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // The source index reads the controller's lists; the filtered position is kept only for the
    // card key. Mixing them up would show one customer's name with another's balance.
    const int source = m_model->sourceRow(row);
    const QVariantMap customer = c->rows().value(source);
    const auto text = [&customer](const char *key) { return systemStr(customer.value(QString::fromLatin1(key))); };
    const double base = c->baseBalanceAt(source);

    card.title = text("detailName");
    QStringList subtitle{text("detailId")};
    if (c->showDetails()) {
        // Empty fields are skipped, so the joined subtitle has no doubled separators.
        for (const QString &extra : {text("phone"), text("idCode")}) {
            if (!extra.isEmpty())
                subtitle << extra;
        }
    }
    card.subtitle = subtitle.join(itemSeparator());
    card.subtitleLeftToRight = true;
    card.amount = plMoney(base);
    card.amountTone = customerAmountTone(base);
    card.amountBold = true;
    // The card itself does not react to a tap; its actions are on the buttons added below.
    card.tappable = false;
    card.lines.append(RecordCardLine{t.clBaseTotal() + QStringLiteral(" (") + CustomersScope::baseCurrencySymbol()
                                         + QLatin1Char(')'),
                                     plMoney(base), true, customerAmountTone(base), t.clBaseTotal(), {}});
    if (c->showDetails()) {
        if (!text("phone").isEmpty())
            card.lines.append(RecordCardLine{t.dcPhone(), text("phone"), true, CardTone::neutral});
        if (!text("idCode").isEmpty())
            card.lines.append(RecordCardLine{t.clIdCode(), text("idCode"), true, CardTone::neutral});
    }

    // Built from the same customer and filtered position as in onButton(), otherwise the button
    // would open a different card.
    const qint64 key = CustomerListController::cardKey(customer, row);
    const bool open = c->isExpanded(key);
    if (open) {
        int shown = 0;
        for (const LookupItem &currency : c->activeCurrencies()) {
            const double balance = LedgerBalances::balanceIn(c->balancesAt(source), currency.id);
            // A currency can be active because of another customer's balance, so a zero here is
            // left out unless all currencies are asked for.
            if (balance == 0 && !c->showAllCurrencies())
                continue;
            // The mark replaces the sign: -75 shows as 75 with the creditor mark, and an exact 0
            // gets no mark.
            QString value = moneyText(std::abs(balance));
            if (balance > 0)
                value += QLatin1Char(' ') + t.plDebtorShort();
            else if (balance < 0)
                value += QLatin1Char(' ') + t.plCreditorShort();
            card.lines.append(RecordCardLine{currency.label, value, true, customerAmountTone(balance)});
            ++shown;
        }
        // An open card without balances gets a dash, so the tap still has a visible result.
        if (shown == 0)
            card.lines.append(RecordCardLine{t.clCurrencies(), QStringLiteral("\u2014"), false, CardTone::muted});
    }

    RecordCardButton currencies{QStringLiteral("currencies"), t.clCurrencies(),
                                open ? QStringLiteral("expand_less") : QStringLiteral("expand_more")};
    currencies.tooltip = t.clCurrencies();
    card.buttons.append(currencies);
    // The statement stands behind its permission: hidden at level 2, inert at 1.
    const int statementLevel = PermissionGate::levelOf(kCustomerListPageResource, QStringLiteral("statement"));
    // Hiding leaves the button out of the list altogether, so button positions vary and a press is
    // recognised by its id.
    if (statementLevel != 2) {
        RecordCardButton statement{QStringLiteral("statement"), t.clStatement(), QStringLiteral("receipt_long")};
        statement.enabled = statementLevel != 1;
        card.buttons.append(statement);
    }
    card.buttons.append(RecordCardButton{QStringLiteral("account"), t.homeAccount(), QStringLiteral("person")});
    return card;
}

void CustomerListPage::onButton(int row, const QString &id)
{
    if (!m_controller)
        return;
    const QVariantMap customer = rowAt(row);
    // These ids must match the ones given to the buttons in cardAt(); an id not listed does
    // nothing.
    if (id == QLatin1String("currencies"))
        m_controller->toggleExpand(CustomerListController::cardKey(customer, row));
    else if (id == QLatin1String("statement"))
        m_controller->openStatement(customer);
    else if (id == QLatin1String("account"))
        m_controller->openDetails(customer);
}
