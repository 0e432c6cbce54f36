#include "presentation/pages/shell/splash/splash_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/shell/splash/colorize_text.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"

#include <QLocale>
#include <QVBoxLayout>

SplashPage::SplashPage(QWidget *parent)
    : QWidget(parent)
{
    // Made on the page's first request; it runs the start-up decision.
    ControllerRegistry::instance().find<SplashPageController>();

    setObjectName(QStringLiteral("splashPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(AppColors::pageBackground));
    setPalette(pal);

    const QList<QColor> colors{QColor::fromRgba(0xFF2185B6), QColor::fromRgba(0xFF3DACE0),
                               QColor::fromRgba(0xFF5FC0EA), QColor::fromRgba(0xFF2185B6)};
    m_title = new ColorizeText(productName(), colors, 800, 1000, this);
    m_title->setObjectName(QStringLiteral("splashTitle"));
    QFont font = m_title->font();
    font.setWeight(QFont::Black);
    font.setPixelSize(qMax(1, qRound(AppDimens::current().text70)));
    m_title->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_title, 0, Qt::AlignCenter);
    layout->addStretch();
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
