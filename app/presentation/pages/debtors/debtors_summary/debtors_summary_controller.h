#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DebtorsSummaryModel;

// Credit, debit and balance of each group of accounts, per currency, as the
// server groups them (account groups, customer grouping or linked accounts),
// optionally within a date range; the shared table and the spreadsheet.
class DebtorsSummaryController : public PageController
{
    Q_OBJECT
public:
    struct Totals
    {
        double credit = 0.0;
        double debit = 0.0;
        // Debit minus credit of the lines, whatever balances the server sent.
        double balance = 0.0;
    };

    explicit DebtorsSummaryController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    bool searching() const { return m_searching; }
    QString error() const { return m_error; }
    const QList<DebtorsSummaryGroup> &summaryGroups() const { return m_groups; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    DebtorsSummaryModel *entries() const { return m_entries; }
    int byGroup() const { return m_byGroup; }
    bool useDates() const { return m_useDates; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }

    void setByGroup(int byGroup);
    void setUseDates(bool on);
    void setFromDate(const QString &date);
    void setToDate(const QString &date);

    QCoro::Task<void> bootstrap();
    // Runs one search; a newer one drops its answer.
    QCoro::Task<void> search();
    QCoro::Task<void> printShare();
    QCoro::Task<void> exportExcel();

    // The subsidiary lines over all currencies.
    int totalRows() const;
    // The fraction digits and the label of a group's currency.
    int digitsOf(const DebtorsSummaryGroup &group) const;
    QString labelOf(const DebtorsSummaryGroup &group) const;
    static Totals totalsOf(const DebtorsSummaryGroup &group);

    QString filterSummary() const;
    static QString byGroupLabel(int byGroup);
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

private:
    void showGroups(QList<DebtorsSummaryGroup> groups);

    DebtorsSummaryModel *m_entries;
    LatestAnswer m_search;
    bool m_loading = true;
    bool m_searching = false;
    QString m_error;
    QList<DebtorsSummaryGroup> m_groups;
    QList<LookupItem> m_currencies;
    int m_byGroup = 0;
    bool m_useDates = false;
    QString m_fromDate;
    QString m_toDate;
};
