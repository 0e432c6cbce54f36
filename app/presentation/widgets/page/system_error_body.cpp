/*
 * Shows a failed load's message above a Retry button; the click runs the callback given to the
 * constructor, and removing or replacing the body is left to whoever made it.
 */
#include "presentation/widgets/page/system_error_body.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/plain_label.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
int screenHeight(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 800;
}
} // namespace

SystemErrorBody::SystemErrorBody(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("systemErrorBody"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The message starts a quarter of the way down the available screen: a height of 1080 gives
    // 270, and the fallback of 800 gives 200.
    column->addSpacing(screenHeight(this) / 4);
    m_message = new PlainLabel(message, content);
    m_message->setProperty("kitText", QStringLiteral("slate"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_retry = new QPushButton(AppLocalizations::of().retry(), content);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("kitButton", QStringLiteral("text"));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setWidget(content);
    // The connection owns the callback from here on; an empty one is allowed and makes the click
    // do nothing.
    connect(m_retry, &QPushButton::clicked, this, [cb = std::move(onRetry)] {
        if (cb)
            cb();
    });
}
