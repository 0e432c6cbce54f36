/*
 * Lays out the bank transfer request form once, in the constructor, and leaves showing state to
 * renderOwn(), which copies the controller's values into the widgets. User actions go the other
 * way: the slots hold a guarded pointer and pass the click or choice to the controller. The
 * translated labels double as hash keys for the status figures, so the texts used while building
 * must be the same ones used while rendering. Done exists twice, once behind a create gate and
 * once behind an update gate, and rendering shows the one that fits a new or a saved request.
 */
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/figure_label.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The resource name given to both Done gates; the action, "create" or "update", comes from the
// doneGate() call.
const QString kRequestResource = QStringLiteral("bankTransferRequest");
} // namespace

// The base page is built first because the body below uses its ready-made widgets, such as
// m_amount, m_date, m_remark and m_currencySelect. The order inside matters too: the metrics and
// both Done buttons have to exist before renderOwn() runs, since it dereferences them unchecked.
BankTransferRequestFormPage::BankTransferRequestFormPage(BankTransferRequestFormController *controller,
                                                         QWidget *parent)
    : BankVoucherPage(controller, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankTransferRequestFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The slots capture this QPointer by value instead of the raw pointer. Once the controller is
    // destroyed it reads as null, and a late click does nothing.
    const QPointer<BankTransferRequestFormController> c = controller;

    // The status block, once the server knows the request.
    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("requestStatusBlock"));
    auto *status = new QVBoxLayout(m_status);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(4);
    status->addWidget(new SystemSectionHeader(loc.bkStatus(), m_status));
    // Each figure right beside its label, the figures in one column ending
    // together; the width left over stays after them, not between.
    auto *metrics = new QGridLayout;
    metrics->setContentsMargins(0, 0, 0, 0);
    metrics->setHorizontalSpacing(24);
    metrics->setVerticalSpacing(8);
    metrics->setColumnStretch(2, 1);
    // The order of this list is the order of the rows on screen. Each label is also the key of its
    // row in m_captions and m_values, so the eight texts must differ from one another in every
    // language; an equal pair would share one entry.
    for (const QString &label : {loc.bkStatus(), loc.bkAllocateTotal(), loc.bkWaitingAllocation(), loc.bkPaidTotal(),
                                 loc.bkWaitingPayment(), loc.bkAllWaiting(), loc.bkExtraAllocated(), loc.bkExtraPaid()})
        addMetric(metrics, label);
    status->addLayout(metrics);
    m_viewTransactions = new QPushButton(loc.bkViewTransactions());
    m_viewTransactions->setObjectName(QStringLiteral("requestViewTransactions"));
    m_viewTransactions->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppColors::primaryBlue));
    connect(m_viewTransactions, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->viewTransactions());
    });
    m_newAllocation = new QPushButton(loc.bkNewAllocation());
    m_newAllocation->setObjectName(QStringLiteral("requestNewAllocation"));
    m_newAllocation->setIcon(AppIcons::icon(QStringLiteral("add"), AppColors::primaryBlue));
    connect(m_newAllocation, &QPushButton::clicked, this, [c] {
        if (c)
            c->openNewAllocation();
    });
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addWidget(m_viewTransactions, 1);
    buttons->addWidget(m_newAllocation, 1);
    status->addLayout(buttons);

    // The chosen account goes to the controller, which fills the beneficiary's bank and account
    // number. Those two fields are bound to the controller's text controllers, so this callback
    // does not have to touch them.
    m_account = newLookup(required(loc.homeAccount()), QStringLiteral("requestAccountSelect"),
                          [c](std::optional<qint64> id) {
                              if (c)
                                  c->onAccountChanged(id);
                          });
    m_payBank = newText(loc.bkAccBank(), controller->beneficiaryBankController(), false, false,
                        QStringLiteral("requestBeneficiaryBankField"));
    m_customerBank = new QToolButton;
    m_customerBank->setObjectName(QStringLiteral("requestCustomerBankButton"));
    m_customerBank->setIcon(AppIcons::icon(QStringLiteral("account_balance"), AppColors::primaryBlue));
    m_customerBank->setToolTip(loc.bkAccBank());
    m_customerBank->setAccessibleName(loc.bkAccBank());
    connect(m_customerBank, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickCustomerBank());
    });
    auto *bankRow = new QWidget;
    auto *bankLine = new QHBoxLayout(bankRow);
    bankLine->setContentsMargins(0, 0, 0, 0);
    bankLine->addWidget(m_payBank, 1);
    // The bottom alignment keeps the button at its own height on the lower edge of the row,
    // instead of letting it take the full height beside the field.
    bankLine->addWidget(m_customerBank, 0, Qt::AlignBottom);
    m_payBankAcc = newText(loc.bkAccNumber(), controller->accountNumberController(), true, true,
                           QStringLiteral("requestAccountNumberField"));
    // The currency select belongs to the base page; only its label is replaced here, so that it is
    // marked the same way as the account.
    m_currencySelect->setLabel(required(loc.homeCurrency()));
    // These base page fields have no place in the entry block below, which arranges the remaining
    // ones itself.
    leaveOut({m_bankSelect, m_cheque, m_expense, m_revenue, m_remarkSecret});

    QVBoxLayout *entry = addEntryBlock(loc.homeBankTransferRequest());
    entry->addWidget(new OpsFieldPair(m_account, bankRow));
    entry->addWidget(new OpsFieldPair(m_payBankAcc, m_currencySelect));
    entry->addWidget(new OpsFieldPair(m_amount, m_date));
    entry->addWidget(m_remark);
    // Under the request's own fields: a loaded request keeps its amount on
    // the first screen of a small window.
    addBelowEntry(m_status);

    // doneGate() fills the button member through its reference parameter and returns the widget
    // for the title bar. Both calls come before finish(), which takes the two holders.
    m_doneCreateHolder = doneGate(m_doneCreate, QStringLiteral("create"));
    m_doneUpdateHolder = doneGate(m_doneUpdate, QStringLiteral("update"));
    finish(loc.homeBankTransferRequest(), {m_doneCreateHolder, m_doneUpdateHolder});
}

