/*
 * Shows a single centred button that opens the ready-faxes sheet and then moves on to the sent
 * register for the agent picked there. The click handler starts a detached coroutine, and
 * m_opening blocks further clicks until the sheet has closed.
 */
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"

#include "core/error_hooks.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QCoro::Task<void> readyFaxesOpen(QPointer<ReadyFaxesPage> page, bool *opening)
{
    const std::optional<qint64> agent = co_await RemittChrome::readyFaxesSheet(AppLocalizations::of());
    // The page may be destroyed while the sheet is open, and opening points into it, so the page
    // is checked before the flag is written.
    if (!page)
        co_return;
    *opening = false;
    if (!agent)
        co_return;
    // Both arguments narrow the register: one to the picked agent, the other to ready remittances.
    Router::instance().toNamed(RemittancesRoutes::remittancesSent,
                               QVariantMap{{QStringLiteral("agentAid"), *agent}, {QStringLiteral("readyOnly"), true}});
}
} // namespace

ReadyFaxesPage::ReadyFaxesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readyFaxesPage"));
    const AppLocalizations &t = AppLocalizations::of();
    auto *body = new QWidget;
    auto *center = new QVBoxLayout(body);
    m_open = new QPushButton(AppIcons::icon(QStringLiteral("fax"), AppColors::white), t.remReadyFaxes(), body);
    m_open->setObjectName(QStringLiteral("readyFaxesOpen"));
    m_open->setMinimumHeight(44);
    // The focus rule trades padding for its border, so the button keeps its size: 6 + 2 = 8px
    // vertically and 18 + 2 = 20px horizontally.
    m_open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                                         " padding: 8px 20px; font-weight: 700; }"
                                         "QPushButton:focus { border: 2px solid %2; padding: 6px 18px; }")
                              .arg(AppColors::css(AppColors::lightBlue), AppColors::css(AppColors::focusOnFill)));
    center->addStretch(1);
    center->addWidget(m_open, 0, Qt::AlignCenter);
    center->addStretch(1);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_opening)
            return;
        m_opening = true;
        fireAndForget(readyFaxesOpen(QPointer<ReadyFaxesPage>(this), &m_opening));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SystemPageScaffold(t.remReadyFaxes(), body));
}
