/*
 * Runs the voucher that moves money between two banks and keeps the destination amount in step
 * with amount, rate and sign. Changing the source bank or the currency starts
 * applyRatesForCurrency(), which asks the server for default rates and fills only the rate fields
 * still empty. A rate request takes a ticket from m_rates, and loading or clearing a voucher
 * invalidates it, so a late answer cannot write into another voucher. recomputeDest() works out
 * the result from the text fields, stores it in m_destAmount and notifies. That amount is for
 * display and is not part of the payload.
 */
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"

#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"

namespace {
constexpr int kInterRegType = 74;

QVariant interIdOrNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant();
}

// The first of the keys that reads as a number; invalid when none does.
QVariant interFirstNumber(const QVariantMap &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (const QVariant number = systemNum(row.value(key)); number.isValid())
            return number;
    }
    return {};
}

// One row of "/default-rates", as far as the voucher reads it.
struct InterDefaultRate
{
    std::optional<qint64> cry;
    QVariant rate;
    QVariant againstBaseRate;
    int sign = 0;
};

// The mid rate is preferred over the buy, sell and plain rate. A row with cry 2 and only a buyRate
// of 3.5 gives rate 3.5, the same 3.5 as againstBaseRate, and sign 0, which is multiply.
InterDefaultRate interDefaultRateOf(const QVariantMap &row)
{
    static const QStringList cryKeys{QStringLiteral("cry"), QStringLiteral("currencyId"), QStringLiteral("currency")};
    static const QStringList rateKeys{QStringLiteral("midRate"), QStringLiteral("buyRate"), QStringLiteral("sellRate"),
                                      QStringLiteral("rate")};
    static const QStringList baseKeys{QStringLiteral("againstBaseRate"), QStringLiteral("baseRate")};
    InterDefaultRate out;
    out.cry = systemInt(systemFirstPresent(row, cryKeys));
    out.rate = interFirstNumber(row, rateKeys);
    out.againstBaseRate = interFirstNumber(row, baseKeys);
    if (!out.againstBaseRate.isValid())
        out.againstBaseRate = out.rate;
    out.sign = int(systemInt(row.value(QStringLiteral("sign"))).value_or(0));
    return out;
}
} // namespace

// Banks are loaded and ledger accounts are not, as both sides of the transfer are picked from the
// bank list.
BankInterFormController::BankInterFormController(std::optional<qint64> initial, QObject *parent)
    : BankVoucherFormController({.regType = kInterRegType,
                                 .resource = QStringLiteral("transferBetweenBanks"),
                                 .collection = QStringLiteral("/pay-banks"),
                                 .logName = QStringLiteral("BankInterForm"),
                                 .fieldsFollowReadOnly = false,
                                 .marksReadOnly = false,
                                 .saveFollowsReadOnly = false,
                                 .loadsBanks = true,
                                 .loadsAccounts = false,
                                 .offersOpenNew = false,
                                 .reloadsAfterSave = false,
                                 .showsDocument = false,
                                 .createPath = QStringLiteral("/pay-banks/inter-bank-change")},
                                initial, parent)
    , m_rate(new TextController(this))
    , m_againstBaseRate(new TextController(this))
    , m_accVoucher(new TextController(this))
{
    // The destination amount follows the amount and the rate as they are typed.
    connect(amountController(), &TextController::textChanged, this, &BankInterFormController::recomputeDest);
    connect(m_rate, &TextController::textChanged, this, &BankInterFormController::recomputeDest);
}

QList<int> BankInterFormController::signs()
{
    return {0, 1};
}

// Any sign but 1 reads as multiply, matching the 0 that a missing sign becomes.
QString BankInterFormController::signLabel(int sign)
{
    const AppLocalizations &loc = AppLocalizations::of();
    return sign == 1 ? loc.bkDivide() : loc.bkMultiply();
}

QList<TextController *> BankInterFormController::ownTexts() const
{
    return {m_rate.data(), m_againstBaseRate.data(), m_accVoucher.data()};
}

void BankInterFormController::onBankChanged(std::optional<qint64> aid)
{
    // The base class goes first because applyRatesForCurrency() drops its answer unless cry() is
    // the currency it asked for. A row with currency 0 counts as having none, and no rates are
    // fetched for it.
    BankVoucherFormController::onBankChanged(aid);
    const std::optional<BankAccountRow> row = BanksScope::bankRowByAid(bankRows(), aid);
    if (row && row->currency != 0)
        fireAndForget(applyRatesForCurrency(row->currency));
}

void BankInterFormController::chooseCurrency(std::optional<qint64> cry)
{
    // Set before the request, since the answer is compared with cry(). An empty currency is set
    // too, but asks for no rates.
    setCry(cry);
    fireAndForget(applyRatesForCurrency(cry));
}

void BankInterFormController::setDebitAid(std::optional<qint64> aid)
{
    assign(m_debitAid, aid);
}

void BankInterFormController::setSign(int sign)
{
    m_sign = sign;
    recomputeDest();
}

// Unreadable or empty text counts as 0, and a rate of 0 leaves the amount as it is: 500 with an
// empty rate shows 500, not 0. It notifies on every call, so setSign() needs no notify() of its
// own.
void BankInterFormController::recomputeDest()
{
    const double amount = readAmountValue(amountController()->text()).value_or(0.0);
    const double rate = readAmountValue(m_rate ? m_rate->text() : QString()).value_or(0.0);
    const double dest = rate != 0 ? amountToBase(m_sign, amount, rate) : amount;
    m_destAmount = dest;
    notify();
}

