/*
 * Holds the state of a customer form and moves it between the server's record and the request
 * bodies. applyMore spreads a record over the members and text controllers, then starts the
 * picture downloads; buildBody and updateBody gather the same state for saving. m_customerKey ties
 * it together: it decides whether the customer is new, forms the paths and, with a time stamp per
 * picture, lets late downloads be recognised and dropped. For a route that isn't a customer,
 * lookups are skipped and balance and statement use the route's own values.
 */
#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"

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
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QDateTime>
#include <QMimeDatabase>

namespace {
constexpr qint64 kCustomerDefaultNationality = 30;

// An unset choice becomes an explicit null rather than a left-out key. In updateBody that null
// replaces the value of the old record, which is how a cleared choice reaches the server.
QVariant customerOrNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

QVariant customerTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(text);
}

bool customerValuePresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// Only a missing or null value moves on to the next key. A key that holds an empty string ends the
// search with that empty text.
QString customerFirstText(const QVariantMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant value = record.value(QString::fromLatin1(key));
        if (customerValuePresent(value))
            return systemStr(value);
    }
    return {};
}

// A picture or an ID scan on its way, as the form's write path names it.
const QString kPictureWrite = QStringLiteral("picture");

qint64 customerNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The customer's fields that AccountEditorController keeps.
bool customerSharedField(int field)
{
    return field == CustomerEditorController::fullname || field == CustomerEditorController::mobile;
}
} // namespace

// The list is indexed by Field, so its order must match the enum: fullname is 0, mobile 7,
// payLimit 13. An index past the end, such as fieldCount, gives an empty string.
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

// The base class is initialised first and reads route.accountId, so moving the route into m_route
// afterwards is harmless.
CustomerEditorController::CustomerEditorController(CustomerAccountRoute route, QObject *parent)
    : AccountEditorController(QStringLiteral("DebtorsAccountDetails"), route.accountId, parent)
    , m_route(std::move(route))
{
    for (int i = 0; i < fieldCount; ++i) {
        // Full name and mobile reuse the base class's controllers, so both classes read and write
        // the same text. Each pass appends exactly one entry, which keeps the list index equal to
        // the Field value.
        TextController *field = i == fullname ? nameCtrl() : i == mobile ? mobileCtrl() : new TextController(this);
        m_fields << QPointer<TextController>(field);
    }
}

void CustomerEditorController::onClose()
{
    AccountEditorController::onClose();
    for (int i = 0; i < fieldCount; ++i) {
        // The shared controllers are left to the base class; deleting them here too would take
        // them away from their owner. The null check covers a field that is already destroyed.
        if (!customerSharedField(i) && m_fields.at(i))
            m_fields.at(i)->deleteLater();
    }
}

// Any one of three signs is enough: entity type 321, the pair 32 and 1, or no account yet. A route
// with entity type 324, ledger 32, subsidiary 4 and account 57 matches none of them and gets only
// balance and statement.
bool CustomerEditorController::isCustomerEditor() const
{
    return m_route.entityType == 321 || (m_route.ledgerId == 32 && m_route.subsidiaryId == 1) || m_route.accountId == 0;
}

std::optional<qint64> CustomerEditorController::recordId(const QVariantMap &record) const
{
    if (const std::optional<qint64> id = AccountEditorController::recordId(record))
        return id;
    return systemInt(record.value(QStringLiteral("number")));
}

// Depends on the record's key and not on the route's accountId, so the form counts as new until
// applyMore has stored a key. A key of blanks alone also counts as new.
bool CustomerEditorController::isNew() const
{
    return !m_customerKey || m_customerKey->trimmed().isEmpty();
}

QString CustomerEditorController::openingDate() const
{
    return customerFirstText(m_record, {"createdAt", "openingDate", "openDate", "regDate"});
}

QString CustomerEditorController::openedBy() const
{
    return customerFirstText(m_record, {"createdByUserId", "openUserId", "createdBy", "regUser", "userName"});
}

