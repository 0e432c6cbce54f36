/*
 * Shows an error message with a Retry button and takes no room while there is none. Visibility
 * follows the text: setMessage shows the banner for a text and hides it for an empty one, and
 * Retry clears the message before it runs the callback.
 */
#include "presentation/widgets/page/system_error_banner.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SystemErrorBanner::SystemErrorBanner(std::function<void()> onRetry, QWidget *parent)
    : QFrame(parent)
    , m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("systemErrorBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#systemErrorBanner { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::red)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    auto *icon = new PlainLabel(this);
    icon->setPixmap(AppIcons::icon(QStringLiteral("error_outline"), AppColors::red).pixmap(QSize(20, 20), devicePixelRatioF()));
    row->addWidget(icon);
    m_message = new PlainLabel(this);
    m_message->setObjectName(QStringLiteral("systemErrorBannerMessage"));
    m_message->setProperty("kitText", QStringLiteral("slate"));
    m_message->setWordWrap(true);
    // The text's own width is ignored, so a long message wraps rather than widening the form.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingSide(m_message);
    row->addWidget(m_message, 1);
    m_retry = new QPushButton(AppLocalizations::of().retry(), this);
    m_retry->setObjectName(QStringLiteral("systemErrorBannerRetry"));
    m_retry->setProperty("kitButton", QStringLiteral("text"));
    row->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Cleared first, so that a retry failing at once can set a new message that stays.
        setMessage({});
        if (m_onRetry) {
            // The copy keeps the callback alive even if running it deletes this banner.
            const std::function<void()> retry = m_onRetry;
            retry();
        }
    });
    hide();
}

void SystemErrorBanner::setMessage(const QString &message)
{
    m_message->setText(message);
    setVisible(!message.isEmpty());
}

QString SystemErrorBanner::message() const
{
    // isHidden() tells of the banner's own state, so a message set before the parent is shown is
    // still returned.
    return isHidden() ? QString() : m_message->text();
}
