/*
 * Keeps three place tables fetched from the server, derives the filtered lists from the two
 * selected ids, and feeds the current tab's rows to the list model. Selecting, clearing and
 * loading end in applyFilters(), which rebuilds the filtered lists, refreshes the model and emits
 * changed(). Adding, renaming and deleting each go through one shared coroutine that sends the
 * write and, on success, calls load() again, so the tables change only by what the server returns.
 * Since the controller may be destroyed while a request is pending, the coroutines check a
 * QPointer to it before touching members.
 */
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/overlays/show_forbidden_snack.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// The spelling of these paths and keys is part of the exchange with the server. The id keys are
// read when filtering and written when adding, and create() compares the paths to choose which
// parent check applies, so a change here reaches all of those places.
const QString kPlaceCountries = QStringLiteral("/counteries");
const QString kPlaceProvinces = QStringLiteral("/countery-provinces");
const QString kPlaceCities = QStringLiteral("/countery-cities");
const QString kPlaceId = QStringLiteral("id");
const QString kPlaceCountryId = QStringLiteral("counteryId");
const QString kPlaceProvinceId = QStringLiteral("provincesId");

bool placeCarries(const QList<QVariantMap> &records, qint64 id)
{
    // A linear scan; an empty table carries no id, so the answer is then false.
    for (const QVariantMap &record : records) {
        if (systemInt(record.value(kPlaceId)) == id)
            return true;
    }
    return false;
}

std::optional<QVariantMap> placeRecordOf(const QList<QVariantMap> &records, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    // The first match wins and is returned as a copy, so later reloads do not alter what the
    // caller holds.
    for (const QVariantMap &record : records) {
        if (systemInt(record.value(kPlaceId)) == id)
            return record;
    }
    return std::nullopt;
}
// A write of the page: its failures read as the page's own text.
WritePath::Write placeWrite(WritePath::Send send, const QString &failure)
{
    WritePath::Write write;
    // The request is handed over as a callable and is not sent here; whoever runs the write
    // invokes it.
    write.send = std::move(send);
    write.fallback = failure;
    write.fallbackOnly = true;
    return write;
}
} // namespace

// The fields and the model are children of the controller and are deleted with it. Each table has
// its own pair of fields, so text typed under one tab is still there after switching away and
// back.
CountriesCitiesController::CountriesCitiesController(QObject *parent)
    : SystemFeatureController(parent)
    , m_countryFa(new TextController(this))
    , m_countryEn(new TextController(this))
    , m_provinceFa(new TextController(this))
    , m_provinceEn(new TextController(this))
    , m_cityFa(new TextController(this))
    , m_cityEn(new TextController(this))
    , m_rowsModel(new ServerListModel(this))
{
}

std::optional<QVariantMap> CountriesCitiesController::selectedCountry() const
{
    return placeRecordOf(m_countries, m_selectedCountryId);
}

std::optional<QVariantMap> CountriesCitiesController::selectedProvince() const
{
    return placeRecordOf(m_provinces, m_selectedProvinceId);
}

QList<QVariantMap> CountriesCitiesController::currentRows() const
{
    // Countries are shown unfiltered, even when one is selected; the other two tabs use the lists
    // that applyFilters() built, so those must be up to date first.
    switch (m_tab) {
    case citiesTab:
        return m_visibleCities;
    case provincesTab:
        return m_visibleProvinces;
    default:
        return m_countries;
    }
}

TextController *CountriesCitiesController::addFaCtrl() const
{
    // The result depends on the tab at the time of the call, so a caller must ask again after a
    // tab change.
    return m_tab == citiesTab ? m_cityFa : m_tab == provincesTab ? m_provinceFa : m_countryFa;
}

TextController *CountriesCitiesController::addEnCtrl() const
{
    return m_tab == citiesTab ? m_cityEn : m_tab == provincesTab ? m_provinceEn : m_countryEn;
}

