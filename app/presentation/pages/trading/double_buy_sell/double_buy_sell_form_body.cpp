/*
 * Builds the entry form of a double trade once and then redraws it from the controller. The
 * constructor makes the currency block, the two legs, the intermediaries and the description, and
 * hands them to one column widget. What the user does goes through guarded callbacks to the
 * controller, which recalculates or stores it; its changed signal then runs render(), which pushes
 * state back into the widgets. Amounts, rates and remarks take a shorter way, because their fields
 * work directly on the controller's text controllers. The frame supplies the bar, error line and
 * save actions, so it has to outlive the body.
 */
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/double_buy_sell/commission_receiver.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/pages/trading/double_buy_sell/dual_kpi_strip.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/fields/ops_rate_sign_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Stacks the widgets in list order. The layout is installed on the box, so adding a child also
// makes the box its parent; the box itself has no parent until the caller places it.
QWidget *dualColumn(const QList<QWidget *> &children, int spacing = 10)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *child : children)
        column->addWidget(child);
    return box;
}

// Makes a wrapping red label. A pointSize of 0 or less adds no font size to the style, so the
// label keeps the one it inherits.
QLabel *dualRedLine(const QString &objectName, int pointSize = -1)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    QString css = QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red));
    if (pointSize > 0)
        css += QStringLiteral(" font-size: %1pt;").arg(pointSize);
    label->setStyleSheet(css);
    return label;
}
} // namespace

// The order matters: all parts are made and placed before the signal is connected, because
// render() uses their pointers without checking them.
DoubleBuySellFormBody::DoubleBuySellFormBody(const AppLocalizations &loc, DoubleBuySellFormController *controller,
                                             VoucherPageFrame *frame, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("doubleBuySellFormBody"));
    m_lockedLine = dualRedLine(QStringLiteral("dualLockedLine"), 12);
    m_lockedLine->setText(loc.ccLockedVoucher());

    QList<QWidget *> blocks{currencyPart(), legPart(true), legPart(false)};
    // The callbacks live in widgets and may run after the controller is gone. The QPointer turns
    // null then, so they do nothing instead of reaching a deleted object.
    QPointer<DoubleBuySellFormController> guard(controller);
    for (int n = 1; n <= DoubleBuySellFormController::intermediaries; ++n) {
        CommissionReceiver::Params params;
        params.number = n;
        params.rateController = controller->beneficiaryRateCtrl(n);
        // The number is captured by value, so the second receiver goes on reporting 2 after the
        // loop has moved on.
        params.onAccountChosen = [guard, n](std::optional<qint64> id) {
            if (guard)
                guard->setBeneficiaryAid(n, id);
        };
        params.onRecompute = [guard] {
            if (guard)
                guard->recompute();
        };
        params.onReloadAccounts = [guard] {
            if (guard)
                fireAndForget(guard->reloadAccounts());
        };
        auto *receiver = new CommissionReceiver(loc, std::move(params));
        // Appended in number order: render() finds intermediary n at index n - 1.
        m_receivers.append(receiver);
        blocks << receiver;
    }
    blocks << descriptionPart();
    m_blocks = new OpsFormColumns(blocks);
    m_blocks->setObjectName(QStringLiteral("dualFormBlocks"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_lockedLine);
    column->addWidget(m_blocks);
    column->addWidget(frame->errorLine());
    column->addStretch(1);

    connect(controller, &DoubleBuySellFormController::changed, this, &DoubleBuySellFormBody::render);
    // The selects were built with empty lists and no choice, so this first pass gives them their
    // content without waiting for a change.
    render();
}

// This and the accessors below ask the frame for its widget at the time of the call; the body
// keeps no pointers of its own to them.
OpsFormShell *DoubleBuySellFormBody::shell() const
{
    return m_frame->shell();
}

VoucherFrameBar *DoubleBuySellFormBody::chromeBar() const
{
    return m_frame->bar();
}

QLabel *DoubleBuySellFormBody::errorLine() const
{
    return m_frame->errorLine();
}

