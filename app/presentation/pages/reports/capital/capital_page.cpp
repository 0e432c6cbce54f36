/*
 * Builds the capital statement page and keeps it in step with its controller. The constructor
 * assembles the list, the search box, the frame with its chips and the title bar once; after that
 * the controller's changed signal runs render(), which copies the loading, search, total and error
 * state into the widgets. User actions go the other way, straight to the controller. The
 * controller is held through QPointer, since it can be gone while the page still stands.
 */
#include "presentation/pages/reports/capital/capital_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/capital/capital_controller.h"
#include "presentation/pages/reports/common/report_chip_keys.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kResource = QStringLiteral("capital");
const QString kPrint = QStringLiteral("print");

// The tip doubles as the accessible name, because the button has no visible text for a screen
// reader to speak.
QToolButton *titleAction(const QString &objectName, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// Makes a new label on each call, because the note stands both above the list and in the filter
// sheet, and a widget can have just one parent.
QLabel *capitalNote()
{
    auto *note = new PlainLabel(AppLocalizations::of().rptCapitalHint());
    note->setObjectName(QStringLiteral("capitalNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    return note;
}
} // namespace

CapitalPage::CapitalPage(CapitalController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("capitalPage"));
    const AppLocalizations &t = AppLocalizations::of();
    // The lambdas below capture this guarded copy and test it when they run, so a press after the
    // controller is gone does nothing.
    const QPointer<CapitalController> c(controller);
    // Rows come from the controller's visible model and cardOf() turns one into a card; without a
    // controller the model gets no source.
    m_cards = new RecordCardsModel(c ? c->visibleModel() : nullptr,
                                   [this](const QVariantMap &row) { return cardOf(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setColumnHeadings(t.homeAccount(), t.rptNumber());
    m_area->setObjectName(QStringLiteral("capitalList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c.data()));

    m_searchBox = new QLineEdit;
    m_searchBox->setObjectName(QStringLiteral("capitalSearch"));
    m_searchBox->setPlaceholderText(t.rptCapitalSearchHint());
    m_searchBox->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
    connect(m_searchBox, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setSearch(text);
    });

    const auto print = [c] {
        if (c)
            fireAndForget(c->printShare());
    };
    const auto share = [c] {
        if (c)
            fireAndForget(c->shareSummary());
    };
    ReportFrame::Parts parts;
    // Print carries the same resource and action as m_printGate below, so the chip and the title
    // bar button answer to one permission.
    parts.chips = {reportChip(QStringLiteral("retry"), t.retry(), QStringLiteral("refresh"), reportLoad(c.data())),
                   reportPrintChip(c.data(), kResource, kPrint),
                   reportChip(QStringLiteral("share"), t.plShare(), QStringLiteral("share"), share)};
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c.data());
    parts.content = m_area;
    parts.above = {m_searchBox, capitalNote()};
    m_frame = new ReportFrame(std::move(parts));

    m_searchToggle = titleAction(QStringLiteral("capitalSearchToggle"), QStringLiteral("search"), t.rptCapitalSearchHint());
    connect(m_searchToggle, &QToolButton::clicked, this, [this, c] {
        if (!c)
            return;
        // Toggled first, so that searchOpen() tells the new state and the focus moves to the box
        // only on opening.
        c->toggleSearch();
        if (c->searchOpen())
            m_searchBox->setFocus();
    });
    m_print = titleAction(QStringLiteral("capitalPrint"), QStringLiteral("print"), t.plPrint());
    connect(m_print, &QToolButton::clicked, this, print);
    m_printGate = new PermissionGate(kResource, kPrint, m_print);
    m_share = titleAction(QStringLiteral("capitalShare"), QStringLiteral("share"), t.plShare());
    connect(m_share, &QToolButton::clicked, this, share);

    m_scaffold = reportScaffold(this, t.rptCapitalStatement(), m_frame, reportReload(c.data()),
                                {m_searchToggle, m_printGate, m_share});
    chainTabOrder(this);
    reportPrintKey(this, chip(QStringLiteral("print")));
    if (c)
        connect(c, &PageController::changed, this, &CapitalPage::render);
    // The first render() comes last because it touches the frame, the list, the search box and its
    // toggle, which must all exist by then.
    render();
}

// reportChip() names its chips with this prefix, so "print" finds reportChip_print; the prefix
// must be the same in both places.
ActionChip *CapitalPage::chip(const QString &id) const
{
    return m_frame->chip(QStringLiteral("reportChip_") + id);
}

RecordCard CapitalPage::cardOf(const QVariantMap &row) const
{
    RecordCard card;
    card.tappable = false;
    card.title = CapitalController::nameOf(row);
    card.subtitle = CapitalController::codeOf(row);
    card.subtitleLeftToRight = true;
    const double balance = CapitalController::balanceOf(row);
    const QString heading = m_controller ? m_controller->amountHeading() : AppLocalizations::of().homeAmount();
    // The figure and symbol are isolated left to right, so that a minus sign and the symbol keep
    // their places in right-to-left text; the tone follows the sign of the balance.
    card.lines = {RecordCardLine{heading,
                                 ltrIsolate(plMoney(balance) + QLatin1Char(' ') + CapitalController::baseSymbol()), true,
                                 reportAmountTone(balance)}};
    return card;
}

void CapitalPage::render()
{
    if (!m_controller)
        return;
    const CapitalController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const int shown = c->visibleModel()->rowCount();
    m_frame->render(false, c->loading(), c->filterSummary(), shown);
    // Text left in the search keeps the box visible even when searchOpen() is false, so a list
    // narrowed by it still shows why.
    const bool searching = c->searchOpen() || !c->search().isEmpty();
    m_searchBox->setVisible(searching);
    // setText() puts the cursor at the end, so it is skipped when the box already holds the text,
    // as it does while the user types.
    if (m_searchBox->text() != c->search())
        m_searchBox->setText(c->search());
    m_searchToggle->setIcon(AppIcons::icon(searching ? QStringLiteral("search_off") : QStringLiteral("search"),
                                           AppColors::white));
    // Stays empty when no rows are shown, so no total of an earlier load is handed to the frame.
    QList<ReportTotalItem> totals;
    if (shown > 0) {
        const FigureTotal total = c->total();
        totals << reportTotalItem(t.rptTotalCapital() + QStringLiteral(" (") + CapitalController::baseSymbol()
                                      + QLatin1Char(')'),
                                  total, reportToneColor(reportAmountTone(total.value())));
    }
    m_frame->setTotals(totals);
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), shown > 0);
}

// Reached by the frame through parts.filters. The switch writes straight to the controller and
// starts in the off position when there is none.
QWidget *CapitalPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<CapitalController> c(m_controller);
    ReportFilterSheet sheet(QStringLiteral("capitalFilters"));
    QVBoxLayout *column = sheet.column();
    column->addWidget(capitalNote());
    auto *hideZero = new SystemSwitchTile(t.rptHideZeroBalance(), c && c->hideZero(), [c](bool on) {
        if (c)
            c->setHideZero(on);
    });
    hideZero->setObjectName(QStringLiteral("capitalHideZero"));
    column->addWidget(hideZero);
    return sheet.finish();
}
