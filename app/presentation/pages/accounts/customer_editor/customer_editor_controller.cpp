#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"

#include "core/async/busy_lease.h"
#include "core/container/app_plugins.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {
constexpr qint64 kDefaultNationality = 30;

QVariant orNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(text);
}

bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QString firstText(const QVariantMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant value = record.value(QString::fromLatin1(key));
        if (present(value))
            return systemStr(value);
    }
    return {};
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

QString CustomerEditorController::fieldKey(Field field)
{
    static const QStringList keys{
        QStringLiteral("fullname"),   QStringLiteral("father"),     QStringLiteral("idCode"),
        QStringLiteral("coNationalCode"), QStringLiteral("idIssuedFromDp"), QStringLiteral("vatTrnCode"),
        QStringLiteral("jobName"),    QStringLiteral("mobile"),     QStringLiteral("phone"),
        QStringLiteral("email"),      QStringLiteral("address"),    QStringLiteral("zipCode"),
        QStringLiteral("remark"),     QStringLiteral("payLimit")};
    return keys.value(field);
}

CustomerEditorController::CustomerEditorController(CustomerAccountRoute route, QObject *parent)
    : PageController(parent)
    , m_route(std::move(route))
{
    for (int i = 0; i < fieldCount; ++i)
        m_fields << QPointer<TextController>(new TextController(this));
}

void CustomerEditorController::onInit()
{
    fireAndForget(load());
}

void CustomerEditorController::onClose()
{
    for (TextController *field : std::as_const(m_fields)) {
        if (field)
            field->deleteLater();
    }
}

bool CustomerEditorController::isCustomerEditor() const
{
    return m_route.entityType == 321 || (m_route.ledgerId == 32 && m_route.subsidiaryId == 1) || m_route.accountId == 0;
}

bool CustomerEditorController::isCreateMode() const
{
    return !m_customerKey || m_customerKey->trimmed().isEmpty();
}

qint64 CustomerEditorController::effectiveAid() const
{
    if (m_savedAid > 0)
        return m_savedAid;
    return m_loadedAid.value_or(m_route.accountId);
}

QString CustomerEditorController::openingDate() const
{
    return firstText(m_record, {"createdAt", "openingDate", "openDate", "regDate"});
}

QString CustomerEditorController::createdBy() const
{
    return firstText(m_record, {"createdByUserId", "openUserId", "createdBy", "regUser", "userName"});
}

QString CustomerEditorController::headerName() const
{
    const QString name = text(fullname) ? text(fullname)->text().trimmed() : QString();
    if (!name.isEmpty())
        return name;
    if (isCreateMode())
        return AppLocalizations::of().homeCreateCustomer();
    return m_route.accountName.isEmpty() ? QStringLiteral("#") + QString::number(m_route.accountId)
                                         : m_route.accountName;
}

void CustomerEditorController::setError(const QString &error)
{
    m_error = error;
    emit changed();
}

void CustomerEditorController::setCustType(qint64 value)
{
    assign(m_custType, value);
}

void CustomerEditorController::setIdType(qint64 value)
{
    assign(m_idType, value);
}

void CustomerEditorController::setNationality(std::optional<qint64> value)
{
    assign(m_nationality, value);
}

void CustomerEditorController::setIdIssuedFrom(std::optional<qint64> value)
{
    assign(m_idIssuedFrom, value);
}

void CustomerEditorController::setAddCountryId(std::optional<qint64> value)
{
    assign(m_addCountryId, value);
}

void CustomerEditorController::setAddCityId(std::optional<qint64> value)
{
    assign(m_addCityId, value);
}

void CustomerEditorController::setDiscountId(std::optional<qint64> value)
{
    assign(m_discountId, value);
}

void CustomerEditorController::setPayLimitMode(qint64 value)
{
    assign(m_payLimitMode, value);
}

void CustomerEditorController::setActiveSms(bool value)
{
    assign(m_activeSms, value);
}

void CustomerEditorController::setBirthDate(const QString &value)
{
    assign(m_birthDate, value);
}

void CustomerEditorController::setIdExpireDate(const QString &value)
{
    assign(m_idExpireDate, value);
}


