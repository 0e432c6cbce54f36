#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The branch's operational currencies chosen from the global catalogue: the
// catalogue by type and the branch's list, each with its two filters, adding
// a catalogue currency, changing or removing a branch currency, and the way
// to the catalogue editor.
class OperationalCurrenciesController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("currencies");
    static inline const QString kMenuKey = QStringLiteral("operationalCurrencies");

    explicit OperationalCurrenciesController(QObject *parent = nullptr);

    const QList<QVariantMap> &operationalItems() const { return m_operationalItems; }
    const QList<QVariantMap> &catalogItems() const { return m_catalogItems; }
    std::optional<qint64> selectedCatalogId() const { return m_selectedCatalogId; }
    std::optional<qint64> selectedOperationalId() const { return m_selectedOperationalId; }
    QString catalogSymbolFilter() const { return m_catalogSymbolFilter; }
    QString catalogNameFilter() const { return m_catalogNameFilter; }
    QString itemSymbolFilter() const { return m_itemSymbolFilter; }
    QString itemNameFilter() const { return m_itemNameFilter; }
    const QSet<int> &expandedTypes() const { return m_expandedTypes; }
    qint64 currentBranchId() const { return m_currentBranchId; }
    // The rows of filteredItems() for the page's list.
    ServerListModel *itemsModel() const { return m_itemsModel; }

    void setCatalogSymbolFilter(const QString &text);
    void setCatalogNameFilter(const QString &text);
    void setItemSymbolFilter(const QString &text);
    void setItemNameFilter(const QString &text);
    void selectCatalog(std::optional<qint64> id);
    void selectOperational(std::optional<qint64> id);
    void toggleType(int type);

    QCoro::Task<void> load() override;
    QCoro::Task<void> addFromCatalog();
    void editSelectedCatalog();
    // To the catalogue editor, with the row to change or none to add one; the
    // lists load again when it closes.
    void openCreateCurrency(const std::optional<QVariantMap> &catalogRow = std::nullopt);
    // True when the server took the change.
    QCoro::Task<bool> updateItem(QVariantMap row);
    QCoro::Task<void> removeSelected();
    QCoro::Task<void> remove(qint64 id);

    QList<QVariantMap> filteredCatalog() const;
    // The filtered catalogue by type: 0 to 3 always, another type in a group of its own.
    QMap<int, QList<QVariantMap>> catalogByType() const;
    QList<QVariantMap> filteredItems() const;
    // The branch row of that id, if listed.
    std::optional<QVariantMap> operationalRow(qint64 id) const;

    static QString catalogDisplayName(const QVariantMap &row);
    static QString operationalDisplayName(const QVariantMap &row);
    static QString signLabel(const QVariant &sign);
    // A branch row's flag: its "flagId", else its "id".
    static std::optional<qint64> flagIdOf(const QVariantMap &row);
    // The row as the edit sheet leaves it: a number field that does not read
    // as a whole number keeps the row's value.
    static QVariantMap editedRow(QVariantMap row, const QString &name, int sign, const QString &roundTo,
                                 const QString &rank, const QString &rateRoundTo, bool roundToIgnore);

private:
    void refreshItems();

    QList<QVariantMap> m_operationalItems;
    QList<QVariantMap> m_catalogItems;
    std::optional<qint64> m_selectedCatalogId;
    std::optional<qint64> m_selectedOperationalId;
    QString m_catalogSymbolFilter;
    QString m_catalogNameFilter;
    QString m_itemSymbolFilter;
    QString m_itemNameFilter;
    QSet<int> m_expandedTypes;
    qint64 m_currentBranchId = 1;
    ServerListModel *m_itemsModel;
};
