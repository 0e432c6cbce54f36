/*
 * Declares the widget that builds a buy/sell voucher's form once and hands its parts out through
 * getters, so that outside code can reach one field without searching the widget tree. The work is
 * split into section builders that each return a widget, while render takes no argument and so has
 * only the state kept here and in the controller to go by. The part types are merely
 * forward-declared because the class holds pointers to them; code that calls into a part has to
 * include that part's header itself.
 */
#pragma once

#include <QWidget>

#include <optional>

class AppLocalizations;
class BanksAccountBalanceRail;
class VoucherFrameBar;
class BuySellFormController;
class LookupSelect;
class OpsChoiceBar;
class OpsFormShell;
class QLabel;
class RemittSettlementsSection;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;
class TfTimeField;
class TradeAccountTools;
class TradeAmountBanner;
class TradeFeeFields;
class TradeRateFields;
class TradeReferenceFields;
class TradeSenderFields;
class VoucherPageFrame;
class VoucherSaveBar;
class QPushButton;

// The form of the buy/sell and cash buy/sell vouchers in its page's voucher
// frame: the account with its balance, the trade, its settlement lines (not
// for cash), the parties and the description. Its parts are made once and
// follow the controller's state.
class TradeVoucherBody : public QWidget
{
    Q_OBJECT
public:
    // The optional keeps an absent title apart from an empty one.
    struct Params
    {
        // "Customer" when none.
        std::optional<QString> accountTitle;
    };

    TradeVoucherBody(const AppLocalizations &loc, BuySellFormController *controller, Params params,
                     VoucherPageFrame *frame, QWidget *parent = nullptr);

    // Has no field of its own in this class, unlike the getters that return a stored pointer; the
    // same holds for chromeBar, errorLine, printButton, formActions and openNewSwitch.
    OpsFormShell *shell() const;
    VoucherFrameBar *chromeBar() const;
    // This and the other inline getters return the bare field, which is null until the part has
    // been made.
    QLabel *dualLegNotice() const { return m_legNotice; }
    QWidget *tradeBlocks() const { return m_blocks; }
    LookupSelect *accountSelect() const { return m_account; }
    TradeAccountTools *accountTools() const { return m_tools; }
    BanksAccountBalanceRail *balanceRail() const { return m_rail; }
    OpsChoiceBar *tradeTypeBar() const { return m_tradeType; }
    TradeRateFields *rateFields() const { return m_rates; }
    TradeFeeFields *feeFields() const { return m_fees; }
    TradeReferenceFields *referenceFields() const { return m_reference; }
    TradeAmountBanner *receivedBanner() const { return m_received; }
    TradeAmountBanner *payableBanner() const { return m_payable; }
    // None for the cash variant.
    RemittSettlementsSection *receiveSettlements() const { return m_receiveLines; }
    // Starts as null like the receive side, so test it before use.
    RemittSettlementsSection *paySettlements() const { return m_payLines; }
    TradeSenderFields *senderFields() const { return m_sender; }
    QLabel *errorLine() const;
    // Shown while a saved voucher is on screen.
    QPushButton *printButton() const;
    VoucherSaveBar *formActions() const;
    SystemTextField *descriptionField() const { return m_description; }
    SystemTextField *descriptionPublicField() const { return m_descriptionPublic; }
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    SystemSwitchTile *pendingSwitch() const { return m_pending; }
    SystemSwitchTile *openNewSwitch() const;

private:
    void render();
    QWidget *accountSection();
    QWidget *tradeSection();
    QWidget *settlementSection();
    QWidget *partiesSection();
    QWidget *descriptionSection();

    // Held by reference, so the object behind it has to outlive this widget.
    const AppLocalizations &m_loc;
    // A plain pointer that does not turn null when the controller is deleted, so the controller
    // has to live as long as the form uses it.
    BuySellFormController *m_controller;
    Params m_params;
    QString m_accountTitle;
    VoucherPageFrame *m_frame;
    QLabel *m_legNotice = nullptr;
    QWidget *m_blocks = nullptr;
    LookupSelect *m_account = nullptr;
    TradeAccountTools *m_tools = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    OpsChoiceBar *m_tradeType = nullptr;
    TradeRateFields *m_rates = nullptr;
    TradeFeeFields *m_fees = nullptr;
    TradeReferenceFields *m_reference = nullptr;
    TradeAmountBanner *m_received = nullptr;
    TradeAmountBanner *m_payable = nullptr;
    RemittSettlementsSection *m_receiveLines = nullptr;
    RemittSettlementsSection *m_payLines = nullptr;
    TradeSenderFields *m_sender = nullptr;
    SystemTextField *m_description = nullptr;
    SystemTextField *m_descriptionPublic = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
    SystemSwitchTile *m_pending = nullptr;
    QString m_toolsKey;
};
