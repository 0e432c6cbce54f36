/*
 * Keeps the hidden-account rows, the accounts that can be added and the users who can be
 * permitted, and carries out the changes to them. load() fetches the three lists together, and a
 * successful add, save or delete refetches the rows through reloadList(). Both end by closing the
 * editor and dropping the selection, then push the rows into the list model and emit changed().
 * Editing works on a copy: editUsersFor() fills the permitted ids from a row, toggleUser() alters
 * them, and saveUsers() sends them. The coroutines that touch members after a wait first check
 * through a QPointer that the controller still exists.
 */
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/system_labels.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// Used both to read the list and to post a new entry to it.
const QString kHiddenAccounts = QStringLiteral("/hidden-accounts");

// The first of the keys that is there and not null, read as a whole number.
std::optional<qint64> hiddenFirstId(const QVariantMap &map, const QStringList &keys)
{
    return systemInt(systemFirstPresent(map, keys));
}
} // namespace

ConfidentialAccountsController::ConfidentialAccountsController(QObject *parent)
    : SystemFeatureController(parent)
    , m_rowsModel(new ServerListModel(this))
{
}

// Replaces what the controller holds, list by list: a list whose request failed keeps its earlier
// content. Of the three, a failure of the rows alone is shown to the user.
QCoro::Task<void> ConfidentialAccountsController::load()
{
    QPointer<ConfidentialAccountsController> self(this);
    setLoading(true);
    clearError();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // Sent together; applied once all three answered.
    QCoro::Task<ApiResult<QVariant>> rowsRequest = repository->getRows(kHiddenAccounts);
    QCoro::Task<ApiResult<QVariant>> accountsRequest = repository->getRows(QStringLiteral("/ac-tables"));
    QCoro::Task<ApiResult<QVariant>> usersRequest = repository->getRows(QStringLiteral("/branches/users"));
    const ApiResult<QVariant> rows = co_await std::move(rowsRequest);
    const ApiResult<QVariant> accounts = co_await std::move(accountsRequest);
    const ApiResult<QVariant> users = co_await std::move(usersRequest);
    // One check after the last wait is enough, because no member is touched between the three
    // waits.
    if (!self)
        co_return;
    if (rows.isSuccess())
        m_rows = systemNormalizeMapList(rows.value());
    else
        showError(rows.error());
    // The picker's and the editor's lists fail silently.
    if (accounts.isSuccess())
        m_accounts = systemNormalizeMapList(accounts.value());
    if (users.isSuccess())
        m_users = systemNormalizeMapList(users.value());
    // The new rows may lack the selected one, so the selection and the open editor are dropped.
    // The account chosen in the picker is kept.
    resetEditor();
    // The model is filled before loading ends, so the list is ready when the page uncovers it.
    showRows();
    setLoading(false);
    emit changed();
}

// Fetches just the hidden accounts again and does not set the loading state, so the page keeps its
// content in view meanwhile. The accounts and users from load() stay as they are.
QCoro::Task<void> ConfidentialAccountsController::reloadList()
{
    QPointer<ConfidentialAccountsController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kHiddenAccounts);
    const ApiResult<QVariant> rows = co_await std::move(request);
    if (!self)
        co_return;
    if (rows.isSuccess())
        m_rows = systemNormalizeMapList(rows.value());
    else
        showError(rows.error());
    resetEditor();
    showRows();
    emit changed();
}

// Rows kept from an earlier load stay visible when a reload fails. The error also stays out of the
// list when the rows are empty but the picker has accounts to offer.
void ConfidentialAccountsController::showRows()
{
    // With nothing to show at all, the failure takes the list's place.
    if (!error().isEmpty() && m_rows.isEmpty() && m_accounts.isEmpty())
        m_rowsModel->showError(error());
    else
        m_rowsModel->showRows(m_rows);
}

// Emits nothing; the callers emit changed() once they have finished their own updates.
void ConfidentialAccountsController::resetEditor()
{
    m_selectedRowId.reset();
    m_editingUsers = false;
    m_permittedUserIds.clear();
    m_userSearch.clear();
}

void ConfidentialAccountsController::pickAccount(std::optional<qint64> accountId)
{
    m_pickedAccountId = accountId;
    emit changed();
}

void ConfidentialAccountsController::selectRow(std::optional<qint64> accountId)
{
    m_selectedRowId = accountId;
    emit changed();
}

// Equal text is ignored, so the page is not redrawn for a search that has not changed.
void ConfidentialAccountsController::setUserSearch(const QString &text)
{
    if (m_userSearch == text)
        return;
    m_userSearch = text;
    emit changed();
}

