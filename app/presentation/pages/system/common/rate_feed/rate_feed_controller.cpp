/*
 * Runs the loads and writes of a rate-source page as coroutines on the system server connection. A
 * load takes a ticket from startLoad, and loadCurrencies checks it after its wait, so a late
 * answer cannot overwrite a newer one. A write refuses while busy, sets the working flag, posts
 * through runWrite and clears the flag before it looks at the answer. The controller can be
 * destroyed during a wait, so a QPointer taken beforehand is tested before members are touched
 * again.
 */
#include "presentation/pages/system/common/rate_feed/rate_feed_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
const QString kRateFeedCurrencies = QStringLiteral("/currencies");
} // namespace

RateFeedController::RateFeedController(QString resource, QObject *parent)
    : SystemFeatureController(parent)
    , m_resource(std::move(resource))
    , m_rowsModel(new ServerListModel(this))
{
}

QList<qint64> RateFeedController::currencyIds() const
{
    return rateCurrencyIds(m_currencies);
}

bool RateFeedController::isTrue(const QVariant &value)
{
    // The type is tested first because toBool alone would also accept the number 1 or the text
    // "true"; both give false here.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool RateFeedController::writeAllowed(const QString &action) const
{
    return systemWriteAllowed(m_resource, action, m_resource);
}

void RateFeedController::setRows(QList<QVariantMap> rows)
{
    // The rows are stored before the model gets them, so rows() and the list agree. This method
    // does not emit changed itself.
    m_rows = std::move(rows);
    m_rowsModel->showRows(m_rows);
}

void RateFeedController::setWorking(bool on)
{
    // Setting the same value again is silent, so the page is not rendered for nothing.
    if (m_working == on)
        return;
    m_working = on;
    emit changed();
}

LatestAnswer::Ticket RateFeedController::startLoad()
{
    const LatestAnswer::Ticket ticket = m_loads.next();
    setLoading(true);
    clearError();
    return ticket;
}

QCoro::Task<bool> RateFeedController::loadCurrencies(LatestAnswer::Ticket ticket)
{
    QPointer<RateFeedController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kRateFeedCurrencies);
    const ApiResult<QVariant> currencies = co_await std::move(request);
    // self comes first because m_loads is a member. On false the caller should stop: the loading
    // state now belongs to a newer load, or the controller has gone.
    if (!self || !m_loads.isLatest(ticket))
        co_return false;
    // A failure still ends in true, so the load goes on with the currencies it already had.
    if (currencies.isSuccess())
        m_currencies = systemNormalizeMapList(currencies.value());
    co_return true;
}

QCoro::Task<std::optional<RateFeedController::Written>> RateFeedController::postMapping(QString path, QVariantMap body)
{
    // No permission is tested here, unlike in removeMapping and fetchNow; a caller that needs the
    // test runs writeAllowed first.
    if (busy())
        co_return std::nullopt;
    QPointer<RateFeedController> self(this);
    setWorking(true);
    // Held across the wait because the same repository also reads the answer into a map
    // afterwards.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([repository, path, body] { return repository->post(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self)
        co_return std::nullopt;
    // Cleared before the answer is tested, so a failed write also ends the working state.
    setWorking(false);
    if (!answer)
        co_return std::nullopt;
    co_return Written{repository->asMap(*answer)};
}

QCoro::Task<void> RateFeedController::removeMapping(QString path, QVariantMap body)
{
    if (!writeAllowed(QStringLiteral("delete")))
        co_return;
    if (busy())
        co_return;
    QPointer<RateFeedController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    // The controller may go while the question is open, so it is tested together with the user's
    // answer.
    if (!self || !confirmed)
        co_return;
    setWorking(true);
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path, body] { return ServerConnection::system()->post(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self)
        co_return;
    setWorking(false);
    if (!answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
    // Not awaited: the delete ends here while the rows are still being read. A failed post never
    // gets this far, so the rows stay as they were.
    fireAndForget(load());
}

QCoro::Task<std::optional<RateFeedController::Written>> RateFeedController::fetchNow(QString path)
{
    if (!writeAllowed(QStringLiteral("update")))
        co_return std::nullopt;
    if (busy())
        co_return std::nullopt;
    QPointer<RateFeedController> self(this);
    setWorking(true);
    // The reload is nested in the write, which keeps the working flag set until the rows are back;
    // removeMapping clears it before its reload starts.
    QCoro::Task<std::optional<QVariant>> request = runWrite([this, path] { return fetchThenLoad(path); });
    const std::optional<QVariant> sent = co_await std::move(request);
    if (!self)
        co_return std::nullopt;
    setWorking(false);
    if (!sent)
        co_return std::nullopt;
    co_return Written{ServerConnection::system()->asMap(*sent)};
}

QCoro::Task<ApiResult<QVariant>> RateFeedController::fetchThenLoad(QString path)
{
    QPointer<RateFeedController> self(this);
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->post(path, QVariantMap());
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self || result.isFailure())
        co_return result;
    // The list is read again before the write path lets the next press through.
    QCoro::Task<void> loading = load();
    // load hands back no result, so the caller gets the post's own answer even if reading the list
    // fails. That answer is a local, so self needs no second test.
    co_await std::move(loading);
    co_return result;
}
