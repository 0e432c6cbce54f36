/*
 * Builds and refreshes the form for one transfer mode, which is set in the constructor and stays
 * the same afterwards. The constructor makes the amount, party and description parts, then runs
 * render(), which relies on the widgets those parts created. User choices go through lambdas into
 * the controller's setters, and values come back when render() reads the controller again. Nothing
 * here listens for the controller's changes, so the owner has to call render() after one. Typed
 * texts live in the controller's text controllers, which the fields are built on, so render()
 * doesn't copy them.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_field_set.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_fee_total_banner.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_party_block.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Controller = TransferToAccountController;

// Builds fresh options on each call, so anything other than the enabled flag returns to its
// default. A caller that needs another option on one of these selects has to add it here.
void showLookup(LookupSelect *select, const QList<LookupItem> &items, std::optional<qint64> id, bool enabled)
{
    SystemSearchSelectOptions options;
    options.enabled = enabled;
    select->setOptions(options);
    select->setLookup(items, id);
}

QLabel *boldLine(const QString &objectName)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label->setWordWrap(true);
    return label;
}
} // namespace

// The controller must be alive at this point: the three parts read it without a check, while
// render() and the callbacks do check it.
TransferFieldSet::TransferFieldSet(const AppLocalizations &loc, TransferToAccountController *controller, int mode,
                                   QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("transferFieldSet%1").arg(mode));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The amount, the parties, then the description: on a wide window the
    // parties beside the amount, the description under it.
    QWidget *amount = amountPart();
    QWidget *parties = partiesPart();
    QWidget *description = descriptionPart();
    column->addWidget(new OpsFormColumns({amount, parties, description}));
    render();
}

// Makes the amount, the currency with its lock and, outside the unknown mode, the reason. The
// assets mode also gets the cheque button and line. Widgets a mode doesn't need keep their null
// pointers, so render() may touch them just in the branch of the mode that made them.
QWidget *TransferFieldSet::amountPart()
{
    // The callbacks hold this guarded pointer instead of the raw one, so a signal that arrives
    // after the controller is gone does nothing.
    const QPointer<Controller> guard(m_controller);
    const int mode = m_mode;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SystemSectionHeader(m_loc.tfSectionAmount()));
    // Only the partners mode shows totals that depend on the amount, so typing in the other modes
    // raises no redraw.
    m_amount = new AmountField(m_loc.homeAmount(), m_controller->fields(mode).amount, [guard, mode](const QString &) {
        if (guard && mode == Controller::partners)
            guard->raiseTotals();
    });
    m_amount->setObjectName(QStringLiteral("transferAmount"));
    column->addWidget(m_amount);

    auto *currencyRow = new QHBoxLayout;
    m_currency = new LookupSelect(m_loc.homeCurrency() + QStringLiteral(" *"), [guard, mode](std::optional<qint64> id) {
        if (guard)
            guard->setCurrency(mode, id);
    });
    m_currency->setObjectName(QStringLiteral("transferCurrency"));
    currencyRow->addWidget(m_currency, 1);
    currencyRow->addWidget(new TfLockButton(m_loc, m_controller->currencyLock, box), 0, Qt::AlignBottom);
    column->addLayout(currencyRow);

    // The unknown mode has no reason to choose, which leaves m_reason null; render() tests for
    // that.
    if (mode == Controller::unknown)
        return box;
    const bool partners = mode == Controller::partners;
    // Capturing this reference binds the lambdas to the localizations object itself, not to this
    // widget's member. That object has to outlive the dropdown and the buttons.
    const AppLocalizations &loc = m_loc;
    auto *reasonRow = new QHBoxLayout;
    // Both modes store 1 or 0, but the numbers mean different things: 1 is a payment to our place
    // between partners and a withdrawal by own cheque between assets. An invalid value, as from an
    // emptied choice, is ignored and the stored reason stays.
    m_reason = new SystemDropdown(
        loc.tfBillOfExchange(), m_controller->fields(mode).reason, {1, 0},
        [guard, mode](const QVariant &value) {
            if (guard && value.isValid())
                guard->setReason(mode, value.toInt());
        },
        [partners, &loc](const QVariant &value) {
            if (partners)
                return value.toInt() == 1 ? loc.tfReasonPaymentToOurPlace() : loc.tfReasonAccountRequest();
            return value.toInt() == 1 ? loc.tfReasonWithdrawalOwnCheck() : loc.tfReasonCashTransfer();
        });
    m_reason->setObjectName(QStringLiteral("transferReason"));
    reasonRow->addWidget(m_reason, 1);
    if (!partners) {
        m_chequeButton = new QToolButton(box);
        m_chequeButton->setObjectName(QStringLiteral("transferPickCheque"));
        m_chequeButton->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppColors::primaryBlue));
        m_chequeButton->setToolTip(loc.tfPickCheque());
        m_chequeButton->setAccessibleName(loc.tfPickCheque());
        connect(m_chequeButton, &QToolButton::clicked, this, [guard, &loc] {
            if (guard)
                fireAndForget(guard->pickWithdrawalCheque(loc));
        });
        reasonRow->addWidget(m_chequeButton, 0, Qt::AlignBottom);
    }
    column->addLayout(reasonRow);
    if (!partners) {
        m_chequeLine = boldLine(QStringLiteral("transferChequeLine"));
        m_chequeLine->setLayoutDirection(Qt::LeftToRight);
        column->addWidget(m_chequeLine);
    }
    return box;
}

// Builds one collapsible group of fees and records its widgets in the member lists. The percent
// and amount fields of all the fees come first, then, if asked for, a currency and an account
// select per fee. For expense and revenue that gives four fields followed by four selects.
// render() finds the selects by position, so the order in which they are appended matters.
SystemAccordion *TransferFieldSet::feeSection(const QString &title, const QList<int> &fees, bool withSelects)
{
    const QPointer<Controller> guard(m_controller);
    const bool partners = m_mode == Controller::partners;
    QList<QWidget *> children;
    // The fee amounts enter the party totals, so an edit has to redraw the banners. The assets
    // mode has no banners and skips this.
    auto raise = [guard, partners](const QString &) {
        if (guard && partners)
            guard->raiseTotals();
    };
    for (int index : fees) {
        // In the assets mode the index decides just the captions; the texts come from the
        // controller's single cost and its percent.
        TextController *percent = partners ? m_controller->fee(index).percent : m_controller->assetCostPercent;
        TextController *amount = partners ? m_controller->fee(index).amount : m_controller->assetCost;
        const bool cost = index == Controller::expense || index == Controller::expense2;
        // The percent gets no callback because the totals are worked out from the amounts alone.
        auto *percentField = new AmountField(cost ? m_loc.tfExpensePercent() : m_loc.tfCommissionPercent(), percent, {});
        auto *amountField = new AmountField(cost ? m_loc.tfTransferCost() : m_loc.tfTransferFee(), amount, raise);
        m_feeFields << percentField << amountField;
        children << percentField << amountField;
    }
    if (withSelects) {
        for (int index : fees) {
            const bool cost = index == Controller::expense || index == Controller::expense2;
            auto *currency = new LookupSelect(cost ? m_loc.tfExpenseFeeCurrency() : m_loc.tfRevenueFeeCurrency(),
                                              [guard, index](std::optional<qint64> id) {
                                                  if (guard)
                                                      guard->setFeeCurrency(index, id);
                                              });
            auto *account = new LookupSelect(cost ? m_loc.tfExpenseFeeFromAccount() : m_loc.tfRevenueFeeFromAccount(),
                                             [guard, index](std::optional<qint64> id) {
                                                 if (guard)
                                                     guard->setFeeAccount(index, id);
                                             });
            m_feeSelects << currency << account;
            children << currency << account;
        }
    }
    const bool paid = partners && m_controller->fields(Controller::partners).reason == 1;
    auto *section = new SystemAccordion(title, QString(), children, paid);
    m_feeSections << section;
    return section;
}

// Lays out the two party blocks in the order the mode reads them, with the fees, cost or deposit
// around them. In all modes m_first stands for the debit account and m_second for the credit
// account, wherever they are placed, and render() and rails() depend on that.
QWidget *TransferFieldSet::partiesPart()
{
    const QPointer<Controller> guard(m_controller);
    const int mode = m_mode;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SystemSectionHeader(m_loc.tfSectionParty()));
    auto debit = [guard, mode](std::optional<qint64> id) {
        if (guard)
            guard->setDebitAccount(mode, id);
    };
    auto credit = [guard, mode](std::optional<qint64> id) {
        if (guard)
            guard->setCreditAccount(mode, id);
    };
    if (mode == Controller::partners) {
        m_first = new TransferPartyBlock(m_loc, m_controller->debitLock, true, debit);
        m_second = new TransferPartyBlock(m_loc, m_controller->creditLock, true, credit);
        column->addWidget(m_first);
        // The first party's section has to be built before the second's: render() expects the
        // selects of expense and revenue ahead of those of expense2 and revenue2.
        column->addWidget(feeSection(m_loc.tfFeeSectionParty1(), {Controller::expense, Controller::revenue}, true));
        column->addWidget(m_second);
        column->addWidget(feeSection(m_loc.tfFeeSectionParty2(), {Controller::expense2, Controller::revenue2}, true));
        // The box lets render() show or hide both totals in one step. The first banner belongs to
        // the first party, and render() fills them by that position.
        m_bannerBox = new QWidget;
        auto *banners = new QVBoxLayout(m_bannerBox);
        banners->setContentsMargins(0, 0, 0, 0);
        for (const QString &title : {m_loc.tfFeeSectionParty1(), m_loc.tfFeeSectionParty2()}) {
            auto *banner = new TransferFeeTotalBanner(title);
            m_banners << banner;
            banners->addWidget(banner);
        }
        column->addWidget(m_bannerBox);
    } else if (mode == Controller::assets) {
        // The credit side first: with a cheque it is the cheque book's bank.
        m_second = new TransferPartyBlock(m_loc, m_controller->creditLock, true, credit);
        m_first = new TransferPartyBlock(m_loc, m_controller->debitLock, true, debit);
        column->addWidget(m_second);
        column->addWidget(feeSection(m_loc.tfFeeSectionParty1(), {Controller::expense}, false));
        column->addWidget(m_first);
    } else {
        const AppLocalizations &loc = m_loc;
        m_depositButton = new QPushButton(AppIcons::icon(QStringLiteral("description"), AppColors::primaryBlue),
                                          loc.tfSelectUnknownDeposit());
        m_depositButton->setObjectName(QStringLiteral("transferPickDeposit"));
        connect(m_depositButton, &QPushButton::clicked, this, [guard, &loc] {
            if (guard)
                fireAndForget(guard->pickUnknownDeposit(loc));
        });
        column->addWidget(m_depositButton, 0, Qt::AlignLeading);
        m_depositLine = boldLine(QStringLiteral("transferDepositLine"));
        column->addWidget(m_depositLine);
        // The deposit's account is the one it was booked on: shown, never chosen.
        m_first = new TransferPartyBlock(m_loc, nullptr, false, {});
        m_second = new TransferPartyBlock(m_loc, m_controller->creditLock, true, credit);
        column->addWidget(m_first);
        column->addWidget(m_second);
    }
    return box;
}

// The order repeats the placing of the blocks in partiesPart(), so a change there has to be made
// here too. The rails are created by the party blocks, so this can be called once the constructor
// is done.
QList<QWidget *> TransferFieldSet::rails() const
{
    // The assets mode reads the credit side first.
    if (m_mode == Controller::assets)
        return {m_second->rail(), m_first->rail()};
    return {m_first->rail(), m_second->rail()};
}

// Makes the remarks and the transaction number with its search button; the partners mode adds the
// secret description switch. The text fields sit directly on the mode's own text controllers, so
// each mode keeps its own remarks and number.
QWidget *TransferFieldSet::descriptionPart()
{
    const QPointer<Controller> guard(m_controller);
    const int mode = m_mode;
    const TransferModeFields &fields = m_controller->fields(mode);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SystemSectionHeader(m_loc.tfSectionDescription()));
    column->addWidget(new SystemTextField(m_loc.homeRemark(), fields.remark));
    column->addWidget(new SystemTextField(m_loc.bkSecretRemark(), fields.remarkSecret));
    if (mode == Controller::partners) {
        m_secretDesc = new SystemSwitchTile(m_loc.tfIsSecretDesc(), m_controller->secretDesc(), [guard](bool value) {
            if (guard)
                guard->setSecretDesc(value);
        });
        column->addWidget(m_secretDesc);
    }
    m_transaction = new SystemTextField(m_loc.bkTransactionNumber(), fields.bankVoucher, SystemTextFieldOptions::code());
    m_transaction->setObjectName(QStringLiteral("transferTransactionNumber"));
    column->addWidget(m_transaction);
    m_transactionButton = new QPushButton(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue),
                                          m_loc.tfPickTxnNumber());
    m_transactionButton->setObjectName(QStringLiteral("transferPickTxnNumber"));
    const AppLocalizations &loc = m_loc;
    connect(m_transactionButton, &QPushButton::clicked, this, [guard, mode, &loc] {
        if (!guard)
            return;
        // The accounts are read at the click, not when the button was made, so the search uses the
        // current choice.
        const TransferModeFields &now = guard->fields(mode);
        // The coroutine takes what it needs as parameters, which are kept in its frame. Captures
        // would live in the temporary lambda object and be gone when the coroutine resumes after
        // the wait.
        fireAndForget([](QPointer<Controller> c, int m, const AppLocalizations &l, std::optional<qint64> creditAid,
                         std::optional<qint64> debitAid) -> QCoro::Task<void> {
            auto picking = TransfersChrome::pickTxnNumber(l, creditAid, debitAid);
            const std::optional<QVariantMap> row = co_await std::move(picking);
            // The controller may have been destroyed while the picker was open, and closing the
            // picker without a choice gives no row. In both cases the number stays as it was.
            if (c && row)
                c->setTransactionNumber(m, systemStr(row->value(QStringLiteral("transNo"))));
        }(guard, mode, loc, now.creditAid, now.debitAid));
    });
    column->addWidget(m_transactionButton, 0, Qt::AlignLeading);
    return box;
}

// Pushes the controller's current choices into the widgets and decides what is visible and
// enabled. It can run any number of times and creates nothing. The branches follow the mode,
// because each touches widgets that partiesPart() made for that mode alone.
void TransferFieldSet::render()
{
    Controller *c = m_controller;
    if (!c)
        return;
    const TransferModeFields &fields = c->fields(m_mode);
    const QList<LookupItem> &currencies = c->currencies();
    // A locked currency can't be changed from the select until the lock is released.
    showLookup(m_currency, currencies, fields.cry, !c->currencyLock->value());
    if (m_reason)
        m_reason->setValue(fields.reason);

    if (m_mode == Controller::partners) {
        const bool paid = fields.reason == 1;
        // With reason 1 the captions of the two sides change places, but the data doesn't: the
        // first block still shows and sets debitAid, now under the credit caption.
        const QString first = paid ? m_loc.homeCreditAccount() : m_loc.homeDebitAccount();
        const QString second = paid ? m_loc.homeDebitAccount() : m_loc.homeCreditAccount();
        m_first->setState(first, c->accounts(), fields.debitAid, !c->debitLock->value());
        m_second->setState(second, c->accounts(), fields.creditAid, !c->creditLock->value());
        // With reason 0 the fee fields stay in view but disabled, while the fee selects and the
        // totals below are hidden. partnersBody() sends zero fees in that case, whatever text is
        // left in them.
        for (AmountField *field : m_feeFields)
            field->setEnabled(paid);
        // This is the order in which partiesPart() passed the fees to feeSection(). Fee n has its
        // currency at 2n and its account at 2n + 1, so expense2, with n = 2, uses selects 4 and 5.
        static const int order[4] = {Controller::expense, Controller::revenue, Controller::expense2, Controller::revenue2};
        for (int n = 0; n < 4; ++n) {
            const TransferFee &fee = c->fee(order[n]);
            LookupSelect *currency = m_feeSelects.at(2 * n);
            LookupSelect *account = m_feeSelects.at(2 * n + 1);
            showLookup(currency, currencies, fee.cry, true);
            showLookup(account, c->accounts(), fee.aid, true);
            currency->setVisible(paid);
            account->setVisible(paid);
        }
        m_bannerBox->setVisible(paid);
        if (paid) {
            // The totals are shown in the transfer's currency, not in that of the single fees. If
            // the currency isn't in the list the label is empty and the banner shows the figure
            // alone.
            const std::optional<LookupItem> cry = DebtorsScope::findLookup(currencies, fields.cry);
            const QString label = cry ? cry->label : QString();
            m_banners.at(0)->setAmount(c->firstPartyTotal(), label);
            m_banners.at(1)->setAmount(c->secondPartyTotal(), label);
        }
        m_secretDesc->setValue(c->secretDesc());
    } else if (m_mode == Controller::assets) {
        const bool cheque = fields.reason == 1;
        const QList<LookupItem> assets = c->assetAccounts();
        // With a cheque the credit account comes from the cheque through pickWithdrawalCheque(),
        // so it can't be edited even when its lock is open.
        m_second->setState(m_loc.homeCreditAccount(), assets, fields.creditAid, !cheque && !c->creditLock->value());
        m_first->setState(m_loc.homeDebitAccount(), assets, fields.debitAid, !c->debitLock->value());
        m_chequeButton->setVisible(cheque);
        // The line needs both the cheque reason and a chosen cheque; going back to reason 0 hides
        // it but doesn't forget the number.
        m_chequeLine->setVisible(cheque && c->chequeNumber());
        if (c->chequeNumber())
            m_chequeLine->setText(labelledNumber(m_loc.homeChequeNumber(), *c->chequeNumber()));
        // A withdrawal by cheque sends no cost, so its section, the only one in this mode, goes
        // away.
        m_feeSections.first()->setVisible(!cheque);
    } else {
        m_depositLine->setVisible(c->depositId().has_value());
        m_depositLine->setText(m_loc.tfSelectUnknownDeposit() + QStringLiteral(": ") + c->depositLabel());
        // The deposit's account is held in debitAid but carries the credit caption, and the
        // account it moves to is held in creditAid under the debit caption. Swapping the ids to
        // match the captions would turn the transfer round.
        m_first->setState(m_loc.homeCreditAccount(), c->accounts(), fields.debitAid, false);
        m_second->setState(m_loc.homeDebitAccount(), c->accounts(), fields.creditAid, !c->creditLock->value());
    }
}
