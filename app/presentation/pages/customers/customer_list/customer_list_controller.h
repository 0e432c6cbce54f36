#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/customers/common/ledger_balances.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

class AppLocalizations;
class TextController;

// The customers of the branch in the current period with their base and
// per-currency balances, from the subsidiary-ledger report of ledger 32,
// subsidiary 1. Switches, search, expansion and totals work on the loaded
// rows; only a load asks the server again.
class CustomerListController : public PageController
{
    Q_OBJECT
public:
    static constexpr qint64 kLedgerId = 32;
    static constexpr qint64 kSubsidiaryId = 1;

    explicit CustomerListController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString search() const { return m_search; }
    bool hideWithoutBalance() const { return m_hideWithoutBalance; }
    bool showEmptyAccounts() const { return m_showEmptyAccounts; }
    bool showDetails() const { return m_showDetails; }
    bool showAllCurrencies() const { return m_showAllCurrencies; }
    void setHideWithoutBalance(bool on);
    void setShowEmptyAccounts(bool on);
    void setShowDetails(bool on);
    void setShowAllCurrencies(bool on);

    const QList<QVariantMap> &rows() const { return m_rows; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<qint64> &ratelessCurrencyIds() const { return m_ratelessCurrencyIds; }
    const QSet<qint64> &expanded() const { return m_expanded; }
    TextController *searchField() const { return m_searchField; }

    // Period, currencies, then the report; completes when all are in.
    QCoro::Task<void> bootstrap();
    // The report again; a newer load drops the answer of one still running.
    QCoro::Task<void> load();

    static double currencyBalance(const QVariantMap &row, qint64 currencyId);
    // The balances of a loaded row, read once per load.
    const QList<LedgerBalance> &balancesAt(int row) const;
    double baseBalanceAt(int row) const;

    const QList<LookupItem> &activeCurrencies() const { return m_active; }
    // Indexes into rows() of the customers that pass the switches and the search.
    const QList<int> &filteredIndexes() const { return m_filtered; }
    QList<QVariantMap> filteredCustomers() const;
    // An unreadable base balance is left out and marks the total.
    FigureTotal totalBase() const;
    // Grows whenever the filtered rows or the shown currencies change.
    quint64 filterRevision() const { return m_filterRevision; }
    QString filterSummary(const AppLocalizations &t) const;
    QList<ReportTotalItem> footerTotals(const AppLocalizations &t) const;

    // The card's key: "aid", else the position among the filtered rows.
    static qint64 cardKey(const QVariantMap &row, int position);
    bool isExpanded(qint64 key) const { return m_expanded.contains(key); }
    void toggleExpand(qint64 key);

    void openDetails(const QVariantMap &row);
    void openStatement(const QVariantMap &row);
    void newCustomer();
    void openManualRates();
    void openSubsidiaryLedger();

    // "no", "name", "cry", "balance" and "side" for each printed line.
    QList<QVariantMap> printRows(const AppLocalizations &t, const QString &mode) const;
    QString printTitle(const AppLocalizations &t) const;
    QCoro::Task<void> printVariant(const AppLocalizations &t, QString mode);
    // What the export sends as "hideZero".
    bool exportHidesZero() const;
    QCoro::Task<void> exportExcel(const AppLocalizations &t);

    static QCoro::Task<void> exportCustomerListExcel(bool hideZero, const AppLocalizations &t);
    static QCoro::Task<void> printCustomerRows(const AppLocalizations &t, QList<QVariantMap> rows, QString title);

private:
    void readReport(const QVariant &body);
    void clearReport();
    void refilter();
    void setFlag(bool &field, bool value);

    bool m_loading = false;
    QString m_error;
    QString m_search;
    bool m_hideWithoutBalance = true;
    bool m_showEmptyAccounts = false;
    bool m_showDetails = false;
    bool m_showAllCurrencies = false;
    QList<QVariantMap> m_rows;
    QList<LookupItem> m_currencies;
    QList<qint64> m_ratelessCurrencyIds;
    QSet<qint64> m_expanded;
    TextController *m_searchField;

    // Read once per load: each row's balances (the first entry per currency),
    // its base balance and its lower-cased search text.
    QList<QList<LedgerBalance>> m_balances;
    QList<double> m_base;
    QList<QString> m_haystacks;
    QSet<qint64> m_nonZeroCurrencies;

    QList<LookupItem> m_active;
    QList<int> m_filtered;
    quint64 m_filterRevision = 0;
    LatestAnswer m_latest;
    bool m_exporting = false;
};
