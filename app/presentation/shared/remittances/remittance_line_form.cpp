/*
 * Holds the inputs of a settlement line and turns them into an entry of the working settlement.
 * addLine checks the currency, then the tab's own requirements, builds a map with that tab's keys
 * and appends it to the list linesOf picks; a remittance takes its own route through
 * addRemittance. The form is reset only after a successful append, so a refused line keeps what
 * was typed. Since formNumber reads bad text as 0, unreadableNumber is the separate check that
 * tells a typing mistake from a zero, and addLine does not call it.
 */
#include "presentation/shared/remittances/remittance_line_form.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"

#include <QDate>

namespace {
QString trimmed(const TextController *text)
{
    return text->text().trimmed();
}

double decimalOf(const QString &text)
{
    return RemittLineForm::formNumber(text).toDouble();
}
} // namespace

// Each text controller is a child of the form and is deleted with it. No currency is set here, so
// addLine refuses everything until one is chosen.
RemittLineForm::RemittLineForm(bool payMode, QObject *parent)
    : QObject(parent)
    , payMode(payMode)
    , amount(new TextController(this))
    , txnNumber(new TextController(this))
    , bankBranchCode(new TextController(this))
    , chequeNumber(new TextController(this))
    , bankBranch(new TextController(this))
    , chequeAccountNumber(new TextController(this))
    , chequeAccountHolder(new TextController(this))
    , chequeNote(new TextController(this))
    , description(new TextController(this))
    , reference(new TextController(this))
    , expense(new TextController(this))
    , bankVoucher(new TextController(this))
    , holder(new TextController(this))
    , accountNumber(new TextController(this))
    , bankName(new TextController(this))
    , remitNumber(new TextController(this))
    , payee(new TextController(this))
{
    setToday();
}

void RemittLineForm::setToday()
{
    lineDate = passDate = issueDate = CalendarPrefs::toApiDate(QDate::currentDate());
}

// The result is a valid number in every case, so callers can compare or store it directly. The
// price is that unreadable text looks like 0.
QVariant RemittLineForm::formNumber(const QString &text)
{
    const QVariant number = systemNum(QVariant(typedNumberText(text).value_or(QString())));
    return number.isValid() ? number : QVariant(qlonglong(0));
}

// payMode matters only for cash, bank and cheque, which have a list for each direction. The result
// refers into working, so appending to it changes the settlement itself.
RemittSettlementDetail::Lines &RemittLineForm::linesOf(RemittSettlementDetail &working, RemittSettleTab tab,
                                                       bool payMode)
{
    switch (tab) {
    case RemittSettleTab::cash: return payMode ? working.payCashes : working.receiveCashes;
    case RemittSettleTab::bank: return payMode ? working.payBanks : working.receiveBanks;
    case RemittSettleTab::cheque: return payMode ? working.payCheques : working.receiveCheques;
    case RemittSettleTab::transfer: return working.accountTransferReceives;
    case RemittSettleTab::remittance: return working.remittReceives;
    case RemittSettleTab::payTransfer: return working.accountTransferPays;
    case RemittSettleTab::payRequest: return working.payRequests;
    }
    // Reached only by a value outside the enum; it gives the function a valid reference to return
    // on that path too.
    return working.payCashes;
}

// Needs currency to be set, since it is dereferenced without a check; addLine tests it first. Each
// refusal comes before the append, so working is then unchanged.
bool RemittLineForm::addRemittance(RemittSettlementDetail &working, const QString &time)
{
    if (!selectedRemitt)
        return false;
    const QVariantMap &row = *selectedRemitt;
    // The test is for the key, not its value: a row with an unreadable "id" is refused even if its
    // "number" would read.
    const QVariant idValue = row.contains(QStringLiteral("id")) ? row.value(QStringLiteral("id"))
                                                               : row.value(QStringLiteral("number"));
    const std::optional<qint64> id = systemInt(idValue);
    if (!id)
        return false;
    // The remittance's own amount: an amount typed on another tab belongs to
    // that tab, and a zero offset settles nothing.
    const QVariant rowAmount = systemNum(row.value(QStringLiteral("amount")));
    const double amountValue = rowAmount.isValid() ? rowAmount.toDouble() : 0.0;
    if (!(amountValue > 0))
        return false;
    const QString dateText = systemStr(row.contains(QStringLiteral("valueDate"))
                                           ? row.value(QStringLiteral("valueDate"))
                                           : row.value(QStringLiteral("date")));
    // Keeps the date part only: a date-time text of 19 characters is cut to its first 10, while an
    // empty or shorter text falls back to the form's lineDate.
    const QString remitDate = dateText.size() >= 10 ? dateText.left(10) : lineDate;
    working.remittReceives.append({{QStringLiteral("id"), *id},
                                   {QStringLiteral("remitReceiveId"), *id},
                                   {QStringLiteral("amount"), amountValue},
                                   {QStringLiteral("cry"), *currency},
                                   {QStringLiteral("remitDate"), remitDate},
                                   {QStringLiteral("time"), time}});
    return true;
}

std::optional<QString> RemittLineForm::unreadableNumber(RemittSettleTab tab) const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<TypedNumberField> fields;
    // The fields gathered here are those addLine reads through formNumber for the same tab and
    // mode, where a typing mistake would otherwise be stored or refused as 0. A received cheque's
    // number is absent because it is kept as text. A new numeric input needs an entry here as
    // well.
    if (tab != RemittSettleTab::remittance)
        fields.append({t.homeAmount(), amount});
    if (tab == RemittSettleTab::bank)
        fields.append(payMode ? TypedNumberField{t.bkExpense(), expense} : TypedNumberField{t.remBankBranchCode(), bankBranchCode});
    else if (tab == RemittSettleTab::cheque && payMode)
        fields.append({t.remChequeNo(), chequeNumber});
    else if (tab == RemittSettleTab::payTransfer)
        fields.append({t.remCommission(), expense});
    return unreadableNumberRefusal(fields);
}

