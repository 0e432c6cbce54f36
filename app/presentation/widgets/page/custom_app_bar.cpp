/*
 * Builds the page header as a row of back button, title and actions on a vertical gradient. A
 * click on the back button emits backRequested() and then has the router go back. The arrow
 * depends on the reading direction, so changeEvent() renews the icon when that changes.
 */
#include "presentation/widgets/page/custom_app_bar.h"

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/app_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

CustomAppBar::CustomAppBar(QWidget *title, const QList<QWidget *> &actions, bool showBackButton,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kPreferredHeight);
    // Actions on the bar draw light on its blue ground.
    QPalette onBlue = palette();
    // Set on the bar so that child widgets without colours of their own inherit it.
    onBlue.setColor(QPalette::ButtonText, AppColors::color(AppColors::white));
    onBlue.setColor(QPalette::WindowText, AppColors::color(AppColors::white));
    setPalette(onBlue);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    if (showBackButton) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("backButton"));
        m_back->setToolTip(AppLocalizations::of().navigateBack());
        m_back->setAccessibleName(AppLocalizations::of().navigateBack());
        m_back->setMinimumSize(40, 40);
        m_back->setAutoRaise(true);
        m_back->setIconSize(QSize(24, 24));
        m_back->setStyleSheet(AppThemes::barButtonSheet());
        connect(m_back, &QToolButton::clicked, this, [this] {
            // Directly connected listeners run before the router is asked to go back.
            emit backRequested();
            Router::instance().back();
        });
        row->addWidget(m_back);
        // The first icon is set here, as a direction that was there from the start sends no change
        // event.
        updateArrow();
    }
    if (title) {
        title->setParent(this);
        // Replaces any style sheet the title widget brought along.
        title->setStyleSheet(QStringLiteral("color: white; font-size: 18pt; font-weight: 600;"
                                            " background: transparent;"));
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(title, 1);
    } else {
        // Without a title, the stretch takes its room and keeps the actions at the far end.
        row->addStretch(1);
    }
    for (QWidget *action : actions) {
        action->setParent(this);
        row->addWidget(action);
    }
}

QSize CustomAppBar::sizeHint() const
{
    // The width comes from the row's contents, the height from the fixed bar height.
    return {QWidget::sizeHint().width(), kPreferredHeight};
}

// Does nothing on a bar without a back button, where m_back stays null.
void CustomAppBar::updateArrow()
{
    // The arrow points to the start side of the bar's own reading direction.
    if (m_back)
        m_back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), AppColors::white, layoutDirection()));
}

void CustomAppBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        updateArrow();
    QWidget::changeEvent(event);
}

void CustomAppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, AppColors::color(AppColors::primaryBlue));
    g.setColorAt(1, AppColors::color(AppColors::lightBlue));
    p.fillRect(rect(), g);
}
