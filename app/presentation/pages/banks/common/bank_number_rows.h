#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class RegisterController;

// The records of the vouchers' bank transaction numbers, as both number
// registers read, show and confirm them. The server decides who may confirm.
class BankNumberRows
{
public:
    BankNumberRows() = delete;

    // Ids of the card buttons.
    static const QString openButton;
    static const QString ignoreButton;
    static const QString okeyButton;

    // "id": the record in the toggle paths; none for a missing id or 0.
    static std::optional<qint64> recordId(const QVariantMap &row);
    // "docId", else "regId", else "number".
    static std::optional<qint64> voucherIdOf(const QVariantMap &row);
    static std::optional<qint64> regTypeOf(const QVariantMap &row);
    // "okey" reads as the integer 1.
    static bool isConfirmed(const QVariantMap &row);
    static bool isIgnored(const QVariantMap &row);

    // Title, date, type, banks and amount, then the open and (where asked)
    // ignore buttons and the confirm toggle.
    static RecordCard card(const QVariantMap &row, bool withIgnore);

    // Opens the voucher behind the record by its type.
    static void openDocument(const QVariantMap &row);
    // Asks, then confirms the record or takes the confirmation back on the
    // register's write path; true when the server took it (a record without
    // an id asks nothing).
    static QCoro::Task<bool> toggleOkey(RegisterController *owner, QVariantMap row);
    // Asks, then ignores the record or takes that back; true when taken.
    static QCoro::Task<bool> toggleIgnore(RegisterController *owner, QVariantMap row);
};
