/*
 * Loads, edits, checks and saves one staff user on top of the record form base class, and sends
 * the photo by a request of its own. A server record goes through applyRecord() into the text
 * controllers and members, the page changes those, and validate() and body() read them back for a
 * save. The photo is not part of body(): it goes out at once through writePhoto(), so it needs a
 * user that already has an id. Coroutines that touch members after a wait test a QPointer first,
 * because the controller may be gone by then.
 */
#include "presentation/pages/system/user_form/user_form_controller.h"

#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {
// Describes this form to the base class: its resource, its paths and its name. It is a free
// function because it makes an argument for the base class constructor, which runs before the
// members of UserFormController exist.
RecordFormKind userKind()
{
    RecordFormKind kind = RecordFormKind::of(UserFormController::kResource, QStringLiteral("/users"),
                                               [](qint64 id) { return ApiEndpoints::userFull(id); },
                                               QStringLiteral("User form"));
    // A saved user is shown as the server now holds it.
    kind.reloadsAfterSave = true;
    return kind;
}

void showFailure(const QString &text)
{
    Utils::showSnackBar(SystemFeatureController::errorText(text), SnackBarType::error);
}

std::optional<qint64> optionalId(const QVariant &value)
{
    return systemInt(value);
}

// A record's photo: its "pic" text, none when blank.
std::optional<QString> photoOf(const QVariantMap &record)
{
    const QVariant pic = record.value(QStringLiteral("pic"));
    // Only a text counts: a number in "pic" gives no photo, where a bare toString() would turn it
    // into text. Blanks alone give none either, so a photo that is set is never an empty string.
    const QString text = pic.typeId() == QMetaType::QString ? pic.toString().trimmed() : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// An unset id becomes a variant holding nullptr, which Qt's JSON conversion writes as null. The
// key therefore stays in body(), and an emptied select is sent as such instead of being left out.
QVariant idOrNull(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}
} // namespace

// Members are initialised in the order the class declares them, so m_secrets exists when
// m_password takes it as parent. The other text controllers are direct children of this object,
// and Qt's parent chain frees them all.
UserFormController::UserFormController(QObject *parent)
    : RecordFormController(userKind(), parent)
    , m_fullName(new TextController(this))
    , m_jobTitle(new TextController(this))
    , m_loginName(new TextController(this))
    , m_email(new TextController(this))
    , m_mobile(new TextController(this))
    , m_secrets(new QObject(this))
    , m_password(new TextController(m_secrets))
{
}

void UserFormController::onInit()
{
    // The user comes from the route's "userId" (a number or a numeric text).
    m_routeUserId = systemInt(Router::instance().arguments().value(QStringLiteral("userId")));
    // Runs after the id is stored, so m_routeUserId is already set whenever the base class asks
    // startTarget() for it.
    RecordFormController::onInit();
}

RecordStart UserFormController::startTarget() const
{
    return {m_routeUserId, {}};
}

// Accepts three or more ASCII letters, digits, at signs or dots and nothing else: "a.b" passes,
// "ab" is too short and "a_b" has a character outside the set. The static is built on first use,
// so the pattern is compiled once and the returned reference stays valid.
const QRegularExpression &UserFormController::loginnameRe()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9@.]{3,}$"));
    return re;
}

// Accepts eight or more ASCII characters from ! (x21) to ~ (x7E). The space is x20 and falls just
// outside, so "abcd 1234" fails in spite of its nine characters, and so do letters beyond ASCII.
const QRegularExpression &UserFormController::passwordRe()
{
    static const QRegularExpression re(QStringLiteral("^[\\x21-\\x7E]{8,}$"));
    return re;
}

const QRegularExpression &UserFormController::emailRe()
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[^<>()\\[\\]\\\\.,;:\\s@\"]+(?:\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*|\".+\")@"
        "(?:\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\]|(?:[a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,})$"));
    return re;
}

