/*
 * Drives the form that creates or edits a currency, supplying the fields, checks and request body
 * on top of RecordFormController. The flag has two sources that exclude each other: the id of an
 * existing flag, which travels in the record's body, or a picked PNG file, which is uploaded
 * separately after the save because the upload address needs the record's id. Choosing one source
 * clears the other. Coroutines that touch members after a wait first check through a QPointer that
 * the controller still exists.
 */
#include "presentation/pages/system/create_currency/create_currency_controller.h"

#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "core/container/app_plugins.h"
#include "file_picker_plugin.h"
#include "presentation/pages/system/common/system_currency_types.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_flags.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QFileInfo>
#include <QPointer>

namespace {
RecordFormKind catalogueKind()
{
    RecordFormKind kind = RecordFormKind::of(QStringLiteral("currencies"), QStringLiteral("/allcurrencies"),
                                               [](qint64 id) { return ApiEndpoints::allCurrencyById(id); },
                                               QStringLiteral("Currency catalogue editor"));
    // The row comes whole with the route, never by a number.
    return kind;
}

void showFailure(const QString &text)
{
    Utils::showSnackBar(SystemFeatureController::errorText(text), SnackBarType::error);
}
} // namespace

CreateCurrencyController::CreateCurrencyController(QObject *parent)
    : RecordFormController(catalogueKind(), parent)
    , m_name(new TextController(this))
    , m_symbol(new TextController(this))
{
}

// The row is taken from the route before the base onInit() runs, so that call already finds the
// start row and the edit flag set. A row without a usable id is kept as the start row but does not
// count as opened for edit.
void CreateCurrencyController::onInit()
{
    const QVariant row = Router::instance().arguments().value(QStringLiteral("currency"));
    if (row.typeId() == QMetaType::QVariantMap) {
        m_startRow = row.toMap();
        m_openedForEdit = systemInt(m_startRow->value(QStringLiteral("id"))).has_value();
    }
    RecordFormController::onInit();
}

void CreateCurrencyController::setCurrencyType(int type)
{
    assign(m_currencyType, type);
}

// Reads flag ids out of a loosely typed answer. Anything that is not a list gives an empty result;
// within a list, numbers are truncated and strings parsed, and an item that yields no id is
// dropped without an error. Order and duplicates are kept.
QList<qint64> CreateCurrencyController::parseFlags(const QVariant &body)
{
    QList<qint64> ids;
    if (body.typeId() == QMetaType::QString || !body.canConvert<QVariantList>())
        return ids;
    for (const QVariant &item : systemTypedList<QVariant>(body)) {
        if (systemIsNumber(item)) {
            if (const std::optional<qint64> id = systemTruncate(item))
                ids << *id;
        } else if (item.typeId() == QMetaType::QString) {
            if (const std::optional<qint64> id = systemInt(item))
                ids << *id;
        }
    }
    return ids;
}

// The failure sink is fetched before the wait, so a failure is reported to the sink that was
// current when this load began.
QCoro::Task<void> CreateCurrencyController::loadLookups()
{
    QPointer<CreateCurrencyController> self(this);
    const LookupFailureSink failures = LookupFailureSink::current();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getList(QStringLiteral("/allcurrencies/flags"));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // A failed list leaves only the clearing entry; the banner says why.
    if (result.isFailure())
        failures.report(result.error().messageOr(QStringLiteral("Error")));
    // A failed load empties the ids instead of keeping the earlier ones, and listeners are
    // notified either way.
    m_flagIds = result.isSuccess() ? parseFlags(result.value()) : QList<qint64>();
    notify();
}

QCoro::Task<void> CreateCurrencyController::reload()
{
    QCoro::Task<void> loading = lookups()->reload();
    co_await std::move(loading);
}

std::optional<qint64> CreateCurrencyController::recordId(const QVariantMap &record) const
{
    return systemInt(record.value(QStringLiteral("id")));
}

void CreateCurrencyController::applyRecord(const QVariantMap &record)
{
    const QString persian = systemStr(record.value(QStringLiteral("currencyFa")));
    // The Persian name wins; the plain currency name fills the field only when the Persian one is
    // empty.
    m_name->setText(persian.isEmpty() ? systemStr(record.value(QStringLiteral("currency"))) : persian);
    m_symbol->setText(systemStr(record.value(QStringLiteral("symbol"))));
    m_currencyType = systemCurrencyType(record.value(QStringLiteral("cryType")));
    // A record's own id serves as its flag id: record 12 starts with flag 12 selected, and body()
    // sends flagId 12 unless another flag or a file is chosen.
    m_selectedFlagId = recordId(record);
    m_pickedFlagPath.reset();
    const QString url = systemFlagUrl(id());
    m_flagPreview = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
    notify();
}

// Does not call notify(), unlike applyRecord(), so a new caller has to see to that itself.
void CreateCurrencyController::clearFields()
{
    m_name->clear();
    m_symbol->clear();
    m_currencyType = 0;
    m_selectedFlagId.reset();
    m_pickedFlagPath.reset();
    m_flagPreview.reset();
}

// Dropping the picked file first is what lets the chosen id into body(). An empty flagId is
// allowed and leaves the record without a flagId entry.
void CreateCurrencyController::pickFlag(std::optional<qint64> flagId)
{
    m_pickedFlagPath.reset();
    m_selectedFlagId = flagId;
    const QString url = systemFlagUrl(flagId);
    m_flagPreview = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
    notify();
}

