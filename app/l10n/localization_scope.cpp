/*
 * Keeps the current text language for the whole process, passes it to AppLocalizations and
 * announces real changes; it also maps language codes to formatting locales.
 */
#include "l10n/localization_scope.h"

#include "l10n/app_localizations.h"

#include <QDebug>

LocalizationScope *LocalizationScope::instance()
{
    static LocalizationScope scope;
    return &scope;
}

QString LocalizationScope::currentLocale() const
{
    return m_locale;
}

// A refused code returns false and changes nothing; repeating the current one returns true without
// a signal.
bool LocalizationScope::setLocale(const QString &code)
{
    if (!AppLocalizations::isSupported(code)) {
        qWarning() << "LocalizationScope: no catalogue for locale" << code;
        return false;
    }
    // Set even when unchanged, so the catalogue follows the scope whatever set it last.
    AppLocalizations::setCurrentLocale(code);
    if (code == m_locale)
        return true;
    m_locale = code;
    emit localeChanged(m_locale);
    return true;
}

QString LocalizationScope::formattingLocaleFor(const QString &languageCode)
{
    // Exact matches only: "ps" gives fa_IR, while "ar_EG" would fall through to en_US.
    if (languageCode == u"fa" || languageCode == u"af" || languageCode == u"ps")
        return QStringLiteral("fa_IR");
    if (languageCode == u"ar")
        return QStringLiteral("ar");
    if (languageCode == u"tr")
        return QStringLiteral("tr_TR");
    return QStringLiteral("en_US");
}
