/*
 * Builds the year-end form and keeps it in step with its controller. The constructor puts three
 * sections, the periods, the steps and the notes, into a shell, and a state stack around it
 * switches between loading, error and content. Presses start the controller's coroutines, the date
 * fields call its setters, and the name field edits the controller's own TextController. In the
 * other direction changed() calls render(), which copies dates, current period and button states
 * back into the widgets.
 */
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/shared/write/write_status.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The resource the controller passes to systemWriteAllowed(), so the gates on the buttons and the
// check before a step ask about the same one.
const QString kNfyResource = NewFiscalYearController::kResource;

// A step's number in a small filled circle before its bold title.
QWidget *nfyStepHeader(int number, const QString &title)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 4);
    line->setSpacing(8);
    // Written by the default QLocale, so the step number takes that locale's digits.
    auto *badge = new PlainLabel(QLocale().toString(number));
    badge->setAlignment(Qt::AlignCenter);
    // The radius of 12 in the style is half of this side, which makes the square a circle.
    badge->setFixedSize(24, 24);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; font-weight: 600;")
                             .arg(AppColors::css(AppColors::lightBlue), AppColors::css(AppColors::white)));
    auto *text = new PlainLabel(title);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(AppColors::css(AppColors::darkText)));
    // Aligned to the top so that the badge stays beside the first line when a long title wraps.
    line->addWidget(badge, 0, Qt::AlignTop);
    line->addWidget(text, 1);
    return row;
}

// Puts a button behind the permission for its action. The action has to be the text the controller
// checks for the same step ("close", "open" or "shift"), or the button and the step would follow
// different permissions.
QWidget *nfyGated(const QString &action, CustomButton *button)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 0);
    line->addWidget(new PermissionGate(kNfyResource, action, button));
    // The stretch takes the spare width, so the gated button is not pulled across the column.
    line->addStretch(1);
    return row;
}
} // namespace

NewFiscalYearPage::NewFiscalYearPage(NewFiscalYearController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("newFiscalYearPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas hold this guarded copy, so a press after the controller is destroyed does
    // nothing.
    const QPointer<NewFiscalYearController> c = controller;


    m_refresh = OpsFormShell::textButton(QStringLiteral("refresh"), loc.retry(), QStringLiteral("newFiscalYearRefresh"));
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    // The list first, so the steps head the second column on a wide window.
    auto *columns = new OpsFormColumns({buildList(), buildSteps(), buildNotes()});
    m_shell = new OpsFormShell({columns}, OpsFormShell::actionRow({m_refresh}));
    // Takes the scroll area out of the focus chain, so that the Tab key goes on to the controls
    // inside.
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    // Wraps the whole shell; render() tells it which of its states to show.
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));

    m_scaffold = systemContentFrame(this, loc.sysNewFiscalYear(), m_stack, m_shell, systemReload(controller));

    // With this page as the receiver, Qt drops the connection when either side is destroyed.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &NewFiscalYearPage::render);
    // Shows the state the controller already has, without waiting for a signal. It has to come
    // last: it uses the stack and the widgets the three builders assigned.
    render();
}

// Shows the controller's own list model, so rows replaced by a load reach the cards without help
// from render().
QWidget *NewFiscalYearPage::buildList()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // An empty model stands in for a missing controller, so the section can still be built.
    ServerListModel *rows = m_controller ? m_controller->periodsModel() : new ServerListModel(this);
    // Called for a row after this method has returned, so it fetches the localizations itself and
    // captures nothing.
    m_cards = new RecordCardsModel(rows, [](const QVariantMap &period) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard card;
        card.title = SystemPeriods::title(period);
        card.titleBold = true;
        card.chips = {SystemPeriods::statusChip(period)};
        const QString code = systemStr(period.value(QStringLiteral("id")));
        // A period without an id shows the dash, not an empty line.
        card.lines = {{l.sysFiscalCode(), code.isEmpty() ? QStringLiteral("\u2014") : code, true},
                      {l.sysFiscalStartDate(), SystemPeriods::displayDate(SystemPeriods::openDate(period)), true},
                      {l.sysFiscalEndDate(), SystemPeriods::displayDate(SystemPeriods::closeDate(period)), true}};
        // Added after the status chip, so a period whose balances were carried over shows both.
        if (systemBool(period.value(QStringLiteral("balanceShifted")))) {
            RecordCardChip shifted;
            shifted.text = l.sysFiscalBalanceShifted();
            shifted.tone = CardTone::positive;
            shifted.icon = QStringLiteral("check");
            card.chips << shifted;
        }
        card.background = SystemPeriods::rowTint(period);
        // The cards only inform; the steps find their periods in the controller, not through a
        // selection here.
        card.tappable = false;
        return card;
    }, this);
    m_list = new RecordListArea(rows, m_cards, QStringLiteral("\u2014"));
    m_list->setObjectName(QStringLiteral("newFiscalYearPeriods"));
    m_list->setColumnHeadings(loc.sysFiscalPeriodName(), QString());
    // Keeps room for rows however little height the column would give the list.
    m_list->setMinimumHeight(260);
    return new OpsFormSection(loc.sysFiscalPeriodsList(), {m_list});
}