// In each row the first key that is present decides, and the break ends the search even when its
// value gives no number. With the keys aid and id, a row holding aid 40 and id 3 gives 40 alone,
// and a row with neither key gives nothing. Duplicate ids are kept.
QList<qint64> UserFormController::idsOf(const QList<QVariantMap> &rows, const QStringList &keys)
{
    QList<qint64> ids;
    for (const QVariantMap &row : rows) {
        for (const QString &key : keys) {
            if (!row.contains(key))
                continue;
            if (const std::optional<qint64> id = systemInt(row.value(key)))
                ids << *id;
            break;
        }
    }
    return ids;
}

// Chooses each row's key by the same rule as idsOf(), so an id offered from there leads back to a
// row here. With the keys aid and id, a row holding aid 40 and id 3 answers to 40 and not to 3. A
// value that gives no number is an empty optional, which never equals an id.
QVariantMap UserFormController::findRow(const QList<QVariantMap> &rows, const QStringList &keys, qint64 id)
{
    for (const QVariantMap &row : rows) {
        for (const QString &key : keys) {
            if (row.contains(key)) {
                if (systemInt(row.value(key)) == id)
                    return row;
                break;
            }
        }
    }
    return {};
}

// Goes by the file name's ending alone, in either case, and never looks at the bytes: "Me.PNG"
// gives image/png. A name with no listed ending falls through to image/jpeg, which is also how jpg
// and jpeg files get their type.
QString UserFormController::photoMimeType(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QStringLiteral(".png")))
        return QStringLiteral("image/png");
    if (name.endsWith(QStringLiteral(".gif")))
        return QStringLiteral("image/gif");
    if (name.endsWith(QStringLiteral(".webp")))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/jpeg");
}

