/*
 * Holds the state of a bank transfer request: the account it draws on, the bank to pay, the
 * server's status and totals, and the transactions made for it. Choosing an account fills the bank
 * from the recorded customer banks, which loadOwnLookups fetches and pickCustomerBank fetches
 * again if the account has none. A server record enters through applyOwnRecord and leaves through
 * voucherFields and ownPayload; status, totals and transactions are only read. From a stored
 * request the user can open a new allocation, and the request is loaded again on return.
 */
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_transfer_request/customer_bank_sheet.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/utils.h"

namespace {
constexpr int kRequestRegType = 71;

// Turns an unset id into a null value, so the key is still present in the map.
QVariant requestIdOrNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant();
}

// The keys are tried in order, for totals that come under more than one name: a record with only
// "waitingAllocation" still fills the waiting total.
FigureTotal requestTotalOf(const QVariantMap &record, const QStringList &keys)
{
    return FigureTotal::sent(systemNum(systemFirstPresent(record, keys)).toDouble());
}
} // namespace

BankTransferRequestFormController::BankTransferRequestFormController(std::optional<qint64> initial, QObject *parent)
    : BankVoucherFormController({.regType = kRequestRegType,
                                 .resource = QStringLiteral("bankTransferRequest"),
                                 .collection = QStringLiteral("/bank-pay-requests"),
                                 .logName = QStringLiteral("BankTransferRequestForm"),
                                 .fieldsFollowReadOnly = false,
                                 .marksReadOnly = true,
                                 .saveFollowsReadOnly = false,
                                 .loadsBanks = false,
                                 .loadsAccounts = true,
                                 .offersOpenNew = false,
                                 .reloadsAfterSave = true,
                                 .showsDocument = true,
                                 .routeKeys = {QStringLiteral("requestId"), QStringLiteral("number")}},
                                initial, parent)
    , m_payBank(new TextController(this))
    , m_payBankAcc(new TextController(this))
{
}

// Borrows the labels of the requests list, so a status reads the same in both places.
QString BankTransferRequestFormController::statusLabel(qint64 status)
{
    return BankTransferRequestsController::statusLabel(AppLocalizations::of(), status);
}

QList<TextController *> BankTransferRequestFormController::ownTexts() const
{
    return {m_payBank.data(), m_payBankAcc.data()};
}

// Returns an empty list on failure and reports the message, so callers cannot tell a failed load
// from a server without rows. It uses no member after the wait and therefore needs no self guard;
// the repository is kept alive by its shared pointer.
QCoro::Task<QList<QVariantMap>> BankTransferRequestFormController::loadCustomerBanks()
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/customer-banks");
    // Taken before the first wait, so a failure goes to the sink that was current when this load
    // began, not to one set meanwhile.
    const LookupFailureSink failures = LookupFailureSink::current();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure()) {
        failures.report(result.error().messageOr(QStringLiteral("Error")));
        co_return QList<QVariantMap>{};
    }
    co_return repository->asMapList(result.value());
}

// Fills the list that onAccountChanged and the picker filter. A failed load leaves it empty, and
// pickCustomerBank then tries again.
QCoro::Task<void> BankTransferRequestFormController::loadOwnLookups()
{
    QPointer<BankTransferRequestFormController> self(this);
    QCoro::Task<QList<QVariantMap>> banks = loadCustomerBanks();
    QList<QVariantMap> rows = co_await std::move(banks);
    if (!self)
        co_return;
    m_customerBanks = std::move(rows);
}

QList<QVariantMap> BankTransferRequestFormController::banksForAccount(std::optional<qint64> aid) const
{
    QList<QVariantMap> rows;
    // Without this return an unset account would match every row whose "aid" can't be read, since
    // two empty optionals compare equal.
    if (!aid)
        return rows;
    for (const QVariantMap &row : m_customerBanks) {
        if (systemInt(row.value(QStringLiteral("aid"))) == aid)
            rows << row;
    }
    return rows;
}

// Picks a bank for the new account: the row marked "selected", or the first one if none is marked.
// With rows A, B and C and only B marked, B fills the fields; with no mark, A does. An account
// without recorded banks leaves the bank fields as they are.
void BankTransferRequestFormController::onAccountChanged(std::optional<qint64> aid)
{
    m_fromAid = aid;
    const QList<QVariantMap> banks = banksForAccount(aid);
    if (!banks.isEmpty()) {
        const auto preferred = std::find_if(banks.cbegin(), banks.cend(), [](const QVariantMap &row) {
            return systemBool(row.value(QStringLiteral("selected")));
        });
        applyCustomerBank(preferred != banks.cend() ? *preferred : banks.first());
    }
    notify();
}