SystemSwitchTile *DoubleBuySellFormBody::openNewSwitch() const
{
    return m_frame->openNewSwitch();
}

QPushButton *DoubleBuySellFormBody::printButton() const
{
    return m_frame->printButton();
}

VoucherSaveBar *DoubleBuySellFormBody::formActions() const
{
    return m_frame->actions();
}

// Makes the block that both legs share: one pair of currencies, one amount and one rate sign. The
// summary strip is given the controller itself and is not touched by render().
QWidget *DoubleBuySellFormBody::currencyPart()
{
    DoubleBuySellFormController *c = m_controller;
    QPointer<DoubleBuySellFormController> guard(c);
    // The flag starts from the controller's value and reports a switch to it. The lock button
    // works on this same flag, so button and controller meet here.
    m_lock = new FlagController(c->lockCurrency(), this);
    connect(m_lock, &FlagController::valueChanged, c, &DoubleBuySellFormController::setLockCurrency);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Starts with no items and no choice; render() supplies both once the controller has its
    // currencies.
    m_cry = tradeLookupSelect(m_loc.homeCurrency() + QStringLiteral(" *"), {}, std::nullopt, true,
                              [guard](std::optional<qint64> id) {
                                  if (guard)
                                      guard->onCryChanged(id);
                              });
    m_cry->setObjectName(QStringLiteral("dualCurrency"));
    line->addWidget(m_cry, 1);
    line->addWidget(new TfLockButton(m_loc, m_lock, row), 0, Qt::AlignBottom);
    m_against = tradeLookupSelect(m_loc.homeAgainstCurrency() + QStringLiteral(" *"), {}, std::nullopt, true,
                                  [guard](std::optional<qint64> id) {
                                      if (guard)
                                          guard->onAgainstCryChanged(id);
                                  });
    m_against->setObjectName(QStringLiteral("dualAgainstCurrency"));
    // The field edits the controller's own text, so the callback ignores its argument and just
    // asks for new totals.
    m_amount = new AmountField(m_loc.homeAmount() + QStringLiteral(" *"), c->amountCtrl, [guard](const QString &) {
        if (guard)
            guard->recompute();
    });
    m_amount->setObjectName(QStringLiteral("dualAmount"));
    m_rateType = new OpsRateSignBar(c->rateType(), [guard](int value) {
        if (guard)
            guard->onRateTypeChanged(value);
    });
    m_kpi = new DualKpiStrip(m_loc, c);
    m_midCry = new SystemSwitchTile(m_loc.trIntermediatePayment(), c->midCryAlreadyPaid(), [guard](bool value) {
        if (guard)
            guard->setMidCryAlreadyPaid(value);
    });
    m_midCry->setObjectName(QStringLiteral("dualMidCry"));
    return dualColumn({new SystemSectionHeader(m_loc.homeCurrency()), row, m_against, m_amount, m_rateType,
                       new OpsFormSection(m_loc.trDualSummary(), {m_kpi}), m_midCry});
}

