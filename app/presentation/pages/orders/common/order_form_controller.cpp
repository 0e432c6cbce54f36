/*
 * Keeps the state of one order form and carries it between the prefill, the server's record, a
 * draft and the request body. The setters store a value and notify, so listeners redraw from the
 * controller. Fields that only one side has go through the side hooks, called alongside the shared
 * reading, clearing and draft code. Settling, printing and the scans need an order id; they copy
 * it before they wait, and where they touch the form afterwards they first check through a
 * QPointer that it still exists.
 */
#include "presentation/pages/orders/common/order_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_scans.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QPointer>

namespace {
// An absent id goes out as an explicit null under its key, not as 0, so an order without a
// suggested account does not name account 0.
QVariant orderNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

// The text controllers are children of this object and go with it. Inside the parentheses prefill
// means the parameter; the member is const, so this is the one place it gets its value.
OrderFormController::OrderFormController(VoucherFormKind kind, bool pay, std::optional<qint64> number,
                                         std::optional<QVariantMap> prefill, QObject *parent)
    : VoucherFormController(std::move(kind), number, parent)
    , prefill(std::move(prefill))
    , beneficiaryCtrl(new TextController(this))
    , amountCtrl(new TextController(this))
    , commissionCtrl(new TextController(this))
    , referenceCtrl(new TextController(this))
    , remarkCtrl(new TextController(this))
    , remarkSecretCtrl(new TextController(this))
    , m_pay(pay)
{
}

VoucherFormKind OrderFormController::orderKind(int regType, const QString &resource, const QString &collection,
                                               std::function<QString(qint64)> byId, const QString &logName)
{
    // byId builds the path of a single order from its id; scanLookUp uses it again to read the
    // order back.
    VoucherFormKind kind = VoucherFormKind::of(regType, resource, collection, std::move(byId), logName);
    // A saved order is shown as the server keeps it; with open-new on a new
    // one follows, whether the order was created or changed.
    kind.reloadsAfterSave = true;
    kind.opensNewAfterUpdate = true;
    return kind;
}

QString OrderFormController::settleResource() const
{
    return m_pay ? QStringLiteral("listOfPaymentOrders") : QStringLiteral("listOfReceiveOrders");
}

QString OrderFormController::settleAction() const
{
    return m_pay ? QStringLiteral("payment") : QStringLiteral("receive");
}

bool OrderFormController::isSettled() const
{
    // Either sign is enough. Status 0 with payGenSanad 57 counts as settled, status 1 with no
    // payGenSanad does not. settle() picks between the undo and the settle sheet by this answer.
    return m_payStatus >= 2 || m_payGenSanad.value_or(0) >= 1;
}

double OrderFormController::amount() const
{
    // Blank and unreadable text both give 0, which validate() then refuses because it asks for
    // more than 0.
    return readAmountValue(amountCtrl->text()).value_or(0.0);
}

std::optional<QString> OrderFormController::accountLabel() const
{
    if (const std::optional<LookupItem> item = DebtorsScope::findLookup(m_accounts, m_accountId))
        return item->label;
    return std::nullopt;
}

QList<TextController *> OrderFormController::orderBoxes() const
{
    // clearFields() empties exactly these boxes, so a shared text box left out of the list would
    // carry its text over into the next order.
    return {beneficiaryCtrl, amountCtrl, commissionCtrl, referenceCtrl, remarkCtrl, remarkSecretCtrl};
}

void OrderFormController::setAccountId(std::optional<qint64> id)
{
    // While locked, the call is dropped without a notification. The lock holds here and in
    // clearFields(); a prefill, a record or a draft writes m_accountId directly.
    if (m_accountLocked)
        return;
    m_accountId = id;
    notify();
}

void OrderFormController::setSuggestedAccountId(std::optional<qint64> id)
{
    m_suggestedAccountId = id;
    notify();
}

void OrderFormController::setCurrencyId(std::optional<qint64> id)
{
    m_currencyId = id;
    notify();
}

void OrderFormController::setValueDate(const QString &apiDate)
{
    m_valueDate = apiDate;
    notify();
}

void OrderFormController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    notify();
}