QCoro::Task<void> CustomerEditorController::load()
{
    QPointer<CustomerEditorController> self(this);
    m_loading = true;
    m_error.clear();
    m_loadFailed = false;
    emit changed();
    if (!isCustomerEditor()) {
        m_loading = false;
        emit changed();
        co_return;
    }
    // The three lookups run together.
    QCoro::Task<QList<DebtorsLookupItem>> groups = DebtorsScope::loadGroups();
    QCoro::Task<QList<DebtorsLookupItem>> countries = ExchangeScope::loadCountries();
    QCoro::Task<QList<DebtorsLookupItem>> cities = ExchangeScope::loadCities();
    QList<DebtorsLookupItem> groupItems = co_await std::move(groups);
    QList<DebtorsLookupItem> countryItems = co_await std::move(countries);
    QList<DebtorsLookupItem> cityItems = co_await std::move(cities);
    if (!self)
        co_return;
    m_groups = std::move(groupItems);
    m_countries = std::move(countryItems);
    m_cities = std::move(cityItems);
    if (m_route.accountId > 0) {
        const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
        const QString path = ApiEndpoints::customerByAccount(m_route.accountId);
        const ApiResult<QVariant> result = co_await repository->get(path);
        if (!self)
            co_return;
        if (result.isFailure()) {
            m_error = result.error().messageOr(QStringLiteral("Error"));
            m_loadFailed = true;
            qDebug().noquote() << QStringLiteral("DebtorsAccountDetails bootstrap failed: ") + m_error;
        } else {
            applyCustomerMap(repository->asMap(result.value()));
        }
    } else {
        resetNew();
    }
    m_loading = false;
    emit changed();
}

void CustomerEditorController::applyCustomerMap(const QVariantMap &record)
{
    m_record = record;
    const QString id = systemStr(record.value(QStringLiteral("id")));
    const QString number = systemStr(record.value(QStringLiteral("number")));
    const QString key = id.isEmpty() ? number : id;
    m_customerKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    static const QStringList aidKeys{QStringLiteral("aid"), QStringLiteral("accountId")};
    const qint64 aid = systemInt(systemFirstPresent(record, aidKeys)).value_or(m_route.accountId);
    m_loadedAid = aid;
    m_savedAid = aid;
    const auto integer = [&record](const char *key) { return systemInt(record.value(QString::fromLatin1(key))); };
    m_custType = integer("custType").value_or(0);
    m_idType = integer("idType").value_or(0);
    m_nationality = integer("nationality").value_or(kDefaultNationality);
    m_idIssuedFrom = integer("idIssuedFrom");
    static const QStringList countryKeys{QStringLiteral("addCounteryId"), QStringLiteral("addCountryId")};
    m_addCountryId = systemInt(systemFirstPresent(record, countryKeys));
    m_addCityId = integer("addCityId");
    m_discountId = integer("discountId");
    m_payLimitMode = integer("payLimitMode").value_or(0);
    static const QStringList smsKeys{QStringLiteral("activesms"), QStringLiteral("activeSms")};
    m_activeSms = systemBool(systemFirstPresent(record, smsKeys));
    const QVariant status = record.value(QStringLiteral("accountStatus"));
    // false, 0 or "0" is inactive; anything else, absence included, active.
    m_active = !(present(status) && ((status.typeId() == QMetaType::Bool && !status.toBool()) || systemStr(status) == QStringLiteral("0")));
    for (int i = 0; i < fieldCount; ++i) {
        const Field field = Field(i);
        QVariant value = record.value(fieldKey(field));
        if (field == fullname && !present(value))
            value = record.value(QStringLiteral("name"));
        if (m_fields.at(i))
            m_fields.at(i)->setText(systemStr(value));
    }
    m_birthDate = systemStr(record.value(QStringLiteral("birthDate")));
    m_idExpireDate = systemStr(record.value(QStringLiteral("idExpireDate")));
    m_hasPic = systemBool(record.value(QStringLiteral("hasPic"))) || systemBool(record.value(QStringLiteral("hasPicture")))
               || !systemStr(record.value(QStringLiteral("pic"))).isEmpty();
    m_hasIdScan = systemBool(record.value(QStringLiteral("hasIdScan")))
                  || !systemStr(record.value(QStringLiteral("idScan"))).isEmpty();
    m_picStamp = nowMs();
    m_idScanStamp = m_picStamp;
    ++m_revision;
    emit changed();
    fetchImages();
}

void CustomerEditorController::resetNew()
{
    m_record.clear();
    m_customerKey.reset();
    m_loadedAid.reset();
    m_savedAid = 0;
    m_custType = 0;
    m_idType = 0;
    m_payLimitMode = 0;
    m_nationality = kDefaultNationality;
    m_idIssuedFrom.reset();
    m_addCountryId.reset();
    m_addCityId.reset();
    m_discountId.reset();
    m_activeSms = false;
    m_active = true;
    for (TextController *field : std::as_const(m_fields)) {
        if (field)
            field->clear();
    }
    m_birthDate.clear();
    m_idExpireDate.clear();
    m_hasPic = false;
    m_hasIdScan = false;
    m_picImage = QImage();
    m_idScanImage = QImage();
    m_picFailed = false;
    m_idScanFailed = false;
    m_error.clear();
    ++m_revision;
    emit changed();
}

