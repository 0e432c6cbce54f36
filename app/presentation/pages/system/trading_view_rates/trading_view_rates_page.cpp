/*
 * Lays out the bindings page: a line for adding a binding, a line with the default-rate switch and
 * the refresh, and the rows as cards. Widgets hold no state of their own that matters: their
 * callbacks call the controller, and render() copies the controller's values back into them. The
 * build functions must run before render(), which uses the widgets they create. Callbacks hold the
 * controller through a QPointer, so a late click after its end does nothing.
 */
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/pages/system/trading_view_rates/trading_view_edit_sheet.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kTvPageResource = TradingViewRatesController::kResource;

// A missing or unreadable change is treated like zero: neutral. Otherwise the sign picks the tone,
// so -0.4 is negative and 0.4 positive.
CardTone tvPageChangeTone(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid() || number.toDouble() == 0)
        return CardTone::neutral;
    return number.toDouble() > 0 ? CardTone::positive : CardTone::negative;
}

QString tvPageOrDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Turns one row into a card. Figures pass through formatNum() for the decimals and then
// rateFigureText() for display, while empty texts become a dash.
RecordCard tvPageBindingCard(const QVariantMap &row)
{
    const AppLocalizations &l = AppLocalizations::of();
    // Captures the row by reference, which holds because it is used only while this function runs.
    // Eight decimals unless the line asks for fewer.
    const auto figure = [&row](const char *key, int maxFrac = 8) {
        return rateFigureText(TradingViewRatesController::formatNum(row.value(QLatin1String(key)), maxFrac));
    };
    RecordCard c;
    c.title = TradingViewRatesController::pairLabel(row);
    c.titleLeftToRight = true;
    c.titleBold = true;
    const bool connected = systemBool(row.value(QStringLiteral("isBinded")));
    RecordCardChip chip;
    chip.text = connected ? l.sysTvConnected() : l.sysTvDisconnected();
    chip.tone = connected ? CardTone::positive : CardTone::muted;
    c.chips = {chip};
    c.lines = {
        {l.sysTvSourceExchange(), tvPageOrDash(systemStr(row.value(QStringLiteral("exchange")))), true},
        {l.sysTvPairSymbol(), tvPageOrDash(systemStr(row.value(QStringLiteral("tvSymbols")))), true},
        {l.sysTvChange(), figure("tvRateChange", 6), true, tvPageChangeTone(row.value(QStringLiteral("tvRateChange")))},
        {l.sysTvPrice(), figure("tvPrice"), true},
        {l.sysTvSwappedRate(), figure("tvPriceSwaped", 4), true},
        {l.sysTvUseSwapped(),
         systemBool(row.value(QStringLiteral("useSwaped"))) ? QStringLiteral("\u2713") : QStringLiteral("\u2014")},
        {l.sysTvUpdatedAt(), TradingViewRatesController::agoOf(row.value(QStringLiteral("tvUpdatedAt")))},
        {l.sysTvFinalRate(), figure("finalRate"), true},
        {l.sysTvBuyDown(), figure("buyPoint", 6), true},
        {l.sysTvSellUp(), figure("sellPoint", 6), true},
    };
    // The edit and delete buttons are given the page's resource, while the chart button is added
    // here without one. The chart goes in between the two calls, which sets its place among the
    // buttons.
    TradingViewRatesPage::addEditButton(c, kTvPageResource);
    RecordCardButton chart;
    // rowButtonPressed() compares against this same id. The button is added even for a row without
    // a symbol, and openChart() then does nothing.
    chart.id = TradingViewRatesPage::chartButton;
    chart.icon = QStringLiteral("show_chart");
    chart.tooltip = l.sysTvChart();
    chart.tone = CardTone::positive;
    c.buttons << chart;
    TradingViewRatesPage::addDeleteButton(c, kTvPageResource);
    return c;
}
} // namespace

