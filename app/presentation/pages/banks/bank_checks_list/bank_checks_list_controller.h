#pragma once

#include "core/navigation/page_controller.h"
#include "presentation/shared/write/write_path.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class ChequeBookDraft;

// The firm's cheque books: listed, created, edited, marked finished and
// deleted. Every write that succeeds reloads the whole list.
class BankChecksListController : public PageController
{
    Q_OBJECT
public:
    explicit BankChecksListController(QObject *parent = nullptr);

    void onInit() override;
    // The two lookups, then the first search.
    QCoro::Task<void> bootstrap();
    // Reloads the books; a newer search wins.
    QCoro::Task<void> search();

    bool loading() const { return m_loading; }
    // A new cheque book is being sent (or looked up).
    bool saving() const { return m_writes->busy(); }
    WritePath *writes() const { return m_writes; }
    // The failed bootstrap's text; a failed search's is the list's.
    QString error() const { return m_error; }
    ServerListModel *list() const { return m_list; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    const QList<LookupItem> &bankAccounts() const { return m_bankAccounts; }
    const QList<LookupItem> &localBanks() const { return m_localBanks; }

    // The card's title: the bank account, else the bank, else the book's name.
    QString bankLabel(const QVariantMap &row) const;
    // pageCount - finished, kept within 0..pageCount.
    static qint64 remainingSheets(const QVariantMap &row);
    static bool canCreate();

    // A new book's sheet state, dated today.
    ChequeBookDraft *newDraft(QObject *owner) const;
    // The sheet state of a stored book; none when its id does not read.
    ChequeBookDraft *editDraft(const QVariantMap &row, QObject *owner) const;
    // Sends the sheet; true when the server took it (the sheet then closes).
    QCoro::Task<bool> saveDraft(ChequeBookDraft *draft);

    QCoro::Task<void> markFinished(QVariantMap row);
    QCoro::Task<void> deleteRow(QVariantMap row);

    // The bodies sent, as the server reads them.
    static QVariantMap createBody(const ChequeBookDraft &draft);
    static QVariantMap updateBody(const ChequeBookDraft &draft);

private:
    QCoro::Task<ListAnswer> fetch() const;
    QCoro::Task<bool> create(ChequeBookDraft *draft);
    QCoro::Task<bool> update(ChequeBookDraft *draft);
    // One write of a book on the page's path (a sheet's draft shows it busy):
    // the server's message (or "Could not save"), else the success text (a
    // new book's when empty) and a new search.
    QCoro::Task<bool> write(ChequeBookDraft *draft, WritePath::Send send, QString success);

    bool m_loading = true;
    QString m_error;
    ServerListModel *m_list;
    WritePath *m_writes;
    QList<LookupItem> m_bankAccounts;
    QList<LookupItem> m_localBanks;
};
