#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

class AppLocalizations;
class UpdateUserSettingsUseCase;

// The user's interface language: switched here at once, with the calendar
// that goes with it, then stored among the user's settings on the server.
class LanguageSettingsController : public PageController
{
    Q_OBJECT
public:
    explicit LanguageSettingsController(std::shared_ptr<UpdateUserSettingsUseCase> updateSettings,
                                        QObject *parent = nullptr);

    // The languages offered, in the order the select lists them ("af" is Dari).
    static const QStringList &languageCodes();
    // A language's own name, the same in every interface language; an unknown code as itself.
    static QString languageName(const AppLocalizations &texts, const QString &code);
    // Jalali (0) for the Persian-script languages, Gregorian (1) for the others.
    static int defaultCalendarTypeForLang(const QString &code);

    void onInit() override;

    QString currentLanguage() const { return m_currentLanguage; }
    QString selectedLanguage() const { return m_selectedLanguage; }
    bool applying() const { return m_applying; }

    void setSelectedLanguage(const QString &code);
    // Switches to the chosen language and stores it; presses while one runs do nothing.
    QCoro::Task<void> apply();

private:
    std::shared_ptr<UpdateUserSettingsUseCase> m_updateSettings;
    QString m_currentLanguage = QStringLiteral("en");
    QString m_selectedLanguage = QStringLiteral("en");
    bool m_applying = false;
};
