/*
 * Holds the fields a bank deposit adds to the shared bank voucher and implements the base class's
 * hooks for loading, clearing, checking, sending and drafting them. The deposit kind steers the
 * rest: validate() uses it to decide whether a credit account or a cheque is needed, and
 * ownPayload() to decide whether the cheque id is sent. A cheque comes in through pickCheque(),
 * which waits for the picker and passes the row to applyCheque(). Records and payloads share key
 * names, while drafts use shorter ones.
 */
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"

namespace {
constexpr int kDepositRegType = 6;
constexpr int kDepositUnknown = 0;
// These numbers are sent as isKnow, read back from records and kept in drafts, and the header and
// the page compare with 1 and 3 directly, so a changed value has to change in all of those places.
constexpr int kDepositKnown = 1;
constexpr int kDepositCheque = 3;
constexpr int kDepositCard = 4;
} // namespace

BankDepositFormController::BankDepositFormController(std::optional<qint64> initial, QObject *parent)
    : BankVoucherFormController({kDepositRegType, QStringLiteral("depositToOurBankAccount"), QStringLiteral("/receive-banks"),
                                 QStringLiteral("BankDepositForm"), true},
                                initial, parent)
    , m_bankBranch(new TextController(this))
    , m_bankVoucher(new TextController(this))
    , m_bankBranchName(new TextController(this))
{
}

QList<int> BankDepositFormController::depositKinds()
{
    return {kDepositUnknown, kDepositKnown, kDepositCheque, kDepositCard};
}

// An unlisted kind is shown as its number, so a record with kind 9 gets the label "9" and not an
// empty one.
QString BankDepositFormController::depositLabel(int kind)
{
    const AppLocalizations &loc = AppLocalizations::of();
    switch (kind) {
    case kDepositUnknown:
        return loc.bkDepositUnknown();
    case kDepositKnown:
        return loc.bkDepositKnown();
    case kDepositCheque:
        return loc.bkDepositCheque();
    case kDepositCard:
        return loc.bkDepositCard();
    default:
        return QString::number(kind);
    }
}

// clearOwnFields() walks this list, so a text field left out here would keep its old text when the
// form is cleared.
QList<TextController *> BankDepositFormController::ownTexts() const
{
    return {m_bankBranch.data(), m_bankVoucher.data(), m_bankBranchName.data()};
}

void BankDepositFormController::setCreditAid(std::optional<qint64> aid)
{
    assign(m_creditAid, aid);
}

void BankDepositFormController::setDepositKind(int kind)
{
    assign(m_kind, kind);
}

QCoro::Task<void> BankDepositFormController::pickCheque()
{
    // The controller can be destroyed while the picker is open, so it is tracked weakly and
    // checked after the wait. An empty result changes nothing.
    QPointer<BankDepositFormController> self(this);
    QCoro::Task<std::optional<QVariantMap>> picker = VoucherFrameOps::pickReceiveCheque();
    const std::optional<QVariantMap> row = co_await std::move(picker);
    if (!self || !row)
        co_return;
    applyCheque(*row);
}

// Copies the cheque's id and amount over the form's, but replaces the currency and the credit
// account only when the row has them, so a row without creditAid keeps the account already chosen.
// The kind turns to cheque, which makes ownPayload() send the id.
void BankDepositFormController::applyCheque(const QVariantMap &row)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("receiveChequeId")};
    m_receiveChequeId = systemInt(systemFirstPresent(row, idKeys));
    amountController()->setText(plainNumberOfServer(row.value(QStringLiteral("amount"))));
    if (const std::optional<qint64> cry = systemInt(row.value(QStringLiteral("cry"))))
        setCry(cry);
    if (const std::optional<qint64> credit = systemInt(row.value(QStringLiteral("creditAid"))))
        m_creditAid = credit;
    m_kind = kDepositCheque;
    notify();
}

