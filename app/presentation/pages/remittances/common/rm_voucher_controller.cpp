/*
 * Keeps the state the remittance vouchers share and moves it between server records, drafts, text
 * fields and the save body. The currency list has to be loaded before a new voucher can take its
 * currency pair, and the pair has to be chosen before the default rates are applied. Changes of
 * currency, sign or money texts end in applyDefaultRates or _recomputeTotal, which the subclasses
 * supply. Their other hooks run at fixed points between the shared steps, so moving a call changes
 * which value wins.
 */
#include "presentation/pages/remittances/common/rm_voucher_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QPointer>

VoucherFormKind rmVoucherKind(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName)
{
    VoucherFormKind kind = VoucherFormKind::of(regType, resource, collection, std::move(byId), logName);
    kind.routeKeys = {QStringLiteral("number"), QStringLiteral("id"), QStringLiteral("voucherNo")};
    return kind;
}

// The text controllers are children of this object, so Qt deletes them with it and the getters
// hand out borrowed pointers.
RemittVoucherController::RemittVoucherController(VoucherFormKind kind, std::optional<qint64> initialNumber,
                                                 QObject *parent)
    : VoucherFormController(std::move(kind), initialNumber, parent)
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_refrence(new TextController(this))
    , m_phone(new TextController(this))
    , m_address(new TextController(this))
    , m_amount(new TextController(this))
    , m_rate(new TextController(this))
    , m_againstBaseRate(new TextController(this))
    , m_charge(new TextController(this))
    , m_commission(new TextController(this))
{
    // The total follows every keystroke in the money block.
    for (TextController *field : {m_amount, m_rate, m_charge, m_commission})
        connect(field, &TextController::textChanged, this, [this] { _recomputeTotal(); });
}

void RemittVoucherController::onInit()
{
    // Both dates are set before the base class starts, so whatever it runs finds today's date and
    // not an empty text.
    m_date = remToday();
    m_valueDate = m_date;
    VoucherFormController::onInit();
}

