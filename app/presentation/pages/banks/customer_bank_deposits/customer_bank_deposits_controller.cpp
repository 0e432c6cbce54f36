/*
 * Keeps the filters of the deposits register and turns them into the request body that
 * searchBody() hands to the base class. Text filters live in text controllers, ids in optionals,
 * and an unset filter leaves its key out of the body. The lookups load one after another and
 * supply the labels of the summary and the fallback currency label of a row. Opening a voucher,
 * creating one and importing a statement start here too.
 */
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_controller.h"

#include "core/json/system_map.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/pages/banks/customer_bank_deposits/banks_import_sheet.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"

CustomerBankDepositsController::CustomerBankDepositsController(QObject *parent)
    : BankRegisterController(parent)
    , m_bankVoucher(new TextController(this))
    , m_amountFrom(new TextController(this))
    , m_amountTo(new TextController(this))
    , m_remark(new TextController(this))
{
}

CustomerBankDepositsController::~CustomerBankDepositsController() = default;

QCoro::Task<void> CustomerBankDepositsController::loadLookups()
{
    // The controller can be destroyed while a load is suspended, so self is checked after each
    // co_await before a member is touched.
    QPointer<CustomerBankDepositsController> self(this);
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    QList<LookupItem> banks = co_await BankRegisters::loadBankAccounts();
    if (!self)
        co_return;
    m_bankAccounts = std::move(banks);
    QList<LookupItem> customers = co_await BankRegisters::loadCustomerAccounts();
    if (!self)
        co_return;
    m_accounts = std::move(customers);
    // Sent once, after the third list is stored, so listeners are not told of a half-filled set of
    // lookups.
    emit changed();
}

std::optional<QVariant> CustomerBankDepositsController::amountFilter(const QString &text)
{
    // Text that does not read as a number becomes an empty string here. A typed "0" reads as 0 and
    // gives nullopt as well, so an amount filter of zero is the same as none.
    const QVariant number = systemNum(typedNumberText(text).value_or(QString()));
    if (!number.isValid() || number.toDouble() == 0)
        return std::nullopt;
    return number;
}

QVariantMap CustomerBankDepositsController::payload() const
{
    QVariantMap body{{QStringLiteral("fromDate"), m_fromDate},
                     {QStringLiteral("toDate"), m_toDate},
                     {QStringLiteral("brid"), ServerConnection::brid()}};
    const auto addText = [&body](const char *key, const QPointer<TextController> &field) {
        const QString text = field ? field->text().trimmed() : QString();
        if (!text.isEmpty())
            body.insert(QLatin1String(key), text);
    };
    const auto addAmount = [&body](const char *key, const QPointer<TextController> &field) {
        if (const std::optional<QVariant> amount = amountFilter(field ? field->text() : QString()))
            body.insert(QLatin1String(key), *amount);
    };
    // Tests whether an id is set, not its value, so a chosen id of 0 is still sent.
    const auto addId = [&body](const char *key, std::optional<qint64> id) {
        if (id)
            body.insert(QLatin1String(key), *id);
    };
    addText("bankVoucher", m_bankVoucher);
    addAmount("amountFrom", m_amountFrom);
    addAmount("amountTo", m_amountTo);
    addId("cry", m_currency);
    addId("bankAid", m_bankAid);
    addId("creditAid", m_creditAid);
    addId("isKnow", m_depositType);
    addText("remark", m_remark);
    return body;
}

QString CustomerBankDepositsController::filterSummary() const
{
    QStringList parts{dateRangeSummary()};
    if (const std::optional<LookupItem> currency = BanksScope::findLookup(m_currencies, m_currency))
        parts << currency->label;
    if (const std::optional<LookupItem> bank = BanksScope::findLookup(m_bankAccounts, m_bankAid))
        parts << bank->label;
    // Drops empty parts, such as a lookup with a blank label, so the join leaves no doubled
    // separator.
    parts.removeAll(QString());
    return parts.join(itemSeparator());
}

QString CustomerBankDepositsController::searchPath() const
{
    return QStringLiteral("/receive-banks/search");
}

QString CustomerBankDepositsController::exportPath() const
{
    return QStringLiteral("/exports/receive-banks");
}

QString CustomerBankDepositsController::exportPrefix() const
{
    return QStringLiteral("receive_banks");
}

std::optional<qint64> CustomerBankDepositsController::voucherIdOf(const QVariantMap &row)
{
    return systemInt(
        systemFirstPresent(row, {QStringLiteral("number"), QStringLiteral("id"), QStringLiteral("voucherNo")}));
}

void CustomerBankDepositsController::openRow(const QVariantMap &row)
{
    const std::optional<qint64> id = voucherIdOf(row);
    QVariantMap arguments;
    // A missing, zero or negative id is not passed on; the form then opens without a number.
    if (id.value_or(0) > 0)
        arguments.insert(QStringLiteral("number"), *id);
    openForm(BanksRoutes::bankDeposit, arguments);
}

void CustomerBankDepositsController::openCreate()
{
    openForm(BanksRoutes::bankDeposit);
}

QCoro::Task<void> CustomerBankDepositsController::openImport()
{
    // The sheet may stay open longer than the register lives, so the search runs only if the
    // controller still exists when the sheet closes.
    QPointer<CustomerBankDepositsController> self(this);
    const bool imported = co_await BanksImportSheet::show(m_bankAid);
    if (imported && self)
        co_await search();
}

QString CustomerBankDepositsController::currencyLabel(const QVariantMap &row) const
{
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    if (!symbol.isEmpty())
        return symbol;
    // A row without a readable "cry" looks up id 0.
    return BanksScope::currencySymbol(m_currencies, systemInt(row.value(QStringLiteral("cry"))).value_or(0));
}

void CustomerBankDepositsController::onClose()
{
    // deleteLater() leaves the objects alive until control returns to the event loop. After that
    // the QPointers are null, which payload() allows for by reading a missing field as empty text.
    for (const QPointer<TextController> &field : {m_bankVoucher, m_amountFrom, m_amountTo, m_remark}) {
        if (field)
            field->deleteLater();
    }
    BankRegisterController::onClose();
}
