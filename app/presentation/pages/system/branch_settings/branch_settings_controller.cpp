/*
 * Loads, edits and saves the settings of the current branch, and handles its ledger account's
 * status, its opening balances and the assignment of users. applyRecord() spreads a record over
 * text controllers, switches and ids, and body() gathers them again for a save. The balances
 * depend on the ledger account id taken from that record. Writes outside the form go through
 * runWrite() on one shared write path, whose busy state is tested before they start. Balance lines
 * and user ticks change in memory first and are sent by calls of their own. Coroutines that touch
 * members after a wait check a QPointer first.
 */
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

namespace {
const QString kBranchCurrent = QStringLiteral("/branches/current");
const QString kBranchShowBase = QStringLiteral("balanceImageShowBase");
// Marks the ids of balance lines made on this page; deleteOpeningBalanceRow() uses the prefix to
// tell them from lines the server knows.
const QString kBranchLocal = QStringLiteral("local-");
const QString kBranchZero = QStringLiteral("0");

RecordFormKind branchKind()
{
    // Every read of the form is of the current branch; a save goes to the
    // branch's own path (savePath).
    RecordFormKind kind = RecordFormKind::of(BranchSettingsController::kResource, QStringLiteral("/branches"),
                                               [](qint64) { return kBranchCurrent; },
                                               QStringLiteral("Branch settings"));
    kind.reloadsAfterSave = true;
    return kind;
}

// Asked by saveBranch() and by the four methods that use runWrite(), so one permission governs
// settings, account status, balances and users alike.
bool branchUpdateAllowed()
{
    return systemWriteAllowed(BranchSettingsController::kResource, QStringLiteral("update"),
                              BranchSettingsController::kResource);
}

// A whole decimal integer, a decimal number, else none.
std::optional<QVariant> branchParsedNumber(const QString &text)
{
    bool ok = false;
    // The integer is tried first, so "12" stays a whole number and large ids or counts lose no
    // digits; "12.50" fails here and becomes the double 12.5.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    const double decimal = text.toDouble(&ok);
    // Qt reads texts such as "inf" and "nan" as doubles, so a successful parse alone is not
    // enough.
    if (ok && std::isfinite(decimal))
        return QVariant(decimal);
    return std::nullopt;
}

// An unset id becomes an explicit null, so body() still carries the key and the server sees the
// field as emptied rather than left out.
QVariant branchOptional(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}
} // namespace

BranchSettingsController::BranchSettingsController(QObject *parent)
    : RecordFormController(branchKind(), parent)
    , m_debitText(new TextController(kBranchZero, this))
    , m_creditText(new TextController(kBranchZero, this))
{
    // Each listed key gets its controller up front, so the page and body() work with the same
    // objects even before a record is loaded.
    for (const QString &key : textKeys())
        m_textFields.insert(key, new TextController(this));
    for (const QString &key : numberKeys())
        m_numberFields.insert(key, new TextController(this));
}

// This list drives the creation, reading and sending of the text fields, so a key added here takes
// part in all three.
const QStringList &BranchSettingsController::textKeys()
{
    static const QStringList keys{"name",  "manager",  "address",      "phone",     "fax",
                                  "email", "postCode", "locationIdNo", "vatTrnCode"};
    return keys;
}

const QStringList &BranchSettingsController::numberKeys()
{
    static const QStringList keys{"autoLockDays", "oldDateDiff", "faxRemittCount", "vatRate", "chequeAlarmDays"};
    return keys;
}

// applyRecord() fills these switches and body() sends them. A switch set under another key would
// be stored by setBool() but not sent.
const QStringList &BranchSettingsController::switchKeys()
{
    static const QStringList keys{"enable",
                                  "autoLockRegs",
                                  "chequeInAccount",
                                  "loginByOldDate",
                                  "checkDoubleBankDeposit",
                                  "checkDoubleBankWithdrawal",
                                  "vatIsExpense",
                                  "idCardExpireCheck",
                                  "forceCustomerHelpName",
                                  "skipWalkingCustomer",
                                  "checkCashBalance",
                                  "checkBankBalance",
                                  "remarkIsRequired",
                                  "payInsteadUsTransferDefault",
                                  "voucherDateReadonly",
                                  "secretTransferDefault",
                                  "payOrdInAccount",
                                  "rcivOrdInAccount",
                                  "ttAgentEnable",
                                  "remitChkAcBalance",
                                  "payLimitModeUsed",
                                  "payLimitIgnoreBankPayRq",
                                  "payInsteadUsChkDbl",
                                  "attachLock",
                                  "saleBuyHideAccName",
                                  "havePrintInfo",
                                  "balanceImageShowBase"};
    return keys;
}

