/*
 * Presents the transfer request register: the base page gets a spec with titles and a card
 * builder, and this class adds the filter fields and the row actions. Filter widgets take their
 * starting values from the controller and report changes back to it, except the two text fields,
 * which share its text controllers directly. Taps on a row, its button or the create action are
 * passed on to the controller, which opens the forms.
 */
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_page.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

namespace {
// Links the two ends of the card button: cardOf() puts this id on it and rowButton() compares
// against it.
const QString kAllocate = QStringLiteral("allocate");

// A function instead of a constant, so the translated texts are read when a page is constructed
// and not during static initialisation, before the localizations may be ready.
BankRegisterPageSpec transferRequestsSpec()
{
    const AppLocalizations &t = AppLocalizations::of();
    BankRegisterPageSpec spec;
    spec.objectName = QStringLiteral("bankTransferRequestsPage");
    spec.title = t.homeBankTransferRequestsList();
    spec.createCaption = t.homeBankTransferRequest();
    spec.createResource = QStringLiteral("bankTransferRequest");
    spec.card = &BankTransferRequestsPage::cardOf;
    return spec;
}
} // namespace

BankTransferRequestsPage::BankTransferRequestsPage(BankTransferRequestsController *controller, QWidget *parent)
    : BankRegisterPage(controller, transferRequestsSpec(), parent)
    , m_controller(controller)
{
    // The headings follow cardOf(), where the title is the account's name and the subtitle the
    // date.
    listArea()->setColumnHeadings(AppLocalizations::of().homeAccount(), AppLocalizations::of().homeDate());
}

// Builds the card from the row alone, without any page state. Several values are looked up under
// two keys, the first one present winning: "datetime" before "createAt", and "payBankNo" before
// "payBankAcc".
RecordCard BankTransferRequestsPage::cardOf(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = systemPick(row, {QStringLiteral("fromDetailName")});
    card.subtitle = BankRegisters::displayDate(systemFirstPresent(row, {QStringLiteral("datetime"), QStringLiteral("createAt")}));
    QString amount = BankRegisters::amountText(row.value(QStringLiteral("amount")));
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    // The symbol follows the amount after a space; without a symbol no stray space is left behind.
    if (!symbol.isEmpty())
        amount += QLatin1Char(' ') + symbol;
    card.lines << RecordCardLine{t.bkAccBank(), systemPick(row, {QStringLiteral("payBank")})}
               << RecordCardLine{t.bkAccNumber(), systemPick(row, {QStringLiteral("payBankNo"), QStringLiteral("payBankAcc")}), true}
               << RecordCardLine{t.homeAmount(), amount, true}
               << RecordCardLine{t.bkStatus(), BankTransferRequestsController::statusText(t, row)};
    // The totals the server gave, 0 included.
    const QList<std::pair<QString, QString>> totals{{QStringLiteral("allocateTotal"), t.bkAllocateTotal()},
                                                    {QStringLiteral("waitingAllocation"), t.bkWaitingAllocation()},
                                                    {QStringLiteral("paidTotal"), t.bkPaidTotal()}};
    for (const auto &[key, label] : totals) {
        const QVariant value = systemFirstPresent(row, {key});
        // A total missing from the row is an invalid variant and gets no line. A 0 is valid, so it
        // is shown and can be told apart from a missing total.
        if (value.isValid())
            card.lines << RecordCardLine{label, BankRegisters::amountText(value), true};
    }
    RecordCardButton allocate;
    allocate.id = kAllocate;
    allocate.icon = QStringLiteral("add_task");
    allocate.tooltip = t.bkNewAllocation();
    card.buttons << allocate;
    return card;
}

// Runs with a live controller, as the starting values are read from it directly. Only the
// callbacks, which may fire later, check the pointer first.
void BankTransferRequestsPage::addFilterFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Captured by value in the callbacks below, so a widget that outlives the controller finds
    // null here.
    QPointer<BankTransferRequestsController> c = m_controller;
    column->addWidget(new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    }));
    column->addWidget(new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    }));
    QWidget *account = registerSelect(t.homeAccount(), c->accounts(), c->aid(), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    account->setObjectName(QStringLiteral("bankRequestsAccount"));
    column->addWidget(account);
    // No callback is needed for the two text fields: payload() reads the text from the shared
    // controllers when the search body is built.
    auto *payBank = new SystemTextField(t.bkAccBank(), c->payBankController());
    payBank->setObjectName(QStringLiteral("bankRequestsPayBank"));
    column->addWidget(payBank);
    auto *payBankAccount = new SystemTextField(t.bkAccNumber(), c->payBankAccountController(), SystemTextField::Options::code());
    payBankAccount->setObjectName(QStringLiteral("bankRequestsPayBankAccount"));
    column->addWidget(payBankAccount);
    QWidget *currency = registerSelect(t.homeCurrency(), c->currencies(), c->currency(), [c](std::optional<qint64> id) {
        if (c)
            c->setCurrency(id);
    });
    currency->setObjectName(QStringLiteral("bankRequestsCurrency"));
    column->addWidget(currency);

    auto *statusTitle = new PlainLabel(t.bkStatus());
    // Changes a copy of the label's font, so its family and size stay as they are and just the
    // weight differs.
    QFont bold = statusTitle->font();
    bold.setBold(true);
    statusTitle->setFont(bold);
    column->addWidget(statusTitle);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("bankRequestsStatuses"));
    auto *flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chips start from the controller's statuses; with its defaults, 0 to 3, the four chips
    // are on. The callback captures the status by value because the loop variable is gone by the
    // time a chip is clicked.
    for (qint64 status : BankTransferRequestsController::statusChoices()) {
        QWidget *chip = bankRegisterToggleChip(BankTransferRequestsController::statusLabel(t, status),
                                               c->statuses().contains(status), [c, status] {
                                                   if (c)
                                                       c->toggleStatus(status);
                                               });
        // The code ends the name, as in "bankRequestsStatus2", so a single chip can be found by
        // its status.
        chip->setObjectName(QStringLiteral("bankRequestsStatus") + QString::number(status));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    auto *own = new SystemSwitchTile(t.bkOwnOnly(), c->ownOnly(), [c](bool on) {
        if (c)
            c->setOwnOnly(on);
    });
    own->setObjectName(QStringLiteral("bankRequestsOwnOnly"));
    column->addWidget(own);
}

void BankTransferRequestsPage::openRow(const QVariantMap &row)
{
    if (m_controller)
        m_controller->openRow(row);
}

void BankTransferRequestsPage::openCreate()
{
    if (m_controller)
        m_controller->openCreate();
}

// A button id other than kAllocate is ignored, so a button added in cardOf() also needs a branch
// here.
void BankTransferRequestsPage::rowButton(const QVariantMap &row, const QString &id)
{
    if (m_controller && id == kAllocate)
        m_controller->openAllocation(row);
}
