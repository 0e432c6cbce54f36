#include "presentation/pages/shell/root/root_page.h"

#include "presentation/pages/shell/root/root_page_controller.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/page/app_scaffold.h"
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

RootPage::RootPage(RootPageController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("rootPage"));
    m_title = new PlainLabel;
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;")
                               .arg(qRound(AppDimens::current().text18)));
    m_nav = new CustomBottomNav;
    m_scaffold = new AppScaffold(new QWidget, m_title, {}, m_nav, false, this);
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
    QWidget *old = m_scaffold->body();
    if (old)
        old->hide();
    m_scaffold->setBody(pages.at(index).second());
}
