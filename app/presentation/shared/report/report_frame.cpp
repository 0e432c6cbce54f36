/*
 * Lays out a report page from top to bottom: filter toolbar, the report's own bars, action bar,
 * then a stack showing either the loading body or the content. The report calls render() as its
 * load or search moves on, which updates toolbar, count and stack together. setTotals() works
 * apart from that and keeps a strip between action bar and stack.
 */
#include "presentation/shared/report/report_frame.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_loading_body.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

ReportFrame::ReportFrame(Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_content(parts.content)
    , m_chips(parts.chips)
{
    auto *column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QVBoxLayout();
    top->setContentsMargins(12, 8, 12, 0);
    if (parts.filters) {
        m_toolbar = new FilterToolbar(QString(), std::move(parts.filters), std::move(parts.onShow), true, 0.82, this);
        top->addWidget(m_toolbar);
    }
    for (QWidget *widget : std::as_const(parts.above))
        top->addWidget(widget);
    column->addLayout(top);

    // The title starts at zero, before the first render(). Its label is then found by object name;
    // if the bar has no label of that name, m_count is null and render() leaves the count alone.
    m_actionBar = new PageActionBar(parts.chips, AppLocalizations::of().sysCount() + QStringLiteral(": 0"), this);
    m_count = m_actionBar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
    column->addWidget(m_actionBar);

    m_stack = new QStackedWidget(this);
    m_loading = new SystemLoadingBody(m_stack);
    // The first widget added to a QStackedWidget becomes current, so the loading body shows until
    // render() switches to the content.
    m_stack->addWidget(m_loading);
    if (m_content)
        m_stack->addWidget(m_content);
    column->addWidget(m_stack, 1);
}

ActionChip *ReportFrame::chip(const QString &objectName) const
{
    for (QWidget *widget : m_chips) {
        if (widget->objectName() == objectName)
            return qobject_cast<ActionChip *>(widget);
    }
    return nullptr;
}

bool ReportFrame::showsStartLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void ReportFrame::render(bool loading, bool searching, const QString &summary, int count)
{
    render(loading, searching, summary, labelledNumber(AppLocalizations::of().sysCount(), count));
}

void ReportFrame::render(bool loading, bool searching, const QString &summary, const QString &countText)
{
    if (m_toolbar) {
        m_toolbar->setSummary(summary);
        m_toolbar->setLoading(searching || loading);
    }
    if (m_count)
        m_count->setText(countText);
    // A search alone leaves the content up; without content the loading body stays whatever the
    // flags say.
    m_stack->setCurrentWidget(loading || !m_content ? static_cast<QWidget *>(m_loading) : m_content);
}

void ReportFrame::setTotals(const QList<ReportTotalItem> &items)
{
    QStringList shown;
    for (const ReportTotalItem &item : items)
        shown << item.label << reportTotalValue(item) << item.color.name() << figureTotalNote(item.total);
    if (m_totals && shown == m_totalsShown)
        return;
    m_totalsShown = shown;
    // Deleting the widget also takes it out of the layout, so the stack is back at index 2 and a
    // new strip goes in there, moving the stack to 3.
    delete m_totals;
    m_totals = nullptr;
    if (items.isEmpty())
        return;
    m_totals = reportFooterTotals(items);
    m_totals->setParent(this);
    // Under the action bar, over the report: on the first screen however long the report.
    m_column->insertWidget(m_column->indexOf(m_stack), m_totals);
}

void ReportFrame::showListState(RecordListArea *area, const QString &error, bool searching, bool hasRows)
{
    // Searching is tested before the error, so a retry on an empty list shows the indicator rather
    // than the last failure.
    if (!hasRows && searching)
        area->showState(ServerListModel::State::loading);
    else if (!hasRows && !error.isEmpty())
        area->showState(ServerListModel::State::error, error);
    else
        area->showState(hasRows ? ServerListModel::State::rows : ServerListModel::State::empty);
}