// Creates the widgets of the three steps and lays them out in the order in which the year-end is
// done. Without a controller they are still created, but the buttons do nothing and no job status
// is shown.
QWidget *NewFiscalYearPage::buildSteps()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<NewFiscalYearController> c = m_controller;

    auto *caption = new PlainLabel(loc.sysFiscalCloseCurrentYear());
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkGrey)));
    m_current = new PlainLabel;
    m_current->setObjectName(QStringLiteral("newFiscalYearCurrent"));
    // Qt mirrors AlignLeft in a right-to-left widget; the fixed direction keeps the name on the
    // left in every language.
    m_current->setLayoutDirection(Qt::LeftToRight);
    m_current->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_current->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 6px; padding: 6px 10px; color: %2;")
                                 .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::darkText)));
    m_close = new CustomButton(ButtonType::redOutline, loc.sysFiscalCloseCurrentPeriod(), [c] {
        if (c)
            fireAndForget(c->closePeriod());
    });
    m_close->setObjectName(QStringLiteral("newFiscalYearClose"));

    SystemTextField::Options required;
    required.required = true;
    required.languageDigits = true;
    required.textDirection = Qt::LeftToRight;
    // The field works directly on the controller's text, so a proposed name appears here and a
    // typed one is ready for openPeriod() without render() copying either.
    m_name = new SystemTextField(loc.sysFiscalPeriodName(), c ? c->nameField() : nullptr, required);
    m_name->setObjectName(QStringLiteral("newFiscalYearName"));
    // Starts empty; render() fills in the controller's date, and a date picked here goes back
    // through the setter.
    m_openDate = new SystemDateField(loc.sysFiscalStartDate(), QString(), [c](const QString &date) {
        if (c)
            c->setOpenDate(date);
    });
    m_openDate->setObjectName(QStringLiteral("newFiscalYearOpenDate"));
    m_closeDate = new SystemDateField(loc.sysFiscalEndDate(), QString(), [c](const QString &date) {
        if (c)
            c->setCloseDate(date);
    });
    m_closeDate->setObjectName(QStringLiteral("newFiscalYearCloseDate"));
    m_open = new CustomButton(ButtonType::greenFill, loc.sysFiscalOpenCurrentPeriod(), [c] {
        if (c)
            fireAndForget(c->openPeriod());
    });
    m_open->setObjectName(QStringLiteral("newFiscalYearOpen"));

    m_shift = new CustomButton(ButtonType::greenOutline, loc.sysFiscalTransferBalances(), [c] {
        if (c)
            fireAndForget(c->shiftBalances());
    });
    m_shift->setObjectName(QStringLiteral("newFiscalYearShift"));
    for (CustomButton *button : {m_close, m_open, m_shift})
        OpsFormShell::fitToToolbar(button);
    if (c) {
        // Each button watches its own step alone, so just the one whose job runs shows the
        // indicator, while render() disables all three.
        m_close->bindBusy(c.data(), &PageController::changed, [c] { return c && c->closing(); });
        m_open->bindBusy(c.data(), &PageController::changed, [c] { return c && c->opening(); });
        m_shift->bindBusy(c.data(), &PageController::changed, [c] { return c && c->shifting(); });
    }

    // Stays empty without a controller, since there would be no jobs to watch. It goes ahead of
    // the first step, so the status heads the section.
    QList<QWidget *> status;
    if (c) {
        auto *shown = new WriteStatus(c->jobs());
        shown->setObjectName(QStringLiteral("newFiscalYearJobStatus"));
        status << shown;
    }
    return new OpsFormSection(loc.sysFiscalOperationsTitle(),
                              status + QList<QWidget *>{nfyStepHeader(1, loc.sysFiscalCloseCurrentYear()), caption, m_current,
                               nfyGated(QStringLiteral("close"), m_close),
                               nfyStepHeader(2, loc.sysFiscalOpenCurrentYear()), m_name, m_openDate, m_closeDate,
                               nfyGated(QStringLiteral("open"), m_open),
                               nfyStepHeader(3, loc.sysFiscalTransferBalancesHint()),
                               nfyGated(QStringLiteral("shift"), m_shift)});
}

QWidget *NewFiscalYearPage::buildNotes()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QList<QWidget *> lines;
    for (const QString &note : {loc.sysFiscalNote1(), loc.sysFiscalNote2(), loc.sysFiscalNote3(), loc.sysFiscalNote4(),
                                loc.sysFiscalNote5(), loc.sysFiscalNote6(), loc.sysFiscalNote7()}) {
        auto *line = new PlainLabel(QStringLiteral("\u2022  ") + note);
        line->setWordWrap(true);
        line->setContentsMargins(0, 2, 0, 2);
        lines << line;
    }
    return new OpsFormSection(loc.sysFiscalNotesTitle(), lines);
}

// Tells what the stack shows at the moment, which can differ from the controller's state until the
// next render().
bool NewFiscalYearPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool NewFiscalYearPage::showsErrorBody() const
{
    return m_stack->showsError();
}

// Runs on each changed(), so whatever it does must bear repeating.
void NewFiscalYearPage::render()
{
    NewFiscalYearController *c = m_controller;
    if (!c)
        return;
    // An error takes over the page only when there is no period to show. If a reload fails after
    // an earlier success, the list and the steps stay in view.
    const bool failed = !c->error().isEmpty() && c->periods().isEmpty();
    m_stack->showState(c->loading(), failed, c->error());
    // One digit system on the page: the name shows in the language's digits, as in the list.
    m_current->setText(ltrIsolate(CalendarPrefs::localeDigits(c->currentPeriodName())));
    // This is how dates set by propose(), or cleared after a close, reach the fields.
    m_openDate->setValue(c->openDate());
    m_closeDate->setValue(c->closeDate());
    // While a step runs (from this page or an earlier one) none is offered
    // again; the running one shows its indicator.
    const bool stepRuns = c->jobs()->busy();
    // Covers all three buttons because the steps share one job queue state: while a close runs,
    // neither opening nor shifting can start.
    for (CustomButton *step : {m_close, m_open, m_shift})
        step->setEnabled(!stepRuns);
    // Focus is given once, when the content first shows. Without the flag each later change would
    // pull the cursor back to the name field while the user works elsewhere.
    if (!m_focused && m_stack->showsContent()) {
        m_focused = true;
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
