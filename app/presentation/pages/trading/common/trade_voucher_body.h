#pragma once

#include <QWidget>

#include <optional>

class AppLocalizations;
class BanksAccountBalanceRail;
class BanksVoucherChromeBar;
class BuySellFormController;
class OpsFormShell;
class QLabel;
class TradeAccountTools;
class TradeAmountBanner;
class TradeFeeFields;
class TradeFormActions;
class TradeRateFields;
class TradeRebuildSlot;
class TradeReferenceFields;
class TradeSenderFields;

// The form of the buy/sell and cash buy/sell vouchers: the voucher frame,
// the account with its balance, the trade, its settlement lines (not for
// cash), the parties and the description, above a save bar. It follows its
// controller and makes again only the parts whose state changed.
class TradeVoucherBody : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString permissionResource;
        int regType = 1;
        // "Customer" when none.
        std::optional<QString> accountTitle;
    };

    TradeVoucherBody(const AppLocalizations &loc, BuySellFormController *controller, Params params,
                     QWidget *parent = nullptr);

    OpsFormShell *shell() const { return m_shell; }
    BanksVoucherChromeBar *chromeBar() const { return m_bar; }
    QLabel *dualLegNotice() const { return m_legNotice; }
    QWidget *tradeBlocks() const { return m_blocks; }
    TradeRebuildSlot *accountSlot() const { return m_account; }
    TradeRebuildSlot *accountToolsSlot() const { return m_tools; }
    BanksAccountBalanceRail *balanceRail() const { return m_rail; }
    TradeRebuildSlot *tradeTypeSlot() const { return m_tradeType; }
    TradeRateFields *rateFields() const { return m_rates; }
    TradeFeeFields *feeFields() const { return m_fees; }
    TradeReferenceFields *referenceFields() const { return m_reference; }
    TradeAmountBanner *receivedBanner() const { return m_received; }
    TradeAmountBanner *payableBanner() const { return m_payable; }
    // None for the cash variant.
    TradeRebuildSlot *receiveSettlements() const { return m_receiveLines; }
    TradeRebuildSlot *paySettlements() const { return m_payLines; }
    TradeSenderFields *senderFields() const { return m_sender; }
    QLabel *errorLine() const { return m_error; }
    TradeFormActions *actions() const { return m_actions; }
    TradeRebuildSlot *openNewSlot() const { return m_openNew; }

private:
    void render();
    QWidget *accountSection();
    QWidget *tradeSection();
    QWidget *settlementSection();
    QWidget *partiesSection();
    QWidget *descriptionSection();
    QWidget *bottomBar();

    const AppLocalizations &m_loc;
    BuySellFormController *m_controller;
    Params m_params;
    QString m_accountTitle;
    OpsFormShell *m_shell;
    BanksVoucherChromeBar *m_bar = nullptr;
    QLabel *m_legNotice = nullptr;
    QWidget *m_blocks = nullptr;
    TradeRebuildSlot *m_account = nullptr;
    TradeRebuildSlot *m_tools = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    TradeRebuildSlot *m_tradeType = nullptr;
    TradeRateFields *m_rates = nullptr;
    TradeFeeFields *m_fees = nullptr;
    TradeReferenceFields *m_reference = nullptr;
    TradeAmountBanner *m_received = nullptr;
    TradeAmountBanner *m_payable = nullptr;
    TradeRebuildSlot *m_receiveLines = nullptr;
    TradeRebuildSlot *m_payLines = nullptr;
    TradeSenderFields *m_sender = nullptr;
    TradeRebuildSlot *m_date = nullptr;
    TradeRebuildSlot *m_time = nullptr;
    TradeRebuildSlot *m_pending = nullptr;
    QLabel *m_error = nullptr;
    TradeFormActions *m_actions = nullptr;
    TradeRebuildSlot *m_openNew = nullptr;
    QString m_actionsKey;
};