// The typed name comes first, so the header follows the form before it is saved. With an empty
// name field a new customer gets the create title; a saved one gets the route's name or, failing
// that, its number, such as "#57" for account 57.
QString CustomerEditorController::headerName() const
{
    const QString name = nameCtrl()->text().trimmed();
    if (!name.isEmpty())
        return name;
    if (isNew())
        return AppLocalizations::of().homeCreateCustomer();
    return m_route.accountName.isEmpty() ? QStringLiteral("#") + QString::number(m_route.accountId)
                                         : m_route.accountName;
}

// This and the setters below go through assign, which emits changed even if the value stays the
// same.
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

void CustomerEditorController::setBirthDate(const QString &value)
{
    assign(m_birthDate, value);
}

void CustomerEditorController::setIdExpireDate(const QString &value)
{
    assign(m_idExpireDate, value);
}

QString CustomerEditorController::recordPath() const
{
    return ApiEndpoints::customerByNumber(m_customerKey.value_or(QString()));
}

QString CustomerEditorController::byAccountPath(qint64 accountId) const
{
    return ApiEndpoints::customerByAccount(accountId);
}

// A route can carry an explicit 0, which the binding's defaults don't replace. Here 0 becomes
// ledger 32, and below it becomes subsidiary 1.
qint64 CustomerEditorController::statementLedgerId() const
{
    return m_route.ledgerId == 0 ? 32 : m_route.ledgerId;
}

qint64 CustomerEditorController::statementSubsidiaryId() const
{
    return m_route.subsidiaryId == 0 ? 1 : m_route.subsidiaryId;
}

AccountEditorTexts CustomerEditorController::texts() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Filled by position. The entries are all texts, so two swapped ones would still compile and
    // show the wrong message.
    return {loc.cuSaveFirst(),      loc.cuCreateOk(),       loc.infoUpdated(), loc.homeCreateFailed(),
            loc.homeCreateFailed(), loc.cuDeleteConfirm(), loc.cuDeleteOk(),  loc.cuDeleteFailed(),
            loc.infoUpdated(),      loc.infoUpdated()};
}

QCoro::Task<void> CustomerEditorController::loadLookups()
{
    // Another account kind shows only its balance and statement.
    if (!isCustomerEditor())
        co_return;
    // The editor can be closed while the lookups are on their way. Results therefore stay in
    // locals, and members are touched only after self is checked.
    QPointer<CustomerEditorController> self(this);
    // The three lookups run together.
    QCoro::Task<QList<LookupItem>> groups = DebtorsScope::loadGroups();
    QCoro::Task<QList<LookupItem>> countries = ExchangeScope::loadCountries();
    QCoro::Task<QList<LookupItem>> cities = ExchangeScope::loadCities();
    // The tasks were already started above, so awaiting them one after another takes about as long
    // as the slowest, not the sum.
    QList<LookupItem> groupItems = co_await std::move(groups);
    QList<LookupItem> countryItems = co_await std::move(countries);
    QList<LookupItem> cityItems = co_await std::move(cities);
    if (!self)
        co_return;
    m_groups = std::move(groupItems);
    m_countries = std::move(countryItems);
    m_cities = std::move(cityItems);
}

QString CustomerEditorController::nameOf(const QVariantMap &record) const
{
    // "name" is used only if "fullname" is missing or null; an empty "fullname" is taken as it is.
    const QVariant full = record.value(QStringLiteral("fullname"));
    return systemStr(customerValuePresent(full) ? full : record.value(QStringLiteral("name")));
}

