#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"

#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {
std::shared_ptr<SystemRepository> repository()
{
    return getIt.get<SystemRepository>();
}

bool readsTrue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = systemStr(value);
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// Only false, 0 or "0" mean inactive; an absent status is active.
bool readsActive(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return systemStr(value) != QLatin1String("0");
}

std::optional<qint64> positive(std::optional<qint64> id)
{
    return id && *id > 0 ? id : std::nullopt;
}
} // namespace

BankAccountFormController::BankAccountFormController(std::optional<qint64> accountId, std::optional<qint64> bankId,
                                                     QObject *parent)
    : PageController(parent)
    , m_accountId(accountId)
    , m_bankId(bankId)
    , m_accountNumber(new TextController(this))
    , m_cardNumber(new TextController(this))
    , m_owner(new TextController(this))
    , m_branchCode(new TextController(this))
    , m_personnel(new TextController(this))
    , m_phone(new TextController(this))
    , m_mobile(new TextController(this))
    , m_address(new TextController(this))
    , m_feeFrom(new TextController(this))
    , m_feeTo(new TextController(this))
    , m_importRef(new TextController(this))
{
    // The rail and the balance action name the account by its owner.
    connect(m_owner, &TextController::textChanged, this, &PageController::changed);
}

void BankAccountFormController::onInit()
{
    fireAndForget(load());
}

void BankAccountFormController::onClose()
{
    for (TextController *field : textFields())
        field->disconnect(this);
}

QList<TextController *> BankAccountFormController::textFields() const
{
    return {m_accountNumber, m_cardNumber, m_owner, m_branchCode, m_personnel, m_phone,
            m_mobile,        m_address,    m_feeFrom, m_feeTo,    m_importRef};
}

void BankAccountFormController::setError(const QString &text)
{
    m_error = text;
    emit changed();
}

QCoro::Task<void> BankAccountFormController::load()
{
    QPointer<BankAccountFormController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        // Asked together, awaited one by one.
        QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
        QCoro::Task<QList<LookupItem>> localBanks = BanksScope::loadLocalBanks();
        QCoro::Task<QList<LookupItem>> countries = ExchangeScope::loadCountries();
        QList<LookupItem> currencyItems = co_await std::move(currencies);
        QList<LookupItem> localBankItems = co_await std::move(localBanks);
        QList<LookupItem> countryItems = co_await std::move(countries);
        if (!self)
            co_return;
        m_currencies = std::move(currencyItems);
        m_localBanks = std::move(localBankItems);
        m_countries = std::move(countryItems);
        const std::optional<qint64> bankId = positive(m_bankId);
        const std::optional<qint64> accountId = positive(m_accountId);
        if (bankId || accountId) {
            QString path = bankId ? ApiEndpoints::bankById(*bankId) : ApiEndpoints::bankByAccount(*accountId);
            co_await loadRecord(std::move(path));
        } else if (!m_currency && !m_currencies.isEmpty()) {
            m_currency = m_currencies.first().id;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("BankAccountForm load failed: ") + text;
        m_error = text;
    }
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<void> BankAccountFormController::loadRecord(QString path)
{
    QPointer<BankAccountFormController> self(this);
    const std::shared_ptr<SystemRepository> repo = repository();
    ApiResult<QVariant> result = co_await repo->get(std::move(path));
    if (!self)
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        co_return;
    }
    applyRecord(repo->asMap(result.value()));
}

