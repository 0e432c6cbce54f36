/*
 * Holds the state of a pay-cheque voucher on top of the shared voucher form: debit account, cheque
 * leaf, two dates, done flag and two text fields. A loaded record enters through applyRecord(),
 * the user's choices through the setters and applyLeaf(), and body() turns the result into the map
 * to be sent. saveRefusal() tells whether saving is barred altogether, validate() which entry is
 * still missing. Clearing and date resetting are separate hooks that the base class requires.
 */
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"

// The false is the base's receive flag: this form pays, so the net amount does not count the
// expense in and the revenue out as a receipt does.
PayChequeController::PayChequeController(std::optional<qint64> initial, QObject *parent)
    : CcVoucherFormController(ccVoucherKind(VoucherTypes::payCheque, QStringLiteral("payCheck"),
                                            QStringLiteral("/pay-cheques"), &ApiEndpoints::payChequeById,
                                            QStringLiteral("PayChequeForm")),
                              false, initial, parent)
    , m_dearer(new TextController(this))
    , m_description(new TextController(this))
{
}

// A leaf is a book id together with a cheque number; with either missing the prompt is shown. When
// both are set but the book's name is empty, the select-book text takes the name's place, so the
// number still shows.
QString PayChequeController::leafButtonText() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_chequeBookId || !m_chequeNumber)
        return loc.ccPickChequeLeaf();
    const QString book = m_chequeBookName.isEmpty() ? loc.ccSelectChequeBook() : m_chequeBookName;
    return book + itemSeparator() + labelledNumber(loc.homeChequeNumber(), *m_chequeNumber);
}

void PayChequeController::setDebitAid(std::optional<qint64> aid)
{
    assign(m_debitAid, aid);
}

// Only the debit account is kept here. The cheque leaf, the dates and the done flag are not among
// these choices, so restoreDraftChoices() leaves them as they are.
QVariantMap PayChequeController::draftChoices() const
{
    return {{QStringLiteral("account"), VoucherDraft::idValue(m_debitAid)}};
}

void PayChequeController::restoreDraftChoices(const QVariantMap &values)
{
    setDebitAid(VoucherDraft::idOf(values, QStringLiteral("account")));
}

void PayChequeController::setDone(bool done)
{
    assign(m_done, done);
}

// Stores the text unchecked and notifies on each call, even when the date is the same.
void PayChequeController::setIssueDate(const QString &apiDate)
{
    m_issueDate = apiDate;
    notify();
}

void PayChequeController::setPassDate(const QString &apiDate)
{
    m_passDate = apiDate;
    notify();
}

// Sets book, name and number together before the single notify, so listeners never see a new book
// with the old cheque number.
void PayChequeController::applyLeaf(qint64 bookId, const QString &bookName, qint64 chequeNumber)
{
    m_chequeBookId = bookId;
    m_chequeBookName = bookName;
    m_chequeNumber = chequeNumber;
    notify();
}

QCoro::Task<void> PayChequeController::pickChequeBook()
{
    QPointer<PayChequeController> self(this);
    const std::optional<CcChequeLeafChoice> choice = co_await CashChequeChrome::pickChequeLeaf(AppLocalizations::of());
    // The controller may be destroyed while the picker is open, hence the guarded pointer. Closing
    // the picker without a choice keeps the current leaf.
    if (!self || !choice)
        co_return;
    applyLeaf(choice->bookId, choice->bookName, choice->chequeNumber);
}

void PayChequeController::onClose()
{
    // The fields are released through the event loop, and the base class closes after them.
    for (TextController *field : {m_dearer.data(), m_description.data()}) {
        if (field)
            field->deleteLater();
    }
    CcVoucherFormController::onClose();
}

QCoro::Task<void> PayChequeController::loadLookups()
{
    QPointer<PayChequeController> self(this);
    // QCoro tasks start when they are called, so both loads are under way before the first
    // co_await and the waits overlap.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    // The results stay in locals until both loads are done. Members are touched only if the
    // controller still exists, and a load that throws leaves both old lists in place.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
}

