/*
 * Lays out the bank deposit form and joins its fields to the controller. The constructor builds
 * the deposit's own fields, places them among the ones inherited from the base page, and closes
 * with finish(). Choices go from a widget's callback to the controller, and renderOwn() writes the
 * controller's state back into the widgets.
 */
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

BankDepositFormPage::BankDepositFormPage(BankDepositFormController *controller, QWidget *parent)
    : BankVoucherPage(controller, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankDepositFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks hold the controller weakly, so one that fires after the controller is gone
    // does nothing.
    const QPointer<BankDepositFormController> c = controller;

    m_credit = newLookup(loc.homeCreditAccount(), QStringLiteral("bankCreditSelect"), [c](std::optional<qint64> id) {
        if (c)
            c->setCreditAid(id);
    });
    QVariantList kinds;
    for (int kind : BankDepositFormController::depositKinds())
        kinds << kind;
    m_kind = new SystemDropdown(
        loc.bkDepositType(), controller->depositKind(), kinds,
        [c](const QVariant &value) {
            if (c)
                c->setDepositKind(value.toInt());
        },
        [](const QVariant &value) { return BankDepositFormController::depositLabel(value.toInt()); });
    m_kind->setObjectName(QStringLiteral("bankDepositKind"));
    connect(m_cheque, &QPushButton::clicked, this, [c] {
        // pickCheque() is a coroutine and a click handler cannot wait for it, so it is started and
        // left to run by itself.
        if (c)
            fireAndForget(c->pickCheque());
    });
    m_bankBranch = newText(loc.remBankBranchCode(), controller->bankBranchController(), true, true,
                           QStringLiteral("bankBranchField"));
    m_bankVoucher = newText(loc.bkBankVoucher(), controller->bankVoucherController(), true, true,
                            QStringLiteral("bankVoucherField"));
    SystemTextField *branchName = newText(loc.ccBranchName(), controller->bankBranchNameController(), false, false,
                                          QStringLiteral("bankBranchNameField"));

    // The order of these calls is the order in the form; an OpsFieldPair takes two fields as one
    // entry.
    QVBoxLayout *entry = addEntryBlock(loc.homeBankDeposit());
    entry->addWidget(new OpsFieldPair(m_bankSelect, m_credit));
    entry->addWidget(new OpsFieldPair(m_currencySelect, m_kind));
    entry->addWidget(m_cheque, 0, Qt::AlignLeading);
    entry->addWidget(new OpsFieldPair(m_bankBranch, m_bankVoucher));
    entry->addWidget(branchName);
    entry->addWidget(m_amount);
    entry->addWidget(new OpsFieldPair(m_expense, m_revenue));
    entry->addWidget(m_date);
    entry->addWidget(new OpsFieldPair(m_remark, m_remarkSecret));
    finish(loc.homeBankDeposit());
}

SystemSearchSelect *BankDepositFormPage::creditSelect() const
{
    return m_credit;
}

// The credit account is marked as required only for kind 1, the same case in which the
// controller's validate() refuses a missing one. A changed rule has to change in both places.
void BankDepositFormPage::renderOwn()
{
    BankDepositFormController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool known = c->depositKind() == 1;
    m_credit->setLabel(known ? required(loc.homeCreditAccount()) : loc.homeCreditAccount());
    m_credit->setLookup(c->accounts(), c->creditAid());
    m_kind->setValue(c->depositKind());
    // Kind 3 is the cheque deposit. The picked id is passed along for the other kinds too, since
    // the controller keeps it when the kind changes.
    renderCheque(c->depositKind() == 3, c->receiveChequeId());
}