void OrderFormController::setTime(const QString &time)
{
    m_time = time;
    notify();
}

void OrderFormController::setAccountLocked(bool value)
{
    m_accountLocked = value;
    notify();
}

void OrderFormController::toggleReferUser(qint64 userId, bool ticked)
{
    // An id is added only when it is absent, so ticking user 7 twice keeps one 7. Unticking
    // removes every copy, including repeats that a record or a draft brought in.
    if (ticked && !m_referToUserIds.contains(userId))
        m_referToUserIds.append(userId);
    else if (!ticked)
        m_referToUserIds.removeAll(userId);
    notify();
}

void OrderFormController::onInit()
{
    // Date, time and value date are filled before the base class starts its own work, so they are
    // never empty when that runs. The value date copies the date instead of asking for today
    // again, which keeps the two equal across midnight.
    m_date = today();
    m_time = tradeNowApiTime();
    m_valueDate = m_date;
    VoucherFormController::onInit();
}

std::optional<qint64> OrderFormController::defaultCurrencyId() const
{
    if (const std::optional<qint64> base = TradesScope::baseCurrencyId())
        return base;
    // This step depends on the loaded list: without a base currency the answer is none until
    // loadLookups() has stored the currencies.
    if (!m_currencies.isEmpty())
        return m_currencies.first().id;
    return std::nullopt;
}

QCoro::Task<void> OrderFormController::loadLookups()
{
    QPointer<OrderFormController> self(this);
    // The three lookups go out together.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QCoro::Task<QList<LookupItem>> users = OrdersScope::loadUsers();
    // The requests are already under way, so awaiting them one after another costs about as long
    // as the slowest. The results stay in locals until the form is known to exist.
    QList<LookupItem> loadedCurrencies = co_await std::move(currencies);
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    QList<LookupItem> loadedUsers = co_await std::move(users);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
    m_users = std::move(loadedUsers);
    // Only a missing currency is filled in, so one that was set earlier is not replaced by the
    // default.
    if (!m_currencyId)
        m_currencyId = defaultCurrencyId();
}

void OrderFormController::startNew()
{
    applyPrefill();
}

void OrderFormController::applyPrefill()
{
    // The prefill is not used up: each new order started on this form gets the same values again.
    // A value that is missing or blank leaves its field as it was.
    if (!prefill)
        return;
    const QVariantMap &p = *prefill;
    if (const std::optional<qint64> cry = systemInt(systemFirstPresent(p, prefillCurrencyKeys())))
        m_currencyId = cry;
    if (const QString amount = tradeNumTextOfServer(p.value(QStringLiteral("amount"))); !amount.isEmpty())
        amountCtrl->setText(amount);
    // The account may come under any of three keys, tried in this order. If the value found is not
    // a readable number, the account stays unchanged.
    if (const std::optional<qint64> account = systemInt(systemFirstPresent(
            p, {QStringLiteral("account"), QStringLiteral("onAccoutAid"), QStringLiteral("aid")})))
        m_accountId = account;
    const QString beneficiary = systemStr(p.value(QStringLiteral("beneficiary"))).trimmed();
    if (!beneficiary.isEmpty())
        beneficiaryCtrl->setText(beneficiary);
    const QString remark = systemStr(p.value(QStringLiteral("remark"))).trimmed();
    if (!remark.isEmpty())
        remarkCtrl->setText(remark);
}

