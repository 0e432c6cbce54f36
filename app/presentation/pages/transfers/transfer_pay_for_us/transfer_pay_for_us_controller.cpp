/*
 * Holds the state of one transfer order, fills it from outside sources and writes it out for the
 * server. prefill() reads the route's arguments, applyRecord() a server record and
 * restoreDraftChoices() a stored draft; they write the same members, so validate() and body() need
 * not know where an order came from. savePath() picks the endpoint from the id and the linked
 * request. User choices come in through the setters and the row methods, which call notify() after
 * a change so that listeners can draw again. The row and helper methods that wait for the user are
 * coroutines, and those that touch members afterwards first check that the controller still
 * exists.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"

#include "core/navigation/route_args.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// Turns an unset id into a null value rather than 0 or an empty variant, so the key stays in the
// body and goes out as JSON null.
QVariant orderIdOrNull(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}
} // namespace

// The base is built first, which lets the initializers call its makeLock(). The text controllers
// take this object as their parent and are deleted with it.
TransferPayForUsController::TransferPayForUsController(std::optional<qint64> initial, QObject *parent)
    : TransferVoucherFormController(transferVoucherKind(VoucherTypes::transferPayForUs,
                                                        QStringLiteral("transferPayForUs"),
                                                        QStringLiteral("/account-transfer-orders"),
                                                        &ApiEndpoints::accountTransferOrderById,
                                                        QStringLiteral("TransferPayForUs")),
                                    initial, parent)
    , amount(new TextController(this))
    , remark(new TextController(this))
    , creditorFee(new TextController(this))
    , creditorCost(new TextController(this))
    , debtorFee(new TextController(this))
    , debtorCost(new TextController(this))
    , payerLock(makeLock())
    , recipientLock(makeLock())
{
    // A saved order is read back and stays on the form.
    setOpenNewAfterSave(false);
}

// clearOwnFields() empties exactly these fields. A text field added to the order must be listed
// here too, or its text carries over into the next new order.
QList<TextController *> TransferPayForUsController::orderFields() const
{
    return {amount, remark, creditorFee, creditorCost, debtorFee, debtorCost};
}

FigureTotal TransferPayForUsController::rowsTotal() const
{
    FigureTotal total;
    for (const TfAllocationRow &row : m_rows)
        total += row.amount;
    return total;
}

// Works out what the rows leave of the typed amount. With an amount of 1000 and rows of 600 and
// 500 the result is -100, which means that the rows exceed the order.
FigureTotal TransferPayForUsController::remain() const
{
    // Not known where a row's figure cannot be read.
    FigureTotal left;
    left += tradeParseDouble(amount->text());
    left -= rowsTotal();
    return left;
}

// Starts a new order from the route's arguments. A bad argument does not stop the reading: the
// failures are collected, the other arguments are still applied, and one message is shown at the
// end.
void TransferPayForUsController::prefill()
{
    QStringList failures;
    // Notes a failed read and still returns its value, so a caller handles a missing and an
    // unreadable argument in the same way.
    auto integer = [&failures](const char *key) {
        const RouteArgs::Strict<qint64> read = RouteArgs::current().strictInteger(QLatin1String(key));
        if (read.failed())
            failures << read.failure;
        return read.value;
    };
    // The request id may come under either of two keys. The second is read only when the first
    // gives no value, and a failure on the first stays in the list even if the second succeeds.
    std::optional<qint64> request = integer("reqSanad");
    if (!request)
        request = integer("bankPayRequestSanadId");
    if (request)
        m_linkedRequest = request;
    // Only this argument marks the recipient as coming from a request; a linked request alone does
    // not. The form uses the mark to hold the recipient fixed and hide its lock button.
    if (const std::optional<qint64> from = integer("fromAid")) {
        m_recipient = from;
        m_recipientFromRequest = true;
    }
    const std::optional<qint64> cry = integer("cry");
    m_currency = cry ? cry : firstCurrency();
    const RouteArgs::Strict<double> number = RouteArgs::current().strictNumber(QStringLiteral("amount"));
    if (number.failed())
        failures << number.failure;
    // The strict read only decides whether there is a number. The text is made from the raw
    // argument, so the field shows the form in which it was passed and not one rebuilt from a
    // double.
    if (number.value) {
        // The number's own text: 1500, 1500.5, and 1500.0 for a whole fraction.
        const QVariant raw = Router::instance().rawArguments().toMap().value(QStringLiteral("amount"));
        amount->setText(systemTextForm(raw));
    }
    std::optional<QString> text = tfRouteArgStr(QStringLiteral("remark"));
    if (!text)
        text = tfRouteArgStr(QStringLiteral("description"));
    if (text && !text->isEmpty())
        remark->setText(*text);
    // The first failure in reading order wins: an unreadable request id is reported before an
    // unreadable amount.
    if (!failures.isEmpty())
        setErrorText(failures.first());
}

void TransferPayForUsController::setCurrency(std::optional<qint64> id)
{
    m_currency = id;
    notify();
}

void TransferPayForUsController::setPayer(std::optional<qint64> id)
{
    m_payer = id;
    notify();
}

void TransferPayForUsController::setRecipient(std::optional<qint64> id)
{
    m_recipient = id;
    notify();
}

// Overwrites the order with a server record. The ids are assigned even when the record gives none,
// and the rows are cleared first, so nothing of the order shown before is mixed in. The recipient
// is no longer marked as coming from a request, even if the record has a linked one.
void TransferPayForUsController::applyRecord(const QVariantMap &record)
{
    const auto integer = [&record](const char *key) { return systemInt(record.value(QLatin1String(key))); };
    const auto text = [&record](const char *key) { return systemStr(record.value(QLatin1String(key))); };
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("dateTime")};
    // A record without its own time takes the one of its date-time.
    applyCommon(record, dateKeys, ccParseApiTime(text("time"), systemStr(systemFirstPresent(record, dateKeys))));
    m_linkedRequest = integer("reqSanad");
    m_payer = integer("payerAid");
    m_recipient = integer("recipientAid");
    m_recipientFromRequest = false;
    m_currency = integer("cry");
    m_status = integer("status");
    amount->setText(text("amount"));
    remark->setText(text("remark"));
    creditorFee->setText(text("expense"));
    creditorCost->setText(text("revenue"));
    debtorFee->setText(text("expense2"));
    debtorCost->setText(text("revenue2"));
    m_rows.clear();
    // The rows may come under one of three keys. A value that is not a list leaves the order
    // without rows, and an entry that is not a map is skipped.
    const QVariant rows = systemFirstPresent(record, {QStringLiteral("accountTransferDetails"),
                                                      QStringLiteral("accountTransferNumbers"),
                                                      QStringLiteral("transactions")});
    if (rows.typeId() == QMetaType::QVariantList) {
        for (const QVariant &row : rows.toList()) {
            if (row.typeId() == QMetaType::QVariantMap)
                m_rows << TfAllocationRow::fromMap(row.toMap());
        }
    }
}

// Empties the form for a new order. The payer, recipient and currency survive when their locks are
// on; an unlocked currency goes back to the first one, while an unlocked party becomes unset. The
// status, rows and text fields have no lock and are always cleared.
void TransferPayForUsController::clearOwnFields()
{
    if (!payerLock->value())
        m_payer.reset();
    if (!recipientLock->value())
        m_recipient.reset();
    // A new order settles no request: it is created on its own.
    m_recipientFromRequest = false;
    m_linkedRequest.reset();
    if (!currencyLock->value())
        m_currency = firstCurrency();
    m_status.reset();
    m_rows.clear();
    for (TextController *field : orderFields())
        field->clear();
}

// Returns the label of the first field that is missing, or nothing when the order can be sent. The
// order of the tests decides what the user is told first: payer, recipient, currency, amount, then
// the rows.
std::optional<QString> TransferPayForUsController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_payer)
        return loc.homeCreditAccount();
    if (!m_recipient)
        return loc.homeDebitAccount();
    if (!m_currency)
        return loc.homeCurrency();
    // Zero is refused as well as a negative amount, so 0 and -5 both return the amount's label.
    if (tradeParseDouble(amount->text()) <= 0)
        return loc.homeAmount();
    // An allocation goes back with the amount the server gave; one it cannot
    // read whole would go as null.
    for (const TfAllocationRow &row : m_rows) {
        // The message names the row by its number, or by its date when it has no number.
        if (!systemIsReadableFigure(row.amount))
            return loc.figureNotSent(row.transNo.isEmpty() ? row.date : row.transNo);
    }
    return std::nullopt;
}

// Builds the request from the current state. The linked request is sent as
// "bankPayRequestSanadId", although applyRecord() reads it back from "reqSanad"; the rows go under
// "transactions", one of the three keys accepted on reading.
QVariantMap TransferPayForUsController::body() const
{
    QVariantList transactions;
    for (const TfAllocationRow &row : m_rows)
        transactions << row.toJson();
    QVariantMap body{
        {QStringLiteral("payerAid"), orderIdOrNull(m_payer)},
        {QStringLiteral("recipientAid"), orderIdOrNull(m_recipient)},
        {QStringLiteral("bankPayRequestSanadId"), orderIdOrNull(m_linkedRequest)},
        {QStringLiteral("cry"), orderIdOrNull(m_currency)},
        {QStringLiteral("amount"), readAmount(amount->text())},
        {QStringLiteral("remark"), remark->text().trimmed()},
        {QStringLiteral("expense"), readAmount(creditorFee->text())},
        {QStringLiteral("revenue"), readAmount(creditorCost->text())},
        {QStringLiteral("expense2"), readAmount(debtorFee->text())},
        {QStringLiteral("revenue2"), readAmount(debtorCost->text())},
        {QStringLiteral("color"), 0},
        {QStringLiteral("transactions"), transactions},
    };
    // Inserted last, so a key that commonBody() shares with the map above takes the value from
    // commonBody().
    body.insert(commonBody());
    return body;
}

// Both conditions matter: an order that already has an id uses the base path even when it is
// linked to a request.
QString TransferPayForUsController::savePath(std::optional<qint64> id) const
{
    // A new order opened from a bank transfer request is created through the request.
    if (!id && m_linkedRequest)
        return QStringLiteral("/bank-pay-requests/new-transfer");
    return TransferVoucherFormController::savePath(id);
}

// Gives the draft the ids, the flag and the rows. The text fields and the status are not among
// them. The keys must match those in restoreDraftChoices(), or a choice is lost when the draft is
// opened.
QVariantMap TransferPayForUsController::draftChoices() const
{
    QVariantList rows;
    for (const TfAllocationRow &row : m_rows)
        rows << row.toJson();
    return {{QStringLiteral("payer"), VoucherDraft::idValue(m_payer)},
            {QStringLiteral("recipient"), VoucherDraft::idValue(m_recipient)},
            {QStringLiteral("currency"), VoucherDraft::idValue(m_currency)},
            {QStringLiteral("linkedRequest"), VoucherDraft::idValue(m_linkedRequest)},
            {QStringLiteral("recipientFromRequest"), m_recipientFromRequest},
            {QStringLiteral("rows"), rows}};
}

// Reads back what draftChoices() wrote. The ids are replaced even when the draft has none, and the
// rows are cleared before the stored ones are added, so restoring twice does not double them. It
// does not call notify() itself.
void TransferPayForUsController::restoreDraftChoices(const QVariantMap &values)
{
    m_payer = VoucherDraft::idOf(values, QStringLiteral("payer"));
    m_recipient = VoucherDraft::idOf(values, QStringLiteral("recipient"));
    m_currency = VoucherDraft::idOf(values, QStringLiteral("currency"));
    m_linkedRequest = VoucherDraft::idOf(values, QStringLiteral("linkedRequest"));
    m_recipientFromRequest = values.value(QStringLiteral("recipientFromRequest")).toBool();
    m_rows.clear();
    for (const QVariant &row : values.value(QStringLiteral("rows")).toList())
        m_rows << TfAllocationRow::fromMap(row.toMap());
}

// Checks the number within the order first, then asks about its use elsewhere, and changes the
// rows only after both pass. The strings are taken by value because the coroutine needs them after
// the wait; loc is a reference and must outlive the task.
QCoro::Task<bool> TransferPayForUsController::addOrUpdateRow(const AppLocalizations &loc, double rowAmount,
                                                             QString rowDate, std::optional<int> editIndex,
                                                             QString rowRemark, QString rowTime, QString transNo)
{
    QPointer<TransferPayForUsController> self(this);
    for (int index = 0; index < m_rows.size(); ++index) {
        // The row being edited is skipped, so it may keep its own number. With no editIndex the
        // comparison is true for every index, and a new row is checked against all rows.
        if (index != editIndex && m_rows.at(index).transNo == transNo) {
            Utils::showSnackBar(loc.tfDuplicateAllocationRow(), SnackBarType::error);
            co_return false;
        }
    }
    const std::optional<qint64> orderId = id();
    QCoro::Task<bool> check = TransfersChrome::confirmIfDuplicateTxn(loc, transNo, orderId, kind().regType);
    const bool goOn = co_await std::move(check);
    // The controller may have been deleted during the wait, so self is tested before any member is
    // used again.
    if (!self || !goOn)
        co_return false;
    TfAllocationRow row;
    row.amount = rowAmount;
    row.transNo = transNo;
    row.remark = rowRemark;
    // A blank date or time, spaces included, becomes the current one; other text is stored
    // trimmed.
    row.date = rowDate.trimmed().isEmpty() ? today() : rowDate.trimmed();
    row.time = rowTime.trimmed().isEmpty() ? tradeNowApiTime() : rowTime.trimmed();
    // The range is tested here, after the wait, because the rows may have changed meanwhile. An
    // index that no longer fits adds the row at the end: editing index 2 when two rows are left
    // makes a third.
    if (editIndex && *editIndex >= 0 && *editIndex < m_rows.size())
        m_rows[*editIndex] = row;
    else
        m_rows << row;
    notify();
    co_return true;
}

// Ignores an index outside the list. Later rows move up by one, so an index kept from before the
// call may then point to another row.
void TransferPayForUsController::removeRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    notify();
}

// Shows an error when the order has no linked request. No member is used after the wait, which is
// why this coroutine needs no guard on the controller.
QCoro::Task<void> TransferPayForUsController::viewLinkedBankRequest(const AppLocalizations &loc)
{
    if (!m_linkedRequest) {
        Utils::showSnackBar(loc.tfNoLinkedRequest(), SnackBarType::error);
        co_return;
    }
    QCoro::Task<void> opening = TransfersChrome::viewLinkedBankRequest(loc, *m_linkedRequest);
    co_await std::move(opening);
}

// Lets the user pick a customer for the order's currency and makes that customer the recipient. A
// pick that returns no row changes nothing.
QCoro::Task<void> TransferPayForUsController::pickAssignableCustomer(const AppLocalizations &loc)
{
    QPointer<TransferPayForUsController> self(this);
    QCoro::Task<std::optional<QVariantMap>> picking = TransfersChrome::pickAssignableCustomer(loc, m_currency);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!self || !row)
        co_return;
    // A row without a readable account id leaves the present recipient in place instead of
    // clearing it.
    if (const std::optional<qint64> aid = systemInt(row->value(QStringLiteral("aid"))))
        setRecipient(aid);
}

// Pairs each numeric field with the label that the form shows for it. The remark is left out
// because it is free text.
QList<VoucherFormController::NumberField> TransferPayForUsController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return {{loc.homeAmount(), amount},
            {loc.tfCreditorFee(), creditorFee},
            {loc.tfCreditorCost(), creditorCost},
            {loc.tfDebtorFee(), debtorFee},
            {loc.tfDebtorCost(), debtorCost}};
}
