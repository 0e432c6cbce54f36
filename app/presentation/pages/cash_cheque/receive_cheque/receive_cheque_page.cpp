/*
 * Lays out the receive-cheque form as a payer section and a cheque details section. Typed text
 * reaches the controller through shared text controllers, while switches, dates and lookups report
 * through callbacks. In the other direction renderOwn() copies the controller's state, including
 * its lookup lists, into the widgets. The lookups work with ids, so the location callback first
 * turns an id back into the full item.
 */
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A code (a cheque, account or branch number) reads left to right.
SystemTextField *receiveChequeField(const QString &label, TextController *text, bool required, bool code)
{
    // The code preset is chosen first and the required flag set on top, so a field can be both.
    SystemTextField::Options options = code ? SystemTextField::Options::code() : SystemTextField::Options();
    options.required = required;
    return new SystemTextField(label, text, options);
}

// A titled group of fields. Not the kit's section card: its shadow cannot be
// drawn inside the dimming of a read-only form.
QWidget *receiveChequeSection(const QString &title, const QList<QWidget *> &children)
{
    // The header goes in as the first child, so the title sits above the fields in the same group.
    return ccFieldGroup(QList<QWidget *>{new SystemSectionHeader(title)} + children);
}
} // namespace

ReceiveChequePage::ReceiveChequePage(ReceiveChequeController *controller, QWidget *parent)
    : CcVoucherPage(controller, true, {}, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("receiveChequePage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks share this guarded pointer and do nothing once the controller is gone.
    const QPointer<ReceiveChequeController> c = controller;
    QVBoxLayout *entry = addEntryBlock();

    // Payer.
    m_banks = new QPushButton(loc.ccCustomerBanks());
    m_banks->setObjectName(QStringLiteral("ccCustomerBanksButton"));
    m_banks->setProperty("kitButton", QStringLiteral("text"));
    // The top-level window is passed as the sheet's context. The coroutine is started without
    // waiting, so the click returns at once.
    connect(m_banks, &QPushButton::clicked, this, [this, c] {
        if (c)
            fireAndForget(c->fillFromCustomerBank(window()));
    });
    // Starts switched on, matching the controller's default, and renderOwn() sets it from the
    // controller afterwards.
    m_inAccount = newSwitch(loc.ccInAccount(), true, QStringLiteral("ccInAccountSwitch"), [c](bool on) {
        if (c)
            c->setInAccount(on);
    });
    QWidget *payer = receiveChequeSection(loc.ccPayerSection(), {accountRow(), m_banks, m_owner, m_identity, m_inAccount});

    // Cheque details, two to a row in their order, so the currency and the
    // amount are on the first screen of a small window too.
    QList<QWidget *> details;
    // The last two arguments are required and code, in that order: both numbers here are required
    // and read left to right.
    details << new OpsFieldPair(receiveChequeField(loc.homeChequeNumber(), controller->chequeNumberController(), true, true),
                                receiveChequeField(loc.ccAccountNumber(), controller->accountNumberController(), true, true));
    // The controller may answer a choice by writing the bank's label into the bank name field,
    // which is why that name can change without typing.
    m_localBank = newLookup(loc.bkLocalBanks(), QStringLiteral("ccLocalBankSelect"), [c](std::optional<qint64> id) {
        if (c)
            c->onLocalBankChanged(id);
    });
    details << new OpsFieldPair(receiveChequeField(loc.ccAccountOwner(), controller->accountOwnerController(), false, false),
                                m_localBank);
    // Stays editable beside the local bank select, because the name printed on the cheque is a
    // text of its own in the saved voucher.
    m_bankName = receiveChequeField(loc.ccBankName(), controller->bankNameController(), false, false);
    details << new OpsFieldPair(m_bankName,
                                receiveChequeField(loc.ccBranchName(), controller->branchController(), false, false));
    details << new OpsFieldPair(receiveChequeField(loc.ccBranchCode(), controller->branchCodeController(), false, true),
                                receiveChequeField(loc.ccIssuedFor(), controller->issuedForController(), false, false));
    details << new OpsFieldPair(m_currencySelect,
                                new AmountField(loc.homeAmount(), controller->amountController(), {}, true));
    details << new OpsFieldPair(new AmountField(loc.bkExpense(), controller->expenseController(), {}, true),
                                new AmountField(loc.bkRevenue(), controller->revenueController(), {}, true));
    details << m_banner;
    m_date = newDate(loc.homeDate(), QStringLiteral("ccDate"), [c](const QString &date) {
        if (c)
            c->setDate(date);
    });
    m_passDate = newDate(loc.homeDueDate(), QStringLiteral("ccPassDate"), [c](const QString &date) {
        if (c)
            c->setPassDate(date);
    });
    details << new OpsFieldPair(m_date, m_passDate);
    details << receiveChequeField(loc.ccPassDesc(), controller->passDescController(), false, false);
    // The select hands back only an id, but the controller needs the location's type as well, so
    // the item is looked up in the controller's current list.
    m_location = newLookup(loc.ccChequeLocation(), QStringLiteral("ccLocationSelect"), [c](std::optional<qint64> id) {
        if (!c)
            return;
        // Stays empty when the selection is cleared or the id is not in the list, and the
        // controller then drops both the id and the type.
        std::optional<CcLocationItem> chosen;
        for (const CcLocationItem &item : c->locations()) {
            if (id && item.locationAid == *id)
                chosen = item;
        }
        c->onLocationChanged(chosen);
    });
    details << m_location;
    details << receiveChequeField(loc.bkSecretRemark(), controller->remarkSecretController(), false, false);
    addColumns(entry, {payer, receiveChequeSection(loc.ccChequeDetails(), details)});

    // This stays last: renderOwn() uses the widgets made above without null checks, so they must
    // exist before the first render.
    finish(loc.homeReceiveCheque());
}

SystemSearchSelect *ReceiveChequePage::localBankSelect() const
{
    return m_localBank;
}

SystemSearchSelect *ReceiveChequePage::locationSelect() const
{
    return m_location;
}

// Bundles the credited account's id, name and label with the callback that stores a new choice.
// The callback has its own guarded pointer because it can run long after this method returns.
CcVoucherPage::Account ReceiveChequePage::account() const
{
    const QPointer<ReceiveChequeController> guard = m_controller;
    return {m_controller->creditAid(), m_controller->accountName(), AppLocalizations::of().homeCreditAccount(),
            [guard](std::optional<qint64> id) {
                if (guard)
                    guard->setCreditAid(id);
            }};
}

// Copies state one way, from controller to widgets. Text and amount fields are skipped because
// they share their text controllers with the form's controller, which must still be alive here.
void ReceiveChequePage::renderOwn()
{
    ReceiveChequeController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    renderStatus(CashChequeScope::receiveStatusLabel(loc, c->status()));
    // Stored banks belong to a customer, so the button works only once an account is chosen. The
    // controller's own check gives the same answer.
    m_banks->setEnabled(c->creditAid().has_value());
    ccSetSwitch(m_inAccount, c->inAccount());

    // The list and the selected id are passed together, so the selection is matched against the
    // list that holds it.
    m_localBank->setLookup(c->localBanks(), c->localBankId());
    m_date->setValue(c->date());
    m_passDate->setValue(c->passDate());
    // The select takes generic lookup items, so each location is reduced to its id and name. The
    // type is dropped here, and the location callback finds it again by id.
    QList<LookupItem> places;
    for (const CcLocationItem &item : c->locations())
        places << LookupItem{item.locationAid, item.locationName, std::nullopt, false, std::nullopt};
    m_location->setLookup(places, c->locationAid());
}
