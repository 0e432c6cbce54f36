/*
 * Builds the fee inputs on the controller's own text controllers and puts them in an accordion.
 * Editing a percentage calls recompute, while editing an amount calls onFeeAmountChanged, so the
 * controller can tell a typed fee from a changed percentage. The controller must not be null here,
 * since its text controllers are read during construction.
 */
#include "presentation/pages/trading/common/trade_fee_fields.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QPointer>
#include <QVBoxLayout>

TradeFeeFields::TradeFeeFields(const AppLocalizations &loc, BuySellFormController *controller, bool withPercentages,
                               QWidget *parent)
    : QWidget(parent)
{
    // The field callbacks may fire after the controller is destroyed; the QPointer then reads null
    // and the edit is ignored.
    QPointer<BuySellFormController> c(controller);
    const auto recompute = [c](const QString &) {
        if (c)
            c->recompute();
    };
    const auto feeChanged = [c](const QString &) {
        if (c)
            c->onFeeAmountChanged();
    };
    QList<QWidget *> fields;
    // Without percentages both pointers stay null, so users of their accessors must check them.
    if (withPercentages) {
        m_commissionPrcnt = new AmountField(loc.trCommissionPercent(), controller->commissionPrcntCtrl, recompute);
        m_chargePrcnt = new AmountField(loc.trChargePercent(), controller->chargePrcntCtrl, recompute);
        // A negative percentage turns its fee into a discount.
        for (AmountField *percentage : {m_commissionPrcnt, m_chargePrcnt})
            percentage->acceptLeadingMinus();
        fields << m_commissionPrcnt << m_chargePrcnt;
    }
    // The controllers carry the names of the TradeFees members. The first plus and minus pair
    // matches charge and discountRc, which tradeSettlement applies to the received side; the pair
    // marked 2 matches commission and discountPy on the payable side.
    m_charge = new AmountField(loc.trCommissionPlus(), controller->chargeCtrl, feeChanged);
    fields << m_charge;
    fields << new AmountField(loc.trCommissionMinus(), controller->discountRcCtrl, feeChanged);
    fields << new AmountField(loc.trCommissionPlus() + QStringLiteral(" 2"), controller->commissionCtrl,
                                     feeChanged);
    fields << new AmountField(loc.trCommissionMinus() + QStringLiteral(" 2"), controller->discountPyCtrl,
                                     feeChanged);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_accordion = new SystemAccordion(loc.trFeesSection(), QString(), fields, false, this);
    column->addWidget(m_accordion);
}