QVariantMap CustomerEditorController::buildPayload() const
{
    const auto trimmed = [this](Field field) { return text(field) ? text(field)->text().trimmed() : QString(); };
    bool ok = false;
    const double limit = trimmed(payLimit).toDouble(&ok);
    QVariantMap body{
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("custType"), m_custType},
        {QStringLiteral("idType"), m_idType},
        {QStringLiteral("nationality"), m_nationality.value_or(kDefaultNationality)},
        {QStringLiteral("idIssuedFrom"), orNull(m_idIssuedFrom)},
        {QStringLiteral("addCounteryId"), orNull(m_addCountryId)},
        {QStringLiteral("addCityId"), orNull(m_addCityId)},
        {QStringLiteral("discountId"), orNull(m_discountId)},
        {QStringLiteral("payLimitMode"), m_payLimitMode},
        {QStringLiteral("payLimit"), ok && qIsFinite(limit) ? QVariant(limit) : QVariant::fromValue(nullptr)},
        {QStringLiteral("activesms"), m_activeSms},
        {QStringLiteral("birthDate"), textOrNull(m_birthDate)},
        {QStringLiteral("idExpireDate"), textOrNull(m_idExpireDate)},
    };
    for (int i = 0; i < fieldCount; ++i) {
        if (Field(i) != payLimit)
            body.insert(fieldKey(Field(i)), trimmed(Field(i)));
    }
    return body;
}

QCoro::Task<void> CustomerEditorController::save()
{
    if (m_saving || !isCustomerEditor() || m_loadFailed)
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (!text(fullname) || text(fullname)->text().trimmed().isEmpty()) {
        setError(loc.requiredField());
        co_return;
    }
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<CustomerEditorController> self(this);
    m_error.clear();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const bool creating = isCreateMode();
    QVariantMap body = buildPayload();
    QString path = QStringLiteral("/customers");
    if (!creating) {
        // The record as received, overwritten by the form.
        QVariantMap merged = m_record;
        merged.insert(body);
        const QString key = *m_customerKey;
        bool numeric = false;
        const qlonglong asNumber = key.toLongLong(&numeric);
        merged.insert(QStringLiteral("number"), key);
        merged.insert(QStringLiteral("id"), numeric ? QVariant(asNumber) : QVariant(key));
        merged.insert(QStringLiteral("accountStatus"), m_active);
        body = std::move(merged);
        path = ApiEndpoints::customerByNumber(key);
    }
    QCoro::Task<ApiResult<QVariant>> request = creating ? repository->post(path, body) : repository->put(path, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        setError(result.error().messageOr(texts.homeCreateFailed()));
        co_return;
    }
    if (creating) {
        const QVariantMap answer = repository->asMap(result.value());
        applyCustomerMap(answer);
        static const QStringList aidKeys{QStringLiteral("aid"), QStringLiteral("accountId")};
        const qint64 aid = systemInt(systemFirstPresent(answer, aidKeys)).value_or(0);
        if (aid > 0)
            m_savedAid = aid;
        emit changed();
        Utils::showSnackBar(texts.cuCreateOk(), SnackBarType::success);
        co_return;
    }
    Utils::showSnackBar(texts.infoUpdated(), SnackBarType::success);
}

