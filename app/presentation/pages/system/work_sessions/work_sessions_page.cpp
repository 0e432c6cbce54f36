/*
 * Builds the sessions page once and afterwards only refreshes it. The constructor puts the toolbar
 * over a state stack holding the list, wraps both in the page frame and connects the controller's
 * changed signal to render(). Clicks start controller tasks that nobody waits for; their outcome
 * comes back through changed, while the rows reach the list through the controller's model without
 * passing through render(). The callbacks that call the controller hold it in a QPointer and do
 * nothing once it is gone.
 */
#include "presentation/pages/system/work_sessions/work_sessions_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/list_page/selectable_list.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_date_time.h"
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// An em dash stands in for an empty field, so the card line still shows that the value is missing.
QString sessionsDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// The share is the opacity from 0.0 to 1.0: with 0.04 the colour covers what lies behind it by
// four percent.
QColor sessionsTint(QRgb rgb, double share)
{
    QColor color = AppColors::color(rgb);
    color.setAlphaF(share);
    return color;
}
} // namespace

WorkSessionsPage::WorkSessionsPage(WorkSessionsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("workSessionsPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<WorkSessionsController> c = controller;

    // The toolbar stays while a list loads: the switch may turn again.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    m_stack = new SystemStateStack(buildList());
    column->addWidget(m_stack, 1);

    m_scaffold = systemPageFrame(this, loc.sysWorkSessions(), content, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        QCoro::Task<void> showing = c->show();
        co_await std::move(showing);
    });
    // The frame need not have a refresh button, and then there is no tooltip to set.
    if (QToolButton *refresh = m_scaffold->refreshButton())
        refresh->setToolTip(loc.sysWsShow());
    keepTabOrderFromLayout(content);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &WorkSessionsPage::render);
    // Runs last because it writes to the stack, the switch and the count, which the builders above
    // create. It also shows the first state, before any changed signal has come.
    render();
}

QWidget *WorkSessionsPage::buildToolbar()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<WorkSessionsController> c = m_controller;
    m_show = new CustomButton(ButtonType::greenOutline, loc.sysWsShow(), [c] {
        if (c)
            fireAndForget(c->show());
    }, std::nullopt, false, AppColors::color(AppColors::teal));
    m_show->setObjectName(QStringLiteral("workSessionsShow"));
    OpsFormShell::fitToToolbar(m_show);
    // Without a controller the switch starts on, which matches the controller's own default.
    m_activeOnly = new SystemSwitchTile(loc.sysWsActiveOnly(), c ? c->activeOnly() : true, [c](bool on) {
        if (c)
            fireAndForget(c->setActiveOnly(on));
    });
    m_activeOnly->setObjectName(QStringLiteral("workSessionsActiveOnly"));
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("workSessionsCount"));
    m_count->setProperty("kitChip", true);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("workSessionsToolbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new SystemSectionHeader(loc.sysWsLogins()));
    row->addStretch(1);
    row->addWidget(m_activeOnly);
    row->addWidget(m_show);
    row->addWidget(m_count);
    return bar;
}

QWidget *WorkSessionsPage::buildList()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<WorkSessionsController> c = m_controller;
    // The model belongs to the controller. A page built without one gets an empty model with the
    // page as its parent, so the cards and the list have a model either way.
    ServerListModel *rows = c ? c->sessionsModel() : new ServerListModel(this);
    // Turns one row into a card. The lambda captures nothing and fetches the texts on each call,
    // so a card built later takes the localizations of that moment.
    m_cards = new RecordCardsModel(rows, [](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard card;
        card.title = WorkSessionsController::titleOf(row);
        card.titleBold = true;
        card.tappable = false;
        if (WorkSessionsController::isActive(row)) {
            card.chips << RecordCardChip{l.sysWsActive(), CardTone::positive, QStringLiteral("circle")};
            card.background = sessionsTint(AppColors::teal, 0.04);
        } else {
            // A session that is no longer active carries its end time in the chip, in a muted tone
            // and over a fainter slate background, where an active one shows a word and a circle.
            RecordCardChip ended{systemDateTimeText(row.value(QStringLiteral("endTime"))), CardTone::muted};
            ended.leftToRight = true;
            card.chips << ended;
            card.background = sessionsTint(AppColors::slate700, 0.03);
        }
        card.lines = {
            {l.sysWsSession(), sessionsDash(systemStr(row.value(QStringLiteral("sessionId")))), true},
            {l.sysWsIpAddress(), sessionsDash(systemStr(row.value(QStringLiteral("ip")))), true},
            {l.sysWsLastAccess(), systemDateTimeText(row.value(QStringLiteral("lastAccess"))), true},
            {l.sysWsDevice(), sessionsDash(systemStr(row.value(QStringLiteral("device")))), true},
        };
        return card;
    }, this);
    m_sessions = new RecordListArea(rows, m_cards, loc.sysBkNoRecords());
    m_sessions->setObjectName(QStringLiteral("workSessionsList"));
    m_sessions->setColumnHeadings(loc.sysUserName(), QString());
    // A retry goes through reload(), which the controller inherits, while Show and the frame's
    // refresh call show().
    connect(m_sessions, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    return systemListHolder(m_sessions);
}

bool WorkSessionsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

void WorkSessionsPage::render()
{
    WorkSessionsController *c = m_controller;
    // With the controller gone, the page keeps the last state it displayed.
    if (!c)
        return;
    m_stack->showState(c->loading());
    m_activeOnly->setValue(c->activeOnly());
    // Counts the rows loaded, not the sessions on the server: the request asks for at most 200, so
    // with 350 there the chip reads 200 if the server keeps to the limit.
    m_count->setText(labelledNumber(AppLocalizations::of().sysCount(), c->sessions().size()));
}
