#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/cash_cheque/common/cc_sheet_action.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The cheque books of one of the firm's bank accounts with every leaf and its
// state: cancelling and restoring leaves, finishing books, opening the
// voucher that used a leaf.
class CheckbookStatusController : public RegisterController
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

    bool busy() const { return searching(); }
    QString errorText() const { return error(); }
    // The books of the last search (list() holds them with its loading,
    // error and empty states).
    const QList<QVariantMap> &books() const { return rows(); }
    // The books, the open one followed by its leaves.
    RowListModel<Entry> *entries() const { return m_entries; }
    const QList<LookupItem> &bankAccounts() const { return m_bankAccounts; }
    std::optional<qint64> bankAid() const { return m_bankAid; }
    std::optional<qint64> expandedBookId() const { return m_expandedBookId; }

    // Chooses the bank account and searches its books.
    void chooseBankAccount(std::optional<qint64> aid);
    // Opens a closed book card, closes an open one.
    void toggleBook(const QVariantMap &book);

    void onInit() override;
    QCoro::Task<void> bootstrap();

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

protected:
    QString searchPath() const override;
    QVariantMap searchBody() const override;

private:
    QCoro::Task<void> _patch(QString path);
    void rebuildEntries();

    RowListModel<Entry> *m_entries;
    QList<LookupItem> m_bankAccounts;
    std::optional<qint64> m_bankAid;
    std::optional<qint64> m_expandedBookId;
};

Q_DECLARE_METATYPE(CheckbookStatusController::Entry)
