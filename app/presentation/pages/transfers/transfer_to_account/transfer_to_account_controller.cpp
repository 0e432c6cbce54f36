/*
 * Holds a transfer in its three modes and turns it into the request that saves it. Each mode has
 * its own fields in m_modes, so switching modes keeps what was entered. State comes from prefill()
 * for route values, applyRecord() for a stored voucher, restoreDraftChoices() for a draft, or from
 * the setters, most of which notify the views. On the way out validate() checks the current mode,
 * body() joins that mode's part with the shared fields, and savePath() picks the endpoint to
 * match. The four fees belong to the partners mode, while the assets mode has a single cost.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/shared/transfers/transfers_scope.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

namespace {
// The order has to match the fee indexes, because m_fees[index] is read and written under
// feeKeys[index]. The other keys are built from these, for example "expense2" with "Cry" gives
// "expense2Cry".
const QString feeKeys[4] = {QStringLiteral("expense"), QStringLiteral("revenue"), QStringLiteral("expense2"),
                            QStringLiteral("revenue2")};

// For ids that the request carries as 0 when nothing is chosen.
QVariant idOrZero(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant(0);
}

// For ids that the request carries as null when nothing is chosen, so they differ from a stored 0.
QVariant idOrNull(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}

QVariantList idList(std::initializer_list<std::optional<qint64>> ids)
{
    QVariantList out;
    for (const std::optional<qint64> &id : ids)
        out << VoucherDraft::idValue(id);
    return out;
}

// Reads back one entry of a list made by idList(). A missing key, a list that is too short and a
// null entry all give no id, so an incomplete draft leaves the field unset.
std::optional<qint64> idAt(const QVariantMap &values, const QString &key, int index)
{
    const QVariant value = values.value(key).toList().value(index);
    return value.isValid() && !value.isNull() ? systemInt(value) : std::nullopt;
}
} // namespace

TransferToAccountController::TransferToAccountController(std::optional<qint64> initial, QObject *parent)
    : TransferVoucherFormController(transferVoucherKind(VoucherTypes::transferToAccount,
                                                        QStringLiteral("transferToAccount"),
                                                        QStringLiteral("/account-transfers/partners"),
                                                        &ApiEndpoints::accountTransferById,
                                                        QStringLiteral("TransferToAccount")),
                                    initial, parent)
    , assetCost(new TextController(this))
    , assetCostPercent(new TextController(this))
    , debitLock(makeLock())
    , creditLock(makeLock())
{
    // The text controllers are children of this object and live as long as it does. Fields and
    // callbacks can therefore keep pointers to them while the controller exists.
    for (TransferModeFields &fields : m_modes) {
        fields.amount = new TextController(this);
        fields.remark = new TextController(this);
        fields.remarkSecret = new TextController(this);
        fields.bankVoucher = new TextController(this);
    }
    // The same number means different things in the two modes. Reason 1 between partners is the
    // one with fees, and reason 0 between assets is the one with a cost and no cheque.
    // clearOwnFields() goes back to the same pair.
    m_modes[partners].reason = 1;
    m_modes[assets].reason = 0;
    for (TransferFee &fee : m_fees) {
        fee.amount = new TextController(this);
        fee.percent = new TextController(this);
    }
}

// clearOwnFields() empties what is listed here, so a new text controller has to be added or its
// text would survive into the next voucher.
QList<TextController *> TransferToAccountController::allFields() const
{
    QList<TextController *> out;
    for (const TransferModeFields &fields : m_modes)
        out << fields.amount << fields.remark << fields.remarkSecret << fields.bankVoucher;
    for (const TransferFee &fee : m_fees)
        out << fee.amount << fee.percent;
    out << assetCost << assetCostPercent;
    return out;
}

QList<LookupItem> TransferToAccountController::assetAccounts() const
{
    return TransfersScope::assetAccounts(m_accounts);
}

// Adds the first party's cost and takes off its fee: an amount of 1000 with expense 20 and revenue
// 5 gives 1015. The texts are parsed on each call and no total is stored, so it follows the fields
// without being updated.
double TransferToAccountController::firstPartyTotal() const
{
    return tradeParseDouble(m_modes[partners].amount->text()) + tradeParseDouble(m_fees[expense].amount->text())
           - tradeParseDouble(m_fees[revenue].amount->text());
}

// The signs are the reverse of the first party's: here the fee is added and the cost taken off. An
// amount of 1000 with revenue2 5 and expense2 20 gives 985.
double TransferToAccountController::secondPartyTotal() const
{
    return tradeParseDouble(m_modes[partners].amount->text()) + tradeParseDouble(m_fees[revenue2].amount->text())
           - tradeParseDouble(m_fees[expense2].amount->text());
}

void TransferToAccountController::lookupsReloaded()
{
    // A new voucher's modes take the first currency, as at the start.
    if (isEdit() || m_currencies.isEmpty())
        return;
    // Only modes without a currency are filled in, so a choice made before the reload stays.
    for (TransferModeFields &fields : m_modes) {
        if (!fields.cry)
            fields.cry = firstCurrency();
    }
    syncFeeCurrencies();
}

// Sets up a new voucher in two layers: the first currency as the default, then the route's values
// over it. A value that can't be read doesn't stop the others from being applied. The accounts are
// assigned directly, so the fee accounts stay unset and partnersBody() falls back to the party's
// account.
void TransferToAccountController::prefill()
{
    if (const std::optional<qint64> first = firstCurrency()) {
        for (TransferModeFields &fields : m_modes)
            fields.cry = first;
    }
    QStringList failures;
    auto integer = [&failures](const char *key) {
        const RouteArgs::Strict<qint64> read = RouteArgs::current().strictInteger(QLatin1String(key));
        if (read.failed())
            failures << read.failure;
        return read.value;
    };
    if (const std::optional<qint64> mode = integer("mode"))
        m_mode = modeIndex(int(*mode));
    // One route value serves both modes, although a reason of 1 means fees in one and a cheque in
    // the other. The unknown mode has no choice of reason.
    if (const std::optional<qint64> reason = integer("reason")) {
        m_modes[partners].reason = int(*reason);
        m_modes[assets].reason = int(*reason);
    }
    if (const std::optional<qint64> cry = integer("cry")) {
        for (TransferModeFields &fields : m_modes)
            fields.cry = cry;
    }
    // Mode 2's accounts and amount come only from its deposit.
    if (const std::optional<qint64> debit = integer("debitAid")) {
        m_modes[partners].debitAid = debit;
        m_modes[assets].debitAid = debit;
    }
    if (const std::optional<qint64> credit = integer("creditAid")) {
        m_modes[partners].creditAid = credit;
        m_modes[assets].creditAid = credit;
    }
    const RouteArgs::Strict<double> amount = RouteArgs::current().strictNumber(QStringLiteral("amount"));
    if (amount.failed())
        failures << amount.failure;
    if (amount.value) {
        m_modes[partners].amount->setText(plainNumber(*amount.value));
        m_modes[assets].amount->setText(plainNumber(*amount.value));
    }
    // Has to come after the route's currency is applied, or the fees would keep the default one.
    syncFeeCurrencies();
    // Several values may have failed, but the page has a single error text, so the first is shown.
    if (!failures.isEmpty())
        setErrorText(failures.first());
}

// Gives all four fees the partners mode's currency. This also replaces a currency picked for a
// single fee, so it belongs where the main currency is set and not in a general refresh.
void TransferToAccountController::syncFeeCurrencies()
{
    for (TransferFee &fee : m_fees)
        fee.cry = m_modes[partners].cry;
}

void TransferToAccountController::setMode(int mode)
{
    // The mode of a stored voucher is its own.
    if (isEdit() || mode == m_mode)
        return;
    m_mode = modeIndex(mode);
    notify();
}

void TransferToAccountController::setPending(bool value)
{
    // A frozen voucher keeps its flag; the switch shows it again.
    if (!frozen())
        m_pending = value;
    notify();
}

void TransferToAccountController::setHidden(bool value)
{
    // A frozen voucher keeps its flag; the switch shows it again.
    if (!frozen())
        m_hidden = value;
    notify();
}

void TransferToAccountController::setSecretDesc(bool value)
{
    m_secretDesc = value;
    notify();
}

// Leaves the fee, cost and cheque values alone, so changing the reason and back brings them up
// again. The bodies decide by the reason which of the amounts are sent.
void TransferToAccountController::setReason(int mode, int reason)
{
    m_modes[modeIndex(mode)].reason = reason;
    notify();
}

// The partners mode takes its own path because its fees follow the main currency. The other modes
// have no fee currencies to keep in step.
void TransferToAccountController::setCurrency(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onPartnersCurrencyChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].cry = id;
    notify();
}

// Between partners the choice also fills the first party's empty fee accounts; in the other modes
// it changes this one id.
void TransferToAccountController::setDebitAccount(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onDebitAccountChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].debitAid = id;
    notify();
}

// Between partners the choice also fills the second party's empty fee accounts; in the other modes
// it changes this one id.
void TransferToAccountController::setCreditAccount(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onCreditAccountChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].creditAid = id;
    notify();
}

void TransferToAccountController::setFeeCurrency(int index, std::optional<qint64> id)
{
    m_fees.at(index).cry = id;
    notify();
}

void TransferToAccountController::setFeeAccount(int index, std::optional<qint64> id)
{
    m_fees.at(index).aid = id;
    notify();
}

void TransferToAccountController::setTransactionNumber(int mode, const QString &number)
{
    m_modes[modeIndex(mode)].bankVoucher->setText(number);
}

// The totals are computed from the texts on demand, so a typed amount changes no stored value
// here. Notifying makes the views read the totals again.
void TransferToAccountController::raiseTotals()
{
    ++m_totalsTick;
    notify();
}

// Fills just the fee accounts that are still empty. Choosing account 12 first sets expense and
// revenue to 12; changing to 15 afterwards moves debitAid alone and the fees stay on 12. Clearing
// the account leaves the fee accounts as they are.
void TransferToAccountController::onDebitAccountChanged(std::optional<qint64> id)
{
    m_modes[partners].debitAid = id;
    if (id) {
        for (int index : {int(expense), int(revenue)}) {
            if (!m_fees[index].aid)
                m_fees[index].aid = id;
        }
    }
    notify();
}

// Does for expense2 and revenue2 what the debit side does for expense and revenue: empty fee
// accounts take the new account and chosen ones are kept.
void TransferToAccountController::onCreditAccountChanged(std::optional<qint64> id)
{
    m_modes[partners].creditAid = id;
    if (id) {
        for (int index : {int(expense2), int(revenue2)}) {
            if (!m_fees[index].aid)
                m_fees[index].aid = id;
        }
    }
    notify();
}

void TransferToAccountController::onPartnersCurrencyChanged(std::optional<qint64> id)
{
    m_modes[partners].cry = id;
    syncFeeCurrencies();
    notify();
}

// Loads a stored voucher. The record has one set of values, and the shared ones go into all the
// modes, so the current mode finds its fields filled whichever it is. Absent numbers get defaults
// here, for example a missing mode becomes 0.
void TransferToAccountController::applyRecord(const QVariantMap &record)
{
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    applyCommon(record, dateKeys, systemStr(record.value(QStringLiteral("time"))));
    m_mode = modeIndex(int(systemInt(record.value(QStringLiteral("mode"))).value_or(0)));
    m_pending = systemInt(record.value(QStringLiteral("isPending"))).value_or(0) != 0;
    m_hidden = systemBool(record.value(QStringLiteral("isHidden")));

    const std::optional<qint64> cry = systemInt(record.value(QStringLiteral("cry")));
    for (TransferModeFields &fields : m_modes) {
        fields.debitAid = systemInt(record.value(QStringLiteral("debitAid")));
        fields.creditAid = systemInt(record.value(QStringLiteral("creditAid")));
        fields.cry = cry;
        fields.amount->setText(systemStr(record.value(QStringLiteral("amount"))));
        fields.remark->setText(systemStr(record.value(QStringLiteral("remark"))));
        fields.remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
        fields.bankVoucher->setText(systemStr(record.value(QStringLiteral("bankVoucher"))));
    }
    const std::optional<qint64> reason = systemInt(record.value(QStringLiteral("reason")));
    // A record without a reason falls back to the mode's own starting value, 1 between partners
    // and 0 between assets.
    m_modes[partners].reason = int(reason.value_or(1));
    m_modes[assets].reason = int(reason.value_or(0));
    m_secretDesc = systemBool(record.value(QStringLiteral("secretDesc")));
    for (int index = 0; index < 4; ++index) {
        const QString &key = feeKeys[index];
        m_fees[index].amount->setText(systemStr(record.value(key)));
        m_fees[index].percent->setText(systemStr(record.value(key + QStringLiteral("Prcnt"))));
        const std::optional<qint64> feeCry = systemInt(record.value(key + QStringLiteral("Cry")));
        // A fee stored without a currency is shown in the voucher's currency, the same fallback
        // that partnersBody() uses when sending.
        m_fees[index].cry = feeCry ? feeCry : cry;
        m_fees[index].aid = systemInt(record.value(key + QStringLiteral("Aid")));
    }
    // The assets mode's cost is saved under the same keys as the partners mode's first fee, so
    // both are filled from "expense" and "expensePrcnt".
    assetCost->setText(systemStr(record.value(QStringLiteral("expense"))));
    assetCostPercent->setText(systemStr(record.value(QStringLiteral("expensePrcnt"))));
    m_chequeBookStatusId = systemInt(record.value(QStringLiteral("chequeBookStatusId")));
    m_depositId = systemInt(record.value(QStringLiteral("unknownReceiveBankId")));
    m_depositLabel = systemStr(record.value(QStringLiteral("remark")));
}

// Returns the form to its starting state for the next voucher, keeping the values whose lock is
// on. The currency lock holds the currency in all modes, and the credit lock holds the credit
// account in all modes.
void TransferToAccountController::clearOwnFields()
{
    // The mode, the locks and open-new keep their values.
    m_pending = m_hidden = false;
    // The debit lock covers two modes. The unknown mode's debit account comes from its deposit and
    // is reset further down together with it, locked or not.
    if (!debitLock->value()) {
        m_modes[partners].debitAid.reset();
        m_modes[assets].debitAid.reset();
    }
    if (!creditLock->value()) {
        for (TransferModeFields &fields : m_modes)
            fields.creditAid.reset();
    }
    m_modes[partners].reason = 1;
    m_modes[assets].reason = 0;
    if (!currencyLock->value()) {
        for (TransferModeFields &fields : m_modes)
            fields.cry = firstCurrency();
    }
    for (TransferFee &fee : m_fees)
        fee.aid.reset();
    m_secretDesc = true;
    // Runs after the currency is settled, so that the fees take either the locked currency or the
    // first one.
    syncFeeCurrencies();
    m_chequeBookStatusId.reset();
    m_chequeNumber.reset();
    m_modes[unknown].debitAid.reset();
    m_depositId.reset();
    m_depositLabel.clear();
    for (TextController *field : allFields())
        field->clear();
}

// Returns the text for the first thing that is missing, or nothing when the voucher can be sent.
// For a plain field the text is its caption, and for a deposit or cheque it is a request to pick
// one. The checks go from the accounts to the currency, the amount and last the cheque, so one
// problem is reported at a time.
std::optional<QString> TransferToAccountController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const TransferModeFields &fields = current();
    const int mode = modeIndex(m_mode);
    // The unknown mode asks for a deposit instead of a debit account, since the user can't choose
    // that account directly.
    if (mode == unknown) {
        if (!m_depositId)
            return loc.tfPickDepositFirst();
    } else if (!fields.debitAid) {
        return loc.homeDebitAccount();
    }
    if (!fields.creditAid)
        return loc.homeCreditAccount();
    if (!fields.cry)
        return loc.homeCurrency();
    // Zero and negative amounts are refused as well as an empty one.
    if (tradeParseDouble(fields.amount->text()) <= 0)
        return loc.homeAmount();
    // Reason 1 between assets is a withdrawal by cheque, which needs a cheque picked through
    // pickWithdrawalCheque().
    if (mode == assets && fields.reason == 1 && !m_chequeBookStatusId)
        return loc.tfPickChequeFirst();
    return std::nullopt;
}

// Lets the save go on at once when there is no transaction number to compare. Otherwise the
// duplicate check's answer is the result, and false holds the save back.
QCoro::Task<bool> TransferToAccountController::confirmBeforeSend()
{
    const QString number = current().bankVoucher->text().trimmed();
    if (number.isEmpty())
        co_return true;
    QCoro::Task<bool> check =
        TransfersChrome::confirmIfDuplicateTxn(AppLocalizations::of(), number, id(), kind().regType);
    const bool goOn = co_await std::move(check);
    co_return goOn;
}

// Builds the request from the mode's own part, then the common part, then the fields all modes
// share. Inserting replaces a key that is already there, so a later step wins over an earlier one;
// a key that only one mode sends belongs in that mode's body.
QVariantMap TransferToAccountController::body() const
{
    const int mode = modeIndex(m_mode);
    QVariantMap body = mode == assets ? assetsBody() : mode == unknown ? unknownBody() : partnersBody();
    const TransferModeFields &fields = current();
    body.insert(commonBody());
    for (const char *key : {"isOwner", "identityId", "isOwner2", "identityId2"})
        body.insert(QLatin1String(key), 0);
    body.insert(QStringLiteral("isPending"), m_pending ? 1 : 0);
    body.insert(QStringLiteral("isHidden"), m_hidden);
    body.insert(QStringLiteral("debitAid"), idOrNull(fields.debitAid));
    body.insert(QStringLiteral("creditAid"), idOrNull(fields.creditAid));
    // As typed or as the server gave it: a whole figure goes back digit for digit.
    body.insert(QStringLiteral("amount"), readAmount(fields.amount->text()));
    body.insert(QStringLiteral("cry"), idOrNull(fields.cry));
    body.insert(QStringLiteral("remark"), fields.remark->text().trimmed());
    body.insert(QStringLiteral("remarkSecret"), fields.remarkSecret->text().trimmed());
    body.insert(QStringLiteral("bankVoucher"), fields.bankVoucher->text().trimmed());
    return body;
}

// Adds the fees to the partners request, five values' worth of keys built from feeKeys at most
// once each. With reason 0 the amounts and percents go out as 0, even if text is left in the
// disabled fields, while the currencies and accounts are still sent.
QVariantMap TransferToAccountController::partnersBody() const
{
    const TransferModeFields &fields = m_modes[partners];
    QVariantMap body{{QStringLiteral("reason"), fields.reason}, {QStringLiteral("secretDesc"), m_secretDesc}};
    const bool feesSent = fields.reason != 0;
    for (int index = 0; index < 4; ++index) {
        const QString &key = feeKeys[index];
        const TransferFee &fee = m_fees[index];
        body.insert(key, feesSent ? tradeParseDouble(fee.amount->text()) : 0.0);
        body.insert(key + QStringLiteral("Prcnt"), feesSent ? tradeParseDouble(fee.percent->text()) : 0.0);
        // A fee without its own currency takes the transfer's, and 0 is sent when neither is set.
        body.insert(key + QStringLiteral("Cry"), idOrZero(fee.cry ? fee.cry : fields.cry));
        // The first party's fees fall to the debit account, the second's to the credit account.
        const std::optional<qint64> party = index == expense || index == revenue ? fields.debitAid : fields.creditAid;
        // If debitAid is 12 and the expense has no account, "expenseAid" is 12. An account chosen
        // for the fee comes first, and 0 stands for neither.
        body.insert(key + QStringLiteral("Aid"), idOrZero(fee.aid ? fee.aid : party));
    }
    return body;
}

// With reason 1, the cheque withdrawal, the cost and its percent go out as 0 whatever was typed
// before, in step with the form, which hides that section.
QVariantMap TransferToAccountController::assetsBody() const
{
    const TransferModeFields &fields = m_modes[assets];
    const bool costSent = fields.reason != 1;
    return {{QStringLiteral("reason"), fields.reason},
            {QStringLiteral("expense"), costSent ? tradeParseDouble(assetCost->text()) : 0.0},
            {QStringLiteral("expensePrcnt"), costSent ? tradeParseDouble(assetCostPercent->text()) : 0.0},
            {QStringLiteral("chequeBookStatusId"), idOrZero(m_chequeBookStatusId)}};
}

// A transfer out of a deposit has no reason, cost or secret switch in the form, so these are
// constants. The deposit's id is the one value of its own that it adds.
QVariantMap TransferToAccountController::unknownBody() const
{
    return {{QStringLiteral("reason"), 0},
            {QStringLiteral("secretDesc"), true},
            {QStringLiteral("expense"), 0},
            {QStringLiteral("expensePrcnt"), 0},
            {QStringLiteral("unknownReceiveBankId"), idOrNull(m_depositId)}};
}

// An id gives the path for changing that voucher and no id the path for creating one. The mode has
// to be the one body() was built for, since the three bodies carry different keys.
QString TransferToAccountController::savePath(std::optional<qint64> id) const
{
    // Each mode is created and changed on a path of its own.
    switch (modeIndex(m_mode)) {
    case assets:
        return id ? ApiEndpoints::accountTransferAssetsById(*id) : QStringLiteral("/account-transfers/assets");
    case unknown:
        return id ? ApiEndpoints::accountTransferUnknownById(*id) : QStringLiteral("/account-transfers/unknown");
    default:
        return id ? ApiEndpoints::accountTransferPartnersById(*id) : QStringLiteral("/account-transfers/partners");
    }
}

// Collects the choices a draft has to keep, while the typed texts aren't part of this map. The id
// lists run in the order partners, assets, unknown, and restoreDraftChoices() reads them back by
// that position. Changing the order would put a saved draft's accounts in the wrong mode.
QVariantMap TransferToAccountController::draftChoices() const
{
    const TransferModeFields &first = m_modes[partners];
    const TransferModeFields &second = m_modes[assets];
    const TransferModeFields &third = m_modes[unknown];
    QVariantList feeCurrencies;
    QVariantList feeAccounts;
    for (const TransferFee &fee : m_fees) {
        feeCurrencies << VoucherDraft::idValue(fee.cry);
        feeAccounts << VoucherDraft::idValue(fee.aid);
    }
    return {{QStringLiteral("mode"), m_mode},
            {QStringLiteral("reasons"), QVariantList{first.reason, second.reason}},
            {QStringLiteral("debitAid"), idList({first.debitAid, second.debitAid, third.debitAid})},
            {QStringLiteral("creditAid"), idList({first.creditAid, second.creditAid, third.creditAid})},
            {QStringLiteral("cry"), idList({first.cry, second.cry, third.cry})},
            {QStringLiteral("feeCry"), feeCurrencies},
            {QStringLiteral("feeAid"), feeAccounts},
            {QStringLiteral("pending"), m_pending},
            {QStringLiteral("hidden"), m_hidden},
            {QStringLiteral("secretDesc"), m_secretDesc},
            {QStringLiteral("chequeBookStatusId"), VoucherDraft::idValue(m_chequeBookStatusId)},
            {QStringLiteral("chequeNumber"), VoucherDraft::idValue(m_chequeNumber)},
            {QStringLiteral("depositId"), VoucherDraft::idValue(m_depositId)},
            {QStringLiteral("depositLabel"), m_depositLabel}};
}

// Counterpart of draftChoices(), with the same keys and positions. Values are written straight
// into the fields instead of through the setters, so the account and currency rules don't run and
// the fees get back exactly what was saved for them.
void TransferToAccountController::restoreDraftChoices(const QVariantMap &values)
{
    m_mode = modeIndex(values.value(QStringLiteral("mode")).toInt());
    const QVariantList reasons = values.value(QStringLiteral("reasons")).toList();
    // A draft without reasons gets the same defaults as a new voucher, 1 and 0.
    m_modes[partners].reason = reasons.value(0, 1).toInt();
    m_modes[assets].reason = reasons.value(1, 0).toInt();
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode].debitAid = idAt(values, QStringLiteral("debitAid"), mode);
        m_modes[mode].creditAid = idAt(values, QStringLiteral("creditAid"), mode);
        m_modes[mode].cry = idAt(values, QStringLiteral("cry"), mode);
    }
    for (int index = 0; index < 4; ++index) {
        m_fees[index].cry = idAt(values, QStringLiteral("feeCry"), index);
        m_fees[index].aid = idAt(values, QStringLiteral("feeAid"), index);
    }
    m_pending = values.value(QStringLiteral("pending")).toBool();
    m_hidden = values.value(QStringLiteral("hidden")).toBool();
    m_secretDesc = values.value(QStringLiteral("secretDesc"), true).toBool();
    m_chequeBookStatusId = VoucherDraft::idOf(values, QStringLiteral("chequeBookStatusId"));
    m_chequeNumber = VoucherDraft::idOf(values, QStringLiteral("chequeNumber"));
    m_depositId = VoucherDraft::idOf(values, QStringLiteral("depositId"));
    m_depositLabel = values.value(QStringLiteral("depositLabel")).toString();
}

// The guarded pointer is needed because this controller can be destroyed while the picker is open.
// Closing the picker without a choice changes nothing.
QCoro::Task<void> TransferToAccountController::pickUnknownDeposit(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    QCoro::Task<std::optional<QVariantMap>> picking = TransfersChrome::pickUnknownDeposit(loc);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!self || !row)
        co_return;
    applyDeposit(*row);
}

// Fills the unknown mode from the chosen deposit, replacing its amount, debit account and remark.
// The credit account, where the money goes next, is left to the user.
void TransferToAccountController::applyDeposit(const QVariantMap &row)
{
    TransferModeFields &fields = m_modes[unknown];
    fields.amount->setText(systemStr(row.value(QStringLiteral("amount"))));
    // Without a currency id the symbol is compared with the labels of the loaded currencies. If
    // none is equal, the currency set before stays.
    if (const std::optional<qint64> cry = systemInt(row.value(QStringLiteral("cry")))) {
        fields.cry = cry;
    } else {
        const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
        for (const LookupItem &currency : m_currencies) {
            if (currency.label == symbol) {
                fields.cry = currency.id;
                break;
            }
        }
    }
    // The account the deposit was credited to becomes the debit account of this transfer. An id
    // below 1 counts as missing, and the account is then looked up by name; without a match the
    // field is emptied, so no account from an earlier deposit is left behind.
    const QString accountName = systemStr(row.value(QStringLiteral("onAccountDetailName")));
    const std::optional<qint64> creditAid = systemInt(row.value(QStringLiteral("creditAid")));
    if (creditAid.value_or(0) >= 1) {
        fields.debitAid = creditAid;
    } else {
        const std::optional<LookupItem> match = TransfersScope::matchAccountByName(m_accounts, accountName);
        fields.debitAid = match ? std::optional<qint64>(match->id) : std::nullopt;
    }
    static const QStringList remarkKeys{QStringLiteral("onBankAccountDetailName"), QStringLiteral("bankName"),
                                        QStringLiteral("remark")};
    fields.remark->setText(systemStr(systemFirstPresent(row, remarkKeys)));
    // Without an account name the deposit is shown by its number, so id 57 reads "#57".
    m_depositLabel = accountName.isEmpty() ? QStringLiteral("#") + systemStr(row.value(QStringLiteral("id"))) : accountName;
    m_depositId = systemInt(row.value(QStringLiteral("id")));
    notify();
}

// Fills the assets mode from a chosen cheque and, as with the deposit, first checks that the
// controller still exists and that something was picked.
QCoro::Task<void> TransferToAccountController::pickWithdrawalCheque(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    QCoro::Task<std::optional<TfWithdrawalCheque>> picking = TransfersChrome::pickWithdrawalCheque(loc);
    const std::optional<TfWithdrawalCheque> cheque = co_await std::move(picking);
    if (!self || !cheque)
        co_return;
    TransferModeFields &fields = m_modes[assets];
    fields.amount->setText(plainNumber(cheque->amount));
    // The currency and, below, the bank account are replaced only if the cheque has them;
    // otherwise the earlier choice stays. The amount and the cheque's own ids are always taken
    // over.
    if (cheque->currencyId)
        fields.cry = cheque->currencyId;
    m_chequeBookStatusId = cheque->chequeBookStatusId;
    m_chequeNumber = cheque->chequeNumber;
    if (cheque->bankAid)
        fields.creditAid = cheque->bankAid;
    notify();
}

// Lists the number fields whose texts body() would send, with the captions the form uses for them.
// Between partners with reason 1 that is the amount and two per fee, nine in all; between assets
// with reason 0 it is three. In the other cases just the amount is listed, so text left in a
// disabled or hidden fee field isn't included. The conditions have to stay in step with
// partnersBody() and assetsBody().
QList<VoucherFormController::NumberField> TransferToAccountController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const TransferModeFields &fields = current();
    QList<NumberField> out{{loc.homeAmount(), fields.amount}};
    if (m_mode == partners && fields.reason != 0) {
        for (int index = 0; index < 4; ++index) {
            const bool cost = index == expense || index == expense2;
            out << NumberField{cost ? loc.tfExpensePercent() : loc.tfCommissionPercent(), m_fees[index].percent}
                << NumberField{cost ? loc.tfTransferCost() : loc.tfTransferFee(), m_fees[index].amount};
        }
    } else if (m_mode == assets && fields.reason != 1) {
        out << NumberField{loc.tfExpensePercent(), assetCostPercent} << NumberField{loc.tfTransferCost(), assetCost};
    }
    return out;
}
