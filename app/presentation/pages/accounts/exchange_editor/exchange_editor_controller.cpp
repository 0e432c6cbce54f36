#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QLocale>

namespace {
// The exchange companies' accounts: ledger 32, subsidiary 3.
constexpr qint64 kExchangeLedgerId = 32;
constexpr qint64 kExchangeSubsidiaryId = 3;
const QString kExchangeDefaultExpence = QStringLiteral("0");
const QString kExchangeDefaultFaxCount = QStringLiteral("9");

bool exchangeValuePresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QVariant exchangeFirstOf(const QVariantMap &record, const char *key, const char *otherKey)
{
    return systemFirstPresent(record, {QString::fromLatin1(key), QString::fromLatin1(otherKey)});
}

// The shortest text that reads back as the same number.
QString exchangeNumberText(const QVariant &number)
{
    if (number.typeId() == QMetaType::Double)
        return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QString::number(number.toLongLong());
}

// A typed number as the server takes it: whole numbers as integers.
QVariant exchangeTypedNumber(const QString &text)
{
    bool whole = false;
    const qlonglong integer = text.toLongLong(&whole);
    if (whole)
        return integer;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && qIsFinite(value) ? QVariant(value) : QVariant(qint64(0));
}
} // namespace

ExchangeEditorController::ExchangeEditorController(qint64 accountId, QString accountName, QObject *parent)
    : PageController(parent)
    , m_accountId(accountId)
    , m_accountName(std::move(accountName))
{
    for (int i = 0; i < fieldCount; ++i)
        m_fields << QPointer<TextController>(new TextController(this));
    text(expence)->setText(kExchangeDefaultExpence);
    text(faxRemittCount)->setText(kExchangeDefaultFaxCount);
}

void ExchangeEditorController::onInit()
{
    fireAndForget(load());
}

void ExchangeEditorController::onClose()
{
    for (TextController *field : std::as_const(m_fields)) {
        if (field)
            field->deleteLater();
    }
}

QString ExchangeEditorController::trimmed(Field field) const
{
    return text(field) ? text(field)->text().trimmed() : QString();
}

QString ExchangeEditorController::headerName() const
{
    const QString typed = text(name) ? text(name)->text() : QString();
    if (!typed.isEmpty())
        return typed;
    const AppLocalizations &loc = AppLocalizations::of();
    if (!isSaved())
        return loc.homeCreateExchange();
    return m_accountName.isEmpty() ? loc.exDetails() : m_accountName;
}

QString ExchangeEditorController::accountNumberText() const
{
    return m_accountNo.isEmpty() ? QString::number(m_accountAid) : m_accountNo;
}

