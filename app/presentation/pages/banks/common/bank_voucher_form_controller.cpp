/*
 * Holds the fields the bank voucher forms share and fits them into the flow of the voucher form,
 * which calls the private overrides here. Lookups arrive first, then either a new voucher takes
 * its defaults or a record fills the fields; on save, body gathers them again. At most of these
 * steps a hook lets the concrete form add its own part. Bank account and currency are kept as
 * optional ids, amounts and remarks as the text in their controllers, and the date as an API date
 * string.
 */
#include "presentation/pages/banks/common/bank_voucher_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

#include <exception>

namespace {
// An unset id becomes a null QVariant, so its key still stands in the body instead of being left
// out.
QVariant bankIdOrNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant();
}

// Stands in for a lookup the form does not use, so loadLookups can await the same tasks in every
// configuration.
QCoro::Task<BanksLoadResult> noBanks()
{
    co_return BanksLoadResult{};
}

QCoro::Task<QList<LookupItem>> noAccounts()
{
    co_return QList<LookupItem>{};
}


// Translates the bank settings into those of the voucher form. Creates go to createPath when it is
// set, but an existing voucher is always addressed below the collection: id 7 gives the collection
// followed by "/7".
VoucherFormKind bankVoucherFormKind(const BankVoucherKind &bank)
{
    VoucherFormKind kind = VoucherFormKind::of(
        bank.regType, bank.resource, bank.createPath.isEmpty() ? bank.collection : bank.createPath,
        [collection = bank.collection](qint64 id) { return collection + QLatin1Char('/') + QString::number(id); },
        bank.logName);
    kind.routeKeys = bank.routeKeys;
    kind.marksReadOnly = bank.marksReadOnly;
    kind.reloadsAfterSave = bank.reloadsAfterSave;
    kind.offersOpenNew = bank.offersOpenNew;
    return kind;
}
} // namespace

// The base is initialised before the members, so it reads kind while it is still whole; only then
// is kind moved into m_bankKind. Moving it in the base call would leave m_bankKind without its
// strings.
BankVoucherFormController::BankVoucherFormController(BankVoucherKind kind, std::optional<qint64> initial,
                                                     QObject *parent)
    : VoucherFormController(bankVoucherFormKind(kind), initial, parent)
    , m_bankKind(std::move(kind))
    , m_amount(new TextController(this))
    , m_expense(new TextController(this))
    , m_revenue(new TextController(this))
    , m_remark(new TextController(this))
    , m_remarkSecret(new TextController(this))
{
}

BankVoucherFormController::~BankVoucherFormController() = default;

std::optional<qint64> BankVoucherFormController::railAid() const
{
    return railOnLedgerAccount() ? ledgerAccount() : m_bankAid;
}

// The list searched must match the account railAid picks, as both depend on railOnLedgerAccount.
// Without an account, or before the lookups are in, there may be no match and so no name.
std::optional<QString> BankVoucherFormController::railName() const
{
    const QList<LookupItem> &items = railOnLedgerAccount() ? m_accounts : m_bankItems;
    if (const std::optional<LookupItem> item = DebtorsScope::findLookup(items, railAid()))
        return item->label;
    return std::nullopt;
}

void BankVoucherFormController::onBankChanged(std::optional<qint64> aid)
{
    m_bankAid = aid;
    // A row without a currency (0) and an id not among the loaded banks both keep the current
    // currency. Setting both fields before the one notify spares listeners a state with the new
    // bank and the old currency.
    if (const std::optional<BankAccountRow> row = BanksScope::bankRowByAid(m_bankRows, aid); row && row->currency != 0)
        m_cry = row->currency;
    notify();
}

void BankVoucherFormController::setCry(std::optional<qint64> cry)
{
    assign(m_cry, cry);
}

void BankVoucherFormController::setDate(const QString &apiDate)
{
    assign(m_date, apiDate);
}

