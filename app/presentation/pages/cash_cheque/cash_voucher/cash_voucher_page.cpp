/*
 * Builds the cash voucher form once and then brings it in line with the controller each time that
 * emits changed. One page serves both receiving and paying, with the controller's kind deciding
 * the banner's direction and whether the done switch exists. Text fields share the controller's
 * text controllers, while the selects, the date, the account tools and the action buttons sit in
 * slots that render() refills when their key changes. User choices go to the controller through
 * guarded callbacks, and its state comes back through render().
 */
#include "presentation/pages/cash_cheque/cash_voucher/cash_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/cash_voucher/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_tab_order.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome_bar.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/cash_cheque/cc_form_actions.h"
#include "presentation/shared/debtors/debtors_number_field.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/ops_field_pair.h"
#include "presentation/widgets/ops_form_shell.h"
#include "presentation/widgets/system_date_field.h"
#include "presentation/widgets/system_loading_body.h"
#include "presentation/widgets/system_page_scaffold.h"
#include "presentation/widgets/system_search_select.h"
#include "presentation/widgets/system_section_header.h"
#include "presentation/widgets/system_switch_tile.h"
#include "presentation/widgets/text_controller.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

CashVoucherPage::CashVoucherPage(CashVoucherController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("cashVoucherPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CashVoucherController> c = controller;

    m_stack = new QStackedWidget;
    // The loading body must be added first: render() and showsLoadingBody() rely on it being index
    // 0, with the form at index 1.
    m_stack->addWidget(new SystemLoadingBody);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    BanksVoucherChromeBarParams params;
    params.numberController = controller->numberController();
    params.regType = controller->kind().regType;
    m_bar = new BanksVoucherChromeBar(params, content);
    column->addWidget(m_bar);

    m_locked = ccRedLine(QStringLiteral("ccLockedLine"), true, content);
    m_locked->setText(loc.ccLockedVoucher());
    column->addWidget(m_locked);

    BanksAccountBalanceRailOptions railOptions;
    railOptions.showStatement = true;
    railOptions.collapsible = false;
    m_rail = new BanksAccountBalanceRail(railOptions, content);
    column->addWidget(m_rail);

    m_tools = new CcWidgetSlot(content);
    auto *toolsRow = new QHBoxLayout;
    // The stretch takes the free width and pushes the tools to the trailing edge.
    toolsRow->addStretch(1);
    toolsRow->addWidget(m_tools);
    column->addLayout(toolsRow);

    column->addWidget(new SystemSectionHeader(controller->title(), content));

    m_entry = new QWidget(content);
    m_entry->setObjectName(QStringLiteral("ccEntryBlock"));
    // Fades the whole entry block, children included, when the voucher cannot be edited. The
    // widget owns the effect and would delete it if another were installed, leaving m_dim
    // dangling.
    m_dim = new QGraphicsOpacityEffect(m_entry);
    m_dim->setOpacity(1.0);
    m_entry->setGraphicsEffect(m_dim);
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(12);

    m_accountSlot = new CcWidgetSlot(m_entry);
    entry->addWidget(m_accountSlot);
    m_cashSlot = new CcWidgetSlot(m_entry);
    m_currencySlot = new CcWidgetSlot(m_entry);
    entry->addWidget(new OpsFieldPair(m_cashSlot, m_currencySlot));

    m_amount = new DebtorsNumberField(loc.homeAmount(), controller->amountController(), {}, true, m_entry);
    entry->addWidget(m_amount);
    m_expense = new DebtorsNumberField(loc.bkExpense(), controller->expenseController(), {}, true, m_entry);
    m_revenue = new DebtorsNumberField(loc.bkRevenue(), controller->revenueController(), {}, true, m_entry);
    entry->addWidget(new OpsFieldPair(m_expense, m_revenue));
    // Starts with empty amounts; render() supplies the texts and the currency.
    m_banner = new CcNetAmountBanner({}, {}, {}, controller->kind().receive, {}, m_entry);
    entry->addWidget(m_banner);

    m_dateSlot = new CcWidgetSlot(m_entry);
    entry->addWidget(m_dateSlot);

    m_owner = new SystemSwitchTile(loc.ccPayerOwner(), true, [c](bool on) {
        if (c)
            c->setOwnerIsParty(on);
    }, m_entry);
    m_owner->setObjectName(QStringLiteral("ccOwnerSwitch"));
    entry->addWidget(m_owner);
    m_identity = new QPushButton(m_entry);
    m_identity->setObjectName(QStringLiteral("ccIdentityButton"));
    m_identity->setProperty("kitButton", QStringLiteral("text"));
    m_identity->setIcon(AppIcons::icon(QStringLiteral("person_search"), AppColors::primaryBlue));
    connect(m_identity, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickIdentity());
    });
    entry->addWidget(m_identity, 0, Qt::AlignLeading);
    // Only a pay voucher gets this switch, so code that touches m_done has to allow for a page
    // without one.
    if (controller->isPay()) {
        m_done = new SystemSwitchTile(loc.ccDone(), false, [c](bool on) {
            if (c)
                c->setDone(on);
        }, m_entry);
        m_done->setObjectName(QStringLiteral("ccDoneSwitch"));
        entry->addWidget(m_done);
    }
    m_remark = new SystemTextField(loc.homeRemark(), controller->remarkController(), m_entry);
    m_secret = new SystemTextField(loc.bkSecretRemark(), controller->remarkSecretController(), m_entry);
    entry->addWidget(new OpsFieldPair(m_remark, m_secret));
    m_openNew = new SystemSwitchTile(loc.bkOpenNewAfterSave(), true, [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    }, m_entry);
    m_openNew->setObjectName(QStringLiteral("ccOpenNewSwitch"));
    entry->addWidget(m_openNew);
    column->addWidget(m_entry);

    // The error line and the action buttons are handed to the shell apart from the content, so
    // they are not part of the entry block and are not disabled with it.
    auto *bottom = new QWidget;
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    m_error = ccRedLine(QStringLiteral("ccErrorLine"), false, bottom);
    bottomColumn->addWidget(m_error);
    m_actions = new CcWidgetSlot(bottom);
    bottomColumn->addWidget(m_actions);

    auto *shell = new OpsFormShell({content}, bottom);
    // Keeps the scroll area itself from taking focus, so Tab moves between the fields without
    // stopping on their container.
    shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack->addWidget(shell);

    m_scaffold = new SystemPageScaffold(controller->title(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    // Comes last because render() touches the widgets made above. The direct call shows the state
    // the controller already has, without waiting for its next signal.
    connect(controller, &PageController::changed, this, &CashVoucherPage::render);
    render();
}

bool CashVoucherPage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

QWidget *CashVoucherPage::accountTools() const
{
    return m_tools->current();
}

double CashVoucherPage::entryOpacity() const
{
    return m_dim->opacity();
}

SystemSearchSelect *CashVoucherPage::accountSelect() const
{
    // The slot may hold a new select after any render(), so ask again instead of keeping the
    // pointer. The cast gives null when the slot is empty or holds another type; the accessors
    // below behave alike.
    return qobject_cast<SystemSearchSelect *>(m_accountSlot->current());
}

SystemSearchSelect *CashVoucherPage::cashSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_cashSlot->current());
}

