/*
 * Holds the typed payer or receiver and posts it as a new identity through a WritePath. save()
 * checks the name, sends a snapshot of the fields and merges the server's answer into it. When the
 * outcome of a post is in doubt, lookUp() searches the server for the same name and id code and
 * keeps the match in m_found; the write path's taken signal then hands it out through found(). The
 * changed signal tells the form to show the new error or busy state.
 */
#include "presentation/shared/cash_cheque/identity_form_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

// loc is kept as a reference, so it has to outlive the controller.
IdentityFormController::IdentityFormController(const AppLocalizations &loc, QObject *parent)
    : QObject(parent)
    , m_loc(loc)
    , m_fullName(new TextController(this))
    , m_idCode(new TextController(this))
    , m_nationality(new TextController(this))
    , m_tel(new TextController(this))
    , m_address(new TextController(this))
    , m_writes(new WritePath(this))
{
    connect(m_writes, &WritePath::changed, this, &IdentityFormController::changed);
    connect(m_writes, &WritePath::taken, this, [this] {
        if (m_found)
            emit found(*m_found);
    });
}

void IdentityFormController::setIdType(int type)
{
    if (type == m_idType)
        return;
    m_idType = type;
    emit changed();
}

QString IdentityFormController::idTypeLabel(const AppLocalizations &loc, int type)
{
    switch (type) {
    case 0: return loc.ccIdTypeNone();
    case 1: return loc.ccIdTypeNationalCard();
    case 2: return loc.ccIdTypeResidence();
    case 3: return loc.ccIdTypePassport();
    case 4: return loc.ccIdTypeWorkCard();
    case 5: return loc.ccIdTypeLicense();
    case 6: return loc.ccIdTypeInsurance();
    case 7: return loc.ccIdTypeRegistration();
    default: return loc.ccIdTypeOther();
    }
}

QList<QPair<int, QString>> IdentityFormController::idTypes(const AppLocalizations &loc)
{
    QList<QPair<int, QString>> types;
    // Type 8 has no case of its own in idTypeLabel() and gets the label for other; this bound and
    // that switch have to change together.
    for (int type = 0; type <= 8; ++type)
        types.append({type, idTypeLabel(loc, type)});
    return types;
}

QCoro::Task<std::optional<QVariantMap>> IdentityFormController::save()
{
    const QString fullname = m_fullName->text().trimmed();
    if (fullname.isEmpty()) {
        m_error = m_loc.ccIdentityNameRequired();
        emit changed();
        co_return std::nullopt;
    }
    // A second call during a running save ends here, before the error text is cleared, and leaves
    // the first request alone.
    if (busy())
        co_return std::nullopt;
    QPointer<IdentityFormController> self(this);
    m_error.clear();
    emit changed();
    // The values are copied before the wait, so typing during the request changes neither what is
    // sent nor what lookUp() compares.
    const QVariantMap body{
        {QStringLiteral("fullname"), fullname},
        {QStringLiteral("idType"), m_idType},
        {QStringLiteral("idCode"), m_idCode->text().trimmed()},
        {QStringLiteral("tel"), m_tel->text().trimmed()},
        {QStringLiteral("address"), m_address->text().trimmed()},
        {QStringLiteral("nationality"), m_nationality->text().trimmed()},
    };
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/pay-receiv-identities");
    WritePath::Write write;
    write.send = [repository, path, body] { return repository->post(path, body); };
    write.lookUp = [this, body] { return lookUp(body); };
    write.fallback = QStringLiteral("Error");
    QCoro::Task<WritePath::Outcome> request = m_writes->run(std::move(write));
    const WritePath::Outcome result = co_await std::move(request);
    // The controller may be destroyed during the wait, so self is tested before any member is
    // touched.
    if (!self || !result.sent)
        co_return std::nullopt;
    if (!result.ok()) {
        m_error = result.failure;
        emit changed();
        co_return std::nullopt;
    }
    const QVariant &answer = *result.value;
    QVariantMap created = body;
    // A bare id, or the stored record.
    const bool bare = systemIsNumber(answer) || answer.typeId() == QMetaType::QString;
    const QVariantMap stored = bare ? QVariantMap() : repository->asMap(answer);
    const auto id = systemInt(bare ? answer : stored.value(QStringLiteral("id")));
    // The id goes in first and the stored record over it. A bare 42 adds id 42 to the sent values;
    // a record with id 42 and fullname "B" also replaces the typed name, while fields the answer
    // lacks stay as sent.
    created.insert(QStringLiteral("id"), id ? QVariant(*id) : QVariant());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        created.insert(it.key(), it.value());
    co_return created;
}

QCoro::Task<PostInDoubt::Found> IdentityFormController::lookUp(QVariantMap body)
{
    QPointer<IdentityFormController> self(this);
    const QString name = body.value(QStringLiteral("fullname")).toString();
    const QString code = body.value(QStringLiteral("idCode")).toString();
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 80}, {QStringLiteral("q"), name}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getList(QStringLiteral("/pay-receiv-identities"), query);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failed search proves nothing about the post, so it is reported apart from notTaken.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    for (const QVariantMap &row : repository->asMapList(result.value())) {
        QString rowName;
        for (const char *key : {"fullname", "fullName", "name"}) {
            rowName = systemTextForm(row.value(QLatin1String(key))).trimmed();
            if (!rowName.isEmpty())
                break;
        }
        // Both parts have to match exactly after trimming, as the search by name may return other
        // identities too; an empty code matches just a row whose code reads as empty.
        if (rowName == name && systemTextForm(row.value(QStringLiteral("idCode"))).trimmed() == code) {
            // Stored before taken is returned, because the taken handler emits found() only when
            // m_found is set.
            if (self)
                m_found = row;
            co_return PostInDoubt::Found::taken;
        }
    }
    co_return PostInDoubt::Found::notTaken;
}