void PayChequeController::applyRecord(const QVariantMap &record)
{
    static const QStringList nameKeys{QStringLiteral("fullname"), QStringLiteral("fullName"),
                                      QStringLiteral("identityName")};
    static const QStringList issueKeys{QStringLiteral("issueDate"), QStringLiteral("date")};
    static const QStringList passKeys{QStringLiteral("passDate")};
    m_debitAid = systemInt(record.value(QStringLiteral("debitAid")));
    m_chequeBookId = systemInt(record.value(QStringLiteral("chequeBookId")));
    m_chequeNumber = systemInt(record.value(QStringLiteral("chequeNumber")));
    m_chequeBookName = systemStr(record.value(QStringLiteral("chequeBookName")));
    // A missing flag reads as not done, and any number other than 0 as done: 1 and 2 both give
    // true.
    m_done = systemInt(record.value(QStringLiteral("done"))).value_or(0) != 0;
    m_dearer->setText(systemStr(record.value(QStringLiteral("dearer"))));
    m_description->setText(systemStr(record.value(QStringLiteral("description"))));
    // issueDate is tried ahead of date. A text such as 2024-05-03T10:00:00 is cut to 2024-05-03,
    // and a record without a date gets today's.
    m_issueDate = recordDate(record, issueKeys);
    m_passDate = recordDate(record, passKeys);
    m_passStatus = systemInt(record.value(QStringLiteral("passStatus"))).value_or(0);
    applyCommon(record, nameKeys, QString());
}

// Leaves the two dates alone; resetDates() sets those.
void PayChequeController::clearOwnFields()
{
    m_debitAid.reset();
    m_chequeBookId.reset();
    m_chequeNumber.reset();
    m_chequeBookName.clear();
    m_done = false;
    m_passStatus = 0;
    for (TextController *field : {m_dearer.data(), m_description.data()}) {
        if (field)
            field->clear();
    }
}

void PayChequeController::resetDates()
{
    m_issueDate = today();
    m_passDate = today();
}

// Choices that are not set go out as null, except the identity, which goes out as 0. The leaf is
// sent as book id and number without the book's name, and the pass status is not sent at all.
QVariantMap PayChequeController::body() const
{
    const auto intOrNull = [](std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); };
    // The two cheque dates stand in for the usual date block.
    return {
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("debitAid"), intOrNull(m_debitAid)},
        {QStringLiteral("chequeBookId"), intOrNull(m_chequeBookId)},
        {QStringLiteral("chequeNumber"), intOrNull(m_chequeNumber)},
        {QStringLiteral("cry"), intOrNull(cry())},
        {QStringLiteral("amount"), ccReadAmount(amountController()->text())},
        {QStringLiteral("expense"), ccReadAmount(expenseController()->text())},
        {QStringLiteral("revenue"), ccReadAmount(revenueController()->text())},
        {QStringLiteral("issueDate"), m_issueDate},
        {QStringLiteral("passDate"), m_passDate},
        {QStringLiteral("dearer"), m_dearer->text().trimmed()},
        {QStringLiteral("description"), m_description->text().trimmed()},
        {QStringLiteral("isOwner"), isOwner()},
        {QStringLiteral("identityId"), identityId().value_or(0)},
        {QStringLiteral("done"), m_done ? 1 : 0},
        {QStringLiteral("remarkSecret"), remarkSecretController()->text().trimmed()},
    };
}

std::optional<QString> PayChequeController::saveRefusal() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Only a voucher that already has an id can be refused for its state. A lock is named first;
    // otherwise the cheque's status is given as the reason. The read-only check comes after and
    // applies to new vouchers too.
    if (id() && !canEdit())
        return locked() ? loc.ccLockedVoucher() : loc.ccNotEditableStatus();
    if (readOnly())
        return readOnlyHint();
    return std::nullopt;
}

// Returns the label of the first entry that is missing, or nothing when the voucher may be saved.
// With an account and a leaf chosen, an amount of 0 and no currency, it returns the amount's
// label; the currency is named only once the amount is above 0.
std::optional<QString> PayChequeController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_debitAid)
        return loc.homeDebitAccount();
    if (!m_chequeBookId || !m_chequeNumber)
        return loc.ccPickChequeLeaf();
    if (ccAmountValue(amountController()->text()) <= 0)
        return loc.homeAmount();
    if (!cry())
        return loc.homeCurrency();
    // An identity is required only when the owner is not the party.
    if (isOwner() == 0 && !identityId())
        return loc.ccSelectIdentity();
    return std::nullopt;
}
