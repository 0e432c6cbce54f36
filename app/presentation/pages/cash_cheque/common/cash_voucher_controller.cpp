/*
 * Holds the state of one cash voucher form and turns it into the data a save sends, with a
 * direction fixed at construction picking the endpoints, labels and account key. The page's
 * setters, a loaded record and a restored draft all fill the same members. body() and validate()
 * then read those members together with the amounts, currency and identity kept by the base class.
 * The protected overrides are the voucher's own share of loading, clearing, drafting and saving.
 */
#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

// Static, and given the direction as an argument, because the constructor calls it to build the
// base class argument, before m_direction is set and isPay() can be used.
VoucherFormKind CashVoucherController::kindOf(Direction direction)
{
    if (direction == Direction::pay)
        return ccVoucherKind(VoucherTypes::payCash, QStringLiteral("payCash"), QStringLiteral("/pay-cashes"),
                             &ApiEndpoints::payCashById, QStringLiteral("PayCashForm"));
    return ccVoucherKind(VoucherTypes::receiveCash, QStringLiteral("receiveCash"), QStringLiteral("/receive-cashes"),
                         &ApiEndpoints::receiveCashById, QStringLiteral("ReceiveCashForm"));
}

CashVoucherController::CashVoucherController(Direction direction, std::optional<qint64> initial, QObject *parent)
    : CcVoucherFormController(kindOf(direction), direction == Direction::receive, initial, parent)
    , m_direction(direction)
    , m_remark(new TextController(this))
{
}

QString CashVoucherController::title() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return isPay() ? loc.homePayCash() : loc.homeReceiveCash();
}

QString CashVoucherController::accountLabel() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return isPay() ? loc.homeDebitAccount() : loc.homeCreditAccount();
}

QString CashVoucherController::accountKey() const
{
    return isPay() ? QStringLiteral("debitAid") : QStringLiteral("creditAid");
}

void CashVoucherController::setAccountAid(std::optional<qint64> aid)
{
    assign(m_accountAid, aid);
}

void CashVoucherController::setCashAid(std::optional<qint64> aid)
{
    assign(m_cashAid, aid);
}

QVariantMap CashVoucherController::draftChoices() const
{
    // These keys must match the ones restoreDraftChoices() reads. They name the choice and not the
    // API field, so a draft has the same shape in both directions, unlike a record, where
    // accountKey() varies.
    return {{QStringLiteral("account"), VoucherDraft::idValue(m_accountAid)},
            {QStringLiteral("cash"), VoucherDraft::idValue(m_cashAid)}};
}

void CashVoucherController::restoreDraftChoices(const QVariantMap &values)
{
    // Goes through the setters, so a restored choice takes the same path as one picked on the
    // page.
    setAccountAid(VoucherDraft::idOf(values, QStringLiteral("account")));
    setCashAid(VoucherDraft::idOf(values, QStringLiteral("cash")));
}

void CashVoucherController::setDone(bool done)
{
    assign(m_done, done);
}

void CashVoucherController::setDate(const QString &apiDate)
{
    assign(m_date, apiDate);
}

void CashVoucherController::onClose()
{
    // deleteLater() waits for the event loop, so code still running with the text controller can
    // finish. The QPointer turns null after the deletion, which is why this method and
    // clearOwnFields() test it first.
    if (m_remark)
        m_remark->deleteLater();
    CcVoucherFormController::onClose();
}

QCoro::Task<void> CashVoucherController::loadLookups()
{
    // The voucher can be closed while the lookups load. The answers therefore land in local lists,
    // and members are touched only after this pointer has been checked.
    QPointer<CashVoucherController> self(this);
    // All three in flight at once, taken in a fixed order.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> cashes = Lookups::loadCashes();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> cashItems = co_await std::move(cashes);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    // Stored together after the last await, so the three lists never show a half-loaded set.
    m_currencies = std::move(currencyItems);
    m_cashes = std::move(cashItems);
    m_accounts = std::move(accountItems);
}

void CashVoucherController::applyRecord(const QVariantMap &record)
{
    static const QStringList nameKeys{QStringLiteral("fullname"), QStringLiteral("fullName"),
                                      QStringLiteral("identityName")};
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    // The account is read under the key of this direction: a pay voucher takes debitAid and a
    // receive voucher creditAid. body() writes it back under the same key.
    m_accountAid = systemInt(record.value(accountKey()));
    m_cashAid = systemInt(record.value(QStringLiteral("cashAid")));
    // A value that yields no number counts as 0 and so as not done; 1 or any other non-zero number
    // counts as done.
    m_done = systemInt(record.value(QStringLiteral("done"))).value_or(0) != 0;
    m_remark->setText(systemStr(record.value(QStringLiteral("remark"))));
    m_date = recordDate(record, dateKeys);
    applyCommon(record, nameKeys, QString());
}

void CashVoucherController::clearOwnFields()
{
    // Leaves m_date alone, as resetDates() sets that one.
    m_accountAid.reset();
    m_cashAid.reset();
    m_done = false;
    if (m_remark)
        m_remark->clear();
}

void CashVoucherController::resetDates()
{
    m_date = today();
}

QVariantMap CashVoucherController::body() const
{
    // An unset id becomes an empty QVariant, so its key stays in the body without a value instead
    // of being left out or sent as 0. The identity differs: without one, identityId is sent as 0.
    const auto intOrNull = [](std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); };
    // The time is that of the call and not of the voucher's date, for example 14:05:09, so two
    // calls of payload() can differ even when no field has changed.
    const QString time = now().time().toString(QStringLiteral("HH:mm:ss"));
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {accountKey(), intOrNull(m_accountAid)},
        {QStringLiteral("cashAid"), intOrNull(m_cashAid)},
        {QStringLiteral("cry"), intOrNull(cry())},
        {QStringLiteral("amount"), ccReadAmount(amountController()->text())},
        {QStringLiteral("expense"), ccReadAmount(expenseController()->text())},
        {QStringLiteral("revenue"), ccReadAmount(revenueController()->text())},
        {QStringLiteral("isOwner"), isOwner()},
        {QStringLiteral("identityId"), identityId().value_or(0)},
        {QStringLiteral("remark"), m_remark->text().trimmed()},
        {QStringLiteral("remarkSecret"), remarkSecretController()->text().trimmed()},
    };
    // Merges the date entries into the map. A key present in both would take the value from
    // ccVoucherDateFields().
    body.insert(ccVoucherDateFields(m_date, time));
    // Only a pay voucher sends the done flag. A receive voucher can hold one from a loaded record,
    // but its page has no switch for it and it stays out of the body.
    if (isPay())
        body.insert(QStringLiteral("done"), m_done ? 1 : 0);
    return body;
}

// Returns the label of the first field that fails, or none when the voucher can be saved. With an
// account chosen, no cash box and an amount of 0, the answer is the cash account label; the amount
// is reported only once a cash box is set.
std::optional<QString> CashVoucherController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_accountAid)
        return accountLabel();
    if (!m_cashAid)
        return loc.homeCashAccount();
    // Zero and negative amounts are refused, while expense and revenue are not checked here.
    if (ccAmountValue(amountController()->text()) <= 0)
        return loc.homeAmount();
    if (!cry())
        return loc.homeCurrency();
    // An identity is required only when isOwner() is 0; with any other value it may stay empty.
    if (isOwner() == 0 && !identityId())
        return loc.ccSelectIdentity();
    return std::nullopt;
}
