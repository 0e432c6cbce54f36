/*
 * Loads one account's balance and works out which of its lines are listed. load() asks for the
 * currencies and then the balance, and showLines() fills the lines model from the stored balance
 * and the hide-zero setting. Both load() and setHideZero() end with changed(), which tells the
 * page to draw again.
 */
#include "presentation/pages/debtors/account_balance/debtors_account_balance_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"

#include <QPointer>

#include <algorithm>

DebtorsAccountBalanceController::DebtorsAccountBalanceController(qint64 accountId, QString accountName,
                                                                 QObject *parent)
    : PageController(parent)
    , m_accountId(accountId)
    , m_accountName(std::move(accountName))
    , m_lines(new DebtorsBalanceLinesModel(this))
{
}

void DebtorsAccountBalanceController::onInit()
{
    // onInit() is not a coroutine and cannot wait, so the load is started here and reports its
    // progress through changed().
    fireAndForget(load());
}

void DebtorsAccountBalanceController::setHideZero(bool on)
{
    if (on == m_hideZero)
        return;
    m_hideZero = on;
    showLines();
    emit changed();
}

QCoro::Task<void> DebtorsAccountBalanceController::load()
{
    // While a request is awaited the controller may be destroyed or a newer load may start. Both
    // are checked after each co_await, the pointer first, because m_load is itself a member and
    // cannot be read once the controller is gone.
    QPointer<DebtorsAccountBalanceController> self(this);
    const LatestAnswer::Ticket ticket = m_load.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    auto currencies = Lookups::loadCurrencies();
    QList<LookupItem> items = co_await std::move(currencies);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    m_currencies = std::move(items);
    // The local shared_ptr keeps the repository alive while the request is awaited.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap body{{QStringLiteral("aId"), m_accountId}, {QStringLiteral("brid"), ServerConnection::brid()}};
    auto request = repository->postRows(QStringLiteral("/trans/search/account-balance"), body);
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    // A failure also drops the stored balance, so showLines() then empties the list instead of
    // leaving the rows of an earlier load.
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        m_balance.reset();
    } else {
        const QList<QVariantMap> rows = systemNormalizeMapList(std::move(answer.value()));
        // Only the first row is the account's.
        if (rows.isEmpty())
            m_balance.reset();
        else
            m_balance = DebtorsAccountBalance::fromJson(rows.first());
    }
    // The rows are set before loading ends and changed() goes out, so the page finds the new list
    // when it draws.
    showLines();
    m_loading = false;
    emit changed();
}

void DebtorsAccountBalanceController::showLines()
{
    QList<DebtorsBalanceLine> shown;
    if (m_balance) {
        for (const DebtorsBalanceLine &line : m_balance->balances) {
            if (!m_hideZero || line.amount != 0)
                shown.append(line);
        }
    }
    m_lines->setRows(std::move(shown));
}

bool DebtorsAccountBalanceController::isDebit(const DebtorsBalanceLine &line)
{
    // For example, an amount of -5 is not a debit even with isCreditor false, and 5 is not one
    // with isCreditor true.
    return !line.isCreditor && line.amount >= 0;
}

int DebtorsAccountBalanceController::amountDigits(const DebtorsBalanceLine &line) const
{
    // The clamp keeps the number of decimals within 0 to 8: a result of 12 gives 8 and -1 gives 0.
    return std::clamp(dcRoundToOf(m_currencies, line.currencyId, line.roundTo), 0, 8);
}

int DebtorsAccountBalanceController::baseDigits() const
{
    const std::optional<qint64> base = m_balance ? m_balance->baseCurrencyId : std::nullopt;
    return std::clamp(dcRoundToOf(m_currencies, base), 0, 8);
}
