/*
 * Turns a voucher's type and id into the name of its registrant. setDocument() builds a key from
 * the two, clears the old name and starts fetch(), which stores its result through
 * setRegistrant(). The key in m_loadedKey is the shared state: it stops repeated requests and
 * tells a waiting fetch whether its answer still counts.
 */
#include "presentation/shared/voucher/document_registrant_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/connection/server_connection.h"

#include <QPointer>

DocumentRegistrantController::DocumentRegistrantController(QObject *parent)
    : QObject(parent)
{
}

void DocumentRegistrantController::setDocument(int regType, std::optional<qint64> documentId)
{
    m_regType = regType;
    m_documentId = documentId;
    const qint64 id = documentId.value_or(0);
    // An unsaved voucher has no id, which counts as 0 and ends here without a request. Clearing
    // the key also makes a fetch still under way drop its answer. Listeners are told only if there
    // was a key or a name to clear.
    if (regType < 1 || id < 1) {
        const bool had = !m_loadedKey.isEmpty() || m_registrant;
        m_loadedKey.clear();
        if (had)
            setRegistrant(std::nullopt);
        return;
    }
    // Type 3 with id 42 gives "3:42"; the colon keeps it apart from type 34 with id 2.
    const QString key = QString::number(regType) + u':' + QString::number(id);
    // That document's registrant is already shown or on its way.
    if (key == m_loadedKey)
        return;
    m_loadedKey = key;
    // The old name goes before the request starts, so it never stands beside the new document
    // during the wait.
    setRegistrant(std::nullopt);
    fireAndForget(fetch(key, regType, id));
}

QCoro::Task<void> DocumentRegistrantController::fetch(QString key, int regType, qint64 documentId)
{
    QPointer<DocumentRegistrantController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::documentCreator(regType, documentId);
    const ApiResult<QVariant> result = co_await repository->get(path);
    // Dropped when the owner went away or moved to another document.
    if (!self || m_loadedKey != key)
        co_return;
    // The key stays set after a failure, so the same document is not asked for again until the key
    // changes.
    if (result.isFailure()) {
        setRegistrant(std::nullopt);
        co_return;
    }
    const QString name = systemStr(repository->asMap(result.value()).value(QStringLiteral("userName")));
    setRegistrant(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void DocumentRegistrantController::setRegistrant(std::optional<QString> name)
{
    m_registrant = std::move(name);
    emit registrantChanged();
}
