/*
 * Implements the state and the save rules of the receive-cheque form. The lookup lists are loaded
 * first, then a record, a draft or the user's edits fill the fields, and ids are matched against
 * those lists. Saving passes through saveRefusal(), validate() and body(). The cheque's location
 * is not part of that body: afterSaveInput() captures it and afterSave() sends it in a second
 * request that needs the saved voucher's id.
 */
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/voucher_types.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

// The text controllers are created here, before a page can bind fields to them, and each has this
// controller as its parent.
ReceiveChequeController::ReceiveChequeController(std::optional<qint64> initial, QObject *parent)
    : CcVoucherFormController(ccVoucherKind(VoucherTypes::receiveCheque, QStringLiteral("receiveCheck"),
                                            QStringLiteral("/receive-cheques"), &ApiEndpoints::receiveChequeById,
                                            QStringLiteral("ReceiveChequeForm")),
                              true, initial, parent)
    , m_chequeNumber(new TextController(this))
    , m_accountNumber(new TextController(this))
    , m_accountOwner(new TextController(this))
    , m_bankName(new TextController(this))
    , m_branch(new TextController(this))
    , m_branchCode(new TextController(this))
    , m_issuedFor(new TextController(this))
    , m_passDesc(new TextController(this))
{
}

// Lists the cheque's text fields so that clearing and closing treat them alike. A new text field
// must be added here or it keeps its old text when the form is cleared. Entries can be null once a
// text controller is destroyed, so callers check each one.
QList<TextController *> ReceiveChequeController::ownTexts() const
{
    return {m_chequeNumber.data(), m_accountNumber.data(), m_accountOwner.data(), m_bankName.data(),
            m_branch.data(),       m_branchCode.data(),    m_issuedFor.data(),    m_passDesc.data()};
}

void ReceiveChequeController::setCreditAid(std::optional<qint64> aid)
{
    assign(m_creditAid, aid);
}

// Stores only the ids of the choices. The location's type is left out because
// restoreDraftChoices() finds it again in the location list. The keys must stay the same in both
// methods.
QVariantMap ReceiveChequeController::draftChoices() const
{
    return {{QStringLiteral("account"), VoucherDraft::idValue(m_creditAid)},
            {QStringLiteral("localBank"), VoucherDraft::idValue(m_localBankId)},
            {QStringLiteral("location"), VoucherDraft::idValue(m_locationAid)}};
}

// Needs the lookup lists to be loaded already. With a stored location of 7 and no item 7 in the
// list, nothing is chosen and both the location id and its type end up empty.
void ReceiveChequeController::restoreDraftChoices(const QVariantMap &values)
{
    setCreditAid(VoucherDraft::idOf(values, QStringLiteral("account")));
    onLocalBankChanged(VoucherDraft::idOf(values, QStringLiteral("localBank")));
    const std::optional<qint64> location = VoucherDraft::idOf(values, QStringLiteral("location"));
    std::optional<CcLocationItem> chosen;
    // An empty optional never equals a plain number, so a draft without a location matches no
    // item.
    for (const CcLocationItem &item : m_locations) {
        if (location == item.locationAid)
            chosen = item;
    }
    onLocationChanged(chosen);
}

void ReceiveChequeController::setInAccount(bool on)
{
    m_inAccount = on;
    notify();
}

void ReceiveChequeController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    notify();
}

void ReceiveChequeController::setPassDate(const QString &apiDate)
{
    m_passDate = apiDate;
    notify();
}

// The id and the type are set or cleared together, because afterSaveInput() sends a location only
// when it has both.
void ReceiveChequeController::onLocationChanged(const std::optional<CcLocationItem> &location)
{
    m_locationAid = location ? std::optional<qint64>(location->locationAid) : std::nullopt;
    m_locationType = location ? std::optional<qint64>(location->locationType) : std::nullopt;
    notify();
}

// Choosing a bank from the list also writes its label into the bank name. If the id is empty or
// not in the list, the name already typed stays as it is.
void ReceiveChequeController::onLocalBankChanged(std::optional<qint64> localBankId)
{
    m_localBankId = localBankId;
    if (const std::optional<LookupItem> bank = BanksScope::findLookup(m_localBanks, localBankId))
        m_bankName->setText(bank->label);
    notify();
}

