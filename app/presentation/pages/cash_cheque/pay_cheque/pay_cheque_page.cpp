#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_number_field.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

PayChequePage::PayChequePage(PayChequeController *controller, QWidget *parent)
    : CcVoucherPage(controller, true, {}, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("payChequePage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PayChequeController> c = controller;

    contentColumn()->addWidget(new SystemSectionHeader(loc.homePayCheque()));
    QVBoxLayout *entry = addEntryBlock();
    entry->addWidget(m_accountSlot);
    m_leaf = new QPushButton;
    m_leaf->setObjectName(QStringLiteral("ccLeafButton"));
    m_leaf->setProperty("kitButton", QStringLiteral("text"));
    connect(m_leaf, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickChequeBook());
    });
    entry->addWidget(m_leaf, 0, Qt::AlignLeading);
    entry->addWidget(m_currencySlot);
    m_amount = new DebtorsNumberField(loc.homeAmount(), controller->amountController(), {}, true);
    entry->addWidget(m_amount);
    m_expense = new DebtorsNumberField(loc.bkExpense(), controller->expenseController(), {}, true);
    m_revenue = new DebtorsNumberField(loc.bkRevenue(), controller->revenueController(), {}, true);
    entry->addWidget(new OpsFieldPair(m_expense, m_revenue));
    entry->addWidget(m_banner);
    m_issueSlot = new CcWidgetSlot;
    m_passSlot = new CcWidgetSlot;
    entry->addWidget(new OpsFieldPair(m_issueSlot, m_passSlot));
    entry->addWidget(new OpsFieldPair(new SystemTextField(loc.ccDearer(), controller->dearerController()),
                                      new SystemTextField(loc.homeDescription(), controller->descriptionController())));
    entry->addWidget(m_owner);
    entry->addWidget(m_identity, 0, Qt::AlignLeading);
    buildDoneSwitch([c](bool on) {
        if (c)
            c->setDone(on);
    });
    entry->addWidget(doneSwitch());
    entry->addWidget(new SystemTextField(loc.bkSecretRemark(), controller->remarkSecretController()));

    finish(loc.homePayCheque());
}

CcVoucherPage::Account PayChequePage::account() const
{
    const QPointer<PayChequeController> guard = m_controller;
    return {m_controller->debitAid(), m_controller->accountName(), AppLocalizations::of().homeDebitAccount(),
            [guard](std::optional<qint64> id) {
                if (guard)
                    guard->setDebitAid(id);
            }};
}

bool PayChequePage::renderOwn()
{
    PayChequeController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PayChequeController> guard = c;
    renderStatus(CashChequeScope::payPassStatusLabel(loc, c->passStatus()));
    m_leaf->setText(c->leafButtonText());
    bool rebuilt = presentDate(m_issueSlot, loc.homeIssueDate(), c->issueDate(), [guard](const QString &date) {
        if (guard)
            guard->setIssueDate(date);
    });
    rebuilt |= presentDate(m_passSlot, loc.homeDueDate(), c->passDate(), [guard](const QString &date) {
        if (guard)
            guard->setPassDate(date);
    });
    ccSetSwitch(doneSwitch(), c->done());
    return rebuilt;
}
