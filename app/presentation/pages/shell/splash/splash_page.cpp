#include "presentation/pages/shell/splash/splash_page.h"

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/shell/splash/colorize_text.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

SplashPage::SplashPage(SplashPageController *controller, QWidget *parent)
    : QWidget(parent)
    // Made on the page's first request; it runs the start-up decision.
    , m_controller(controller)
{
    setObjectName(QStringLiteral("splashPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(AppColors::pageBackground));
    setPalette(pal);

    const QList<QColor> colors{QColor::fromRgba(0xFF2185B6), QColor::fromRgba(0xFF3DACE0),
                               QColor::fromRgba(0xFF5FC0EA), QColor::fromRgba(0xFF2185B6)};
    const QString name = productName();
    m_title = new ColorizeText(name, colors, 800, 1000, this);
    m_title->setObjectName(QStringLiteral("splashTitle"));
    QFont font = m_title->font();
    // The family is the title's own: inherited, it would follow the window,
    // which may still have Qt's default while the first page is laid out, and
    // the start-up would look fonts up twice. It names the face itself, which
    // the first frame finds without a search of the font list.
    font.setFamilies(AppThemes::faceFamilies(font.families(), name));
    font.setWeight(QFont::Black);
    font.setPixelSize(qMax(1, qRound(AppDimens::current().text70)));
    m_title->setFont(font);

    m_spinner = new ActivityIndicator(12, this);
    m_spinner->setObjectName(QStringLiteral("splashSpinner"));
    m_spinner->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_title, 0, Qt::AlignCenter);
    layout->addSpacing(qRound(AppDimens::current().space24));
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addStretch();

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &SplashPage::render);
    render();
}

// Built on the first failure: most runs never show it, and every widget on the
// first page delays the first frame.
void SplashPage::buildFailure()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    m_failure = new QWidget(this);
    m_failure->setObjectName(QStringLiteral("splashFailure"));
    // A fixed width lets the wrapped message take the height it needs.
    m_failure->setFixedWidth(420);
    auto *failureColumn = new QVBoxLayout(m_failure);
    failureColumn->setSpacing(qRound(AppDimens::current().space8));
    auto *failureTitle = new PlainLabel(l10n.startProfileFailed(), m_failure);
    failureTitle->setProperty("kitText", QStringLiteral("body"));
    failureTitle->setAlignment(Qt::AlignCenter);
    failureTitle->setWordWrap(true);
    failureColumn->addWidget(failureTitle);
    m_failureMessage = new PlainLabel(m_failure);
    m_failureMessage->setObjectName(QStringLiteral("splashFailureMessage"));
    m_failureMessage->setProperty("kitText", QStringLiteral("slate"));
    m_failureMessage->setAlignment(Qt::AlignCenter);
    m_failureMessage->setWordWrap(true);
    failureColumn->addWidget(m_failureMessage);
    m_retry = new QPushButton(l10n.retry(), m_failure);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("kitButton", QStringLiteral("filled"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setMinimumHeight(qRound(AppDimens::current().space44));
    failureColumn->addSpacing(qRound(AppDimens::current().space8));
    failureColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    const QPointer<SplashPageController> guard = m_controller;
    connect(m_retry, &QPushButton::clicked, this, [guard] {
        if (guard)
            guard->retryProfile();
    });

    auto *column = static_cast<QVBoxLayout *>(layout());
    // Below the spinner, above the closing stretch.
    column->insertWidget(column->count() - 1, m_failure, 0, Qt::AlignHCenter);
}

void SplashPage::render()
{
    const SplashPageController *controller = m_controller;
    const bool loading = controller && controller->loadingProfile();
    const bool failed = controller && controller->profileFailed();
    m_spinner->setVisible(loading);
    if (!failed && !m_failure)
        return;
    const bool wasShown = m_failure && !m_failure->isHidden();
    if (!m_failure)
        buildFailure();
    m_failureMessage->setText(failed ? controller->profileError() : QString());
    m_failureMessage->setVisible(failed && !controller->profileError().isEmpty());
    m_failure->setVisible(failed);
    // The keyboard lands on the one thing to do.
    if (failed && !wasShown)
        m_retry->setFocus();
}

QString SplashPage::productName(const QString &languageCode)
{
    const QString language = languageCode.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    return language == u"fa" ? QStringLiteral("نوروالت") : QStringLiteral("Norvalt");
}

QString SplashPage::productName()
{
    return productName(LocalizationScope::instance()->currentLocale());
}
