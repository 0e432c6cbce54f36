/*
 * Holds the state behind the bank account form and supplies the steps its base,
 * RecordFormController, leaves to overrides. A stored record goes through applyRecord() into the
 * members and text controllers; payload() turns them back into server keys, and body() lays those
 * over the loaded record for an update. Typed text lives in TextController children, while choices
 * such as bank and currency are plain members whose setters call notify(). Coroutines that touch
 * members after an await first check a QPointer to the controller, since it may be destroyed
 * meanwhile.
 */
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"

#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/record/account_status_switch.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// Accepts a real boolean or the exact text "1" or "true"; other text, an empty value included,
// reads as false.
bool readsTrue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = systemStr(value);
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// Treats zero and negative ids as absent: 0 and -3 give nullopt, 12 stays 12.
std::optional<qint64> positive(std::optional<qint64> id)
{
    return id && *id > 0 ? id : std::nullopt;
}

RecordFormKind bankAccountKind()
{
    return RecordFormKind::of(BankAccountFormController::kResource, QStringLiteral("/banks"),
                              [](qint64 id) { return ApiEndpoints::bankById(id); },
                              QStringLiteral("BankAccountForm"));
}
} // namespace

BankAccountFormController::BankAccountFormController(std::optional<qint64> accountId, std::optional<qint64> bankId,
                                                     QObject *parent)
    : RecordFormController(bankAccountKind(), parent)
    , m_accountId(accountId)
    , m_bankId(bankId)
    , m_accountNumber(new TextController(this))
    , m_cardNumber(new TextController(this))
    , m_owner(new TextController(this))
    , m_branchCode(new TextController(this))
    , m_personnel(new TextController(this))
    , m_phone(new TextController(this))
    , m_mobile(new TextController(this))
    , m_address(new TextController(this))
    , m_feeFrom(new TextController(this))
    , m_feeTo(new TextController(this))
    , m_importRef(new TextController(this))
{
    // The rail and the balance action name the account by its owner.
    connect(m_owner, &TextController::textChanged, this, &PageController::changed);
}

// The order is a contract with the key list in applyRecord(), which pairs the two by index. A new
// text field needs its place in both lists, and clearFields() then empties it too.
QList<TextController *> BankAccountFormController::textFields() const
{
    return {m_accountNumber, m_cardNumber, m_owner, m_branchCode, m_personnel, m_phone,
            m_mobile,        m_address,    m_feeFrom, m_feeTo,    m_importRef};
}

// The default currency is the first one the lookup returned, or none while the list is empty.
std::optional<qint64> BankAccountFormController::firstCurrency() const
{
    return m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
}

QCoro::Task<void> BankAccountFormController::load()
{
    QCoro::Task<void> retrying = retry();
    co_await std::move(retrying);
}

QCoro::Task<void> BankAccountFormController::loadLookups()
{
    QPointer<BankAccountFormController> self(this);
    // Asked together, awaited one by one.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    // A QCoro task starts running when it is called, so these requests overlap and the awaits
    // below just collect their results.
    QCoro::Task<QList<LookupItem>> localBanks = BanksScope::loadLocalBanks();
    QCoro::Task<QList<LookupItem>> countries = ExchangeScope::loadCountries();
    // The lists stay in locals until all three are in, because the controller may be gone after an
    // await. The members are then replaced together.
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    QList<LookupItem> localBankItems = co_await std::move(localBanks);
    QList<LookupItem> countryItems = co_await std::move(countries);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_localBanks = std::move(localBankItems);
    m_countries = std::move(countryItems);
}

// Without a positive bank id the target is empty, and startPath() decides whether the ledger id
// can find the record.
RecordStart BankAccountFormController::startTarget() const
{
    return {positive(m_bankId), {}};
}

std::optional<QString> BankAccountFormController::startPath() const
{
    // The bank id wins; the ledger account names the account otherwise.
    if (positive(m_bankId))
        return std::nullopt;
    if (const std::optional<qint64> account = positive(m_accountId))
        return ApiEndpoints::bankByAccount(*account);
    return std::nullopt;
}

