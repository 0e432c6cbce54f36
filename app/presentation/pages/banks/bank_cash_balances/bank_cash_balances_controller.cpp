/*
 * Loads the currencies and the balances report for the current branch, and derives from them what
 * the page shows and shares. load() fills the currencies, groups and error, and emits changed()
 * when it starts and when it ends, so listeners read the state again instead of being handed it.
 * Hiding zero balances works on a copy made by visibleGroups(), which shareRows() uses too, so a
 * shared table matches the screen. Loads may overlap: each takes a ticket, and only the latest may
 * write its result.
 */
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"

#include "core/error_hooks.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDebug>
#include <QPointer>

#include <cmath>
#include <exception>

namespace {
const QString kBalanceDash = QStringLiteral("\u2014");
} // namespace

BankCashBalancesController::BankCashBalancesController(QObject *parent)
    : PageController(parent)
{
}

void BankCashBalancesController::onInit()
{
    fireAndForget(load());
}

QCoro::Task<void> BankCashBalancesController::load()
{
    // The controller may be destroyed while an answer is awaited, so this pointer is tested after
    // each wait, before any member is touched.
    QPointer<BankCashBalancesController> self(this);
    const LatestAnswer::Ticket ticket = m_loads.next();
    // Only the error is cleared here; the groups of the last load stay in place until the new
    // answer or a failure replaces them.
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
        // self is tested first because m_loads is itself a member. An outdated load leaves without
        // resetting m_loading, since the newer load still runs and will do that.
        if (!self || !m_loads.isLatest(ticket))
            co_return;
        m_currencies = std::move(currencies);
        const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                                {QStringLiteral("periodId"), 1},
                                {QStringLiteral("ledgerId"), 21},
                                {QStringLiteral("subsidiaryIds"), QStringLiteral("1,2,3,4")},
                                {QStringLiteral("groupBy"), QStringLiteral("subsidiary")}};
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        const QString path = QStringLiteral("/reports/ledgers/subsidiaries/detail");
        const ApiResult<QVariant> result = co_await repository->get(path, query);
        if (!self || !m_loads.isLatest(ticket))
            co_return;
        if (result.isFailure()) {
            m_error = result.error().messageOr(QStringLiteral("Error"));
            // The old groups go, so balances of an earlier load are not left standing beside the
            // error.
            m_groups.clear();
        } else {
            m_groups = BankCashBalanceGroup::parseGroups(result.value());
        }
    } catch (const std::exception &error) {
        if (!self || !m_loads.isLatest(ticket))
            co_return;
        m_error = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("BankCashBalances load failed: ") + m_error;
        m_groups.clear();
    }
    m_loading = false;
    emit changed();
}

void BankCashBalancesController::setHideZero(bool hide)
{
    // An equal value emits nothing, so writing the current state back to the switch cannot start
    // another round of rendering.
    if (m_hideZero == hide)
        return;
    m_hideZero = hide;
    emit changed();
}

QList<BankCashBalanceGroup> BankCashBalancesController::visibleGroups() const
{
    QList<BankCashBalanceGroup> shown;
    for (const BankCashBalanceGroup &group : m_groups) {
        BankCashBalanceGroup kept = group;
        if (m_hideZero) {
            // Removes from the copy only; m_groups keeps the accounts, so turning the switch off
            // brings them back without a new load.
            kept.details.removeIf([](const BankCashBalanceDetail &detail) { return !detail.hasNonZero(); });
        }
        // Applies with the switch off as well: a group that came without accounts is not shown.
        if (!kept.details.isEmpty())
            shown << kept;
    }
    return shown;
}

QString BankCashBalancesController::currencySymbol(qint64 currencyId) const
{
    return DebtorsScope::currencySymbol(m_currencies, currencyId);
}

QString BankCashBalancesController::formatAmount(double value)
{
    return moneyText(value);
}

// The sign becomes a word: -1250 gives the text of 1250, the separator and the credit label, while
// 1250 gives the same amount with the debit label.
QString BankCashBalancesController::baseTotalText(double baseBalance)
{
    if (baseBalance == 0)
        return {};
    const AppLocalizations &loc = AppLocalizations::of();
    return formatAmount(std::abs(baseBalance)) + itemSeparator()
        + (baseBalance < 0 ? loc.dcCreditBalance() : loc.dcDebitBalance());
}

void BankCashBalancesController::openDetail(const BankCashBalanceDetail &detail)
{
    if (detail.accountId != 0)
        DebtorsScope::openStatement(detail.accountId, detail.name);
}

QStringList BankCashBalancesController::shareHeaders() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return {loc.dcGroup(), loc.dcAccountName(), loc.dcCurrency(), loc.bankCashBalanceLabel()};
}

QList<QStringList> BankCashBalancesController::shareRows() const
{
    QList<QStringList> rows;
    for (const BankCashBalanceGroup &group : visibleGroups()) {
        for (const BankCashBalanceDetail &detail : group.details) {
            // An account without currency entries still gets one row, with a dash for the currency
            // and its base balance as the amount. It appears only with hide zero off, because
            // hasNonZero() is false for an empty list.
            if (detail.balances.isEmpty()) {
                rows << QStringList{group.name, detail.name, kBalanceDash, formatAmount(detail.baseBalance)};
                continue;
            }
            for (const QPair<qint64, double> &pair : detail.balances)
                rows << QStringList{group.name, detail.name, currencySymbol(pair.first), formatAmount(pair.second)};
        }
    }
    return rows;
}

QCoro::Task<void> BankCashBalancesController::shareReport()
{
    QCoro::Task<void> share =
        DebtorsScope::sharePrintTable(shareHeaders(), shareRows(), AppLocalizations::of().homeBankCashBalances());
    co_await std::move(share);
}

QCoro::Task<void> BankCashBalancesController::exportExcel()
{
    QCoro::Task<std::optional<QString>> download = DownloadManager::downloadBankCashBalancesExcel(ServerConnection::brid());
    // No member is used after this wait, so the export needs no guard pointer as load() does.
    const std::optional<QString> file = co_await std::move(download);
    QCoro::Task<void> share = Utils::shareExport(file, AppLocalizations::of());
    co_await std::move(share);
}
