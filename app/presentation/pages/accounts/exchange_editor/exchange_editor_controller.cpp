/*
 * Supplies the exchange company's part of the account editor whose common part is
 * AccountEditorController. loadLookups() fetches the choices, applyMore() copies a server record
 * into the fields and ids, and resetMore() puts the defaults back. For saving, checkMore() returns
 * the first problem as text, or an empty string, and must have passed before buildBody() turns the
 * same state into the request map.
 */
#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"

#include <QLocale>

namespace {
const QString kExchangeDefaultExpence = QStringLiteral("0");
// buildBody() has the same 9 as a number for an empty count, so the two must be changed together.
const QString kExchangeDefaultFaxCount = QStringLiteral("9");

QVariant exchangeFirstOf(const QVariantMap &record, const char *key, const char *otherKey)
{
    return systemFirstPresent(record, {QString::fromLatin1(key), QString::fromLatin1(otherKey)});
}

// A typed number as the server takes it: whole numbers as integers, empty as
// 0 (unreadable text never gets here: checkMore refuses it).
QVariant exchangeTypedNumber(const QString &text)
{
    const QVariant value = typedNumberValue(text);
    return value.isValid() ? value : QVariant(qint64(0));
}
} // namespace

ExchangeEditorController::ExchangeEditorController(qint64 accountId, QString accountName, QObject *parent)
    : AccountEditorController(QStringLiteral("CreateExchange"), accountId, parent)
    , m_accountName(std::move(accountName))
{
    // The position in m_fields is the Field value. The slots for name and mobile borrow the base
    // class's controllers, so those two can be reached by Field like the rest.
    for (int i = 0; i < fieldCount; ++i) {
        TextController *field = i == name ? nameCtrl() : i == mobile ? mobileCtrl() : new TextController(this);
        m_fields << QPointer<TextController>(field);
    }
    text(expence)->setText(kExchangeDefaultExpence);
    text(faxRemittCount)->setText(kExchangeDefaultFaxCount);
}

void ExchangeEditorController::onClose()
{
    AccountEditorController::onClose();
    for (int i = 0; i < fieldCount; ++i) {
        // Only the controllers created here are deleted. The name and mobile ones come from the
        // base class and are left to it.
        if (i != name && i != mobile && m_fields.at(i))
            m_fields.at(i)->deleteLater();
    }
}

QString ExchangeEditorController::trimmed(Field field) const
{
    return text(field) ? text(field)->text().trimmed() : QString();
}

// Typed text wins, so the header follows the name as it is edited. With an empty field a new
// company gets the create title, and a saved one the route's name or, failing that, the general
// details title.
QString ExchangeEditorController::headerName() const
{
    const QString typed = text(name) ? text(name)->text() : QString();
    if (!typed.isEmpty())
        return typed;
    const AppLocalizations &loc = AppLocalizations::of();
    if (isNew())
        return loc.homeCreateExchange();
    return m_accountName.isEmpty() ? loc.exDetails() : m_accountName;
}

void ExchangeEditorController::setCountryId(std::optional<qint64> id)
{
    assign(m_countryId, id);
}

void ExchangeEditorController::setCityId(std::optional<qint64> id)
{
    assign(m_cityId, id);
}

void ExchangeEditorController::setBaseCurrencyId(std::optional<qint64> id)
{
    assign(m_baseCurrencyId, id);
}

void ExchangeEditorController::setRemittMode(qint64 value)
{
    assign(m_remittMode, value);
}

void ExchangeEditorController::setSumMode(qint64 value)
{
    assign(m_sumMode, value);
}

QString ExchangeEditorController::recordPath() const
{
    return ApiEndpoints::exchangeCosById(recordId().value_or(0));
}

QString ExchangeEditorController::byAccountPath(qint64 accountId) const
{
    return ApiEndpoints::exchangeCosByAccount(accountId);
}

AccountEditorTexts ExchangeEditorController::texts() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The texts are matched by position, so their order must stay that of the AccountEditorTexts
    // members.
    return {loc.exSaveFirst(),     loc.exCreateOk(),      loc.exUpdateOk(), loc.exCreateFailed(),
            loc.exUpdateFailed(),  loc.exDeleteConfirm(), loc.exDeleteOk(), loc.exDeleteFailed(),
            loc.exActivateOk(),    loc.exDeactivateOk()};
}

QCoro::Task<void> ExchangeEditorController::loadLookups()
{
    QPointer<ExchangeEditorController> self(this);
    // The three lookups run together; one that fails arrives empty.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> countries = ExchangeScope::loadCountries();
    QCoro::Task<QList<LookupItem>> cities = ExchangeScope::loadCities();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> countryItems = co_await std::move(countries);
    QList<LookupItem> cityItems = co_await std::move(cities);
    // The controller can be deleted during any of the waits. Results are therefore kept in locals,
    // and members are touched only after this check, all three with no wait in between.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_countries = std::move(countryItems);
    m_cities = std::move(cityItems);
}

