#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class TextController;

// The firm's own bank accounts, narrowed on the client by a search text, and
// the way from each to its balance, statement and form.
class BanksListController : public PageController
{
    Q_OBJECT
public:
    explicit BanksListController(QObject *parent = nullptr);

    void onInit() override;
    // The currencies, then the accounts.
    QCoro::Task<void> bootstrap();
    // Loads the accounts again; a newer reload wins.
    QCoro::Task<void> refreshList();
    void applyFilter();

    bool busy() const { return m_busy; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString query() const { return m_query; }
    const QList<BankAccountRow> &allRows() const { return m_allRows; }
    // The shown rows, as the page's list reads them.
    RowListModel<BankAccountRow> *shownRows() const { return m_shown; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    TextController *searchField() const { return m_search; }

    QString currencyLabel(qint64 currency) const;
    static bool canCreate();

    void openStatement(const BankAccountRow &row);
    void openBalance(const BankAccountRow &row);
    void openEdit(const BankAccountRow &row);
    void openCreate();

private:
    void openForm(const QVariantMap &arguments);

    bool m_busy = true;
    bool m_loading = true;
    QString m_error;
    QString m_query;
    QList<BankAccountRow> m_allRows;
    RowListModel<BankAccountRow> *m_shown;
    QList<LookupItem> m_currencies;
    TextController *m_search;
    LatestAnswer m_reloads;
};

Q_DECLARE_METATYPE(BankAccountRow)