// Fills the cheque from a stored bank record, then links it to a local bank, first by id and then
// by name. Several values are looked up under two key spellings. The account number, owner, branch
// and branch code are always overwritten, but the bank name only when the record has one.
void ReceiveChequeController::applyCustomerBank(const QVariantMap &bank)
{
    const auto text = [&bank](const char *first, const char *second) {
        const QStringList keys{QString::fromLatin1(first), QString::fromLatin1(second)};
        return systemStr(systemFirstPresent(bank, keys));
    };
    m_accountNumber->setText(text("bnumber", "accountNumber"));
    m_accountOwner->setText(text("owner", "accountname"));
    m_branch->setText(systemStr(bank.value(QStringLiteral("branch"))));
    m_branchCode->setText(text("branchNo", "branchcode"));
    const QString bankName = text("bname", "bankName");
    if (!bankName.isEmpty())
        m_bankName->setText(bankName);
    static const QStringList idKeys{QStringLiteral("localBankId"), QStringLiteral("id")};
    const std::optional<qint64> localId = systemInt(systemFirstPresent(bank, idKeys));
    // An id match ends the search, and the bank name keeps the record's own wording instead of the
    // list's label.
    if (BanksScope::findLookup(m_localBanks, localId)) {
        m_localBankId = localId;
        notify();
        return;
    }
    // Otherwise the first local bank whose name holds the stored one, or is held by it.
    const QString wanted = bankName.toLower();
    // An empty name must be skipped, since every string contains the empty string and the first
    // bank would match. Both sides are lower-cased: a stored "North Bank Ltd" contains the label
    // "North Bank", so that bank's id is taken and the name field becomes "North Bank".
    if (!wanted.isEmpty()) {
        for (const LookupItem &item : m_localBanks) {
            const QString label = item.label.toLower();
            if (label.contains(wanted) || wanted.contains(label)) {
                m_localBankId = item.id;
                m_bankName->setText(item.label);
                break;
            }
        }
    }
    notify();
}

// Does nothing without a credited account, because the sheet shows the banks of that one customer.
// Dismissing the sheet without a result leaves the cheque unchanged.
QCoro::Task<void> ReceiveChequeController::fillFromCustomerBank(QWidget *context)
{
    if (!m_creditAid)
        co_return;
    // The controller can be destroyed while the sheet is open, so it is checked through this
    // pointer before any member is used again.
    QPointer<ReceiveChequeController> self(this);
    const std::optional<QVariantMap> bank = co_await showCustomerBanksSheet(accountName(), *m_creditAid, context, true);
    if (!self || !bank)
        co_return;
    applyCustomerBank(*bank);
}

// deleteLater() puts the deletion off until control returns to the event loop, so code still
// running in this turn does not meet a destroyed field. The base class closes last.
void ReceiveChequeController::onClose()
{
    for (TextController *field : ownTexts()) {
        if (field)
            field->deleteLater();
    }
    CcVoucherFormController::onClose();
}

// Loads the four lists at the same time: a QCoro task starts when it is called, so all are under
// way before the first co_await. Awaiting each call as it is made would run them one after
// another.
QCoro::Task<void> ReceiveChequeController::loadLookups()
{
    QPointer<ReceiveChequeController> self(this);
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QCoro::Task<QList<LookupItem>> localBanks = BanksScope::loadLocalBanks();
    QCoro::Task<QList<CcLocationItem>> locations = CashChequeScope::loadLocations();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    QList<LookupItem> bankItems = co_await std::move(localBanks);
    QList<CcLocationItem> locationItems = co_await std::move(locations);
    // The members are filled only after all four results are in and the controller is known to be
    // alive, so no mix of new and old lists shows in between.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
    m_localBanks = std::move(bankItems);
    m_locations = std::move(locationItems);
}