// Fills the currency only when none is set, so a choice already made survives a repeated call.
void BankAccountFormController::startNew()
{
    if (!m_currency)
        m_currency = firstCurrency();
}

// A new form may have started before any currency was there to preselect, so the default is tried
// again. A stored record keeps its own currency, even an empty one.
void BankAccountFormController::lookupsReloaded()
{
    if (!isEdit())
        startNew();
}

std::optional<qint64> BankAccountFormController::recordId(const QVariantMap &record) const
{
    return systemInt(record.value(QStringLiteral("id")));
}

// Replaces the whole form state with the record's. The record is also kept in m_loaded, the base
// that body() later merges into. Values the server may send under more than one key are looked up
// through first(), in the order listed.
void BankAccountFormController::applyRecord(const QVariantMap &record)
{
    const auto first = [&record](const QStringList &keys) { return systemFirstPresent(record, keys); };
    m_loaded = record;
    m_ledgerAccount = systemInt(record.value(QStringLiteral("aid")));
    m_localBank = systemInt(record.value(QStringLiteral("localBankId")));
    m_accountType = systemInt(record.value(QStringLiteral("accountType"))).value_or(0);
    m_currency = systemInt(first({QStringLiteral("currency"), QStringLiteral("currencyId")}));
    m_activeSms = readsTrue(first({QStringLiteral("activeSms"), QStringLiteral("activesms")}));
    // Index i here fills index i of textFields(): entry 2, "ranchName", lands in m_owner, and
    // entry 8, "trnsferCostFrom", in m_feeFrom. The spellings are the ones payload() writes, so
    // changing one here alone would break the round trip.
    static const QStringList keys{
        QStringLiteral("accountNumber"), QStringLiteral("accountCard"), QStringLiteral("ranchName"),
        QStringLiteral("branchCode"),    QStringLiteral("contact"),     QStringLiteral("phone"),
        QStringLiteral("mobile"),        QStringLiteral("address"),     QStringLiteral("trnsferCostFrom"),
        QStringLiteral("trnsferCostTo"), QStringLiteral("importRef")};
    const QList<TextController *> fields = textFields();
    for (int i = 0; i < keys.size(); ++i)
        fields.at(i)->setText(systemStr(record.value(keys.at(i))));
    m_accountNo = systemStr(first({QStringLiteral("accountNo"), QStringLiteral("accountNumber")}));
    m_active = AccountStatusSwitch::isActive(record.value(QStringLiteral("accountStatus")));
    m_openingDate = systemStr(first({QStringLiteral("createdAt"), QStringLiteral("openDate")}));
    m_createdBy =
        systemStr(first({QStringLiteral("createdByUserId"), QStringLiteral("createdBy"), QStringLiteral("regUser")}));
    notify();
}

// Returns to the blank state of a new account: the first currency is preselected, the type is 0
// and the account counts as active. Dropping m_loaded keeps the previous record's keys out of a
// later body().
void BankAccountFormController::clearFields()
{
    m_loaded.clear();
    m_ledgerAccount.reset();
    m_localBank.reset();
    m_accountType = 0;
    m_currency = firstCurrency();
    m_activeSms = false;
    for (TextController *field : textFields())
        field->clear();
    m_accountNo.clear();
    m_openingDate.clear();
    m_createdBy.clear();
    m_active = true;
}

void BankAccountFormController::setLocalBank(std::optional<qint64> id)
{
    m_localBank = id;
    notify();
}

void BankAccountFormController::setAccountType(qint64 type)
{
    m_accountType = type;
    notify();
}

void BankAccountFormController::setCurrency(std::optional<qint64> id)
{
    m_currency = id;
    notify();
}

void BankAccountFormController::setActiveSms(bool on)
{
    m_activeSms = on;
    notify();
}

QList<RecordFormController::NumberField> BankAccountFormController::numberFields() const
{
    // A number typed but unreadable stops the save rather than going as 0.
    const AppLocalizations &loc = AppLocalizations::of();
    return {{loc.bkBranchCode(), m_branchCode}, {loc.bkFeeFrom(), m_feeFrom}, {loc.bkFeeTo(), m_feeTo}};
}

