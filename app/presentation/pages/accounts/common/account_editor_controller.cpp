/*
 * Fills in the record form's hooks for one account record: where it loads from, how its fields are
 * read and cleared, what is sent and what is said afterwards. A record passes from the server's
 * map through applyRecord() into the members and text fields, and goes back through body().
 * Changes reach the page by the changed() signal. Two ids are in play: the record id decides
 * between create and update, while m_accountAid names the ledger account used for activation,
 * balance and statement.
 */
#include "presentation/pages/accounts/common/account_editor_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/record/account_status_switch.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"


namespace {
// The paths follow the kind's own (recordPath, listPath, byAccountPath).
RecordFormKind accountKind(const QString &screenName)
{
    // Only the log name is set; the kind's other settings keep their defaults, since the path
    // hooks below are overridden.
    RecordFormKind kind;
    kind.logName = screenName;
    return kind;
}
} // namespace

AccountEditorController::AccountEditorController(QString screenName, qint64 accountId, QObject *parent)
    : RecordFormController(accountKind(screenName), parent)
    , m_accountId(accountId)
    , m_name(new TextController(this))
    , m_desc(new TextController(this))
    , m_mobile(new TextController(this))
{
}

void AccountEditorController::onClose()
{
    RecordFormController::onClose();
}

QString AccountEditorController::cardTitle() const
{
    // A record with account number "1-20" shows that; one without it and with account 57 shows
    // "57". A cleared form shows "0".
    return m_accountNo.isEmpty() ? QString::number(m_accountAid) : m_accountNo;
}

void AccountEditorController::setActiveSms(bool on)
{
    // An unchanged value emits nothing, so a switch that reports the value it already has causes
    // no repaint.
    if (m_activeSms == on)
        return;
    m_activeSms = on;
    emit changed();
}

void AccountEditorController::bump()
{
    // The version goes up whenever a whole record is applied or cleared. The SMS switch emits
    // changed() without it, so a listener can tell a refilled form from a single edit.
    ++m_formVersion;
    emit changed();
}

AccountEditorTexts AccountEditorController::texts() const
{
    // The values are matched to AccountEditorTexts by position alone, and all are strings, so a
    // swapped pair would still compile. Creating and updating share one failure text, and
    // activating and deactivating share another.
    const AppLocalizations &loc = AppLocalizations::of();
    return {loc.abSaveFirst(),      loc.abCreateOk(),       loc.abUpdateOk(), loc.homeCreateFailed(),
            loc.homeCreateFailed(), loc.abDeleteConfirm(), loc.abDeleteOk(), loc.abDeleteFailed(),
            loc.infoUpdated(),      loc.infoUpdated()};
}

QString AccountEditorController::nameOf(const QVariantMap &record) const
{
    return systemStr(record.value(QStringLiteral("name")));
}

std::optional<QString> AccountEditorController::startPath() const
{
    // An editor opened with account 0 has no path to load from, and neither has one whose kind
    // says there is nothing to edit.
    if (!editsRecord() || m_accountId <= 0)
        return std::nullopt;
    return byAccountPath(m_accountId);
}

std::optional<qint64> AccountEditorController::recordId(const QVariantMap &record) const
{
    // An id below 1 is no saved record.
    const std::optional<qint64> id = systemInt(record.value(QStringLiteral("id")));
    return id && *id >= 1 ? id : std::nullopt;
}

std::optional<qint64> AccountEditorController::savedIdOf(const QVariant &answer) const
{
    // A map answer is judged by its "id" alone: {"id": 12} gives 12, and {"id": 0} gives nothing
    // rather than trying answeredId(). Any other type of answer goes to answeredId().
    if (answer.typeId() == QMetaType::QVariantMap)
        return recordId(ServerConnection::system()->asMap(answer));
    return answeredId(answer);
}

QCoro::Task<void> AccountEditorController::load()
{
    QCoro::Task<void> retrying = retry();
    co_await std::move(retrying);
}

void AccountEditorController::applyRecord(const QVariantMap &record)
{
    static const QStringList aidKeys{QStringLiteral("aid"), QStringLiteral("accountId")};
    static const QStringList smsKeys{QStringLiteral("activeSms"), QStringLiteral("activesms")};
    // "aid" is looked up before "accountId". If neither gives a number, the kind's default is
    // used; the default of 0 makes hasSavedAccount() false.
    m_accountAid = systemInt(systemFirstPresent(record, aidKeys)).value_or(defaultAccountAid());
    m_accountNo = systemStr(record.value(QStringLiteral("accountNo")));
    m_isActive = AccountStatusSwitch::isActive(record.value(QStringLiteral("accountStatus")));
    m_createdAt = systemStr(record.value(QStringLiteral("createdAt")));
    m_createdBy = systemStr(record.value(QStringLiteral("createdByUserId")));
    m_name->setText(nameOf(record));
    m_desc->setText(systemStr(record.value(QStringLiteral("description"))));
    m_mobile->setText(systemStr(record.value(QStringLiteral("mobile"))));
    m_activeSms = systemBool(systemFirstPresent(record, smsKeys));
    // The kind's fields are filled before bump(), so listeners never see the new shared fields
    // beside the previous record's own ones.
    applyMore(record);
    bump();
}