TextController *BranchSettingsController::textCtrl(const QString &key)
{
    // operator[] adds a null slot for an unknown key, and the reference lets the new controller
    // land in that slot, so the next call with the key returns the same object.
    TextController *&field = m_textFields[key];
    if (!field)
        field = new TextController(this);
    return field;
}

TextController *BranchSettingsController::numCtrl(const QString &key)
{
    TextController *&field = m_numberFields[key];
    if (!field)
        field = new TextController(this);
    return field;
}

// Notifies on each call, also when the switch already had this value.
void BranchSettingsController::setBool(const QString &key, bool value)
{
    m_switches.insert(key, value);
    notify();
}

void BranchSettingsController::setBaseCurrencyId(std::optional<qint64> id)
{
    assign(m_baseCurrencyId, id);
}

void BranchSettingsController::setCountryId(std::optional<qint64> id)
{
    // The city stays: the cities are not narrowed by the country.
    assign(m_countryId, id);
}

void BranchSettingsController::setCityId(std::optional<qint64> id)
{
    assign(m_cityId, id);
}

void BranchSettingsController::setUtcZoneId(std::optional<qint64> id)
{
    assign(m_utcZoneId, id);
}

void BranchSettingsController::setCalendar(qint64 calendar)
{
    assign(m_calendar, calendar);
}

void BranchSettingsController::setPayLimitModeDef(qint64 mode)
{
    assign(m_payLimitModeDef, mode);
}

void BranchSettingsController::setSettingsTab(int tab)
{
    // A tab outside 0 to kSettingsTabs - 1 is ignored and the current one stays.
    if (tab < 0 || tab >= kSettingsTabs)
        return;
    assign(m_settingsTab, tab);
}

// The same text is kept as the controller's error and shown in a snack bar, so it remains readable
// after the bar has gone.
void BranchSettingsController::showError(const QString &text)
{
    const QString shown = SystemFeatureController::errorText(text);
    setErrorText(shown);
    Utils::showSnackBar(shown, SnackBarType::error);
}

QCoro::Task<void> BranchSettingsController::loadLookups()
{
    QPointer<BranchSettingsController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The four start together; a failed one keeps its list, without a word.
    QCoro::Task<ApiResult<QVariant>> zonesRequest = repository->getRows(QStringLiteral("/branches/time-zones"));
    QCoro::Task<ApiResult<QVariant>> currenciesRequest = repository->getRows(QStringLiteral("/currencies"));
    QCoro::Task<ApiResult<QVariant>> countriesRequest = repository->getRows(QStringLiteral("/counteries"));
    QCoro::Task<ApiResult<QVariant>> citiesRequest = repository->getRows(QStringLiteral("/countery-cities"));
    // The requests are already running, so waiting for them in turn takes about as long as the
    // slowest one. The lists are stored after all four have ended, and the page is notified once.
    const ApiResult<QVariant> zones = co_await std::move(zonesRequest);
    const ApiResult<QVariant> currencies = co_await std::move(currenciesRequest);
    const ApiResult<QVariant> countries = co_await std::move(countriesRequest);
    const ApiResult<QVariant> cities = co_await std::move(citiesRequest);
    // The page may have closed during the waits, so no member may be touched before this test.
    if (!self)
        co_return;
    if (zones.isSuccess())
        m_timeZones = systemNormalizeMapList(zones.value());
    if (currencies.isSuccess())
        m_currencies = systemNormalizeMapList(currencies.value());
    if (countries.isSuccess())
        m_countries = systemNormalizeMapList(countries.value());
    if (cities.isSuccess())
        m_cities = systemNormalizeMapList(cities.value());
    notify();
}

std::optional<QString> BranchSettingsController::startPath() const
{
    return kBranchCurrent;
}

// The start path names no id, so the id of the loaded branch has to come from the record itself.
std::optional<qint64> BranchSettingsController::recordId(const QVariantMap &record) const
{
    return systemInt(record.value(QStringLiteral("id")));
}

// Reads a switch that counts as on unless it is plainly off. False, a numeric 0 and the exact
// strings "0" and "false" turn it off; a null, an empty string or "False" leaves it on.
bool BranchSettingsController::readShowBase(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString();
        return text != QLatin1String("0") && text != QLatin1String("false");
    }
    default:
        if (systemIsNumber(value))
            return value.toDouble() != 0.0;
        return true;
    }
}