void ExchangeEditorController::setError(const QString &error)
{
    m_error = error;
    emit changed();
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

void ExchangeEditorController::setActiveSms(bool on)
{
    assign(m_activeSms, on);
}

QCoro::Task<void> ExchangeEditorController::load()
{
    QPointer<ExchangeEditorController> self(this);
    m_loading = true;
    m_error.clear();
    m_loadFailed = false;
    emit changed();
    // The three lookups run together; one that fails arrives empty.
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> countries = ExchangeScope::loadCountries();
    QCoro::Task<QList<DebtorsLookupItem>> cities = ExchangeScope::loadCities();
    QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
    QList<DebtorsLookupItem> countryItems = co_await std::move(countries);
    QList<DebtorsLookupItem> cityItems = co_await std::move(cities);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_countries = std::move(countryItems);
    m_cities = std::move(cityItems);
    if (m_accountId > 0) {
        const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
        const QString path = ApiEndpoints::exchangeCosByAccount(m_accountId);
        const ApiResult<QVariant> result = co_await repository->get(path);
        if (!self)
            co_return;
        if (result.isFailure()) {
            // No new-state form here: a save from it would create a second company.
            m_error = result.error().messageOr(QStringLiteral("Error"));
            m_loadFailed = true;
            qDebug().noquote() << QStringLiteral("CreateExchange bootstrap failed: ") + m_error;
        } else {
            apply(repository->asMap(result.value()));
        }
    } else {
        resetNew();
    }
    m_loading = false;
    emit changed();
}

void ExchangeEditorController::apply(const QVariantMap &record)
{
    m_recordId = systemInt(record.value(QStringLiteral("id")));
    m_accountAid = systemInt(exchangeFirstOf(record, "aid", "accountId")).value_or(0);
    m_accountNo = systemStr(record.value(QStringLiteral("accountNo")));
    const QVariant status = record.value(QStringLiteral("accountStatus"));
    // false, 0 or "0" is inactive; anything else, absence included, active.
    m_isActive = !(exchangeValuePresent(status) && ((status.typeId() == QMetaType::Bool && !status.toBool())
                                       || systemStr(status) == QStringLiteral("0")));
    m_createdAt = systemStr(record.value(QStringLiteral("createdAt")));
    m_createdBy = systemStr(record.value(QStringLiteral("createdByUserId")));
    static const QStringList plainKeys{QStringLiteral("name"),     QStringLiteral("manager"), QStringLiteral("mobile"),
                                       QStringLiteral("tel"),      QStringLiteral("email"),   QStringLiteral("postCode"),
                                       QStringLiteral("address"), QStringLiteral("chatId")};
    for (int i = 0; i < plainKeys.size(); ++i) {
        if (m_fields.at(i))
            m_fields.at(i)->setText(systemStr(record.value(plainKeys.at(i))));
    }
    const QVariant rate = systemNum(record.value(QStringLiteral("expence")));
    text(expence)->setText(rate.isValid() ? exchangeNumberText(rate) : kExchangeDefaultExpence);
    const std::optional<qint64> faxCount = systemInt(record.value(QStringLiteral("faxRemittCount")));
    text(faxRemittCount)->setText(faxCount ? QString::number(*faxCount) : kExchangeDefaultFaxCount);
    m_countryId = systemInt(exchangeFirstOf(record, "countryId", "counteryId"));
    m_cityId = systemInt(record.value(QStringLiteral("cityId")));
    m_baseCurrencyId = systemInt(record.value(QStringLiteral("baseCurrencyId")));
    m_remittMode = systemInt(record.value(QStringLiteral("remittMode"))).value_or(0);
    m_sumMode = systemInt(record.value(QStringLiteral("sumMode"))).value_or(1);
    m_activeSms = systemBool(exchangeFirstOf(record, "activeSms", "activesms"));
    ++m_formVersion;
    emit changed();
}

void ExchangeEditorController::resetNew()
{
    // A running save or delete answers for the company on screen.
    if (m_saving || m_deleting)
        return;
    m_recordId.reset();
    m_accountAid = 0;
    m_accountNo.clear();
    m_createdAt.clear();
    m_createdBy.clear();
    m_isActive = true;
    for (TextController *field : std::as_const(m_fields)) {
        if (field)
            field->clear();
    }
    text(expence)->setText(kExchangeDefaultExpence);
    text(faxRemittCount)->setText(kExchangeDefaultFaxCount);
    m_countryId.reset();
    m_cityId.reset();
    m_baseCurrencyId.reset();
    m_remittMode = 0;
    m_sumMode = 1;
    m_activeSms = false;
    m_error.clear();
    ++m_formVersion;
    emit changed();
}

std::optional<QString> ExchangeEditorController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (trimmed(name).isEmpty())
        return loc.requiredField();
    if (!m_countryId)
        return loc.exCountryRequired();
    if (!m_cityId)
        return loc.exCityRequired();
    if (!m_baseCurrencyId)
        return loc.exBaseCurrencyRequired();
    return std::nullopt;
}

