#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/customers/common/ledger_balances.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QVariantMap>

class AppLocalizations;

// The subsidiaries of ledger 32 (persons and companies) for the branch and
// period, each with its count of accounts and its balance per currency.
// Switches and expansion work on the loaded rows.
class CustomerSubsidiaryController : public PageController
{
    Q_OBJECT
public:
    static constexpr qint64 kLedgerId = 32;

    explicit CustomerSubsidiaryController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool hideZeroBalances() const { return m_hideZeroBalances; }
    bool showAllCurrencies() const { return m_showAllCurrencies; }
    void setHideZeroBalances(bool on);
    void setShowAllCurrencies(bool on);
    const QList<QVariantMap> &rows() const { return m_rows; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QSet<qint64> &expanded() const { return m_expanded; }

    QCoro::Task<void> bootstrap();
    QCoro::Task<void> load();

    static double currencyBalance(const QVariantMap &row, qint64 currencyId);
    const QList<LedgerBalance> &balancesAt(int row) const;
    bool hasNonZero(int row) const;
    // Indexes into rows() of the subsidiaries shown.
    const QList<int> &filteredIndexes() const { return m_filtered; }
    const QList<LookupItem> &activeCurrencies() const { return m_active; }
    quint64 filterRevision() const { return m_filterRevision; }
    QString filterSummary(const AppLocalizations &t) const;
    QList<ReportTotalItem> footerTotals() const;

    // The card's key: "id", else the position among the shown rows.
    static qint64 cardKey(const QVariantMap &row, int position);
    bool isExpanded(qint64 key) const { return m_expanded.contains(key); }
    void toggle(qint64 key);

    // Subsidiary 1 opens the customer list, any other its accounts.
    void openSubsidiary(const QVariantMap &row);
    QCoro::Task<void> exportExcel(const AppLocalizations &t);

signals:
    // A subsidiary other than the customers' was opened: show its accounts.
    void accountsRequested(qint64 subsidiaryId, const QString &name);

private:
    void refilter();

    bool m_loading = false;
    QString m_error;
    bool m_hideZeroBalances = false;
    bool m_showAllCurrencies = true;
    QList<QVariantMap> m_rows;
    QList<LookupItem> m_currencies;
    QSet<qint64> m_expanded;
    QList<QList<LedgerBalance>> m_balances;
    QList<LookupItem> m_active;
    QList<int> m_filtered;
    quint64 m_filterRevision = 0;
    LatestAnswer m_latest;
    bool m_exporting = false;
};