// Replaces the whole form state, unsaved edits included. A key the record lacks still overwrites
// its field, with whatever the helper makes of an invalid value.
void BranchSettingsController::applyRecord(const QVariantMap &record)
{
    // loadOpeningBalances() asks by this id, so it must be stored before the balances are fetched.
    m_ledgerAccountId = systemInt(record.value(QStringLiteral("aid")));
    for (const QString &key : textKeys())
        textCtrl(key)->setText(systemTextForm(record.value(key)));
    for (const QString &key : numberKeys())
        numCtrl(key)->setText(systemTextForm(record.value(key)));
    QMap<QString, bool> switches;
    for (const QString &key : switchKeys()) {
        const QVariant value = record.value(key);
        // When the record lacks balanceImageShowBase that switch is on, which is why contains() is
        // asked first; the other switches have no such default and go through systemBool().
        switches.insert(key, key == kBranchShowBase ? (!record.contains(key) || readShowBase(value)) : systemBool(value));
    }
    m_switches = switches;
    m_baseCurrencyId = systemInt(record.value(QStringLiteral("baseCurrencyId")));
    m_countryId = systemInt(record.value(QStringLiteral("counteryId")));
    m_cityId = systemInt(record.value(QStringLiteral("cityId")));
    // Calendar and pay limit mode have no unset state: a missing one becomes 0 here and is sent
    // back as 0, whereas a missing currency, country, city or zone id stays unset and is sent as
    // null.
    m_calendar = systemInt(record.value(QStringLiteral("calendar"))).value_or(0);
    m_utcZoneId = systemInt(record.value(QStringLiteral("utcZoneId")));
    m_payLimitModeDef = systemInt(record.value(QStringLiteral("payLimitModeDef"))).value_or(0);
    applyAccount(record);
    notify();
}

// m_accountActive has three states: true, false, and unset when the record has no account map or
// the map has no "active" key. Only the account fields are touched, so this can run on its own
// without disturbing the form.
void BranchSettingsController::applyAccount(const QVariantMap &record)
{
    const QVariant account = record.value(QStringLiteral("account"));
    // Without an account map the three fields are emptied, so that the account of an earlier
    // record does not linger.
    if (account.typeId() != QMetaType::QVariantMap) {
        m_accountNumber.clear();
        m_accountOpenDate.clear();
        m_accountActive.reset();
        return;
    }
    const QVariantMap map = account.toMap();
    m_accountNumber = systemTextForm(map.value(QStringLiteral("number")));
    m_accountOpenDate = systemTextForm(map.value(QStringLiteral("openDate")));
    if (map.contains(QStringLiteral("active")))
        m_accountActive = systemBool(map.value(QStringLiteral("active")));
    else
        m_accountActive.reset();
}

// Must run after applyRecord() has stored the ledger account id; earlier it would fetch the
// balances of the former account, or none.
QCoro::Task<void> BranchSettingsController::completeRecord()
{
    QCoro::Task<void> balances = loadOpeningBalances();
    co_await std::move(balances);
}

// The controllers are emptied, not replaced, so widgets bound to them keep working. Lookup lists
// and assignable users are left as they are.
void BranchSettingsController::clearFields()
{
    for (TextController *field : std::as_const(m_textFields))
        field->clear();
    for (TextController *field : std::as_const(m_numberFields))
        field->clear();
    m_switches.clear();
    m_baseCurrencyId.reset();
    m_countryId.reset();
    m_cityId.reset();
    m_utcZoneId.reset();
    m_calendar = 0;
    m_payLimitModeDef = 0;
    m_ledgerAccountId.reset();
    m_accountNumber.clear();
    m_accountOpenDate.clear();
    m_accountActive.reset();
    // Comes last because it notifies: listeners then find the other fields already cleared.
    setBalances({});
}

// Gives the body value of a number field: "30" goes as the integer 30, " 1.5 " as 1.5 and a blank
// as 0. Text that is no number, such as "12a", goes trimmed but otherwise as typed instead of
// being turned into 0.
QVariant BranchSettingsController::sentNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (const std::optional<QVariant> number = branchParsedNumber(trimmed))
        return *number;
    if (!trimmed.isEmpty())
        return trimmed;
    return 0;
}

