/*
 * Keeps two language codes, the one in use and the one picked in the form, and makes the second
 * the first on apply. Picking only changes the form; apply switches the locale, the stored
 * calendar type and the permission settings before it sends both values to the server. The page
 * follows through the changed signal.
 */
#include "presentation/pages/system/language_settings/language_settings_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/app_locale.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/utils.h"
#include "settings_store_plugin.h"

#include <QPointer>

LanguageSettingsController::LanguageSettingsController(std::shared_ptr<UpdateUserSettingsUseCase> updateSettings,
                                                       QObject *parent)
    : PageController(parent)
    , m_updateSettings(std::move(updateSettings))
{
}

const QStringList &LanguageSettingsController::languageCodes()
{
    static const QStringList codes{QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("tr"),
                                   QStringLiteral("ar"), QStringLiteral("af"), QStringLiteral("ps")};
    return codes;
}

QString LanguageSettingsController::languageName(const AppLocalizations &texts, const QString &code)
{
    if (code == u"fa")
        return texts.sysLangPersian();
    if (code == u"en")
        return texts.sysLangEnglish();
    if (code == u"tr")
        return texts.sysLangTurkish();
    if (code == u"ar")
        return texts.sysLangArabic();
    if (code == u"af")
        return texts.sysLangAfghan();
    if (code == u"ps")
        return texts.sysLangPashto();
    return code;
}

int LanguageSettingsController::defaultCalendarTypeForLang(const QString &code)
{
    // The three codes named here give 0 and the rest 1: "ps" gives 0, "tr" gives 1, and so does a
    // code that is not in the list.
    return code == u"fa" || code == u"af" || code == u"ps" ? 0 : 1;
}

void LanguageSettingsController::onInit()
{
    PageController::onInit();
    // With no locale held, English is taken. Both codes start equal, so apply does nothing until
    // another language is picked.
    const QString held = getIt.get<AppLocale>()->locale();
    const QString code = held.isEmpty() ? QStringLiteral("en") : held;
    m_currentLanguage = code;
    m_selectedLanguage = code;
    emit changed();
}

void LanguageSettingsController::setSelectedLanguage(const QString &code)
{
    if (code == m_selectedLanguage)
        return;
    m_selectedLanguage = code;
    emit changed();
}

QCoro::Task<void> LanguageSettingsController::apply()
{
    // The success message speaks the language the user chose it in.
    const AppLocalizations &previousTexts = AppLocalizations::of();
    // Picking the language already in use sends nothing, and a code outside the offered list never
    // reaches the locale or the server.
    if (m_selectedLanguage == m_currentLanguage || !languageCodes().contains(m_selectedLanguage))
        co_return;
    // The lease comes back empty while another apply holds m_applying, which is what stops a
    // second press. It is taken before the first change, so a refused press alters nothing.
    std::optional<BusyLease> lease = BusyLease::take(this, m_applying, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<LanguageSettingsController> self(this);
    const QString code = m_selectedLanguage;
    const int type = defaultCalendarTypeForLang(code);

    // The interface switches at once; the server only keeps the choice.
    getIt.get<AppLocale>()->changeLocale(code);
    m_currentLanguage = code;
    emit changed();
    getIt.get<SettingsStorePlugin>()->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), type);
    // The settings held in memory get the new calendar type too, so code reading them does not
    // wait for the next sign-in.
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    permissions->settings = permissions->settings.copyWith(type);

    // Choosing "tr" sends language "tr" with calendarType 1, so the server gets the same pair that
    // was set here.
    const QVariantMap body{{QStringLiteral("language"), code}, {QStringLiteral("calendarType"), type}};
    QCoro::Task<ApiResult<Unit>> request = m_updateSettings->call(body);
    const ApiResult<Unit> result = co_await std::move(request);
    if (!self)
        co_return;
    // Released before the outcome is handled, so a refusal leaves the page open with its button
    // usable, and going back starts with no apply marked as running.
    lease->release();
    // A refusal undoes nothing: the language and calendar stay switched on this machine.
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(QStringLiteral("Error")), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(previousTexts.sysLangChangedSuccess(), SnackBarType::success);
    // Only a success leaves the page; a refusal returned above, after its message.
    Router::instance().back();
}
