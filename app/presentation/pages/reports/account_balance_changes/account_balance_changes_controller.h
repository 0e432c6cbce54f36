#pragma once

#include "presentation/shared/report/report_controller.h"

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class ReportEntriesModel;

// One account's consecutive rows, in the server's order; each row carries its
// running "rowNo".
struct ChangedAccountsGroup
{
    qint64 accountId = 0;
    QString accountName;
    QList<QVariantMap> rows;
};

// The accounts whose balance moved within a range, per currency: the server
// picks the rows; the status filter, the grouping by account and the row
// numbers are done here.
class AccountBalanceChangesController : public ReportController
{
    Q_OBJECT
public:
    // The selected row and its account.
    struct Selection
    {
        std::optional<QString> key;
        std::optional<qint64> accountId;
        QString accountName;
        qint64 ledgerId = 0;
        qint64 subsidiaryId = 0;
    };

    explicit AccountBalanceChangesController(QObject *parent = nullptr);

    void onInit() override;

    const QList<ChangedAccountsGroup> &groups() const { return m_groups; }
    int recordCount() const { return m_recordCount; }
    ReportEntriesModel *entries() const { return m_entries; }
    bool useCurrency() const { return m_useCurrency; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    QString name() const { return m_name; }
    bool withRealBalance() const { return m_withRealBalance; }
    bool onlyCustomers() const { return m_onlyCustomers; }
    QString status() const { return m_status; }
    std::optional<QString> selectedKey() const { return m_selectedKey; }
    std::optional<qint64> selectedAccountId() const { return m_selectedAccountId; }
    QString selectedAccountName() const { return m_selectedAccountName; }
    qint64 selectedLedgerId() const { return m_selectedLedgerId; }
    qint64 selectedSubsidiaryId() const { return m_selectedSubsidiaryId; }

    // Filters that only store their value until the next load.
    void setUseCurrency(bool on);
    void setCurrencyId(std::optional<qint64> id);
    void setName(const QString &name);
    void setWithRealBalance(bool on);
    void setOnlyCustomers(bool on);

    QString reportTitle() const override;
    QVariantMap query() const;
    QString filterSummary() const;

    void clearSelection();
    Selection selection() const;
    // Puts back a selection taken earlier (a double click's first press changed it).
    void restoreSelection(const Selection &selection);
    void selectRow(qint64 accountId, const QString &accountName, const QString &key, qint64 ledgerId,
                   qint64 subsidiaryId);
    // The same status loads nothing; another one reloads.
    QCoro::Task<void> setStatus(const QString &status);
    QCoro::Task<void> toggleRealBalance(bool on);
    QCoro::Task<void> toggleOnlyCustomers(bool on);

    void openSelectedStatement();
    // A row's statement at once, the selection untouched.
    void openRowStatement(int group, int row);
    QCoro::Task<void> exportExcel();
    QCoro::Task<void> printShare();

    // The rows kept by status, grouped by consecutive account, numbered from 1.
    static QList<ChangedAccountsGroup> groupRows(const QList<QVariantMap> &rows, const QString &status,
                                                 bool withRealBalance);
    static qint64 accountIdOf(const QVariantMap &row);
    // "<accountId>_<currencySymbol>_<rowNo>"
    static QString rowKey(const ChangedAccountsGroup &group, const QVariantMap &row);
    // The real balance's size with "Dr" above 0 or "Cr" below 0.
    static QString realBalanceText(const QVariantMap &row);
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

protected:
    bool readyToLoad() override;
    bool refreshesPeriod() const override { return false; }
    void loadStarting() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport();
    QCoro::Task<void> writePrint();
    void showGroups(QList<ChangedAccountsGroup> groups);

    ReportEntriesModel *m_entries;
    QList<ChangedAccountsGroup> m_groups;
    int m_recordCount = 0;
    bool m_useCurrency = false;
    std::optional<qint64> m_currencyId;
    QString m_name;
    bool m_withRealBalance = true;
    bool m_onlyCustomers = true;
    QString m_status = QStringLiteral("all");
    std::optional<QString> m_selectedKey;
    std::optional<qint64> m_selectedAccountId;
    QString m_selectedAccountName;
    qint64 m_selectedLedgerId = 0;
    qint64 m_selectedSubsidiaryId = 0;
};
