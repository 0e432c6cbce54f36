/*
 * Supplies what is particular to the confirmations register: its lookups, request body, search and
 * export paths, and row actions. The dates, account and currency filters come from the base class,
 * while the number, status and voucher type are kept here. Both kinds meet in payload(), which is
 * the body of a search.
 */
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_controller.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_number_rows.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/widgets/fields/text_controller.h"

BankConfirmationsController::BankConfirmationsController(QObject *parent)
    : BankRegisterController(parent)
    , m_transactionNumber(new TextController(this))
{
}

BankConfirmationsController::~BankConfirmationsController() = default;

QCoro::Task<void> BankConfirmationsController::loadLookups()
{
    // The controller may be destroyed during either wait, so self is tested before each member is
    // written. The lists load one after the other, and changed() is emitted once, when both are in
    // place.
    QPointer<BankConfirmationsController> self(this);
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    QList<LookupItem> accounts = co_await BankRegisters::loadCustomerAccounts();
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    emit changed();
}

QVariantMap BankConfirmationsController::payload() const
{
    // Status and dates are sent even at their defaults; the other filters are added only when set.
    // With status 0 and currency 3 chosen, the body holds status, fromDate, toDate and cry. A
    // number of only spaces trims to nothing and is left out.
    QVariantMap body{{QStringLiteral("status"), m_status},
                     {QStringLiteral("fromDate"), m_fromDate},
                     {QStringLiteral("toDate"), m_toDate}};
    const QString number = m_transactionNumber ? m_transactionNumber->text().trimmed() : QString();
    if (!number.isEmpty())
        body.insert(QStringLiteral("transactionNumber"), number);
    if (m_aid)
        body.insert(QStringLiteral("aid"), *m_aid);
    if (m_currency)
        body.insert(QStringLiteral("cry"), *m_currency);
    // The key takes a list, so the single choice is wrapped in one.
    if (m_regType)
        body.insert(QStringLiteral("regTypes"), QVariantList{*m_regType});
    return body;
}

QString BankConfirmationsController::filterSummary() const
{
    return statusLabel(AppLocalizations::of(), m_status);
}

QString BankConfirmationsController::searchPath() const
{
    return QStringLiteral("/account-transfer-orders/numbers/search");
}

QString BankConfirmationsController::exportPath() const
{
    return QStringLiteral("/exports/bank-confirmations");
}

QString BankConfirmationsController::exportPrefix() const
{
    return QStringLiteral("bank_confirmations");
}

void BankConfirmationsController::openDocument(const QVariantMap &row)
{
    BankNumberRows::openDocument(row);
}

QCoro::Task<void> BankConfirmationsController::okeyRow(QVariantMap row)
{
    QPointer<BankConfirmationsController> self(this);
    QCoro::Task<bool> toggle = BankNumberRows::toggleOkey(this, std::move(row));
    const bool taken = co_await std::move(toggle);
    // The search is started but not awaited, so okeyRow() can finish before the list is reloaded.
    // A toggle that was not taken leaves the list as it is.
    if (taken && self)
        fireAndForget(search());
}

void BankConfirmationsController::onClose()
{
    // Deletion waits for the event loop, so a field still using the text controller does not lose
    // it during this call. The QPointer then turns null, which payload() allows for.
    if (m_transactionNumber)
        m_transactionNumber->deleteLater();
    BankRegisterController::onClose();
}

QList<qint64> BankConfirmationsController::statusChoices()
{
    return {0, 1, 2};
}

QString BankConfirmationsController::statusLabel(const AppLocalizations &l10n, qint64 status)
{
    switch (status) {
    case 0:
        return l10n.dcNotOk();
    case 1:
        return l10n.dcOk();
    case 2:
        return l10n.bkConfirmationsAll();
    // An unknown status shows its number instead of a blank label.
    default:
        return QString::number(status);
    }
}

QList<qint64> BankConfirmationsController::regTypeChoices()
{
    return {VoucherTypes::bankDeposit, VoucherTypes::bankPay, VoucherTypes::transferToAccount,
            VoucherTypes::transferPayForUs, VoucherTypes::bankTransfer};
}
