/*
 * Shows the base rate, the total reference and two rates to it in an accordion that carries the
 * base currency symbol. An edit in a box calls the controller method for that box, and the button
 * opens a picker whose chosen row is applied to the controller. Coming back, render() sets only
 * whether the base rate can be edited, since the texts live in the bound text controllers.
 */
#include "presentation/pages/trading/common/trade_reference_fields.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The guarded pointer is taken by value, so the coroutine has its own copy across the wait; the
// localizations are a reference and must outlive the picker.
QCoro::Task<void> tradePickDefaultRate(const AppLocalizations &loc, QPointer<BuySellFormController> controller,
                                       QWidget *parent)
{
    const std::optional<RemittDefaultRate> row =
        co_await pickDefaultRate(loc, controller->defaultRates(), controller->cry(), parent);
    // The form may have gone while the picker was open, and the picker may return no row; in both
    // cases nothing is applied.
    if (controller && row)
        controller->applyDefaultRate(*row);
}
} // namespace

TradeReferenceFields::TradeReferenceFields(const AppLocalizations &loc, BuySellFormController *controller,
                                           QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    QPointer<BuySellFormController> c(controller);
    m_rates = new QPushButton(QStringLiteral("\u21C4 ") + loc.trDefaultRates());
    m_rates->setObjectName(QStringLiteral("tradeDefaultRates"));
    m_rates->setProperty("kitButton", QStringLiteral("text"));
    // window() is asked at click time, when the widget sits in its final window; during
    // construction it could still be its own top level.
    connect(m_rates, &QPushButton::clicked, this,
            [this, &loc, c] { fireAndForget(tradePickDefaultRate(loc, c, window())); });
    m_base = new AmountField(loc.trAgainstBaseRate(), controller->baseMountCtrl, [c](const QString &) {
        if (c)
            c->recompute();
    });
    m_base->setObjectName(QStringLiteral("tradeBaseRate"));
    m_total = new AmountField(loc.trTotalReference(), controller->totalReferenceCtrl, [c](const QString &) {
        if (c)
            c->onTotalReferenceChanged();
    });
    auto *rateTo = new AmountField(loc.trRateToReference(), controller->rateToReferenceCtrl,
                                          [c](const QString &) {
                                              if (c)
                                                  c->onRateToReferenceChanged();
                                          });
    auto *inverse = new AmountField(loc.trRateToReference2(), controller->rateToReference2Ctrl,
                                           [c](const QString &) {
                                               if (c)
                                                   c->onRateToReference2Changed();
                                           });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_accordion = new SystemAccordion(loc.trAgainstBaseRate(), TradesScope::baseCurrencySymbol(),
                                      {m_rates, m_base, m_total, rateTo, inverse}, false, this);
    column->addWidget(m_accordion);
    connect(controller, &BuySellFormController::changed, this, &TradeReferenceFields::render);
    render();
}

void TradeReferenceFields::render()
{
    // Only the base rate follows this lock; the total and the two rates are left as they are.
    m_base->setEnabled(!m_controller->baseMountLocked());
}
