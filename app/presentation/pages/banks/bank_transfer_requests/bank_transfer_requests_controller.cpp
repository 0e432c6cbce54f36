/*
 * Keeps the filters of the transfer request list and turns them into the body that the base
 * register searches with. Lookups are loaded asynchronously and announced through changed(). The
 * other half maps a server row to what the user does next: opening the request, or starting an
 * allocation with arguments taken from the row. Status codes get their wording here too, for the
 * filter chips as well as the cards.
 */
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"

#include <algorithm>

BankTransferRequestsController::BankTransferRequestsController(QObject *parent)
    : BankRegisterController(parent)
    , m_payBank(new TextController(this))
    , m_payBankAccount(new TextController(this))
{
}

BankTransferRequestsController::~BankTransferRequestsController() = default;

// removeOne() reports whether the status was there, so one call both tests and removes. Re-added
// codes go to the end: from 0, 1, 2, 3, toggling 1 twice leaves 0, 2, 3, 1. payload() sorts its
// own copy for that reason.
void BankTransferRequestsController::toggleStatus(qint64 status)
{
    if (!m_statuses.removeOne(status))
        m_statuses.append(status);
    emit changed();
}

QCoro::Task<void> BankTransferRequestsController::loadLookups()
{
    // The controller can be destroyed during either wait, so the guard is checked after each one
    // before a member is touched. changed() is emitted once, when both lists are in place.
    QPointer<BankTransferRequestsController> self(this);
    QList<LookupItem> accounts = co_await BankRegisters::loadCustomerAccounts();
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    emit changed();
}

QVariantMap BankTransferRequestsController::payload() const
{
    QList<qint64> statuses = m_statuses;
    std::sort(statuses.begin(), statuses.end());
    // No chip chosen asks for every status, 4 included.
    if (statuses.isEmpty())
        statuses = {0, 1, 2, 3, 4};
    QVariantList statusList;
    for (qint64 status : statuses)
        statusList << status;
    // An empty date is sent as an explicit null, while the account, bank, account number and
    // currency filters below leave their key out when unset.
    QVariantMap body{
        {QStringLiteral("status"), statusList},
        {QStringLiteral("ownOnly"), m_ownOnly},
        {QStringLiteral("fromDate"), m_fromDate.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(m_fromDate)},
        {QStringLiteral("toDate"), m_toDate.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(m_toDate)},
    };
    if (m_aid)
        body.insert(QStringLiteral("fromAid"), *m_aid);
    // Text of blanks alone trims to nothing and so does not filter. The null check covers the time
    // after onClose(), when the text controller may already be gone.
    const QString payBank = m_payBank ? m_payBank->text().trimmed() : QString();
    if (!payBank.isEmpty())
        body.insert(QStringLiteral("payBank"), payBank);
    const QString payBankAccount = m_payBankAccount ? m_payBankAccount->text().trimmed() : QString();
    if (!payBankAccount.isEmpty())
        body.insert(QStringLiteral("payBankAcc"), payBankAccount);
    if (m_currency)
        body.insert(QStringLiteral("cry"), *m_currency);
    return body;
}

QString BankTransferRequestsController::filterSummary() const
{
    return dateRangeSummary();
}

QString BankTransferRequestsController::searchPath() const
{
    return QStringLiteral("/bank-pay-requests/search");
}

QString BankTransferRequestsController::exportPath() const
{
    return QStringLiteral("/exports/bank-pay-requests");
}

QString BankTransferRequestsController::exportPrefix() const
{
    return QStringLiteral("bank_pay_requests");
}

std::optional<qint64> BankTransferRequestsController::requestIdOf(const QVariantMap &row)
{
    return systemInt(systemFirstPresent(row, {QStringLiteral("id"), QStringLiteral("number")}));
}

QVariantMap BankTransferRequestsController::allocationArguments(const QVariantMap &row)
{
    // A missing or unreadable integer becomes an explicit null, so the map has the same six keys
    // for any row. The row's "sanad" is passed on under two of them.
    const auto integer = [&row](const char *key) {
        const std::optional<qint64> value = systemInt(row.value(QLatin1String(key)));
        return value ? QVariant(*value) : QVariant::fromValue(nullptr);
    };
    const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
    return {
        {QStringLiteral("reqSanad"), integer("sanad")},
        {QStringLiteral("bankPayRequestSanadId"), integer("sanad")},
        {QStringLiteral("fromAid"), integer("fromAid")},
        {QStringLiteral("cry"), integer("cry")},
        {QStringLiteral("amount"), amount.isValid() ? amount : QVariant::fromValue(nullptr)},
        {QStringLiteral("remark"), systemStr(row.value(QStringLiteral("remark")))},
    };
}

void BankTransferRequestsController::openRow(const QVariantMap &row)
{
    QVariantMap arguments;
    // Without a readable id the argument is left out, and the form opens with an empty map.
    if (const std::optional<qint64> id = requestIdOf(row))
        arguments.insert(QStringLiteral("requestId"), *id);
    openForm(BanksRoutes::bankTransferRequest, arguments);
}

void BankTransferRequestsController::openAllocation(const QVariantMap &row)
{
    openForm(TransfersRoutes::transferPayForUs, allocationArguments(row));
}

void BankTransferRequestsController::openCreate()
{
    openForm(BanksRoutes::bankTransferRequest);
}

// deleteLater() postpones the deletion until control is back in the event loop, so fields still
// using these controllers are not cut off in the middle of an event. The QPointers turn null
// afterwards, which makes a repeated call harmless here.
void BankTransferRequestsController::onClose()
{
    if (m_payBank)
        m_payBank->deleteLater();
    if (m_payBankAccount)
        m_payBankAccount->deleteLater();
    BankRegisterController::onClose();
}

QList<qint64> BankTransferRequestsController::statusChoices()
{
    // Status 4 has no chip. Choosing all four chips therefore leaves it out of the search, while
    // choosing none includes it, as payload() falls back to 0 to 4.
    return {0, 1, 2, 3};
}

QString BankTransferRequestsController::statusText(const AppLocalizations &l10n, const QVariantMap &row)
{
    const QString described = systemStr(row.value(QStringLiteral("statusDesc")));
    if (!described.isEmpty())
        return described;
    const QVariant status = row.value(QStringLiteral("status"));
    if (const std::optional<qint64> code = systemInt(status))
        return statusLabel(l10n, *code);
    // A status that is not a readable code is shown as its own text; the dash remains for an empty
    // one.
    const QString text = systemStr(status);
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

QString BankTransferRequestsController::statusLabel(const AppLocalizations &l10n, qint64 status)
{
    switch (status) {
    case 0:
        return l10n.bkPending();
    case 1:
        return l10n.bkStatusPartial();
    case 2:
        return l10n.bkStatusDone();
    case 3:
        return l10n.bkStatusCancelled();
    default:
        // A code the client has no word for still reads as a status.
        return l10n.bkStatusUnknown(wholeNumberText(status));
    }
}
