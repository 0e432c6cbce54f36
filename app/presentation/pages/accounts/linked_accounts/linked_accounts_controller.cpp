/*
 * Loads the linked-account groups and the accounts that can join them, filters the groups by the
 * search text, and saves or deletes a group. The editor works on one shared draft (id, name and
 * member ids), which prepareNew() or prepareEdit() must fill before save() reads it. Creating,
 * updating and deleting go through the same WritePath and, when they succeed, start a fresh
 * load(). Every step that resumes after a wait first checks that the controller still exists.
 */
#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

namespace {
const QString kLinkedAccountsPath = QStringLiteral("/linked-accounts");
} // namespace

LinkedAccountsController::LinkedAccountsController(QObject *parent)
    : PageController(parent)
    , m_search(new TextController(this))
    , m_name(new TextController(this))
    , m_writes(new WritePath(this))
{
    // The busy state belongs to m_writes, so its changes are passed on for views that read
    // saving().
    connect(m_writes, &WritePath::changed, this, &LinkedAccountsController::changed);
}

// Gives saves and deletions the same fallback message and the same way of looking up the result,
// which is to load the groups again.
WritePath::Write LinkedAccountsController::write(WritePath::Send send)
{
    WritePath::Write write;
    write.send = std::move(send);
    write.fallback = AppLocalizations::of().homeCreateFailed();
    write.lookUp = [this] { return WritePath::shownAfter(load()); };
    return write;
}

// The search is connected before loading starts, so text typed during the first load already
// counts.
void LinkedAccountsController::onInit()
{
    connect(m_search, &TextController::textChanged, this, &LinkedAccountsController::setQuery);
    fireAndForget(bootstrap());
}

void LinkedAccountsController::onClose()
{
    // The members are QPointers, so a field that is already gone reads as null and is skipped.
    // deleteLater() waits for the event loop, which lets a signal handler still running on the
    // field finish.
    for (TextController *field : {m_search.data(), m_name.data()}) {
        if (field)
            field->deleteLater();
    }
}

void LinkedAccountsController::setQuery(const QString &text)
{
    m_query = text.trimmed();
    emit changed();
}

// Matches without regard to case. The id is compared as text and in part, so a query of "12" keeps
// group 312 as well as group 12.
QList<QVariantMap> LinkedAccountsController::filtered() const
{
    const QString needle = m_query.toLower();
    if (needle.isEmpty())
        return m_groups;
    QList<QVariantMap> kept;
    for (const QVariantMap &group : m_groups) {
        const QString id = QString::number(systemInt(group.value(QStringLiteral("id"))).value_or(0));
        if (systemStr(group.value(QStringLiteral("name"))).toLower().contains(needle) || id.contains(needle))
            kept.append(group);
    }
    return kept;
}

QList<QVariantMap> LinkedAccountsController::members(const QVariantMap &group)
{
    return systemNormalizeMapList(group.value(QStringLiteral("accounts")));
}

QList<qint64> LinkedAccountsController::memberIds(const QVariantMap &group)
{
    static const QStringList idKeys{QStringLiteral("aId"), QStringLiteral("aid"), QStringLiteral("id")};
    QList<qint64> ids;
    for (const QVariantMap &member : members(group)) {
        // The first key present decides, even when it reads 0.
        const QVariant value = systemFirstPresent(member, idKeys);
        // Ids may arrive as numbers or as text. Text such as "17" gives 17, while text that is no
        // number gives 0 and is dropped below.
        const qint64 id = systemIsNumber(value) ? systemTruncate(value).value_or(0) : systemStr(value).toLongLong();
        if (id != 0)
            ids.append(id);
    }
    return ids;
}

// A QCoro task starts running when it is called, so both requests are under way before the first
// wait and the groups need not wait for the accounts.
QCoro::Task<void> LinkedAccountsController::bootstrap()
{
    QCoro::Task<void> accounts = loadAccounts();
    QCoro::Task<void> groups = load();
    co_await std::move(accounts);
    co_await std::move(groups);
}