QVariantMap RemittVoucherController::draftValues() const
{
    QVariantMap values = draftChoices();
    // Inserting a map replaces equal keys, so the shared values win over a draft choice stored as
    // agent, cry, againstCry or sign.
    values.insert({{QStringLiteral("agent"), VoucherDraft::idValue(m_agentAid)},
                   {QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
                   {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
                   {QStringLiteral("sign"), m_sign}});
    return values;
}

void RemittVoucherController::restoreDraftValues(const QVariantMap &values)
{
    // Set as it was: choosing it again would ask the server for what the kept
    // texts already hold.
    m_agentAid = VoucherDraft::idOf(values, QStringLiteral("agent"));
    // The subclass's choices go back before the currencies, so they are in place when the currency
    // handlers run applyDefaultRates.
    restoreDraftChoices(values);
    onCurrencyChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
    onAgainstCurrencyChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
    // A draft without a sign gives 0, the value a cleared form has.
    onSignChanged(values.value(QStringLiteral("sign")).toInt());
}

std::optional<QString> RemittVoucherController::firstText(const QVariantMap &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString text = systemStr(row.value(key));
        if (!text.isEmpty())
            return text;
    }
    // None is kept apart from an empty text, so a caller can leave a field as it was when the row
    // has nothing for it.
    return std::nullopt;
}

QString RemittVoucherController::accountName(const QString &label)
{
    // The cut is at the first space with a bracket: "Cash (Main) (102)" gives "Cash", while
    // "Cash(102)" comes back whole.
    const qsizetype cut = label.indexOf(QStringLiteral(" ("));
    return cut < 0 ? label : label.left(cut);
}

std::optional<QString> RemittVoucherController::datePart(const QVariant &value)
{
    const QString text = systemStr(value);
    // The length is the only test: a date with a time loses the time, and a text of nine
    // characters gives none.
    if (text.size() < 10)
        return std::nullopt;
    return text.left(10);
}

QCoro::Task<std::function<void()>> RemittVoucherController::loadExtraLookups()
{
    // An empty function means there is nothing to store; loadLookups tests for it before the call.
    co_return std::function<void()>();
}

QCoro::Task<void> RemittVoucherController::loadLookups()
{
    // The controller can be deleted while the requests run, so members may be touched after the
    // waits only if this pointer is still set.
    QPointer<RemittVoucherController> self(this);
    // Started together, awaited together.
    QCoro::Task<QList<LookupItem>> currencies = RemittScope::loadCurrencies();
    QCoro::Task<std::function<void()>> extra = loadExtraLookups();
    QCoro::Task<QList<LookupItem>> agents = RemittScope::loadAgents();
    QCoro::Task<QList<LookupItem>> cities = RemittScope::loadCities();
    QCoro::Task<QList<RemittDefaultRate>> rates = RemittScope::loadDefaultRates();
    // Waiting in turn does not run the requests in turn: a QCoro task starts when it is called, so
    // the whole wait is about as long as the slowest one.
    QList<LookupItem> currencyItems = co_await std::move(currencies);
    std::function<void()> storeExtra = co_await std::move(extra);
    QList<LookupItem> agentItems = co_await std::move(agents);
    QList<LookupItem> cityItems = co_await std::move(cities);
    QList<RemittDefaultRate> rateRows = co_await std::move(rates);
    // The answers stay in locals up to here, so the lists below change together with no wait
    // between them.
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    // This step can already read the new currencies, but still sees the agents, cities and default
    // rates from before the load.
    if (storeExtra)
        storeExtra();
    m_agents = std::move(agentItems);
    m_cities = std::move(cityItems);
    m_defaultRates = std::move(rateRows);
}

void RemittVoucherController::chooseFirstCurrencies()
{
    if (m_currencies.isEmpty())
        return;
    // With currencies 1, 2 and 3 in the list the voucher is in 2 against 1; with a single currency
    // both sides are that one.
    m_cry = m_currencies.size() >= 2 ? m_currencies.at(1).id : m_currencies.at(0).id;
    m_againstCry = m_currencies.at(0).id;
    followNewCurrencies();
}

void RemittVoucherController::startNew()
{
    chooseFirstCurrencies();
    applyDefaultRates();
}

void RemittVoucherController::lookupsReloaded()
{
    // A currency already set is kept, so a reload does not replace the pair or rates in use.
    // Without one, as after a load that brought no currencies, the new voucher's defaults are
    // taken now.
    if (!m_cry)
        startNew();
}

void RemittVoucherController::applyRecord(const QVariantMap &record)
{
    m_agentAid = systemInt(record.value(QStringLiteral("agentAid")));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    m_locked = int(systemInt(record.value(QStringLiteral("locked"))).value_or(0));
    const QList<std::pair<const char *, TextController *>> texts{{"remitter", m_remitter},
                                                                 {"beneficiary", m_beneficiary},
                                                                 {"refrence", m_refrence},
                                                                 {"phone", m_phone},
                                                                 {"address", m_address}};
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));

    // The money block, each key falling back to the record's top level.
    const QVariant blockValue = record.value(moneyBlockKey());
    // A record without a block map serves as its own block, so a flat record is read by the same
    // code.
    const QVariantMap block = blockValue.typeId() == QMetaType::QVariantMap ? blockValue.toMap() : record;
    const auto money = [&](const QString &name) {
        const QVariant value = block.value(name);
        // Null counts as missing, zero does not: a null rate in the block with 3.5 at the top
        // level gives 3.5, but a 0 in the block stays 0.
        return value.isValid() && !value.isNull() ? value : record.value(name);
    };
    // The ids are assigned directly and not through onCurrencyChanged, which would apply the
    // default rates to a stored voucher.
    m_cry = systemInt(money(QStringLiteral("cry")));
    m_againstCry = systemInt(money(QStringLiteral("againstCry")));
    // The sign is set before the money texts because a change in one of those already runs
    // _recomputeTotal. Totals worked out halfway are replaced by the call at the end.
    m_sign = int(systemInt(money(QStringLiteral("sign"))).value_or(0));
    m_amount->setText(plainNumberOfServer(money(QStringLiteral("amount"))));
    m_rate->setText(plainNumberOfServer(money(QStringLiteral("rate"))));
    m_charge->setText(plainNumberOfServer(money(QStringLiteral("charge"))));
    m_commission->setText(plainNumberOfServer(money(QStringLiteral("commission"))));
    const QString baseRate = plainNumberOfServer(money(baseRateKey()));
    // The rate's text must be set by now: a record with rate 3.75 and no base rate shows 3.75 in
    // both fields.
    m_againstBaseRate->setText(baseRate.isEmpty() ? m_rate->text() : baseRate);
    // Money texts changed by this hook still count in the total below, but dates set by it would
    // be replaced by the next lines.
    applyOwnFields(record, block);

    m_date = datePart(systemFirstPresent(record, {QStringLiteral("date"), QStringLiteral("datetime"), dateFallbackKey()}))
                 .value_or(remToday());
    // Falls back to the voucher's own date and not to today, so an old voucher without a value
    // date keeps its old day in both.
    m_valueDate = datePart(record.value(QStringLiteral("valueDate"))).value_or(m_date);
    _recomputeTotal();
}

