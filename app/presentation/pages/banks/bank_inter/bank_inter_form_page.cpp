/*
 * Lays out the bank-to-bank form and shows the controller's state in it. The base page brings the
 * shared fields and is given the title for the source bank's rail; the constructor adds the
 * destination bank with a rail of its own, the rates, the sign and the transaction number. Edits
 * reach the controller through callbacks or through the text controllers it shares with the
 * fields, and renderOwn() carries the destination, the sign and the computed amount back.
 */
#include "presentation/pages/banks/bank_inter/bank_inter_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QVBoxLayout>

namespace {
// Only the title is set; the other options keep their defaults.
BanksAccountBalanceRailOptions interRailTitled(const QString &title)
{
    BanksAccountBalanceRailOptions options;
    options.title = title;
    return options;
}
} // namespace

BankInterFormPage::BankInterFormPage(BankInterFormController *controller, QWidget *parent)
    : BankVoucherPage(controller, parent, interRailTitled(AppLocalizations::of().bkFromBank()))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankInterFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks check this weak pointer, so a choice made after the controller is gone is
    // ignored.
    const QPointer<BankInterFormController> c = controller;

    m_toRail = new BanksAccountBalanceRail(interRailTitled(loc.bkToBank()));
    m_toRail->setObjectName(QStringLiteral("bankToRail"));
    addToSidePanel(m_toRail);

    m_bankSelect->setLabel(required(loc.bkFromBank()));
    m_toBank = newLookup(required(loc.bkToBank()), QStringLiteral("bankToSelect"), [c](std::optional<qint64> id) {
        if (c)
            c->setDebitAid(id);
    });
    m_rate = new AmountField(loc.homeRate(), controller->rateController(), {});
    m_rate->setObjectName(QStringLiteral("bankRateField"));
    m_againstBaseRate = new AmountField(loc.bkAgainstBaseRate(), controller->againstBaseRateController(), {});
    m_againstBaseRate->setObjectName(QStringLiteral("bankAgainstBaseRateField"));
    QVariantList signs;
    for (int sign : BankInterFormController::signs())
        signs << sign;
    m_sign = new SystemDropdown(
        loc.bkRateSign(), controller->sign(), signs,
        [c](const QVariant &value) {
            if (c)
                c->setSign(value.toInt());
        },
        [](const QVariant &value) { return BankInterFormController::signLabel(value.toInt()); });
    m_sign->setObjectName(QStringLiteral("bankRateSign"));
    m_transactionNumber = newText(loc.bkTransactionNumber(), controller->transactionNumberController(), true, true,
                                  QStringLiteral("bankTransactionNumberField"));
    m_expense->setObjectName(QStringLiteral("bankExpenseField"));
    m_dest = new PlainLabel;
    m_dest->setObjectName(QStringLiteral("bankDestAmount"));
    m_dest->setStyleSheet(QStringLiteral("font-weight: 700;"));
    // These inherited fields get no place in the layout below, and the controller's
    // voucherFields() names no revenue or secret remark either.
    leaveOut({m_cheque, m_revenue, m_remarkSecret});

    QVBoxLayout *entry = addEntryBlock(loc.homeBankInter());
    entry->addWidget(new OpsFieldPair(m_bankSelect, m_toBank));
    entry->addWidget(new OpsFieldPair(m_currencySelect, m_amount));
    entry->addWidget(new OpsFieldPair(m_rate, m_againstBaseRate));
    entry->addWidget(new OpsFieldPair(m_sign, m_transactionNumber));
    entry->addWidget(new OpsFieldPair(m_expense, m_date));
    entry->addWidget(m_remark);
    entry->addWidget(m_dest);
    finish(loc.homeBankInter());
}

SystemSearchSelect *BankInterFormPage::destinationSelect() const
{
    return m_toBank;
}

// Defined here because turning an AmountField into its base type needs the full class, which the
// header only names.
SystemTextField *BankInterFormPage::rateField() const
{
    return m_rate;
}

SystemTextField *BankInterFormPage::againstBaseRateField() const
{
    return m_againstBaseRate;
}

SystemTextField *BankInterFormPage::expenseField() const
{
    return m_expense;
}

void BankInterFormPage::renderOwn()
{
    BankInterFormController *c = m_controller;
    const std::optional<qint64> to = c->debitAid();
    const std::optional<LookupItem> toItem = BanksScope::findLookup(c->bankItems(), to);
    // An id counts as an account only when above 0: 15 is passed on, while 0 or no choice gives
    // the rail no account. The label is left out when the id is not among the bank items.
    m_toRail->setAccount(to && *to > 0 ? to : std::nullopt,
                         toItem ? std::optional<QString>(toItem->label) : std::nullopt, 0);
    m_toBank->setLookup(c->bankItems(), to);
    m_sign->setValue(c->sign());
    // The destination amount is a plain line without an input field, as it follows from amount,
    // rate and sign.
    m_dest->setText(figuresLine({{AppLocalizations::of().bkDestAmount(), moneyText(c->destAmount())}}));
}
