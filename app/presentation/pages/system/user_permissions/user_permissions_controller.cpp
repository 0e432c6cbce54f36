/*
 * Loads one user's permissions as ticks and sends back only where they differ from the group's.
 * load() gives each row two flags, fromGroup and checked; toggle(), grantAll() and revokeAll() ask
 * the catalogue for new ticks, overrides() compares the two flags, and writeBody() turns the
 * differences into id lists. Both save() and resetToGroup() write through put(), which loads again
 * after an answer so that the ticks come from the server once more. m_shown blocks edits and
 * writes until a load has succeeded, and m_changed holds back a save with nothing to send.
 */
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"

#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/permission_catalogue_model.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QVariantList>

UserPermissionsController::UserPermissionsController(QObject *parent)
    : SystemFeatureController(parent)
    , m_catalogue(new PermissionCatalogueModel(PermissionCatalogueModel::Base::user, this))
{
    // The catalogue asks for a tick and toggle() applies it, so a click in the view passes the
    // same m_shown test as the other edits.
    connect(m_catalogue, &PermissionCatalogueModel::tickRequested, this, &UserPermissionsController::toggle);
}

std::optional<qint64> UserPermissionsController::routeUserId() const
{
    return systemInt(Router::instance().arguments().value(QStringLiteral("userId")));
}

void UserPermissionsController::onInit()
{
    // Set before the base class runs, so that whatever it starts already finds the id; 0 stands
    // for a route without one.
    m_userId = routeUserId().value_or(0);
    SystemFeatureController::onInit();
}

QString UserPermissionsController::searchText() const
{
    return m_catalogue->search();
}

void UserPermissionsController::setSearchText(const QString &text)
{
    // This test ends the loop in which changed() makes the page render and the page hands its
    // search text back here.
    if (text == m_catalogue->search())
        return;
    m_catalogue->setSearch(text);
    emit changed();
}

QCoro::Task<void> UserPermissionsController::load()
{
    // The page may close during the request. The QPointer is a local of the coroutine, so it can
    // be tested after the await, before a member is touched.
    QPointer<UserPermissionsController> self(this);
    // The route is read again on each load; if it has no id, the one already held stays.
    if (const std::optional<qint64> id = routeUserId())
        m_userId = *id;
    setLoading(true);
    clearError();
    // The shared_ptr lives in the coroutine frame and keeps the repository alive over the await;
    // asMap() is called on it afterwards.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(ApiEndpoints::userPermissions(m_userId));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        // Ticks that did not come from the server are no user's rights: a
        // save of them would write an empty set over the real ones.
        m_shown = false;
        m_changed = false;
        m_catalogue->setCategories({});
        failLoad(result.error());
    } else {
        const QVariant answer = result.value();
        // A bare list of rows names neither the user nor the group.
        const QVariantMap object =
            answer.typeId() == QMetaType::QVariantMap ? repository->asMap(answer) : QVariantMap();
        m_userFullName = systemTextForm(object.value(QStringLiteral("fullName")));
        m_userGroupName = systemTextForm(object.value(QStringLiteral("groupName")));
        // Both flags are stored as plain booleans for overrides() to compare. A row with effective
        // true and fromGroup false starts ticked and counts as a personal grant straight after
        // loading.
        m_catalogue->setCategories(PermissionCatalogueModel::group(answer, [](QVariantMap &row) {
            const bool fromGroup = systemBool(row.value(QStringLiteral("fromGroup")));
            row.insert(QStringLiteral("fromGroup"), fromGroup);
            row.insert(QStringLiteral("checked"), systemBool(row.value(QStringLiteral("effective"))));
        }));
        m_changed = false;
        m_shown = true;
    }
    setLoading(false);
}

void UserPermissionsController::markChanged()
{
    // Set before the signal, so listeners see the new state. It is not compared with the loaded
    // ticks: ticking a row and unticking it again still leaves it true.
    m_changed = true;
    emit changed();
}

void UserPermissionsController::toggle(qint64 permissionId, bool ticked)
{
    if (!m_shown)
        return;
    m_catalogue->setChecked(permissionId, ticked);
    markChanged();
}

void UserPermissionsController::grantAll()
{
    if (!m_shown)
        return;
    m_catalogue->setAllChecked(true);
    markChanged();
}

void UserPermissionsController::revokeAll()
{
    if (!m_shown)
        return;
    m_catalogue->setAllChecked(false);
    markChanged();
}

QList<UserPermissionsController::Override> UserPermissionsController::overrides() const
{
    QList<Override> out;
    for (const PermissionCategory &category : m_catalogue->categories()) {
        for (const QVariantMap &row : category.rows) {
            const bool checked = systemBool(row.value(QStringLiteral("checked")));
            // With fromGroup true and checked false the row is a revocation; with fromGroup false
            // and checked true it is a grant. Equal flags mean the user simply follows the group.
            if (checked != systemBool(row.value(QStringLiteral("fromGroup"))))
                out.append({row, !checked});
        }
    }
    return out;
}

QVariantMap UserPermissionsController::writeBody() const
{
    QVariantList grants;
    QVariantList revokes;
    for (const Override &change : overrides()) {
        const std::optional<qint64> id = PermissionCatalogueModel::permissionId(change.row);
        // A row without an id cannot be named in the request, so it goes into neither list.
        if (!id)
            continue;
        (change.revoked ? revokes : grants).append(*id);
    }
    // The lists hold the full set of overrides, not just the edits since loading. With permission
    // 4 granted and 9 revoked, the body is grantIds [4] and revokeIds [9].
    return {{QStringLiteral("grantIds"), grants}, {QStringLiteral("revokeIds"), revokes}};
}

QCoro::Task<void> UserPermissionsController::put(QVariantMap body)
{
    QPointer<UserPermissionsController> self(this);
    const QString path = ApiEndpoints::userPermissions(m_userId);
    // Path and body are captured by value, so the write does not reach back into this object for
    // them.
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path, body] { return ServerConnection::system()->put(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    // Without an answer there is no message and no reload, so the ticks and m_changed stay as they
    // are for another try.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysUsPermissionsSaved(), SnackBarType::success);
    QCoro::Task<void> reading = load();
    co_await std::move(reading);
}

QCoro::Task<void> UserPermissionsController::save()
{
    if (!m_shown || !m_changed || busy())
        co_return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kResource))
        co_return;
    // The body is built here and passed by value, so ticks changed while the request runs do not
    // alter what is sent.
    QCoro::Task<void> sending = put(writeBody());
    co_await std::move(sending);
}

QCoro::Task<void> UserPermissionsController::resetToGroup()
{
    // m_changed is not asked for here: a user can have stored overrides to clear without an edit
    // on this page.
    if (!m_shown)
        co_return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kResource))
        co_return;
    QPointer<UserPermissionsController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.sysUsResetPermissions(), loc.sysUsResetPermissionsConfirm());
    const bool yes = co_await std::move(asked);
    // The controller may be gone by the time the question is answered, so it is tested along with
    // the reply.
    if (!self || !yes)
        co_return;
    // Two empty lists mean no personal grants and no revocations, which leaves the group's rights
    // alone.
    QCoro::Task<void> sending =
        put({{QStringLiteral("grantIds"), QVariantList()}, {QStringLiteral("revokeIds"), QVariantList()}});
    co_await std::move(sending);
}