bool RemittLineForm::addLine(RemittSettleTab tab, RemittSettlementDetail &working, const QString &time)
{
    if (!currency)
        return false;
    // Handled before the amount check, because this tab uses the amount of the selected row and
    // the typed one may be empty.
    if (tab == RemittSettleTab::remittance) {
        if (payMode || !addRemittance(working, time))
            return false;
        resetForm();
        return true;
    }
    // Empty or unreadable text arrives as 0 and is refused together with negative amounts. The
    // negated comparison also refuses NaN, which "<= 0" would let through.
    const double amountValue = decimalOf(amount->text());
    if (!(amountValue > 0))
        return false;

    // The line stays local until the switch is done, so a return from any case leaves the
    // settlement untouched.
    QVariantMap line{{QStringLiteral("amount"), amountValue},
                     {QStringLiteral("cry"), *currency},
                     {QStringLiteral("date"), lineDate},
                     {QStringLiteral("time"), time}};
    auto put = [&line](const char *key, const QVariant &value) { line.insert(QLatin1String(key), value); };

    switch (tab) {
    case RemittSettleTab::cash:
        if (!cashBox)
            return false;
        put("cashAId", *cashBox);
        break;
    case RemittSettleTab::bank:
        if (!bankAccount)
            return false;
        put("bankAId", *bankAccount);
        if (payMode) {
            put("expense", formNumber(expense->text()));
            put("accVoucher", trimmed(bankVoucher));
            put("isOwner", 1);
            put("customerBank", QVariantMap{{QStringLiteral("owner"), trimmed(holder)},
                                            {QStringLiteral("bNumber"), trimmed(accountNumber)},
                                            {QStringLiteral("bName"), trimmed(bankName)}});
        } else {
            put("depositType", depositType);
            // Sent as a number here, so leading zeros are lost: "007" becomes 7. The received
            // cheque below sends the same input as text and keeps them.
            put("bankBranchCode", formNumber(bankBranchCode->text()));
            put("transactionNumber", trimmed(txnNumber));
            put("unknownReceiveBankId", 0);
        }
        break;
    case RemittSettleTab::cheque:
        if (payMode) {
            // A cheque paid out needs both a book and a number above zero, so an empty or
            // unreadable number refuses the line.
            const QVariant number = formNumber(chequeNumber->text());
            if (!chequeBook || !(number.toDouble() > 0))
                return false;
            put("chequeBookId", *chequeBook);
            put("chequeNumber", number);
            put("issueDate", issueDate);
            put("passDate", passDate);
            put("dearer", trimmed(payee));
            put("description", trimmed(description));
        } else {
            if (!localBank)
                return false;
            // A received cheque's number is free text and may be empty; only the local bank is
            // required.
            put("chequeNumber", trimmed(chequeNumber));
            put("passDate", passDate);
            put("localBankId", *localBank);
            put("branchName", trimmed(bankBranch));
            put("branchCode", trimmed(bankBranchCode));
            put("accountNumber", trimmed(chequeAccountNumber));
            put("accountHolderName", trimmed(chequeAccountHolder));
            put("issusedFor", trimmed(chequeNote));
        }
        break;
    case RemittSettleTab::transfer:
        // Transfers in exist only when receiving, and payTransfer below only when paying; the
        // wrong mode is refused like a missing account.
        if (payMode || !account)
            return false;
        put("partyAId", *account);
        put("secretDescription", trimmed(reference));
        put("description", trimmed(description));
        put("transactionNumber", trimmed(txnNumber));
        break;
    case RemittSettleTab::payTransfer:
        if (!payMode || !account)
            return false;
        put("creditAId", *account);
        put("remark", trimmed(description));
        put("remarkSecret", trimmed(reference));
        put("expense", formNumber(expense->text()));
        put("revenue", 0);
        break;
    case RemittSettleTab::payRequest:
        if (!payMode)
            return false;
        put("beneficiary", trimmed(payee));
        put("preferredPayment", payRequestType);
        put("remark", trimmed(description));
        put("bankName", trimmed(bankName));
        put("bankAcNo", trimmed(accountNumber));
        put("bankAcHolder", trimmed(holder));
        // The form's date goes out twice for a pay request: as "date" with the common keys and
        // again as "valueDate".
        put("valueDate", lineDate);
        put("isPayable", true);
        break;
    // Already dealt with before the switch; the case is listed so that the switch names every tab.
    case RemittSettleTab::remittance:
        return false;
    }
    // The append must come before the reset, which empties the inputs and sets the dates back to
    // today.
    linesOf(working, tab, payMode).append(line);
    resetForm();
    return true;
}

void RemittLineForm::resetForm()
{
    // Every text controller of the form is listed. One added to the class but not here would carry
    // its text into the next line.
    for (TextController *text : {amount, txnNumber, bankBranchCode, chequeNumber, bankBranch, chequeAccountNumber,
                                 chequeAccountHolder, chequeNote, description, reference, expense, bankVoucher,
                                 holder, accountNumber, bankName, remitNumber, payee})
        text->clear();
    cashBox.reset();
    bankAccount.reset();
    localBank.reset();
    account.reset();
    chequeBook.reset();
    chequeBookLabel.clear();
    selectedRemitt.reset();
    // These match the initial values in the class, so a reset form starts like a new one apart
    // from the currency.
    depositType = 1;
    payRequestType = 0;
    setToday();
    // Sent once, after everything has been reset, so a listener never reads a half-cleared form
    // through this signal.
    emit changed();
}