// Both fields are replaced together, so the number stays with its bank. The row is read through
// the sheet's helpers, which keeps the form in step with what the sheet shows.
void BankTransferRequestFormController::applyCustomerBank(const QVariantMap &row)
{
    m_payBank->setText(customerBankName(row));
    m_payBankAcc->setText(customerBankNumber(row));
    notify();
}

// Needs an account, and without one shows that field's label as the error. It uses the loaded
// banks if the account has some, asks the server once more if not, and opens the sheet only when
// there is something to choose.
QCoro::Task<void> BankTransferRequestFormController::pickCustomerBank()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_fromAid) {
        setErrorText(loc.homeAccount());
        co_return;
    }
    QPointer<BankTransferRequestFormController> self(this);
    // A copy, so that both filters use the same account even if the field changes during the
    // request.
    const std::optional<qint64> aid = m_fromAid;
    QList<QVariantMap> rows = banksForAccount(aid);
    if (rows.isEmpty()) {
        // Banks recorded since the page opened.
        QCoro::Task<QList<QVariantMap>> banks = loadCustomerBanks();
        QList<QVariantMap> fresh = co_await std::move(banks);
        if (!self)
            co_return;
        // Replaces the whole list, not just this account's rows, so other accounts also see the
        // newer banks.
        m_customerBanks = std::move(fresh);
        rows = banksForAccount(aid);
    }
    if (rows.isEmpty()) {
        Utils::showSnackBar(loc.emptyList(), SnackBarType::error);
        co_return;
    }
    QCoro::Task<std::optional<QVariantMap>> sheet = pickRequestCustomerBank(rows);
    const std::optional<QVariantMap> chosen = co_await std::move(sheet);
    // Covers both ends of the wait: the form may have closed under the sheet, or the user may have
    // dismissed it.
    if (!self || !chosen)
        co_return;
    applyCustomerBank(*chosen);
}

// Closes the form only after a successful save; on failure it stays open with what was typed.
QCoro::Task<void> BankTransferRequestFormController::saveThenClose()
{
    QPointer<BankTransferRequestFormController> self(this);
    QCoro::Task<bool> saving = save();
    const bool saved = co_await std::move(saving);
    // The true is the result handed to the page that opened this one.
    if (self && saved)
        Router::instance().back(true);
}

QCoro::Task<void> BankTransferRequestFormController::viewTransactions()
{
    QPointer<BankTransferRequestFormController> self(this);
    // A stored request with no transactions in memory is loaded again first, as some may have been
    // added since. A new request has no id and goes straight to the sheet, which then gets an
    // empty list.
    if (m_transactions.isEmpty() && id()) {
        QCoro::Task<void> reload = loadVoucher();
        co_await std::move(reload);
        if (!self)
            co_return;
    }
    // The list is read after the reload, because applyOwnRecord replaces it.
    QCoro::Task<void> sheet = VoucherFrameOps::showTransactionsSheet(m_transactions);
    co_await std::move(sheet);
}

// Prefills the allocation form from what is on screen, including unsaved edits to the amount and
// remark. The request's sanad goes out under two keys with the same value, and unset ids are
// passed as null.
QVariantMap BankTransferRequestFormController::allocationArguments() const
{
    return {
        {QStringLiteral("reqSanad"), requestIdOrNull(sanad())},
        {QStringLiteral("bankPayRequestSanadId"), requestIdOrNull(sanad())},
        {QStringLiteral("fromAid"), requestIdOrNull(m_fromAid)},
        {QStringLiteral("cry"), requestIdOrNull(cry())},
        {QStringLiteral("amount"), readAmount(amountController()->text())},
        {QStringLiteral("remark"), remarkController()->text().trimmed()},
    };
}

void BankTransferRequestFormController::openNewAllocation()
{
    // Either number is enough to show that the request exists; a form with neither has nothing to
    // allocate to.
    if (!sanad() && !id())
        return;
    const QPointer<BankTransferRequestFormController> self(this);
    // The callback runs when the opened page returns, perhaps long after this form has gone, so it
    // holds a QPointer and not this.
    Router::instance().toNamed(TransfersRoutes::transferPayForUs, allocationArguments(), [self](const QVariant &) {
        // The order may have changed the request's totals.
        if (self && self->id())
            fireAndForget(self->loadVoucher());
    });
}