QCoro::Task<void> CountriesCitiesController::load()
{
    // Taken before the first suspension, while the object is certain to exist.
    QPointer<CountriesCitiesController> self(this);
    setLoading(true);
    clearError();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The three start together; each answer is taken on its own.
    QCoro::Task<ApiResult<QVariant>> countriesRequest = repository->getRows(kPlaceCountries);
    QCoro::Task<ApiResult<QVariant>> provincesRequest = repository->getRows(kPlaceProvinces);
    QCoro::Task<ApiResult<QVariant>> citiesRequest = repository->getRows(kPlaceCities);
    const ApiResult<QVariant> countries = co_await std::move(countriesRequest);
    const ApiResult<QVariant> provinces = co_await std::move(provincesRequest);
    const ApiResult<QVariant> cities = co_await std::move(citiesRequest);
    // One check after the three awaits is enough, because no member is touched between them.
    if (!self)
        co_return;
    // A failed table keeps what it held.
    if (countries.isSuccess())
        m_countries = systemNormalizeMapList(countries.value());
    else
        showError(countries.error());
    if (provinces.isSuccess())
        m_provinces = systemNormalizeMapList(provinces.value());
    else
        showError(provinces.error());
    if (cities.isSuccess())
        m_cities = systemNormalizeMapList(cities.value());
    else
        showError(cities.error());

    // A selection whose record has vanished would filter by an id nobody can see. Losing the
    // country also drops the province: with country 5 and province 12 selected, a reload without
    // country 5 clears both. If the countries request failed, the old table is still checked and
    // the selection stays.
    if (m_selectedCountryId && !placeCarries(m_countries, *m_selectedCountryId)) {
        m_selectedCountryId.reset();
        m_selectedProvinceId.reset();
    }
    if (m_selectedProvinceId && !placeCarries(m_provinces, *m_selectedProvinceId))
        m_selectedProvinceId.reset();
    // Must follow the selection checks above, since the filters read both ids.
    applyFilters();
    setLoading(false);
}

void CountriesCitiesController::applyFilters()
{
    m_visibleProvinces.clear();
    for (const QVariantMap &province : std::as_const(m_provinces)) {
        // Without a selected country each province passes; with country 3 selected, only those
        // whose country id is 3 do.
        if (!m_selectedCountryId || systemInt(province.value(kPlaceCountryId)) == m_selectedCountryId)
            m_visibleProvinces << province;
    }
    m_visibleCities.clear();
    for (const QVariantMap &city : std::as_const(m_cities)) {
        // The two conditions add up: with country 3 and province 8 selected, a city must carry
        // both ids to stay.
        if (m_selectedCountryId && systemInt(city.value(kPlaceCountryId)) != m_selectedCountryId)
            continue;
        // A chosen province narrows the cities also without a country.
        if (m_selectedProvinceId && systemInt(city.value(kPlaceProvinceId)) != m_selectedProvinceId)
            continue;
        m_visibleCities << city;
    }
    // The model is refreshed before the signal, so listeners to changed() find the new rows in
    // place.
    refreshRows();
    emit changed();
}

void CountriesCitiesController::refreshRows()
{
    m_rowsModel->showRows(currentRows());
}

void CountriesCitiesController::selectCountry(qint64 id)
{
    // Moves on to the next level down, even when the same country is chosen again.
    m_tab = provincesTab;
    // An empty selection differs from any id, so the first choice enters here too. The province is
    // dropped because it belonged to the previous choice; choosing the same country again keeps
    // it.
    if (m_selectedCountryId != id) {
        m_selectedCountryId = id;
        m_selectedProvinceId.reset();
    }
    applyFilters();
}

void CountriesCitiesController::selectProvince(qint64 id)
{
    // Shows the cities of the province; the country selection is left as it is.
    m_tab = citiesTab;
    if (m_selectedProvinceId != id)
        m_selectedProvinceId = id;
    applyFilters();
}

void CountriesCitiesController::clearCountrySelection()
{
    // Clears both levels, whereas clearProvinceSelection() keeps the country.
    m_selectedCountryId.reset();
    m_selectedProvinceId.reset();
    applyFilters();
}

void CountriesCitiesController::clearProvinceSelection()
{
    m_selectedProvinceId.reset();
    applyFilters();
}

void CountriesCitiesController::setTab(int tab)
{
    // Accepts 0 to 2; a value such as -1 or 3, or the tab already shown, returns without a signal.
    if (tab < countriesTab || tab > citiesTab || tab == m_tab)
        return;
    m_tab = tab;
    // The filtered lists do not depend on the tab, so only the model needs new rows.
    refreshRows();
    emit changed();
}