// Copies a loaded voucher into the form, accepting more than one key spelling for several fields.
// The shared fields are handed to applyCommon() at the end, with the keys under which the person's
// name may be found.
void ReceiveChequeController::applyRecord(const QVariantMap &record)
{
    static const QStringList nameKeys{QStringLiteral("fullName"), QStringLiteral("identityName"),
                                      QStringLiteral("payerName")};
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    static const QStringList passKeys{QStringLiteral("passDate")};
    const auto text = [&record](const char *first, const char *second = nullptr) {
        QStringList keys{QString::fromLatin1(first)};
        if (second)
            keys << QString::fromLatin1(second);
        return systemStr(systemFirstPresent(record, keys));
    };
    // A record without a readable status counts as 0, which canEdit() treats as pending.
    m_status = systemInt(record.value(QStringLiteral("status"))).value_or(0);
    m_creditAid = systemInt(record.value(QStringLiteral("creditAid")));
    m_localBankId = systemInt(record.value(QStringLiteral("localBankId")));
    m_locationAid = systemInt(record.value(QStringLiteral("locationAid")));
    m_locationType = systemInt(record.value(QStringLiteral("locationType")));
    const QVariant inAccount = record.value(QStringLiteral("inAccount"));
    // A missing or null flag means on, the same default as on a new form. Otherwise only 1 is on,
    // so 0 gives off.
    m_inAccount = inAccount.isNull() || systemInt(inAccount) == 1;
    m_chequeNumber->setText(text("number"));
    m_accountNumber->setText(text("accountnumber", "accountNumber"));
    m_accountOwner->setText(text("accountname", "accountName"));
    m_bankName->setText(text("bankname", "bankName"));
    m_branch->setText(text("branch"));
    m_branchCode->setText(text("branchcode", "branchCode"));
    // The first key is spelled as body() sends it, so the two must change together. The second is
    // the alternative spelling.
    m_issuedFor->setText(text("issusedFor", "issuedFor"));
    m_passDesc->setText(text("passDesc"));
    m_date = recordDate(record, dateKeys);
    m_passDate = recordDate(record, passKeys);
    applyCommon(record, nameKeys, QStringLiteral("\u2014"));
}

// Puts the fields back to the values a new controller starts with. The lookup lists are kept,
// since they do not depend on the voucher, and the dates are left to resetDates().
void ReceiveChequeController::clearOwnFields()
{
    m_status = 0;
    m_creditAid.reset();
    m_localBankId.reset();
    m_locationAid.reset();
    m_locationType.reset();
    m_inAccount = true;
    for (TextController *field : ownTexts()) {
        if (field)
            field->clear();
    }
}

// Both dates start at today, so the due date check in validate() passes until the date is emptied.
void ReceiveChequeController::resetDates()
{
    m_date = today();
    m_passDate = today();
}

// Builds the map sent on save, with texts trimmed and amounts read from their fields. An unset
// account, currency or local bank is sent as null under its key, while a missing identity is sent
// as 0. The status and the location are left out.
QVariantMap ReceiveChequeController::body() const
{
    const auto intOrNull = [](std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); };
    const QTime at = now().time();
    // The parts are padded to two digits, so five past nine and three seconds gives "09:05:03".
    // The form holds only a day, and the time of building the body completes it.
    const QString time = QString::asprintf("%02d:%02d:%02d", at.hour(), at.minute(), at.second());
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("creditAid"), intOrNull(m_creditAid)},
        {QStringLiteral("cry"), intOrNull(cry())},
        {QStringLiteral("number"), m_chequeNumber->text().trimmed()},
        {QStringLiteral("accountnumber"), m_accountNumber->text().trimmed()},
        {QStringLiteral("accountname"), m_accountOwner->text().trimmed()},
        {QStringLiteral("localBankId"), intOrNull(m_localBankId)},
        {QStringLiteral("bankname"), m_bankName->text().trimmed()},
        {QStringLiteral("branch"), m_branch->text().trimmed()},
        {QStringLiteral("branchcode"), m_branchCode->text().trimmed()},
        {QStringLiteral("issusedFor"), m_issuedFor->text().trimmed()},
        {QStringLiteral("inAccount"), m_inAccount ? 1 : 0},
        {QStringLiteral("passDate"), m_passDate},
        {QStringLiteral("passDesc"), m_passDesc->text().trimmed()},
        {QStringLiteral("isOwner"), isOwner()},
        {QStringLiteral("identityId"), identityId().value_or(0)},
        {QStringLiteral("amount"), ccReadAmount(amountController()->text())},
        {QStringLiteral("expense"), ccReadAmount(expenseController()->text())},
        {QStringLiteral("revenue"), ccReadAmount(revenueController()->text())},
        {QStringLiteral("remarkSecret"), remarkSecretController()->text().trimmed()},
    };
    // Merges the voucher's date fields into the map, replacing any entry with the same key.
    body.insert(ccVoucherDateFields(m_date, time));
    return body;
}

