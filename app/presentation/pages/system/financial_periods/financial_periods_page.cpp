/*
 * Shows the current financial period as an editable form beside a read-only list of the periods.
 * The constructor builds both cards and the toolbar, then render() runs once and again on every
 * changed signal to copy the controller's state into the widgets. Date edits, Cancel, Refresh and
 * Save call the controller through a QPointer and do nothing once it is gone. List rows come
 * straight from the controller's model, so render() only handles the count, the dates and which
 * state is visible.
 */
#include "presentation/pages/system/financial_periods/financial_periods_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
// Safe to initialise from kResource, because that inline member is defined earlier, in an included
// header, and so is set up first.
const QString kFpResource = FinancialPeriodsController::kResource;
}

FinancialPeriodsPage::FinancialPeriodsPage(FinancialPeriodsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("financialPeriodsPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    // These functions create the widgets that render() uses unchecked, so they have to run before
    // the signal is connected and the first render is made.
    auto *columns = new OpsFormColumns({buildForm(), buildList()});
    m_shell = new OpsFormShell({columns}, buildActions());
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    // The retry action belongs to the error body, which render() shows when an error leaves no
    // periods to display.
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));

    m_scaffold = systemContentFrame(this, loc.sysFinancialPeriods(), m_stack, m_shell, systemReload(controller));

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &FinancialPeriodsPage::render);
    render();
}

// Builds the form card, including the notice for when there is no current period. The date fields
// start empty; render() fills them from the controller.
QWidget *FinancialPeriodsPage::buildForm()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<FinancialPeriodsController> c = m_controller;

    m_noOpen = new PlainLabel(loc.sysNoOpenPeriod());
    m_noOpen->setObjectName(QStringLiteral("financialPeriodsNoOpen"));
    m_noOpen->setWordWrap(true);
    m_noOpen->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::orange)));

    SystemTextField::Options required;
    required.required = true;
    required.languageDigits = true;
    m_name = new SystemTextField(loc.sysPeriodName(), c ? c->nameField() : nullptr, required);
    m_name->setObjectName(QStringLiteral("financialPeriodsName"));
    m_openDate = new SystemDateField(loc.sysOpenDate(), QString(), [c](const QString &date) {
        if (c)
            c->setOpenDate(date);
    });
    m_openDate->setObjectName(QStringLiteral("financialPeriodsOpenDate"));
    m_closeDate = new SystemDateField(loc.sysCloseDateLabel(), QString(), [c](const QString &date) {
        if (c)
            c->setCloseDate(date);
    });
    m_closeDate->setObjectName(QStringLiteral("financialPeriodsCloseDate"));
    return new OpsFormSection(loc.sysCurrentPeriod(), {m_noOpen, m_name, m_openDate, m_closeDate});
}

QWidget *FinancialPeriodsPage::buildList()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Without a controller the page makes an empty model of its own, owned by the page, so the
    // list can still be built.
    ServerListModel *rows = m_controller ? m_controller->periodsModel() : new ServerListModel(this);
    // The card builder is called later, whenever a row needs a card, so it captures nothing and
    // looks up the texts itself.
    m_cards = new RecordCardsModel(rows, [](const QVariantMap &period) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard card;
        card.title = SystemPeriods::title(period);
        card.titleBold = true;
        card.chips = {SystemPeriods::statusChip(period)};
        card.lines = {{l.sysPeriodStartDate(), SystemPeriods::displayDate(SystemPeriods::openDate(period)), true},
                      {l.sysPeriodEndDate(), SystemPeriods::displayDate(SystemPeriods::closeDate(period)), true}};
        card.background = SystemPeriods::rowTint(period);
        // Rows are for reading only: the form edits the current period, and picking another one
        // from the list is not offered.
        card.tappable = false;
        return card;
    }, this);
    m_list = new RecordListArea(rows, m_cards, QStringLiteral("\u2014"));
    m_list->setObjectName(QStringLiteral("financialPeriodsList"));
    m_list->setColumnHeadings(loc.sysFiscalPeriodName(), QString());
    m_list->setMinimumHeight(260);

    auto *caption = new PlainLabel(loc.sysFiscalPeriodName());
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    caption->setWordWrap(true);
    m_count = new PlainLabel;
    m_count->setObjectName(QStringLiteral("financialPeriodsCount"));
    // Maximum width keeps the badge as narrow as its text instead of letting the layout stretch
    // its coloured background across the card.
    m_count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_count->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 10px;")
                               .arg(AppColors::css(AppColors::paleBlue), AppColors::css(AppColors::darkText)));
    return new OpsFormSection(loc.sysFinancialPeriods(), {caption, m_list, m_count});
}

QWidget *FinancialPeriodsPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<FinancialPeriodsController> c = m_controller;
    m_refresh = OpsFormShell::textButton(QStringLiteral("refresh"), loc.sysRefresh(),
                                         QStringLiteral("financialPeriodsRefresh"));
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    OpsFormShell::iconOnlyWhenNarrow(m_refresh);
    m_cancel = OpsFormShell::outlinedButton(loc.cancel(), QStringLiteral("undo"),
                                            QStringLiteral("financialPeriodsCancel"), AppColors::primaryBlue);
    // Cancel refills the form from the periods already loaded and sends no request, unlike
    // Refresh.
    connect(m_cancel, &QPushButton::clicked, this, [c] {
        if (c)
            c->resetForm();
    });
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        // A press while the save runs is ignored.
        if (c && !c->busy())
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("financialPeriodsSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // Read again on every changed signal, so the button's look agrees with the busy() test that
    // guards its press.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    // The gate asks for the same "update" right on the same resource that the controller's save()
    // checks again, so saving through a shortcut or other call still meets that check.
    return OpsFormShell::actionRow(
        {m_refresh, m_cancel, new PermissionGate(kFpResource, QStringLiteral("update"), m_save)});
}

bool FinancialPeriodsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool FinancialPeriodsPage::showsErrorBody() const
{
    return m_stack->showsError();
}

void FinancialPeriodsPage::render()
{
    FinancialPeriodsController *c = m_controller;
    if (!c)
        return;
    // The error body replaces the page only when there is nothing to show. If three periods are
    // loaded and a refresh fails, they stay in view; if the first load fails, the error takes
    // their place.
    const bool failed = !c->error().isEmpty() && c->periods().isEmpty();
    m_stack->showState(c->loading(), failed, c->error());

    const bool enabled = c->formEnabled();
    // The notice and the editable fields exclude each other: without a period id the notice
    // appears and the name and both dates are locked.
    m_noOpen->setVisible(!enabled);
    m_name->setEnabled(enabled);
    m_openDate->setEditable(enabled);
    m_closeDate->setEditable(enabled);
    // Writing the dates on every render is what makes Cancel and a reload visible here. The name
    // needs no such line, since its field is given the controller's text controller.
    m_openDate->setValue(c->openDate());
    m_closeDate->setValue(c->closeDate());
    // QLocale writes the number in the user's format, so 1200 periods would read "1,200" in an
    // English locale.
    m_count->setText(AppLocalizations::of().sysCount() + QStringLiteral(": ")
                     + QLocale().toString(c->periods().size()));
    // The form opens with the cursor in its first field.
    if (!m_focused && !c->loading() && m_stack->showsContent()) {
        // Marked only once the content is visible, so a failed first load does not use up the
        // initial focus and a later successful retry can still place it.
        m_focused = true;
        // A disabled field cannot take keyboard focus, so without an open period the focus goes to
        // Cancel.
        if (enabled)
            m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        else
            m_cancel->setFocus(Qt::OtherFocusReason);
    }
}
