/*
 * Assembles the whole trade voucher form from sections and keeps it in step with one form
 * controller. Each section method creates its widgets, stores those needed later and returns the
 * finished section, so all of them must have run before the first render(). Input reaches the
 * controller through callbacks or bound text controllers, and the changed signal runs render(),
 * which pushes the state back into the widgets. The frame passed in provides the shell, bar, error
 * line and actions, which the accessors merely forward.
 */
#include "presentation/pages/trading/common/trade_voucher_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/common/trade_amount_banner.h"
#include "presentation/pages/trading/common/trade_fee_fields.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_receiver_fields.h"
#include "presentation/pages/trading/common/trade_reference_fields.h"
#include "presentation/pages/trading/common/trade_sender_fields.h"
#include "presentation/pages/trading/common/trade_voucher_pickers.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// A point size of 0 or less adds no font rule, so the label keeps its normal size; 13 appends
// "font-size: 13pt;" after the colour.
QLabel *tradeRedText(const QString &objectName, int pointSize = -1)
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

// The account title is read from m_params because params has been moved from by then. Members are
// initialised in the order of their declaration, so m_params has to be declared before
// m_accountTitle.
TradeVoucherBody::TradeVoucherBody(const AppLocalizations &loc, BuySellFormController *controller, Params params,
                                   VoucherPageFrame *frame, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_params(std::move(params))
    , m_accountTitle(m_params.accountTitle.value_or(loc.homeCustomer()))
    , m_frame(frame)
{
    setObjectName(QStringLiteral("tradeVoucherBody"));
    m_legNotice = tradeRedText(QStringLiteral("tradeDualLegNotice"), 13);
    m_legNotice->setText(loc.trLockedDualLeg());

    // The sections are built from left to right in this list, and the same order is handed to the
    // columns.
    QList<QWidget *> blocks{accountSection(), tradeSection()};
    // The cash variant gets no settlement lines; render() tests m_receiveLines before it touches
    // either side.
    if (!controller->isCashVariant())
        blocks << settlementSection();
    blocks << partiesSection() << descriptionSection();
    m_blocks = new OpsFormColumns(blocks);
    m_blocks->setObjectName(QStringLiteral("tradeBlocks"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_legNotice);
    column->addWidget(m_blocks);
    // The frame makes this line, but it is placed under the form's blocks; adding it to this
    // layout makes the body its Qt parent.
    column->addWidget(frame->errorLine());
    // Takes up the spare height, so that the blocks stay together at the top.
    column->addStretch(1);

    connect(controller, &BuySellFormController::changed, this, &TradeVoucherBody::render);
    render();
}

OpsFormShell *TradeVoucherBody::shell() const
{
    return m_frame->shell();
}

VoucherFrameBar *TradeVoucherBody::chromeBar() const
{
    return m_frame->bar();
}

QLabel *TradeVoucherBody::errorLine() const
{
    return m_frame->errorLine();
}

QPushButton *TradeVoucherBody::printButton() const
{
    return m_frame->printButton();
}

VoucherSaveBar *TradeVoucherBody::formActions() const
{
    return m_frame->actions();
}

SystemSwitchTile *TradeVoucherBody::openNewSwitch() const
{
    return m_frame->openNewSwitch();
}

QWidget *TradeVoucherBody::accountSection()
{
    BuySellFormController *c = m_controller;
    // The flag is a local, not a member, so render() cannot reach it. It therefore has its own two
    // connections: a toggle goes to the controller, and changed() writes the controller's value
    // back.
    auto *lock = new FlagController(c->lockAccount(), this);
    connect(lock, &FlagController::valueChanged, c, &BuySellFormController::setLockAccount);
    // With the flag as context object the connection ends when the flag is destroyed, so the
    // captured pointer is not used after that.
    connect(c, &BuySellFormController::changed, lock, [lock, c] { lock->setValue(c->lockAccount()); });
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The callbacks below hold this guarded copy and do nothing once the controller is gone.
    const QPointer<BuySellFormController> guard(c);
    m_account = tradeLookupSelect(m_accountTitle + QStringLiteral(" *"), {}, std::nullopt, true,
                                  [guard](std::optional<qint64> id) {
                                      if (guard)
                                          guard->setAid(id);
                                  });
    m_account->setObjectName(QStringLiteral("tradeAccount"));
    line->addWidget(m_account, 1);
    line->addWidget(new TfLockButton(m_loc, lock, row), 0, Qt::AlignBottom);
    // Starts without an account; render() supplies the id and the name.
    m_tools = new TradeAccountTools(std::nullopt, std::nullopt, [guard] {
        if (guard)
            fireAndForget(TradeVoucherPickers::reloadAccounts(guard));
    });
    // Beside the customer, not below it: the amounts stay in view on a small window.
    line->addWidget(m_tools, 0, Qt::AlignBottom);
    // Held by the body until the frame sets it beside the form: shown without
    // a parent it would open as a window of its own.
    m_rail = new BanksAccountBalanceRail({.title = std::nullopt, .showStatement = true, .collapsible = true,
                                          .initiallyExpanded = false},
                                         this);
    m_rail->setObjectName(QStringLiteral("tradeBalanceRail"));
    return new OpsFormSection(m_accountTitle, {row});
}

QWidget *TradeVoucherBody::tradeSection()
{
    const QPointer<BuySellFormController> guard(m_controller);
    // The values 0 for sell and 1 for buy are the controller's trade type codes; render() relies
    // on 0 meaning sell when it assigns the settlement currencies.
    m_tradeType = new OpsChoiceBar({{m_loc.homeSell(), 0}, {m_loc.homeBuy(), 1}}, m_controller->tradeType(),
                                   [guard](const QVariant &v) {
                                       if (guard)
                                           guard->onTradeTypeChanged(v.toInt());
                                   });
    m_tradeType->setObjectName(QStringLiteral("tradeTypeBar"));
    m_rates = new TradeRateFields(m_loc, m_controller);
    m_fees = new TradeFeeFields(m_loc, m_controller, !m_controller->isCashVariant());
    m_reference = new TradeReferenceFields(m_loc, m_controller);
    m_received = new TradeAmountBanner(m_loc.trReceived(), m_controller->received(), true);
    m_payable = new TradeAmountBanner(m_loc.trPayable(), m_controller->payable(), false);
    return new OpsFormSection(m_loc.homeTradeSection(),
                              {m_tradeType, m_rates, m_fees, m_reference, m_received, m_payable});
}

QWidget *TradeVoucherBody::settlementSection()
{
    BuySellFormController *c = m_controller;
    // Both sides start with the current totals but with empty lists and no currency; setContext()
    // in render() supplies the currencies, the accounts and the default currency of each side.
    m_receiveLines = new RemittSettlementsSection(c->receiveDetail, {}, false, c->received(), std::nullopt, {}, true);
    m_receiveLines->setObjectName(QStringLiteral("tradeReceiveLines"));
    m_payLines = new RemittSettlementsSection(c->payDetail, {}, true, c->payable(), std::nullopt, {}, true);
    m_payLines->setObjectName(QStringLiteral("tradePayLines"));
    return new OpsFormSection(m_loc.remSettlements(), {m_receiveLines, m_payLines});
}

QWidget *TradeVoucherBody::partiesSection()
{
    m_sender = new TradeSenderFields(m_loc, m_controller);
    // The receiver part is not stored, because its boxes are bound to text controllers and
    // render() has nothing to update in it.
    return new OpsFormSection(m_loc.trSender(), {m_sender, new TradeReceiverFields(m_loc, m_controller)});
}

QWidget *TradeVoucherBody::descriptionSection()
{
    SystemTextFieldOptions twoLines;
    twoLines.maxLines = 2;
    m_description = new SystemTextField(m_loc.homeDescription(), m_controller->descriptionCtrl, twoLines);
    m_descriptionPublic =
        new SystemTextField(m_loc.trDescriptionPublic(), m_controller->descriptionPublicCtrl, twoLines);
    const QPointer<BuySellFormController> guard(m_controller);
    // Date, time and pending state are not bound to a text controller as the two descriptions are:
    // each reports through a callback, and render() writes the value back.
    m_date = new SystemDateField(m_loc.homeDate(), m_controller->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_time = new TfTimeField(m_loc.bkTime(), m_controller->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    m_pending = new SystemSwitchTile(m_loc.trIsPending(), m_controller->isPending(), [guard](bool value) {
        if (guard)
            guard->setIsPending(value);
    });
    m_pending->setObjectName(QStringLiteral("tradePending"));
    return new OpsFormSection(m_loc.homeDescription(),
                              {m_description, m_descriptionPublic, m_date, m_time, m_pending});
}

// Runs on each changed() of the controller and passes the current state on in full, apart from the
// account tools, which are updated only when their key differs. A call added here that makes the
// controller emit changed() would enter this method again.
void TradeVoucherBody::render()
{
    BuySellFormController *c = m_controller;

    m_legNotice->setVisible(c->isDualLeg());
    // Disables all sections at once. The notice and the error line lie outside the blocks, so they
    // are not greyed out with them.
    m_blocks->setEnabled(!c->blocked());

    // Account.
    const QList<LookupItem> &accounts = c->accounts();
    tradeShowLookup(m_account, accounts, c->aid(), !c->lockAccount());
    const std::optional<LookupItem> account = DebtorsScope::findLookup(accounts, c->aid());
    const std::optional<QString> accountName = account ? std::optional<QString>(account->label) : std::nullopt;
    // The enabled flag is fixed to true, so locking the account does not alter the key. The tools
    // are set again only when the chosen id or the accounts and their labels change.
    const QString toolsKey = tradeLookupKey(accounts, c->aid(), true);
    if (toolsKey != m_toolsKey) {
        m_toolsKey = toolsKey;
        m_tools->setAccount(c->aid(), accountName);
    }
    // No account, 0 and negative ids all count as not chosen: an absent id becomes 0 and hides the
    // rail, while id 7 shows it.
    const bool chosen = c->aid().value_or(0) > 0;
    m_rail->setVisible(chosen);
    // The save count goes along so that the call differs after a save even when the account is the
    // same.
    m_rail->setAccount(chosen ? c->aid() : std::nullopt, accountName, c->saveCount());

    // Trade.
    m_tradeType->setSelected(c->tradeType());
    m_received->setAmount(c->received());
    m_payable->setAmount(c->payable());

    // Settlement lines: the receive side defaults to what the firm gets.
    if (m_receiveLines) {
        const QList<LookupItem> currencies = c->currencyItems();
        const bool selling = c->tradeType() == 0;
        // The firm receives the against currency when it sells and the traded currency when it
        // buys. With cry 1 and againstCry 2, a sale gives receive 2 and pay 1, and a purchase
        // gives receive 1 and pay 2.
        const std::optional<qint64> receiveCry = selling ? c->againstCry() : c->cry();
        const std::optional<qint64> payCry = selling ? c->cry() : c->againstCry();
        // Each side gets its own total and currency, while the currency list, the accounts and the
        // blocked state are common to both.
        m_receiveLines->setContext(currencies, c->received(), receiveCry, accounts, !c->blocked());
        m_payLines->setContext(currencies, c->payable(), payCry, accounts, !c->blocked());
    }

    // Description.
    m_date->setValue(c->date());
    m_time->setValue(c->time());
    m_pending->setValue(c->isPending());
}
