/*
 * Builds the currency, amount, rate, sign and against-amount inputs of a trade form around one
 * shared form controller. User input leaves through callbacks into the controller, and the
 * controller's changed signal comes back to render(), which refreshes the lock, both selects and
 * the sign bar. The three amount boxes are bound to text controllers reached through the form
 * controller, so render() does not touch them. The free functions create a lookup select, refresh
 * one in place and reduce its content to a comparable key.
 */
#include "presentation/pages/trading/common/trade_rate_fields.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/ops_rate_sign_bar.h"
#include "presentation/widgets/fields/system_search_select.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LookupSelect *tradeLookupSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> value,
                                bool enabled, std::function<void(std::optional<qint64>)> onChosen, bool allowClear)
{
    return new LookupSelect(label, items, value, std::move(onChosen), {.enabled = enabled, .allowClear = allowClear});
}

void tradeShowLookup(LookupSelect *select, const QList<LookupItem> &items, std::optional<qint64> value,
                     bool enabled)
{
    SystemSearchSelectOptions options;
    options.enabled = enabled;
    // The options object is new on each call, so the clear-row setting is read back from the
    // select; without this line a refresh would put it back to the struct's default.
    options.allowClear = select->options().allowClear;
    select->setOptions(options);
    select->setLookup(items, value);
}

// Writes value, enabled flag and items into one string: value 3, enabled, with the single item 3
// "USD" gives "3|1|3:USD;". An absent value becomes "-", so none and 0 give different keys. Labels
// are part of it, so a renamed item changes the key too.
QString tradeLookupKey(const QList<LookupItem> &items, std::optional<qint64> value, bool enabled)
{
    QString key = QStringLiteral("%1|%2|").arg(value ? QString::number(*value) : QStringLiteral("-")).arg(enabled);
    for (const LookupItem &item : items)
        key += QString::number(item.id) + u':' + item.label + u';';
    return key;
}

TradeRateFields::TradeRateFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_lock(new FlagController(controller->lockCurrency(), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *currencyRow = new QHBoxLayout;
    // Both selects start with no items and no value; render() at the end of the constructor fills
    // them.
    m_cry = tradeLookupSelect(loc.homeCurrency() + QStringLiteral(" *"), {}, std::nullopt, true,
                              [controller](std::optional<qint64> id) { controller->onCryChanged(id); });
    m_cry->setObjectName(QStringLiteral("tradeCurrency"));
    currencyRow->addWidget(m_cry, 1);
    currencyRow->addWidget(new TfLockButton(loc, m_lock, this), 0, Qt::AlignBottom);
    column->addLayout(currencyRow);
    m_against = tradeLookupSelect(loc.homeAgainstCurrency() + QStringLiteral(" *"), {}, std::nullopt, true,
                                  [controller](std::optional<qint64> id) { controller->onAgainstCryChanged(id); });
    m_against->setObjectName(QStringLiteral("tradeAgainstCurrency"));
    column->addWidget(m_against);
    // Amount and rate share this handler, so an edit in either box takes the same path through the
    // controller.
    const auto amountChanged = [this](const QString &) { m_controller->onAmountChanged(); };
    m_amount = new AmountField(loc.homeAmount() + QStringLiteral(" *"), controller->amountCtrl, amountChanged);
    m_amount->setObjectName(QStringLiteral("tradeAmount"));
    column->addWidget(m_amount);
    m_rate = new AmountField(loc.homeRate() + QStringLiteral(" *"), controller->rateCtrl, amountChanged);
    m_rate->setObjectName(QStringLiteral("tradeRate"));
    column->addWidget(m_rate);
    m_sign = new OpsRateSignBar(controller->sign(), [controller](int value) { controller->onSignChanged(value); });
    column->addWidget(m_sign);
    m_againstAmount = new AmountField(loc.trAgainstAmount(), controller->swapedRateCtrl,
                                             [this](const QString &) { m_controller->onSwapedRateChanged(); });
    m_againstAmount->setObjectName(QStringLiteral("tradeAgainstAmount"));
    column->addWidget(m_againstAmount);

    connect(m_lock, &FlagController::valueChanged, controller, &BuySellFormController::setLockCurrency);
    connect(controller, &BuySellFormController::changed, this, &TradeRateFields::render);
    // The signal reports later changes only, so the first fill is done by hand.
    render();
}

void TradeRateFields::render()
{
    BuySellFormController *c = m_controller;
    m_lock->setValue(c->lockCurrency());
    const QList<LookupItem> items = c->currencyItems();
    // One lock covers both currencies: while it is on, neither select can be changed.
    const bool enabled = !c->lockCurrency();
    tradeShowLookup(m_cry, items, c->cry(), enabled);
    tradeShowLookup(m_against, items, c->againstCry(), enabled);
    m_sign->setSelected(c->sign());
}