// Spaces alone do not count as an account number or an owner. The account type is not checked,
// since its starting value 0 is a valid choice.
std::optional<QString> BankAccountFormController::validate() const
{
    if (!m_localBank || m_accountNumber->text().trimmed().isEmpty() || m_owner->text().trimmed().isEmpty()
        || !m_currency)
        return AppLocalizations::of().requiredField();
    return std::nullopt;
}

QVariant BankAccountFormController::plainNumber(const QString &text)
{
    // An invalid variant means no number could be read, and a 64-bit 0 takes its place, so empty
    // text gives 0.
    const QVariant value = typedNumberValue(text);
    return value.isValid() ? value : QVariant(qlonglong(0));
}

// Each key is present even when its field is empty or its id unset. In body() an emptied field
// therefore overwrites the loaded value instead of letting the old one through.
QVariantMap BankAccountFormController::payload() const
{
    const auto trimmed = [](const TextController *field) { return field->text().trimmed(); };
    return {
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("localBankId"), m_localBank ? QVariant(*m_localBank) : QVariant()},
        {QStringLiteral("ranchName"), trimmed(m_owner)},
        {QStringLiteral("branchCode"), plainNumber(m_branchCode->text())},
        {QStringLiteral("accountNumber"), trimmed(m_accountNumber)},
        {QStringLiteral("accountCard"), trimmed(m_cardNumber)},
        {QStringLiteral("contact"), trimmed(m_personnel)},
        {QStringLiteral("phone"), trimmed(m_phone)},
        {QStringLiteral("address"), trimmed(m_address)},
        {QStringLiteral("currency"), m_currency ? QVariant(*m_currency) : QVariant()},
        {QStringLiteral("accountType"), m_accountType},
        // Fees are money: typed with separators, read without them.
        {QStringLiteral("trnsferCostFrom"), readAmount(m_feeFrom->text())},
        {QStringLiteral("trnsferCostTo"), readAmount(m_feeTo->text())},
        {QStringLiteral("importRef"), trimmed(m_importRef)},
        {QStringLiteral("mobile"), trimmed(m_mobile)},
        {QStringLiteral("activeSms"), m_activeSms},
    };
}

QVariantMap BankAccountFormController::body() const
{
    // Without a record id this is a create, and the form's fields go alone.
    const QVariantMap fields = payload();
    if (!id())
        return fields;
    // Keys the form does not edit travel back as they were loaded.
    QVariantMap merged = m_loaded;
    // With "aid" 7 and "phone" "111" loaded, and "222" typed as the phone, the result keeps "aid"
    // 7 and carries "222". The id goes in last, so it is the form's current record that gets
    // updated.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        merged.insert(it.key(), it.value());
    merged.insert(QStringLiteral("id"), *id());
    return merged;
}

void BankAccountFormController::applySaveAnswer(const QVariant &answer, bool created)
{
    const QVariantMap stored = ServerConnection::system()->asMap(answer);
    // An update answered without a record keeps what the form shows.
    if (!created && stored.isEmpty())
        return;
    // What was sent, with the server's word over it: an answer that names
    // only the new id leaves the typed values on screen, and the next save
    // writes them again rather than blanks.
    QVariantMap record = body();
    // A create answered with just "id" 12 gives the typed values plus that id, and applyRecord()
    // then shows them as the stored record.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        record.insert(it.key(), it.value());
    applyRecord(record);
    // applyRecord() reads the ledger id from "aid" alone; a create answer may name it "accountId"
    // instead. Without this step the new account would have no ledger id for the balance and
    // status actions.
    if (created && !m_ledgerAccount)
        m_ledgerAccount = systemInt(stored.value(QStringLiteral("accountId")));
}

QCoro::Task<bool> BankAccountFormController::confirmDelete()
{
    QCoro::Task<bool> asked = BanksScope::confirmDelete(AppLocalizations::of());
    const bool yes = co_await std::move(asked);
    co_return yes;
}

