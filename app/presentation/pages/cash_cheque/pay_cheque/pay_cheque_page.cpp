/*
 * Lays out the pay-cheque form in two field groups, one for account, leaf and money and one for
 * dates, parties and remarks. Edits go to the controller through callbacks or through text
 * controllers shared with the fields. State comes back through renderOwn(), which copies the
 * controller's values into the widgets.
 */
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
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
    // The callbacks hold a guarded pointer, so one that fires after the controller is gone does
    // nothing.
    const QPointer<PayChequeController> c = controller;

    contentColumn()->addWidget(new SystemSectionHeader(loc.homePayCheque()));
    QVBoxLayout *entry = addEntryBlock();
    m_leaf = new QPushButton;
    m_leaf->setObjectName(QStringLiteral("ccLeafButton"));
    m_leaf->setProperty("kitButton", QStringLiteral("text"));
    // Picking a leaf is a coroutine, so the click handler starts it and returns without waiting
    // for the result.
    connect(m_leaf, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickChequeBook());
    });
    m_amount = new AmountField(loc.homeAmount(), controller->amountController(), {}, true);
    m_expense = new AmountField(loc.bkExpense(), controller->expenseController(), {}, true);
    m_revenue = new AmountField(loc.bkRevenue(), controller->revenueController(), {}, true);
    // The list order is the order of the fields in the group. The account row, currency select and
    // banner belong to the base page and are only placed here.
    const QList<QWidget *> money{accountRow(), m_leaf, m_currencySelect, m_amount,
                                 new OpsFieldPair(m_expense, m_revenue), m_banner};

    m_issueDate = newDate(loc.homeIssueDate(), QStringLiteral("ccIssueDate"), [c](const QString &date) {
        if (c)
            c->setIssueDate(date);
    });
    m_passDate = newDate(loc.homeDueDate(), QStringLiteral("ccPassDate"), [c](const QString &date) {
        if (c)
            c->setPassDate(date);
    });
    buildDoneSwitch([c](bool on) {
        if (c)
            c->setDone(on);
    });
    const QList<QWidget *> details{
        new OpsFieldPair(m_issueDate, m_passDate),
        new OpsFieldPair(new SystemTextField(loc.ccDearer(), controller->dearerController()),
                         new SystemTextField(loc.homeDescription(), controller->descriptionController())),
        m_owner, m_identity, doneSwitch(), new SystemTextField(loc.bkSecretRemark(), controller->remarkSecretController())};
    addColumns(entry, {ccFieldGroup(money), ccFieldGroup(details)});

    // This stays last: renderOwn() uses the leaf button, the date fields and the switch without
    // null checks, so they must exist before the first render.
    finish(loc.homePayCheque());
}

// Bundles the debited account's id, name and label with the callback that stores a new choice. The
// callback keeps its own guarded pointer because it can be called long after this method returns.
CcVoucherPage::Account PayChequePage::account() const
{
    const QPointer<PayChequeController> guard = m_controller;
    return {m_controller->debitAid(), m_controller->accountName(), AppLocalizations::of().homeDebitAccount(),
            [guard](std::optional<qint64> id) {
                if (guard)
                    guard->setDebitAid(id);
            }};
}

// Text and amount fields are not touched here, since they share their text controllers with the
// form's controller. The controller is used unchecked, so it must still be alive.
void PayChequePage::renderOwn()
{
    PayChequeController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    renderStatus(CashChequeScope::payPassStatusLabel(loc, c->passStatus()));
    m_leaf->setText(c->leafButtonText());
    m_issueDate->setValue(c->issueDate());
    m_passDate->setValue(c->passDate());
    ccSetSwitch(doneSwitch(), c->done());
}