// The whole record is kept because updateBody later sends back the keys that the form doesn't
// show.
void CustomerEditorController::applyMore(const QVariantMap &record)
{
    m_record = record;
    const QString id = systemStr(record.value(QStringLiteral("id")));
    const QString number = systemStr(record.value(QStringLiteral("number")));
    // The id wins over the number. A record with neither leaves the key unset, and isNew stays
    // true.
    const QString key = id.isEmpty() ? number : id;
    m_customerKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    const auto integer = [&record](const char *key) { return systemInt(record.value(QString::fromLatin1(key))); };
    m_custType = integer("custType").value_or(0);
    m_idType = integer("idType").value_or(0);
    m_nationality = integer("nationality").value_or(kCustomerDefaultNationality);
    m_idIssuedFrom = integer("idIssuedFrom");
    // Both spellings are accepted when reading; buildBody writes only "addCounteryId".
    static const QStringList countryKeys{QStringLiteral("addCounteryId"), QStringLiteral("addCountryId")};
    m_addCountryId = systemInt(systemFirstPresent(record, countryKeys));
    m_addCityId = integer("addCityId");
    m_discountId = integer("discountId");
    m_payLimitMode = integer("payLimitMode").value_or(0);
    for (int i = 0; i < fieldCount; ++i) {
        // Full name and mobile are skipped because the base class keeps those two fields.
        if (!customerSharedField(i) && m_fields.at(i))
            m_fields.at(i)->setText(systemStr(record.value(fieldKey(Field(i)))));
    }
    m_birthDate = systemStr(record.value(QStringLiteral("birthDate")));
    m_idExpireDate = systemStr(record.value(QStringLiteral("idExpireDate")));
    // Any of the three is enough: either flag, or a non-empty "pic".
    m_hasPic = systemBool(record.value(QStringLiteral("hasPic"))) || systemBool(record.value(QStringLiteral("hasPicture")))
               || !systemStr(record.value(QStringLiteral("pic"))).isEmpty();
    m_hasIdScan = systemBool(record.value(QStringLiteral("hasIdScan")))
                  || !systemStr(record.value(QStringLiteral("idScan"))).isEmpty();
    // New stamps make downloads still running for the previous record outdated, so fetchImage
    // discards their results.
    m_picStamp = customerNowMs();
    m_idScanStamp = m_picStamp;
    // Must stay last: the downloads read the key, the two flags and the stamps set above.
    fetchImages();
}

void CustomerEditorController::resetMore()
{
    m_record.clear();
    // Clearing the key makes the form new again and also makes fetchImage drop a download still
    // under way, since its key no longer matches.
    m_customerKey.reset();
    m_custType = 0;
    m_idType = 0;
    m_payLimitMode = 0;
    m_nationality = kCustomerDefaultNationality;
    m_idIssuedFrom.reset();
    m_addCountryId.reset();
    m_addCityId.reset();
    m_discountId.reset();
    for (int i = 0; i < fieldCount; ++i) {
        if (!customerSharedField(i) && m_fields.at(i))
            m_fields.at(i)->clear();
    }
    m_birthDate.clear();
    m_idExpireDate.clear();
    m_hasPic = false;
    m_hasIdScan = false;
    m_picImage = QImage();
    m_idScanImage = QImage();
    m_picFailed = false;
    m_idScanFailed = false;
}

QString CustomerEditorController::checkMore() const
{
    // The limit is checked in mode 1 only. In other modes unreadable text passes here and
    // buildBody sends it as null.
    if (m_payLimitMode != 1 || !text(payLimit))
        return {};
    const QString limit = text(payLimit)->text().trimmed();
    // An empty limit is accepted, so the mode can be saved without an amount.
    if (limit.isEmpty() || readTypedNumber(limit))
        return {};
    const AppLocalizations &loc = AppLocalizations::of();
    return loc.numberUnreadable(loc.dcPayLimit());
}

QVariantMap CustomerEditorController::buildBody() const
{
    const auto trimmed = [this](Field field) { return text(field) ? text(field)->text().trimmed() : QString(); };
    // An unreadable limit never gets here in "Amount limit" mode (checkMore).
    const std::optional<double> limit = readTypedNumber(trimmed(payLimit));
    QVariantMap body{
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("custType"), m_custType},
        {QStringLiteral("idType"), m_idType},
        {QStringLiteral("nationality"), m_nationality.value_or(kCustomerDefaultNationality)},
        {QStringLiteral("idIssuedFrom"), customerOrNull(m_idIssuedFrom)},
        {QStringLiteral("addCounteryId"), customerOrNull(m_addCountryId)},
        {QStringLiteral("addCityId"), customerOrNull(m_addCityId)},
        {QStringLiteral("discountId"), customerOrNull(m_discountId)},
        {QStringLiteral("payLimitMode"), m_payLimitMode},
        {QStringLiteral("payLimit"), limit ? QVariant(*limit) : QVariant::fromValue(nullptr)},
        {QStringLiteral("activesms"), activeSms()},
        {QStringLiteral("birthDate"), customerTextOrNull(m_birthDate)},
        {QStringLiteral("idExpireDate"), customerTextOrNull(m_idExpireDate)},
    };
    for (int i = 0; i < fieldCount; ++i) {
        // payLimit is already in the body as a number or null; inserting its text here would
        // overwrite that. The other fields go as trimmed strings, and an empty one stays an empty
        // string, unlike the two dates, which become null.
        if (Field(i) != payLimit)
            body.insert(fieldKey(Field(i)), trimmed(Field(i)));
    }
    return body;
}