void BankAccountFormController::recordDeleted()
{
    Router::instance().back(true);
}

QString BankAccountFormController::savedMessage(bool created) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return created ? loc.bkCreated() : loc.infoUpdated();
}

QString BankAccountFormController::deletedMessage() const
{
    return AppLocalizations::of().bkDeleted();
}

// Carries the choices that are not typed text. The keys belong to the draft and differ from the
// server's, for example "localBank" against "localBankId", so they must match
// restoreDraftValues().
QVariantMap BankAccountFormController::draftValues() const
{
    return {{QStringLiteral("localBank"), VoucherDraft::idValue(m_localBank)},
            {QStringLiteral("accountType"), m_accountType},
            {QStringLiteral("currency"), VoucherDraft::idValue(m_currency)},
            {QStringLiteral("activeSms"), m_activeSms}};
}

// A key missing from the draft falls back to type 0 and SMS off, the same values a blank form has.
void BankAccountFormController::restoreDraftValues(const QVariantMap &values)
{
    m_localBank = VoucherDraft::idOf(values, QStringLiteral("localBank"));
    m_accountType = values.value(QStringLiteral("accountType")).toLongLong();
    m_currency = VoucherDraft::idOf(values, QStringLiteral("currency"));
    m_activeSms = values.value(QStringLiteral("activeSms")).toBool();
    notify();
}

// Among these choices the bank is the one that shows input: startNew() presets the currency, and
// the type and SMS switch start with defaults.
bool BankAccountFormController::draftHasInput() const
{
    return m_localBank.has_value();
}

// Remembers the account and its state before the first await, because the form may move to another
// record while the switch is under way. If account 40 is being switched and New is pressed,
// m_ledgerAccount no longer equals 40 and the new form's state is left alone.
QCoro::Task<void> BankAccountFormController::toggleActive()
{
    const std::optional<qint64> aid = positive(m_ledgerAccount);
    if (!aid)
        co_return;
    QPointer<BankAccountFormController> self(this);
    const bool wasActive = m_active;
    AccountStatusSwitch::Change change;
    change.form = this;
    change.account = *aid;
    change.active = wasActive;
    change.recordPath = ApiEndpoints::bankByAccount(*aid);
    change.show = [this, aid](bool active) {
        // Only while the form still shows that account.
        if (m_ledgerAccount == aid)
            assign(m_active, active);
    };
    QCoro::Task<bool> switching = AccountStatusSwitch::toggle(std::move(change));
    const bool done = co_await std::move(switching);
    if (!self || !done)
        co_return;
    // Sets the opposite of the state seen at the start, not of the current one, which change.show
    // may already have altered.
    if (m_ledgerAccount == aid)
        assign(m_active, !wasActive);
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
}

QCoro::Task<void> BankAccountFormController::openLocalBankSheet(QWidget *parent)
{
    QPointer<BankAccountFormController> self(this);
    QCoro::Task<std::optional<qint64>> sheet = LocalBankSelectionSheet::pick(m_countries, m_localBank, parent);
    const std::optional<qint64> picked = co_await std::move(sheet);
    // A closed sheet or an id that is not positive leaves the current choice as it was.
    if (!self || !picked || *picked <= 0)
        co_return;
    // The list is fetched again before the choice is set, so that a bank added in the sheet can be
    // among the items when the page shows it.
    QCoro::Task<void> reloading = reloadLocalBanks();
    co_await std::move(reloading);
    if (!self)
        co_return;
    setLocalBank(picked);
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
}

// Replaces the list but leaves the chosen bank as it is; notify() lets the page show the new
// items.
QCoro::Task<void> BankAccountFormController::reloadLocalBanks()
{
    QPointer<BankAccountFormController> self(this);
    QCoro::Task<QList<LookupItem>> loading = BanksScope::loadLocalBanks();
    QList<LookupItem> items = co_await std::move(loading);
    if (!self)
        co_return;
    m_localBanks = std::move(items);
    notify();
}