void BankAccountFormController::applyRecord(const QVariantMap &record)
{
    const auto first = [&record](const QStringList &keys) { return systemFirstPresent(record, keys); };
    m_loaded = record;
    if (const std::optional<qint64> id = systemInt(record.value(QStringLiteral("id")))) {
        m_recordId = id;
        m_editing = true;
    }
    m_ledgerAccount = systemInt(record.value(QStringLiteral("aid")));
    m_localBank = systemInt(record.value(QStringLiteral("localBankId")));
    m_accountType = systemInt(record.value(QStringLiteral("accountType"))).value_or(0);
    m_currency = systemInt(first({QStringLiteral("currency"), QStringLiteral("currencyId")}));
    m_activeSms = readsTrue(first({QStringLiteral("activeSms"), QStringLiteral("activesms")}));
    const QStringList keys{QStringLiteral("accountNumber"), QStringLiteral("accountCard"), QStringLiteral("ranchName"),
                           QStringLiteral("branchCode"),    QStringLiteral("contact"),     QStringLiteral("phone"),
                           QStringLiteral("mobile"),        QStringLiteral("address"),     QStringLiteral("trnsferCostFrom"),
                           QStringLiteral("trnsferCostTo"), QStringLiteral("importRef")};
    const QList<TextController *> fields = textFields();
    for (int i = 0; i < keys.size(); ++i)
        fields.at(i)->setText(systemStr(record.value(keys.at(i))));
    m_accountNo = systemStr(first({QStringLiteral("accountNo"), QStringLiteral("accountNumber")}));
    m_active = readsActive(record.value(QStringLiteral("accountStatus")));
    m_openingDate = systemStr(first({QStringLiteral("createdAt"), QStringLiteral("openDate")}));
    m_createdBy = systemStr(first({QStringLiteral("createdByUserId"), QStringLiteral("createdBy"), QStringLiteral("regUser")}));
    emit changed();
}

void BankAccountFormController::setLocalBank(std::optional<qint64> id)
{
    m_localBank = id;
    emit changed();
}

void BankAccountFormController::setAccountType(qint64 type)
{
    m_accountType = type;
    emit changed();
}

void BankAccountFormController::setCurrency(std::optional<qint64> id)
{
    m_currency = id;
    emit changed();
}

void BankAccountFormController::setActiveSms(bool on)
{
    m_activeSms = on;
    emit changed();
}

std::optional<QString> BankAccountFormController::validate() const
{
    if (!m_localBank || m_accountNumber->text().trimmed().isEmpty() || m_owner->text().trimmed().isEmpty()
        || !m_currency)
        return AppLocalizations::of().requiredField();
    // A number typed but unreadable stops the save rather than going as 0.
    const AppLocalizations &loc = AppLocalizations::of();
    return unreadableNumberRefusal(
        {{loc.bkBranchCode(), m_branchCode}, {loc.bkFeeFrom(), m_feeFrom}, {loc.bkFeeTo(), m_feeTo}});
}

QVariant BankAccountFormController::plainNumber(const QString &text)
{
    const QVariant value = typedNumberValue(text);
    return value.isValid() ? value : QVariant(qlonglong(0));
}

QVariantMap BankAccountFormController::payload() const
{
    const auto trimmed = [](const TextController *field) { return field->text().trimmed(); };
    return {
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("localBankId"), m_localBank ? QVariant(*m_localBank) : QVariant()},
        {QStringLiteral("ranchName"), trimmed(m_owner)},
        {QStringLiteral("branchCode"), plainNumber(m_branchCode->text())},
        {QStringLiteral("accountNumber"), trimmed(m_accountNumber)},
        {QStringLiteral("accountCard"), trimmed(m_cardNumber)},
        {QStringLiteral("contact"), trimmed(m_personnel)},
        {QStringLiteral("phone"), trimmed(m_phone)},
        {QStringLiteral("address"), trimmed(m_address)},
        {QStringLiteral("currency"), m_currency ? QVariant(*m_currency) : QVariant()},
        {QStringLiteral("accountType"), m_accountType},
        // Fees are money: typed with separators, read without them.
        {QStringLiteral("trnsferCostFrom"), readAmount(m_feeFrom->text())},
        {QStringLiteral("trnsferCostTo"), readAmount(m_feeTo->text())},
        {QStringLiteral("importRef"), trimmed(m_importRef)},
        {QStringLiteral("mobile"), trimmed(m_mobile)},
        {QStringLiteral("activeSms"), m_activeSms},
    };
}

