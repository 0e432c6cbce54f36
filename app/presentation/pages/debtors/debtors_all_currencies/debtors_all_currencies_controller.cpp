/*
 * Supplies the all-currencies report's query and narrows its answer locally. The group goes to the
 * server with each search, while the side and the name are applied in onRows() before the rows
 * reach the model. Printing works from those narrowed rows, one line per account and currency,
 * whereas the Excel export is a request of its own built from the group.
 */
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_controller.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/common/debtors_account_card.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"

DebtorsAllCurrenciesController::DebtorsAllCurrenciesController(QObject *parent)
    : DebtorsAccountsController(parent)
    , m_nameFilter(new TextController(this))
{
    // Typing is forwarded as a plain change, so the filter summary follows the text while the rows
    // wait for the next search.
    connect(m_nameFilter, &TextController::textChanged, this, &PageController::changed);
}

void DebtorsAllCurrenciesController::onInit()
{
    fireAndForget(bootstrap());
}

void DebtorsAllCurrenciesController::setSide(int side)
{
    // change() emits only when the value differs, so choosing the current side again causes no
    // redraw.
    change(m_side, side);
}

void DebtorsAllCurrenciesController::setGroupId(std::optional<qint64> id)
{
    change(m_groupId, id);
}

QVariantMap DebtorsAllCurrenciesController::searchQuery() const
{
    // With no group chosen, 0 is sent as the group id.
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("periodId"), 1},
            {QStringLiteral("groupId"), m_groupId.value_or(0)}};
}

void DebtorsAllCurrenciesController::onRows(QList<DebtorsAccountRow> received)
{
    QList<DebtorsAccountRow> kept;
    for (const DebtorsAccountRow &row : std::as_const(received)) {
        // With both sides wanted, the row passes untouched, even when it has no balances at all.
        // With one side wanted, such a row is dropped.
        if (m_side != 0 && m_side != 1) {
            kept.append(row);
            continue;
        }
        const QList<DebtorsCurrencyBalance> balances = balancesOfSide(row.currencies, m_side);
        // For side 0, an account with one debtor and one creditor balance stays with the debtor
        // one alone, and an account with only creditor balances disappears.
        if (!balances.isEmpty())
            kept.append(row.copyWithCurrencies(balances));
    }
    // Both texts are lowered, so the match ignores case: "north" finds "Far North Trade". A filter
    // of spaces alone trims to nothing and keeps every row.
    const QString wanted = m_nameFilter->text().trimmed().toLower();
    if (!wanted.isEmpty()) {
        kept.removeIf([&wanted](const DebtorsAccountRow &row) { return !row.accountName.toLower().contains(wanted); });
    }
    // The rows left out are not stored anywhere, so widening a filter needs a new search to bring
    // them back.
    showRows(std::move(kept));
}

QString DebtorsAllCurrenciesController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // The summary reads the filters as they are set now, which can be ahead of the rows shown
    // until the next search.
    QStringList parts{sideLabel(t, m_side)};
    const QString name = m_nameFilter->text().trimmed();
    if (!name.isEmpty())
        parts << name;
    if (const std::optional<LookupItem> group = DebtorsScope::findLookup(m_groups, m_groupId))
        parts << group->label;
    const QString summary = parts.join(itemSeparator());
    return summary.isEmpty() ? t.dcFilters() : summary;
}

QStringList DebtorsAllCurrenciesController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return {t.dcRow(), t.dcAccountName(), t.dcDebitBalance(), t.dcCreditBalance(), t.homeCurrency(), t.sysUsGroup()};
}

QList<QStringList> DebtorsAllCurrenciesController::printLines() const
{
    QList<QStringList> lines;
    int number = 0;
    for (const DebtorsAccountRow &row : rows()) {
        for (const DebtorsCurrencyBalance &balance : row.currencies) {
            // The number counts printed lines and not accounts: an account with two currencies
            // takes 1 and 2, and the next account starts at 3. The cells must keep the order of
            // printHeaders().
            lines << QStringList{QString::number(++number),
                                 row.accountName,
                                 amountText(debtorsDebitOf(balance.balance), balance.currencyId),
                                 amountText(debtorsCreditOf(balance.balance), balance.currencyId),
                                 DebtorsScope::currencySymbol(m_currencies, balance.currencyId),
                                 row.groupName};
        }
    }
    return lines;
}

QCoro::Task<void> DebtorsAllCurrenciesController::printShare()
{
    auto share = DebtorsScope::sharePrintTable(printHeaders(), printLines(),
                                               AppLocalizations::of().homeDebtorsAllCurrencies());
    co_await std::move(share);
}

QCoro::Task<void> DebtorsAllCurrenciesController::exportExcel()
{
    DebtorsAndCreditorsRequest request;
    // Uses the same 0 for no group as searchQuery() does.
    request.groupId = m_groupId.value_or(0);
    request.format = 0;
    auto download = DebtorsScope::exportExcel(std::move(request));
    co_await std::move(download);
}