// The bytes "abc" from "a.png" become "data:image/png;base64,YWJj". photoBytes() undoes this, so
// the page can draw a photo just sent in the same way as one read from the server.
QString UserFormController::photoDataUrl(const QByteArray &bytes, const QString &fileName)
{
    return QStringLiteral("data:") + photoMimeType(fileName) + QStringLiteral(";base64,")
           + QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> UserFormController::photoBytes(const QString &photo)
{
    // Base64 has no comma, so whatever follows the last one is the image:
    // "data:image/png;base64,YWJj" leaves "YWJj". Plain base64 has no comma at all and is taken
    // whole.
    const qsizetype comma = photo.lastIndexOf(QLatin1Char(','));
    const QString encoded = comma < 0 ? photo : photo.mid(comma + 1);
    // With this option an illegal character makes the decoding fail, where the default would skip
    // it and return damaged bytes. The page relies on the empty result to show its broken picture
    // icon.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

// Fetches the lists behind the form's selects and stores them together after the last answer, so
// the page redraws from one notify() instead of five.
QCoro::Task<void> UserFormController::loadLookups()
{
    QPointer<UserFormController> self(this);
    const LookupFailureSink failures = LookupFailureSink::current();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The five go out together; a failed one keeps its list and the form's
    // banner says why, with Retry.
    QCoro::Task<ApiResult<QVariant>> groups = repository->getList(QStringLiteral("/users/groups"));
    QCoro::Task<ApiResult<QVariant>> languages = repository->getList(QStringLiteral("/users/langs"));
    QCoro::Task<ApiResult<QVariant>> currencies = repository->getList(QStringLiteral("/currencies"));
    QCoro::Task<ApiResult<QVariant>> cashes = repository->getList(QStringLiteral("/cashes"));
    QCoro::Task<ApiResult<QVariant>> accounts = repository->getList(QStringLiteral("/ac-tables"));
    // A QCoro task starts running when it is called, not when it is awaited, so these lines only
    // collect the answers. The total wait is about that of the slowest list.
    const ApiResult<QVariant> groupsAnswer = co_await std::move(groups);
    const ApiResult<QVariant> languagesAnswer = co_await std::move(languages);
    const ApiResult<QVariant> currenciesAnswer = co_await std::move(currencies);
    const ApiResult<QVariant> cashesAnswer = co_await std::move(cashes);
    const ApiResult<QVariant> accountsAnswer = co_await std::move(accounts);
    // The controller may have been deleted during the waits. Up to here only locals kept in the
    // coroutine frame were used; every step below writes to members.
    if (!self)
        co_return;
    for (const ApiResult<QVariant> *answer :
         {&groupsAnswer, &languagesAnswer, &currenciesAnswer, &cashesAnswer, &accountsAnswer}) {
        if (answer->isFailure())
            failures.report(answer->error().messageOr(QStringLiteral("Error")));
    }
    if (groupsAnswer.isSuccess())
        m_groups = systemNormalizeMapList(groupsAnswer.value());
    if (languagesAnswer.isSuccess())
        m_languages = systemNormalizeMapList(languagesAnswer.value());
    if (currenciesAnswer.isSuccess())
        m_currencies = systemNormalizeMapList(currenciesAnswer.value());
    if (cashesAnswer.isSuccess())
        m_cashes = systemNormalizeMapList(cashesAnswer.value());
    if (accountsAnswer.isSuccess())
        m_accounts = systemNormalizeMapList(accountsAnswer.value());
    notify();
}

// The lists come first, so the names behind the record's ids are fresh when the record is shown.
// Opened for user 5, the form ends on user 5 again. Opened without a user and then saved as user
// 12, it ends blank, whereas cancel() would read user 12 again.
QCoro::Task<void> UserFormController::reload()
{
    QPointer<UserFormController> self(this);
    QCoro::Task<void> lists = lookups()->reload();
    co_await std::move(lists);
    if (!self)
        co_return;
    // Back to the user the route named: an id a save gave in between goes.
    if (m_routeUserId && *m_routeUserId > 0) {
        QCoro::Task<void> reading = loadRecord(*m_routeUserId);
        co_await std::move(reading);
    } else {
        newRecord();
    }
}

// Goes by id(), the user the form holds now, and not by the route's id, so a user created in this
// form is read again too. No member is touched after the wait, hence no QPointer.
QCoro::Task<void> UserFormController::cancel()
{
    if (const std::optional<qint64> user = id()) {
        QCoro::Task<void> reading = loadRecord(*user);
        co_await std::move(reading);
    } else {
        newRecord();
    }
}

std::optional<qint64> UserFormController::recordId(const QVariantMap &record) const
{
    return systemInt(record.value(QStringLiteral("id")));
}

// Reads the same keys that body() writes. A field added to one needs its partner in the other, or
// a save would send a value that never came from the record.
void UserFormController::applyRecord(const QVariantMap &record)
{
    // A "fullName" key wins whenever it is present, even with an empty value; "fullname" is read
    // only when that key is absent.
    const QVariant fullName = record.contains(QStringLiteral("fullName")) ? record.value(QStringLiteral("fullName"))
                                                                           : record.value(QStringLiteral("fullname"));
    m_fullName->setText(systemFieldText(fullName));
    m_jobTitle->setText(systemFieldText(record.value(QStringLiteral("jobTitle"))));
    m_loginName->setText(systemFieldText(record.value(QStringLiteral("loginname"))));
    m_email->setText(systemFieldText(record.value(QStringLiteral("email"))));
    m_mobile->setText(systemFieldText(record.value(QStringLiteral("mobile"))));
    // A password typed while another record was shown must not go out with the next save of this
    // one.
    m_password->clear();
    // A record without the key counts as enabled; otherwise merely opening and saving such a user
    // would switch the account off.
    m_enabled = !record.contains(QStringLiteral("enabled")) || systemBool(record.value(QStringLiteral("enabled")));
    m_showAlarms = systemBool(record.value(QStringLiteral("chqAlarmEnable")));
    m_onlyDefaultCurrency = systemBool(record.value(QStringLiteral("defaultCurrencyForce")));
    m_onlyOwnVouchers = systemBool(record.value(QStringLiteral("onlyViewSelfVouchers")));
    m_onlyOwnAccount = systemBool(record.value(QStringLiteral("onlyViewSelfAccount")));
    m_group = optionalId(record.value(QStringLiteral("groupId")));
    m_uiLanguage = optionalId(record.value(QStringLiteral("uiLangId")));
    m_account = optionalId(record.value(QStringLiteral("aid")));
    m_defaultCash = optionalId(record.value(QStringLiteral("defaultCashAid")));
    m_defaultCurrency = optionalId(record.value(QStringLiteral("defaultCurrency")));
    m_photo = photoOf(record);
    notify();
}

// Restores the defaults of the member initialisers: enabled on, the other four switches off, no
// ids and no photo. Unlike applyRecord() it does not call notify() itself.
void UserFormController::clearFields()
{
    m_fullName->clear();
    m_jobTitle->clear();
    m_loginName->clear();
    m_password->clear();
    m_email->clear();
    m_mobile->clear();
    m_enabled = true;
    m_showAlarms = false;
    m_onlyDefaultCurrency = false;
    m_onlyOwnVouchers = false;
    m_onlyOwnAccount = false;
    m_group.reset();
    m_uiLanguage.reset();
    m_account.reset();
    m_defaultCash.reset();
    m_defaultCurrency.reset();
    m_photo.reset();
}

// The texts are trimmed just as validate() trims them, so the text that was checked is the text
// that is sent. Unset ids are sent as null, and the photo is left out because it has requests of
// its own.
QVariantMap UserFormController::body() const
{
    QVariantMap body{
        {QStringLiteral("fullName"), m_fullName->text().trimmed()},
        {QStringLiteral("jobTitle"), m_jobTitle->text().trimmed()},
        {QStringLiteral("loginname"), m_loginName->text().trimmed()},
        {QStringLiteral("email"), m_email->text().trimmed()},
        {QStringLiteral("mobile"), m_mobile->text().trimmed()},
        {QStringLiteral("enabled"), m_enabled},
        {QStringLiteral("chqAlarmEnable"), m_showAlarms},
        {QStringLiteral("uiLangId"), idOrNull(m_uiLanguage)},
        {QStringLiteral("aid"), idOrNull(m_account)},
        {QStringLiteral("defaultCashAid"), idOrNull(m_defaultCash)},
        {QStringLiteral("groupId"), idOrNull(m_group)},
        {QStringLiteral("defaultCurrency"), idOrNull(m_defaultCurrency)},
        {QStringLiteral("defaultCurrencyForce"), m_onlyDefaultCurrency},
        {QStringLiteral("onlyViewSelfVouchers"), m_onlyOwnVouchers},
        {QStringLiteral("onlyViewSelfAccount"), m_onlyOwnAccount},
    };
    // As typed, untrimmed; an empty field leaves the password as it is.
    if (!m_password->text().isEmpty())
        body.insert(QStringLiteral("password"), m_password->text());
    return body;
}

// A new user goes to the collection's path, an existing one to the path of its id.
QString UserFormController::savePath(std::optional<qint64> user) const
{
    return user ? ApiEndpoints::userById(*user) : QStringLiteral("/users");
}

// There are three outcomes: no value means no objection, a text refuses with that message, and an
// empty text refuses without one. showSaveRefusal() depends on the last case and stays quiet on an
// empty message.
std::optional<QString> UserFormController::saveRefusal() const
{
    if (std::optional<QString> refusal = RecordFormController::saveRefusal())
        return refusal;
    // A refusal here has shown "Forbidden" already: nothing more to say.
    if (!systemWriteAllowed(kResource, isNew() ? QStringLiteral("create") : QStringLiteral("update"), kResource))
        return QString();
    return std::nullopt;
}

// The first broken rule ends the check, and each gives the same general text, so the message does
// not tell which field was wrong. Group, full name and login name are required; the e-mail is
// checked only when filled in.
std::optional<QString> UserFormController::validate() const
{
    const QString rules = AppLocalizations::of().sysUsCheckRules();
    if (m_fullName->text().trimmed().isEmpty())
        return rules;
    if (!m_group)
        return rules;
    if (!loginnameRe().match(m_loginName->text().trimmed()).hasMatch())
        return rules;
    const QString password = m_password->text();
    // An empty password passes only for an existing user, since body() then leaves it out. For a
    // new user the empty text reaches passwordRe() and fails on its minimum of eight. It is tested
    // untrimmed because it is sent untrimmed.
    if (!(password.isEmpty() && !isNew()) && !passwordRe().match(password).hasMatch())
        return rules;
    const QString email = m_email->text().trimmed();
    if (!email.isEmpty() && !emailRe().match(email).hasMatch())
        return rules;
    return std::nullopt;
}

void UserFormController::showSaveRefusal(const QString &message, bool)
{
    if (!message.isEmpty())
        showFailure(message);
}

QString UserFormController::savedMessage(bool created) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return created ? loc.sysUsCreateSuccess() : loc.sysUsSaveSuccess();
}

// The names are the draft's own and not the server's: "group" here is "groupId" in body().
// restoreDraftValues() must use the same ones. The text fields, the photo and the "Show" switch
// are not in this map.
QVariantMap UserFormController::draftValues() const
{
    return {{QStringLiteral("enabled"), m_enabled},
            {QStringLiteral("showAlarms"), m_showAlarms},
            {QStringLiteral("onlyDefaultCurrency"), m_onlyDefaultCurrency},
            {QStringLiteral("onlyOwnVouchers"), m_onlyOwnVouchers},
            {QStringLiteral("onlyOwnAccount"), m_onlyOwnAccount},
            {QStringLiteral("group"), VoucherDraft::idValue(m_group)},
            {QStringLiteral("uiLanguage"), VoucherDraft::idValue(m_uiLanguage)},
            {QStringLiteral("account"), VoucherDraft::idValue(m_account)},
            {QStringLiteral("defaultCash"), VoucherDraft::idValue(m_defaultCash)},
            {QStringLiteral("defaultCurrency"), VoucherDraft::idValue(m_defaultCurrency)}};
}

void UserFormController::restoreDraftValues(const QVariantMap &values)
{
    // A draft without this key falls back to on, while the switches below fall back to off because
    // toBool() on an invalid variant is false. These are the same defaults as in clearFields().
    m_enabled = values.value(QStringLiteral("enabled"), true).toBool();
    m_showAlarms = values.value(QStringLiteral("showAlarms")).toBool();
    m_onlyDefaultCurrency = values.value(QStringLiteral("onlyDefaultCurrency")).toBool();
    m_onlyOwnVouchers = values.value(QStringLiteral("onlyOwnVouchers")).toBool();
    m_onlyOwnAccount = values.value(QStringLiteral("onlyOwnAccount")).toBool();
    m_group = VoucherDraft::idOf(values, QStringLiteral("group"));
    m_uiLanguage = VoucherDraft::idOf(values, QStringLiteral("uiLanguage"));
    m_account = VoucherDraft::idOf(values, QStringLiteral("account"));
    m_defaultCash = VoucherDraft::idOf(values, QStringLiteral("defaultCash"));
    m_defaultCurrency = VoucherDraft::idOf(values, QStringLiteral("defaultCurrency"));
    notify();
}

QCoro::Task<void> UserFormController::pickAndUploadPhoto()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The photo is stored under the user's id, so a user not yet saved has nowhere to put it.
    if (isNew()) {
        showFailure(loc.sysUsSaveFirstForPhoto());
        co_return;
    }
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kResource) || photoBusy())
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<UserFormController> self(this);
    QCoro::Task<QStringList> picking = picker->pickFiles(
        loc.sysUsSelectPhoto(), {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                 QStringLiteral("gif"), QStringLiteral("webp")},
        false);
    const QStringList picked = co_await std::move(picking);
    // Nothing picked ends the call without a message. The QPointer is tested first, since the
    // controller may be deleted while the dialog is open.
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    QCoro::Task<void> sending = uploadPhotoFile(picked.first());
    co_await std::move(sending);
}