// Checks the create permission before anything else, then that an account was picked. The picked
// account is forgotten only after a successful answer, so a failed add leaves it ready for another
// try.
QCoro::Task<void> ConfidentialAccountsController::addAccount()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("create"), kMenuKey))
        co_return;
    if (!m_pickedAccountId) {
        showError(AppLocalizations::of().sysCaSelectAccountFirst());
        co_return;
    }
    QPointer<ConfidentialAccountsController> self(this);
    // A new entry starts with no permitted users; they are chosen afterwards in the editor.
    const QVariantMap body{{QStringLiteral("aid"), *m_pickedAccountId}, {QStringLiteral("userIds"), QVariantList()}};
    QCoro::Task<std::optional<QVariant>> adding =
        runWrite([body] { return ServerConnection::system()->post(kHiddenAccounts, body); });
    const std::optional<QVariant> answer = co_await std::move(adding);
    if (!self || !answer)
        co_return;
    m_pickedAccountId.reset();
    Utils::showSnackBar(AppLocalizations::of().sysCaAddSuccess(), SnackBarType::success);
    // Not awaited: this task ends here and the refreshed rows arrive through a later changed().
    fireAndForget(reloadList());
}

// Does nothing for a row without an account id or without the update permission. Otherwise it
// takes a working copy of the permitted ids, so ticking boxes leaves the row itself untouched
// until the save and reload.
void ConfidentialAccountsController::editUsersFor(const QVariantMap &row)
{
    const std::optional<qint64> id = rowAccountId(row);
    if (!id)
        return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        return;
    // saveUsers() builds its request path from this id.
    m_selectedRowId = id;
    m_permittedUserIds = permittedIdsOf(row);
    m_userSearch.clear();
    m_editingUsers = true;
    emit changed();
}

// With ids 3 and 5, ticking 5 again changes nothing and emits nothing, ticking 8 gives 3, 5, 8,
// and unticking 5 then leaves 3 and 8. The guard on ticking keeps an id from being listed twice.
void ConfidentialAccountsController::toggleUser(qint64 userId, bool ticked)
{
    if (ticked && !m_permittedUserIds.contains(userId))
        m_permittedUserIds << userId;
    else if (!ticked)
        m_permittedUserIds.removeAll(userId);
    else
        return;
    emit changed();
}

// Sends the complete list of permitted ids and not the difference from before. An empty list is
// refused, so although an entry is added without users, its last user can't be removed here.
QCoro::Task<void> ConfidentialAccountsController::saveUsers()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        co_return;
    if (!m_selectedRowId) {
        showError(loc.sysCaSelectRowFirst());
        co_return;
    }
    if (m_permittedUserIds.isEmpty()) {
        showError(loc.sysCaAtLeastOneUser());
        co_return;
    }
    QPointer<ConfidentialAccountsController> self(this);
    QVariantList ids;
    for (qint64 id : std::as_const(m_permittedUserIds))
        ids << id;
    const QString path = ApiEndpoints::hiddenAccountUsers(*m_selectedRowId);
    const QVariantMap body{{QStringLiteral("userIds"), ids}};
    QCoro::Task<std::optional<QVariant>> saving =
        runWrite([path, body] { return ServerConnection::system()->put(path, body); });
    const std::optional<QVariant> answer = co_await std::move(saving);
    // Without an answer the editor stays open with its ticks, as only reloadList() closes it.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysCaUsersUpdateSuccess(), SnackBarType::success);
    fireAndForget(reloadList());
}

// Drops the working copy without sending it. Unlike resetEditor() it keeps the row selected.
void ConfidentialAccountsController::cancelEditUsers()
{
    m_editingUsers = false;
    m_permittedUserIds.clear();
    m_userSearch.clear();
    emit changed();
}

// Takes the row by value because the coroutine outlives the call: a reference could dangle while
// the confirmation is open or the request is running.
QCoro::Task<void> ConfidentialAccountsController::deleteRow(QVariantMap row)
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!systemWriteAllowed(kResource, QStringLiteral("delete"), kMenuKey))
        co_return;
    const std::optional<qint64> id = rowAccountId(row);
    if (!id) {
        showError(loc.sysCaSelectRowFirst());
        co_return;
    }
    if (busy())
        co_return;
    // Selected before the question is asked, so the page marks the row it is about. The row stays
    // selected if the user declines.
    m_selectedRowId = id;
    emit changed();
    QPointer<ConfidentialAccountsController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    // The dialog can stay open for long, so the controller may be gone by the time it is answered.
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::hiddenAccountByAid(*id);
    QCoro::Task<std::optional<QVariant>> deleting =
        runWrite([path] { return ServerConnection::system()->delete_(path); }, loc.sysCaDeleteError());
    const std::optional<QVariant> answer = co_await std::move(deleting);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysCaDeleteSuccess(), SnackBarType::success);
    fireAndForget(reloadList());
}

