#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// What the bank registers read alike: their two account pickers, the dates,
// amounts and deposit types of their rows. Keeps nothing between calls.
class BankRegisters
{
public:
    BankRegisters() = delete;

    // The firm's bank accounts as picker items; empty on failure.
    static QCoro::Task<QList<LookupItem>> loadBankAccounts();
    // The first 400 customers as picker items; empty on failure.
    static QCoro::Task<QList<LookupItem>> loadCustomerAccounts();
    // "aid", else "id"; labelled "name (code)" like every account picker.
    static LookupItem customerAccountItem(const QVariantMap &record);

    // A server date or date-time in the user's calendar; a dash when empty, a
    // text that is no date as it came (cut to ten characters).
    static QString displayDate(const QVariant &value);
    // A row's "amount": a number as it came, a text read as one; none else.
    static std::optional<double> amountOf(const QVariant &value);
    // The same for display, up to 3 decimals; "0" when none.
    static QString amountText(const QVariant &value);

    // The deposit kind of "isKnow": unknown (0), known (1), cheque (3), card
    // (4); another value as its text, nothing as a dash.
    static QString depositTypeLabel(const AppLocalizations &l10n, const QVariant &value);
    // The codes a deposit type filter offers, in order.
    static QList<qint64> depositTypes();
};
