#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_tab_order.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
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

namespace {
SystemTextField *receiveChequeField(const QString &label, TextController *text, bool required, bool leftToRight)
{
    SystemTextField::Options options;
    options.required = required;
    if (leftToRight)
        options.textDirection = Qt::LeftToRight;
    return new SystemTextField(label, text, options);
}

// A titled group of fields. Not the kit's section card: its shadow cannot be
// drawn inside the dimming of a read-only form.
QWidget *receiveChequeSection(const QString &title, const QList<QWidget *> &children)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(12);
    column->addWidget(new SystemSectionHeader(title, section));
    for (QWidget *child : children) {
        // Text buttons stand at the start of the line, not in its middle.
        const bool button = qobject_cast<QPushButton *>(child) != nullptr;
        column->addWidget(child, 0, button ? Qt::AlignLeading : Qt::Alignment());
    }
    return section;
}
} // namespace

ReceiveChequePage::ReceiveChequePage(ReceiveChequeController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("receiveChequePage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ReceiveChequeController> c = controller;

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_bar = new BanksVoucherChromeBar(ccFrameParams(controller), content);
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

    m_entry = new QWidget(content);
    m_entry->setObjectName(QStringLiteral("ccEntryBlock"));
    m_dim = new QGraphicsOpacityEffect(m_entry);
    m_dim->setOpacity(1.0);
    m_entry->setGraphicsEffect(m_dim);
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(12);

    // Payer.
    m_accountSlot = new CcWidgetSlot;
    m_banks = new QPushButton(loc.ccCustomerBanks());
    m_banks->setObjectName(QStringLiteral("ccCustomerBanksButton"));
    m_banks->setProperty("kitButton", QStringLiteral("text"));
    connect(m_banks, &QPushButton::clicked, this, [this, c] {
        if (c)
            fireAndForget(c->fillFromCustomerBank(window()));
    });
    m_owner = new SystemSwitchTile(loc.ccPayerOwner(), true, [c](bool on) {
        if (c)
            c->setOwnerIsParty(on);
    });
    m_owner->setObjectName(QStringLiteral("ccOwnerSwitch"));
    m_identity = new QPushButton;
    m_identity->setObjectName(QStringLiteral("ccIdentityButton"));
    m_identity->setProperty("kitButton", QStringLiteral("text"));
    m_identity->setIcon(AppIcons::icon(QStringLiteral("person_search"), AppColors::primaryBlue));
    connect(m_identity, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickIdentity());
    });
    m_inAccount = new SystemSwitchTile(loc.ccInAccount(), true, [c](bool on) {
        if (c)
            c->setInAccount(on);
    });
    m_inAccount->setObjectName(QStringLiteral("ccInAccountSwitch"));
    entry->addWidget(receiveChequeSection(loc.ccPayerSection(), {m_accountSlot, m_banks, m_owner, m_identity, m_inAccount}));

    // Cheque details.
    QList<QWidget *> details;
    details << new OpsFieldPair(receiveChequeField(loc.homeChequeNumber(), controller->chequeNumberController(), true, true),
                                receiveChequeField(loc.ccAccountNumber(), controller->accountNumberController(), true, true));
    details << receiveChequeField(loc.ccAccountOwner(), controller->accountOwnerController(), false, false);
    m_localBankSlot = new CcWidgetSlot;
    m_bankName = receiveChequeField(loc.ccBankName(), controller->bankNameController(), false, false);
    details << new OpsFieldPair(m_localBankSlot, m_bankName);
    details << new OpsFieldPair(receiveChequeField(loc.ccBranchName(), controller->branchController(), false, false),
                                receiveChequeField(loc.ccBranchCode(), controller->branchCodeController(), false, true));
    details << receiveChequeField(loc.ccIssuedFor(), controller->issuedForController(), false, false);
    m_currencySlot = new CcWidgetSlot;
    details << m_currencySlot;
    details << new DebtorsNumberField(loc.homeAmount(), controller->amountController(), {}, true);
    details << new OpsFieldPair(new DebtorsNumberField(loc.bkExpense(), controller->expenseController(), {}, true),
                                new DebtorsNumberField(loc.bkRevenue(), controller->revenueController(), {}, true));
    m_banner = new CcNetAmountBanner({}, {}, {}, true, {});
    details << m_banner;
    m_dateSlot = new CcWidgetSlot;
    m_passSlot = new CcWidgetSlot;
    details << new OpsFieldPair(m_dateSlot, m_passSlot);
    details << receiveChequeField(loc.ccPassDesc(), controller->passDescController(), false, false);
    m_locationSlot = new CcWidgetSlot;
    details << m_locationSlot;
    details << receiveChequeField(loc.bkSecretRemark(), controller->remarkSecretController(), false, false);
    m_openNew = new SystemSwitchTile(loc.bkOpenNewAfterSave(), true, [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    });
    m_openNew->setObjectName(QStringLiteral("ccOpenNewSwitch"));
    details << m_openNew;
    entry->addWidget(receiveChequeSection(loc.ccChequeDetails(), details));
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
    auto *scaffold = new SystemPageScaffold(loc.homeReceiveCheque(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);

    connect(controller, &PageController::changed, this, &ReceiveChequePage::render);
    render();
}