// The ledger account's id, number, opening date and status are not part of the form's body; the
// status has its own call in setAccountStatus().
QVariantMap BranchSettingsController::body() const
{
    QVariantMap body;
    // Text goes exactly as typed; validate() trims the name only for its own test.
    for (const QString &key : textKeys())
        body.insert(key, m_textFields.value(key) ? m_textFields.value(key)->text() : QString());
    for (const QString &key : switchKeys())
        body.insert(key, getBool(key));
    for (const QString &key : numberKeys())
        body.insert(key, sentNumber(m_numberFields.value(key) ? m_numberFields.value(key)->text() : QString()));
    body.insert(QStringLiteral("baseCurrencyId"), branchOptional(m_baseCurrencyId));
    body.insert(QStringLiteral("counteryId"), branchOptional(m_countryId));
    body.insert(QStringLiteral("cityId"), branchOptional(m_cityId));
    body.insert(QStringLiteral("calendar"), m_calendar);
    body.insert(QStringLiteral("utcZoneId"), branchOptional(m_utcZoneId));
    body.insert(QStringLiteral("payLimitModeDef"), m_payLimitModeDef);
    return body;
}

QString BranchSettingsController::savePath(std::optional<qint64> id) const
{
    return id ? ApiEndpoints::branchById(*id) : recordKind().collection;
}

// An empty text is still a refusal, unlike no value at all: showSaveRefusal() drops it, so the
// save stops without a message.
std::optional<QString> BranchSettingsController::saveRefusal() const
{
    // No branch loaded: nothing to change, and nothing to say.
    if (!id())
        return QString();
    return RecordFormController::saveRefusal();
}

std::optional<QString> BranchSettingsController::validate() const
{
    const TextController *name = m_textFields.value(QStringLiteral("name"));
    // The name is the one field checked here, and a name made only of spaces counts as missing.
    if (!name || name->text().trimmed().isEmpty())
        return AppLocalizations::of().requiredField();
    return std::nullopt;
}

void BranchSettingsController::showSaveRefusal(const QString &message, bool)
{
    if (!message.isEmpty())
        showError(message);
}

QString BranchSettingsController::savedMessage(bool) const
{
    return AppLocalizations::of().sysBrSaveSuccess();
}

// Returns false without a message when updating is not permitted or no branch is loaded, so a
// caller cannot tell these cases from a failed save by the result alone.
QCoro::Task<bool> BranchSettingsController::saveBranch()
{
    if (!branchUpdateAllowed())
        co_return false;
    if (!id())
        co_return false;
    QCoro::Task<bool> saving = save();
    const bool saved = co_await std::move(saving);
    co_return saved;
}

// Reads the branch again. With the indicator, m_reloading is up for the length of the read and the
// page is notified at both ends; without it, this method leaves the flag alone.
QCoro::Task<void> BranchSettingsController::readBranch(bool withIndicator)
{
    QPointer<BranchSettingsController> self(this);
    if (withIndicator) {
        m_reloading = true;
        notify();
    }
    // The path function in branchKind() ignores its id and gives the current branch, so 0 serves
    // when nothing has been loaded yet.
    QCoro::Task<void> reading = loadRecord(id().value_or(0));
    co_await std::move(reading);
    if (!self)
        co_return;
    if (withIndicator) {
        m_reloading = false;
        notify();
    }
}

// No copy of the former values is kept: edits are undone by reading the branch from the server
// again.
QCoro::Task<void> BranchSettingsController::cancel()
{
    QCoro::Task<void> reading = readBranch(true);
    co_await std::move(reading);
}

QCoro::Task<void> BranchSettingsController::reload()
{
    QPointer<BranchSettingsController> self(this);
    // Raised before the lookups so that the indicator covers both waits; readBranch(true) raises
    // it again and is the one that lowers it.
    m_reloading = true;
    notify();
    QCoro::Task<void> lookups = this->lookups()->reload();
    co_await std::move(lookups);
    if (!self)
        co_return;
    QCoro::Task<void> reading = readBranch(true);
    co_await std::move(reading);
}

// Changes the status on the server, then reads the branch back, so the page shows the status,
// number and date the server holds rather than the value asked for.
QCoro::Task<void> BranchSettingsController::setAccountStatus(bool active)
{
    const std::optional<qint64> branch = id();
    if (!branch)
        co_return;
    // The buttons are gated; the write is too, whoever asks for it.
    if (!branchUpdateAllowed() || writes()->busy())
        co_return;
    QPointer<BranchSettingsController> self(this);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::branchAccountStatus(*branch);
    const qint64 id = *branch;
    // lookUpStatus() goes along with the request so that the write path can find out whether the
    // change took hold when the request itself leaves that open.
    QCoro::Task<std::optional<QVariant>> request = runWrite(
        kStatusWrite, [repository, path, active] { return repository->patch(path, QVariantMap{{QStringLiteral("active"), active}}); },
        [this, id, active] { return lookUpStatus(id, active); });
    const std::optional<QVariant> answer = co_await std::move(request);
    // Without an answer nothing is read back and no success is shown.
    if (!self || !answer)
        co_return;
    QCoro::Task<ApiResult<QVariant>> fullRequest = repository->get(ApiEndpoints::branchFull(*branch));
    const ApiResult<QVariant> full = co_await std::move(fullRequest);
    if (!self)
        co_return;
    if (full.isFailure()) {
        showError(SystemFeatureController::errorText(full.error()));
        co_return;
    }
    // Only the ledger account's fields: what the user typed and did not save stays.
    applyAccount(repository->asMap(full.value()));
    notify();
    Utils::showSnackBar(AppLocalizations::of().infoUpdated(), SnackBarType::success);
}