void BankVoucherFormController::onInit()
{
    // Set before the base starts the form, because startNew fills in the currency but not the
    // date.
    m_date = today();
    VoucherFormController::onInit();
}

QCoro::Task<void> BankVoucherFormController::loadLookups()
{
    QPointer<BankVoucherFormController> self(this);
    // Taken before the first wait and kept, so that a bank failure found later still reaches the
    // sink that was current when the load began.
    const LookupFailureSink failures = LookupFailureSink::current();
    // QCoro tasks start when they are created, so the four loads run side by side and the awaits
    // below just collect them. Creating each one at its await would make them run one after
    // another.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<BanksLoadResult> banks = m_bankKind.loadsBanks ? BanksScope::loadBanksOrError() : noBanks();
    QCoro::Task<QList<LookupItem>> accounts =
        m_bankKind.loadsAccounts ? Lookups::loadAccounts() : noAccounts();
    QCoro::Task<void> own = loadOwnLookups();
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    BanksLoadResult bankResult = co_await std::move(banks);
    QList<LookupItem> accountItems = co_await std::move(accounts);
    co_await std::move(own);
    // The results sit in locals until all loads are done. A form destroyed meanwhile is not
    // touched, and an exception from any of the loads leaves the previous lists whole.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_bankRows = std::move(bankResult.rows);
    if (bankResult.error)
        failures.report(*bankResult.error);
    m_bankItems = BanksScope::bankLookupItems(m_bankRows);
    m_accounts = std::move(accountItems);
}

void BankVoucherFormController::lookupsReloaded()
{
    // Fills a gap only: a currency already chosen or loaded with a record survives a reload of the
    // lookups, and an empty currency list leaves it unset.
    if (!m_cry && !m_currencies.isEmpty())
        m_cry = m_currencies.first().id;
}

void BankVoucherFormController::startNew()
{
    lookupsReloaded();
}

// Overwrites the common fields from a server record, then hands the same record to the concrete
// form. The bank account is set directly and not through onBankChanged, so the record's own
// currency is kept and not replaced by that of the bank.
void BankVoucherFormController::applyRecord(const QVariantMap &record)
{
    static const QStringList sanadKeys{QStringLiteral("genSanad"), QStringLiteral("sanad"),
                                       QStringLiteral("refGenSanad")};
    static const QStringList bankKeys{QStringLiteral("bankAid"), QStringLiteral("account")};
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    m_sanad = systemInt(systemFirstPresent(record, sanadKeys));
    m_bankAid = systemInt(systemFirstPresent(record, bankKeys));
    m_cry = systemInt(record.value(QStringLiteral("cry")));
    m_amount->setText(plainNumberOfServer(record.value(QStringLiteral("amount"))));
    m_expense->setText(plainNumberOfServer(record.value(QStringLiteral("expense"))));
    m_revenue->setText(plainNumberOfServer(record.value(QStringLiteral("revenue"))));
    m_remark->setText(systemStr(record.value(QStringLiteral("remark"))));
    m_remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
    // An empty "date" is today, whatever "datetime" holds.
    const QString date = systemStr(systemFirstPresent(record, dateKeys));
    // Cuts a date-time to its date part: "2024-03-05 10:20:00" becomes "2024-03-05", the form in
    // which setDate and the body handle it.
    m_date = date.isEmpty() ? today() : date.left(10);
    applyOwnRecord(record);
}

void BankVoucherFormController::clearFields()
{
    m_sanad.reset();
    m_bankAid.reset();
    // Unlike lookupsReloaded this replaces the currency even when one is set, so a new voucher
    // does not inherit that of the last one.
    m_cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    m_date = today();
    for (TextController *field : {m_amount.data(), m_expense.data(), m_revenue.data(), m_remark.data(),
                                  m_remarkSecret.data()}) {
        if (field)
            field->clear();
    }
    clearOwnFields();
}

