/*
 * Holds what the trade voucher forms have in common on top of the general voucher form: the traded
 * pair, the date and time, the sign proposed for a pair, the handling of a refused save and the
 * print. The setters change one field and then notify, whereas the helpers for derived classes,
 * such as resetDateTime and chooseFirstCurrencies, change fields silently and leave the
 * notification to their caller. Printing asks the derived class for a title, the columns and one
 * row.
 */
#include "presentation/pages/trading/common/trade_voucher_form_controller.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/utils.h"

VoucherFormKind tradeVoucherKind(int regType, const QString &resource, const QString &collection,
                                 std::function<QString(qint64)> byId, const QString &logName)
{
    VoucherFormKind kind = VoucherFormKind::of(regType, resource, collection, std::move(byId), logName);
    kind.textArgument = RecordLifeCycle::TextArgument::fails;
    return kind;
}

TradeVoucherFormController::TradeVoucherFormController(VoucherFormKind kind, std::optional<qint64> initial,
                                                       QObject *parent)
    : VoucherFormController(std::move(kind), initial, parent)
{
}

QList<LookupItem> TradeVoucherFormController::currencyItems() const
{
    QList<LookupItem> items;
    items.reserve(m_currencies.size());
    for (const TradeCurrency &c : m_currencies)
        items.append(c.item());
    return items;
}

void TradeVoucherFormController::setLockCurrency(bool value)
{
    m_lockCurrency = value;
    notify();
}

void TradeVoucherFormController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    notify();
}

void TradeVoucherFormController::setTime(const QString &time)
{
    m_time = time;
    notify();
}

void TradeVoucherFormController::onInit()
{
    // Runs before the base start-up so that the date and time are already filled when it begins.
    resetDateTime();
    VoucherFormController::onInit();
}

void TradeVoucherFormController::resetDateTime()
{
    m_date = today();
    m_time = tradeNowApiTime();
}

void TradeVoucherFormController::readDateTime(const QVariantMap &record)
{
    // Ten characters are the length of a yyyy-MM-dd day, so a time part behind it is cut off.
    const QString date = systemStr(record.value(QStringLiteral("date"))).left(10);
    m_date = date.isEmpty() ? today() : date;
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
}

void TradeVoucherFormController::chooseFirstCurrencies()
{
    if (m_currencies.isEmpty()) {
        // Both sides are cleared so that no earlier pair outlives an emptied list.
        m_cry.reset();
        m_againstCry.reset();
        return;
    }
    m_cry = m_currencies.first().id;
    // With a single currency, value(1) would give a default-made entry, hence the fallback to
    // index 0.
    m_againstCry = m_currencies.value(m_currencies.size() > 1 ? 1 : 0).id;
}

std::optional<int> TradeVoucherFormController::proposedSign() const
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    // Must come before the comparisons: two unset optionals are equal, so without it an unset side
    // would pass for the base currency.
    if (!base)
        return std::nullopt;
    // The two branches mirror each other. With the base traded, an against currency of sign 1
    // gives 0; with the base on the against side, a traded currency of sign 1 gives 1. A currency
    // not in the list counts as one whose sign is not 1, and if both sides are the base this
    // branch wins.
    if (m_cry == base) {
        const std::optional<TradeCurrency> against = TradesScope::findCurrency(m_currencies, m_againstCry);
        return against && against->sign == 1 ? 0 : 1;
    }
    if (m_againstCry == base) {
        const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, m_cry);
        return currency && currency->sign == 1 ? 1 : 0;
    }
    return std::nullopt;
}

QString TradeVoucherFormController::currencyInBrackets(std::optional<qint64> id) const
{
    const std::optional<TradeCurrency> currency = TradesScope::findCurrency(m_currencies, id);
    return QStringLiteral(" (") + (currency ? currency->label : QString()) + QStringLiteral(")");
}

void TradeVoucherFormController::bumpRevision()
{
    ++m_revision;
    notify();
}

void TradeVoucherFormController::showSaveRefusal(const QString &message, bool invalid)
{
    // A failed check outranks the lock: it reaches both the error line and the snack bar even when
    // the voucher may not change.
    const bool locked = !invalid && !canEdit();
    if (!locked)
        setErrorText(message);
    if (locked || invalid)
        Utils::showSnackBar(message, SnackBarType::error);
}

QString TradeVoucherFormController::lockedMessage() const
{
    return AppLocalizations::of().trLockedDualLeg();
}

void TradeVoucherFormController::applySaveAnswer(const QVariant &, bool)
{
    // Creations and updates count alike, and nothing is notified from here.
    ++m_saveCount;
}

QCoro::Task<void> TradeVoucherFormController::printVoucher()
{
    // The id is dereferenced for the title below, so a voucher without one stops here.
    if (!id()) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    // The table as shown now: the print may end after the form moved on.
    const QString title = printTitle() + QStringLiteral(" - ") + QString::number(*id());
    const QStringList columns = printColumns();
    const QList<QStringList> rows{printRow()};
    // The lambda holds copies and not this, so it does not read the form's fields while printing.
    QCoro::Task<void> printing = runPrint([title, columns, rows] { return ReportKit::printTable(columns, rows, title); });
    co_await std::move(printing);
}
