/*
 * Builds the cash voucher form and ties each entry field to the controller. Edits go from a widget
 * through a callback or a shared text controller into the controller, and renderOwn() brings the
 * lookup, date and switch state back to the widgets. The account row, currency, owner, identity
 * and banner widgets come from the base page and are only placed here.
 */
#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A function, because the options are needed as a base class argument, before the constructor body
// runs.
BanksAccountBalanceRailOptions cashVoucherRailOptions()
{
    BanksAccountBalanceRailOptions options;
    options.showStatement = true;
    options.collapsible = false;
    return options;
}
} // namespace

CashVoucherPage::CashVoucherPage(CashVoucherController *controller, QWidget *parent)
    : CcVoucherPage(controller, false, cashVoucherRailOptions(), parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("cashVoucherPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks below copy this guarded pointer, so one that fires after the controller is
    // gone does nothing.
    const QPointer<CashVoucherController> c = controller;

    contentColumn()->addWidget(new SystemSectionHeader(controller->title()));
    QVBoxLayout *entry = addEntryBlock();
    m_cash = newLookup(ccRequired(loc.homeCashAccount()), QStringLiteral("ccCashSelect"), [c](std::optional<qint64> id) {
        if (c)
            c->setCashAid(id);
    });
    // The amount fields write straight into the controller's text controllers, which body() and
    // validate() read, so they need no change callback and no line in renderOwn().
    m_amount = new AmountField(loc.homeAmount(), controller->amountController(), {}, true);
    m_expense = new AmountField(loc.bkExpense(), controller->expenseController(), {}, true);
    m_revenue = new AmountField(loc.bkRevenue(), controller->revenueController(), {}, true);
    // The list order is the order on the form, and each widget must exist before it is listed.
    const QList<QWidget *> money{accountRow(), new OpsFieldPair(m_cash, m_currencySelect), m_amount,
                                 new OpsFieldPair(m_expense, m_revenue), m_banner};

    m_date = newDate(loc.homeDate(), QStringLiteral("ccDate"), [c](const QString &date) {
        if (c)
            c->setDate(date);
    });
    QList<QWidget *> details{m_date, m_owner, m_identity};
    // The switch must be built before doneSwitch() is added to the details. A receive voucher
    // skips both steps.
    if (controller->isPay()) {
        buildDoneSwitch([c](bool on) {
            if (c)
                c->setDone(on);
        });
        details << doneSwitch();
    }
    m_remark = new SystemTextField(loc.homeRemark(), controller->remarkController());
    m_secret = new SystemTextField(loc.bkSecretRemark(), controller->remarkSecretController());
    details << new OpsFieldPair(m_remark, m_secret);
    // Money fields form the first group and the details the second.
    addColumns(entry, {ccFieldGroup(money), ccFieldGroup(details)});

    finish(controller->title());
}

SystemSearchSelect *CashVoucherPage::cashSelect() const
{
    return m_cash;
}

SystemDateField *CashVoucherPage::dateField() const
{
    return m_date;
}

CcVoucherPage::Account CashVoucherPage::account() const
{
    // The returned callback can outlive this call, so it carries its own guard, while the id, name
    // and label are read at once and describe the account as it is now.
    const QPointer<CashVoucherController> guard = m_controller;
    return {m_controller->accountAid(), m_controller->accountName(), m_controller->accountLabel(),
            [guard](std::optional<qint64> id) {
                if (guard)
                    guard->setAccountAid(id);
            }};
}

void CashVoucherPage::renderOwn()
{
    // Writes from the controller to the widgets only. The cash list and the chosen id are passed
    // together, so the select can match the id against the current items.
    CashVoucherController *c = m_controller;
    m_cash->setLookup(c->cashes(), c->cashAid());
    m_date->setValue(c->date());
    ccSetSwitch(doneSwitch(), c->done());
}
