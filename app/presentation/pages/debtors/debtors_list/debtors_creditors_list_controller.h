#pragma once

#include "presentation/pages/debtors/common/debtors_accounts_controller.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/write/write_path.h"

#include <QStringList>

class TextController;

// The debit and credit totals of one currency of the shown balances.
struct DebtorsCurrencyTotal
{
    qint64 currencyId = 0;
    FigureTotal debit;
    FigureTotal credit;
};

// The branch's customer (or employee) accounts with their balances per
// currency: searched on the server by range, currency, account type and
// group, then narrowed here by side and minimum balance; totals, OK marking,
// the shared table and the server's spreadsheet.
class DebtorsCreditorsListController : public DebtorsAccountsController
{
    Q_OBJECT
public:
    explicit DebtorsCreditorsListController(QObject *parent = nullptr);

    void onInit() override;

    const QList<DebtorsAccountRow> &allRows() const { return m_allRows; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    qint64 ledgerId() const { return m_ledgerId; }
    bool useGroup() const { return m_useGroup; }
    std::optional<qint64> groupId() const { return m_groupId; }
    int minSide() const { return m_minSide; }
    TextController *minBalance() const { return m_minBalance; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    // A write (an OK marking) or a search runs.
    bool busy() const { return searching() || m_writes->busy(); }

    // Side and minimum side narrow the rows at once; the rest at the next search.
    void setSide(int side);
    void setMinSide(int side);
    void setCurrencyId(std::optional<qint64> id);
    void setLedgerId(qint64 id);
    void setUseGroup(bool on);
    void setGroupId(std::optional<qint64> id);
    void setFromDate(const QString &date);
    void setToDate(const QString &date);

    // Rebuilds the rows shown from the rows received.
    void applyClientFilters();
    // Over every shown balance, whatever its currency.
    FigureTotal totalCredit() const;
    FigureTotal totalDebit() const;
    // One entry per currency of the shown balances, in order of appearance.
    QList<DebtorsCurrencyTotal> currencyTotals() const;
    // The digits of a total: the chosen currency's while one currency shows,
    // else the total's own currency's.
    int totalDigits(const DebtorsCurrencyTotal &total) const;

    // 1 marks the selected account OK, 0 not OK, after a confirmation; the
    // list is searched again whether the server took it or not.
    QCoro::Task<void> setOkey(int okey);
    QCoro::Task<void> printShare();
    QCoro::Task<void> exportExcel();

    QString filterSummary() const;
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

protected:
    QVariantMap searchQuery() const override;
    void onRows(QList<DebtorsAccountRow> received) override;
    void onFailed() override;
    void onLookups() override;

private:
    std::optional<qint64> chosenGroup() const;

    QList<DebtorsAccountRow> m_allRows;
    std::optional<qint64> m_currencyId;
    qint64 m_ledgerId = 32;
    bool m_useGroup = false;
    std::optional<qint64> m_groupId;
    int m_minSide = 0;
    TextController *m_minBalance;
    QString m_fromDate;
    QString m_toDate;
    // The marks: one at a time, with the doubt step.
    WritePath *m_writes;
};