void BankDepositFormController::applyOwnRecord(const QVariantMap &record)
{
    m_creditAid = systemInt(record.value(QStringLiteral("creditAid")));
    // Only a missing or unreadable isKnow falls back to known; a stored 0 stays 0, the unknown
    // payer.
    m_kind = int(systemInt(record.value(QStringLiteral("isKnow"))).value_or(kDepositKnown));
    m_receiveChequeId = systemInt(record.value(QStringLiteral("receiveChequeId")));
    m_bankBranch->setText(systemStr(record.value(QStringLiteral("bankBranch"))));
    m_bankVoucher->setText(systemStr(record.value(QStringLiteral("bankVoucher"))));
    m_bankBranchName->setText(systemStr(record.value(QStringLiteral("bankBranchName"))));
}

void BankDepositFormController::clearOwnFields()
{
    m_creditAid.reset();
    m_receiveChequeId.reset();
    m_kind = kDepositKnown;
    for (TextController *field : ownTexts()) {
        if (field)
            field->clear();
    }
}

QList<VoucherFormController::NumberField> BankDepositFormController::numberFields() const
{
    QList<NumberField> fields = BankVoucherFormController::numberFields();
    fields.append({AppLocalizations::of().remBankBranchCode(), m_bankBranch});
    return fields;
}

// An unset creditAid is still in the body, as a null, whereas receiveChequeId is left out
// altogether: with cheque 12 picked and the kind then set to 4, no cheque id is sent, though the
// member still holds 12.
QVariantMap BankDepositFormController::ownPayload() const
{
    QVariantMap body{
        {QStringLiteral("creditAid"), m_creditAid ? QVariant(*m_creditAid) : QVariant()},
        {QStringLiteral("isKnow"), m_kind},
        {QStringLiteral("bankBranch"), readAmount(m_bankBranch->text())},
        {QStringLiteral("bankVoucher"), m_bankVoucher->text().trimmed()},
        {QStringLiteral("bankBranchName"), m_bankBranchName->text().trimmed()},
        {QStringLiteral("isNewDocument"), openNewAfterSave()},
    };
    // A cheque picked before the kind changed is no longer this deposit's.
    if (m_kind == kDepositCheque && m_receiveChequeId)
        body.insert(QStringLiteral("receiveChequeId"), *m_receiveChequeId);
    return body;
}

// Returns the label of the first missing entry, or the result of missingAmountOrCurrency() once
// the rest is filled. Kind 1 needs a credit account and kind 3 a cheque; kinds 0 and 4 need
// neither.
std::optional<QString> BankDepositFormController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (const std::optional<QString> missing = missingBank())
        return missing;
    if (m_kind == kDepositKnown && !m_creditAid)
        return loc.homeCreditAccount();
    if (m_kind == kDepositCheque && !m_receiveChequeId)
        return loc.bkSelectCheque();
    if (m_bankBranch->text().trimmed().isEmpty())
        return loc.remBankBranchCode();
    if (m_bankVoucher->text().trimmed().isEmpty())
        return loc.bkBankVoucher();
    return missingAmountOrCurrency();
}

QCoro::Task<bool> BankDepositFormController::confirmBeforeSend()
{
    QCoro::Task<bool> asked = TransfersChrome::confirmIfDuplicateTxn(AppLocalizations::of(),
                                                                     m_bankVoucher->text().trimmed(), id(), kDepositRegType);
    co_return co_await std::move(asked);
}

QVariantMap BankDepositFormController::ownDraftValues() const
{
    return {{QStringLiteral("credit"), VoucherDraft::idValue(m_creditAid)},
            {QStringLiteral("kind"), m_kind},
            {QStringLiteral("cheque"), VoucherDraft::idValue(m_receiveChequeId)}};
}

void BankDepositFormController::restoreOwnDraftValues(const QVariantMap &values)
{
    m_creditAid = VoucherDraft::idOf(values, QStringLiteral("credit"));
    // A draft without a kind leaves the current one in place.
    m_kind = values.value(QStringLiteral("kind"), m_kind).toInt();
    m_receiveChequeId = VoucherDraft::idOf(values, QStringLiteral("cheque"));
}