QCoro::Task<void> UserFormController::uploadPhotoFile(QString path)
{
    // The id is fixed here for the whole upload, because the form may show another user by the
    // time the answer arrives.
    const std::optional<qint64> user = id();
    if (!user)
        co_return;
    // The size first: a file too large is never read whole.
    if (QFileInfo(path).size() > kMaxPhotoBytes) {
        showFailure(AppLocalizations::of().sysUsPhotoTooLarge());
        co_return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return;
    // Reads one byte past the limit, 2097153 at most, so a file that has grown since the size
    // check shows itself without being read whole. A file of exactly 2097152 bytes is still
    // accepted.
    const QByteArray bytes = file.read(kMaxPhotoBytes + 1);
    file.close();
    if (bytes.size() > kMaxPhotoBytes) {
        showFailure(AppLocalizations::of().sysUsPhotoTooLarge());
        co_return;
    }
    QPointer<UserFormController> self(this);
    // The limit applies to the file and not to this text, which is about a third longer: 2097152
    // bytes become 2796204 base64 characters plus the prefix.
    const QString url = photoDataUrl(bytes, QFileInfo(path).fileName());
    const QString target = ApiEndpoints::userPhoto(*user);
    const QVariantMap body{{QStringLiteral("data"), url}};
    // The lambda captures copies of the path and the body and not this, so the send itself does
    // not depend on the controller's lifetime.
    QCoro::Task<bool> sending = writePhoto(*user, [target, body] { return ServerConnection::system()->post(target, body); });
    const bool sent = co_await std::move(sending);
    if (!self || !sent)
        co_return;
    // Only while the form still shows that user.
    if (id() == user) {
        m_photo = url;
        notify();
    }
    // Shown even when the form has moved on to another user, since the photo was stored all the
    // same.
    Utils::showSnackBar(AppLocalizations::of().sysUsPhotoSaved(), SnackBarType::success);
}

QCoro::Task<void> UserFormController::clearPhoto()
{
    const std::optional<qint64> user = id();
    if (!user || !m_photo)
        co_return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kResource))
        co_return;
    QPointer<UserFormController> self(this);
    const QString target = ApiEndpoints::userPhoto(*user);
    QCoro::Task<bool> sending = writePhoto(*user, [target] { return ServerConnection::system()->delete_(target); });
    const bool sent = co_await std::move(sending);
    if (!self || !sent)
        co_return;
    // The picture on screen may belong to another user by now, and that one must stay.
    if (id() == user) {
        m_photo.reset();
        notify();
    }
}

// Upload and removal both go through here. The callback receives the user's full record but takes
// only the photo from it; applyRecord() would overwrite unsaved edits in the other fields. When
// the form shows another user by then, nothing on it changes.
QCoro::Task<bool> UserFormController::writePhoto(qint64 user, WritePath::Send send)
{
    // The user's photo as the server holds it now, on screen for the user to judge.
    return writeBeside(std::move(send), ApiEndpoints::userFull(user), [this, user](const QVariantMap &record) {
        if (id() == user) {
            m_photo = photoOf(record);
            notify();
        }
        return PostInDoubt::Found::shown;
    }, SystemFeatureController::errorText(QString()));
}

void UserFormController::openPermissions()
{
    const std::optional<qint64> user = id();
    if (!user) {
        showFailure(AppLocalizations::of().sysUsSaveFirstForPermissions());
        return;
    }
    // The id travels under "userId", the same argument name that onInit() reads for this form.
    Router::instance().toNamed(SystemRoutes::userPermissions, QVariantMap{{QStringLiteral("userId"), *user}});
}
