#include "presentation/pages/system/rate_center/rate_center_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_edit_sheet.h"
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
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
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
const QString kRcPageResource = RateCenterController::kResource;

QVariantList rcPageIdItems(const QList<qint64> &ids)
{
    QVariantList items;
    for (qint64 id : ids)
        items << id;
    return items;
}

std::optional<qint64> rcPagePickedId(const std::optional<QVariant> &value)
{
    return value ? systemInt(*value) : std::nullopt;
}

QString rcPageDateText(const QVariant &value)
{
    const QString text = systemStr(value);
    return text.isEmpty() ? QStringLiteral("\u2014") : CalendarPrefs::displayApiDate(text);
}

CardTone rcPageChangeTone(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid())
        return CardTone::neutral;
    return number.toDouble() >= 0 ? CardTone::positive : CardTone::negative;
}

QWidget *rcPageCard(QLayout *content)
{
    auto *frame = new QFrame;
    frame->setProperty("kitCard", true);
    frame->setLayout(content);
    content->setContentsMargins(12, 6, 12, 8);
    return frame;
}

RecordCard rcPageMappingCard(const QVariantMap &row)
{
    const AppLocalizations &l = AppLocalizations::of();
    const auto figure = [&row](const char *key, int maxFrac = 8) {
        return rateFigureText(RateCenterController::formatNum(row.value(QLatin1String(key)), maxFrac));
    };
    const QString base = RateCenterController::baseRateLabel(row);
    RecordCard c;
    // Isolated rather than marked left to right: the pair is the table's
    // column that takes the width the figures leave.
    c.title = ltrIsolate(RateCenterController::symbolOrId(row, "rateSymbol", "rateCryId") + QStringLiteral(" \u2192 ")
                         + RateCenterController::symbolOrId(row, "finalSymbol", "finalCryId"));
    c.titleBold = true;
    const bool ignored = systemBool(row.value(QStringLiteral("ignored")));
    c.lines = {
        {l.sysRcRateAtUsd(), figure("rateUsd"), true},
        {l.sysRcChanges(), figure("rateChange", 4), true, rcPageChangeTone(row.value(QStringLiteral("rateChange")))},
        {l.sysRcUpdatedAt(), rcPageDateText(row.value(QStringLiteral("rateUpdatedAt"))), true},
        {l.sysRcBaseRate(), base.left(2) + rateFigureText(base.mid(2)), true},
        {l.sysRcRate(), figure("finalRate"), true, CardTone::positive},
        {l.sysRcMultipliedBy(), figure("finalMultip"), true},
        {l.sysRcPlus(), figure("finalPlus"), true},
        {l.sysRcBuyDown(), figure("buyPoint"), true},
        {l.sysRcSellUp(), figure("sellPoint"), true},
        {l.sysRcIgnoreIt(), ignored ? QStringLiteral("\u2713") : QStringLiteral("\u2014")},
    };
    // An ignored mapping reads dimmed, still at a readable contrast.
    if (ignored) {
        c.background = AppColors::color(AppColors::paleGrey);
        for (RecordCardLine &line : c.lines)
            line.tone = CardTone::muted;
    }
    const int update = PermissionGate::levelOf(kRcPageResource, QStringLiteral("update"));
    if (update != 2) {
        RecordCardButton edit;
        edit.id = RateCenterPage::editButton;
        edit.icon = QStringLiteral("edit");
        edit.tooltip = l.sysSave();
        edit.enabled = update == 0;
        c.buttons << edit;
    }
    const int remove = PermissionGate::levelOf(kRcPageResource, QStringLiteral("delete"));
    if (remove != 2) {
        RecordCardButton del;
        del.id = RateCenterPage::deleteButton;
        del.icon = QStringLiteral("delete_outline");
        del.tooltip = l.sysDelete();
        del.tone = CardTone::negative;
        del.enabled = remove == 0;
        c.buttons << del;
    }
    return c;
}
} // namespace

