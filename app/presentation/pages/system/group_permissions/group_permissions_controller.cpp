/*
 * Loads the permission groups, then the catalogue of one of them, and writes the ticked set back.
 * Loading goes from load to selectGroup, which is also the way a user's choice and the reread
 * after a save come in. Ticks reach the controller as requests from the catalogue model and mark
 * the set as changed. Two ids carry the state: the chosen group moves at once, the catalogue's
 * group follows when the answer arrives, and a save needs both to agree. Each coroutine checks
 * after a wait that the controller still exists before touching a member.
 */
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"

#include "core/json/system_map.h"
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

namespace {
const QString kChecked = QStringLiteral("checked");
} // namespace

GroupPermissionsController::GroupPermissionsController(QObject *parent)
    : SystemFeatureController(parent)
    , m_catalogue(new PermissionCatalogueModel(PermissionCatalogueModel::Base::group, this))
{
    // The catalogue asks for a tick and does not count it as an edit itself: toggle and
    // toggleCategory set it and then mark the set as changed, which save requires.
    connect(m_catalogue, &PermissionCatalogueModel::tickRequested, this, &GroupPermissionsController::toggle);
    connect(m_catalogue, &PermissionCatalogueModel::categoryTickRequested, this,
            &GroupPermissionsController::toggleCategory);
}