QCoro::Task<void> CountriesCitiesController::addCountry()
{
    const QVariantMap body{{QStringLiteral("faName"), m_countryFa->text().trimmed()},
                           {QStringLiteral("enName"), m_countryEn->text().trimmed()},
                           {QStringLiteral("isSelected"), 0}};
    QCoro::Task<void> creating = create(kPlaceCountries, body, m_countryFa, m_countryEn);
    co_await std::move(creating);
}

QCoro::Task<void> CountriesCitiesController::addProvince()
{
    QVariantMap body{{QStringLiteral("faName"), m_provinceFa->text().trimmed()},
                     {QStringLiteral("enName"), m_provinceEn->text().trimmed()}};
    // Left out when no country is selected; create() then stops with an error before anything is
    // sent.
    if (m_selectedCountryId)
        body.insert(kPlaceCountryId, *m_selectedCountryId);
    QCoro::Task<void> creating = create(kPlaceProvinces, body, m_provinceFa, m_provinceEn);
    co_await std::move(creating);
}

QCoro::Task<void> CountriesCitiesController::addCity()
{
    QVariantMap body{{QStringLiteral("faName"), m_cityFa->text().trimmed()},
                     {QStringLiteral("enName"), m_cityEn->text().trimmed()}};
    if (m_selectedCountryId)
        body.insert(kPlaceCountryId, *m_selectedCountryId);
    // Both parent ids go into the body, and create() requires both for a city.
    if (m_selectedProvinceId)
        body.insert(kPlaceProvinceId, *m_selectedProvinceId);
    QCoro::Task<void> creating = create(kPlaceCities, body, m_cityFa, m_cityEn);
    co_await std::move(creating);
}

QCoro::Task<void> CountriesCitiesController::addAction()
{
    QCoro::Task<void> adding = m_tab == citiesTab ? addCity() : m_tab == provincesTab ? addProvince() : addCountry();
    co_await std::move(adding);
}