void OrderFormController::applyRecord(const QVariantMap &record)
{
    // Reads one key as trimmed text. The key spellings used here, such as refrence and
    // onAccoutAid, are the ones sharedBody() sends, so both places have to change together.
    auto text = [&record](const char *key) { return systemStr(record.value(QLatin1String(key))).trimmed(); };
    m_refGenSanad = systemInt(record.value(QStringLiteral("refGenSanad")));
    m_accountId = systemInt(record.value(QStringLiteral("onAccoutAid")));
    m_suggestedAccountId = systemInt(record.value(QStringLiteral("suggestedAccAid")));
    m_currencyId = systemInt(record.value(QStringLiteral("cry")));
    // A record without a readable status counts as 0, which leaves payGenSanad alone to decide
    // whether the order is settled.
    m_payStatus = int(systemInt(record.value(QStringLiteral("payStatus"))).value_or(0));
    m_payGenSanad = systemInt(record.value(QStringLiteral("payGenSanad")));
    beneficiaryCtrl->setText(text("beneficiary"));
    amountCtrl->setText(tradeNumTextOfServer(record.value(QStringLiteral("amount"))));
    commissionCtrl->setText(tradeNumTextOfServer(record.value(QStringLiteral("commission"))));
    referenceCtrl->setText(text("refrence"));
    remarkCtrl->setText(text("remark"));
    remarkSecretCtrl->setText(text("remarkSecret"));
    m_doc1 = systemBool(record.value(QStringLiteral("doc1")));
    m_doc2 = systemBool(record.value(QStringLiteral("doc2")));
    m_referToUserIds.clear();
    for (const QVariantMap &row : systemNormalizeMapList(record.value(QStringLiteral("referedUsers")))) {
        // A row without a readable user id becomes 0 and is skipped, so 0 never enters the list
        // from a record.
        const qint64 user = systemInt(row.value(QStringLiteral("userId"))).value_or(0);
        if (user != 0)
            m_referToUserIds.append(user);
    }
    // Ten characters hold the date part of an ISO text: 2024-05-01T00:00:00 becomes 2024-05-01. An
    // empty date falls back to today.
    const QString date = text("date").left(10);
    m_date = date.isEmpty() ? today() : date;
    const QString time = text("time");
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    const QString valueDate = text("valueDate").left(10);
    // The fallback is the order's own date, not today, so m_date has to be set before this line.
    m_valueDate = valueDate.isEmpty() ? m_date : valueDate;
    // The side reads its fields last, when the shared ones already hold the new record.
    applySideRecord(record);
}

void OrderFormController::clearFields()
{
    m_refGenSanad.reset();
    // A locked account stays for the next order, and the suggested account stays with it;
    // everything else is reset.
    if (!m_accountLocked) {
        m_accountId.reset();
        m_suggestedAccountId.reset();
    }
    // The currency goes back to the default rather than to none, so a new order can be saved
    // without choosing one.
    m_currencyId = defaultCurrencyId();
    m_payStatus = 0;
    m_payGenSanad.reset();
    m_referToUserIds.clear();
    m_doc1 = m_doc2 = false;
    for (TextController *box : orderBoxes())
        box->clear();
    clearSideFields();
    m_date = today();
    m_time = tradeNowApiTime();
    m_valueDate = m_date;
}

QVariantMap OrderFormController::sharedBody() const
{
    QVariantList referred;
    for (qint64 user : m_referToUserIds)
        referred << user;
    // One value serves two keys: the revenue is sent in the same currency as the amount.
    const QVariant cry = orderNullable(m_currencyId);
    // Both dates are sent twice, once as the stored API date and once in the form CalendarPrefs
    // gives for display. Fields that belong to one side are not in this map.
    return {
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("refrence"), referenceCtrl->text().trimmed()},
        {QStringLiteral("onAccoutAid"), orderNullable(m_accountId)},
        {QStringLiteral("beneficiary"), beneficiaryCtrl->text().trimmed()},
        {QStringLiteral("amount"), amount()},
        {QStringLiteral("cry"), cry},
        {QStringLiteral("remark"), remarkCtrl->text().trimmed()},
        {QStringLiteral("remarkSecret"), remarkSecretCtrl->text().trimmed()},
        {QStringLiteral("cashId"), 0},
        {QStringLiteral("valueDate"), m_valueDate},
        {QStringLiteral("valueDateShow"), CalendarPrefs::displayApiDateForServer(m_valueDate)},
        {QStringLiteral("isOwner"), 0},
        {QStringLiteral("identityId"), 0},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDateForServer(m_date)},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("commission"), readAmount(commissionCtrl->text())},
        {QStringLiteral("revenue"), 0},
        {QStringLiteral("revenueCry"), cry},
        {QStringLiteral("suggestedAccAid"), orderNullable(m_suggestedAccountId)},
        {QStringLiteral("referToUserIds"), referred},
    };
}