void RemittVoucherController::clearFields()
{
    m_agentAid.reset();
    m_identityId.reset();
    m_locked = 0;
    resetOwnFields();
    // The same choice as chooseFirstCurrencies, except that an empty list clears the pair, so the
    // currencies of the voucher before do not stay.
    m_cry = m_currencies.size() >= 2 ? std::optional<qint64>(m_currencies.at(1).id)
            : m_currencies.isEmpty() ? std::nullopt
                                     : std::optional<qint64>(m_currencies.at(0).id);
    m_againstCry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.at(0).id);
    followNewCurrencies();
    m_sign = 0;
    m_date = remToday();
    m_valueDate = m_date;
    for (TextController *field : {m_remitter, m_beneficiary, m_refrence, m_phone, m_address, m_amount, m_rate,
                                  m_againstBaseRate, m_charge, m_commission})
        field->clear();
    // Zero is set after the texts are cleared, since clearing them can run _recomputeTotal. The
    // default rates come last, or the clearing would wipe what they fill in.
    m_total = 0;
    applyDefaultRates();
}

// The message is the label of the first entry that is missing. The shared checks ask only whether
// something is there, so an amount typed as 0 passes them.
std::optional<QString> RemittVoucherController::validate() const
{
    const AppLocalizations &t = AppLocalizations::of();
    const auto blank = [](TextController *field) { return field->text().trimmed().isEmpty(); };
    if (agentRequired() && !m_agentAid)
        return t.remAgent();
    if (std::optional<QString> message = validateOwnFields(t))
        return message;
    if (blank(m_amount))
        return t.homeAmount();
    if (!m_cry)
        return t.homeCurrency();
    if (!m_againstCry)
        return t.homeAgainstCurrency();
    if (blank(m_rate))
        return t.homeRate();
    return std::nullopt;
}

QVariantMap RemittVoucherController::moneyPayload() const
{
    const QVariant rate = readAmount(m_rate->text());
    QVariant baseRate = readAmount(m_againstBaseRate->text());
    // A base rate that is empty or 0 is sent as the rate: rate 3.5 with base rate 0 sends 3.5
    // under both keys.
    if (baseRate.toDouble() == 0)
        baseRate = rate;
    return {{QStringLiteral("amount"), readAmount(m_amount->text())},
            {QStringLiteral("cry"), idValue(m_cry)},
            {QStringLiteral("sign"), m_sign},
            {QStringLiteral("rate"), rate},
            {QStringLiteral("againstCry"), idValue(m_againstCry)},
            {baseRateKey(), baseRate},
            {QStringLiteral("charge"), readAmount(m_charge->text())},
            {QStringLiteral("commission"), readAmount(m_commission->text())}};
}