QCoro::Task<void> BankInterFormController::applyRatesForCurrency(std::optional<qint64> cry)
{
    if (!cry)
        co_return;
    QPointer<BankInterFormController> self(this);
    // The ticket is taken before the wait, so when two requests overlap only the later one's
    // answer is used.
    const LatestAnswer::Ticket ticket = m_rates.next();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/default-rates");
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A newer currency, load or New answers for this one.
    if (!self || !m_rates.isLatest(ticket) || this->cry() != cry || result.isFailure())
        co_return;
    // The first row for the currency ends the search; when none matches, rates and sign stay as
    // they were.
    for (const QVariantMap &row : systemNormalizeMapList(result.value())) {
        const InterDefaultRate found = interDefaultRateOf(row);
        if (found.cry != cry)
            continue;
        // Emptiness is tested after the answer arrives, so a rate typed during the wait is kept.
        if (found.rate.isValid() && m_rate->text().trimmed().isEmpty())
            m_rate->setText(plainNumberOfServer(found.rate));
        if (found.againstBaseRate.isValid() && m_againstBaseRate->text().trimmed().isEmpty())
            m_againstBaseRate->setText(plainNumberOfServer(found.againstBaseRate));
        // The row's sign is taken even when typed rates are kept, and setSign() recomputes the
        // destination amount.
        setSign(found.sign);
        co_return;
    }
}

void BankInterFormController::applyOwnRecord(const QVariantMap &record)
{
    static const QStringList numberKeys{QStringLiteral("accVoucher"), QStringLiteral("transactionNumber")};
    // Rates asked for before this voucher are not its own.
    m_rates.invalidate();
    m_debitAid = systemInt(record.value(QStringLiteral("debitAid")));
    m_accVoucher->setText(systemStr(systemFirstPresent(record, numberKeys)));
    const QVariant sale = record.value(QStringLiteral("saleVoucher"));
    // Amount, rates and sign are read only when saleVoucher is a map, and its amount wins over the
    // record's. With a rate of 3 inside and an amount of 200 outside, the form gets amount 200,
    // rate 3 and sign 0.
    if (sale.typeId() == QMetaType::QVariantMap) {
        const QVariantMap voucher = sale.toMap();
        const QVariant amount =
            voucher.contains(QStringLiteral("amount")) ? voucher.value(QStringLiteral("amount")) : record.value(QStringLiteral("amount"));
        amountController()->setText(plainNumberOfServer(amount));
        m_rate->setText(plainNumberOfServer(voucher.value(QStringLiteral("rate"))));
        m_againstBaseRate->setText(plainNumberOfServer(voucher.value(QStringLiteral("againstBaseRate"))));
        m_sign = int(systemInt(voucher.value(QStringLiteral("sign"))).value_or(0));
    }
    // m_sign is set directly and after the texts, so the result is worked out again with the final
    // sign.
    recomputeDest();
}

void BankInterFormController::clearOwnFields()
{
    // A rate answer still on its way must not fill the fields emptied below.
    m_rates.invalidate();
    m_debitAid.reset();
    m_sign = 0;
    for (TextController *field : ownTexts()) {
        if (field)
            field->clear();
    }
    // Reset last: clearing the rate can run recomputeDest() while the amount field still has text,
    // which would leave that amount here.
    m_destAmount = 0;
}

QVariantMap BankInterFormController::voucherFields() const
{
    return {
        {QStringLiteral("bankAid"), interIdOrNull(bankAid())},
        {QStringLiteral("cry"), interIdOrNull(cry())},
        {QStringLiteral("remark"), remarkController()->text().trimmed()},
        {QStringLiteral("expense"), readAmount(expenseController()->text())},
    };
}

// The amount goes inside saleVoucher with the rates, where applyOwnRecord() looks for it first.
QVariantMap BankInterFormController::ownPayload() const
{
    const QVariantMap sale{
        {QStringLiteral("amount"), readAmount(amountController()->text())},
        {QStringLiteral("sign"), m_sign},
        {QStringLiteral("rate"), readAmount(m_rate->text())},
        {QStringLiteral("againstBaseRate"), readAmount(m_againstBaseRate->text())},
    };
    return {
        {QStringLiteral("debitAid"), interIdOrNull(m_debitAid)},
        {QStringLiteral("accVoucher"), m_accVoucher->text().trimmed()},
        {QStringLiteral("saleVoucher"), sale},
    };
}

// Returns the label of the first missing entry, or nothing when all are filled. Text is trimmed
// first, so a field of spaces counts as missing.
std::optional<QString> BankInterFormController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!bankAid())
        return loc.bkFromBank();
    if (!m_debitAid)
        return loc.bkToBank();
    if (!cry())
        return loc.homeCurrency();
    if (amountController()->text().trimmed().isEmpty())
        return loc.homeAmount();
    if (m_rate->text().trimmed().isEmpty())
        return loc.homeRate();
    if (m_againstBaseRate->text().trimmed().isEmpty())
        return loc.bkAgainstBaseRate();
    if (m_accVoucher->text().trimmed().isEmpty())
        return loc.bkTransactionNumber();
    return std::nullopt;
}

QVariantMap BankInterFormController::ownDraftValues() const
{
    return {{QStringLiteral("debit"), VoucherDraft::idValue(m_debitAid)},
            {QStringLiteral("sign"), m_sign}};
}

void BankInterFormController::restoreOwnDraftValues(const QVariantMap &values)
{
    m_debitAid = VoucherDraft::idOf(values, QStringLiteral("debit"));
    m_sign = values.value(QStringLiteral("sign"), m_sign).toInt();
}

QList<VoucherFormController::NumberField> BankInterFormController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    QList<NumberField> fields = BankVoucherFormController::numberFields();
    // Added to the base class's number fields, not in place of them.
    fields << NumberField{loc.homeRate(), m_rate} << NumberField{loc.bkAgainstBaseRate(), m_againstBaseRate};
    return fields;
}