void AccountEditorController::clearFields()
{
    m_accountAid = 0;
    m_accountNo.clear();
    m_isActive = true;
    m_createdAt.clear();
    m_createdBy.clear();
    // The text controllers are emptied, not replaced, because the page's fields were built on
    // these same objects.
    for (TextController *field : {m_name.data(), m_desc.data(), m_mobile.data()}) {
        if (field)
            field->clear();
    }
    m_activeSms = false;
    resetMore();
    bump();
}

QVariantMap AccountEditorController::body() const
{
    // The body follows isNew(), which a kind may override, while savePath() follows the record id.
    // A kind that overrides isNew() has to keep the two in agreement.
    return isNew() ? buildBody() : updateBody();
}

QString AccountEditorController::savePath(std::optional<qint64> id) const
{
    return id ? recordPath() : listPath();
}

QString AccountEditorController::deletePath(qint64) const
{
    return recordPath();
}

// An empty text is still a refusal, unlike std::nullopt, which means there is none. The base's
// loading() is named in full because this class hides it with its own, which reports
// awaitingRecord() instead.
std::optional<QString> AccountEditorController::saveRefusal() const
{
    // Nothing to save: says nothing.
    if (!editsRecord() || RecordFormController::loading())
        return QString();
    return RecordFormController::saveRefusal();
}

std::optional<QString> AccountEditorController::validate() const
{
    // A name of spaces only counts as empty. The kind's checkMore() runs after the name has
    // passed, so one problem is reported at a time.
    if (m_name->text().trimmed().isEmpty())
        return AppLocalizations::of().requiredField();
    const QString problem = checkMore();
    if (!problem.isEmpty())
        return problem;
    return std::nullopt;
}

void AccountEditorController::applySaveAnswer(const QVariant &answer, bool created)
{
    // A create's answer is applied whatever it holds. An update's is applied only if the kind
    // shows such answers and the map has entries; otherwise the fields keep what the user typed.
    const QVariantMap record = ServerConnection::system()->asMap(answer);
    if (created || (showsUpdateAnswer() && !record.isEmpty()))
        applyRecord(record);
}

QCoro::Task<bool> AccountEditorController::confirmDelete()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), texts().deleteConfirm);
    const bool yes = co_await std::move(asked);
    co_return yes;
}

QString AccountEditorController::savedMessage(bool created) const
{
    return created ? texts().created : texts().updated;
}

QString AccountEditorController::saveFailedMessage(bool created) const
{
    return created ? texts().createFailed : texts().updateFailed;
}

QString AccountEditorController::deletedMessage() const
{
    return texts().deleted;
}

QString AccountEditorController::deleteFailedMessage() const
{
    return texts().deleteFailed;
}

QCoro::Task<void> AccountEditorController::deleteRecord()
{
    // An unsaved record is turned away here, before the form's own delete starts. That call must
    // stay qualified, or this method would call itself.
    if (isNew()) {
        Utils::showSnackBar(texts().saveFirst, SnackBarType::error);
        co_return;
    }
    QCoro::Task<void> deleting = RecordFormController::deleteRecord();
    co_await std::move(deleting);
}

QCoro::Task<void> AccountEditorController::toggleActive()
{
    // The account and its state are copied before the wait, because the form may show another
    // record by the time the answer arrives.
    const qint64 aid = m_accountAid;
    if (aid <= 0) {
        Utils::showSnackBar(texts().saveFirst, SnackBarType::error);
        co_return;
    }
    QPointer<AccountEditorController> self(this);
    const bool wasActive = m_isActive;
    AccountStatusSwitch::Change change;
    change.form = this;
    change.account = aid;
    change.active = wasActive;
    change.recordPath = byAccountPath(aid);
    change.show = [this, aid](bool active) {
        // Only while the form still shows that account.
        if (m_accountAid == aid && m_isActive != active) {
            m_isActive = active;
            bump();
        }
    };
    QCoro::Task<bool> switching = AccountStatusSwitch::toggle(std::move(change));
    const bool done = co_await std::move(switching);
    // The guard is tested before any member is read, since the controller may have been destroyed
    // during the wait.
    if (!self || !done)
        co_return;
    // If account 7 was switched and the form has since moved to 9, the state of 9 is left alone,
    // but the message still appears because the switch did succeed.
    if (m_accountAid == aid) {
        m_isActive = !wasActive;
        emit changed();
    }
    const AccountEditorTexts said = texts();
    Utils::showSnackBar(wasActive ? said.deactivated : said.activated, SnackBarType::success);
}

void AccountEditorController::openBalance() const
{
    // The name is taken from the text field, so an edit not yet saved goes along with the account
    // id.
    DebtorsScope::openBalance(m_accountAid, m_name->text());
}

void AccountEditorController::openStatement() const
{
    DebtorsScope::openStatement(m_accountAid, m_name->text(), statementLedgerId(), statementSubsidiaryId());
}