RateCenterPage::RateCenterPage(RateCenterController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("rateCenterPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = controller;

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
    topColumn->addWidget(buildNewMapping());
    topColumn->addWidget(buildOptions());
    column->addWidget(top);
    column->addWidget(buildRows(), 1);
    m_stack->addWidget(content);

    m_sync = new QToolButton(this);
    m_sync->setObjectName(QStringLiteral("rateCenterSync"));
    m_sync->setIcon(AppIcons::icon(QStringLiteral("sync"), AppColors::white));
    m_sync->setIconSize(QSize(22, 22));
    m_sync->setAutoRaise(true);
    m_sync->setToolTip(loc.sysRcGetRatesNow());
    connect(m_sync, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->getRatesNow());
    });
    m_scaffold = new SystemPageScaffold(loc.sysNorvaltRateCenter(), m_stack, {m_sync}, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        QCoro::Task<void> reloading = c->reload();
        co_await std::move(reloading);
    }, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    FrameShortcuts::install(content);
    keepTabOrderFromLayout(content);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &RateCenterPage::render);
    render();
}

QWidget *RateCenterPage::buildNewMapping()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = m_controller;
    const auto label = [c](const QVariant &id) { return c ? c->currencyLabel(id.toLongLong()) : QString(); };
    m_rateCurrency = new SystemSearchSelect(loc.sysRcRateCenterCurrency(), QVariant(), {}, label,
                                            [c](const std::optional<QVariant> &value) {
                                                if (c)
                                                    c->setRateCurrencyId(rcPagePickedId(value));
                                            });
    m_rateCurrency->setObjectName(QStringLiteral("rateCenterRateCurrency"));
    m_finalCurrency = new SystemSearchSelect(loc.sysRcSystemCurrency(), QVariant(), {}, label,
                                             [c](const std::optional<QVariant> &value) {
                                                 if (c)
                                                     c->setFinalCurrencyId(rcPagePickedId(value));
                                             });
    m_finalCurrency->setObjectName(QStringLiteral("rateCenterFinalCurrency"));

    m_add = new CustomButton(ButtonType::greenFill, loc.sysAdd(), [c] {
        if (c)
            fireAndForget(c->create());
    });
    m_add->setObjectName(QStringLiteral("rateCenterAdd"));
    OpsFormShell::fitToToolbar(m_add);
    FrameShortcuts::tag(m_add->button(), FrameShortcuts::Action::save);
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_getRates = OpsFormShell::outlinedButton(loc.sysRcGetRatesNow(), QStringLiteral("sync"),
                                              QStringLiteral("rateCenterGetRates"), AppColors::primaryBlue);
    connect(m_getRates, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->getRatesNow());
    });

    // One line: the heading, the two pickers and the actions.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new SystemSectionHeader(loc.sysRcNewMapping()), 0, Qt::AlignBottom);
    line->addWidget(m_rateCurrency, 1);
    line->addWidget(m_finalCurrency, 1);
    line->addWidget(new PermissionGate(kRcPageResource, QStringLiteral("create"), m_add), 0, Qt::AlignBottom);
    line->addWidget(m_getRates, 0, Qt::AlignBottom);
    return rcPageCard(line);
}

