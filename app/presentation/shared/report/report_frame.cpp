#include "presentation/shared/report/report_frame.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/debtors_action_bar.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_loading_body.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

ReportFrame::ReportFrame(Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_content(parts.content)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QVBoxLayout();
    top->setContentsMargins(12, 8, 12, 0);
    m_toolbar = new DebtorsFilterToolbar(QString(), std::move(parts.filters), std::move(parts.onShow), true, 0.82, this);
    top->addWidget(m_toolbar);
    column->addLayout(top);

    m_actionBar = new DebtorsActionBar(parts.chips, AppLocalizations::of().sysCount() + QStringLiteral(": 0"), this);
    m_count = m_actionBar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
    column->addWidget(m_actionBar);

    m_stack = new QStackedWidget(this);
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    if (m_content)
        m_stack->addWidget(m_content);
    column->addWidget(m_stack, 1);
}

bool ReportFrame::showsStartLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void ReportFrame::render(bool loading, bool searching, const QString &summary, int count)
{
    m_toolbar->setSummary(summary);
    m_toolbar->setLoading(searching || loading);
    if (m_count)
        m_count->setText(AppLocalizations::of().sysCount() + QStringLiteral(": ") + QString::number(count));
    m_stack->setCurrentWidget(loading || !m_content ? static_cast<QWidget *>(m_loading) : m_content);
}

void ReportFrame::showListState(RecordListArea *area, const QString &error, bool searching, bool hasRows)
{
    if (!hasRows && searching)
        area->showState(ServerListModel::State::loading);
    else if (!hasRows && !error.isEmpty())
        area->showState(ServerListModel::State::error, error);
    else
        area->showState(hasRows ? ServerListModel::State::rows : ServerListModel::State::empty);
}
