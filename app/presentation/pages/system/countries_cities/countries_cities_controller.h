#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// The three place tables (countries, provinces, cities): a chosen country
// narrows the provinces and cities, a chosen province the cities; records
// are added, renamed and deleted table by table.
class CountriesCitiesController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("countriesAndCities");
    enum Tab { countriesTab = 0, provincesTab = 1, citiesTab = 2 };

    explicit CountriesCitiesController(QObject *parent = nullptr);

    const QList<QVariantMap> &countries() const { return m_countries; }
    const QList<QVariantMap> &provinces() const { return m_provinces; }
    const QList<QVariantMap> &cities() const { return m_cities; }
    const QList<QVariantMap> &visibleProvinces() const { return m_visibleProvinces; }
    const QList<QVariantMap> &visibleCities() const { return m_visibleCities; }
    std::optional<qint64> selectedCountryId() const { return m_selectedCountryId; }
    std::optional<qint64> selectedProvinceId() const { return m_selectedProvinceId; }
    int tab() const { return m_tab; }
    // The records of the chosen ids; none when no record carries the id.
    std::optional<QVariantMap> selectedCountry() const;
    std::optional<QVariantMap> selectedProvince() const;
    // The rows of the current tab, for the page's list.
    QList<QVariantMap> currentRows() const;
    ServerListModel *rowsModel() const { return m_rowsModel; }

    TextController *countryFaField() const { return m_countryFa; }
    TextController *countryEnField() const { return m_countryEn; }
    TextController *provinceFaField() const { return m_provinceFa; }
    TextController *provinceEnField() const { return m_provinceEn; }
    TextController *cityFaField() const { return m_cityFa; }
    TextController *cityEnField() const { return m_cityEn; }
    // The name fields of the current tab.
    TextController *addFaCtrl() const;
    TextController *addEnCtrl() const;

    QCoro::Task<void> load() override;
    void applyFilters();
    void selectCountry(qint64 id);
    void selectProvince(qint64 id);
    void clearCountrySelection();
    void clearProvinceSelection();
    void setTab(int tab);

    QCoro::Task<void> addCountry();
    QCoro::Task<void> addProvince();
    QCoro::Task<void> addCity();
    // The add of the current tab.
    QCoro::Task<void> addAction();
    QCoro::Task<void> updateCountry(qint64 id, QString faName, QString enName);
    QCoro::Task<void> updateProvince(qint64 id, QString faName, QString enName);
    QCoro::Task<void> updateCity(qint64 id, QString faName, QString enName);
    // The rename of the current tab's table.
    QCoro::Task<void> updateCurrent(qint64 id, QString faName, QString enName);
    QCoro::Task<void> deleteCountry(qint64 id);
    QCoro::Task<void> deleteProvince(qint64 id);
    QCoro::Task<void> deleteCity(qint64 id);
    QCoro::Task<void> deleteCurrent(qint64 id);

    // "faName", else "name", trimmed; "—" when both are blank.
    static QString displayName(const QVariantMap &record);
    // The Persian name a rename starts with: as displayName, empty instead of "—".
    static QString persianName(const QVariantMap &record);
    // The trimmed "enName".
    static QString englishLine(const QVariantMap &record);

private:
    QCoro::Task<void> create(QString path, QVariantMap body, TextController *fa, TextController *en);
    QCoro::Task<void> rename(QString path, QString faName, QString enName);
    QCoro::Task<void> remove(QString path, int table, qint64 id);
    void refreshRows();

    QList<QVariantMap> m_countries;
    QList<QVariantMap> m_provinces;
    QList<QVariantMap> m_cities;
    QList<QVariantMap> m_visibleProvinces;
    QList<QVariantMap> m_visibleCities;
    std::optional<qint64> m_selectedCountryId;
    std::optional<qint64> m_selectedProvinceId;
    int m_tab = countriesTab;
    TextController *m_countryFa;
    TextController *m_countryEn;
    TextController *m_provinceFa;
    TextController *m_provinceEn;
    TextController *m_cityFa;
    TextController *m_cityEn;
    ServerListModel *m_rowsModel;
};