QCoro::Task<void> CustomerEditorController::deleteCustomer()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (isCreateMode()) {
        Utils::showSnackBar(loc.cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    if (m_deleting)
        co_return;
    QPointer<CustomerEditorController> self(this);
    QCoro::Task<bool> asked = RemittScope::confirmAction(loc.confirm(), loc.cuDeleteConfirm());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed || isCreateMode())
        co_return;
    auto lease = BusyLease::take(this, m_deleting, [this] { emit changed(); });
    if (!lease)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::customerByNumber(*m_customerKey);
    const ApiResult<QVariant> result = co_await repository->delete_(path);
    if (!self)
        co_return;
    lease->release();
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(texts.cuDeleteFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(texts.cuDeleteOk(), SnackBarType::success);
    resetNew();
}

QCoro::Task<void> CustomerEditorController::toggleActive()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const qint64 aid = effectiveAid();
    if (aid <= 0) {
        Utils::showSnackBar(loc.cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    const bool wasActive = m_active;
    const QString path = wasActive ? ApiEndpoints::acTableDeactivate(aid) : ApiEndpoints::acTableActivate(aid);
    QPointer<CustomerEditorController> self(this);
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
    m_active = !wasActive;
    emit changed();
    Utils::showSnackBar(texts.infoUpdated(), SnackBarType::success);
}

QCoro::Task<void> CustomerEditorController::uploadPic()
{
    return uploadMedia(true);
}

QCoro::Task<void> CustomerEditorController::uploadIdScan()
{
    return uploadMedia(false);
}

QCoro::Task<void> CustomerEditorController::uploadMedia(bool photo)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (isCreateMode()) {
        Utils::showSnackBar(loc.cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    if (m_uploading)
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<CustomerEditorController> self(this);
    const QString title = photo ? loc.dcUploadPhoto() : loc.dcUploadIdScan();
    const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")};
    const QStringList picked = co_await picker->pickFiles(title, images, false);
    if (!self || picked.isEmpty() || picked.first().isEmpty() || isCreateMode())
        co_return;
    auto lease = BusyLease::take(this, m_uploading, [this] { emit changed(); });
    if (!lease)
        co_return;
    const QString filePath = picked.first();
    MultipartForm form;
    MultipartForm::File file;
    file.field = QStringLiteral("file");
    file.fileName = filePath.section(QLatin1Char('/'), -1);
    file.path = filePath;
    file.contentType = QMimeDatabase().mimeTypeForFile(filePath).name().toLatin1();
    form.files.append(file);
    const QString key = *m_customerKey;
    const QString path = photo ? ApiEndpoints::customerPic(key) : ApiEndpoints::customerIdScan(key);
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->uploadMultipart(path, form);
    if (!self)
        co_return;
    lease->release();
    const AppLocalizations &texts = AppLocalizations::of();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(texts.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    if (photo) {
        m_hasPic = true;
        m_picStamp = nowMs();
    } else {
        m_hasIdScan = true;
        m_idScanStamp = nowMs();
    }
    emit changed();
    fireAndForget(fetchImage(photo));
    Utils::showSnackBar(texts.infoUpdated(), SnackBarType::success);
}

void CustomerEditorController::fetchImages()
{
    if (m_hasPic)
        fireAndForget(fetchImage(true));
    if (m_hasIdScan)
        fireAndForget(fetchImage(false));
}

QCoro::Task<void> CustomerEditorController::fetchImage(bool photo)
{
    if (!m_customerKey)
        co_return;
    QPointer<CustomerEditorController> self(this);
    const QString key = *m_customerKey;
    const qint64 stamp = photo ? m_picStamp : m_idScanStamp;
    const QString path = photo ? ApiEndpoints::customerPic(key) : ApiEndpoints::customerIdScan(key);
    const QVariantMap query{{QStringLiteral("t"), stamp}};
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QByteArray> result = co_await repository->downloadBytes(path, query);
    // A newer stamp (another upload, another record) answers for itself.
    if (!self || (photo ? m_picStamp : m_idScanStamp) != stamp || m_customerKey != key)
        co_return;
    const QImage image = result.isFailure() ? QImage() : QImage::fromData(result.value());
    (photo ? m_picImage : m_idScanImage) = image;
    (photo ? m_picFailed : m_idScanFailed) = image.isNull();
    emit changed();
}

QCoro::Task<void> CustomerEditorController::openBanks(QWidget *context)
{
    if (!hasSavedAccount()) {
        Utils::showSnackBar(AppLocalizations::of().cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    const QString typed = text(fullname) ? text(fullname)->text().trimmed() : QString();
    const QString name = typed.isEmpty() ? m_route.accountName : typed;
    QCoro::Task<std::optional<QVariantMap>> sheet = showCustomerBanksSheet(name, effectiveAid(), context);
    co_await std::move(sheet);
}

void CustomerEditorController::openBalance() const
{
    if (!isCustomerEditor()) {
        DebtorsScope::openBalance(m_route.accountId, m_route.accountName);
        return;
    }
    DebtorsScope::openBalance(effectiveAid(), text(fullname) ? text(fullname)->text() : QString());
}

void CustomerEditorController::openStatement() const
{
    if (!isCustomerEditor()) {
        DebtorsScope::openStatement(m_route.accountId, m_route.accountName, m_route.ledgerId, m_route.subsidiaryId);
        return;
    }
    DebtorsScope::openStatement(effectiveAid(), text(fullname) ? text(fullname)->text() : QString(),
                                m_route.ledgerId == 0 ? 32 : m_route.ledgerId,
                                m_route.subsidiaryId == 0 ? 1 : m_route.subsidiaryId);
}
