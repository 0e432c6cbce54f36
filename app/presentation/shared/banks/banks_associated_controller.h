#pragma once

#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/customer_bank_row.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class CustomerBanksController;

// The bank accounts of one ledger account: listed, added, edited, deleted,
// and one made the default and handed back to whoever opened the page. The
// banks, the form's fields and the requests are the customer banks' own.
class BanksAssociatedController : public PageController
{
    Q_OBJECT
public:
    enum Tab { listTab = 0, editTab = 1 };

    BanksAssociatedController(qint64 accountId, QString accountName, QObject *parent = nullptr);

    void onInit() override;
    // The accounts and the banks, asked at the same time.
    QCoro::Task<void> bootstrap();
    // Every account's banks again; a newer refresh wins.
    QCoro::Task<void> refreshBanks();

    CustomerBanksController *banks() const { return m_banks; }
    qint64 account() const;
    QString accountName() const { return m_accountName; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    std::optional<LookupItem> selectedAccount() const;
    // The shown banks, as rows.
    QList<CustomerBankRow> shownBanks() const;
    std::optional<qint64> selectedBankId() const { return m_selectedBank; }
    // The shown bank that is highlighted, if any.
    std::optional<CustomerBankRow> selected() const;
    int tab() const { return m_tab; }
    bool loading() const { return m_loading; }
    bool saving() const;
    // The failed bank list's text; empty otherwise.
    QString error() const;
    // What the page closes with: the bank made default, or none.
    const std::optional<QVariantMap> &result() const { return m_result; }

    void setAccount(std::optional<qint64> accountId);
    void selectBank(const CustomerBankRow &row);
    void openEdit(const QVariantMap &row);
    void startNew();
    void setTab(int tab);

    QCoro::Task<void> save();
    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> confirmDefault();

    // One row of "/ac-tables" as an account choice: the detail, display or
    // plain name, with "(detailId)" after it when there is one.
    static LookupItem accountItem(const QVariantMap &row);

signals:
    // The page should close now; result() says with what.
    void closeRequested();

private:
    // A write of the page on the banks' write path, looked up by reading the banks again.
    WritePath::Write write(WritePath::Send send);

    QCoro::Task<void> loadAccounts();
    void dropMissingSelection();

    CustomerBanksController *m_banks;
    QString m_accountName;
    QList<LookupItem> m_accounts;
    std::optional<qint64> m_selectedBank;
    int m_tab = listTab;
    bool m_loading = false;
    std::optional<QVariantMap> m_result;
};