void ExchangeEditorController::applyMore(const QVariantMap &record)
{
    static const QList<std::pair<Field, QString>> plainKeys{
        {manager, QStringLiteral("manager")}, {tel, QStringLiteral("tel")},
        {email, QStringLiteral("email")},     {postCode, QStringLiteral("postCode")},
        {address, QStringLiteral("address")}, {chatId, QStringLiteral("chatId")}};
    for (const auto &[field, key] : plainKeys)
        text(field)->setText(systemStr(record.value(key)));
    const QVariant rate = systemNum(record.value(QStringLiteral("expence")));
    // A record without a readable rate shows the default 0, and the fax count below falls back to
    // 9 in the same way.
    text(expence)->setText(rate.isValid() ? plainNumber(rate) : kExchangeDefaultExpence);
    const std::optional<qint64> faxCount = systemInt(record.value(QStringLiteral("faxRemittCount")));
    text(faxRemittCount)->setText(faxCount ? QString::number(*faxCount) : kExchangeDefaultFaxCount);
    // The record may carry the country under either spelling of the key, so both are tried.
    m_countryId = systemInt(exchangeFirstOf(record, "countryId", "counteryId"));
    m_cityId = systemInt(record.value(QStringLiteral("cityId")));
    m_baseCurrencyId = systemInt(record.value(QStringLiteral("baseCurrencyId")));
    // These fallbacks, 0 here and 1 for sumMode, match what resetMore() sets.
    m_remittMode = systemInt(record.value(QStringLiteral("remittMode"))).value_or(0);
    m_sumMode = systemInt(record.value(QStringLiteral("sumMode"))).value_or(1);
}

void ExchangeEditorController::resetMore()
{
    for (int i = 0; i < fieldCount; ++i) {
        if (i != name && i != mobile && m_fields.at(i))
            m_fields.at(i)->clear();
    }
    // Must follow the loop, which has just cleared these two fields along with the others.
    text(expence)->setText(kExchangeDefaultExpence);
    text(faxRemittCount)->setText(kExchangeDefaultFaxCount);
    m_countryId.reset();
    m_cityId.reset();
    m_baseCurrencyId.reset();
    m_remittMode = 0;
    m_sumMode = 1;
}

QString ExchangeEditorController::checkMore() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_countryId)
        return loc.exCountryRequired();
    if (!m_cityId)
        return loc.exCityRequired();
    if (!m_baseCurrencyId)
        return loc.exBaseCurrencyRequired();
    const QString count = trimmed(faxRemittCount);
    // An empty count is allowed, but other text has to read as a whole number. The expense below
    // only has to be readable as a number.
    if (!count.isEmpty() && typedNumberValue(count).typeId() != QMetaType::LongLong)
        return loc.numberUnreadable(loc.exFaxRemittCount());
    const QString expense = trimmed(expence);
    if (!expense.isEmpty() && !readTypedNumber(expense))
        return loc.numberUnreadable(loc.exExpense());
    return {};
}

QVariantMap ExchangeEditorController::buildBody() const
{
    // An empty count keeps the server's default of 9.
    const QVariant faxCount = typedNumberValue(trimmed(faxRemittCount));
    // The test is on the type and not the value, so a typed 0 is sent as 0, while an empty field
    // gives 9.
    const bool whole = faxCount.typeId() == QMetaType::LongLong;
    // An id that is not set goes out as an explicit null, so its key stays in the map.
    const auto id = [](std::optional<qint64> value) {
        return value ? QVariant(*value) : QVariant::fromValue(nullptr);
    };
    return {
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("name"), trimmed(name)},
        {QStringLiteral("manager"), trimmed(manager)},
        {QStringLiteral("tel"), trimmed(tel)},
        {QStringLiteral("mobile"), trimmed(mobile)},
        {QStringLiteral("email"), trimmed(email)},
        {QStringLiteral("countryId"), id(m_countryId)},
        {QStringLiteral("cityId"), id(m_cityId)},
        {QStringLiteral("address"), trimmed(address)},
        {QStringLiteral("expence"), exchangeTypedNumber(trimmed(expence))},
        {QStringLiteral("remittMode"), m_remittMode},
        {QStringLiteral("faxRemittCount"), whole ? faxCount.toLongLong() : qint64(9)},
        {QStringLiteral("baseCurrencyId"), id(m_baseCurrencyId)},
        {QStringLiteral("sumMode"), m_sumMode},
        {QStringLiteral("postCode"), trimmed(postCode)},
        {QStringLiteral("chatId"), trimmed(chatId)},
        {QStringLiteral("activeSms"), activeSms()},
    };
}