// Takes over the request's own part of a server record. Several values are accepted under two
// names, and a missing one replaces the old value too, so nothing of the request shown before
// remains.
void BankTransferRequestFormController::applyOwnRecord(const QVariantMap &record)
{
    static const QStringList sanadKeys{QStringLiteral("sanad"), QStringLiteral("genSanad")};
    static const QStringList numberKeys{QStringLiteral("payBankAcc"), QStringLiteral("payBankNo")};
    static const QStringList waitingKeys{QStringLiteral("waitingForAllocation"), QStringLiteral("waitingAllocation")};
    setSanad(systemInt(systemFirstPresent(record, sanadKeys)));
    m_fromAid = systemInt(record.value(QStringLiteral("fromAid")));
    m_payBank->setText(systemStr(record.value(QStringLiteral("payBank"))));
    m_payBankAcc->setText(systemStr(systemFirstPresent(record, numberKeys)));
    // A record without a readable status counts as 0, the same as an empty form.
    m_status = int(systemInt(record.value(QStringLiteral("status"))).value_or(0));
    m_totals.allocated = requestTotalOf(record, {QStringLiteral("allocateTotal")});
    m_totals.paid = requestTotalOf(record, {QStringLiteral("paidTotal")});
    m_totals.waitingAllocation = requestTotalOf(record, waitingKeys);
    m_totals.waitingPayment = requestTotalOf(record, {QStringLiteral("waitingForPayment")});
    m_totals.allWaiting = requestTotalOf(record, {QStringLiteral("allWaiting")});
    m_totals.extraAllocated = requestTotalOf(record, {QStringLiteral("extraAllocated")});
    m_totals.extraPaid = requestTotalOf(record, {QStringLiteral("extraPaid")});
    // Cleared before the type test, so a record without transactions doesn't keep the previous
    // request's rows.
    m_transactions.clear();
    const QVariant transactions = record.value(QStringLiteral("transactions"));
    // Only a list is read, and only its map entries are kept: of three entries where one is a
    // plain number, two remain.
    if (transactions.typeId() == QMetaType::QVariantList) {
        for (const QVariant &row : transactions.toList()) {
            if (row.typeId() == QMetaType::QVariantMap)
                m_transactions << row.toMap();
        }
    }
}

// Resets the values of one request. The customer banks stay, since they serve every request and
// would otherwise need a new load.
void BankTransferRequestFormController::clearOwnFields()
{
    m_fromAid.reset();
    m_status = 0;
    m_totals = {};
    m_transactions.clear();
    for (TextController *field : ownTexts()) {
        if (field)
            field->clear();
    }
}

// Supplies the currency, amount and remark; the account and the bank to pay are in ownPayload. The
// amount goes through readAmount, as in allocationArguments, so both send the typed text in the
// same form.
QVariantMap BankTransferRequestFormController::voucherFields() const
{
    return {
        {QStringLiteral("cry"), requestIdOrNull(cry())},
        {QStringLiteral("amount"), readAmount(amountController()->text())},
        {QStringLiteral("remark"), remarkController()->text().trimmed()},
    };
}

QVariantMap BankTransferRequestFormController::ownPayload() const
{
    return {
        {QStringLiteral("fromAid"), requestIdOrNull(m_fromAid)},
        {QStringLiteral("payBank"), m_payBank->text().trimmed()},
        {QStringLiteral("payBankAcc"), m_payBankAcc->text().trimmed()},
    };
}

// Returns the label of the first empty field, in the order account, account number, currency,
// amount. The bank's name is not required, only its number; an empty result means these four are
// filled.
std::optional<QString> BankTransferRequestFormController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_fromAid)
        return loc.homeAccount();
    if (m_payBankAcc->text().trimmed().isEmpty())
        return loc.bkAccNumber();
    if (!cry())
        return loc.homeCurrency();
    if (amountController()->text().trimmed().isEmpty())
        return loc.homeAmount();
    return std::nullopt;
}

// Holds the account's id alone. The key "from" must match the one in restoreOwnDraftValues, or the
// account is lost from a restored draft.
QVariantMap BankTransferRequestFormController::ownDraftValues() const
{
    return {{QStringLiteral("from"), VoucherDraft::idValue(m_fromAid)}};
}

void BankTransferRequestFormController::restoreOwnDraftValues(const QVariantMap &values)
{
    // Sets the member directly and not through onAccountChanged, which would overwrite the bank
    // fields with the account's preferred bank.
    m_fromAid = VoucherDraft::idOf(values, QStringLiteral("from"));
}