QCoro::Task<PostInDoubt::Found> BranchSettingsController::lookUpStatus(qint64 branch, bool active)
{
    // The account's status as the server holds it now.
    const QPointer<BranchSettingsController> self(this);
    QCoro::Task<ApiResult<QVariant>> reading = ServerConnection::system()->get(ApiEndpoints::branchFull(branch));
    const ApiResult<QVariant> full = co_await std::move(reading);
    // This branch uses only the local result and no member, so it may come before the test of
    // self.
    if (full.isFailure())
        co_return PostInDoubt::lookUpFailed(full.error());
    if (!self)
        co_return PostInDoubt::Found::unknown;
    // The fields are refreshed whatever the verdict, so the page shows the status the verdict
    // rests on.
    applyAccount(ServerConnection::system()->asMap(full.value()));
    notify();
    // An unset status equals neither true nor false and so counts as not taken. If true was asked
    // for and the server still holds false, the answer is also notTaken.
    co_return m_accountActive == active ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
}

// Packs a request and its look-up into a named write and reports failures through showError(). It
// tests neither permission nor the busy state, so a caller must do both first, as the present four
// do.
QCoro::Task<std::optional<QVariant>> BranchSettingsController::runWrite(QString name, WritePath::Send send,
                                                                        PostInDoubt::LookUp lookUp)
{
    WritePath::Write write;
    write.name = std::move(name);
    write.send = std::move(send);
    write.lookUp = std::move(lookUp);
    // The path is the page's own: gone with it, it never calls back.
    return writes()->runShown(std::move(write), [this](const QString &failure) { showError(failure); });
}

// Changes to the lines come through here, so the selection falls with the old rows and the page is
// notified once. A selected line loses its selection even if it returns in the new list.
void BranchSettingsController::setBalances(QList<QVariantMap> rows)
{
    m_openingBalances = std::move(rows);
    m_selectedBalanceKey.reset();
    notify();
}

// Replaces the lines with those of the ledger account, including local lines not yet confirmed. An
// account that is unset or 0 empties the list without a request.
QCoro::Task<void> BranchSettingsController::loadOpeningBalances()
{
    const std::optional<qint64> account = m_ledgerAccountId;
    if (!account || *account == 0) {
        setBalances({});
        co_return;
    }
    QPointer<BranchSettingsController> self(this);
    m_balancesLoading = true;
    notify();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(ApiEndpoints::openingBalanceByAid(*account));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // No notification is needed here: setBalances() below sends one, and the page sees the flag
    // lowered together with the new lines.
    m_balancesLoading = false;
    // Stays empty when the read fails or the answer has another shape, so the lines of an earlier
    // read are not kept.
    QList<QVariantMap> lines;
    if (result.isSuccess()) {
        const QList<QVariantMap> answer = systemNormalizeMapList(result.value());
        if (!answer.isEmpty()) {
            // The lines sit one level down, in the first row of the answer: [{"balances": [a, b]}]
            // gives the two lines a and b, and further rows are not looked at.
            const QVariant balances = answer.first().value(QStringLiteral("balances"));
            if (balances.typeId() == QMetaType::QVariantList) {
                // An element that is no map keeps its place as an empty row, so the number of
                // lines matches the answer.
                for (const QVariant &element : balances.toList())
                    lines << (element.typeId() == QMetaType::QVariantMap ? element.toMap() : QVariantMap());
            }
        }
    }
    setBalances(lines);
}

// Identifies a line by its id, or by currency, amount and side when it has none; currency 3 with
// amount 50 gives a key starting "cry:3|amt:50|cr:". The prefixes keep the two forms apart. Lines
// without an id that agree in all three parts share one key.
QString BranchSettingsController::balanceKey(const QVariantMap &row)
{
    const QVariant id = row.value(QStringLiteral("id"));
    if (id.isValid() && !id.isNull())
        return QStringLiteral("id:") + systemTextForm(id);
    return QStringLiteral("cry:") + systemTextForm(row.value(QStringLiteral("currencyId"))) + QStringLiteral("|amt:")
           + systemTextForm(row.value(QStringLiteral("amount"))) + QStringLiteral("|cr:")
           + systemTextForm(row.value(QStringLiteral("isCreditor")));
}

