#pragma once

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
};
