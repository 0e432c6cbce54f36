/*
 * Connects the company profile form and its logo to the server. applyRecord fills the fields and
 * the logo from a loaded record, body collects the fields for a save, and saveRefusal and validate
 * can hold that save back. The logo travels apart from the form: pickLogo leads through
 * uploadLogoFromPath to uploadLogo, and both uploadLogo and deleteLogo send through writeLogo and
 * change m_logo once the server has accepted. Fields and keys are paired by index, so m_fields
 * must follow the order of fieldKeys.
 */
#include "presentation/pages/system/company_profile/company_profile_controller.h"

#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QFile>
#include <QPointer>

namespace {
const QString kCpProfilePath = QStringLiteral("/company/profile");
const QString kCpLogoPath = QStringLiteral("/company/logo");
// The profile is one record: it stands under this id so a save changes it.
constexpr qint64 kCpProfileId = 1;

RecordFormKind profileFormKind()
{
    // The id is ignored when the record's path is built, since there is one profile at one fixed
    // path.
    RecordFormKind kind = RecordFormKind::of(CompanyProfileController::kResource, kCpProfilePath,
                                               [](qint64) { return kCpProfilePath; }, QStringLiteral("Company profile"));
    kind.reloadsAfterSave = true;
    return kind;
}

void showProfileFailure(const QString &text)
{
    Utils::showSnackBar(SystemFeatureController::errorText(text), SnackBarType::error);
}

// A profile's logo: its "logo" text, none when blank.
std::optional<QString> logoOf(const QVariantMap &record)
{
    // A value that is not text counts as no logo instead of being converted.
    const QVariant logo = record.value(QStringLiteral("logo"));
    const QString text = logo.typeId() == QMetaType::QString ? logo.toString().trimmed() : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Saving the form, uploading a logo and deleting it all ask for the same permission.
bool profileWriteAllowed()
{
    return systemWriteAllowed(CompanyProfileController::kResource, QStringLiteral("update"),
                              CompanyProfileController::kMenuKey);
}
} // namespace

CompanyProfileController::CompanyProfileController(QObject *parent)
    : RecordFormController(profileFormKind(), parent)
{
    // One text controller is made per key, in key order; field, applyRecord and body rely on this
    // pairing.
    for (qsizetype i = 0; i < fieldKeys().size(); ++i)
        m_fields << new TextController(this);
}

const QStringList &CompanyProfileController::fieldKeys()
{
    static const QStringList keys{
        QStringLiteral("faName"),     QStringLiteral("enName"),      QStringLiteral("manager"),
        QStringLiteral("faFunction"), QStringLiteral("enFunction"),  QStringLiteral("appTitle"),
        QStringLiteral("faSlogan"),   QStringLiteral("enSlogan"),    QStringLiteral("workLicence"),
        QStringLiteral("economicCode"), QStringLiteral("nationalCode"), QStringLiteral("postbox"),
        QStringLiteral("faAddress"),  QStringLiteral("enAddress"),   QStringLiteral("phone"),
        QStringLiteral("mobile"),     QStringLiteral("fax"),         QStringLiteral("email"),
        QStringLiteral("website"),    QStringLiteral("botToken"),    QStringLiteral("adminChatId"),
        QStringLiteral("sysLang"),
    };
    return keys;
}

TextController *CompanyProfileController::field(const QString &key) const
{
    // An unknown key gives nullptr, so a caller must use a key from fieldKeys or test the result.
    const qsizetype at = fieldKeys().indexOf(key);
    return at < 0 ? nullptr : m_fields.value(at);
}

std::optional<QString> CompanyProfileController::startPath() const
{
    return kCpProfilePath;
}

std::optional<qint64> CompanyProfileController::recordId(const QVariantMap &) const
{
    return kCpProfileId;
}

void CompanyProfileController::applyRecord(const QVariantMap &record)
{
    // A key missing from the record empties its field, so no text of an earlier record stays
    // behind.
    for (qsizetype i = 0; i < fieldKeys().size(); ++i)
        m_fields.at(i)->setText(systemFieldText(record.value(fieldKeys().at(i))));
    m_logo = logoOf(record);
    // From here on validate can let a save through; before the first record arrives, blank fields
    // could otherwise overwrite the server's profile.
    m_loaded = true;
    notify();
}

void CompanyProfileController::clearFields()
{
    for (TextController *text : m_fields)
        text->clear();
}

QCoro::Task<void> CompanyProfileController::reload()
{
    QCoro::Task<void> loading = loadRecord(kCpProfileId);
    co_await std::move(loading);
}

QVariantMap CompanyProfileController::body() const
{
    QVariantMap body;
    // Every key is sent, emptied fields as empty text. The logo is left out because it has its own
    // calls.
    for (qsizetype i = 0; i < fieldKeys().size(); ++i)
        body.insert(fieldKeys().at(i), m_fields.at(i)->text().trimmed());
    return body;
}

std::optional<QString> CompanyProfileController::saveRefusal() const
{
    // The gate tells "Forbidden" itself: an empty refusal says nothing more.
    if (!profileWriteAllowed())
        return QString();
    return RecordFormController::saveRefusal();
}

std::optional<QString> CompanyProfileController::validate() const
{
    // The first field is "faName", so putting another key first in fieldKeys would move the
    // requirement to that field. A form that has not loaded is refused with the same message.
    if (!m_loaded || m_fields.first()->text().trimmed().isEmpty())
        return AppLocalizations::of().requiredField();
    return std::nullopt;
}

void CompanyProfileController::showSaveRefusal(const QString &message, bool)
{
    // Empty means the permission gate has already told the user; passing it on would show a second
    // message, "Error".
    if (!message.isEmpty())
        showProfileFailure(message);
}

QString CompanyProfileController::savedMessage(bool) const
{
    return AppLocalizations::of().sysCompanySaveSuccess();
}

// The ending of the name alone decides; the file's content is not looked at.
QString CompanyProfileController::logoMimeType(const QString &path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QStringLiteral(".png")))
        return QStringLiteral("image/png");
    if (lower.endsWith(QStringLiteral(".gif")))
        return QStringLiteral("image/gif");
    if (lower.endsWith(QStringLiteral(".webp")))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/jpeg");
}