QCoro::Task<void> CreateCurrencyController::pickFlagFile()
{
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<CreateCurrencyController> self(this);
    QCoro::Task<QStringList> picking =
        picker->pickFiles(AppLocalizations::of().sysCreateCurrencyFlag(), {QStringLiteral("png")}, false);
    const QStringList picked = co_await std::move(picking);
    // An empty list means nothing was picked; the present flag then stays as it is.
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    acceptFlagFile(picked.first());
}

// Both checks come before any assignment, so a refused file leaves the earlier choice and its
// preview in place. The ending is compared in lower case, so "FLAG.PNG" passes, and a file of
// exactly kMaxFlagBytes is still accepted.
bool CreateCurrencyController::acceptFlagFile(const QString &path)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!path.toLower().endsWith(QStringLiteral(".png"))) {
        showFailure(loc.sysCreateCurrencyFlagPng());
        return false;
    }
    // The size is read from the file system; the bytes go only with the upload.
    if (QFileInfo(path).size() > kMaxFlagBytes) {
        showFailure(loc.sysCreateCurrencyFlagTooLarge());
        return false;
    }
    m_pickedFlagPath = path;
    m_selectedFlagId.reset();
    m_flagPreview = path;
    notify();
    return true;
}

// The form has one name field, so the same trimmed name goes out under both keys.
QVariantMap CreateCurrencyController::body() const
{
    const QString name = m_name->text().trimmed();
    QVariantMap body{
        {QStringLiteral("currencyFa"), name},
        {QStringLiteral("currency"), name},
        {QStringLiteral("symbol"), m_symbol->text().trimmed()},
        {QStringLiteral("cryType"), m_currencyType},
    };
    // With a picked file the key is left out entirely, since the flag then comes from the upload.
    if (m_selectedFlagId && !m_pickedFlagPath)
        body.insert(QStringLiteral("flagId"), *m_selectedFlagId);
    return body;
}

// Returns the first problem, or nothing when the form can be saved. It trims just as body() does,
// so what is checked is what is sent. A symbol of exactly kMaxSymbolLength passes; the length
// counts UTF-16 units, not visible characters.
std::optional<QString> CreateCurrencyController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QString symbol = m_symbol->text().trimmed();
    if (m_name->text().trimmed().isEmpty() || symbol.isEmpty())
        return loc.requiredField();
    if (symbol.size() > kMaxSymbolLength)
        return loc.sysCreateCurrencySymbolMax();
    return std::nullopt;
}

void CreateCurrencyController::showSaveRefusal(const QString &message, bool)
{
    showFailure(message);
}

// Gives the picked path as a plain value, which afterSave() reads from its input and not from the
// member; an empty variant means there is no upload to do.
QVariant CreateCurrencyController::afterSaveInput() const
{
    return m_pickedFlagPath ? QVariant(*m_pickedFlagPath) : QVariant();
}

// Uploads the picked flag for a saved record. An empty result means there is nothing to report; a
// text is the failure message, already shown to the user.
QCoro::Task<std::optional<QString>> CreateCurrencyController::afterSave(qint64 id, QVariant input)
{
    const QString path = input.toString();
    if (path.isEmpty())
        co_return std::nullopt;
    QPointer<CreateCurrencyController> self(this);
    MultipartForm form;
    MultipartForm::File file;
    file.field = QStringLiteral("file");
    // The uploaded file is named after the record, whatever it was called on disk: id 42 gives
    // "42.png".
    file.fileName = QString::number(id) + QStringLiteral(".png");
    file.path = path;
    form.files.append(file);
    const QString target = ApiEndpoints::allCurrencyFlag(id);
    WritePath::Write write;
    // Target and form are captured by value because the write path runs this later, and the
    // connection is asked for only at the moment of sending.
    write.send = [target, form] { return ServerConnection::system()->uploadMultipart(target, form); };
    // The flag list read again, the preview beside it: the user judges.
    write.lookUp = [this] { return WritePath::shownAfter(lookups()->reload()); };
    write.fallback = SystemFeatureController::errorText(QString());
    QCoro::Task<WritePath::Outcome> sending = writes()->run(std::move(write));
    // Only an upload that was sent and failed goes on to the message below; a destroyed
    // controller, an unsent upload and a success all end without one.
    const WritePath::Outcome done = co_await std::move(sending);
    // Not sent (the user looked a lost one up): the record's save stands alone.
    if (!self || !done.sent || done.ok())
        co_return std::nullopt;
    // Its error snack bar stays: no "saved" over it.
    showFailure(done.failure);
    co_return done.failure;
}

// An edit needs no warning here, because its record already has an id to upload to.
void CreateCurrencyController::applySaveAnswer(const QVariant &answer, bool created)
{
    // A create answered without an id leaves nowhere to upload the picked flag to.
    if (created && !answeredId(answer) && m_pickedFlagPath)
        showFailure(AppLocalizations::of().sysCreateCurrencyFlagNotUploaded());
}

QString CreateCurrencyController::savedMessage(bool) const
{
    return AppLocalizations::of().sysCreateCurrencySaved();
}