std::optional<QString> OrderFormController::validate() const
{
    // The first failed check decides the message: account, then beneficiary, then currency and
    // amount.
    const AppLocalizations &t = AppLocalizations::of();
    if (!m_accountId)
        return t.ordSelectAccount();
    if (beneficiaryCtrl->text().trimmed().isEmpty())
        return t.ordBeneficiaryRequired();
    // Written as a negated comparison, the test refuses 0, negative amounts and also NaN, for
    // which every comparison is false. A missing currency gives the same message.
    if (!m_currencyId || !(amount() > 0))
        return t.homeAmount();
    return std::nullopt;
}

void OrderFormController::showSaveRefusal(const QString &message, bool invalid)
{
    // A failed check speaks in a snack bar; a refusal on the error line.
    if (invalid)
        Utils::showSnackBar(message, SnackBarType::error);
    else
        setErrorText(message);
}

QVariantMap OrderFormController::draftValues() const
{
    QVariantList referred;
    for (qint64 user : m_referToUserIds)
        referred << user;
    // The side's values come first and the shared ones are inserted over them, so a side that
    // reuses a shared key loses its value. The shared text boxes are not part of this map.
    QVariantMap values = sideDraftValues();
    values.insert(QStringLiteral("account"), VoucherDraft::idValue(m_accountId));
    values.insert(QStringLiteral("suggestedAccount"), VoucherDraft::idValue(m_suggestedAccountId));
    values.insert(QStringLiteral("currency"), VoucherDraft::idValue(m_currencyId));
    values.insert(QStringLiteral("date"), m_date);
    values.insert(QStringLiteral("time"), m_time);
    values.insert(QStringLiteral("valueDate"), m_valueDate);
    values.insert(QStringLiteral("referToUserIds"), referred);
    return values;
}

void OrderFormController::restoreDraftValues(const QVariantMap &values)
{
    m_accountId = VoucherDraft::idOf(values, QStringLiteral("account"));
    m_suggestedAccountId = VoucherDraft::idOf(values, QStringLiteral("suggestedAccount"));
    // A draft without a currency keeps the present one, while both accounts above take what the
    // draft says, even when that is none.
    if (const std::optional<qint64> currency = VoucherDraft::idOf(values, QStringLiteral("currency")))
        m_currencyId = currency;
    m_date = systemStr(values.value(QStringLiteral("date")));
    m_time = systemStr(values.value(QStringLiteral("time")));
    m_valueDate = systemStr(values.value(QStringLiteral("valueDate")));
    // The list is emptied first so the draft replaces the ticked users instead of adding to them.
    m_referToUserIds.clear();
    for (const QVariant &user : values.value(QStringLiteral("referToUserIds")).toList()) {
        if (const std::optional<qint64> id = systemInt(user))
            m_referToUserIds.append(*id);
    }
    restoreSideDraftValues(values);
}

