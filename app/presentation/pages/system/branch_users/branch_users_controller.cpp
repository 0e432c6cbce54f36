/*
 * Loads the users of one branch or of all, remembers the picked one and moves that user between
 * branches. load() asks for the branches, then the current branch, then the grid through
 * refresh(), each after the answer before it. Changes to the lists and choices are announced by
 * changed(), from which the page redraws. Successful writes reload the grid instead of patching
 * rows. After an await, members are touched only once a QPointer has shown that the controller
 * still exists.
 */
#include "presentation/pages/system/branch_users/branch_users_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
const QString kUsersGrid = QStringLiteral("/users/grid");

// Reads user rows and branch rows alike; empty when the id does not read as a number.
std::optional<qint64> userRowId(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id")));
}
} // namespace

BranchUsersController::BranchUsersController(QObject *parent)
    : SystemFeatureController(parent)
    , m_usersModel(new ServerListModel(this))
{
}

QCoro::Task<void> BranchUsersController::load()
{
    QPointer<BranchUsersController> self(this);
    setLoading(true);
    clearError();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();

    // The branches fill the pickers: a failure keeps what they had, silently.
    QCoro::Task<ApiResult<QVariant>> branchesRequest = repository->getRows(QStringLiteral("/branches/list"));
    const ApiResult<QVariant> branches = co_await std::move(branchesRequest);
    if (!self)
        co_return;
    if (branches.isSuccess()) {
        m_branches = systemNormalizeMapList(branches.value());
        // The first branch listed counts as the main one, or 0 if its id does not read. An empty
        // list leaves the earlier main branch id in place.
        if (!m_branches.isEmpty())
            m_mainBranchId = userRowId(m_branches.first()).value_or(0);
        emit changed();
    }

    QCoro::Task<ApiResult<QVariant>> currentRequest = repository->get(QStringLiteral("/branches/current"));
    const ApiResult<QVariant> current = co_await std::move(currentRequest);
    if (!self)
        co_return;
    if (current.isSuccess()) {
        m_currentBranchId = systemInt(repository->asMap(current.value()).value(QStringLiteral("id")));
        // Only an empty filter is filled, so a chosen branch survives a reload. After a cleared
        // filter, another load() goes back to the current branch.
        if (!m_filterBranchId)
            m_filterBranchId = m_currentBranchId;
        emit changed();
    }

    // Comes last because refresh() reads the filter that the step above may just have set.
    QCoro::Task<void> grid = refresh();
    co_await std::move(grid);
    if (!self)
        co_return;
    setLoading(false);
}

QCoro::Task<void> BranchUsersController::refresh()
{
    QPointer<BranchUsersController> self(this);
    // Taken before the request goes out: if branch 3 is asked for and then branch 5, a late answer
    // for 3 holds an old ticket and is dropped, whether it succeeded or failed.
    const LatestAnswer::Ticket ticket = m_grid.next();
    QVariantMap query;
    // Without a filter no branch is sent, and the grid covers all of them.
    if (m_filterBranchId)
        query.insert(QStringLiteral("brid"), *m_filterBranchId);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kUsersGrid, query);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A filter chosen since asked again: only its answer may land.
    if (!self || !m_grid.isLatest(ticket))
        co_return;
    // The rows of the last good answer stay in m_users.
    if (result.isFailure()) {
        failLoad(result.error());
        co_return;
    }
    clearLoadFailure();
    setUsers(systemNormalizeMapList(result.value()));
}

void BranchUsersController::setUsers(QList<QVariantMap> rows)
{
    // Must come before the selection check, since selectedUser() searches m_users. If user 7 was
    // picked and the new rows lack 7, the pick is dropped.
    m_users = std::move(rows);
    if (m_selectedUserId && !selectedUser())
        m_selectedUserId.reset();
    m_usersModel->showRows(m_users);
    emit changed();
}

QCoro::Task<void> BranchUsersController::onFilterChanged(std::optional<qint64> branchId)
{
    m_filterBranchId = branchId;
    // The pick belongs to the old grid, so it goes before the new rows arrive; the signal lets the
    // pickers show the choice without waiting for the server.
    m_selectedUserId.reset();
    emit changed();
    QCoro::Task<void> grid = refresh();
    co_await std::move(grid);
}

qint64 BranchUsersController::selectUser(qint64 id)
{
    // The id is not checked against the rows; selectedUser() finds nothing for one that is not
    // listed.
    m_selectedUserId = id;
    emit changed();
    return id;
}

void BranchUsersController::setTargetBranch(std::optional<qint64> branchId)
{
    m_targetBranchId = branchId;
    emit changed();
}