// Creates one Done button, stores it in the caller's member and wraps it in a gate for the given
// action. The plain holder around the gate gives renderOwn() a widget of its own to show or hide,
// separate from whatever the gate does with the button.
QWidget *BankTransferRequestFormPage::doneGate(QPushButton *&button, const QString &action)
{
    // Done saves: it stands behind the same gate as Save.
    const QPointer<BankTransferRequestFormController> c = m_controller;
    button = new QPushButton(AppLocalizations::of().bkDone());
    // The action makes the two names distinct: "requestDone_create" and "requestDone_update".
    button->setObjectName(QStringLiteral("requestDone_") + action);
    button->setProperty("kitButton", QStringLiteral("text"));
    connect(button, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->saveThenClose());
    });
    auto *holder = new QWidget;
    auto *box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new PermissionGate(kRequestResource, action, button));
    return holder;
}

void BankTransferRequestFormPage::addMetric(QGridLayout *grid, const QString &label)
{
    // An empty QGridLayout already counts one row, so the first metric lands in row 1, the next in
    // row 2, and the eighth in row 8. Row 0 stays empty.
    const int row = grid->rowCount();
    auto *name = new PlainLabel(label);
    // The status is a word; every other metric a figure the server sent.
    QLabel *value = label == AppLocalizations::of().bkStatus() ? new PlainLabel : new FigureLabel;
    value->setStyleSheet(QStringLiteral("font-weight: 700;"));
    grid->addWidget(name, row, 0);
    grid->addWidget(value, row, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    m_captions.insert(label, name);
    m_values.insert(label, value);
}

// The label must have gone through addMetric() before: an unknown one yields a null pointer from
// the hash, and it is used here without a check.
void BankTransferRequestFormPage::showMetric(const QString &label, bool shown)
{
    m_captions.value(label)->setVisible(shown);
    m_values.value(label)->setVisible(shown);
}

QString BankTransferRequestFormPage::metricValue(const QString &label) const
{
    // Unlike showMetric(), this accepts an unknown label and answers with an empty string.
    const QLabel *value = m_values.value(label);
    return value ? value->text() : QString();
}

SystemSearchSelect *BankTransferRequestFormPage::accountSelect() const
{
    return m_account;
}

// Copies the controller's present state into the widgets and keeps nothing itself, so it can run
// again after any change. It needs a live controller.
void BankTransferRequestFormPage::renderOwn()
{
    BankTransferRequestFormController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    m_account->setLookup(c->accounts(), c->account());

    const bool editing = c->isEdit();
    // Exactly one holder is visible. When a new request becomes a saved one, the next render swaps
    // the create gate for the update gate.
    m_doneCreateHolder->setVisible(!editing);
    m_doneUpdateHolder->setVisible(editing);
    // Both buttons are disabled during a save, so a second click cannot start another one.
    m_doneCreate->setEnabled(!c->saving());
    m_doneUpdate->setEnabled(!c->saving());

    // A new request has no status or totals from the server yet, so the block is hidden; its
    // figures are still filled below, which does no harm while it is out of sight.
    m_status->setVisible(editing);
    const BankTransferRequestTotals &totals = c->totals();
    const auto show = [this](const QString &label, const QString &text) {
        m_values.value(label)->setText(text);
    };
    // The cast gives null for the status row, which is a PlainLabel, so a figure is set only where
    // addMetric() made a FigureLabel.
    const auto money = [this](const QString &label, const FigureTotal &total) {
        if (auto *figure = qobject_cast<FigureLabel *>(m_values.value(label)))
            figure->setFigure(total);
    };
    show(loc.bkStatus(), BankTransferRequestFormController::statusLabel(c->status()));
    money(loc.bkAllocateTotal(), totals.allocated);
    money(loc.bkWaitingAllocation(), totals.waitingAllocation);
    money(loc.bkPaidTotal(), totals.paid);
    money(loc.bkWaitingPayment(), totals.waitingPayment);
    money(loc.bkAllWaiting(), totals.allWaiting);
    money(loc.bkExtraAllocated(), totals.extraAllocated);
    money(loc.bkExtraPaid(), totals.extraPaid);
    // An extra that cannot be read shows, marked: it may not be none.
    showMetric(loc.bkExtraAllocated(), totals.extraAllocated.value() != 0 || totals.extraAllocated.marked());
    // For example, a plain 0 hides the row, 250 shows it, and a marked total shows it even when
    // its value is 0.
    showMetric(loc.bkExtraPaid(), totals.extraPaid.value() != 0 || totals.extraPaid.marked());
}
