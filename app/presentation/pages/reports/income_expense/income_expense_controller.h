#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"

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
class IncomeExpenseController : public ReportController
{
    Q_OBJECT
public:
    static constexpr int summaryTab = 0;
    static constexpr int detailsTab = 1;

    explicit IncomeExpenseController(QObject *parent = nullptr);

    void onInit() override;

    const QList<IncomeExpenseGroup> &summaries() const { return m_summaries; }
    const QList<QVariantMap> &details() const { return m_details; }
    ReportEntriesModel *entries() const { return m_entries; }
    QString reportType() const { return m_reportType; }
    bool useDateRange() const { return m_useDateRange; }
    bool useCurrency() const { return m_useCurrency; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    int tabIndex() const { return m_tabIndex; }
    std::optional<qint64> selectedAccountId() const { return m_selectedAccountId; }
    std::optional<QString> selectedKey() const { return m_selectedKey; }

    void setUseDateRange(bool on);
    void setUseCurrency(bool on);
    void setCurrencyId(std::optional<qint64> id);
    // The visible tab; the selection goes with the old one.
    void setTabIndex(int index);
    // "expense" or "income", then a load (also for the type already shown).
    QCoro::Task<void> chooseReportType(const QString &type);

    QString reportTitle() const override;
    QVariantMap query() const;
    QString filterSummary() const;

    void clearSelection();
    void selectAccount(qint64 accountId, const QString &key);
    int rowCount() const;
    // Signed sums over the summary's items, and over the postings.
    // An unreadable figure is left out and marks the total.
    FigureTotal total(const QString &key) const;
    FigureTotal detailsTotal(const QString &key) const;
    static FigureTotal groupTotal(const IncomeExpenseGroup &group, const QString &key);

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

protected:
    bool readyToLoad() override;
    bool refreshesPeriod() const override { return false; }
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport();
    QCoro::Task<void> writePrint();
    void showEntries();

    ReportEntriesModel *m_entries;
    QList<IncomeExpenseGroup> m_summaries;
    QList<QVariantMap> m_details;
    QString m_reportType = QStringLiteral("expense");
    bool m_useDateRange = true;
    bool m_useCurrency = false;
    std::optional<qint64> m_currencyId;
    int m_tabIndex = summaryTab;
    std::optional<qint64> m_selectedAccountId;
    std::optional<QString> m_selectedKey;
};
