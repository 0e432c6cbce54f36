/*
 * Lays out the rate center screen and turns mappings into cards. The constructor builds the
 * new-mapping card, the options card and the rows, hands them to assemble() and then calls
 * render(). User actions go to the controller, whose coroutines are started without waiting for
 * them, and render() copies the controller's state back into the pickers, switches and buttons.
 * The interval is the exception: its field shares the controller's own text controller. The
 * callbacks hold the controller through a QPointer and do nothing once it is gone.
 */
#include "presentation/pages/system/rate_center/rate_center_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_edit_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
// Copied from an inline static whose definition in the included header comes earlier, so it is
// initialised before this one.
const QString kRcPageResource = RateCenterController::kResource;

// A missing date reads as a dash instead of being passed to the calendar conversion.
QString rcPageDateText(const QVariant &value)
{
    const QString text = systemStr(value);
    return text.isEmpty() ? QStringLiteral("\u2014") : CalendarPrefs::displayApiDate(text);
}

// No readable number gives the neutral tone. Zero counts as positive, so 0 and 0.3 share a tone
// and -0.3 gets the negative one.
CardTone rcPageChangeTone(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (!number.isValid())
        return CardTone::neutral;
    return number.toDouble() >= 0 ? CardTone::positive : CardTone::negative;
}

// Turns one mapping into a card: the pair as title, its figures as lines, then the edit and delete
// buttons. It is called through the row builder given to buildRows().
RecordCard rcPageMappingCard(const QVariantMap &row)
{
    const AppLocalizations &l = AppLocalizations::of();
    // Figures keep up to 8 decimals unless the line asks for fewer, as the change does with 4.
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
        // Runs after the lines are filled, because it replaces the tones they were given, the
        // positive one of the rate included.
        for (RecordCardLine &line : c.lines)
            line.tone = CardTone::muted;
    }
    RateCenterPage::addEditButton(c, kRcPageResource);
    RateCenterPage::addDeleteButton(c, kRcPageResource);
    return c;
}
} // namespace

// The order matters: the three parts and the sync button must exist before assemble() receives
// them, and render() comes last because it uses the widgets without checking them for null.
RateCenterPage::RateCenterPage(RateCenterController *controller, QWidget *parent)
    : RateFeedPage(controller, kRcPageResource, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("rateCenterPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = controller;
    QWidget *newMapping = buildNewMapping();
    QWidget *options = buildOptions();
    QWidget *rows = buildRows(QStringLiteral("rateCenterRows"), loc.sysRcRates(),
                              [](const QVariantMap &row) { return rcPageMappingCard(row); });
    m_sync = makeSyncButton(QStringLiteral("rateCenterSync"), loc.sysRcGetRatesNow(), [c] {
        if (c)
            fireAndForget(c->getRatesNow());
    });
    assemble(loc.sysNorvaltRateCenter(), m_sync, newMapping, options, rows);
    render();
}

// Builds the pickers, whose callbacks store the choice in the controller, and the buttons that act
// on it. The choice is held there and not here, so render() can clear the pickers after a mapping
// was added.
QWidget *RateCenterPage::buildNewMapping()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateCenterController> c = m_controller;
    m_rateCurrency = makeCurrencySelect(loc.sysRcRateCenterCurrency(), QStringLiteral("rateCenterRateCurrency"),
                                        [c](std::optional<qint64> id) {
                                            if (c)
                                                c->setRateCurrencyId(id);
                                        });
    m_finalCurrency = makeCurrencySelect(loc.sysRcSystemCurrency(), QStringLiteral("rateCenterFinalCurrency"),
                                         [c](std::optional<qint64> id) {
                                             if (c)
                                                 c->setFinalCurrencyId(id);
                                         });
    CustomButton *add = makeAddButton(QStringLiteral("rateCenterAdd"), [c] {
        if (c)
            fireAndForget(c->create());
    });
    m_getRates = OpsFormShell::outlinedButton(loc.sysRcGetRatesNow(), QStringLiteral("sync"),
                                              QStringLiteral("rateCenterGetRates"), AppColors::primaryBlue);
    // Does the same as the sync button made in the constructor; render() enables and disables the
    // two together.
    connect(m_getRates, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->getRatesNow());
    });

    // One line: the heading, the two pickers and the actions.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // Bottom alignment sets the heading and the buttons level with the lower edge of the pickers,
    // which share the remaining width equally.
    line->addWidget(new SystemSectionHeader(loc.sysRcNewMapping()), 0, Qt::AlignBottom);
    line->addWidget(m_rateCurrency, 1);
    line->addWidget(m_finalCurrency, 1);
    // The gate concerns the button alone; create() checks the permission again before it posts.
    line->addWidget(new PermissionGate(kRcPageResource, QStringLiteral("create"), add), 0, Qt::AlignBottom);
    line->addWidget(m_getRates, 0, Qt::AlignBottom);
    return card(line);
}

// Builds the option switches, the interval field and their buttons. The switches start off and get
// their real values from render(). Flipping one saves at once, while a typed interval waits for
// Enter, the save button or the next flip of a switch.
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
    // Submitting the field and pressing the save button take the same path, and both show the
    // success message because silent stays false.
    number.onSubmitted = [c] {
        if (c)
            fireAndForget(c->saveOptions());
    };
    // Bound to the controller's text, so a load or a rejected interval changes the field without
    // render().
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
    QLabel *count = makeCountLabel(QStringLiteral("rateCenterCount"));

    // The switches, the interval and the buttons wrap onto a second line in a narrow window.
    auto *flow = new FlowLayout(16, 6);
    for (QWidget *part : std::initializer_list<QWidget *>{m_enable, m_useAsDefault, m_useDashboard}) {
        // Keeps the flow layout from making a switch narrower than its size hint; it has to wrap
        // instead.
        part->setMinimumWidth(part->sizeHint().width());
        flow->addWidget(part);
    }
    m_interval->setFixedWidth(220);
    OpsFormShell::iconOnlyWhenNarrow(m_refresh);
    flow->addWidget(m_interval);
    flow->addWidget(m_saveOptions);
    flow->addWidget(m_refresh);
    flow->addWidget(count);
    return card(flow);
}

// The sheet is given the top-level window as parent, not this page.
RateFeedEditSheet *RateCenterPage::makeEditSheet(const QVariantMap &row)
{
    return new RateCenterEditSheet(row, window());
}

// Copies the controller's state into the widgets. Nothing is read from them, so it can be repeated
// freely, and it returns early when the controller is gone.
void RateCenterPage::render()
{
    RateCenterController *c = m_controller;
    if (!c)
        return;
    renderFeed({m_rateCurrency, m_finalCurrency});
    // No choice becomes an invalid QVariant, which is what the pickers receive after create() has
    // reset both ids.
    m_rateCurrency->setValue(c->rateCurrencyId() ? QVariant(*c->rateCurrencyId()) : QVariant());
    m_finalCurrency->setValue(c->finalCurrencyId() ? QVariant(*c->finalCurrencyId()) : QVariant());
    // Set from the controller's fields, which is how a switch whose change was refused returns to
    // its stored value.
    m_enable->setValue(c->enabled());
    m_useAsDefault->setValue(c->useAsDefaultRate());
    m_useDashboard->setValue(c->useDashboardRate());
    // Both ways to start a fetch are closed while the controller is working.
    m_getRates->setEnabled(!c->working());
    m_sync->setEnabled(!c->working());
}