SystemSearchSelect *CashVoucherPage::currencySelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_currencySlot->current());
}

SystemDateField *CashVoucherPage::dateField() const
{
    return qobject_cast<SystemDateField *>(m_dateSlot->current());
}

CcFormActions *CashVoucherPage::formActions() const
{
    return qobject_cast<CcFormActions *>(m_actions->current());
}

void CashVoucherPage::render()
{
    CashVoucherController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // The slot factories use c directly, which holds only as long as present() runs them during
    // this call. The callbacks of the widgets they create live on after it, so those capture the
    // guard.
    const QPointer<CashVoucherController> guard = c;
    // The rest of render() runs during loading too, so the hidden form is already up to date when
    // it is shown.
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);

    m_bar->setParams(ccFrameParams(c));

    m_locked->setVisible(c->locked());
    const std::optional<qint64> aid = c->accountAid();
    const std::optional<QString> name = c->accountName();
    // An account id of 0 or below counts as no account for the rail.
    m_rail->setAccount(aid && *aid > 0 ? aid : std::nullopt, name, 0);

    // Records whether any slot got a new widget. The |= operator does not short-circuit, so every
    // present() call runs even after an earlier one returned true.
    bool rebuilt = false;
    // The name is part of the key because the tools are built with it: a name that arrives later
    // for the same account has to rebuild them.
    rebuilt |= m_tools->present(ccSlotKey(aid, 0) + name.value_or(QString()),
                             [aid, name] { return new CcAccountTools(aid, name); });

    const bool editable = c->entryEnabled();
    // Disabling the block disables every field inside it, while the account tools, the rail and
    // the action buttons lie outside and keep their own state.
    m_entry->setEnabled(editable);
    m_dim->setOpacity(editable ? 1.0 : 0.65);

    // The key joins the chosen id and the number of choices. When the lookups arrive and the list
    // goes from 0 to 40 entries, the key changes and the select is rebuilt with them, even though
    // the id is the same. The cash and currency slots follow the same rule.
    rebuilt |= m_accountSlot->present(ccSlotKey(aid, c->accounts().size()), [c, guard] {
        return ccLookupSelect(ccRequired(c->accountLabel()), c->accountAid(), c->accounts(),
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->setAccountAid(id);
                              });
    });
    rebuilt |= m_cashSlot->present(ccSlotKey(c->cashAid(), c->cashes().size()), [c, guard, &loc] {
        return ccLookupSelect(ccRequired(loc.homeCashAccount()), c->cashAid(), c->cashes(),
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->setCashAid(id);
                              });
    });
    rebuilt |= m_currencySlot->present(ccSlotKey(c->cry(), c->currencies().size()), [c, guard, &loc] {
        return ccLookupSelect(loc.homeCurrency(), c->cry(), c->currencies(), [guard](std::optional<qint64> id) {
            if (guard)
                guard->setCry(id);
        });
    });

    // The texts are read at this moment, so from here the banner follows an edited amount only
    // when the controller emits changed.
    m_banner->update(c->amountController()->text(), c->expenseController()->text(), c->revenueController()->text(),
                     c->kind().receive, c->currencyLabel());

    // The date is its own key, so the field is rebuilt when the controller's date changes and left
    // alone by other updates.
    rebuilt |= m_dateSlot->present(c->date(), [c, guard, &loc] {
        return new SystemDateField(loc.homeDate(), c->date(), [guard](const QString &date) {
            if (guard)
                guard->setDate(date);
        });
    });

    // isOwner() is tested against 1 and 0 separately: 1 turns the switch on, 0 turns it off and
    // shows the identity button, and any other value gives neither.
    ccSetSwitch(m_owner, c->isOwner() == 1);
    m_identity->setVisible(c->isOwner() == 0);
    m_identity->setText(c->identityButtonText());
    ccSetSwitch(m_done, c->done());
    ccSetSwitch(m_openNew, c->openNewAfterSave());

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());

    rebuilt |= m_actions->present(ccActionsKey(c), [c] { return ccFormActions(c); });

    // New widgets join the end of the window's focus chain, so after a rebuild Tab would reach
    // them out of order until the chain is set again.
    if (rebuilt)
        ccChainTabOrder(this);
    // Focus goes to the number field once, on the first render with loading finished. If the
    // constructor's render still finds loading true, a later one does it; after that the flag
    // keeps updates from pulling the cursor out of the field being edited.
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_bar->numberField()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
