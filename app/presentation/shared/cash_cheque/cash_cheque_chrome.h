#pragma once

#include "presentation/widgets/list/record_cards_model.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QWidget;

// A cheque leaf chosen from one of the firm's cheque books.
struct CcChequeLeafChoice
{
    qint64 bookId = 0;
    QString bookName;
    qint64 chequeNumber = 0;
    bool operator==(const CcChequeLeafChoice &) const = default;
};

// A book of the firm's cheque books and one of its leaves, as the server sent them.
struct ChequeBookLeaf
{
    QVariantMap book;
    qint64 bookId = 0;
    QVariantMap leaf;
};

// The dialogs of the voucher forms: the payer/receiver and the cheque leaf.
class CashChequeChrome
{
public:
    CashChequeChrome() = delete;

    // The chosen (or newly created) identity; none when dismissed.
    static QCoro::Task<std::optional<QVariantMap>> pickIdentity(const AppLocalizations &loc,
                                                                QWidget *parent = nullptr);
    // The created identity; none when dismissed.
    static QCoro::Task<std::optional<QVariantMap>> createIdentity(const AppLocalizations &loc,
                                                                  QWidget *parent = nullptr);
    // A book, then one of its leaves not issued yet; none when either sheet
    // is closed, the book has no id or no free leaf (said by snack bar).
    static QCoro::Task<std::optional<CcChequeLeafChoice>> pickChequeLeaf(const AppLocalizations &loc,
                                                                        QWidget *parent = nullptr);
    // The two sheets behind it, each row shown by the caller's formatter.
    static QCoro::Task<std::optional<ChequeBookLeaf>> pickBookLeaf(const AppLocalizations &loc,
                                                                   RecordCardsModel::RowFormatter bookRow,
                                                                   RecordCardsModel::RowFormatter leafRow,
                                                                   QWidget *parent = nullptr);
    // A book's name, else "#" and its id.
    static QString chequeBookTitle(const QVariantMap &book);
    // A leaf's "chequeNumber", else its "id"; none when neither reads as an integer.
    static std::optional<qint64> chequeLeafNumber(const QVariantMap &leaf);
    // The label ("Cheque number"), ": " and the leaf's number.
    static QString chequeLeafTitle(const QString &numberLabel, const QVariantMap &leaf);
};
