#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The currency lines of an account's balance, as the list shows them.
using DebtorsBalanceLinesModel = RowListModel<DebtorsBalanceLine>;

// One account's balance in every currency, each line with its side and its
// value in the base currency, and the account's base total.
class DebtorsAccountBalanceController : public PageController
{
    Q_OBJECT
public:
    DebtorsAccountBalanceController(qint64 accountId, QString accountName, QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool hideZero() const { return m_hideZero; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const std::optional<DebtorsAccountBalance> &balance() const { return m_balance; }
    qint64 accountId() const { return m_accountId; }
    QString accountName() const { return m_accountName; }

    // The lines shown: none without a balance, those with an amount other
    // than 0 while hideZero is on, else all of them.
    const QList<DebtorsBalanceLine> &lines() const { return m_lines->rows(); }
    DebtorsBalanceLinesModel *linesModel() const { return m_lines; }

    // Filters at once, without a server call.
    void setHideZero(bool on);
    // The currencies, then the account's balance; a newer load drops the answer of an older one.
    QCoro::Task<void> load();

    // A line reads as a debit only when it is not the creditor's and its
    // amount is 0 or more.
    static bool isDebit(const DebtorsBalanceLine &line);
    int amountDigits(const DebtorsBalanceLine &line) const;
    int baseDigits() const;

private:
    void showLines();

    qint64 m_accountId;
    QString m_accountName;
    DebtorsBalanceLinesModel *m_lines;
    LatestAnswer m_load;
    bool m_loading = true;
    QString m_error;
    bool m_hideZero = true;
    QList<LookupItem> m_currencies;
    std::optional<DebtorsAccountBalance> m_balance;
};
