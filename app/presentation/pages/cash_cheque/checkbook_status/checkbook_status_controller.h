#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "core/network/api_result.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/cash_cheque/common/cc_sheet_action.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The cheque books of one of the firm's bank accounts with every leaf and its
// state: cancelling and restoring leaves, finishing books, opening the
// voucher that used a leaf.
class CheckbookStatusController : public PageController
{
    Q_OBJECT
public:
    // One line of the page's list: a book, or a leaf of the open book.
    struct Entry
    {
        enum class Kind { book, leaf };
        Kind kind = Kind::book;
        QVariantMap book;
        QVariantMap leaf;
        bool operator==(const Entry &) const = default;
    };

    explicit CheckbookStatusController(QObject *parent = nullptr);
    ~CheckbookStatusController() override;

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    // The books of the last search, with its loading, error and empty states.
    ServerListModel *list() const { return m_list; }
    QList<QVariantMap> books() const;
    // The books, the open one followed by its leaves.
    RowListModel<Entry> *entries() const { return m_entries; }
    const QList<DebtorsLookupItem> &bankAccounts() const { return m_bankAccounts; }
    std::optional<qint64> bankAid() const { return m_bankAid; }
    std::optional<qint64> expandedBookId() const { return m_expandedBookId; }

    // Chooses the bank account and searches its books.
    void chooseBankAccount(std::optional<qint64> aid);
    // Opens a closed book card, closes an open one.
    void toggleBook(const QVariantMap &book);

    void onInit() override;
    QCoro::Task<void> bootstrap();
    // A newer search drops the answer of an older one.
    QCoro::Task<void> search();

    static QList<QVariantMap> sheetsOf(const QVariantMap &book);
    static bool isFinished(const QVariantMap &book);
    static std::optional<qint64> bookId(const QVariantMap &book);
    // "chequeNumber", else "id", as an integer.
    static std::optional<qint64> leafNumber(const QVariantMap &leaf);
    // "chequeNumber", else "id", as it came.
    static QString leafNumberText(const QVariantMap &leaf);
    static qint64 leafState(const QVariantMap &leaf);
    static QString leafLabel(qint64 state);
    // "Sheets: <n> · Starting cheque number <startFrom>"
    static QString bookSubtitle(const QVariantMap &book);
    // "Cheque number: <n>"
    static QString leafTitle(const QVariantMap &leaf);
    // The leaf sheet's header line and its amount line.
    static QString leafHeader(const QVariantMap &leaf);
    static QString leafAmount(const QVariantMap &leaf);

    // The book card's own action, when the user may run it.
    static std::optional<CcSheetAction> bookAction(const QVariantMap &book);
    // The entries of a leaf's sheet.
    static QList<CcSheetAction> leafActions(const QVariantMap &leaf);
    static bool canOpenBankChecks();

    QCoro::Task<void> runBookAction(QVariantMap book, QString actionId);
    QCoro::Task<void> runLeafAction(QVariantMap book, QVariantMap leaf, QString actionId);
    QCoro::Task<void> cancelSheet(QVariantMap book, QVariantMap leaf);
    QCoro::Task<void> uncancelSheet(QVariantMap book, QVariantMap leaf);
    // Asks first; only a yes sends.
    QCoro::Task<void> finishBook(QVariantMap book);
    QCoro::Task<void> unfinishBook(QVariantMap book);
    void openVoucher(const QVariantMap &leaf);
    void openBankChecks();

private:
    QCoro::Task<ApiResult<QList<QVariantMap>>> fetchBooks();
    QCoro::Task<void> _patch(QString path);
    void rebuildEntries();

    bool m_loading = true;
    bool m_busy = false;
    QString m_errorText;
    ServerListModel *m_list;
    RowListModel<Entry> *m_entries;
    QList<DebtorsLookupItem> m_bankAccounts;
    std::optional<qint64> m_bankAid;
    std::optional<qint64> m_expandedBookId;
    LatestAnswer m_searches;
};

Q_DECLARE_METATYPE(CheckbookStatusController::Entry)
