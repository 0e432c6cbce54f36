#pragma once

#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

// The buy/sell voucher against one of the firm's cash boxes: the first box
// chosen, on the holder's own behalf, the against amount kept unrounded, the
// fees taken as typed and a flat body without settlement lines.
class CashBuySellFormController : public BuySellFormController
{
    Q_OBJECT
public:
    CashBuySellFormController(std::optional<qint64> initialId, std::optional<QVariantMap> prefill,
                              QObject *parent = nullptr);

    bool isCashVariant() const override { return true; }

    void onTradeTypeChanged(int value) override;
    // Payable starts from the amount, received from the against amount; the
    // fees change sides with the trade type.
    void computePayableReceived() override;
    // The default rate of the currency the firm receives, buy before mid;
    // negative rates are ignored.
    void autofillBaseMount() override;
    std::optional<QString> validate() const override;

protected:
    QCoro::Task<QList<LookupItem>> loadAccountList() override;
    bool ownerByDefault() const override { return true; }
    bool choosesFirstAccount() const override { return true; }
    bool roundsAgainstAmount() const override { return false; }
    bool computesFees() const override { return false; }
    // A loaded cash box missing from the list joins it.
    QCoro::Task<void> ensureLoadedAccount() override;
    // Loaded and deleted on the shared path, changed on the cash one.
    QString savePath(std::optional<qint64> id) const override;
    QVariantMap body() const override;
};
