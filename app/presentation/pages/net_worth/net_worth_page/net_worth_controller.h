#pragma once

#include "presentation/shared/money/figure_total.h"
#include "core/async/latest_answer.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class AppLocalizations;
class TextController;

// What the branch holds and owes: the customers (ledger 32), the firm's banks
// and cash boxes (ledger 21), per currency and in the base currency, and one
// day's trading performance per currency.
class NetWorthController : public ReportController
{
    Q_OBJECT
public:
    enum Tab { totalsTab = 0, customersTab = 1, banksTab = 2, cashesTab = 3, performanceTab = 4 };

    explicit NetWorthController(QObject *parent = nullptr);

    // The search field's text; search() follows it, trimmed.
    TextController *const searchController;

    int tab() const { return m_tab; }
    // A full load or a performance reload runs.
    bool loading() const { return ReportController::loading() || m_perfReloads > 0; }
    bool hideZero() const { return m_hideZero; }
    QString search() const { return m_search; }
    const QList<NetWorthAccountRow> &customers() const { return m_customers; }
    const QList<NetWorthAccountRow> &banks() const { return m_banks; }
    const QList<NetWorthAccountRow> &cashes() const { return m_cashes; }
    QString perfDate() const { return m_perfDate; }
    bool ignoreOldBalance() const { return m_ignoreOldBalance; }
    const QList<NetWorthCurrencyBalance> &perfRows() const { return m_perfRows; }
    QString perfError() const { return m_perfError; }

    void onInit() override;

    // A load asks for the period, the currencies, then the customers, the
    // banks and cash boxes and (when the user may see it) the performance side
    // by side; a newer load drops the answer of an older one.
    QString reportTitle() const override;

    bool canSeeDashboard() const;
    QList<int> visibleTabIds() const;
    void ensureValidTab();
    // Ignores a tab the user may not see.
    void setTab(int id);
    void setHideZero(bool hide);
    QCoro::Task<void> setIgnoreOldBalance(bool value);
    // Moves the performance day by calendar days and reloads the performance.
    void shiftDate(int days);
    // A day picked in the date field: everything loads for it.
    void pickDate(const QString &apiDate);

    // Of every row, whatever hide-zero and the search.
    // Totals of the server's figures: one that cannot be read is left out and counted.
    FigureTotal customersBaseTotal() const { return baseTotalOf(m_customers); }
    FigureTotal banksBaseTotal() const { return baseTotalOf(m_banks); }
    FigureTotal cashesBaseTotal() const { return baseTotalOf(m_cashes); }
    FigureTotal grandBaseTotal() const
    {
        FigureTotal total = customersBaseTotal();
        total += banksBaseTotal();
        total += cashesBaseTotal();
        return total;
    }
    QList<NetWorthCurrencyTotal> currencyTotals() const;
    QString currencyLabel(qint64 currencyId) const;
    QList<NetWorthAccountRow> filteredCustomers() const { return filtered(m_customers); }
    QList<NetWorthAccountRow> filteredBanks() const { return filtered(m_banks); }
    QList<NetWorthAccountRow> filteredCashes() const { return filtered(m_cashes); }
    FigureTotal perfTotalPnL() const;
    FigureTotal perfTotalBase() const;

    // The page's actions.
    QString shareText(const AppLocalizations &l10n) const;
    QCoro::Task<void> shareNetWorth(const AppLocalizations &l10n);
    QCoro::Task<void> exportExcel(const AppLocalizations &l10n);
    // 0 spreadsheet, 1 PDF.
    QCoro::Task<void> exportPerf(const AppLocalizations &l10n, int format);
    // A row without an account opens nothing.
    void openAccount(const NetWorthAccountRow &row, qint64 ledgerId, qint64 subsidiaryId);
    void openDailyTrades(const AppLocalizations &l10n);

    static FigureTotal baseTotalOf(const QList<NetWorthAccountRow> &rows);

protected:
    QCoro::Task<qint64> refreshPeriod() override;
    void loadStarting() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(const AppLocalizations &l10n);
    QCoro::Task<void> writePerfExport(const AppLocalizations &l10n, int format);
    void showCustomers(const Part &answer);
    void showBanksAndCashes(const Part &answer);
    // Asks for the day's performance; only the latest request's answer is kept.
    QCoro::Task<void> _loadPerformance(LatestAnswer::Ticket ticket, qint64 periodId, QString date, bool ignoreOld);
    QCoro::Task<void> _reloadPerfOnly();
    void setSearch(const QString &text);
    QList<NetWorthAccountRow> filtered(const QList<NetWorthAccountRow> &rows) const;

    int m_tab = totalsTab;
    bool m_hideZero = true;
    QString m_search;
    QList<NetWorthAccountRow> m_customers;
    QList<NetWorthAccountRow> m_banks;
    QList<NetWorthAccountRow> m_cashes;
    QString m_perfDate;
    bool m_ignoreOldBalance = false;
    QList<NetWorthCurrencyBalance> m_perfRows;
    QString m_perfError;
    LatestAnswer m_perfRequests;
    // Performance reloads still running (they may overlap).
    int m_perfReloads = 0;
};