// Builds the sale or the buy leg from the same code and stores the widgets in m_sale or m_buy,
// where renderLeg() finds them. The flag also picks the controller's boxes, setters and settlement
// details, so a new field has to be wired for both sides.
QWidget *DoubleBuySellFormBody::legPart(bool sale)
{
    DoubleBuySellFormController *c = m_controller;
    QPointer<DoubleBuySellFormController> guard(c);
    Leg &leg = sale ? m_sale : m_buy;
    // Shared by rate, fee and expense. The typed text is already in the controller's box when its
    // totals are worked out, so it is not passed on.
    const auto recompute = [guard](const QString &) {
        if (guard)
            guard->recompute();
    };
    const QString accountLabel = (sale ? m_loc.trSaleAccount() : m_loc.trBuyAccount()) + QStringLiteral(" *");
    leg.account = tradeLookupSelect(accountLabel, {}, std::nullopt, true, [guard, sale](std::optional<qint64> id) {
        if (!guard)
            return;
        if (sale)
            guard->setSaleAccount(id);
        else
            guard->setBuyAccount(id);
    });
    leg.account->setObjectName(sale ? QStringLiteral("dualSaleAccount") : QStringLiteral("dualBuyAccount"));
    // Begins without an account, which renderLeg() sets later. The callback starts loading the
    // account list again and does not wait for it; the controller notifies when the new list is
    // in.
    leg.tools = new TradeAccountTools(std::nullopt, std::nullopt, [guard] {
        if (guard)
            fireAndForget(guard->reloadAccounts());
    });
    // Held by the body until the frame sets it beside the form: shown without
    // a parent it would open as a window of its own.
    leg.rail = new BanksAccountBalanceRail(
        {.title = std::nullopt, .showStatement = true, .collapsible = true, .initiallyExpanded = false}, this);
    leg.rail->setObjectName(sale ? QStringLiteral("dualSaleRail") : QStringLiteral("dualBuyRail"));
    leg.rate = new AmountField((sale ? m_loc.trSaleRate() : m_loc.trBuyRate()) + QStringLiteral(" *"),
                                      sale ? c->saleRateCtrl : c->buyRateCtrl, recompute);
    leg.fee = new AmountField(m_loc.trFee(), sale ? c->saleChargeCtrl : c->buyChargeCtrl, recompute);
    leg.expense = new AmountField(m_loc.trExpense(), sale ? c->saleDiscountCtrl : c->buyDiscountCtrl, recompute);
    // One currency serves both the fee and the expense of the leg.
    leg.feeCurrency = tradeLookupSelect(m_loc.homeCurrency(), {}, std::nullopt, true,
                                        [guard, sale](std::optional<qint64> id) {
                                            if (!guard)
                                                return;
                                            if (sale)
                                                guard->setSaleChargeDiscountCry(id);
                                            else
                                                guard->setBuyChargeDiscountCry(id);
                                        });
    // The details belong to the controller, which loads, clears and sends them; the sections are
    // views on them.
    RemittSettlementDetailObs *receive = sale ? c->saleReceive : c->buyReceive;
    RemittSettlementDetailObs *pay = sale ? c->salePay : c->buyPay;
    // The third argument tells receiving from paying. Target, currency and lists are empty here
    // and come from renderLeg() through setContext().
    leg.receive = new RemittSettlementsSection(receive, {}, false, 0.0, std::nullopt, {}, true);
    leg.pay = new RemittSettlementsSection(pay, {}, true, 0.0, std::nullopt, {}, true);
    return dualColumn({new SystemSectionHeader(sale ? m_loc.trDualSaleLeg() : m_loc.trDualBuyLeg()),
                       leg.account,
                       leg.tools,
                       leg.rate,
                       leg.fee,
                       leg.expense,
                       leg.feeCurrency,
                       leg.receive,
                       leg.pay});
}

