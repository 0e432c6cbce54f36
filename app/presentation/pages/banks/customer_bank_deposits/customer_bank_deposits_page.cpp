/*
 * Fits the shared register page to bank deposits: a spec with the captions and the card builder,
 * an import entry in the menu, and the filter fields. The filter widgets start from the
 * controller's current values and write back either through callbacks or through the text
 * controllers they share with it. Row and create actions are passed straight on to the controller.
 * The callbacks hold the controller in a QPointer and do nothing once it is gone.
 */
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// Runs while the base class is still being constructed, so it works from the controller argument
// alone and must not need the page. This is also why the card builder it stores calls a static
// function.
BankRegisterPageSpec depositsSpec(CustomerBankDepositsController *controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    BankRegisterPageSpec spec;
    spec.objectName = QStringLiteral("customerBankDepositsPage");
    spec.title = t.homeCustomerBankDeposits();
    spec.createCaption = t.homeBankDeposit();
    spec.createResource = QStringLiteral("bankReceiptAndPayment");
    QPointer<CustomerBankDepositsController> c(controller);
    // The pointer may be null by the time a card is drawn; cardOf() accepts that and leaves out
    // the currency chip.
    spec.card = [c](const QVariantMap &row) { return CustomerBankDepositsPage::cardOf(c, row); };
    return spec;
}
} // namespace

CustomerBankDepositsPage::CustomerBankDepositsPage(CustomerBankDepositsController *controller, QWidget *parent)
    : BankRegisterPage(controller, depositsSpec(controller), parent)
    , m_controller(controller)
{
    listArea()->setColumnHeadings(AppLocalizations::of().homeAmount(), AppLocalizations::of().homeDate());
    // The import comes first in the menu, before the exports.
    m_import = new QAction(AppLocalizations::of().bkImportStatement(), moreMenu());
    m_import->setObjectName(QStringLiteral("import"));
    m_import->setData(QStringLiteral("import"));
    // Being the menu's child does not put the action in the menu, so it is inserted explicitly. On
    // an empty menu value(0) is null, and insertAction() then appends.
    moreMenu()->insertAction(moreMenu()->actions().value(0), m_import);
    QPointer<CustomerBankDepositsController> c(controller);
    connect(m_import, &QAction::triggered, this, [c] {
        // The slot cannot wait for the sheet, so the task is handed off and the menu handler
        // returns while the import is still open.
        if (c)
            fireAndForget(c->openImport());
    });
}

RecordCard CustomerBankDepositsPage::cardOf(const CustomerBankDepositsController *controller, const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = BankRegisters::amountText(row.value(QStringLiteral("amount")));
    card.titleLeftToRight = true;
    // "dateTime" is preferred; "date" is used only when the first key is not present.
    card.subtitle = BankRegisters::displayDate(systemFirstPresent(row, {QStringLiteral("dateTime"), QStringLiteral("date")}));
    card.lines << RecordCardLine{t.bkBankVoucher(), systemPick(row, {QStringLiteral("bankVoucher")}), true}
               << RecordCardLine{t.homeBankAccount(),
                                 systemPick(row, {QStringLiteral("onBankAccountDetailName"), QStringLiteral("bankName")})}
               << RecordCardLine{t.bkCustomer(),
                                 systemPick(row, {QStringLiteral("onAccountDetailName"), QStringLiteral("creditDetailName")})}
               << RecordCardLine{t.bkDepositType(), BankRegisters::depositTypeLabel(t, row.value(QStringLiteral("isKnow")))};
    if (controller)
        card.chips << RecordCardChip{controller->currencyLabel(row), CardTone::info, {}, {}, true};
    return card;
}

void CustomerBankDepositsPage::addFilterFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    // The controller must be alive while the fields are built, since its values are read directly
    // here. The null checks inside the callbacks cover the time after that.
    QPointer<CustomerBankDepositsController> c = m_controller;
    column->addWidget(new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    }));
    column->addWidget(new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    }));
    // The text and amount fields edit the controller's own text controllers, so they need no
    // callback to copy the value back; payload() reads the text when it is called.
    auto *voucher = new SystemTextField(t.bkBankVoucher(), c->bankVoucherController(), SystemTextField::Options::code());
    voucher->setObjectName(QStringLiteral("depositsBankVoucher"));
    column->addWidget(voucher);
    auto *from = new AmountField(t.bkAmountFrom(), c->amountFromController(), {});
    from->setObjectName(QStringLiteral("depositsAmountFrom"));
    column->addWidget(from);
    auto *to = new AmountField(t.bkAmountTo(), c->amountToController(), {});
    to->setObjectName(QStringLiteral("depositsAmountTo"));
    column->addWidget(to);

    const auto select = [column](const QString &name, QWidget *field) {
        field->setObjectName(name);
        column->addWidget(field);
    };
    // The callback passes the optional on as it is: nullopt clears the filter, and payload() then
    // leaves the key out. The two selects below work the same way.
    select(QStringLiteral("depositsCurrency"),
           registerSelect(t.homeCurrency(), c->currencies(), c->currency(), [c](std::optional<qint64> id) {
               if (c)
                   c->setCurrency(id);
           }));
    select(QStringLiteral("depositsBankAccount"),
           registerSelect(t.homeBankAccount(), c->bankAccounts(), c->bankAid(), [c](std::optional<qint64> id) {
               if (c)
                   c->setBankAid(id);
           }));
    select(QStringLiteral("depositsCustomer"),
           registerSelect(t.bkCustomer(), c->customerAccounts(), c->creditAid(), [c](std::optional<qint64> id) {
               if (c)
                   c->setCreditAid(id);
           }));

    // The types are stored as qint64 variants, the same kind as the current value built from
    // depositType(), so the dropdown compares like with like. With no type chosen the current
    // value is an invalid QVariant.
    QVariantList types;
    for (qint64 type : BankRegisters::depositTypes())
        types << type;
    // No empty choice: once a type is chosen the filter keeps one.
    auto *type = new SystemDropdown(
        t.bkDepositType(), c->depositType() ? QVariant(*c->depositType()) : QVariant(), types,
        [c](const QVariant &value) {
            // An invalid value is ignored, because toLongLong() would turn it into 0 and set a
            // filter nobody chose.
            if (c && value.isValid())
                c->setDepositType(value.toLongLong());
        },
        [](const QVariant &value) { return BankRegisters::depositTypeLabel(AppLocalizations::of(), value); });
    type->setObjectName(QStringLiteral("depositsType"));
    column->addWidget(type);
    auto *remark = new SystemTextField(t.homeRemark(), c->remarkController());
    remark->setObjectName(QStringLiteral("depositsRemark"));
    column->addWidget(remark);
}

void CustomerBankDepositsPage::openRow(const QVariantMap &row)
{
    if (m_controller)
        m_controller->openRow(row);
}

void CustomerBankDepositsPage::openCreate()
{
    if (m_controller)
        m_controller->openCreate();
}