QVariantMap ExchangeEditorController::payload() const
{
    bool whole = false;
    const qint64 faxCount = trimmed(faxRemittCount).toLongLong(&whole);
    const auto id = [](std::optional<qint64> value) {
        return value ? QVariant(*value) : QVariant::fromValue(nullptr);
    };
    return {
        {QStringLiteral("brid"), ExchangeScope::brid()},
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
        {QStringLiteral("faxRemittCount"), whole ? faxCount : qint64(9)},
        {QStringLiteral("baseCurrencyId"), id(m_baseCurrencyId)},
        {QStringLiteral("sumMode"), m_sumMode},
        {QStringLiteral("postCode"), trimmed(postCode)},
        {QStringLiteral("chatId"), trimmed(chatId)},
        {QStringLiteral("activeSms"), m_activeSms},
    };
}

QCoro::Task<void> ExchangeEditorController::save()
{
    if (m_saving || m_loadFailed)
        co_return;
    if (const std::optional<QString> message = validate()) {
        setError(*message);
        co_return;
    }
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<ExchangeEditorController> self(this);
    m_error.clear();
    emit changed();
    const QVariantMap body = payload();
    const bool updating = isSaved();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = updating
                                                   ? repository->put(ApiEndpoints::exchangeCosById(*m_recordId), body)
                                                   : repository->post(QStringLiteral("/exchange-cos"), body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    const AppLocalizations &loc = AppLocalizations::of();
    if (result.isFailure()) {
        setError(result.error().messageOr(updating ? loc.exUpdateFailed() : loc.exCreateFailed()));
        co_return;
    }
    const QVariantMap answer = repository->asMap(result.value());
    if (!updating || !answer.isEmpty())
        apply(answer);
    Utils::showSnackBar(updating ? loc.exUpdateOk() : loc.exCreateOk(), SnackBarType::success);
}

QCoro::Task<void> ExchangeEditorController::deleteExchange()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!isSaved()) {
        Utils::showSnackBar(loc.exSaveFirst(), SnackBarType::error);
        co_return;
    }
    if (m_deleting)
        co_return;
    QPointer<ExchangeEditorController> self(this);
    QCoro::Task<bool> asked = RemittScope::confirmAction(loc.confirm(), loc.exDeleteConfirm());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed || !isSaved())
        co_return;
    auto lease = BusyLease::take(this, m_deleting, [this] { emit changed(); });
    if (!lease)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::exchangeCosById(*m_recordId);
    const ApiResult<QVariant> result = co_await repository->delete_(path);
    if (!self)
        co_return;
    lease->release();
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(texts.exDeleteFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(texts.exDeleteOk(), SnackBarType::success);
    resetNew();
}

QCoro::Task<void> ExchangeEditorController::toggleActive()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const qint64 aid = m_accountAid;
    if (aid <= 0) {
        Utils::showSnackBar(loc.exSaveFirst(), SnackBarType::error);
        co_return;
    }
    const bool wasActive = m_isActive;
    const QString path = wasActive ? ApiEndpoints::acTableDeactivate(aid) : ApiEndpoints::acTableActivate(aid);
    QPointer<ExchangeEditorController> self(this);
    QCoro::Task<bool> asked = RemittScope::confirmAction(loc.confirm(), wasActive ? loc.dcDeactivate() : loc.dcActivate());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap empty;
    const ApiResult<QVariant> result = co_await repository->put(path, empty);
    if (!self)
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(texts.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    m_isActive = !wasActive;
    emit changed();
    Utils::showSnackBar(m_isActive ? texts.exActivateOk() : texts.exDeactivateOk(), SnackBarType::success);
}

void ExchangeEditorController::openBalance() const
{
    DebtorsScope::openBalance(m_accountAid, text(name) ? text(name)->text() : QString());
}

void ExchangeEditorController::openStatement() const
{
    DebtorsScope::openStatement(m_accountAid, text(name) ? text(name)->text() : QString(), kExchangeLedgerId, kExchangeSubsidiaryId);
}