QVariant BranchSettingsController::lineAmount(const QVariantMap &row)
{
    return systemNum(row.value(QStringLiteral("amount")));
}

// The selection is kept as a key, not as a position, and is looked up on each call, so the result
// is a copy of the present row, or nothing when no row has the key.
std::optional<QVariantMap> BranchSettingsController::selectedBalance() const
{
    if (!m_selectedBalanceKey)
        return std::nullopt;
    for (const QVariantMap &row : m_openingBalances) {
        if (balanceKey(row) == *m_selectedBalanceKey)
            return row;
    }
    return std::nullopt;
}

void BranchSettingsController::selectBalance(const QVariantMap &row)
{
    m_selectedBalanceKey = balanceKey(row);
    notify();
}

bool BranchSettingsController::isBalanceSelected(const QVariantMap &row) const
{
    return m_selectedBalanceKey && balanceKey(row) == *m_selectedBalanceKey;
}

void BranchSettingsController::setNewBalanceCurrencyId(std::optional<qint64> id)
{
    assign(m_newBalanceCurrencyId, id);
}

// Nets a typed debit and credit into one line that lives only here until confirmOpeningBalance()
// sends it. Debit 100 and credit 250 differ by -150, giving amount 150 with isCreditor true. The
// checks come before the first change, so a refused entry leaves the inputs and lines untouched.
void BranchSettingsController::addOpeningBalanceLocal()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_newBalanceCurrencyId) {
        showError(loc.requiredField());
        return;
    }
    // Amounts as every money field reads them; unreadable text is refused,
    // never read as 0 (the other side alone would become the balance).
    const auto typed = [](const TextController *field) -> std::optional<double> {
        const QString text = field->text().trimmed();
        // A blank side counts as 0, so filling in one side is enough.
        return text.isEmpty() ? std::optional<double>(0.0) : readTypedNumber(text);
    };
    const std::optional<double> debit = typed(m_debitText);
    if (!debit) {
        showError(loc.numberUnreadable(loc.sysBrDebtorBalance()));
        return;
    }
    const std::optional<double> credit = typed(m_creditText);
    if (!credit) {
        showError(loc.numberUnreadable(loc.sysBrCreditorBalance()));
        return;
    }
    const double difference = *debit - *credit;
    // Equal sides cancel out, 80 against 80 as much as 0 against 0, and leave no balance to
    // record.
    if (difference == 0) {
        showError(loc.sysBrObZeroAmount());
        return;
    }
    // The counter only goes up, so the id of a deleted local line is not handed out again.
    ++m_localRowCounter;
    const qint64 currency = *m_newBalanceCurrencyId;
    QList<QVariantMap> lines;
    for (const QVariantMap &row : std::as_const(m_openingBalances)) {
        // Lines of the same currency are left out here, whether local or from the server, so the
        // new line replaces them instead of adding to them.
        if (systemInt(row.value(QStringLiteral("currencyId"))) != currency)
            lines << row;
    }
    lines << QVariantMap{{QStringLiteral("id"), kBranchLocal + QString::number(m_localRowCounter)},
                         {QStringLiteral("currencyId"), currency},
                         {QStringLiteral("amount"), std::abs(difference)},
                         {QStringLiteral("isCreditor"), difference < 0}};
    // The inputs are reset before setBalances() notifies, so the page shows them ready for the
    // next entry together with the new line.
    m_newBalanceCurrencyId.reset();
    m_debitText->setText(kBranchZero);
    m_creditText->setText(kBranchZero);
    setBalances(lines);
}

