/*
 * Builds a register page's body once, in the constructor, and afterwards only pushes the
 * controller's state into the widgets already there. Taps travel down through callbacks that hold
 * a guarded controller pointer, and results travel back through the controller's changed signal,
 * which runs render(). Parts left out leave their member null, so render() tests each optional
 * widget before touching it. The two free functions at the end build inputs for a filter sheet and
 * know nothing of the controller, only the callback they are given.
 */
#include "presentation/shared/register/register_frame.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/theme/app_colors.h"

#include <QPushButton>

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

RegisterFrame::RegisterFrame(RegisterController *controller, Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_summary(std::move(parts.summary))
    , m_listArea(parts.listArea)
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The callbacks below may run after the controller is destroyed, so they capture a QPointer,
    // which turns null then, and test it on each call.
    QPointer<RegisterController> c(controller);
    // A page's own onShow replaces the search entirely; nothing here runs the search in addition
    // to it. It is moved out, so parts.onShow must not be read after this line.
    std::function<void()> runSearch = parts.onShow ? std::move(parts.onShow) : std::function<void()>([c] {
        if (c)
            fireAndForget(c->search());
    });
    auto *top = new QVBoxLayout();
    top->setContentsMargins(12, 8, 12, 0);
    top->setSpacing(8);
    if (parts.filters) {
        m_toolbar = new FilterToolbar(QString(), std::move(parts.filters), runSearch, true, parts.sheetHeight,
                                             this);
        top->addWidget(m_toolbar);
    }
    if (parts.display)
        top->addWidget(parts.display);
    column->addLayout(top);

    if (parts.actionBar) {
        // Format 0 belongs to the Excel chip and 1 to the print chip, the same order as the two
        // entries of addRegisterExportMenu.
        const auto exportAs = [c](int format) {
            // A second tap while the file is on its way does nothing.
            if (c && !c->exporting())
                fireAndForget(c->exportList(format));
        };
        m_excel = new ActionChip(t.trExportExcel(), AppIcons::icon(QStringLiteral("grid_on")),
                                        [exportAs] { exportAs(0); });
        m_excel->setObjectName(QStringLiteral("tradeRegisterExcelChip"));
        m_print = new ActionChip(t.print(), AppIcons::icon(QStringLiteral("print")), [exportAs] { exportAs(1); });
        m_print->setObjectName(QStringLiteral("tradeRegisterPrintChip"));
        QList<QWidget *> chips = parts.leadingChips;
        chips << m_excel << m_print << parts.trailingChips;
        m_actionBar = new PageActionBar(chips, t.dtCount() + QStringLiteral(": 0"), this);
        // The label is found by its object name inside the bar. If that name changes, findChild
        // gives null and render() silently stops updating the count.
        m_count = m_actionBar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
        // The actions sit in a toolbar above the list, as in any desktop register.
        column->addWidget(m_actionBar);
    }

    m_stack = new QStackedWidget(this);
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    if (m_listArea)
        m_stack->addWidget(m_listArea);
    column->addWidget(m_stack, 1);

    // The signal only reports later changes, so render() is also called once by hand below to show
    // the state the controller already has.
    if (controller)
        connect(controller, &PageController::changed, this, &RegisterFrame::render);
    render();
}

// Without a list area the loading body is the stack's only page, so this stays true even after the
// controller has started.
bool RegisterFrame::showsStartLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void RegisterFrame::render()
{
    // Once the controller is gone the widgets keep what they last showed.
    if (!m_controller)
        return;
    const RegisterController *c = m_controller;
    if (m_toolbar) {
        if (m_summary)
            m_toolbar->setSummary(m_summary());
        // The toolbar is busy both during the start-up and during a later search, while the stack
        // below goes back to the loading body for loading() alone.
        m_toolbar->setLoading(c->searching() || c->loading());
    }
    if (m_count)
        m_count->setText(labelledNumber(AppLocalizations::of().dtCount(), c->rows().size()));
    // The loading body until the start-up ends.
    m_stack->setCurrentWidget(c->loading() || !m_listArea ? static_cast<QWidget *>(m_loading) : m_listArea);
    if (!m_listArea)
        return;
    ReportFrame::showListState(m_listArea, c->error(), c->searching(), !c->rows().isEmpty());
}

LookupSelect *registerSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> value,
                             std::function<void(std::optional<qint64>)> onChosen)
{
    return new LookupSelect(label, items, value, std::move(onChosen), {.enabled = true, .allowClear = true});
}

QWidget *registerPresets(const QList<QPair<QString, QString>> &presets,
                              std::function<void(const QString &)> onPreset)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("registerPresets"));
    auto *flow = new FlowLayout(8, 8, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, label] : presets) {
        auto *chip = new QPushButton(label, box);
        chip->setObjectName(QStringLiteral("preset_") + name);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px;"
                                           " padding: 4px 12px; background: white; }")
                                .arg(AppColors::css(AppColors::lightSlate)));
        // The init-capture copies the name out of the structured binding, which C++17 lambdas
        // cannot capture directly. With box as the context object, the connection ends when the
        // box is destroyed.
        QObject::connect(chip, &QPushButton::clicked, box, [onPreset, name = name] { onPreset(name); });
        flow->addWidget(chip);
    }
    return box;
}