std::optional<QVariantMap> BranchUsersController::selectedUser() const
{
    if (!m_selectedUserId)
        return std::nullopt;
    for (const QVariantMap &row : m_users) {
        // The picked id is set at this point, so a row with an unreadable id, which gives an empty
        // optional, cannot match.
        if (userRowId(row) == m_selectedUserId)
            return row;
    }
    return std::nullopt;
}

// Checks run from the cheapest up and each ends the call: a picked user, a target branch, a real
// change of branch, the right to update, no other write running.
QCoro::Task<void> BranchUsersController::assignSelected()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<QVariantMap> user = selectedUser();
    if (!user) {
        showError(loc.sysUsPleaseSelectUser());
        co_return;
    }
    if (!m_targetBranchId) {
        showError(loc.sysUsPleaseSelectBranch());
        co_return;
    }
    // A user whose branch does not read may be assigned anywhere.
    if (systemInt(user->value(QStringLiteral("brid"))) == m_targetBranchId) {
        showError(loc.sysUsAlreadyInBranch());
        co_return;
    }
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        co_return;
    if (busy())
        co_return;
    QPointer<BranchUsersController> self(this);
    // The id has a value here, because selectedUser() returns only a row whose id equals the
    // picked one.
    const QVariantMap body{{QStringLiteral("userIds"), QVariantList{*userRowId(*user)}}};
    const QString path = ApiEndpoints::branchAssignUsers(*m_targetBranchId);
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path, body] { return ServerConnection::system()->patch(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    // An empty answer means the write gave no result, so neither the success message nor the
    // reload follows.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysBrAssignSuccess(), SnackBarType::success);
    QCoro::Task<void> grid = refresh();
    co_await std::move(grid);
}

QCoro::Task<void> BranchUsersController::unassignSelected()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<QVariantMap> user = selectedUser();
    if (!user) {
        showError(loc.sysUsPleaseSelectUser());
        co_return;
    }
    // Both ids are read before the question is asked, so the request concerns the user it was
    // asked about even if the pick changes meanwhile.
    const std::optional<qint64> brid = systemInt(user->value(QStringLiteral("brid")));
    const std::optional<qint64> id = userRowId(*user);
    if (!brid || !id)
        co_return;
    // The main branch is where unassigning leads: with main branch 1, a user in 1 gets the message
    // and a user in 4 goes on to the question.
    if (*brid == m_mainBranchId) {
        showError(loc.sysUsAlreadyInMainBranch());
        co_return;
    }
    if (busy())
        co_return;
    QPointer<BranchUsersController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.sysUsUnassign(), loc.sysUsUnassignConfirm());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        co_return;
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([=, this] { return ServerConnection::system()->delete_(ApiEndpoints::branchUnassignUser(*brid, *id)); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
    QCoro::Task<void> grid = refresh();
    co_await std::move(grid);
}

void BranchUsersController::openForm(std::optional<qint64> userId)
{
    const QPointer<BranchUsersController> self(this);
    // An invalid QVariant, sent when there is no id, opens the form for a new user.
    const QVariant arguments = userId ? QVariant(QVariantMap{{QStringLiteral("userId"), *userId}}) : QVariant();
    // The form may close after this controller is gone, hence the weak pointer; the callback
    // cannot await, so the reload is started and left to run.
    Router::instance().toNamed(SystemRoutes::userForm, arguments, [self](const QVariant &) {
        if (self)
            fireAndForget(self->refresh());
    });
}

void BranchUsersController::openPermissions(qint64 userId)
{
    Router::instance().toNamed(SystemRoutes::userPermissions, QVariantMap{{QStringLiteral("userId"), userId}});
}

void BranchUsersController::openGroupPermissions()
{
    Router::instance().toNamed(SystemRoutes::groupPermissions);
}

void BranchUsersController::editSelected()
{
    // Without this check an empty pick would reach openForm() and open the form for a new user.
    if (!m_selectedUserId) {
        showError(AppLocalizations::of().sysUsPleaseSelectUser());
        return;
    }
    openForm(m_selectedUserId);
}

void BranchUsersController::permissionsOfSelected()
{
    if (!m_selectedUserId) {
        showError(AppLocalizations::of().sysUsPleaseSelectUser());
        return;
    }
    openPermissions(*m_selectedUserId);
}

QVariantList BranchUsersController::branchIds() const
{
    QVariantList ids;
    for (const QVariantMap &row : m_branches) {
        // Rows without a readable id are left out, so this list can be shorter than branches().
        if (const std::optional<qint64> id = userRowId(row))
            ids << *id;
    }
    return ids;
}

QString BranchUsersController::branchLabel(qint64 branchId) const
{
    for (const QVariantMap &row : m_branches) {
        if (userRowId(row) == branchId)
            return systemPick(row, {QStringLiteral("name"), QStringLiteral("title")});
    }
    // Reached for an id not in the list, for example before the branches have loaded.
    return QStringLiteral("\u2014");
}
