/*
 * Holds the state of a bank payment form on top of the shared voucher form: debit account, payment
 * type, chosen cheque and four text fields. A server record comes in through applyOwnRecord and
 * goes out through ownPayload, while drafts use their own pair of methods for the ids and the
 * type. The two pickers are coroutines that wait on a sheet or the server, then hand the chosen
 * row to an apply method that fills the fields and notifies. validate and ownPayload follow the
 * same rule: a cheque counts only while the type is cheque.
 */
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_pay/beneficiary_bank_sheet.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/widgets/utils.h"

namespace {
constexpr int kPayRegType = 9;
// These codes go to the server as payType and into drafts, so changing a value changes the meaning
// of stored data. The header's default of 2 and the page's comparison with 1 repeat them as plain
// numbers and must change with them.
constexpr int kPayCheque = 1;
constexpr int kPayTransfer = 2;
constexpr int kPayWithdraw = 3;
} // namespace

BankPayFormController::BankPayFormController(std::optional<qint64> initial, QObject *parent)
    : BankVoucherFormController({kPayRegType, QStringLiteral("transferToOtherBankAccount"), QStringLiteral("/pay-banks"),
                                 QStringLiteral("BankPayForm"), false},
                                initial, parent)
    , m_accVoucher(new TextController(this))
    , m_accName(new TextController(this))
    , m_accNumber(new TextController(this))
    , m_accBank(new TextController(this))
{
}

QList<int> BankPayFormController::payTypes()
{
    return {kPayCheque, kPayTransfer, kPayWithdraw};
}

// A code outside the three offered is shown as its number, so a record with type 7 reads "7"
// instead of an empty label.
QString BankPayFormController::payTypeLabel(int type)
{
    const AppLocalizations &loc = AppLocalizations::of();
    switch (type) {
    case kPayCheque:
        return loc.remPayTypeCheque();
    case kPayTransfer:
        return loc.bkPayTypeTransfer();
    case kPayWithdraw:
        return loc.bkPayTypeWithdraw();
    default:
        return QString::number(type);
    }
}

// The entries come from QPointers and are null once a text controller has been deleted, which is
// why clearOwnFields tests each one.
QList<TextController *> BankPayFormController::ownTexts() const
{
    return {m_accVoucher.data(), m_accName.data(), m_accNumber.data(), m_accBank.data()};
}

void BankPayFormController::setDebitAid(std::optional<qint64> aid)
{
    assign(m_debitAid, aid);
}

// Leaves m_payChequeId alone: going from cheque to transfer and back keeps the earlier pick.
void BankPayFormController::setPayType(int type)
{
    assign(m_payType, type);
}

QCoro::Task<void> BankPayFormController::pickCheque()
{
    // The controller can be destroyed while the picker is open, so self is tested before any
    // member is touched again. A picker that gives no row changes nothing.
    QPointer<BankPayFormController> self(this);
    QCoro::Task<std::optional<QVariantMap>> picker = VoucherFrameOps::pickPayCheque(bankAid());
    const std::optional<QVariantMap> row = co_await std::move(picker);
    if (!self || !row)
        co_return;
    applyCheque(*row);
}

void BankPayFormController::applyCheque(const QVariantMap &row)
{
    // The cheque's id is looked up under both names, "id" first.
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("payChequeId")};
    m_payChequeId = systemInt(systemFirstPresent(row, idKeys));
    amountController()->setText(plainNumberOfServer(row.value(QStringLiteral("amount"))));
    // A row without a currency keeps the one already on the form.
    if (const std::optional<qint64> cry = systemInt(row.value(QStringLiteral("cry"))))
        setCry(cry);
    // Picking a cheque also makes this a cheque payment; otherwise ownPayload would leave the
    // picked id out.
    m_payType = kPayCheque;
    notify();
}

// Needs a debit account, and without one shows that field's label as the error. The bank list is
// fetched once for all accounts and filtered here by the account's id.
QCoro::Task<void> BankPayFormController::pickCustomerBank()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_debitAid) {
        setErrorText(loc.homeDebitAccount());
        co_return;
    }
    QPointer<BankPayFormController> self(this);
    // Copied before the wait, so the filter below uses the account the user asked about even if
    // the field changes meanwhile.
    const qint64 debit = *m_debitAid;
    // Asked once per page while it answers rows; every use filters them.
    if (m_customerBanks.isEmpty()) {
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        const QString path = QStringLiteral("/customer-banks");
        QCoro::Task<ApiResult<QVariant>> request = repository->getRows(path);
        const ApiResult<QVariant> result = co_await std::move(request);
        if (!self)
            co_return;
        // A failed request leaves the cache empty: the user gets the empty-list message, and the
        // next press asks the server again.
        if (result.isSuccess())
            m_customerBanks = systemNormalizeMapList(result.value());
    }
    QList<QVariantMap> rows;
    // as_const keeps the loop from detaching, and so copying, the shared list.
    for (const QVariantMap &row : std::as_const(m_customerBanks)) {
        // A row whose "aid" can't be read gives an empty optional, which does not equal a set one,
        // so it is skipped.
        if (systemInt(row.value(QStringLiteral("aid"))) == std::optional<qint64>(debit))
            rows << row;
    }
    if (rows.isEmpty()) {
        Utils::showSnackBar(loc.emptyList(), SnackBarType::error);
        co_return;
    }
    QCoro::Task<std::optional<QVariantMap>> sheet = pickBeneficiaryBank(rows);
    const std::optional<QVariantMap> chosen = co_await std::move(sheet);
    if (!self || !chosen)
        co_return;
    applyCustomerBank(*chosen);
}