TradingViewRatesPage::TradingViewRatesPage(TradingViewRatesController *controller, QWidget *parent)
    : RateFeedPage(controller, kTvPageResource, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("tradingViewRatesPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // Copied into the callbacks below in place of the raw pointer, so each can test whether the
    // controller still exists.
    const QPointer<TradingViewRatesController> c = controller;
    QWidget *newBinding = buildNewBinding();
    QWidget *options = buildOptions();
    QWidget *rows = buildRows(QStringLiteral("tradingViewRows"), loc.sysTvTitle(),
                              [](const QVariantMap &row) { return tvPageBindingCard(row); });
    // The title bar's refresh asks the server for new rates; F5 reads the page again.
    QToolButton *serverRefresh = makeSyncButton(QStringLiteral("tradingViewServerRefresh"), loc.sysRefresh(), [c] {
        if (c)
            fireAndForget(c->refreshRates());
    });
    assemble(loc.sysTradingViewRates(), serverRefresh, newBinding, options, rows);
    // Fills the widgets from the controller's present state. It has to stay last, because it uses
    // the pickers, the switch and the refresh button without checking them for null.
    render();
}

// Builds the line for a new binding. The pickers only report choices to the controller, and Add
// sends no values along: create() reads them from the controller's state.
QWidget *TradingViewRatesPage::buildNewBinding()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = m_controller;
    m_currency = makeCurrencySelect(loc.sysTvCurrency(), QStringLiteral("tradingViewCurrency"),
                                    [c](std::optional<qint64> id) {
                                        if (c)
                                            c->setCurrencyId(id);
                                    });
    m_counter = makeCurrencySelect(loc.sysTvAgainstCurrency(), QStringLiteral("tradingViewCounterCurrency"),
                                   [c](std::optional<qint64> id) {
                                       if (c)
                                           c->setCounterCurrencyId(id);
                                   });
    // The picker's values are exchange codes, and the first callback turns a code into its label.
    // It asks the controller on each call, so names loaded later are used, and shows the bare code
    // once the controller is gone.
    m_exchange = new SystemSearchSelect(
        loc.sysTvSourceExchange(), QVariant(), {},
        [c](const QVariant &code) { return c ? c->exchangeLabel(code.toString()) : code.toString(); },
        [c](const std::optional<QVariant> &value) {
            // A cleared picker arrives without a value and resets the exchange, which create()
            // accepts, unlike a missing currency.
            if (c)
                c->setExchangeSymbol(value ? std::optional<QString>(value->toString()) : std::nullopt);
        });
    m_exchange->setObjectName(QStringLiteral("tradingViewExchange"));
    SystemTextField::Options symbolOptions;
    symbolOptions.textDirection = Qt::LeftToRight;
    // The field works on the controller's own text object, so create() reads what was typed and
    // empties the field by clearing that object.
    m_symbol = new SystemTextField(loc.sysTvPairSymbol(), c ? c->symbolText() : nullptr, symbolOptions);
    m_symbol->setObjectName(QStringLiteral("tradingViewSymbol"));

    CustomButton *add = makeAddButton(QStringLiteral("tradingViewAdd"), [c] {
        if (c)
            fireAndForget(c->create());
    });

    // One line: the heading, the pickers, the symbol and Add.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new SystemSectionHeader(loc.sysTvNewBinding()), 0, Qt::AlignBottom);
    line->addWidget(m_currency, 1);
    line->addWidget(m_counter, 1);
    line->addWidget(m_exchange, 1);
    line->addWidget(m_symbol, 1);
    // The gate concerns the button only. create() checks the same permission again before it
    // posts.
    line->addWidget(new PermissionGate(kTvPageResource, QStringLiteral("create"), add), 0, Qt::AlignBottom);
    return card(line);
}

QWidget *TradingViewRatesPage::buildOptions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = m_controller;
    // Starts as false only until render() sets the controller's value. When saveOptions() refuses
    // a toggle it still emits changed(), so that the switch can be set back.
    m_useAsDefault = new SystemSwitchTile(loc.sysTvUseAsDefault(), false, [c](bool on) {
        if (c)
            fireAndForget(c->saveOptions(on));
    });
    m_useAsDefault->setObjectName(QStringLiteral("tradingViewUseAsDefault"));
    // Does the same as the title bar's refresh. This one is kept in a member because render()
    // disables it while the controller is working.
    m_refresh = OpsFormShell::outlinedButton(loc.sysRefresh(), QStringLiteral("refresh"),
                                             QStringLiteral("tradingViewRefresh"), AppColors::primaryBlue);
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->refreshRates());
    });
    QLabel *count = makeCountLabel(QStringLiteral("tradingViewCount"));
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    line->addWidget(m_useAsDefault);
    line->addStretch(1);
    line->addWidget(count);
    line->addWidget(m_refresh);
    return card(line);
}

// The sheet's parent is the top-level window, so its lifetime is not tied to this page. It is only
// created here, not shown.
RateFeedEditSheet *TradingViewRatesPage::makeEditSheet(const QVariantMap &row)
{
    return new TradingViewEditSheet(row, window());
}

// Handles the chart button alone; any other id is ignored here.
void TradingViewRatesPage::rowButtonPressed(const QString &id, const QVariantMap &row)
{
    if (id == chartButton && m_controller)
        fireAndForget(m_controller->openChart(row));
}

// Copies the controller's state into the widgets, one way. It can run any number of times, since
// it sets every value afresh and keeps nothing between calls.
void TradingViewRatesPage::render()
{
    TradingViewRatesController *c = m_controller;
    if (!c)
        return;
    // Passes both currency pickers to the shared rendering before their chosen values are set
    // below.
    renderFeed({m_currency, m_counter});
    QVariantList codes;
    for (const QString &code : c->exchangeSymbols())
        codes << code;
    // The list is replaced on each run, so exchanges that arrive with a later load reach the
    // picker.
    m_exchange->setItems(codes);
    // An invalid QVariant stands for no choice. After a successful create() all three choices are
    // unset, so the next run empties the pickers.
    m_currency->setValue(c->currencyId() ? QVariant(*c->currencyId()) : QVariant());
    m_counter->setValue(c->counterCurrencyId() ? QVariant(*c->counterCurrencyId()) : QVariant());
    m_exchange->setValue(c->exchangeSymbol() ? QVariant(*c->exchangeSymbol()) : QVariant());
    m_useAsDefault->setValue(c->useAsDefaultRate());
    m_refresh->setEnabled(!c->working());
}
