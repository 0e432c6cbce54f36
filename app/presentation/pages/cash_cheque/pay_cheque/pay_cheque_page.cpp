#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_tab_order.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome_bar.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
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
#include "presentation/widgets/system_text_field.h"
#include "presentation/widgets/text_controller.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

PayChequePage::PayChequePage(PayChequeController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("payChequePage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PayChequeController> c = controller;

    m_stack = new QStackedWidget;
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

    m_status = new QLabel(content);
    m_status->setObjectName(QStringLiteral("ccPassStatusLine"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    column->addWidget(m_status);
    m_locked = ccRedLine(QStringLiteral("ccLockedLine"), true, content);
    m_locked->setText(loc.ccLockedVoucher());
    column->addWidget(m_locked);

    m_rail = new BanksAccountBalanceRail({}, content);
    column->addWidget(m_rail);
    m_tools = new CcWidgetSlot(content);
    auto *toolsRow = new QHBoxLayout;
    toolsRow->addStretch(1);
    toolsRow->addWidget(m_tools);
    column->addLayout(toolsRow);
    column->addWidget(new SystemSectionHeader(loc.homePayCheque(), content));

    m_entry = new QWidget(content);
    m_entry->setObjectName(QStringLiteral("ccEntryBlock"));
    m_dim = new QGraphicsOpacityEffect(m_entry);
    m_dim->setOpacity(1.0);
    m_entry->setGraphicsEffect(m_dim);
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(12);

    m_accountSlot = new CcWidgetSlot(m_entry);
    entry->addWidget(m_accountSlot);
    m_leaf = new QPushButton(m_entry);
    m_leaf->setObjectName(QStringLiteral("ccLeafButton"));
    m_leaf->setProperty("kitButton", QStringLiteral("text"));
    connect(m_leaf, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickChequeBook());
    });
    entry->addWidget(m_leaf, 0, Qt::AlignLeading);
    m_currencySlot = new CcWidgetSlot(m_entry);
    entry->addWidget(m_currencySlot);
    m_amount = new DebtorsNumberField(loc.homeAmount(), controller->amountController(), {}, true, m_entry);
    entry->addWidget(m_amount);
    m_expense = new DebtorsNumberField(loc.bkExpense(), controller->expenseController(), {}, true, m_entry);
    m_revenue = new DebtorsNumberField(loc.bkRevenue(), controller->revenueController(), {}, true, m_entry);
    entry->addWidget(new OpsFieldPair(m_expense, m_revenue));
    m_banner = new CcNetAmountBanner({}, {}, {}, false, {}, m_entry);
    entry->addWidget(m_banner);
    m_issueSlot = new CcWidgetSlot(m_entry);
    m_passSlot = new CcWidgetSlot(m_entry);
    entry->addWidget(new OpsFieldPair(m_issueSlot, m_passSlot));
    entry->addWidget(new OpsFieldPair(new SystemTextField(loc.ccDearer(), controller->dearerController(), m_entry),
                                      new SystemTextField(loc.homeDescription(),
                                                          controller->descriptionController(), m_entry)));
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
    m_done = new SystemSwitchTile(loc.ccDone(), false, [c](bool on) {
        if (c)
            c->setDone(on);
    }, m_entry);
    m_done->setObjectName(QStringLiteral("ccDoneSwitch"));
    entry->addWidget(m_done);
    entry->addWidget(new SystemTextField(loc.bkSecretRemark(), controller->remarkSecretController(), m_entry));
    m_openNew = new SystemSwitchTile(loc.bkOpenNewAfterSave(), true, [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    }, m_entry);
    m_openNew->setObjectName(QStringLiteral("ccOpenNewSwitch"));
    entry->addWidget(m_openNew);
    column->addWidget(m_entry);

    auto *bottom = new QWidget;
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    m_error = ccRedLine(QStringLiteral("ccErrorLine"), false, bottom);
    bottomColumn->addWidget(m_error);
    m_actions = new CcWidgetSlot(bottom);
    bottomColumn->addWidget(m_actions);

    auto *shell = new OpsFormShell({content}, bottom);
    shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack->addWidget(shell);

    auto *scaffold = new SystemPageScaffold(loc.homePayCheque(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);

    connect(controller, &PageController::changed, this, &PayChequePage::render);
    render();
}

bool PayChequePage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

double PayChequePage::entryOpacity() const
{
    return m_dim->opacity();
}

SystemSearchSelect *PayChequePage::accountSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_accountSlot->current());
}

SystemSearchSelect *PayChequePage::currencySelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_currencySlot->current());
}

CcFormActions *PayChequePage::formActions() const
{
    return qobject_cast<CcFormActions *>(m_actions->current());
}

void PayChequePage::render()
{
    PayChequeController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PayChequeController> guard = c;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);

    m_bar->setParams(ccFrameParams(c));

    m_status->setVisible(c->isEdit());
    m_status->setText(loc.ccPassStatus() + QStringLiteral(": ")
                      + CashChequeScope::payPassStatusLabel(loc, c->passStatus()));
    m_locked->setVisible(c->locked());
    const std::optional<qint64> aid = c->debitAid();
    const std::optional<QString> name = c->accountName();
    m_rail->setAccount(aid && *aid > 0 ? aid : std::nullopt, name, 0);

    bool rebuilt = false;
    rebuilt |= m_tools->present(ccSlotKey(aid, 0) + name.value_or(QString()),
                                [aid, name] { return new CcAccountTools(aid, name); });
    const bool editable = c->entryEnabled();
    m_entry->setEnabled(editable);
    m_dim->setOpacity(editable ? 1.0 : 0.65);

    rebuilt |= m_accountSlot->present(ccSlotKey(aid, c->accounts().size()), [c, guard, &loc] {
        return ccLookupSelect(ccRequired(loc.homeDebitAccount()), c->debitAid(), c->accounts(),
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->setDebitAid(id);
                              });
    });
    m_leaf->setText(c->leafButtonText());
    rebuilt |= m_currencySlot->present(ccSlotKey(c->cry(), c->currencies().size()), [c, guard, &loc] {
        return ccLookupSelect(loc.homeCurrency(), c->cry(), c->currencies(), [guard](std::optional<qint64> id) {
            if (guard)
                guard->setCry(id);
        });
    });
    m_banner->update(c->amountController()->text(), c->expenseController()->text(), c->revenueController()->text(),
                     false, c->currencyLabel());
    rebuilt |= m_issueSlot->present(c->issueDate(), [c, guard, &loc] {
        return new SystemDateField(loc.homeIssueDate(), c->issueDate(), [guard](const QString &date) {
            if (guard)
                guard->setIssueDate(date);
        });
    });
    rebuilt |= m_passSlot->present(c->passDate(), [c, guard, &loc] {
        return new SystemDateField(loc.homeDueDate(), c->passDate(), [guard](const QString &date) {
            if (guard)
                guard->setPassDate(date);
        });
    });
    ccSetSwitch(m_owner, c->isOwner() == 1);
    m_identity->setVisible(c->isOwner() == 0);
    m_identity->setText(c->identityButtonText());
    ccSetSwitch(m_done, c->done());
    ccSetSwitch(m_openNew, c->openNewAfterSave());

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    rebuilt |= m_actions->present(ccActionsKey(c), [c] { return ccFormActions(c); });

    if (rebuilt)
        ccChainTabOrder(this);
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_bar->numberField()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
