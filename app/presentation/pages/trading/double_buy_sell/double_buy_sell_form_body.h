#pragma once

#include <QList>
#include <QWidget>

class AppLocalizations;
class BanksAccountBalanceRail;
class VoucherFrameBar;
class CommissionReceiver;
class AmountField;
class DoubleBuySellFormController;
class DualKpiStrip;
class FlagController;
class LookupSelect;
class OpsFormShell;
class OpsRateSignBar;
class QLabel;
class RemittSettlementsSection;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;
class TfTimeField;
class TradeAccountTools;
class QPushButton;
class VoucherPageFrame;
class VoucherSaveBar;

// The form of a double trade in its page's voucher frame: the currencies and
// amount with the totals, the sale leg and the buy leg with their
// settlements, the intermediaries and the description. Its parts are made
// once and follow the controller's state.
class DoubleBuySellFormBody : public QWidget
{
    Q_OBJECT
public:
    // One leg's parts.
    struct Leg
    {
        LookupSelect *account = nullptr;
        TradeAccountTools *tools = nullptr;
        QString toolsKey;
        BanksAccountBalanceRail *rail = nullptr;
        AmountField *rate = nullptr;
        AmountField *fee = nullptr;
        AmountField *expense = nullptr;
        LookupSelect *feeCurrency = nullptr;
        // What the party pays the firm, and what it is handed.
        RemittSettlementsSection *receive = nullptr;
        RemittSettlementsSection *pay = nullptr;
    };

    DoubleBuySellFormBody(const AppLocalizations &loc, DoubleBuySellFormController *controller,
                          VoucherPageFrame *frame, QWidget *parent = nullptr);

    OpsFormShell *shell() const;
    VoucherFrameBar *chromeBar() const;
    QLabel *lockedLine() const { return m_lockedLine; }
    // The part that a shown or locked voucher dims and makes inert.
    QWidget *formBlocks() const { return m_blocks; }
    LookupSelect *currencySelect() const { return m_cry; }
    LookupSelect *againstSelect() const { return m_against; }
    AmountField *amountField() const { return m_amount; }
    OpsRateSignBar *rateTypeBar() const { return m_rateType; }
    DualKpiStrip *kpiStrip() const { return m_kpi; }
    SystemSwitchTile *midCrySwitch() const { return m_midCry; }
    const Leg &saleLeg() const { return m_sale; }
    const Leg &buyLeg() const { return m_buy; }
    const QList<CommissionReceiver *> &receivers() const { return m_receivers; }
    SystemTextField *remarkField() const { return m_remark; }
    QLabel *errorLine() const;
    SystemSwitchTile *openNewSwitch() const;
    // Shown while a saved voucher is on screen.
    QPushButton *printButton() const;
    VoucherSaveBar *formActions() const;

private:
    void render();
    QWidget *currencyPart();
    QWidget *legPart(bool sale);
    QWidget *descriptionPart();
    void renderLeg(bool sale);

    const AppLocalizations &m_loc;
    DoubleBuySellFormController *m_controller;
    VoucherPageFrame *m_frame;
    QLabel *m_lockedLine = nullptr;
    QWidget *m_blocks = nullptr;
    FlagController *m_lock = nullptr;
    LookupSelect *m_cry = nullptr;
    LookupSelect *m_against = nullptr;
    AmountField *m_amount = nullptr;
    OpsRateSignBar *m_rateType = nullptr;
    DualKpiStrip *m_kpi = nullptr;
    SystemSwitchTile *m_midCry = nullptr;
    Leg m_sale;
    Leg m_buy;
    QList<CommissionReceiver *> m_receivers;
    SystemTextField *m_remark = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
};