// Overwrites all three beneficiary fields, so a value the row lacks does not leave the previous
// bank's text beside the new one.
void BankPayFormController::applyCustomerBank(const QVariantMap &row)
{
    m_accBank->setText(systemStr(row.value(QStringLiteral("bname"))));
    m_accNumber->setText(systemStr(row.value(QStringLiteral("bnumber"))));
    m_accName->setText(systemStr(row.value(QStringLiteral("owner"))));
    notify();
}

void BankPayFormController::applyOwnRecord(const QVariantMap &record)
{
    static const QStringList numberKeys{QStringLiteral("accnumber"), QStringLiteral("accNumber")};
    m_debitAid = systemInt(record.value(QStringLiteral("debitAid")));
    // A record without a readable type counts as a transfer (2), the same default as an empty
    // form.
    m_payType = int(systemInt(record.value(QStringLiteral("payType"))).value_or(kPayTransfer));
    m_payChequeId = systemInt(record.value(QStringLiteral("payChequeId")));
    m_accVoucher->setText(systemStr(record.value(QStringLiteral("accVoucher"))));
    m_accName->setText(systemStr(record.value(QStringLiteral("accName"))));
    // Read under either spelling; ownPayload writes it back as "accnumber".
    m_accNumber->setText(systemStr(systemFirstPresent(record, numberKeys)));
    m_accBank->setText(systemStr(record.value(QStringLiteral("accBank"))));
}

// Returns to an empty transfer. m_customerBanks stays, since it is a lookup shared by all vouchers
// and not part of one.
void BankPayFormController::clearOwnFields()
{
    m_debitAid.reset();
    m_payChequeId.reset();
    m_payType = kPayTransfer;
    for (TextController *field : ownTexts()) {
        if (field)
            field->clear();
    }
}

// An unset debit account is sent as a null value under its key, whereas an unused cheque id has no
// key at all. With cheque 40 picked and the type then set to 2, the body has payType 2 and no
// payChequeId.
QVariantMap BankPayFormController::ownPayload() const
{
    QVariantMap body{
        {QStringLiteral("debitAid"), m_debitAid ? QVariant(*m_debitAid) : QVariant()},
        {QStringLiteral("payType"), m_payType},
        {QStringLiteral("accVoucher"), m_accVoucher->text().trimmed()},
        {QStringLiteral("accName"), m_accName->text().trimmed()},
        {QStringLiteral("accnumber"), m_accNumber->text().trimmed()},
        {QStringLiteral("accBank"), m_accBank->text().trimmed()},
    };
    // A cheque picked before the type changed is no longer this payment's.
    if (m_payType == kPayCheque && m_payChequeId)
        body.insert(QStringLiteral("payChequeId"), *m_payChequeId);
    return body;
}

// Returns the text for the first thing missing, in the order bank, debit account, cheque, bank
// voucher number, then amount or currency; an empty result means nothing is missing. The
// beneficiary's name, number and bank are optional.
std::optional<QString> BankPayFormController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (const std::optional<QString> missing = missingBank())
        return missing;
    if (!m_debitAid)
        return loc.homeDebitAccount();
    if (m_payType == kPayCheque && !m_payChequeId)
        return loc.bkSelectCheque();
    if (m_accVoucher->text().trimmed().isEmpty())
        return loc.bkBankVoucher();
    return missingAmountOrCurrency();
}

QVariantMap BankPayFormController::ownDraftValues() const
{
    return {{QStringLiteral("debit"), VoucherDraft::idValue(m_debitAid)},
            {QStringLiteral("payType"), m_payType},
            {QStringLiteral("cheque"), VoucherDraft::idValue(m_payChequeId)}};
}

void BankPayFormController::restoreOwnDraftValues(const QVariantMap &values)
{
    m_debitAid = VoucherDraft::idOf(values, QStringLiteral("debit"));
    // A draft without a type keeps the current one; the plain toInt() of a missing value would
    // give 0, which is not an offered type.
    m_payType = values.value(QStringLiteral("payType"), m_payType).toInt();
    m_payChequeId = VoucherDraft::idOf(values, QStringLiteral("cheque"));
}
