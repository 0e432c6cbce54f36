#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/pages/system/trading_view_rates/trading_view_edit_sheet.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {
const QString kTvPageResource = TradingViewRatesController::kResource;

QVariantList tvPageIdItems(const QList<qint64> &ids)
{
    QVariantList items;
    for (qint64 id : ids)
        items << id;
    return items;
}

std::optional<qint64> tvPagePickedId(const std::optional<QVariant> &value)
{
    return value ? systemInt(*value) : std::nullopt;
}

CardTone tvPageChangeTone(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid() || number.toDouble() == 0)
        return CardTone::neutral;
    return number.toDouble() > 0 ? CardTone::positive : CardTone::negative;
}

QWidget *tvPageCard(QLayout *content)
{
    auto *frame = new QFrame;
    frame->setProperty("kitCard", true);
    frame->setLayout(content);
    content->setContentsMargins(12, 6, 12, 8);
    return frame;
}

QString tvPageOrDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

RecordCard tvPageBindingCard(const QVariantMap &row)
{
    const AppLocalizations &l = AppLocalizations::of();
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
    const int update = PermissionGate::levelOf(kTvPageResource, QStringLiteral("update"));
    if (update != 2) {
        RecordCardButton edit;
        edit.id = TradingViewRatesPage::editButton;
        edit.icon = QStringLiteral("edit");
        edit.tooltip = l.sysSave();
        edit.enabled = update == 0;
        c.buttons << edit;
    }
    RecordCardButton chart;
    chart.id = TradingViewRatesPage::chartButton;
    chart.icon = QStringLiteral("show_chart");
    chart.tooltip = l.sysTvChart();
    chart.tone = CardTone::positive;
    c.buttons << chart;
    const int remove = PermissionGate::levelOf(kTvPageResource, QStringLiteral("delete"));
    if (remove != 2) {
        RecordCardButton del;
        del.id = TradingViewRatesPage::deleteButton;
        del.icon = QStringLiteral("delete_outline");
        del.tooltip = l.sysDelete();
        del.tone = CardTone::negative;
        del.enabled = remove == 0;
        c.buttons << del;
    }
    return c;
}
} // namespace

TradingViewRatesPage::TradingViewRatesPage(TradingViewRatesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("tradingViewRatesPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = controller;

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list takes the whole width below the two cards.
    auto *top = new QWidget;
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(12, 8, 12, 8);
    topColumn->setSpacing(8);
    topColumn->addWidget(buildNewBinding());
    topColumn->addWidget(buildOptions());
    column->addWidget(top);
    column->addWidget(buildRows(), 1);
    m_stack->addWidget(content);

    // The title bar's refresh asks the server for new rates; F5 reads the page again.
    auto *serverRefresh = new QToolButton(this);
    serverRefresh->setObjectName(QStringLiteral("tradingViewServerRefresh"));
    serverRefresh->setIcon(AppIcons::icon(QStringLiteral("sync"), AppColors::white));
    serverRefresh->setIconSize(QSize(22, 22));
    serverRefresh->setAutoRaise(true);
    serverRefresh->setToolTip(loc.sysRefresh());
    connect(serverRefresh, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->refreshRates());
    });
    m_scaffold = new SystemPageScaffold(loc.sysTradingViewRates(), m_stack, {serverRefresh},
                                        [c]() -> QCoro::Task<void> {
                                            if (!c)
                                                co_return;
                                            QCoro::Task<void> reloading = c->reload();
                                            co_await std::move(reloading);
                                        },
                                        this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    FrameShortcuts::install(content);
    keepTabOrderFromLayout(content);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &TradingViewRatesPage::render);
    render();
}

QWidget *TradingViewRatesPage::buildNewBinding()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = m_controller;
    const auto label = [c](const QVariant &id) { return c ? c->currencyLabel(id.toLongLong()) : QString(); };
    m_currency = new SystemSearchSelect(loc.sysTvCurrency(), QVariant(), {}, label,
                                        [c](const std::optional<QVariant> &value) {
                                            if (c)
                                                c->setCurrencyId(tvPagePickedId(value));
                                        });
    m_currency->setObjectName(QStringLiteral("tradingViewCurrency"));
    m_counter = new SystemSearchSelect(loc.sysTvAgainstCurrency(), QVariant(), {}, label,
                                       [c](const std::optional<QVariant> &value) {
                                           if (c)
                                               c->setCounterCurrencyId(tvPagePickedId(value));
                                       });
    m_counter->setObjectName(QStringLiteral("tradingViewCounterCurrency"));
    m_exchange = new SystemSearchSelect(
        loc.sysTvSourceExchange(), QVariant(), {},
        [c](const QVariant &code) { return c ? c->exchangeLabel(code.toString()) : code.toString(); },
        [c](const std::optional<QVariant> &value) {
            if (c)
                c->setExchangeSymbol(value ? std::optional<QString>(value->toString()) : std::nullopt);
        });
    m_exchange->setObjectName(QStringLiteral("tradingViewExchange"));
    SystemTextField::Options symbolOptions;
    symbolOptions.textDirection = Qt::LeftToRight;
    m_symbol = new SystemTextField(loc.sysTvPairSymbol(), c ? c->symbolText() : nullptr, symbolOptions);
    m_symbol->setObjectName(QStringLiteral("tradingViewSymbol"));

    m_add = new CustomButton(ButtonType::greenFill, loc.sysAdd(), [c] {
        if (c)
            fireAndForget(c->create());
    });
    m_add->setObjectName(QStringLiteral("tradingViewAdd"));
    OpsFormShell::fitToToolbar(m_add);
    FrameShortcuts::tag(m_add->button(), FrameShortcuts::Action::save);
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });

    // One line: the heading, the pickers, the symbol and Add.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new SystemSectionHeader(loc.sysTvNewBinding()), 0, Qt::AlignBottom);
    line->addWidget(m_currency, 1);
    line->addWidget(m_counter, 1);
    line->addWidget(m_exchange, 1);
    line->addWidget(m_symbol, 1);
    line->addWidget(new PermissionGate(kTvPageResource, QStringLiteral("create"), m_add), 0, Qt::AlignBottom);
    return tvPageCard(line);
}