QVariantMap CustomerEditorController::updateBody() const
{
    // The record as received, overwritten by the form.
    QVariantMap merged = m_record;
    // Inserting a map replaces equal keys, so form values win and record keys unknown to the form
    // survive.
    merged.insert(buildBody());
    const QString key = m_customerKey.value_or(QString());
    bool numeric = false;
    const qlonglong asNumber = key.toLongLong(&numeric);
    merged.insert(QStringLiteral("number"), key);
    // A key that reads as a whole number goes out as a number, any other as text: "1042" becomes
    // 1042, while "C-7" stays "C-7".
    merged.insert(QStringLiteral("id"), numeric ? QVariant(asNumber) : QVariant(key));
    merged.insert(QStringLiteral("accountStatus"), isActive());
    return merged;
}

bool CustomerEditorController::uploading() const
{
    // Photo and ID scan run under the same write name, so this is true during either upload.
    return writes()->runningName() == kPictureWrite;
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
    if (isNew()) {
        Utils::showSnackBar(loc.cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    // Checked before the file dialog opens, so nobody picks a file while another write of this
    // form is running.
    if (writes()->busy())
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<CustomerEditorController> self(this);
    const QString title = photo ? loc.dcUploadPhoto() : loc.dcUploadIdScan();
    const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")};
    QCoro::Task<QStringList> picking = picker->pickFiles(title, images, false);
    const QStringList picked = co_await std::move(picking);
    // The dialog can stay open for long, so the state is checked again: the editor may be gone,
    // the choice cancelled, or the form reset to a new customer.
    if (!self || picked.isEmpty() || picked.first().isEmpty() || isNew() || !m_customerKey)
        co_return;
    const QString filePath = picked.first();
    MultipartForm form;
    MultipartForm::File file;
    file.field = QStringLiteral("file");
    // Only the part after the last slash is sent as the name: "/home/u/scan.png" gives "scan.png".
    file.fileName = filePath.section(QLatin1Char('/'), -1);
    file.path = filePath;
    file.contentType = QMimeDatabase().mimeTypeForFile(filePath).name().toLatin1();
    form.files.append(file);
    // A copy, because m_customerKey can change while the upload runs. The path, the look-up and
    // the comparison afterwards all use the customer that was on the form when the file was
    // picked.
    const QString key = *m_customerKey;
    const QString path = photo ? ApiEndpoints::customerPic(key) : ApiEndpoints::customerIdScan(key);
    WritePath::Write write;
    write.name = kPictureWrite;
    write.send = [path, form] { return ServerConnection::system()->uploadMultipart(path, form); };
    write.lookUp = [this, photo, key] { return lookUpPicture(photo, key); };
    write.fallback = loc.homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> sending = writes()->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(sending);
    // Without an answer the flags, stamps and pictures stay as they were, and no success message
    // is shown.
    if (!self || !answer)
        co_return;
    // Another customer on the form now: its pictures are its own.
    if (m_customerKey == key) {
        (photo ? m_hasPic : m_hasIdScan) = true;
        (photo ? m_picStamp : m_idScanStamp) = customerNowMs();
        // The flag and the new stamp are already set, so listeners see that a picture exists, and
        // fetchImage downloads with the new stamp.
        emit changed();
        fireAndForget(fetchImage(photo));
    }
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
}

QCoro::Task<PostInDoubt::Found> CustomerEditorController::lookUpPicture(bool photo, QString key)
{
    // The picture the server holds now, on screen for the user to judge;
    // none there: the upload was not taken.
    QPointer<CustomerEditorController> self(this);
    const qint64 stamp = customerNowMs();
    const QString path = photo ? ApiEndpoints::customerPic(key) : ApiEndpoints::customerIdScan(key);
    // The local shared pointer keeps the repository alive until the download has finished.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QByteArray>> download = repository->downloadBytes(path, {{QStringLiteral("t"), stamp}}, FileKind::picture);
    const ApiResult<QByteArray> result = co_await std::move(download);
    if (result.isFailure()) {
        // Only a 404 proves that there is no picture. Any other failure leaves the question open
        // and is passed on as a failed look-up.
        if (result.error().statusCode == 404)
            co_return PostInDoubt::Found::notTaken;
        co_return PostInDoubt::lookUpFailed(result.error());
    }
    if (self && m_customerKey == key) {
        (photo ? m_hasPic : m_hasIdScan) = true;
        (photo ? m_picStamp : m_idScanStamp) = stamp;
        // Data that can't be decoded gives a null image, which sets the failed flag. The stamp
        // stored just before makes an older fetch drop its result instead of overwriting this
        // image.
        const QImage image = QImage::fromData(result.value());
        (photo ? m_picImage : m_idScanImage) = image;
        (photo ? m_picFailed : m_idScanFailed) = image.isNull();
        emit changed();
    }
    co_return PostInDoubt::Found::shown;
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
    // Key and stamp are remembered before the wait and compared afterwards. If a fetch starts with
    // stamp 1000 and an upload sets 2000 meanwhile, the first result is ignored and the picture
    // fetched with 2000 stays.
    const qint64 stamp = photo ? m_picStamp : m_idScanStamp;
    const QString path = photo ? ApiEndpoints::customerPic(key) : ApiEndpoints::customerIdScan(key);
    // The stamp is also part of the query, so a replaced picture is requested under a different
    // address than the old one.
    const QVariantMap query{{QStringLiteral("t"), stamp}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QByteArray>> download = repository->downloadBytes(path, query, FileKind::picture);
    const ApiResult<QByteArray> result = co_await std::move(download);
    // A newer stamp (another upload, another record) answers for itself.
    if (!self || (photo ? m_picStamp : m_idScanStamp) != stamp || m_customerKey != key)
        co_return;
    // A failed download and undecodable data end alike: a null image and the failed flag set. A
    // good image clears the flag.
    const QImage image = result.isFailure() ? QImage() : QImage::fromData(result.value());
    (photo ? m_picImage : m_idScanImage) = image;
    (photo ? m_picFailed : m_idScanFailed) = image.isNull();
    emit changed();
}

QCoro::Task<void> CustomerEditorController::openBanks(QWidget *context)
{
    // The banks sheet works by account, so this asks for a saved account rather than for a
    // customer key, as the uploads do.
    if (!hasSavedAccount()) {
        Utils::showSnackBar(AppLocalizations::of().cuSaveFirst(), SnackBarType::error);
        co_return;
    }
    const QString typed = nameCtrl()->text().trimmed();
    const QString name = typed.isEmpty() ? m_route.accountName : typed;
    QCoro::Task<std::optional<QVariantMap>> sheet = showCustomerBanksSheet(name, accountAid(), context);
    co_await std::move(sheet);
}

void CustomerEditorController::openBalance() const
{
    // Another account kind has no record here: the route names the account.
    if (!isCustomerEditor()) {
        DebtorsScope::openBalance(m_route.accountId, m_route.accountName);
        return;
    }
    AccountEditorController::openBalance();
}

void CustomerEditorController::openStatement() const
{
    // Here the route's ledger and subsidiary go out unchanged, without the replacement of 0 made
    // in statementLedgerId and statementSubsidiaryId.
    if (!isCustomerEditor()) {
        DebtorsScope::openStatement(m_route.accountId, m_route.accountName, m_route.ledgerId, m_route.subsidiaryId);
        return;
    }
    AccountEditorController::openStatement();
}
