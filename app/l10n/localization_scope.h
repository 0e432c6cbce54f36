#pragma once

#include <QObject>
#include <QString>

// The current language of the whole client. Pages and the router listen to
// localeChanged to rebuild; AppLocalizations::of() serves the texts.
class LocalizationScope : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentLocale READ currentLocale NOTIFY localeChanged)

public:
    static LocalizationScope *instance();

    // The code last set, "en" until then.
    QString currentLocale() const;

    // Switches the catalogue to code's language. An unsupported code changes
    // nothing and answers false, so a bad stored value cannot take the client down.
    bool setLocale(const QString &code);

    // The locale whose numbers and dates a language's pages show ("fa" ->
    // "fa_IR"): the same whatever the machine's own locale is.
    static QString formattingLocaleFor(const QString &languageCode);

signals:
    void localeChanged(const QString &code);

private:
    LocalizationScope() = default;

    QString m_locale = QStringLiteral("en");
};
