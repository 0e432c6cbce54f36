#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balance_group.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// The balances of the firm's cash and bank accounts in each currency, grouped
// by the kind of account, for the current branch. Only what is shown changes
// with the hide-zero switch; the export is the server's whole report.
class BankCashBalancesController : public PageController
{
    Q_OBJECT
public:
    explicit BankCashBalancesController(QObject *parent = nullptr);

    void onInit() override;
    // The currencies, then the report; a newer load wins.
    QCoro::Task<void> load();

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide);
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<BankCashBalanceGroup> &groups() const { return m_groups; }
    // The groups as shown: with hide zero on only the accounts with a balance
    // other than 0; a group left without accounts is dropped.
    QList<BankCashBalanceGroup> visibleGroups() const;

    QString currencySymbol(qint64 currencyId) const;
    // Grouped in the current locale, at most 3 decimals, the sign kept.
    static QString formatAmount(double value);
    // "<amount> · Credit balance" (or Debit), or empty for a base balance of 0.
    static QString baseTotalText(double baseBalance);

    // The account's statement; an account without id opens nothing.
    void openDetail(const BankCashBalanceDetail &detail);
    // The table the share hands over: headers, then one row per balance.
    QStringList shareHeaders() const;
    QList<QStringList> shareRows() const;
    QCoro::Task<void> shareReport();
    QCoro::Task<void> exportExcel();

private:
    bool m_loading = true;
    QString m_error;
    bool m_hideZero = true;
    QList<LookupItem> m_currencies;
    QList<BankCashBalanceGroup> m_groups;
    LatestAnswer m_loads;
};