QString RemittVoucherController::savedMessage(bool) const
{
    return AppLocalizations::of().remSaveSuccess();
}

QString RemittVoucherController::deletedMessage() const
{
    return AppLocalizations::of().remDeleted();
}

QCoro::Task<bool> RemittVoucherController::confirmDelete()
{
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(t.confirm(), t.remDeleteConfirm());
    const bool yes = co_await std::move(asked);
    co_return yes;
}

void RemittVoucherController::applySaveAnswer(const QVariant &answer, bool created)
{
    // The new voucher's number shows, also when a fresh voucher follows it.
    if (!created || !numberController())
        return;
    // An answer without an id leaves the number field as it was.
    if (const std::optional<qint64> id = answeredId(answer))
        numberController()->setText(QString::number(*id));
}

void RemittVoucherController::onCurrencyChanged(std::optional<qint64> id)
{
    m_cry = id;
    applyDefaultRates();
}

void RemittVoucherController::onAgainstCurrencyChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    applyDefaultRates();
}

void RemittVoucherController::onSignChanged(int sign)
{
    m_sign = sign;
    // The rates stay as typed: a new sign changes the total but does not bring the default rates
    // back.
    _recomputeTotal();
}

void RemittVoucherController::setDate(const QString &date)
{
    // The value date does not follow. The two are made equal at the start, on clearing, and for a
    // record that has no value date.
    m_date = date;
    notify();
}

void RemittVoucherController::setValueDate(const QString &date)
{
    m_valueDate = date;
    notify();
}

QCoro::Task<void> RemittVoucherController::printDoc(const AppLocalizations &t)
{
    // Without an id there is no document path to build, so the call ends quietly.
    if (!id())
        co_return;
    const QString path = printPath(*id());
    // The path is copied into the step but the localizations are held by reference, so the object
    // passed in must live until printing ends.
    QCoro::Task<void> printing = runPrint([&t, path] { return RemittChrome::printDoc(t, path); });
    co_await std::move(printing);
}

QCoro::Task<void> RemittVoucherController::openAttachments(const AppLocalizations &t)
{
    if (!id())
        co_return;
    QCoro::Task<void> opening = RemittChrome::openAttachments(t, *id(), kind().regType);
    co_await std::move(opening);
}

QCoro::Task<void> RemittVoucherController::pickIdentity(const AppLocalizations &t)
{
    QPointer<RemittVoucherController> self(this);
    QCoro::Task<std::optional<QVariantMap>> picking = RemittChrome::pickIdentity(t);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    // Nothing changes when the picker gives no row, or when the controller was deleted while it
    // was open.
    if (self && row)
        applyIdentityRow(*row);
}

void RemittVoucherController::applyIdentityRow(const QVariantMap &row)
{
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    // The id is replaced by every picked row, but a row without a name or telephone leaves the
    // typed text in place.
    if (const std::optional<QString> name = firstText(row, {QStringLiteral("fullName"), QStringLiteral("name")}))
        m_remitter->setText(*name);
    if (const std::optional<QString> tel = firstText(row, {QStringLiteral("tel")}))
        m_phone->setText(*tel);
    notify();
}

QList<VoucherFormController::NumberField> RemittVoucherController::numberFields() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // The against-base rate is listed with the other figures, although typing in it does not run
    // _recomputeTotal.
    return {{t.homeAmount(), m_amount},
            {t.homeRate(), m_rate},
            {t.remAgainstBaseRate(), m_againstBaseRate},
            {t.remCharge(), m_charge},
            {t.remCommission(), m_commission}};
}