// Path and body are taken by value so that they live in the coroutine across its suspensions. The
// field pointers stay valid as long as the controller does, which the check after the write
// covers.
QCoro::Task<void> CountriesCitiesController::create(QString path, QVariantMap body, TextController *fa,
                                                    TextController *en)
{
    // The action alone decides: the page's menu key is not asked here.
    if (!canAction(kResource, QStringLiteral("create"))) {
        showForbiddenSnack();
        co_return;
    }
    // A blank Persian name ends quietly without a message; the English name may be empty.
    if (fa->text().trimmed().isEmpty())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (path == kPlaceProvinces && !m_selectedCountryId) {
        showError(loc.sysCcSelectCountryFirst());
        co_return;
    }
    if (path == kPlaceCities && (!m_selectedCountryId || !m_selectedProvinceId)) {
        showError(loc.sysCcSelectCountryAndProvinceFirst());
        co_return;
    }
    QPointer<CountriesCitiesController> self(this);
    QCoro::Task<std::optional<QVariant>> request = runWrite(placeWrite(
        [path, body] { return ServerConnection::system()->post(path, body); }, AppLocalizations::of().sysCcCreateError()));
    const std::optional<QVariant> answer = co_await std::move(request);
    // Without an answer the typed names stay in the fields and no reload happens.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysCcCreateSuccess(), SnackBarType::success);
    fa->clear();
    en->clear();
    // The answer's content is not used: the new row appears through this reload.
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

QCoro::Task<void> CountriesCitiesController::updateCountry(qint64 id, QString faName, QString enName)
{
    QCoro::Task<void> renaming = rename(ApiEndpoints::countryById(id), std::move(faName), std::move(enName));
    co_await std::move(renaming);
}

QCoro::Task<void> CountriesCitiesController::updateProvince(qint64 id, QString faName, QString enName)
{
    QCoro::Task<void> renaming = rename(ApiEndpoints::countryProvinceById(id), std::move(faName), std::move(enName));
    co_await std::move(renaming);
}

QCoro::Task<void> CountriesCitiesController::updateCity(qint64 id, QString faName, QString enName)
{
    QCoro::Task<void> renaming = rename(ApiEndpoints::countryCityById(id), std::move(faName), std::move(enName));
    co_await std::move(renaming);
}

QCoro::Task<void> CountriesCitiesController::updateCurrent(qint64 id, QString faName, QString enName)
{
    // Only the chosen branch is evaluated, so the names are moved from just once.
    QCoro::Task<void> renaming = m_tab == citiesTab       ? updateCity(id, std::move(faName), std::move(enName))
                                 : m_tab == provincesTab ? updateProvince(id, std::move(faName), std::move(enName))
                                                         : updateCountry(id, std::move(faName), std::move(enName));
    co_await std::move(renaming);
}

QCoro::Task<void> CountriesCitiesController::rename(QString path, QString faName, QString enName)
{
    const QString persian = faName.trimmed();
    // A blank Persian name leaves the record unchanged without a message, while a blank English
    // name is sent as an empty string.
    if (persian.isEmpty())
        co_return;
    QPointer<CountriesCitiesController> self(this);
    const QVariantMap body{{QStringLiteral("faName"), persian}, {QStringLiteral("enName"), enName.trimmed()}};
    QCoro::Task<std::optional<QVariant>> request = runWrite(placeWrite(
        [path, body] { return ServerConnection::system()->put(path, body); }, AppLocalizations::of().sysCcUpdateError()));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysCcUpdateSuccess(), SnackBarType::success);
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

QCoro::Task<void> CountriesCitiesController::deleteCountry(qint64 id)
{
    QCoro::Task<void> removing = remove(ApiEndpoints::countryById(id), countriesTab, id);
    co_await std::move(removing);
}

QCoro::Task<void> CountriesCitiesController::deleteProvince(qint64 id)
{
    QCoro::Task<void> removing = remove(ApiEndpoints::countryProvinceById(id), provincesTab, id);
    co_await std::move(removing);
}

QCoro::Task<void> CountriesCitiesController::deleteCity(qint64 id)
{
    QCoro::Task<void> removing = remove(ApiEndpoints::countryCityById(id), citiesTab, id);
    co_await std::move(removing);
}

QCoro::Task<void> CountriesCitiesController::deleteCurrent(qint64 id)
{
    // The tab is read before the confirmation appears, so switching tabs meanwhile does not change
    // which table is affected.
    QCoro::Task<void> removing = m_tab == citiesTab ? deleteCity(id) : m_tab == provincesTab ? deleteProvince(id)
                                                                                            : deleteCountry(id);
    co_await std::move(removing);
}

// The table is passed in rather than read from the tab, which may have changed by the time the
// write returns.
QCoro::Task<void> CountriesCitiesController::remove(QString path, int table, qint64 id)
{
    if (!canAction(kResource, QStringLiteral("delete"))) {
        showForbiddenSnack();
        co_return;
    }
    QPointer<CountriesCitiesController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    // The controller may be gone by the time the question is answered, and a refusal ends here
    // with nothing sent.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QVariant>> request =
        runWrite(placeWrite([path] { return ServerConnection::system()->delete_(path); }, loc.sysCcDeleteError()));
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysCcDeleteSuccess(), SnackBarType::success);
    // Done here and not left to load(): if its request fails, the old table still carries the
    // deleted id and the selection would survive. Deleting country 5 while it is selected clears
    // the province too; deleting an unselected record or a city leaves the selection alone.
    if (table == countriesTab && m_selectedCountryId == id) {
        m_selectedCountryId.reset();
        m_selectedProvinceId.reset();
    } else if (table == provincesTab && m_selectedProvinceId == id) {
        m_selectedProvinceId.reset();
    }
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

QString CountriesCitiesController::persianName(const QVariantMap &record)
{
    // The order sets the priority, and a value of only spaces counts as missing: a blank "faName"
    // with "name" set to " Tehran " gives "Tehran".
    for (const char *key : {"faName", "name"}) {
        const QString text = systemStr(record.value(QLatin1String(key))).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString CountriesCitiesController::displayName(const QVariantMap &record)
{
    const QString name = persianName(record);
    return name.isEmpty() ? QStringLiteral("\u2014") : name;
}

QString CountriesCitiesController::englishLine(const QVariantMap &record)
{
    return systemStr(record.value(QStringLiteral("enName"))).trimmed();
}