QList<qint64> GroupPermissionsController::groupIds() const
{
    QList<qint64> ids;
    for (const QVariantMap &row : m_groups) {
        if (const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id"))))
            ids << *id;
    }
    return ids;
}

QString GroupPermissionsController::groupLabel(qint64 id) const
{
    // An id that does not read as a number gives an empty optional, which equals no id, so such a
    // row is passed over. With no match the label is a dash.
    for (const QVariantMap &row : m_groups) {
        if (systemInt(row.value(QStringLiteral("id"))) == id)
            return systemPick(row, {QStringLiteral("name"), QStringLiteral("title")});
    }
    return QStringLiteral("\u2014");
}

int GroupPermissionsController::grantedCount() const
{
    return m_catalogue->checkedCount();
}

QString GroupPermissionsController::searchText() const
{
    return m_catalogue->search();
}

void GroupPermissionsController::setSearchText(const QString &text)
{
    // The same text again ends here, so a field that repeats its text after a redraw causes no
    // further changed signal.
    if (text == m_catalogue->search())
        return;
    m_catalogue->setSearch(text);
    emit changed();
}

QCoro::Task<void> GroupPermissionsController::load()
{
    QPointer<GroupPermissionsController> self(this);
    setLoading(true);
    clearError();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getList(QStringLiteral("/users/groups"));
    const ApiResult<QVariant> result = co_await std::move(request);
    // The page may have closed during the request and taken the controller with it; from here on
    // members may be touched only if self still holds.
    if (!self)
        co_return;
    if (result.isFailure()) {
        failLoad(result.error());
    } else {
        m_groups = systemNormalizeMapList(result.value());
        // The first group is chosen only when there is no choice yet, so a reload keeps the user's
        // group.
        if (!m_groups.isEmpty() && !m_selectedGroup)
            m_selectedGroup = systemInt(m_groups.first().value(QStringLiteral("id")));
        emit changed();
        // The nested load is awaited before loading is switched off, so the loading state covers
        // the groups and the catalogue as one step.
        if (m_selectedGroup) {
            QCoro::Task<void> selecting = selectGroup(*m_selectedGroup);
            co_await std::move(selecting);
            if (!self)
                co_return;
        }
    }
    setLoading(false);
}

QCoro::Task<void> GroupPermissionsController::selectGroup(qint64 id)
{
    QPointer<GroupPermissionsController> self(this);
    m_selectedGroup = id;
    // Each call takes a newer ticket. If group 3 is chosen and then 7, the answer for 3 no longer
    // holds the latest ticket and is dropped, even when it arrives last.
    const LatestAnswer::Ticket ticket = m_answers.next();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getList(ApiEndpoints::groupPermissions(id));
    const ApiResult<QVariant> result = co_await std::move(request);
    // A group chosen since answers for itself.
    if (!self || !m_answers.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        // With no group's permissions on screen yet the page shows why, with
        // Retry; otherwise the shown group stays and the message passes.
        if (!m_catalogueGroup)
            failLoad(result.error());
        else
            showError(result.error());
        // The choice goes back to the group whose catalogue is on screen.
        m_selectedGroup = m_catalogueGroup;
        // With group 3 on screen and 7 refused, the choice is 3 again. With no catalogue yet it
        // becomes empty, so the next load picks the first group anew.
        emit changed();
        co_return;
    }
    const QVariant answer = result.value();
    // The answer may be a bare list instead of an object; the map is then empty and the member
    // count falls to 0, while the rows are still read from the answer itself.
    const QVariantMap object = answer.typeId() == QMetaType::QVariantMap ? repository->asMap(answer) : QVariantMap();
    m_memberCount = int(systemInt(object.value(QStringLiteral("memberCount"))).value_or(0));
    // One true flag among the three names is enough to count as granted. The result is stored
    // twice: as the granted state and as the tick that later edits and writeBody work with.
    m_catalogue->setCategories(PermissionCatalogueModel::group(answer, [](QVariantMap &row) {
        const bool granted = systemBool(row.value(QStringLiteral("granted")))
                             || systemBool(row.value(QStringLiteral("allowed")))
                             || systemBool(row.value(QStringLiteral("selected")));
        row.insert(QStringLiteral("granted"), granted);
        row.insert(kChecked, granted);
    }));
    m_catalogueGroup = id;
    clearLoadFailure();
    // Fresh ticks replace the old ones, so there is nothing left to save; unsaved ticks of the
    // group shown before are gone.
    m_changed = false;
    emit changed();
}

void GroupPermissionsController::markChanged()
{
    m_changed = true;
    emit changed();
}

void GroupPermissionsController::toggle(qint64 permissionId, bool ticked)
{
    m_catalogue->setChecked(permissionId, ticked);
    markChanged();
}

void GroupPermissionsController::toggleCategory(qint64 categoryId, bool ticked)
{
    m_catalogue->setCategoryChecked(categoryId, ticked);
    markChanged();
}

QVariantMap GroupPermissionsController::writeBody() const
{
    // With rows 4 and 9 ticked and 5 not, the list is [4, 9]. With nothing ticked it is empty, and
    // the body still carries the key.
    QVariantList ids;
    for (const PermissionCategory &category : m_catalogue->categories()) {
        for (const QVariantMap &row : category.rows) {
            if (!systemBool(row.value(kChecked)))
                continue;
            if (const std::optional<qint64> id = PermissionCatalogueModel::permissionId(row))
                ids.append(*id);
        }
    }
    return {{QStringLiteral("permissionIds"), ids}};
}

QCoro::Task<void> GroupPermissionsController::save()
{
    if (!m_changed || busy() || !m_selectedGroup)
        co_return;
    // Only the catalogue of the chosen group may be written to it.
    if (m_catalogueGroup != m_selectedGroup)
        co_return;
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kResource))
        co_return;
    QPointer<GroupPermissionsController> self(this);
    // The group is copied because the choice can move while the question is open; the copy is what
    // the later checks compare with.
    const qint64 group = *m_selectedGroup;
    const AppLocalizations &loc = AppLocalizations::of();
    const QString question = loc.sysUsGroupSaveConfirm(QString::number(m_memberCount));
    QCoro::Task<bool> asked = systemConfirm(loc.sysGroupPermissions(), question);
    const bool yes = co_await std::move(asked);
    if (!self || !yes)
        co_return;
    // Another group may have been chosen while the question stood.
    if (m_selectedGroup != group || m_catalogueGroup != group)
        co_return;
    // The body is built after the question, so it holds the ticks as they stand at the moment of
    // writing.
    const QVariantMap body = writeBody();
    const QString path = ApiEndpoints::groupPermissions(group);
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path, body] { return ServerConnection::system()->put(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    // Without an answer the method ends with the ticks and the changed mark untouched, so the same
    // set can be saved again.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysUsPermissionsSaved(), SnackBarType::success);
    // Reading the group again replaces the local ticks with what the server now holds and clears
    // the changed mark.
    QCoro::Task<void> reading = selectGroup(group);
    co_await std::move(reading);
}
