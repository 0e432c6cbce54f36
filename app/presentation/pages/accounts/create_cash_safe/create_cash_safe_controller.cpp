/*
 * Fills in what AccountEditorController leaves open for the two kinds of cash account: permission,
 * paths, user lookup, checks and the request body. m_kind is set at construction and picks one of
 * two values in each place; whatever is not fundBox is handled as liquidity. The chosen users live
 * in m_userIds: applyMore fills it from a record, setUserIds from the page, resetMore empties it,
 * and checkMore and buildBody read it.
 */
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

CreateCashSafeController::CreateCashSafeController(CashSafeKind kind, qint64 accountId, QObject *parent)
    : AccountEditorController(kind == CashSafeKind::fundBox ? QStringLiteral("CreateFundBox")
                                                            : QStringLiteral("CreateLiquidity"),
                              accountId, parent)
    , m_kind(kind)
{
}

// Takes the whole new selection, not a change to it, and emits changed even when the ids are the
// same as before.
void CreateCashSafeController::setUserIds(QList<qint64> ids)
{
    m_userIds = std::move(ids);
    emit changed();
}

QString CreateCashSafeController::permissionKey() const
{
    return m_kind == CashSafeKind::fundBox ? QStringLiteral("createCustomerFundBox") : QStringLiteral("createLiquidity");
}

QString CreateCashSafeController::listPath() const
{
    return m_kind == CashSafeKind::fundBox ? QStringLiteral("/cashes") : QStringLiteral("/safes");
}

QString CreateCashSafeController::recordPath() const
{
    // Without a record id the path is built for id 0.
    const qint64 id = recordId().value_or(0);
    return m_kind == CashSafeKind::fundBox ? ApiEndpoints::cashById(id) : ApiEndpoints::safeById(id);
}

QString CreateCashSafeController::byAccountPath(qint64 accountId) const
{
    return m_kind == CashSafeKind::fundBox ? ApiEndpoints::cashByAccount(accountId)
                                           : ApiEndpoints::safeByAccount(accountId);
}

qint64 CreateCashSafeController::statementSubsidiaryId() const
{
    return m_kind == CashSafeKind::fundBox ? 2 : 1;
}

QCoro::Task<void> CreateCashSafeController::loadLookups()
{
    // The controller may be destroyed while the coroutine is suspended, so this pointer is checked
    // before the result is written to a member.
    QPointer<CreateCashSafeController> self(this);
    QCoro::Task<QList<AccountBoxUser>> load = AccountBoxesScope::loadUsers();
    QList<AccountBoxUser> users = co_await std::move(load);
    if (!self)
        co_return;
    m_users = std::move(users);
}

QString CreateCashSafeController::nameOf(const QVariantMap &record) const
{
    // displayName wins; name is used only when displayName is empty.
    const QString display = systemStr(record.value(QStringLiteral("displayName")));
    return display.isEmpty() ? systemStr(record.value(QStringLiteral("name"))) : display;
}

void CreateCashSafeController::applyMore(const QVariantMap &record)
{
    static const QStringList idKeys{QStringLiteral("userId"), QStringLiteral("id")};
    // Cleared first, so the users of an earlier record do not mix with those of this one.
    m_userIds.clear();
    for (const QVariantMap &user : systemNormalizeMapList(record.value(QStringLiteral("users")))) {
        // The keys are given in order of preference, userId before id, so a user holding userId 5
        // and id 90 counts as 5.
        const QVariant value = systemFirstPresent(user, idKeys);
        // A number is cut to an integer, text read as a decimal integer; anything else is no user.
        const qint64 id = systemIsNumber(value) ? systemTruncate(value).value_or(0)
                                                : systemStr(value).toLongLong();
        // 0 marks an entry without a usable id: the text "12" is read as 12, while "abc" gives 0
        // and is left out.
        if (id != 0)
            m_userIds.append(id);
    }
}

void CreateCashSafeController::resetMore()
{
    m_userIds.clear();
}

QString CreateCashSafeController::checkMore() const
{
    // At least one user is required; an empty string means there is no objection.
    return m_userIds.isEmpty() ? AppLocalizations::of().abUsersRequired() : QString();
}

QVariantMap CreateCashSafeController::buildBody() const
{
    QVariantList ids;
    for (qint64 id : m_userIds)
        ids << id;
    QVariantMap body{
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("name"), nameCtrl()->text().trimmed()},
        {QStringLiteral("description"), descCtrl()->text().trimmed()},
        {QStringLiteral("userIds"), ids},
    };
    // A cash box has no mobile: what a loaded record carried is not sent back.
    if (m_kind == CashSafeKind::fundBox) {
        // Sent for a fund box even when the trimmed mobile is empty, so clearing the field reaches
        // the server as an empty text.
        body.insert(QStringLiteral("mobile"), mobileCtrl()->text().trimmed());
        body.insert(QStringLiteral("activeSms"), activeSms());
    }
    return body;
}
