/*
 * Stateless helpers that turn server values into what the bank registers show. The two loaders
 * fetch accounts and map them to picker items; the rest formats single row values. Missing input
 * gives a dash, an empty optional or a default instead of an exception.
 */
#include "presentation/pages/banks/common/bank_registers.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/lookups/system_lookup_loader.h"

QCoro::Task<QList<LookupItem>> BankRegisters::loadBankAccounts()
{
    const QList<BankAccountRow> rows = co_await BanksScope::loadBanks();
    co_return BanksScope::bankLookupItems(rows);
}

QCoro::Task<QList<LookupItem>> BankRegisters::loadCustomerAccounts()
{
    const QString path = QStringLiteral("/customers");
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 400}};
    const std::function<LookupItem(const QVariantMap &)> toItem = &BankRegisters::customerAccountItem;
    co_return co_await systemLoadLookups(path, toItem, query);
}

LookupItem BankRegisters::customerAccountItem(const QVariantMap &record)
{
    LookupItem item;
    // "aid" wins even when "id" is present: {aid: 12, id: 7} gives 12. A record with neither gets
    // id 0.
    std::optional<qint64> id = systemInt(record.value(QStringLiteral("aid")));
    if (!id)
        id = systemInt(record.value(QStringLiteral("id")));
    item.id = id.value_or(0);
    item.label = Lookups::accountLabel(record);
    return item;
}

QString BankRegisters::displayDate(const QVariant &value)
{
    const QString text = systemStr(value);
    if (text.isEmpty())
        return QStringLiteral("\u2014");
    // The first ten characters are the date part: "2024-03-05T10:20:00" is cut to "2024-03-05"
    // before the calendar conversion.
    return CalendarPrefs::displayApiDate(text.left(10));
}

std::optional<double> BankRegisters::amountOf(const QVariant &value)
{
    // Grouping commas are read too: "1,500.75" is 1500.75, not nothing.
    const QVariant number = systemNum(value);
    if (!number.isValid())
        return std::nullopt;
    return number.toDouble();
}

QString BankRegisters::amountText(const QVariant &value)
{
    return moneyText(amountOf(value));
}

QString BankRegisters::depositTypeLabel(const AppLocalizations &l10n, const QVariant &value)
{
    // A missing or unreadable value becomes -1, which matches no case; falling back to 0 would
    // label it as an unknown deposit. Code 2 has no label either and is shown as its text.
    switch (systemInt(value).value_or(-1)) {
    case 0:
        return l10n.bkDepositUnknown();
    case 1:
        return l10n.bkDepositKnown();
    case 3:
        return l10n.bkDepositCheque();
    case 4:
        return l10n.bkDepositCard();
    default:
        break;
    }
    const QString text = systemStr(value);
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Keep these codes in step with the cases of depositTypeLabel, or the filter would offer a type
// without a label.
QList<qint64> BankRegisters::depositTypes()
{
    return {0, 1, 3, 4};
}
