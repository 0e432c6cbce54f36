#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class ChequePickerController;

// The answer of a step to the previous or next voucher: an id, or an error
// ("invalid" when the server named no voucher). Both are empty after a
// failure without a message.
struct VoucherNavigation
{
    std::optional<QString> error;
    std::optional<qint64> id;
};

// The operations of the voucher frame shared by every voucher form:
// navigation, search, attachments and the bank forms' cheque pickers.
// Keeps nothing between calls.
class VoucherFrameOps
{
public:
    VoucherFrameOps() = delete;

    static QCoro::Task<VoucherNavigation> navigate(qint64 currentId, bool next, int regType);
    // The voucher id in an answer of any shape; none when it has none.
    static std::optional<qint64> extractVoucherId(const QVariant &answer);

    // Completes when the sheet closes: with the tapped row, or none.
    static QCoro::Task<std::optional<QVariantMap>> searchDocument(int regType);
    // Completes when the sheet has closed and onAttachmentsChanged was called.
    static QCoro::Task<void> openAttachments(std::function<void()> onAttachmentsChanged, qint64 regId, int regType,
                                             std::optional<qint64> sanadId);

    static QCoro::Task<std::optional<QVariantMap>> pickPayCheque(std::optional<qint64> bankAid);
    static QCoro::Task<std::optional<QVariantMap>> pickReceiveCheque();
    static QCoro::Task<void> showTransactionsSheet(QList<QVariantMap> rows);

    // "amount" as money, a blank and the currency symbol of a cheque or
    // transaction row ("0" when the amount is missing).
    static QString amountLine(const QVariantMap &row);

private:
    static QCoro::Task<std::optional<QVariantMap>> pickCheque(ChequePickerController *controller);
};
