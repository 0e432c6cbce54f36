/*
 * Maps a tab number to the localized texts used for tabs, sheet titles, field labels and column
 * headings. Each function tests for cities and provinces and otherwise returns the country text,
 * so an unknown number gets a country label instead of failing. Texts are looked up on each call
 * and not kept.
 */
#include "presentation/pages/system/countries_cities/place_labels.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"

namespace PlaceLabels {
QString noun(int tab)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (tab == CountriesCitiesController::citiesTab)
        return loc.sysCities();
    if (tab == CountriesCitiesController::provincesTab)
        return loc.sysProvinces();
    return loc.sysCountries();
}

QString persianLabel(int tab)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (tab == CountriesCitiesController::citiesTab)
        return loc.sysCcCityNameFa();
    if (tab == CountriesCitiesController::provincesTab)
        return loc.sysCcProvinceNameFa();
    return loc.sysCcCountryNameFa();
}

QString englishLabel(int tab)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (tab == CountriesCitiesController::citiesTab)
        return loc.sysCcCityNameEn();
    if (tab == CountriesCitiesController::provincesTab)
        return loc.sysCcProvinceNameEn();
    return loc.sysCcCountryNameEn();
}
} // namespace PlaceLabels
