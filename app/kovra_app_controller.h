#pragma once

#include "core/navigation/page_controller.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;
class SettingsStorePlugin;

// Holds the user-interface language and keeps it under "app_locale", so the
// same language comes back at the next start.
class KovraAppController : public PageController
{
    Q_OBJECT
public:
    static constexpr const char *kLocaleKey = "app_locale";
    static constexpr const char *kDefaultLocale = "en";

    explicit KovraAppController(std::shared_ptr<SettingsStorePlugin> settings, QObject *parent = nullptr);
    ~KovraAppController() override;

    // The languages offered, in the order the language page lists them.
    static const QStringList &supportedLocales();
    // The locale numbers and dates are formatted with for a language code.
    static QString formattingLocaleFor(const QString &languageCode);
    static Qt::LayoutDirection layoutDirectionFor(const QString &languageCode);

    // The current language code; "en" until onInit reads the stored one.
    QString locale() const { return m_locale; }

    void onInit() override;

    // Switches the language and stores it.
    void changeLocale(const QString &languageCode);
    void changeLocale(const QLocale &locale);

signals:
    void localeChanged(const QString &languageCode);

private:
    // Switches the language in memory only.
    void _applyLocale(const QString &languageCode);
    void loadToolkitTexts(const QString &languageCode);

    std::shared_ptr<SettingsStorePlugin> m_settings;
    QString m_locale = QString::fromLatin1(kDefaultLocale);
    std::unique_ptr<QTranslator> m_toolkitTexts;
};
