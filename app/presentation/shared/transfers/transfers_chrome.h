#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QWidget;

// An unissued leaf of one of the firm's cheque books, for a withdrawal.
struct TfWithdrawalCheque
{
    qint64 chequeBookStatusId = 0;
    std::optional<qint64> bankAid;
    double amount = 0;
    std::optional<qint64> currencyId;
    qint64 chequeNumber = 0;
    bool operator==(const TfWithdrawalCheque &) const = default;
};

// Dialogs of the transfer forms.
class TransfersChrome
{
public:
    TransfersChrome() = delete;

    // True when a save may go on: the number is blank, unused elsewhere, or
    // the user accepts using it twice. docId and regType name the voucher
    // being edited, whose own use of the number does not count.
    static QCoro::Task<bool> confirmIfDuplicateTxn(const AppLocalizations &t, QString txnNumber,
                                                   std::optional<qint64> docId, int regType);
    // The question alone: true only when the user confirms.
    static QCoro::Task<bool> confirmDuplicateDialog(const AppLocalizations &t);

    // Pickers: each asks the server anew and completes when its sheet closes,
    // with the tapped row, or none when dismissed.
    // A bank deposit whose payer is not known yet.
    static QCoro::Task<std::optional<QVariantMap>> pickUnknownDeposit(const AppLocalizations &t,
                                                                      QWidget *parent = nullptr);
    // A transaction number booked on an account transfer order, between the
    // two accounts when given.
    static QCoro::Task<std::optional<QVariantMap>> pickTxnNumber(const AppLocalizations &t,
                                                                 std::optional<qint64> creditAid = std::nullopt,
                                                                 std::optional<qint64> debitAid = std::nullopt,
                                                                 QString initialQuery = {}, QWidget *parent = nullptr);
    // A book, then one of its unissued leaves; none as well when the leaf has
    // no readable number or status.
    static QCoro::Task<std::optional<TfWithdrawalCheque>> pickWithdrawalCheque(const AppLocalizations &t,
                                                                               QWidget *parent = nullptr);
    // A customer a payment in currency cry (none: any) can be assigned to,
    // from a sheet of ranges that opens on today's.
    static QCoro::Task<std::optional<QVariantMap>> pickAssignableCustomer(const AppLocalizations &t,
                                                                          std::optional<qint64> cry = std::nullopt,
                                                                          QWidget *parent = nullptr);
    // Finds the bank transfer request of document number sanad and opens its form.
    static QCoro::Task<void> viewLinkedBankRequest(const AppLocalizations &t, qint64 sanad);
    // The leaf as a withdrawal cheque of the book's bank account.
    static std::optional<TfWithdrawalCheque> withdrawalChequeOf(const QVariantMap &book, const QVariantMap &leaf);
};