QCoro::Task<void> OrderFormController::printVoucher()
{
    const AppLocalizations &t = AppLocalizations::of();
    const std::optional<qint64> order = id();
    if (!order) {
        Utils::showSnackBar(t.bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    // The print job gets copies of the id and the side, so it reads nothing from the form and
    // keeps to the order it was started for.
    const qint64 orderId = *order;
    const bool pay = m_pay;
    QCoro::Task<void> printing = runPrint([orderId, pay]() -> QCoro::Task<void> {
        const AppLocalizations &loc = AppLocalizations::of();
        const QString path = pay ? ApiEndpoints::payRequestPrint(orderId) : ApiEndpoints::receiveRequestPrint(orderId);
        // The file name carries side and id: payment order 42 becomes pay_order_42.
        const QString name = (pay ? QStringLiteral("pay_order_") : QStringLiteral("receive_order_"))
                             + QString::number(orderId);
        QCoro::Task<std::optional<QString>> download = DownloadManager::downloadPrintPage(path, name);
        const std::optional<QString> file = co_await std::move(download);
        QCoro::Task<void> sharing = Utils::shareExport(file, loc);
        co_await std::move(sharing);
    });
    co_await std::move(printing);
}

QCoro::Task<void> OrderFormController::settle()
{
    QPointer<OrderFormController> self(this);
    if (!id())
        co_return;
    // The lease stands for m_settling. When none is granted the call ends here, before a sheet
    // opens or an undo is sent.
    auto lease = BusyLease::take(this, m_settling);
    if (!lease)
        co_return;
    const qint64 orderId = *id();
    bool changedOnServer = false;
    if (isSettled()) {
        QCoro::Task<bool> undo = OrdersScope::undoOrderSettlement(this, orderId, m_pay);
        changedOnServer = co_await std::move(undo);
    } else {
        QCoro::Task<bool> sheet = OrdersScope::openOrderSettleSheet(m_pay, orderId, m_currencyId, amount(),
                                                                    m_currencies, m_accounts);
        changedOnServer = co_await std::move(sheet);
    }
    // A cancelled or failed step leaves the form untouched; only a change on the server is worth
    // reading the order again.
    if (!self || !changedOnServer)
        co_return;
    // The lease is given back before the reload, so the form no longer counts as settling while
    // the order is read. The reload brings the new status and payGenSanad through applyRecord().
    lease->release();
    QCoro::Task<void> loading = loadVoucherNumber(orderId);
    co_await std::move(loading);
}

void OrderFormController::setDocument(int slot, bool present)
{
    (slot == 1 ? m_doc1 : m_doc2) = present;
    notify();
}

QCoro::Task<void> OrderFormController::uploadScan(int slot)
{
    QPointer<OrderFormController> self(this);
    if (!id()) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    const qint64 order = *id();
    // The look-up is told to expect a stored scan, since that is what a successful upload leaves
    // behind.
    QCoro::Task<bool> upload = OrderScans::upload(this, order, m_pay, slot, scanLookUp(order, slot, true));
    const bool stored = co_await std::move(upload);
    if (self && stored)
        setDocument(slot, true);
}

PostInDoubt::LookUp OrderFormController::scanLookUp(qint64 orderId, int slot, bool present)
{
    // The path is fixed now from the given order, so a later run of the look-up still reads that
    // order even if the form has moved to another.
    const QString path = kind().byId(orderId);
    // The form's own path: its look-up never outlives the form.
    return [this, path, orderId, slot, present] {
        return lookUpRecord(path, [this, orderId, slot, present](const QVariantMap &record) {
            const bool stored = systemBool(record.value(slot == 1 ? QStringLiteral("doc1") : QStringLiteral("doc2")));
            // The mark on the form changes only while it still shows this order; the answer below
            // is given either way.
            if (id() == orderId)
                setDocument(slot, stored);
            // An upload expects true and a delete expects false. If doc1 is still true after a
            // delete of slot 1, the answer is notTaken.
            return stored == present ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
        });
    };
}

QCoro::Task<void> OrderFormController::viewScan(int slot)
{
    if (!id())
        co_return;
    // Nothing of the form is used after the wait, so no QPointer is needed here.
    QCoro::Task<void> viewing = OrderScans::view(*id(), m_pay, slot);
    co_await std::move(viewing);
}

QCoro::Task<void> OrderFormController::deleteScan(int slot)
{
    QPointer<OrderFormController> self(this);
    if (!id())
        co_return;
    const qint64 order = *id();
    // The mirror of the upload: the look-up expects the slot to be empty, and the mark is cleared
    // only after a confirmed removal.
    QCoro::Task<bool> removal = OrderScans::remove(this, order, m_pay, slot, scanLookUp(order, slot, false));
    const bool removed = co_await std::move(removal);
    if (self && removed)
        setDocument(slot, false);
}

QList<VoucherFormController::NumberField> OrderFormController::numberFields() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return {{t.homeAmount(), amountCtrl}, {t.ordCommission(), commissionCtrl}};
}