QCoro::Task<void> CompanyProfileController::pickLogo()
{
    // A write still running on the path ends the request before the picker opens.
    if (logoUploading())
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    QPointer<CompanyProfileController> self(this);
    QCoro::Task<QStringList> picking =
        picker->pickFiles(AppLocalizations::of().sysCompanySelectImage(),
                          {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                           QStringLiteral("webp"), QStringLiteral("bmp")},
                          false);
    const QStringList picked = co_await std::move(picking);
    // The page may have closed while the picker was open, so self is tested before the upload uses
    // this object.
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    QCoro::Task<void> uploading = uploadLogoFromPath(picked.first());
    co_await std::move(uploading);
}

QCoro::Task<void> CompanyProfileController::uploadLogoFromPath(QString path)
{
    // Checked before the file is read, and again in uploadLogo, which can also be called directly.
    if (!profileWriteAllowed())
        co_return;
    QFile file(path);
    // Read no further than one byte past the limit.
    if (!file.open(QIODevice::ReadOnly)) {
        // The empty text is shown as "Error".
        showProfileFailure(QString());
        co_return;
    }
    // The extra byte tells a file at the limit from a larger one: 2097152 bytes pass, while
    // anything larger yields 2097153 and is refused without being read whole.
    const QByteArray bytes = file.read(kMaxLogoBytes + 1);
    if (bytes.size() > kMaxLogoBytes) {
        showProfileFailure(AppLocalizations::of().sysCompanyLogoTooLarge());
        co_return;
    }
    const QString dataUrl = QStringLiteral("data:") + logoMimeType(path) + QStringLiteral(";base64,")
                            + QString::fromLatin1(bytes.toBase64());
    QCoro::Task<void> uploading = uploadLogo(dataUrl);
    co_await std::move(uploading);
}

QCoro::Task<void> CompanyProfileController::uploadLogo(QString dataUrl)
{
    if (!profileWriteAllowed())
        co_return;
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    // Counts the base64 text after the comma, or the whole text when there is no comma. A file at
    // the byte limit encodes to 2796204 characters, which stays under kMaxLogoPayload.
    const qsizetype payload = comma < 0 ? dataUrl.size() : dataUrl.size() - comma - 1;
    if (payload > kMaxLogoPayload) {
        showProfileFailure(AppLocalizations::of().sysCompanyLogoTooLarge());
        co_return;
    }
    QPointer<CompanyProfileController> self(this);
    const QVariantMap body{{QStringLiteral("base64"), dataUrl}};
    QCoro::Task<bool> sending = writeLogo([body] { return ServerConnection::system()->post(kCpLogoPath, body); });
    const bool sent = co_await std::move(sending);
    // When the write did not succeed, m_logo is left as it is here and no success message is
    // shown.
    if (!self || !sent)
        co_return;
    // The text just sent becomes the shown logo, without another load that would replace unsaved
    // field text.
    m_logo = dataUrl;
    Utils::showSnackBar(AppLocalizations::of().sysCompanyLogoSaved(), SnackBarType::success);
    notify();
}

QCoro::Task<void> CompanyProfileController::deleteLogo()
{
    // Permission is tested first, so a user without it sees the refusal even when there is no
    // logo; the other cases end silently.
    if (!profileWriteAllowed() || !m_logo || m_logo->isEmpty() || logoUploading())
        co_return;
    QPointer<CompanyProfileController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.sysCompanyClearImage(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    // The page can close while the question is open, and nothing may be sent for it then.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<bool> sending = writeLogo([] { return ServerConnection::system()->delete_(kCpLogoPath); });
    const bool sent = co_await std::move(sending);
    if (!self || !sent)
        co_return;
    m_logo.reset();
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
    notify();
}

// Names the profile path as the place to read the record back from when the write's outcome is in
// doubt.
QCoro::Task<bool> CompanyProfileController::writeLogo(WritePath::Send send)
{
    // The logo as the server holds it now, on screen for the user to judge.
    return writeBeside(std::move(send), kCpProfilePath, [this](const QVariantMap &record) {
        // Only the logo is taken from the record read back, so text typed but not yet saved stays
        // in the fields.
        m_logo = logoOf(record);
        notify();
        return PostInDoubt::Found::shown;
    }, SystemFeatureController::errorText(QString()));
}
