#pragma once

#include <QList>
#include <QWidget>

class AppLocalizations;
class BanksAccountBalanceRail;
class BanksVoucherChromeBar;
class CommissionReceiver;
class DebtorsNumberField;
class DoubleBuySellFormController;
class DualKpiStrip;
class FlagController;
class OpsFormShell;
class QLabel;
class SystemTextField;
class TradeFormActions;
class TradeRebuildSlot;

// The form of a double trade: the voucher frame, the currencies and amount
// with the totals, the sale leg and the buy leg with their settlements, the
// intermediaries and the description, above a save bar. It follows its
// controller and makes again only the parts whose state changed.
class DoubleBuySellFormBody : public QWidget
{
    Q_OBJECT
public:
    // One leg's parts.
    struct Leg
    {
        TradeRebuildSlot *account = nullptr;
        TradeRebuildSlot *tools = nullptr;
        BanksAccountBalanceRail *rail = nullptr;
        DebtorsNumberField *rate = nullptr;
        DebtorsNumberField *fee = nullptr;
        DebtorsNumberField *expense = nullptr;
        TradeRebuildSlot *feeCurrency = nullptr;
        // What the party pays the firm, and what it is handed.
        TradeRebuildSlot *receive = nullptr;
        TradeRebuildSlot *pay = nullptr;
    };

    DoubleBuySellFormBody(const AppLocalizations &loc, DoubleBuySellFormController *controller,
                          QWidget *parent = nullptr);

    OpsFormShell *shell() const { return m_shell; }
    BanksVoucherChromeBar *chromeBar() const { return m_bar; }
    QLabel *lockedLine() const { return m_lockedLine; }
    // The part that a shown or locked voucher dims and makes inert.
    QWidget *formBlocks() const { return m_blocks; }
    TradeRebuildSlot *currencySlot() const { return m_cry; }
    TradeRebuildSlot *againstSlot() const { return m_against; }
    DebtorsNumberField *amountField() const { return m_amount; }
    TradeRebuildSlot *rateTypeSlot() const { return m_rateType; }
    DualKpiStrip *kpiStrip() const { return m_kpi; }
    TradeRebuildSlot *midCrySlot() const { return m_midCry; }
    const Leg &saleLeg() const { return m_sale; }
    const Leg &buyLeg() const { return m_buy; }
    const QList<CommissionReceiver *> &receivers() const { return m_receivers; }
    SystemTextField *remarkField() const { return m_remark; }
    QLabel *errorLine() const { return m_error; }
    TradeRebuildSlot *openNewSlot() const { return m_openNew; }
    TradeFormActions *actions() const { return m_actions; }

private:
    void render();
    QWidget *currencyPart();
    QWidget *legPart(bool sale);
    QWidget *descriptionPart();
    QWidget *bottomBar();
    void renderLeg(bool sale);

    const AppLocalizations &m_loc;
    DoubleBuySellFormController *m_controller;
    OpsFormShell *m_shell = nullptr;
    BanksVoucherChromeBar *m_bar = nullptr;
    QLabel *m_lockedLine = nullptr;
    QWidget *m_blocks = nullptr;
    FlagController *m_lock = nullptr;
    TradeRebuildSlot *m_cry = nullptr;
    TradeRebuildSlot *m_against = nullptr;
    DebtorsNumberField *m_amount = nullptr;
    TradeRebuildSlot *m_rateType = nullptr;
    DualKpiStrip *m_kpi = nullptr;
    TradeRebuildSlot *m_midCry = nullptr;
    Leg m_sale;
    Leg m_buy;
    QList<CommissionReceiver *> m_receivers;
    SystemTextField *m_remark = nullptr;
    TradeRebuildSlot *m_date = nullptr;
    TradeRebuildSlot *m_time = nullptr;
    QLabel *m_error = nullptr;
    TradeRebuildSlot *m_openNew = nullptr;
    TradeFormActions *m_actions = nullptr;
    QString m_actionsKey;
};