void ConfidentialAccountsController::editUsersOfSelected()
{
    if (const std::optional<QVariantMap> row = selectedRow())
        editUsersFor(*row);
    else
        showError(AppLocalizations::of().sysCaSelectRowFirst());
}

// Hands over to deleteRow(), which checks the permission and asks for confirmation.
QCoro::Task<void> ConfidentialAccountsController::deleteSelected()
{
    const std::optional<QVariantMap> row = selectedRow();
    if (!row) {
        showError(AppLocalizations::of().sysCaSelectRowFirst());
        co_return;
    }
    QCoro::Task<void> removing = deleteRow(*row);
    co_await std::move(removing);
}

// Looks the row up by id on each call instead of keeping a copy, so it reflects the latest rows.
// Gives nothing when no row is selected or the id is no longer in the list.
std::optional<QVariantMap> ConfidentialAccountsController::selectedRow() const
{
    if (!m_selectedRowId)
        return std::nullopt;
    for (const QVariantMap &row : m_rows) {
        if (rowAccountId(row) == m_selectedRowId)
            return row;
    }
    return std::nullopt;
}

// Matches the search anywhere in the user's label or login name, ignoring case and outer spaces: "
// Ali " is searched as "ali". A blank search gives all users.
QList<QVariantMap> ConfidentialAccountsController::filteredUsers() const
{
    const QString q = m_userSearch.trimmed().toLower();
    if (q.isEmpty())
        return m_users;
    QList<QVariantMap> out;
    for (const QVariantMap &user : m_users) {
        if (systemUserLabel(user).toLower().contains(q)
            || systemStr(user.value(QStringLiteral("loginname"))).toLower().contains(q))
            out << user;
    }
    return out;
}

// Accounts that have neither "id" nor "aid" can't be added and are left out.
QVariantList ConfidentialAccountsController::accountIds() const
{
    QVariantList ids;
    for (const QVariantMap &account : m_accounts) {
        if (const std::optional<qint64> id = hiddenFirstId(account, {QStringLiteral("id"), QStringLiteral("aid")}))
            ids << *id;
    }
    return ids;
}

// Falls back to the number when the account is not in the list, for instance before the accounts
// are loaded: 42 gives "#42". An account found without a detail name gets the general account
// label.
QString ConfidentialAccountsController::accountPickerLabel(qint64 accountId) const
{
    for (const QVariantMap &account : m_accounts) {
        if (hiddenFirstId(account, {QStringLiteral("id"), QStringLiteral("aid")}) != accountId)
            continue;
        const QString name = systemStr(account.value(QStringLiteral("detailName")));
        return name.isEmpty() ? systemAccountLabel(account) : name;
    }
    return QStringLiteral("#") + QString::number(accountId);
}

// The account's own keys come before the plain "id": a row with "aId" 12 and "id" 3 gives 12.
std::optional<qint64> ConfidentialAccountsController::rowAccountId(const QVariantMap &row)
{
    return hiddenFirstId(row, {QStringLiteral("aId"), QStringLiteral("aid"), QStringLiteral("id")});
}

QString ConfidentialAccountsController::rowTitle(const QVariantMap &row)
{
    return systemPick(row, {QStringLiteral("detailName"), QStringLiteral("name")});
}

QString ConfidentialAccountsController::usersLabel(const QVariantMap &row)
{
    QStringList names;
    for (const QVariantMap &user : systemTypedList<QVariantMap>(row.value(QStringLiteral("users")))) {
        names << systemPick(user, {QStringLiteral("fullName"), QStringLiteral("userName"), QStringLiteral("fullname"),
                                   QStringLiteral("loginname"), QStringLiteral("name")});
    }
    // Joined with the Arabic comma and a space.
    return names.join(QStringLiteral("\u060C "));
}

// Users nested in a row are read by "userid" first, whereas userId() prefers "id" for entries of
// the user list. Entries with neither key are skipped.
QList<qint64> ConfidentialAccountsController::permittedIdsOf(const QVariantMap &row)
{
    QList<qint64> ids;
    for (const QVariantMap &user : systemTypedList<QVariantMap>(row.value(QStringLiteral("users")))) {
        if (const std::optional<qint64> id = hiddenFirstId(user, {QStringLiteral("userid"), QStringLiteral("id")}))
            ids << *id;
    }
    return ids;
}

std::optional<qint64> ConfidentialAccountsController::userId(const QVariantMap &user)
{
    return hiddenFirstId(user, {QStringLiteral("id"), QStringLiteral("userid")});
}
