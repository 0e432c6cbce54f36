#include "presentation/pages/shell/root/root_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/shell/root/root_page_controller.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/app_scaffold.h"
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RootPage::RootPage(RootPageController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("rootPage"));
    const AppLocalizations &l10n = AppLocalizations::of();
    m_title = new PlainLabel;
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;")
                               .arg(qRound(AppDimens::current().text18)));
    // In tabIndex order: profile, home, more.
    m_nav = new CustomBottomNav({l10n.profile(), l10n.home(), l10n.more()});

    // The tab bar and the tab side by side; a right-to-left layout puts the bar on the right.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("rootBody"));
    m_row = new QHBoxLayout(body);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_nav);
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::paleGrey)));
    m_row->addWidget(divider);
    m_tab = new QWidget(body);
    m_row->addWidget(m_tab, 1);

    m_scaffold = new AppScaffold(body, m_title, {}, nullptr, false, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller) {
        connect(m_controller, &PageController::changed, this, &RootPage::render);
        connect(m_nav, &CustomBottomNav::itemSelected, m_controller, &RootPageController::selectPage);
    }
    render();
}

void RootPage::render()
{
    if (!m_controller)
        return;
    m_title->setText(m_controller->appBarTitle());
    const int index = m_controller->currentIndex();
    m_nav->setCurrentIndex(index);
    if (index == m_shownIndex)
        return;
    const auto &pages = m_controller->bottomNavigationMap();
    if (index < 0 || index >= pages.size())
        return;
    m_shownIndex = index;
    // The leaving tab is dropped with its search field; the new one starts from its controller.
    QWidget *next = pages.at(index).second();
    // The layout hands back the old item: it is ours to delete.
    delete m_row->replaceWidget(m_tab, next);
    m_tab->hide();
    m_tab->deleteLater();
    m_tab = next;
    m_tab->show();
}
