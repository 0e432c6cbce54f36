#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// The rows of a debtors report, one account each, as the list views read them.
using DebtorsAccountRowsModel = RowListModel<DebtorsAccountRow>;

// What the debtors and creditors reports share: the currency and group
// lookups, one search of "/reports/debtors-creditors" (a newer search drops
// the answer of the one still running), the rows shown, the selected account
// and the three ways to open it.
class DebtorsAccountsController : public PageController
{
    Q_OBJECT
public:
    explicit DebtorsAccountsController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool searching() const { return m_searching; }
    QString error() const { return m_error; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &groups() const { return m_groups; }

    DebtorsAccountRowsModel *rowsModel() const { return m_rows; }
    const QList<DebtorsAccountRow> &rows() const { return m_rows->rows(); }

    // 0 debtor balances only, 1 creditor balances only, any other value both.
    int side() const { return m_side; }

    const std::optional<DebtorsAccountRow> &selected() const { return m_selected; }
    bool isSelected(const DebtorsAccountRow &row) const { return m_selected && m_selected->accountId == row.accountId; }
    void select(int row);

    // Runs one search; completes when its answer was applied or dropped.
    QCoro::Task<void> search();
    // The lookups, then the first search.
    QCoro::Task<void> bootstrap();

    // Each warns when no account is selected.
    void openSelectedStatement();
    void openSelectedBalance();
    void openSelectedDetails();

    // The balances of a row that one side keeps: 0 debtor, 1 creditor, any
    // other value all of them.
    static QList<DebtorsCurrencyBalance> balancesOfSide(const QList<DebtorsCurrencyBalance> &balances, int side);
    static QString sideLabel(const AppLocalizations &t, int side);
    // An amount with the fraction digits of its currency.
    QString amountText(double value, qint64 currencyId) const;

protected:
    virtual QVariantMap searchQuery() const = 0;
    // The rows of a successful search, as received; the page shows what
    // this leaves in the rows model.
    virtual void onRows(QList<DebtorsAccountRow> received) = 0;
    // A failed search: the rows are gone.
    virtual void onFailed() {}
    // Before the first search, after the lookups came.
    virtual void onLookups() {}

    void showRows(QList<DebtorsAccountRow> rows);
    // Drops the selection when its account is not among the rows.
    void keepSelectionInRows();
    template<typename T>
    void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    int m_side = 2;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_groups;

private:
    DebtorsAccountRowsModel *m_rows;
    std::optional<DebtorsAccountRow> m_selected;
    LatestAnswer m_search;
    bool m_loading = true;
    bool m_searching = false;
    QString m_error;
};