QVariantMap BankVoucherFormController::draftValues() const
{
    // The common values go in last, so "bank", "cry" and "date" win over a form's own value of the
    // same name; a form should use other keys.
    QVariantMap values = ownDraftValues();
    values.insert(QStringLiteral("bank"), VoucherDraft::idValue(m_bankAid));
    values.insert(QStringLiteral("cry"), VoucherDraft::idValue(m_cry));
    values.insert(QStringLiteral("date"), m_date);
    return values;
}

// Puts a draft back without onBankChanged, so a currency the user chose against that of the bank
// is kept. A draft without a date leaves the present one. Listeners are told once, after the
// form's own values are in too.
void BankVoucherFormController::restoreDraftValues(const QVariantMap &values)
{
    m_bankAid = VoucherDraft::idOf(values, QStringLiteral("bank"));
    m_cry = VoucherDraft::idOf(values, QStringLiteral("cry"));
    const QString date = values.value(QStringLiteral("date")).toString();
    if (!date.isEmpty())
        m_date = date;
    restoreOwnDraftValues(values);
    notify();
}

std::optional<QString> BankVoucherFormController::saveRefusal() const
{
    // A form whose save does not follow read-only still refuses a voucher
    // saved without an id: it cannot be told apart from a new one.
    if (savedWithoutId() || (readOnly() && m_bankKind.saveFollowsReadOnly))
        return readOnlyHint();
    return std::nullopt;
}

std::optional<QString> BankVoucherFormController::missingBank() const
{
    if (!m_bankAid)
        return AppLocalizations::of().homeBankAccount();
    return std::nullopt;
}

// Returns the caption of the first missing field, or nothing when both are there. Just an empty or
// blank amount counts as missing; "0" passes.
std::optional<QString> BankVoucherFormController::missingAmountOrCurrency() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_amount->text().trimmed().isEmpty())
        return loc.homeAmount();
    if (!m_cry)
        return loc.homeCurrency();
    return std::nullopt;
}

// The default for forms without lookups of their own; it finishes at once, so awaiting it costs
// nothing.
QCoro::Task<void> BankVoucherFormController::loadOwnLookups()
{
    co_return;
}

// The bank account goes out under two keys, "account" and "bankAid", which must carry the same id;
// applyRecord reads either of them back, "bankAid" listed first.
QVariantMap BankVoucherFormController::voucherFields() const
{
    return {
        {QStringLiteral("account"), bankIdOrNull(m_bankAid)},
        {QStringLiteral("bankAid"), bankIdOrNull(m_bankAid)},
        {QStringLiteral("cry"), bankIdOrNull(m_cry)},
        {QStringLiteral("amount"), readAmount(m_amount->text())},
        {QStringLiteral("expense"), readAmount(m_expense->text())},
        {QStringLiteral("revenue"), readAmount(m_revenue->text())},
        {QStringLiteral("remark"), m_remark->text().trimmed()},
        {QStringLiteral("remarkSecret"), m_remarkSecret->text().trimmed()},
    };
}

QVariantMap BankVoucherFormController::body() const
{
    // The clock is read once, so hour, minute and second belong to the same moment; 9:05:07 is
    // written as "09:05:07". As the body is built anew on each call, two payloads can differ in
    // their time.
    const QTime at = now().time();
    const QString time = QString::asprintf("%02d:%02d:%02d", at.hour(), at.minute(), at.second());
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
    };
    // Inserting a map replaces keys already present, so the order sets the precedence: the date
    // fields override the common ones, and the form's own payload overrides both.
    body.insert(voucherFields());
    body.insert(ccVoucherDateFields(m_date, time));
    body.insert(ownPayload());
    return body;
}

QList<VoucherFormController::NumberField> BankVoucherFormController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    return {{loc.homeAmount(), m_amount}, {loc.bkExpense(), m_expense}, {loc.bkRevenue(), m_revenue}};
}
