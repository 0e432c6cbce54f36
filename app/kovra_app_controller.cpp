/*
 * Applies a language code to the running client and remembers it. Start-up and a later change both
 * go through _applyLocale, which updates the code, the signals, the text catalogue, Qt's own
 * texts, the layout direction, the pages and the default QLocale in turn; only changeLocale writes
 * to the settings.
 */
#include "kovra_app_controller.h"

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "settings_store_plugin.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

KovraAppController::KovraAppController(std::shared_ptr<SettingsStorePlugin> settings, QObject *parent)
    : PageController(parent)
    , m_settings(std::move(settings))
{
}

// Defined here because the unique_ptr member needs the complete QTranslator type, which the header
// only declares.
KovraAppController::~KovraAppController() = default;

// Neither onInit nor changeLocale checks a code against this list.
const QStringList &KovraAppController::supportedLocales()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("fa"), QStringLiteral("tr"),
                                   QStringLiteral("ar"), QStringLiteral("af"), QStringLiteral("ps")};
    return codes;
}

QString KovraAppController::formattingLocaleFor(const QString &languageCode)
{
    return LocalizationScope::formattingLocaleFor(languageCode);
}

// Matches the bare code exactly: "fa" gives right to left, but "fa_IR" would give left to right.
Qt::LayoutDirection KovraAppController::layoutDirectionFor(const QString &languageCode)
{
    // "af" reads left to right although it shares the Persian script.
    static const QStringList rightToLeft{QStringLiteral("ar"), QStringLiteral("fa"), QStringLiteral("he"),
                                         QStringLiteral("ps"), QStringLiteral("ur")};
    return rightToLeft.contains(languageCode) ? Qt::RightToLeft : Qt::LeftToRight;
}

void KovraAppController::onInit()
{
    PageController::onInit();
    // Without a store, or with nothing stored, the default is applied but not written back.
    QString code = m_settings ? m_settings->getString(QString::fromLatin1(kLocaleKey)) : QString();
    if (code.isEmpty())
        code = QString::fromLatin1(kDefaultLocale);
    _applyLocale(code);
}

void KovraAppController::changeLocale(const QString &languageCode)
{
    // Applied before storing, so a failed write cannot hold back the switch.
    _applyLocale(languageCode);
    if (!m_settings)
        return;
    try {
        m_settings->setValue(QString::fromLatin1(kLocaleKey), languageCode);
    } catch (const std::exception &) {
        // The language stays for this run; the stored one returns at the next start.
    }
}

void KovraAppController::changeLocale(const QLocale &locale)
{
    // Keeps the language and drops the territory: tr_TR is applied and stored as "tr".
    changeLocale(QLocale::languageToCode(locale.language()));
}

void KovraAppController::_applyLocale(const QString &languageCode)
{
    // Set before the signals, so a slot that calls locale() already reads the new code. Directly
    // connected slots run before the catalogue, direction and default locale below have changed.
    m_locale = languageCode;
    emit localeChanged(m_locale);
    emit changed();

    // Texts of a code without a catalogue fall back to English.
    LocalizationScope::instance()->setLocale(AppLocalizations::isSupported(languageCode)
                                                 ? languageCode
                                                 : QString::fromLatin1(kDefaultLocale));
    loadToolkitTexts(languageCode);
    // The cast gives null without a GUI application, and the direction is then left alone.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(layoutDirectionFor(languageCode));
    Router::instance().rebuildPagesLater();

    // Affects only QLocale objects default-constructed from here on; those made earlier keep their
    // formatting.
    QLocale::setDefault(QLocale(formattingLocaleFor(languageCode)));
}

void KovraAppController::loadToolkitTexts(const QString &languageCode)
{
    if (!QCoreApplication::instance())
        return;
    m_toolkitTexts.reset(); // uninstalls the previous language's texts
    // The stored code becomes part of a file name: only a bare language code may.
    const bool bareCode = languageCode.size() >= 2 && languageCode.size() <= 3
                          && std::all_of(languageCode.begin(), languageCode.end(),
                                         [](QChar c) { return c >= u'a' && c <= u'z'; });
    // The old texts are already gone, so a refused code such as "pt_BR" leaves Qt's built-in ones.
    if (!bareCode)
        return;
    auto texts = std::make_unique<QTranslator>();
    if (texts->load(QStringLiteral("qtbase_") + languageCode,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(texts.get())) {
        // installTranslator takes no ownership, so the member keeps the translator alive; on
        // failure the local pointer frees it.
        m_toolkitTexts = std::move(texts);
    }
}