bool ReceiveChequePage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

double ReceiveChequePage::entryOpacity() const
{
    return m_dim->opacity();
}

SystemSearchSelect *ReceiveChequePage::accountSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_accountSlot->current());
}

SystemSearchSelect *ReceiveChequePage::localBankSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_localBankSlot->current());
}

SystemSearchSelect *ReceiveChequePage::locationSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_locationSlot->current());
}

CcFormActions *ReceiveChequePage::formActions() const
{
    return qobject_cast<CcFormActions *>(m_actions->current());
}

void ReceiveChequePage::render()
{
    ReceiveChequeController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ReceiveChequeController> guard = c;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);
    m_bar->setParams(ccFrameParams(c));

    m_status->setVisible(c->isEdit());
    m_status->setText(loc.ccPassStatus() + QStringLiteral(": ") + CashChequeScope::receiveStatusLabel(loc, c->status()));
    m_locked->setVisible(c->locked());
    const std::optional<qint64> aid = c->creditAid();
    const std::optional<QString> name = c->accountName();
    m_rail->setAccount(aid && *aid > 0 ? aid : std::nullopt, name, 0);

    bool rebuilt = false;
    rebuilt |= m_tools->present(ccSlotKey(aid, 0) + name.value_or(QString()),
                                [aid, name] { return new CcAccountTools(aid, name); });
    const bool editable = c->entryEnabled();
    m_entry->setEnabled(editable);
    m_dim->setOpacity(editable ? 1.0 : 0.65);

    rebuilt |= m_accountSlot->present(ccSlotKey(aid, c->accounts().size()), [c, guard, &loc] {
        return ccLookupSelect(ccRequired(loc.homeCreditAccount()), c->creditAid(), c->accounts(),
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->setCreditAid(id);
                              });
    });
    m_banks->setEnabled(aid.has_value());
    ccSetSwitch(m_owner, c->isOwner() == 1);
    m_identity->setVisible(c->isOwner() == 0);
    m_identity->setText(c->identityButtonText());
    ccSetSwitch(m_inAccount, c->inAccount());

    rebuilt |= m_localBankSlot->present(ccSlotKey(c->localBankId(), c->localBanks().size()), [c, guard, &loc] {
        return ccLookupSelect(loc.bkLocalBanks(), c->localBankId(), c->localBanks(),
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->onLocalBankChanged(id);
                              });
    });
    rebuilt |= m_currencySlot->present(ccSlotKey(c->cry(), c->currencies().size()), [c, guard, &loc] {
        return ccLookupSelect(loc.homeCurrency(), c->cry(), c->currencies(), [guard](std::optional<qint64> id) {
            if (guard)
                guard->setCry(id);
        });
    });
    m_banner->update(c->amountController()->text(), c->expenseController()->text(), c->revenueController()->text(),
                     true, c->currencyLabel());
    rebuilt |= m_dateSlot->present(c->date(), [c, guard, &loc] {
        return new SystemDateField(loc.homeDate(), c->date(), [guard](const QString &date) {
            if (guard)
                guard->setDate(date);
        });
    });
    rebuilt |= m_passSlot->present(c->passDate(), [c, guard, &loc] {
        return new SystemDateField(loc.homeDueDate(), c->passDate(), [guard](const QString &date) {
            if (guard)
                guard->setPassDate(date);
        });
    });
    rebuilt |= m_locationSlot->present(ccSlotKey(c->locationAid(), c->locations().size()), [c, guard, &loc] {
        QList<DebtorsLookupItem> places;
        for (const CcLocationItem &item : c->locations())
            places << DebtorsLookupItem{item.locationAid, item.locationName, std::nullopt, false, std::nullopt};
        return ccLookupSelect(loc.ccChequeLocation(), c->locationAid(), places, [guard](std::optional<qint64> id) {
            if (!guard)
                return;
            std::optional<CcLocationItem> chosen;
            for (const CcLocationItem &item : guard->locations()) {
                if (id && item.locationAid == *id)
                    chosen = item;
            }
            guard->onLocationChanged(chosen);
        });
    });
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
