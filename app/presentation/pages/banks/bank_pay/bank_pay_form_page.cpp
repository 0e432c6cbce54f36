/*
 * Builds the bank payment form and ties its widgets to the controller. User actions go one way,
 * through callbacks that call the controller's setters or start its pickers; state comes back
 * through renderOwn, which sets the account, type and cheque widgets from the controller. Text
 * fields are bound directly to the controller's text controllers and need no step there. The bank,
 * currency, cheque, amount, date and remark widgets come from the base page, and this class only
 * places them among its own.
 */
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BankPayFormPage::BankPayFormPage(BankPayFormController *controller, QWidget *parent)
    : BankVoucherPage(controller, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankPayFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // Callbacks hold a QPointer instead of the raw pointer, so a click or change that arrives
    // after the controller is gone does nothing.
    const QPointer<BankPayFormController> c = controller;

    m_debit = newLookup(required(loc.homeDebitAccount()), QStringLiteral("bankDebitSelect"),
                        [c](std::optional<qint64> id) {
                            if (c)
                                c->setDebitAid(id);
                        });
    // The dropdown holds the numeric codes 1, 2 and 3 and asks payTypeLabel for the text, so a new
    // type needs a change only in the controller's list and labels.
    QVariantList types;
    for (int type : BankPayFormController::payTypes())
        types << type;
    m_type = new SystemDropdown(
        loc.remPayType(), controller->payType(), types,
        [c](const QVariant &value) {
            if (c)
                c->setPayType(value.toInt());
        },
        [](const QVariant &value) { return BankPayFormController::payTypeLabel(value.toInt()); });
    m_type->setObjectName(QStringLiteral("bankPayType"));
    // The cheque button already exists, made by the base page; only its action is added here. The
    // picker is a coroutine, so it is started with fireAndForget and the click handler returns at
    // once.
    connect(m_cheque, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickCheque());
    });
    m_bankVoucher = newText(loc.bkBankVoucher(), controller->bankVoucherController(), true, true,
                            QStringLiteral("bankVoucherField"));
    SystemTextField *holder = newText(loc.bkAccName(), controller->accountHolderController(), false, false,
                                      QStringLiteral("bankAccountHolderField"));
    // Kept as a member for the accessor, unlike the holder and beneficiary bank fields, which are
    // needed only while the layout is built.
    m_accountNumber = newText(loc.bkAccNumber(), controller->accountNumberController(), false, true,
                              QStringLiteral("bankAccountNumberField"));
    m_customerBank = new QToolButton;
    m_customerBank->setObjectName(QStringLiteral("bankCustomerBankButton"));
    m_customerBank->setIcon(AppIcons::icon(QStringLiteral("account_balance"), AppColors::primaryBlue));
    m_customerBank->setToolTip(loc.bkAccBank());
    // The button shows only an icon, so this name is what a screen reader can announce.
    m_customerBank->setAccessibleName(loc.bkAccBank());
    connect(m_customerBank, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickCustomerBank());
    });
    // Wraps the number field and its button in one widget, because OpsFieldPair takes a single
    // widget per side. The widgets have no parent yet; adding them to a layout hands them over to
    // Qt's ownership.
    auto *numberRow = new QWidget;
    auto *numberLine = new QHBoxLayout(numberRow);
    numberLine->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 against 0 gives the spare width to the number field, while the button keeps its
    // own size at the bottom edge of the row.
    numberLine->addWidget(m_accountNumber, 1);
    numberLine->addWidget(m_customerBank, 0, Qt::AlignBottom);
    SystemTextField *beneficiaryBank = newText(loc.bkAccBank(), controller->beneficiaryBankController(), false, false,
                                               QStringLiteral("bankBeneficiaryBankField"));

    // The order of these calls is the order on screen, from top to bottom.
    QVBoxLayout *entry = addEntryBlock(loc.homeBankPay());
    entry->addWidget(new OpsFieldPair(m_bankSelect, m_debit));
    entry->addWidget(new OpsFieldPair(m_currencySelect, m_type));
    entry->addWidget(m_cheque, 0, Qt::AlignLeading);
    entry->addWidget(new OpsFieldPair(m_bankVoucher, holder));
    entry->addWidget(new OpsFieldPair(numberRow, beneficiaryBank));
    entry->addWidget(m_amount);
    entry->addWidget(new OpsFieldPair(m_expense, m_revenue));
    entry->addWidget(m_date);
    entry->addWidget(new OpsFieldPair(m_remark, m_remarkSecret));
    // Comes last, after the whole entry block has been filled.
    finish(loc.homeBankPay());
}

SystemSearchSelect *BankPayFormPage::debitSelect() const
{
    return m_debit;
}

// Copies state from the controller to the widgets, so it must not hold values of its own. The
// accounts go in together with the chosen id.
void BankPayFormPage::renderOwn()
{
    BankPayFormController *c = m_controller;
    m_debit->setLookup(c->accounts(), c->debitAid());
    m_type->setValue(c->payType());
    // Type 1 is the cheque type: with payType 1 the first argument is true, with 2 or 3 it is
    // false. The id is passed either way, as the controller keeps it across type changes.
    renderCheque(c->payType() == 1, c->payChequeId());
}
