#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/app_icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QToolButton>

CustomBottomNav::CustomBottomNav(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("customBottomNav"));
    setProperty(SnackBarHost::kNavigationProperty, true);
    setStyleSheet(QStringLiteral("#customBottomNav { background: %1; border-top-left-radius: 16px; border-top-right-radius: 16px; }"
                                 " QToolButton { border: none; background: transparent; }")
                      .arg(AppColors::css(AppColors::lightBlue)));
    auto *row = new QHBoxLayout(this);
    const int inset = qRound(AppDimens::current().space8);
    row->setContentsMargins(inset, inset, inset, inset);
    // In tabIndex order; a right-to-left layout mirrors the row by itself.
    for (int i = 0; i < int(std::size(kGlyphs)); ++i) {
        row->addStretch();
        m_items << _buildNavItem(AppIcons::icon(QString::fromLatin1(kGlyphs[i]), AppColors::white), i);
        row->addWidget(m_items.last());
    }
    row->addStretch();
    render();
}

void CustomBottomNav::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    render();
}

QToolButton *CustomBottomNav::_buildNavItem(const QIcon &icon, int index)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("navItem%1").arg(index));
    button->setIcon(icon);
    const int size = qRound(AppDimens::current().icon30);
    button->setIconSize(QSize(size, size));
    button->setCursor(Qt::PointingHandCursor);
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    connect(button, &QToolButton::clicked, this, [this, index] { emit itemSelected(index); });
    return button;
}

void CustomBottomNav::render()
{
    const int current = m_current;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *effect = static_cast<QGraphicsOpacityEffect *>(m_items.at(i)->graphicsEffect());
        effect->setOpacity(i == current ? 1.0 : 0.7);
        m_items.at(i)->setProperty("selected", i == current);
    }
}
