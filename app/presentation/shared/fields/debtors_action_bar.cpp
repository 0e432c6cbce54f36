/*
 * Lays out an optional title and a sideways scrolling strip of actions, with a shadow above the
 * bar and a white fade over the strip's end. The constructor moves the given widgets into the
 * strip and fixes the scroll area's height from their size hints. The fade is a child of the
 * scroll area rather than of the strip, so it stays put while the actions scroll, and placeFade
 * has to move it when the bar's size or layout direction changes.
 */
#include "presentation/shared/fields/debtors_action_bar.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>

namespace {
constexpr int kFadeWidth = 28;
constexpr int kShadowDepth = 10;

// The bar's shadow over the list above it, drawn once per width: scrolling
// the list repaints it from the cache instead of blurring the bar again, and
// the bar itself is painted only where it was exposed.
class ActionBarShadow : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    // Only the top grows, by 10 pixels: the shadow lies outside the bar and would be clipped
    // without this room.
    QRectF boundingRectFor(const QRectF &rect) const override { return rect.adjusted(0, -kShadowDepth, 0, 0); }

protected:
    void draw(QPainter *painter) override
    {
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        const int width = qCeil(bounds.width());
        // A new QPixmap has width 0, so the first draw fills the cache. The bar's height is not
        // compared, because the shadow is 10 pixels deep whatever that height is.
        if (m_shadow.width() != width) {
            m_shadow = QPixmap(qMax(1, width), kShadowDepth);
            m_shadow.fill(Qt::transparent);
            QPainter shade(&m_shadow);
            QLinearGradient gradient(0, 0, 0, kShadowDepth);
            gradient.setColorAt(0, QColor(0, 0, 0, 0));
            gradient.setColorAt(0.6, QColor(0, 0, 0, 14));
            gradient.setColorAt(1, QColor(0, 0, 0, 40));
            shade.fillRect(m_shadow.rect(), gradient);
        }
        painter->drawPixmap(QPointF(bounds.left(), bounds.top() - kShadowDepth), m_shadow);
        drawSource(painter);
    }

private:
    QPixmap m_shadow;
};

// White fading in towards the row's end edge.
class EdgeFade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Runs from the transparent side to the opaque one: at a width of 28, from x 0 to 28 when
        // reading left to right and from 28 to 0 when reading right to left.
        QLinearGradient gradient(rtl ? width() : 0, 0, rtl ? 0 : width(), 0);
        gradient.setColorAt(0, QColor(255, 255, 255, 0));
        gradient.setColorAt(1, QColor(255, 255, 255, 255));
        painter.fillRect(rect(), gradient);
    }
};
} // namespace

DebtorsActionBar::DebtorsActionBar(const QList<QWidget *> &actions, std::optional<QString> title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("debtorsActionBar"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#debtorsActionBar { background: white; }"));
    setGraphicsEffect(new ActionBarShadow(this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    if (title) {
        auto *label = new PlainLabel(*title, this);
        label->setObjectName(QStringLiteral("debtorsActionBarTitle"));
        QFont font = label->font();
        font.setPixelSize(12);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
        row->addWidget(label);
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedHeight(28);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::paleGrey)));
        row->addWidget(divider);
    }

    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(true);
    m_area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    auto *strip = new QWidget();
    auto *items = new QHBoxLayout(strip);
    items->setContentsMargins(0, 0, kFadeWidth, 0);
    items->setSpacing(8);
    int height = 0;
    for (QWidget *action : actions) {
        // Null entries are skipped, so the list may contain gaps.
        if (!action)
            continue;
        items->addWidget(action);
        height = std::max(height, action->sizeHint().height());
    }
    // Takes up the spare width, so that a few actions stay together at the start of the row.
    items->addStretch(1);
    m_area->setWidget(strip);
    // The tallest action decides, but the height is at least 40, which also covers an empty list.
    // It is measured once, here, so an action that grows later does not raise it.
    m_area->setFixedHeight(std::max(height, 40));
    row->addWidget(m_area, 1);

    m_fade = new EdgeFade(m_area);
    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setObjectName(QStringLiteral("debtorsActionBarFade"));
    placeFade();
}

void DebtorsActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFade();
}

void DebtorsActionBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeFade();
}

void DebtorsActionBar::placeFade()
{
    const int h = m_area->height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In an area 300 pixels wide the fade starts at x 272 when reading left to right, and at 0
    // when reading right to left.
    m_fade->setGeometry(rtl ? 0 : m_area->width() - kFadeWidth, 0, kFadeWidth, h);
    m_fade->raise();
}
