#include "presentation/pages/accounts/common/account_editor_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_boxes_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

AccountEditorController::AccountEditorController(QString screenName, qint64 accountId, QObject *parent)
    : PageController(parent)
    , m_screenName(std::move(screenName))
    , m_accountId(accountId)
    , m_name(new TextController(this))
    , m_desc(new TextController(this))
    , m_mobile(new TextController(this))
{
}

void AccountEditorController::onInit()
{
    fireAndForget(load());
}

void AccountEditorController::onClose()
{
    for (TextController *field : {m_name.data(), m_desc.data(), m_mobile.data()}) {
        if (field)
            field->deleteLater();
    }
}

QString AccountEditorController::cardTitle() const
{
    return m_accountNo.isEmpty() ? QString::number(m_accountAid) : m_accountNo;
}

void AccountEditorController::setActiveSms(bool on)
{
    if (m_activeSms == on)
        return;
    m_activeSms = on;
    emit changed();
}

void AccountEditorController::setError(const QString &error)
{
    m_error = error;
    emit changed();
}

void AccountEditorController::bump()
{
    ++m_formVersion;
    emit changed();
}

AccountEditorTexts AccountEditorController::texts() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return {loc.abSaveFirst(),      loc.abCreateOk(),       loc.abUpdateOk(), loc.homeCreateFailed(),
            loc.homeCreateFailed(), loc.abDeleteConfirm(), loc.abDeleteOk(), loc.abDeleteFailed(),
            loc.infoUpdated(),      loc.infoUpdated()};
}

QString AccountEditorController::nameOf(const QVariantMap &record) const
{
    return systemStr(record.value(QStringLiteral("name")));
}

QCoro::Task<void> AccountEditorController::load()
{
    QPointer<AccountEditorController> self(this);
    m_loading = true;
    m_loadFailed = false;
    m_error.clear();
    emit changed();
    if (!editsRecord()) {
        m_loading = false;
        emit changed();
        co_return;
    }
    QCoro::Task<void> lookups = loadLookups();
    co_await std::move(lookups);
    if (!self)
        co_return;
    if (m_accountId > 0) {
        const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
        const QString path = byAccountPath(m_accountId);
        QCoro::Task<ApiResult<QVariant>> request = repository->get(path);
        const ApiResult<QVariant> result = co_await std::move(request);
        if (!self)
            co_return;
        if (result.isFailure()) {
            // Shown with a retry instead of the form: a save now would make a second account.
            m_error = result.error().messageOr(QStringLiteral("Error"));
            m_loadFailed = true;
            qDebug().noquote() << m_screenName + QStringLiteral(" bootstrap failed: ") + m_error;
        } else {
            apply(repository->asMap(result.value()));
        }
    } else {
        resetNew();
    }
    m_loading = false;
    emit changed();
}

void AccountEditorController::apply(const QVariantMap &record)
{
    static const QStringList aidKeys{QStringLiteral("aid"), QStringLiteral("accountId")};
    static const QStringList smsKeys{QStringLiteral("activeSms"), QStringLiteral("activesms")};
    m_recordId = systemInt(record.value(QStringLiteral("id")));
    m_accountAid = systemInt(systemFirstPresent(record, aidKeys)).value_or(defaultAccountAid());
    m_accountNo = systemStr(record.value(QStringLiteral("accountNo")));
    m_isActive = AccountBoxesScope::accountActive(record.value(QStringLiteral("accountStatus")));
    m_createdAt = systemStr(record.value(QStringLiteral("createdAt")));
    m_createdBy = systemStr(record.value(QStringLiteral("createdByUserId")));
    m_name->setText(nameOf(record));
    m_desc->setText(systemStr(record.value(QStringLiteral("description"))));
    m_mobile->setText(systemStr(record.value(QStringLiteral("mobile"))));
    m_activeSms = systemBool(systemFirstPresent(record, smsKeys));
    applyMore(record);
    bump();
}

void AccountEditorController::resetNew()
{
    // A running save or delete answers for the record on screen.
    if (m_saving || m_deleting)
        return;
    m_recordId.reset();
    m_accountAid = 0;
    m_accountNo.clear();
    m_isActive = true;
    m_createdAt.clear();
    m_createdBy.clear();
    for (TextController *field : {m_name.data(), m_desc.data(), m_mobile.data()})
        field->clear();
    m_activeSms = false;
    m_error.clear();
    resetMore();
    bump();
}

QCoro::Task<void> AccountEditorController::save()
{
    if (m_saving || m_loading || m_loadFailed || !editsRecord())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_name->text().trimmed().isEmpty()) {
        setError(loc.requiredField());
        co_return;
    }
    const QString problem = checkMore();
    if (!problem.isEmpty()) {
        setError(problem);
        co_return;
    }
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<AccountEditorController> self(this);
    m_error.clear();
    const bool creating = isNew();
    const QVariantMap body = creating ? buildBody() : updateBody();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request =
        creating ? repository->post(listPath(), body) : repository->put(recordPath(), body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    const AccountEditorTexts said = texts();
    if (result.isFailure()) {
        setError(result.error().messageOr(creating ? said.createFailed : said.updateFailed));
        co_return;
    }
    const QVariantMap answer = repository->asMap(result.value());
    if (creating || (showsUpdateAnswer() && !answer.isEmpty()))
        apply(answer);
    Utils::showSnackBar(creating ? said.created : said.updated, SnackBarType::success);
}

QCoro::Task<void> AccountEditorController::deleteRecord()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (isNew()) {
        Utils::showSnackBar(texts().saveFirst, SnackBarType::error);
        co_return;
    }
    if (m_deleting)
        co_return;
    QPointer<AccountEditorController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), texts().deleteConfirm);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed || isNew())
        co_return;
    auto lease = BusyLease::take(this, m_deleting, [this] { emit changed(); });
    if (!lease)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = recordPath();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    const AccountEditorTexts said = texts();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(said.deleteFailed), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(said.deleted, SnackBarType::success);
    resetNew();
}

QCoro::Task<void> AccountEditorController::toggleActive()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const qint64 aid = m_accountAid;
    if (aid <= 0) {
        Utils::showSnackBar(texts().saveFirst, SnackBarType::error);
        co_return;
    }
    const bool wasActive = m_isActive;
    const QString path = wasActive ? ApiEndpoints::acTableDeactivate(aid) : ApiEndpoints::acTableActivate(aid);
    QPointer<AccountEditorController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), wasActive ? loc.dcDeactivate() : loc.dcActivate());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap empty;
    QCoro::Task<ApiResult<QVariant>> request = repository->put(path, empty);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(AppLocalizations::of().homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    m_isActive = !wasActive;
    emit changed();
    const AccountEditorTexts said = texts();
    Utils::showSnackBar(m_isActive ? said.activated : said.deactivated, SnackBarType::success);
}

void AccountEditorController::openBalance() const
{
    DebtorsScope::openBalance(m_accountAid, m_name->text());
}

void AccountEditorController::openStatement() const
{
    DebtorsScope::openStatement(m_accountAid, m_name->text(), statementLedgerId(), statementSubsidiaryId());
}
