/*
 * Shows one message at a time over the root view and keeps later ones in a queue. present() puts a
 * message on screen and starts its timer; when that runs out, or dismiss() is called, the bar is
 * hidden and showNext() presents the next one. showReplacing() empties the queue first, while
 * enqueue() waits only if the bar is visible. Visibility is thus the state that tells whether a
 * message is being shown.
 */
#include "presentation/widgets/overlays/snack_bar_host.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>

QPointer<SnackBarHost> SnackBarHost::s_instance;

namespace {
QColor backgroundFor(SnackBarType type)
{
    switch (type) {
    case SnackBarType::success:
        return AppColors::color(AppColors::snackSuccess);
    case SnackBarType::error:
        return AppColors::color(AppColors::snackError);
    case SnackBarType::info:
    case SnackBarType::warning:
        break;
    }
    return AppColors::color(AppColors::snackInfo);
}
} // namespace

SnackBarHost *SnackBarHost::install(QWidget *rootView)
{
    if (!rootView)
        return nullptr;
    if (s_instance)
        s_instance->attachTo(rootView);
    else
        s_instance = new SnackBarHost(rootView);
    return s_instance;
}

SnackBarHost *SnackBarHost::instance()
{
    return s_instance;
}

SnackBarHost::SnackBarHost(QWidget *rootView)
    : RootOverlay(rootView)
    , m_label(new PlainLabel(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("snackBarHost"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // White on the coloured bar; a label paints no background or frame of its own.
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(text);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Hiding comes first: after showNext() it would take the next message off the screen
        // again.
        hide();
        showNext();
    });
    hide();
}

void SnackBarHost::showReplacing(const QString &message, SnackBarType type)
{
    m_waiting.clear();
    m_timer->stop();
    present({message, kDurationMs, backgroundFor(type), type});
}

void SnackBarHost::enqueue(const QString &message, int durationMs)
{
    const Pending p{message, durationMs, QColor(0x32, 0x32, 0x32), SnackBarType::info};
    if (isVisible())
        m_waiting.enqueue(p);
    else
        present(p);
}

QString SnackBarHost::currentMessage() const
{
    return isVisible() ? m_label->text() : QString();
}

bool SnackBarHost::isShowing() const
{
    return isVisible();
}

QColor SnackBarHost::currentBackground() const
{
    // Keeps the last message's colour after the bar is hidden, unlike currentMessage(), which
    // turns empty.
    return m_background;
}

void SnackBarHost::dismiss()
{
    m_timer->stop();
    hide();
    showNext();
}

void SnackBarHost::present(const Pending &p)
{
    m_background = p.background;
    m_label->setText(p.message);
    // The text has to be set by now, since the height is worked out from it.
    place();
    show();
    raise();
    // Starting a running timer restarts it, so a replacing message gets its full duration.
    m_timer->start(p.durationMs);
    emit shown(p.message, p.type);
}

void SnackBarHost::showNext()
{
    if (!m_waiting.isEmpty())
        present(m_waiting.dequeue());
}

void SnackBarHost::place()
{
    QWidget *root = parentWidget();
    if (!root)
        return;
    // Floating: medium spacing at the sides and the bottom, none at the top.
    const int margin = qRound(AppDimens::current().space16);
    const int width = qMax(0, root->width() - 2 * margin);
    // The text wraps, so the height follows from the width. The size hint steps in when no height
    // for the width is given, and the bar is at least 48 high.
    const int height = qMax(48, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    // A navigation bar along the bottom stays reachable: the bar floats above it.
    int bottom = root->height();
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget == this || !widget->property(kNavigationProperty).toBool() || !widget->isVisible())
            continue;
        // A navigation bar may sit deep inside a page, so its position is mapped to the root view
        // before comparing.
        const QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
        if (area.bottom() >= root->height() - 1 - margin)
            bottom = qMin(bottom, area.top());
    }
    // With a root height of 800, a margin of 16 and a navigation bar from 744 down, the snack bar
    // ends at 728; without one it ends at 784.
    setGeometry(margin, bottom - margin - height, width, height);
}

void SnackBarHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Elevation 2: a faint shadow under the bar.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // The shadow starts 2 pixels lower and the bar ends 2 pixels higher, so a thin edge of shadow
    // shows below while both stay inside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 2, 0, 0), 4, 4);
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect().adjusted(0, 0, 0, -2), 4, 4);
}

void SnackBarHost::mousePressEvent(QMouseEvent *event)
{
    // The press is not passed to the base class, which would ignore it; accepted here, it brings
    // the release to this widget as well.
    m_pressPos = event->position().toPoint();
}

void SnackBarHost::mouseReleaseEvent(QMouseEvent *event)
{
    // A downward swipe sends it away.
    if (event->position().toPoint().y() - m_pressPos.y() > 20)
        dismiss();
}