// Removes the selected line in one of two ways: a line known to the server is deleted there, which
// needs permission and a free write path, while a local one is just dropped from the list.
QCoro::Task<void> BranchSettingsController::deleteOpeningBalanceRow()
{
    const std::optional<QVariantMap> selected = selectedBalance();
    if (!selected) {
        showError(AppLocalizations::of().sysBrObSelectRow());
        co_return;
    }
    const QVariant id = selected->value(QStringLiteral("id"));
    const bool hasId = id.isValid() && !id.isNull();
    const std::optional<qint64> serverId = systemInt(id);
    // A server line goes on the server; a local one (or one whose id is no
    // number the server could take) only here.
    if (hasId && !systemTextForm(id).startsWith(kBranchLocal) && serverId) {
        if (!branchUpdateAllowed() || writes()->busy())
            co_return;
        QPointer<BranchSettingsController> self(this);
        const QString path = ApiEndpoints::openingBalanceByAid(*serverId);
        QCoro::Task<std::optional<QVariant>> request = runWrite(
            kBalancesWrite, [path] { return ServerConnection::system()->delete_(path); },
            [this] { return WritePath::shownAfter(loadOpeningBalances()); });
        const std::optional<QVariant> answer = co_await std::move(request);
        if (!self || !answer)
            co_return;
        // The lines are read again instead of being trimmed here, so the list follows what the
        // server now holds.
        QCoro::Task<void> reloading = loadOpeningBalances();
        co_await std::move(reloading);
        co_return;
    }
    // Rows are matched by key, since a line without a numeric id has nothing else to be found by.
    const QString key = balanceKey(*selected);
    QList<QVariantMap> lines;
    for (const QVariantMap &row : std::as_const(m_openingBalances)) {
        if (balanceKey(row) != key)
            lines << row;
    }
    setBalances(lines);
}

// Posts the lines on the page as one set, those read from the server together with those added
// here. It needs a loaded branch with a ledger account, and an account id of 0 counts as none, as
// in loadOpeningBalances().
QCoro::Task<void> BranchSettingsController::confirmOpeningBalance()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<qint64> account = m_ledgerAccountId;
    const std::optional<qint64> branch = id();
    if (!account || *account == 0 || !branch) {
        showError(loc.sysBrSaveFirstForBalance());
        co_return;
    }
    if (m_openingBalances.isEmpty()) {
        showError(loc.sysBrObNoRows());
        co_return;
    }
    if (!branchUpdateAllowed() || writes()->busy())
        co_return;
    QPointer<BranchSettingsController> self(this);
    // The set is built in full before the request starts, so a refused amount leaves the server
    // untouched.
    QVariantList balances;
    for (const QVariantMap &row : std::as_const(m_openingBalances)) {
        // The amount as the server gave it; one it cannot read whole stops
        // the whole set here rather than going as null.
        const std::optional<QVariant> sent = systemFigureToSend(row.value(QStringLiteral("amount")));
        if (!sent) {
            showError(loc.figureNotSent(currencySymbol(systemInt(row.value(QStringLiteral("currencyId"))))));
            co_return;
        }
        const QVariant &amount = *sent;
        // The side is carried by isCreditor, so the amount goes without a sign: -75 goes as 75. A
        // double stays a double and other figures go as 64-bit integers, which spares large whole
        // amounts a rounding.
        const QVariant absolute = amount.typeId() == QMetaType::Double ? QVariant(std::abs(amount.toDouble()))
                                                                       : QVariant(qAbs(amount.toLongLong()));
        // The line's id is left out, so a local id never reaches the server this way.
        balances << QVariantMap{{QStringLiteral("currencyId"), row.value(QStringLiteral("currencyId"))},
                                {QStringLiteral("amount"), absolute},
                                {QStringLiteral("isCreditor"), systemBool(row.value(QStringLiteral("isCreditor")))}};
    }
    const QVariantMap body{{QStringLiteral("aId"), *account},
                           {QStringLiteral("brid"), *branch},
                           {QStringLiteral("balances"), balances}};
    QCoro::Task<std::optional<QVariant>> request = runWrite(
        kBalancesWrite,
        [body] { return ServerConnection::system()->post(QStringLiteral("/trans/opening-balances"), body); },
        [this] { return WritePath::shownAfter(loadOpeningBalances()); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysBrObSuccess(), SnackBarType::success);
    // Reading back swaps the local lines and their made-up ids for the lines the server reports.
    QCoro::Task<void> reloading = loadOpeningBalances();
    co_await std::move(reloading);
}

// Looks for a symbol, then a name, then faName in the currency's row. Currency 7 shows as "7" when
// its row is not loaded or has none of these texts, and an unset id shows as a dash.
QString BranchSettingsController::currencySymbol(std::optional<qint64> currencyId) const
{
    if (!currencyId)
        return QStringLiteral("\u2014");
    for (const QVariantMap &row : m_currencies) {
        if (systemInt(row.value(QStringLiteral("id"))) != currencyId)
            continue;
        for (const char *key : {"symbol", "name", "faName"}) {
            const QString text = systemStr(row.value(QLatin1String(key)));
            if (!text.isEmpty())
                return text;
        }
        // The row was found but has no usable text, so the search ends and the id itself is
        // returned.
        break;
    }
    return QString::number(*currencyId);
}

