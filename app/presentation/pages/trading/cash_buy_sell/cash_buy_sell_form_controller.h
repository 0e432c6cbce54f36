#pragma once

#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

// The buy/sell voucher against one of the firm's cash boxes: the first box
// chosen, on the holder's own behalf, the against amount kept unrounded and
// the fees taken as typed.
class CashBuySellFormController : public BuySellFormController
{
    Q_OBJECT
public:
    using BuySellFormController::BuySellFormController;

    int regType() const override { return 2; }
    QString permissionResource() const override { return QStringLiteral("cashSell"); }
    bool isCashVariant() const override { return true; }

protected:
    QCoro::Task<QList<DebtorsLookupItem>> loadAccountList() override;
    bool ownerByDefault() const override { return true; }
    bool choosesFirstAccount() const override { return true; }
    bool roundsAgainstAmount() const override { return false; }
    bool computesFees() const override { return false; }
};
