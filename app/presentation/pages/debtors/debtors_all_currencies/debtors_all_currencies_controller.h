#pragma once

#include "presentation/pages/debtors/common/debtors_accounts_controller.h"

#include <QStringList>

class TextController;

// Every account the server reports for the branch with its balances in all
// currencies, optionally for one customer group; narrowed here, at each
// search, to one side and to a part of the account name.
class DebtorsAllCurrenciesController : public DebtorsAccountsController
{
    Q_OBJECT
public:
    explicit DebtorsAllCurrenciesController(QObject *parent = nullptr);

    void onInit() override;

    std::optional<qint64> groupId() const { return m_groupId; }
    TextController *nameFilter() const { return m_nameFilter; }

    // Both take effect at the next search.
    void setSide(int side);
    void setGroupId(std::optional<qint64> id);

    QCoro::Task<void> printShare();
    QCoro::Task<void> exportExcel();

    QString filterSummary() const;
    QStringList printHeaders() const;
    QList<QStringList> printLines() const;

protected:
    QVariantMap searchQuery() const override;
    void onRows(QList<DebtorsAccountRow> received) override;

private:
    std::optional<qint64> m_groupId;
    TextController *m_nameFilter;
};