// Loads the users for the assignment sheet and marks those of this branch. It also runs again
// after an assignment, and ticks not yet sent are lost each time.
QCoro::Task<void> BranchSettingsController::openAssignUsers()
{
    const std::optional<qint64> branch = id();
    if (!branch) {
        showError(AppLocalizations::of().sysBrSaveFirstForUsers());
        co_return;
    }
    QPointer<BranchSettingsController> self(this);
    // The flag goes up together with the clearing, so the sheet shows its loading page and not its
    // empty one.
    m_assignLoading = true;
    m_assignUsers.clear();
    notify();
    QCoro::Task<ApiResult<QVariant>> request =
        ServerConnection::system()->getRows(QStringLiteral("/branches/users-with-branch"));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    m_assignLoading = false;
    if (result.isFailure()) {
        // Notified before the error is shown, so the sheet leaves its loading page; the list stays
        // empty.
        notify();
        showError(SystemFeatureController::errorText(result.error()));
        co_return;
    }
    QList<QVariantMap> users;
    // Each row is copied because two keys are added: inThisBranch stays fixed, and selected starts
    // equal to it and then follows the ticks. For branch 4, a user with brid 4 gets true for both,
    // and one with brid 7 or no brid gets false for both.
    for (QVariantMap row : systemNormalizeMapList(result.value())) {
        const bool inBranch = systemInt(row.value(QStringLiteral("brid"))) == branch;
        row.insert(QStringLiteral("inThisBranch"), inBranch);
        row.insert(QStringLiteral("selected"), inBranch);
        users << row;
    }
    m_assignUsers = users;
    notify();
}

void BranchSettingsController::toggleAssignUser(qint64 userId, bool value)
{
    for (QVariantMap &row : m_assignUsers) {
        if (systemInt(row.value(QStringLiteral("id"))) != userId)
            continue;
        // A user already in this branch keeps the tick, because the page can add users but has no
        // way to remove them.
        if (row.value(QStringLiteral("inThisBranch")).toBool())
            return;
        row.insert(QStringLiteral("selected"), value);
        notify();
        return;
    }
}

// Sends the newly ticked users to this branch. The request needs at least one of them, permission
// to update and a free write path; only the lack of a user is reported from here.
QCoro::Task<void> BranchSettingsController::assignSelectedUsers()
{
    const std::optional<qint64> branch = id();
    if (!branch)
        co_return;
    QVariantList ids;
    for (const QVariantMap &row : std::as_const(m_assignUsers)) {
        const std::optional<qint64> user = systemInt(row.value(QStringLiteral("id")));
        // Members of this branch are ticked too, so the tick alone is not enough. With user 5
        // already here, 8 ticked and 9 unticked, only 8 is sent.
        if (user && row.value(QStringLiteral("selected")).toBool() && !row.value(QStringLiteral("inThisBranch")).toBool())
            ids << *user;
    }
    if (ids.isEmpty()) {
        showError(AppLocalizations::of().sysBrNoUserSelected());
        co_return;
    }
    if (!branchUpdateAllowed() || writes()->busy())
        co_return;
    QPointer<BranchSettingsController> self(this);
    const QString path = ApiEndpoints::branchAssignUsers(*branch);
    const QVariantMap body{{QStringLiteral("userIds"), ids}};
    QCoro::Task<std::optional<QVariant>> request = runWrite(
        kAssignWrite, [path, body] { return ServerConnection::system()->patch(path, body); },
        [this] { return WritePath::shownAfter(openAssignUsers()); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysBrAssignSuccess(), SnackBarType::success);
    // The list is read again so that ticks and locked rows rest on the branch the server now gives
    // for each user.
    QCoro::Task<void> reopening = openAssignUsers();
    co_await std::move(reopening);
}

// The keys are tried in order and the first with text wins, so a row with only "zoneName" and
// "title" shows its zoneName; a row with none of them shows a dash.
QString BranchSettingsController::timeZoneLabel(const QVariantMap &row)
{
    for (const char *key : {"displayName", "name", "zoneName", "title"}) {
        const QString text = systemStr(row.value(QLatin1String(key)));
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("\u2014");
}

// Rows without a numeric id are skipped, so the result can be shorter than the input and its
// positions need not match the rows.
QVariantList BranchSettingsController::selectIds(const QList<QVariantMap> &rows)
{
    QVariantList ids;
    for (const QVariantMap &row : rows) {
        if (const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id"))))
            ids << QVariant(*id);
    }
    return ids;
}

// The first row with the id wins; an empty map means that none was found.
QVariantMap BranchSettingsController::rowOf(const QList<QVariantMap> &rows, qint64 id)
{
    for (const QVariantMap &row : rows) {
        if (systemInt(row.value(QStringLiteral("id"))) == id)
            return row;
    }
    return {};
}