// The second remark needs no member, since its text lives in the controller's box and nothing
// redraws the field. Date and time are plain strings, so they need a callback one way and render()
// the other.
QWidget *DoubleBuySellFormBody::descriptionPart()
{
    SystemTextFieldOptions twoLines;
    twoLines.maxLines = 2;
    m_remark = new SystemTextField(m_loc.homeRemark(), m_controller->remarkCtrl, twoLines);
    auto *remark2 = new SystemTextField(m_loc.trDescriptionPublic(), m_controller->remark2Ctrl, twoLines);
    const QPointer<DoubleBuySellFormController> guard(m_controller);
    m_date = new SystemDateField(m_loc.homeDate(), m_controller->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_time = new TfTimeField(m_loc.bkTime(), m_controller->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    return dualColumn({new SystemSectionHeader(m_loc.homeDescription()), m_remark, remark2, m_date, m_time});
}

// Redraws one leg from the controller: account, tools, balance rail, fee currency and the targets
// of both settlement sections. The rate, fee and expense fields are left alone because they share
// the controller's text.
void DoubleBuySellFormBody::renderLeg(bool sale)
{
    DoubleBuySellFormController *c = m_controller;
    Leg &leg = sale ? m_sale : m_buy;
    const QList<LookupItem> &accounts = c->accounts();
    const std::optional<qint64> aid = sale ? c->saleAccount() : c->buyAccount();
    tradeShowLookup(leg.account, accounts, aid, true);
    // Gives no name when the account is unset or not in the loaded list, for example before the
    // accounts have arrived.
    const std::optional<LookupItem> account = DebtorsScope::findLookup(accounts, aid);
    const std::optional<QString> name = account ? std::optional<QString>(account->label) : std::nullopt;
    // render() runs on each change, also while an amount is typed. Comparing the key of list and
    // choice with the last one keeps the tools from being set again when neither has changed.
    const QString toolsKey = tradeLookupKey(accounts, aid, true);
    if (toolsKey != leg.toolsKey) {
        leg.toolsKey = toolsKey;
        leg.tools->setAccount(aid, name);
    }
    // An unset account counts as 0, so the rail shows for positive ids and is hidden and emptied
    // otherwise.
    const bool chosen = aid.value_or(0) > 0;
    leg.rail->setVisible(chosen);
    // The save count goes along with the account, so the rail is also told of a save that leaves
    // the account as it was.
    leg.rail->setAccount(chosen ? aid : std::nullopt, name, c->saveCount());

    const QList<LookupItem> currencies = c->currencyItems();
    tradeShowLookup(leg.feeCurrency, currencies, sale ? c->saleChargeDiscountCry() : c->buyChargeDiscountCry(), true);

    // The against currency settles the priced total, the traded currency the amount.
    const bool enabled = !c->blocked();
    const double amount = tradeParseDouble(c->amountCtrl->text());
    const double total = sale ? c->totalSale() : c->totalBuy();
    // The legs mirror each other. With an amount of 100, a sale total of 6950 and a buy total of
    // 6900, the sale receives 6950 against currency and pays 100 traded, while the buy receives
    // 100 traded and pays 6900 against.
    const double receiveTarget = sale ? total : amount;
    const double payTarget = sale ? amount : total;
    const std::optional<qint64> receiveCry = sale ? c->againstCry() : c->cry();
    const std::optional<qint64> payCry = sale ? c->cry() : c->againstCry();
    leg.receive->setContext(currencies, receiveTarget, receiveCry, accounts, enabled);
    leg.pay->setContext(currencies, payTarget, payCry, accounts, enabled);
    // The traded currency's own settlements go while it is paid outside the voucher.
    QWidget *midCrySection = sale ? leg.pay : leg.receive;
    midCrySection->setVisible(!c->midCryAlreadyPaid());
}

// Copies the controller's whole visible state into the widgets, so it may run at any time and as
// often as needed. Anything a load or a clear can change outside a shared text box has to be
// pushed from here.
void DoubleBuySellFormBody::render()
{
    DoubleBuySellFormController *c = m_controller;

    // The notice follows locked(), while the blocks are disabled by blocked(). Notice and error
    // line sit outside the blocks and so are not greyed with them.
    m_lockedLine->setVisible(c->locked());
    m_blocks->setEnabled(!c->blocked());

    // Currencies, amount and sign.
    m_lock->setValue(c->lockCurrency());
    const QList<LookupItem> currencies = c->currencyItems();
    // The lock holds both currencies, not just the traded one.
    const bool currencyFree = !c->lockCurrency();
    tradeShowLookup(m_cry, currencies, c->cry(), currencyFree);
    tradeShowLookup(m_against, currencies, c->againstCry(), currencyFree);
    m_rateType->setSelected(c->rateType());
    m_midCry->setValue(c->midCryAlreadyPaid());

    renderLeg(true);
    renderLeg(false);

    // Intermediaries count from 1 and the list from 0.
    for (int n = 1; n <= m_receivers.size(); ++n)
        m_receivers.at(n - 1)->setState(c->beneficiaryAid(n), c->beneficiaryTotal(n), c->beneficiaryMargin(n),
                                        c->accounts());

    m_date->setValue(c->date());
    m_time->setValue(c->time());
}
