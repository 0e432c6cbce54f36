#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class ReportEntriesModel;

// One currency of the income and expense summary: its accounts.
struct IncomeExpenseGroup
{
    QString currencyName;
    QList<QVariantMap> items;
};

// The income or the expense accounts of a range: the summary per currency
// and the postings, two requests one after the other; selection, month
// steps, the statement, prints and exports of the visible tab.
class IncomeExpenseController : public PageController
{
    Q_OBJECT
public:
    static constexpr int summaryTab = 0;
    static constexpr int detailsTab = 1;

    explicit IncomeExpenseController(QObject *parent = nullptr);

    void onInit() override;

    bool starting() const { return m_starting; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    const QList<IncomeExpenseGroup> &summaries() const { return m_summaries; }
    const QList<QVariantMap> &details() const { return m_details; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    ReportEntriesModel *entries() const { return m_entries; }
    QString reportType() const { return m_reportType; }
    bool useDateRange() const { return m_useDateRange; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    bool useCurrency() const { return m_useCurrency; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    bool exporting() const { return m_exporting; }
    int tabIndex() const { return m_tabIndex; }
    std::optional<qint64> selectedAccountId() const { return m_selectedAccountId; }
    std::optional<QString> selectedKey() const { return m_selectedKey; }

    void setUseDateRange(bool on);
    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setUseCurrency(bool on);
    void setCurrencyId(std::optional<qint64> id);
    // The visible tab; the selection goes with the old one.
    void setTabIndex(int index);
    // "expense" or "income", then a load (also for the type already shown).
    QCoro::Task<void> chooseReportType(const QString &type);

    QCoro::Task<void> bootstrap();
    // A newer load drops the answers of an older one.
    QCoro::Task<void> load();
    QVariantMap query() const;
    QString filterSummary() const;

    void clearSelection();
    void selectAccount(qint64 accountId, const QString &key);
    int rowCount() const;
    // Signed sums over the summary's items, and over the postings.
    double total(const QString &key) const;
    double detailsTotal(const QString &key) const;
    static double groupTotal(const IncomeExpenseGroup &group, const QString &key);

    // Whole Gregorian months from the range's start; today when it does not read.
    QCoro::Task<void> shiftMonth(int delta);
    static QPair<QDate, QDate> monthFrom(const QString &fromDate, int delta, const QDate &today);
    static QString regTypeLabel(int regType);
    static QString summaryKey(const IncomeExpenseGroup &group, const QVariantMap &item, int position);
    static QString detailsKey(const QVariantMap &row, int position);
    static qint64 accountIdOf(const QVariantMap &row);

    void openStatementSelected();
    void openManualRates();
    QCoro::Task<void> exportExcel();
    QCoro::Task<void> printShare();
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

private:
    void showEntries();

    ReportEntriesModel *m_entries;
    LatestAnswer m_loads;
    bool m_starting = true;
    bool m_loading = false;
    QString m_error;
    QList<IncomeExpenseGroup> m_summaries;
    QList<QVariantMap> m_details;
    QList<DebtorsLookupItem> m_currencies;
    QString m_reportType = QStringLiteral("expense");
    bool m_useDateRange = true;
    QString m_fromDate;
    QString m_toDate;
    bool m_useCurrency = false;
    std::optional<qint64> m_currencyId;
    bool m_exporting = false;
    int m_tabIndex = summaryTab;
    std::optional<qint64> m_selectedAccountId;
    std::optional<QString> m_selectedKey;
};