// Returns the reason a save may not go ahead, or nothing when it may. The lock is tested first
// because canEdit() is also false for a locked voucher, which would otherwise get the status
// message. The lock and status tests apply only to a voucher that has an id.
std::optional<QString> ReceiveChequeController::saveRefusal() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (id() && locked())
        return loc.ccLockedVoucher();
    if (readOnly())
        return readOnlyHint();
    if (id() && !canEdit())
        return loc.ccNotEditableStatus();
    return std::nullopt;
}

// Returns the label of the first field that is missing, or nothing when the form is complete. With
// both the cheque number and the branch empty, only the cheque number is reported.
std::optional<QString> ReceiveChequeController::validate() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_creditAid)
        return loc.homeCreditAccount();
    if (m_chequeNumber->text().trimmed().isEmpty())
        return loc.homeChequeNumber();
    if (m_passDate.isEmpty())
        return loc.homeDueDate();
    // A typed bank name is not enough: a bank must be linked from the local list.
    if (!m_localBankId)
        return loc.ccBankName();
    if (m_accountNumber->text().trimmed().isEmpty())
        return loc.ccAccountNumber();
    if (m_accountOwner->text().trimmed().isEmpty())
        return loc.ccAccountOwner();
    if (m_branch->text().trimmed().isEmpty())
        return loc.ccBranchName();
    if (m_branchCode->text().trimmed().isEmpty())
        return loc.ccBranchCode();
    if (!m_locationAid)
        return loc.ccChequeLocation();
    // Zero and negative amounts are refused, and so is an empty field if it reads as zero.
    if (ccAmountValue(amountController()->text()) <= 0)
        return loc.homeAmount();
    if (!cry())
        return loc.homeCurrency();
    // An identity is needed only when the person dealing with the voucher is not the owner, which
    // is isOwner() equal to 0.
    if (isOwner() == 0 && !identityId())
        return loc.ccSelectIdentity();
    return std::nullopt;
}

// Takes a copy of the chosen location for afterSave(). An invalid QVariant tells it that there is
// nothing to send, which happens when either the id or the type is missing. The name stays empty
// if the id is not in the loaded list.
QVariant ReceiveChequeController::afterSaveInput() const
{
    if (!m_locationAid || !m_locationType)
        return {};
    QString name;
    for (const CcLocationItem &item : m_locations) {
        if (item.locationAid == *m_locationAid) {
            name = item.locationName;
            break;
        }
    }
    return QVariantMap{{QStringLiteral("locationAid"), *m_locationAid},
                       {QStringLiteral("locationType"), *m_locationType},
                       {QStringLiteral("locationName"), name}};
}

// Records where the cheque is kept once the voucher has its id. The result is empty on success or
// when there was no location, and otherwise a message for the user. The input is taken by value
// because the coroutine outlives the call that started it.
QCoro::Task<std::optional<QString>> ReceiveChequeController::afterSave(qint64 id, QVariant input)
{
    if (!input.isValid())
        co_return std::nullopt;
    // The location chosen when Save was pressed, whatever the form shows now.
    QVariantMap body{{QStringLiteral("receiveChequeId"), id}};
    body.insert(input.toMap());
    // Holding the shared pointer keeps the repository alive while the request is waiting.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/receive-cheques/change-location");
    QCoro::Task<ApiResult<QVariant>> request = repository->patch(path, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    // The voucher itself is already saved at this point, so the message starts with the
    // change-location label to show which step failed.
    if (result.isFailure()) {
        const AppLocalizations &loc = AppLocalizations::of();
        co_return loc.ccChangeLocation() + QStringLiteral(": ") + result.error().messageOr(loc.homeCreateFailed());
    }
    co_return std::nullopt;
}