QCoro::Task<bool> BankAccountFormController::save()
{
    if (m_saving)
        co_return false;
    const AppLocalizations &loc = AppLocalizations::of();
    if (const std::optional<QString> message = validate()) {
        setError(*message);
        co_return false;
    }
    QPointer<BankAccountFormController> self(this);
    m_saving = true;
    m_error.clear();
    emit changed();

    const std::shared_ptr<SystemRepository> repo = repository();
    const bool update = m_recordId.has_value();
    QVariantMap body = payload();
    QString path = QStringLiteral("/banks");
    if (update) {
        // Keys the form does not edit travel back as they were loaded.
        QVariantMap merged = m_loaded;
        for (auto it = body.cbegin(); it != body.cend(); ++it)
            merged.insert(it.key(), it.value());
        merged.insert(QStringLiteral("id"), *m_recordId);
        body = std::move(merged);
        path = ApiEndpoints::bankById(*m_recordId);
    }
    QCoro::Task<ApiResult<QVariant>> request = update ? repo->put(path, body) : repo->post(path, body);
    ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return false;
    m_saving = false;
    if (result.isFailure()) {
        setError(result.error().messageOr(loc.homeCreateFailed()));
        co_return false;
    }
    if (update) {
        // Only a record is applied: an empty object would blank the form.
        if (result.value().typeId() == QMetaType::QVariantMap && !result.value().toMap().isEmpty())
            applyRecord(repo->asMap(result.value()));
        Utils::showSnackBar(loc.infoUpdated(), SnackBarType::success);
    } else {
        const QVariantMap answer = repo->asMap(result.value());
        applyRecord(answer);
        if (!m_recordId)
            m_recordId = systemInt(answer.value(QStringLiteral("id")));
        if (!m_ledgerAccount)
            m_ledgerAccount = systemInt(systemFirstPresent(answer, {QStringLiteral("accountId"), QStringLiteral("aid")}));
        if (m_accountNo.isEmpty())
            m_accountNo = systemStr(answer.value(QStringLiteral("accountNo")));
        m_editing = true;
        BanksScope::showCreated(loc);
    }
    emit changed();
    co_return true;
}

QCoro::Task<void> BankAccountFormController::toggleActive()
{
    const std::optional<qint64> aid = positive(m_ledgerAccount);
    if (!aid)
        co_return;
    QPointer<BankAccountFormController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    const bool deactivate = m_active;
    const QString path = deactivate ? ApiEndpoints::acTableDeactivate(*aid) : ApiEndpoints::acTableActivate(*aid);
    const QString title = loc.confirm();
    const QString message = deactivate ? loc.dcDeactivate() : loc.dcActivate();
    const bool yes = co_await systemConfirm(title, message);
    if (!yes || !self)
        co_return;
    const std::shared_ptr<SystemRepository> repo = repository();
    const QVariant empty = QVariantMap();
    ApiResult<QVariant> result = co_await repo->put(path, empty);
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(loc.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    m_active = !deactivate;
    emit changed();
    Utils::showSnackBar(loc.infoUpdated(), SnackBarType::success);
}

QCoro::Task<void> BankAccountFormController::deleteRecord()
{
    if (!m_recordId)
        co_return;
    QPointer<BankAccountFormController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    const bool yes = co_await BanksScope::confirmDelete(loc);
    if (!yes || !self || !m_recordId)
        co_return;
    const QString path = ApiEndpoints::bankById(*m_recordId);
    const std::shared_ptr<SystemRepository> repo = repository();
    ApiResult<QVariant> result = co_await repo->delete_(path);
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(loc.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    BanksScope::showDeleted(loc);
    resetForm();
    Router::instance().back(true);
}

void BankAccountFormController::resetForm()
{
    m_loaded.clear();
    m_recordId.reset();
    m_ledgerAccount.reset();
    m_localBank.reset();
    m_accountType = 0;
    m_currency = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    m_activeSms = false;
    for (TextController *field : textFields())
        field->clear();
    m_accountNo.clear();
    m_openingDate.clear();
    m_createdBy.clear();
    m_active = true;
    m_editing = false;
    m_error.clear();
    emit changed();
}

QCoro::Task<void> BankAccountFormController::openLocalBankSheet(QWidget *parent)
{
    QPointer<BankAccountFormController> self(this);
    QCoro::Task<std::optional<qint64>> sheet = LocalBankSelectionSheet::pick(m_countries, m_localBank, parent);
    const std::optional<qint64> picked = co_await std::move(sheet);
    if (!self || !picked || *picked <= 0)
        co_return;
    co_await reloadLocalBanks();
    if (!self)
        co_return;
    setLocalBank(picked);
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
}

QCoro::Task<void> BankAccountFormController::reloadLocalBanks()
{
    QPointer<BankAccountFormController> self(this);
    QList<LookupItem> items = co_await BanksScope::loadLocalBanks();
    if (!self)
        co_return;
    m_localBanks = std::move(items);
    emit changed();
}