// Keeps the old groups during the request, so a reload can leave the list on screen. A failure
// clears them and leaves the message in m_error.
QCoro::Task<void> LinkedAccountsController::load()
{
    QPointer<LinkedAccountsController> self(this);
    // Marks this call as the newest. If a second load() starts before the first is answered, the
    // first answer is dropped below, whichever comes back first.
    const LatestAnswer::Ticket ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(kLinkedAccountsPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A superseded call must leave m_loading alone too, because the newer call is still running
    // and will clear it. The pointer is tested first, as m_latest is a member of this object.
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        m_groups.clear();
        qDebug().noquote() << QStringLiteral("LinkedAccounts bootstrap failed: ") + m_error;
    } else {
        m_groups = systemNormalizeMapList(result.value());
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> LinkedAccountsController::loadAccounts()
{
    QPointer<LinkedAccountsController> self(this);
    QCoro::Task<QList<AccountBoxUser>> load = AccountBoxesScope::loadAccounts();
    QList<AccountBoxUser> accounts = co_await std::move(load);
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    emit changed();
}

// Empties the draft. Without an id, save() creates a group instead of updating one.
void LinkedAccountsController::prepareNew()
{
    m_editingId.reset();
    m_name->clear();
    m_accountIds.clear();
    emit changed();
}

// Copies the group into the draft, so edits do not touch m_groups until a save is followed by a
// reload. A group without a readable id leaves m_editingId empty, and save() would then create.
void LinkedAccountsController::prepareEdit(const QVariantMap &group)
{
    m_editingId = systemInt(group.value(QStringLiteral("id")));
    m_name->setText(systemStr(group.value(QStringLiteral("name"))));
    m_accountIds = memberIds(group);
    emit changed();
}

void LinkedAccountsController::setAccountIds(QList<qint64> ids)
{
    m_accountIds = std::move(ids);
    emit changed();
}

QCoro::Task<void> LinkedAccountsController::save()
{
    // Deletions use the same m_writes, so a deletion in progress holds back a save as well.
    if (saving())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Utils::showSnackBar(loc.requiredField(), SnackBarType::error);
        co_return;
    }
    QPointer<LinkedAccountsController> self(this);
    // Decided before the wait, since m_editingId can change meanwhile and is reset by prepareNew()
    // before this coroutine ends.
    const bool creating = !m_editingId;
    QVariantList ids;
    for (qint64 id : std::as_const(m_accountIds))
        ids << id;
    const QVariantMap body{{QStringLiteral("name"), name}, {QStringLiteral("accountIds"), ids}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = creating ? kLinkedAccountsPath : ApiEndpoints::linkedAccountById(*m_editingId);
    // The lambda captures copies of all it needs, so the request does not depend on the draft
    // staying as it is.
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write([repository, creating, path, body] {
        return creating ? repository->post(path, body) : repository->put(path, body);
    }));
    const WritePath::Outcome result = co_await std::move(request);
    // After a failure the draft is left as it was and saved() is not emitted, so the editor stays
    // open with the user's input.
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(creating ? texts.abCreateOk() : texts.abUpdateOk(), SnackBarType::success);
    prepareNew();
    // Not awaited: saved() goes out at once, and the list follows when the answer comes.
    fireAndForget(load());
    emit saved();
}

// Takes the group by value, because a coroutine keeps its own copy of such a parameter while a
// reference could dangle across the waits.
QCoro::Task<void> LinkedAccountsController::deleteGroup(QVariantMap group)
{
    const qint64 id = systemInt(group.value(QStringLiteral("id"))).value_or(0);
    // A missing id reads as 0 here, so a group that cannot be addressed ends before the user is
    // asked anything.
    if (id <= 0)
        co_return;
    QPointer<LinkedAccountsController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    // The question names the group.
    QCoro::Task<bool> asked =
        CustomersScope::confirmDestructive(loc.cgDeleteGroup(), systemStr(group.value(QStringLiteral("name"))));
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::linkedAccountById(id);
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write([repository, path] { return repository->delete_(path); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.abDeleteOk(), SnackBarType::success);
    fireAndForget(load());
}