QWidget *TradingViewRatesPage::buildOptions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = m_controller;
    m_useAsDefault = new SystemSwitchTile(loc.sysTvUseAsDefault(), false, [c](bool on) {
        if (c)
            fireAndForget(c->saveOptions(on));
    });
    m_useAsDefault->setObjectName(QStringLiteral("tradingViewUseAsDefault"));
    m_refresh = OpsFormShell::outlinedButton(loc.sysRefresh(), QStringLiteral("refresh"),
                                             QStringLiteral("tradingViewRefresh"), AppColors::primaryBlue);
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->refreshRates());
    });
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("tradingViewCount"));
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    line->addWidget(m_useAsDefault);
    line->addStretch(1);
    line->addWidget(m_count);
    line->addWidget(m_refresh);
    return tvPageCard(line);
}

QWidget *TradingViewRatesPage::buildRows()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<TradingViewRatesController> c = m_controller;
    ServerListModel *rows = c ? c->rowsModel() : new ServerListModel(this);
    m_cards = new RecordCardsModel(rows, [](const QVariantMap &row) { return tvPageBindingCard(row); }, this);
    m_rows = new RecordListArea(nullptr, m_cards, loc.sysNoRecords());
    m_rows->setObjectName(QStringLiteral("tradingViewRows"));
    m_rows->setColumnHeadings(loc.sysTvTitle(), QString());
    connect(m_rows, &RecordListArea::rowTapped, this, [this, c](int row) {
        if (c && PermissionGate::levelOf(kTvPageResource, QStringLiteral("update")) == 0)
            fireAndForget(editRow(m_rows->rowAt(row)));
    });
    connect(m_rows, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        if (!c)
            return;
        const QVariantMap item = m_rows->rowAt(row);
        if (id == chartButton)
            fireAndForget(c->openChart(item));
        else if (id == editButton && PermissionGate::levelOf(kTvPageResource, QStringLiteral("update")) == 0)
            fireAndForget(editRow(item));
        else if (id == deleteButton && PermissionGate::levelOf(kTvPageResource, QStringLiteral("delete")) == 0)
            fireAndForget(c->remove(item.value(QStringLiteral("cry")), item.value(QStringLiteral("agCry"))));
    });
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(new SystemSectionHeader(loc.sysTvTitle()));
    box->addWidget(m_rows, 1);
    return tvPageCard(box);
}

QCoro::Task<void> TradingViewRatesPage::editRow(QVariantMap row)
{
    const QPointer<TradingViewRatesController> c = m_controller;
    if (!c)
        co_return;
    auto *sheet = new TradingViewEditSheet(row, window());
    const QPointer<TradingViewEditSheet> guard(sheet);
    QCoro::Task<int> running = TitledSheet::run(sheet);
    co_await std::move(running);
    if (!guard || !c)
        co_return;
    const std::optional<QVariantMap> edited = guard->edited();
    if (!edited)
        co_return;
    QCoro::Task<void> saving = c->updateItem(*edited);
    co_await std::move(saving);
}

bool TradingViewRatesPage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

void TradingViewRatesPage::render()
{
    TradingViewRatesController *c = m_controller;
    if (!c)
        return;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);
    const QVariantList ids = tvPageIdItems(c->currencyIds());
    for (SystemSearchSelect *select : {m_currency, m_counter})
        select->setItems(ids);
    QVariantList codes;
    for (const QString &code : c->exchangeSymbols())
        codes << code;
    m_exchange->setItems(codes);
    m_currency->setValue(c->currencyId() ? QVariant(*c->currencyId()) : QVariant());
    m_counter->setValue(c->counterCurrencyId() ? QVariant(*c->counterCurrencyId()) : QVariant());
    m_exchange->setValue(c->exchangeSymbol() ? QVariant(*c->exchangeSymbol()) : QVariant());
    m_useAsDefault->setValue(c->useAsDefaultRate());
    m_refresh->setEnabled(!c->working());
    m_count->setText(labelledNumber(AppLocalizations::of().sysCount(), c->rows().size()));
}
