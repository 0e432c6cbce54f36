#pragma once

// The app in one of its languages for as long as the scope lasts: its texts,
// its layout direction and its number format (fa_IR for Persian); English,
// left to right, after. Header-only.

#include "l10n/localization_scope.h"

#include <QGuiApplication>
#include <QLocale>
#include <QString>

class LanguageScope
{
public:
    explicit LanguageScope(const QString &code)
    {
        const bool rightToLeft = code == QLatin1String("fa");
        LocalizationScope::instance()->setLocale(code);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QLocale::setDefault(QLocale(rightToLeft ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
    }
    ~LanguageScope()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
};