QWidget *RateCenterPage::buildOptions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = m_controller;
    m_enable = new SystemSwitchTile(loc.sysRcEnable(), false, [c](bool on) {
        if (c)
            fireAndForget(c->setEnable(on));
    });
    m_enable->setObjectName(QStringLiteral("rateCenterEnable"));
    m_useAsDefault = new SystemSwitchTile(loc.sysRcUseAsDefault(), false, [c](bool on) {
        if (c)
            fireAndForget(c->setUseAsDefault(on));
    });
    m_useAsDefault->setObjectName(QStringLiteral("rateCenterUseAsDefault"));
    m_useDashboard = new SystemSwitchTile(loc.sysRcUseDashboardRate(), false, [c](bool on) {
        if (c)
            fireAndForget(c->setUseDashboard(on));
    });
    m_useDashboard->setObjectName(QStringLiteral("rateCenterUseDashboard"));

    SystemTextField::Options number;
    number.keyboardType = SystemTextField::KeyboardType::number;
    number.textDirection = Qt::LeftToRight;
    number.onSubmitted = [c] {
        if (c)
            fireAndForget(c->saveOptions());
    };
    m_interval = new SystemTextField(loc.sysRcRequestInterval(), c ? c->intervalText() : nullptr, number);
    m_interval->setObjectName(QStringLiteral("rateCenterInterval"));
    m_saveOptions = OpsFormShell::outlinedButton(loc.sysSaveOptions(), QStringLiteral("save"),
                                                 QStringLiteral("rateCenterSaveOptions"), AppColors::primaryBlue);
    connect(m_saveOptions, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->saveOptions());
    });
    m_refresh = OpsFormShell::outlinedButton(loc.sysRefresh(), QStringLiteral("refresh"),
                                             QStringLiteral("rateCenterRefresh"), AppColors::primaryBlue);
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("rateCenterCount"));

    // The switches, the interval and the buttons wrap onto a second line in a narrow window.
    auto *flow = new FlowLayout(16, 6);
    for (QWidget *part : std::initializer_list<QWidget *>{m_enable, m_useAsDefault, m_useDashboard}) {
        part->setMinimumWidth(part->sizeHint().width());
        flow->addWidget(part);
    }
    m_interval->setFixedWidth(220);
    OpsFormShell::iconOnlyWhenNarrow(m_refresh);
    flow->addWidget(m_interval);
    flow->addWidget(m_saveOptions);
    flow->addWidget(m_refresh);
    flow->addWidget(m_count);
    return rcPageCard(flow);
}

QWidget *RateCenterPage::buildRows()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = m_controller;
    ServerListModel *rows = c ? c->rowsModel() : new ServerListModel(this);
    m_cards = new RecordCardsModel(rows, [](const QVariantMap &row) { return rcPageMappingCard(row); }, this);
    m_rows = new RecordListArea(nullptr, m_cards, loc.sysNoRecords());
    m_rows->setObjectName(QStringLiteral("rateCenterRows"));
    m_rows->setColumnHeadings(loc.sysRcRates(), QString());
    connect(m_rows, &RecordListArea::rowTapped, this, [this, c](int row) {
        if (c && PermissionGate::levelOf(kRcPageResource, QStringLiteral("update")) == 0)
            fireAndForget(editRow(m_rows->rowAt(row)));
    });
    connect(m_rows, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        if (!c)
            return;
        if (id == editButton && PermissionGate::levelOf(kRcPageResource, QStringLiteral("update")) == 0)
            fireAndForget(editRow(m_rows->rowAt(row)));
        else if (id == deleteButton && PermissionGate::levelOf(kRcPageResource, QStringLiteral("delete")) == 0)
            fireAndForget(c->removeRow(m_rows->rowAt(row)));
    });

    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(new SystemSectionHeader(loc.sysRcRates()));
    box->addWidget(m_rows, 1);
    return rcPageCard(box);
}

QCoro::Task<void> RateCenterPage::editRow(QVariantMap row)
{
    const QPointer<RateCenterController> c = m_controller;
    if (!c)
        co_return;
    auto *sheet = new RateCenterEditSheet(row, window());
    const QPointer<RateCenterEditSheet> guard(sheet);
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

bool RateCenterPage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

void RateCenterPage::render()
{
    RateCenterController *c = m_controller;
    if (!c)
        return;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);
    const QVariantList ids = rcPageIdItems(c->currencyIds());
    for (SystemSearchSelect *select : {m_rateCurrency, m_finalCurrency})
        select->setItems(ids);
    m_rateCurrency->setValue(c->rateCurrencyId() ? QVariant(*c->rateCurrencyId()) : QVariant());
    m_finalCurrency->setValue(c->finalCurrencyId() ? QVariant(*c->finalCurrencyId()) : QVariant());
    m_enable->setValue(c->enabled());
    m_useAsDefault->setValue(c->useAsDefaultRate());
    m_useDashboard->setValue(c->useDashboardRate());
    m_getRates->setEnabled(!c->working());
    m_sync->setEnabled(!c->working());
    m_count->setText(labelledNumber(AppLocalizations::of().sysCount(), c->rows().size()));
}
