/*
 * Holds the state of the send remittance form and moves it between the text fields, the lookups
 * and the server. onInit starts _bootstrap, which loads lookups and default rates and then opens a
 * given voucher or prepares a new one. Loading runs from loadDoc through _fetchDoc to
 * _applyRecord, and save sends payload() back. The typed amounts and the sign flow through
 * _recomputeTotal into the totals. A loaded or saved voucher is read-only until unlock().
 * Coroutines check that the controller still exists before they touch its members after a wait.
 */
#include "presentation/pages/remittances/send_remittance/send_remittance_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSendRemittance, "norvalt.remittances.send")

namespace {
// The first non-blank text of the row's keys; none when all are blank.
std::optional<QString> sendFirstText(const QVariantMap &row, const QStringList &keys)
{
    // The order of the keys is the order of preference: for fullName and name, name is read only
    // when fullName gives no text.
    for (const QString &key : keys) {
        const QString text = systemStr(row.value(key));
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

// The first ten characters of a date text; none when it is shorter.
std::optional<QString> sendDatePart(const QVariant &value)
{
    const QString text = systemStr(value);
    // Only the length is tested, not the content: a 19-character date with time keeps its first 10
    // characters, and a 9-character text gives none.
    if (text.size() < 10)
        return std::nullopt;
    return text.left(10);
}
} // namespace

// The text controllers get this object as parent, so Qt's object tree frees them with it.
SendRemittanceFormController::SendRemittanceFormController(std::optional<qint64> initialNumber, QObject *parent)
    : PageController(parent)
    , m_initialNumber(initialNumber)
    , m_settlement(new RemittSettlementDetailObs(this))
    , m_number(new TextController(this))
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_byOrder(new TextController(this))
    , m_refrence(new TextController(this))
    , m_moreDesc(new TextController(this))
    , m_faxSecondId(new TextController(this))
    , m_secondId(new TextController(this))
    , m_referenceId(new TextController(this))
    , m_beneficiaryBank(new TextController(this))
    , m_beneficiaryBanknum(new TextController(this))
    , m_beneficiaryBankacc(new TextController(this))
    , m_phone(new TextController(this))
    , m_address(new TextController(this))
    , m_amount(new TextController(this))
    , m_rate(new TextController(this))
    , m_againstBaseRate(new TextController(this))
    , m_charge(new TextController(this))
    , m_commission(new TextController(this))
{
}

void SendRemittanceFormController::onInit()
{
    // Both dates are set before the bootstrap starts, which may replace them with those of a
    // loaded voucher.
    m_date = remToday();
    m_valueDate = m_date;
    // These are the four text inputs of the totals. The sign is not a text field, so onSignChanged
    // recomputes by itself.
    for (TextController *field : {m_amount, m_rate, m_charge, m_commission})
        connect(field, &TextController::textChanged, this, [this] { _recomputeTotal(); });
    // Not awaited: onInit returns while the lookups are still loading, and _bootstrap puts a
    // standard exception into m_error itself.
    fireAndForget(_bootstrap());
}

void SendRemittanceFormController::onClose()
{
    // Answers still on their way find nothing to fill.
    m_docLoad.invalidate();
}

void SendRemittanceFormController::_setError(const QString &error)
{
    m_error = error;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::_bootstrap()
{
    QPointer<SendRemittanceFormController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        // Started together, awaited together.
        auto currencies = RemittScope::loadCurrencies();
        auto customers = RemittScope::loadCustomers();
        auto agents = RemittScope::loadAgents();
        auto cities = RemittScope::loadCities();
        auto rates = RemittScope::loadDefaultRates();
        // The answers go into locals first. The members are then filled only after the check that
        // the controller still exists, and if one of the five loads throws, the earlier lists stay
        // as they were.
        QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
        QList<DebtorsLookupItem> customerItems = co_await std::move(customers);
        QList<DebtorsLookupItem> agentItems = co_await std::move(agents);
        QList<DebtorsLookupItem> cityItems = co_await std::move(cities);
        QList<RemittDefaultRate> rateRows = co_await std::move(rates);
        if (!self)
            co_return;
        m_currencies = std::move(currencyItems);
        m_customers = std::move(customerItems);
        m_agents = std::move(agentItems);
        m_cities = std::move(cityItems);
        m_defaultRates = std::move(rateRows);

        // A number given to the constructor wins over remInitialIdArg(). No number, or one below
        // 1, means a new voucher.
        const std::optional<qint64> toOpen = m_initialNumber ? m_initialNumber : remInitialIdArg();
        if (!toOpen || *toOpen < 1) {
            // With currencies A and B in that order, the voucher currency becomes B and the
            // against currency A. A single currency serves as both, and with none loaded neither
            // is touched. applyDefaultRates() needs this choice and m_defaultRates, so it comes
            // last.
            if (m_currencies.size() >= 2) {
                m_cry = m_currencies.at(1).id;
                m_againstCry = m_currencies.at(0).id;
            } else if (m_currencies.size() == 1) {
                m_cry = m_againstCry = m_currencies.at(0).id;
            }
            applyDefaultRates();
        } else {
            // loadDoc() takes the number from the text field, so the field has to be filled first.
            m_number->setText(QString::number(*toOpen));
            co_await loadDoc();
            if (!self)
                co_return;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCWarning(lcSendRemittance).noquote() << "SendRemittance bootstrap failed: " << e.what();
        m_error = QString::fromUtf8(e.what());
    }
    // Reached after a caught failure as well, so the loading state does not stay on behind an
    // error message.
    m_loading = false;
    emit changed();
}

void SendRemittanceFormController::applyDefaultRates()
{
    if (m_cry) {
        if (const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_cry, m_agentAid)) {
            // The sell rate comes first, then mid, then buy: sell 0, mid 1.25 and buy 1.2 put 1.25
            // into the field. When all three are zero the field keeps its text.
            double rate = row->sellRate;
            if (rate == 0)
                rate = row->midRate;
            if (rate == 0)
                rate = row->buyRate;
            if (rate != 0)
                m_rate->setText(remRateText(rate));
            // The sign is taken over from the row even when none of its rates was usable.
            m_sign = row->sign;
        }
    }
    if (m_againstCry) {
        const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_againstCry, m_agentAid);
        // Read after the block above, so this is the main rate as just filled in, not the one from
        // before the call.
        const QString rateText = m_rate->text();
        if (!row) {
            // Without a row the main rate is copied into a blank field only, so a typed against
            // rate survives.
            if (m_againstBaseRate->text().trimmed().isEmpty() && !rateText.trimmed().isEmpty())
                m_againstBaseRate->setText(rateText);
        } else {
            // The against currency asks in the opposite order: buy, then mid, then sell. With buy
            // 0, mid 1.25 and sell 1.3 it gets 1.25.
            double rate = row->buyRate;
            if (rate == 0)
                rate = row->midRate;
            if (rate == 0)
                rate = row->sellRate;
            // When a row exists but its three rates are zero, the main rate replaces whatever the
            // field held, unlike the case without a row.
            if (rate != 0)
                m_againstBaseRate->setText(remRateText(rate));
            else if (!rateText.trimmed().isEmpty())
                m_againstBaseRate->setText(rateText);
        }
    }
    // Runs even when no rate was found. onAgentChanged and the currency handlers emit nothing
    // themselves and rely on the changed signal sent from here.
    _recomputeTotal();
}

void SendRemittanceFormController::_recomputeTotal()
{
    const double amount = remReadDouble(m_amount->text());
    const double rate = remReadDouble(m_rate->text());
    const double charge = remReadDouble(m_charge->text());
    const double commission = remReadDouble(m_commission->text());
    // A zero rate means no conversion, and the amount counts as it stands. With amount 100, rate
    // 0, charge 5 and commission 2, the base is 100, m_total is 107 and m_target is 103: the
    // charge is added to both, while the commission is added to one and taken off the other.
    const double base = rate == 0 ? amount : amountToBase(m_sign, amount, rate);
    m_total = base + charge + commission;
    m_target = base + charge - commission;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::loadDoc()
{
    bool ok = false;
    // The whole trimmed text must be a number above zero: 12 is loaded, while 12a, 0 and a blank
    // field lead to the hint and no request.
    const qint64 number = m_number->text().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    co_await _fetchDoc(number);
}

QCoro::Task<void> SendRemittanceFormController::_fetchDoc(qint64 number)
{
    QPointer<SendRemittanceFormController> self(this);
    // A new ticket makes earlier loads stale, so after two quick loads the form shows the later
    // number whichever answer comes first.
    const LatestAnswer::Ticket ticket = m_docLoad.next();
    m_loadingDoc = true;
    m_error.clear();
    emit changed();
    // Held in a local pointer so that the repository lives through the wait and can still unpack
    // the answer.
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::remittSendById(number);
    ApiResult<QVariant> result = co_await repository->get(path);
    // A newer load, or New, answers for this one.
    if (!self || !m_docLoad.isLatest(ticket))
        co_return;
    // A stale load returns above without clearing this flag, because it then belongs to the newer
    // load; newDoc() clears it itself.
    m_loadingDoc = false;
    // On failure only the message changes, and the form keeps the contents it had before.
    if (result.isFailure())
        m_error = result.error().messageOr(QStringLiteral("Load failed"));
    else
        _applyRecord(repository->asMap(result.value()));
    emit changed();
}

void SendRemittanceFormController::_applyRecord(const QVariantMap &record)
{
    m_savedWithoutId = false;
    // The id key is listed ahead of number. When neither gives a whole number, m_voucherId ends up
    // empty and the number field keeps its text.
    m_voucherId = systemInt(systemFirstPresent(record, {QStringLiteral("id"), QStringLiteral("number")}));
    if (m_voucherId)
        m_number->setText(QString::number(*m_voucherId));
    m_agentAid = systemInt(record.value(QStringLiteral("agentAid")));
    m_debitAid = systemInt(record.value(QStringLiteral("debitAid")));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    // Missing values fall back to the ones newDoc() sets: the default city, owner 1, locked 0 and
    // buyed 0.
    m_cityId = systemInt(record.value(QStringLiteral("cityId"))).value_or(kDefaultCityId);
    m_isOwner = int(systemInt(record.value(QStringLiteral("isOwner"))).value_or(1));
    m_locked = int(systemInt(record.value(QStringLiteral("locked"))).value_or(0));
    m_buyed = int(systemInt(record.value(QStringLiteral("buyed"))).value_or(0));
    // These keys must match the ones payload() writes, refrence included, or a field would be lost
    // between loading and saving.
    const QList<std::pair<const char *, TextController *>> texts{
        {"remitter", m_remitter},
        {"beneficiary", m_beneficiary},
        {"byOrder", m_byOrder},
        {"refrence", m_refrence},
        {"moreDesc", m_moreDesc},
        {"faxSecondId", m_faxSecondId},
        {"secondId", m_secondId},
        {"referenceId", m_referenceId},
        {"beneficiaryBank", m_beneficiaryBank},
        {"beneficiaryBanknum", m_beneficiaryBanknum},
        {"beneficiaryBankacc", m_beneficiaryBankacc},
        {"phone", m_phone},
        {"address", m_address}};
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));

    // The money block, each key falling back to the record's top level.
    const QVariant saleVoucher = record.value(QStringLiteral("saleVoucher"));
    // When saleVoucher is not a map, the record itself is the block, and the fallback below simply
    // reads the same place again.
    const QVariantMap block = saleVoucher.typeId() == QMetaType::QVariantMap ? saleVoucher.toMap() : record;
    const auto money = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        const QVariant value = block.value(name);
        // Only a missing or null value falls back. A null rate in the block with 1.2 at the top
        // level gives 1.2, but a zero in the block is kept.
        return value.isValid() && !value.isNull() ? value : record.value(name);
    };
    m_cry = systemInt(money("cry"));
    m_againstCry = systemInt(money("againstCry"));
    m_sign = int(systemInt(money("sign")).value_or(0));
    m_amount->setText(systemStr(money("amount")));
    m_rate->setText(systemStr(money("rate")));
    m_charge->setText(systemStr(money("charge")));
    m_commission->setText(systemStr(money("commission")));
    const QString againstBase = systemStr(money("againstBaseRate"));
    // Must follow the line that fills m_rate, since a blank against rate copies that text.
    m_againstBaseRate->setText(againstBase.isEmpty() ? m_rate->text() : againstBase);

    // Taken from the block first and from the record next. When neither holds a map, toMap() gives
    // an empty one and the settlement is built from that.
    QVariant detail = block.value(QStringLiteral("paymentReceiveDetail"));
    if (detail.typeId() != QMetaType::QVariantMap)
        detail = record.value(QStringLiteral("paymentReceiveDetail"));
    m_settlement->value = RemittSettlementDetail::fromJson(detail.toMap(), false);
    m_settlement->refresh();

    // The first key present decides; a text shorter than ten characters becomes today rather than
    // moving on to the next key.
    m_date = sendDatePart(systemFirstPresent(
                              record, {QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("remittDate")}))
                 .value_or(remToday());
    // Falls back to the m_date set just above, so the two statements cannot change places.
    m_valueDate = sendDatePart(record.value(QStringLiteral("valueDate"))).value_or(m_date);
    // A loaded voucher opens read-only, and save() refuses a full save until unlock() lifts this.
    m_readOnly = true;
    _recomputeTotal();
}

void SendRemittanceFormController::newDoc()
{
    // A load still on its way now counts as stale and returns early without clearing m_loadingDoc,
    // so the next line has to do it.
    m_docLoad.invalidate();
    m_loadingDoc = false;
    m_savedWithoutId = false;
    m_voucherId.reset();
    m_number->clear();
    m_agentAid.reset();
    m_debitAid.reset();
    m_identityId.reset();
    m_cityId = kDefaultCityId;
    m_isOwner = 1;
    m_locked = 0;
    m_buyed = 0;
    // The same choice as in _bootstrap: the second currency against the first, or a single one for
    // both. With no currencies loaded both are emptied here.
    m_cry = m_currencies.size() >= 2 ? std::optional<qint64>(m_currencies.at(1).id)
            : m_currencies.isEmpty() ? std::nullopt
                                     : std::optional<qint64>(m_currencies.at(0).id);
    m_againstCry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.at(0).id);
    m_sign = 0;
    m_date = remToday();
    m_valueDate = m_date;
    m_readOnly = false;
    // The rate fields must be blank before applyDefaultRates() runs, because it leaves a field
    // alone when it finds no rate and the old voucher's rate would remain.
    for (TextController *field :
         {m_remitter, m_beneficiary, m_byOrder, m_refrence, m_moreDesc, m_faxSecondId, m_secondId, m_referenceId,
          m_beneficiaryBank, m_beneficiaryBanknum, m_beneficiaryBankacc, m_phone, m_address, m_amount, m_rate,
          m_againstBaseRate, m_charge, m_commission})
        field->clear();
    m_settlement->value.clear();
    m_settlement->refresh();
    m_total = 0;
    m_target = 0;
    m_error.clear();
    // Comes last because it needs the cleared fields and the chosen currencies. Its recompute also
    // sends the one explicit changed signal for the whole reset.
    applyDefaultRates();
}

// Returns the label of the first field that is missing, in the order of the checks, or none when
// the form is complete; save() shows that label as the error. Only presence is tested, so an
// amount of 0 counts as filled in, while spaces alone count as blank.
std::optional<QString> SendRemittanceFormController::validate(const AppLocalizations &t) const
{
    const auto blank = [](TextController *field) { return field->text().trimmed().isEmpty(); };
    if (!m_agentAid)
        return t.remAgent();
    if (!m_debitAid)
        return t.homeCustomer();
    if (blank(m_beneficiary))
        return t.homeBeneficiary();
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

QVariantMap SendRemittanceFormController::payload() const
{
    // An unset id still goes out under its key, as an empty QVariant. identityId further down
    // differs: its key is left out when unset.
    const auto idValue = [](std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); };
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()},
                     {QStringLiteral("period"), 1},
                     {QStringLiteral("agentAid"), idValue(m_agentAid)},
                     {QStringLiteral("debitAid"), idValue(m_debitAid)},
                     {QStringLiteral("remitter"), m_remitter->text().trimmed()},
                     {QStringLiteral("beneficiary"), m_beneficiary->text().trimmed()},
                     {QStringLiteral("cityId"), m_cityId},
                     {QStringLiteral("valueDate"), m_valueDate},
                     {QStringLiteral("byOrder"), m_byOrder->text().trimmed()},
                     {QStringLiteral("refrence"), m_refrence->text().trimmed()},
                     {QStringLiteral("moreDesc"), m_moreDesc->text().trimmed()},
                     {QStringLiteral("beneficiaryBank"), m_beneficiaryBank->text().trimmed()},
                     {QStringLiteral("beneficiaryBanknum"), m_beneficiaryBanknum->text().trimmed()},
                     {QStringLiteral("beneficiaryBankacc"), m_beneficiaryBankacc->text().trimmed()},
                     {QStringLiteral("phone"), m_phone->text().trimmed()},
                     {QStringLiteral("address"), m_address->text().trimmed()},
                     {QStringLiteral("isOwner"), m_isOwner}};
    if (m_identityId)
        body.insert(QStringLiteral("identityId"), *m_identityId);
    const QList<std::pair<const char *, TextController *>> numbers{
        {"faxSecondId", m_faxSecondId}, {"secondId", m_secondId}, {"referenceId", m_referenceId}};
    // These three are typed as text but sent as numbers, and a blank one is left out of the body.
    for (const auto &[key, field] : numbers) {
        if (!field->text().trimmed().isEmpty())
            body.insert(QString::fromLatin1(key), remReadNumber(field->text()));
    }
    // Merges every entry of the returned map into the body; an entry with a key already present
    // would replace the earlier value.
    body.insert(remDateFields(m_date));

    const QVariant rate = remReadNumber(m_rate->text());
    QVariant againstBase = remReadNumber(m_againstBaseRate->text());
    // An against rate that reads as zero is replaced by the main rate: rate 1.3 with against rate
    // 0 sends 1.3 for both.
    if (againstBase.toDouble() == 0)
        againstBase = rate;
    const QVariantMap saleVoucher{{QStringLiteral("amount"), remReadNumber(m_amount->text())},
                                  {QStringLiteral("cry"), idValue(m_cry)},
                                  {QStringLiteral("sign"), m_sign},
                                  {QStringLiteral("rate"), rate},
                                  {QStringLiteral("againstCry"), idValue(m_againstCry)},
                                  {QStringLiteral("againstBaseRate"), againstBase},
                                  {QStringLiteral("charge"), remReadNumber(m_charge->text())},
                                  {QStringLiteral("commission"), remReadNumber(m_commission->text())},
                                  {QStringLiteral("paymentReceiveDetail"), m_settlement->value.toJson(false)}};
    body.insert(QStringLiteral("saleVoucher"), saleVoucher);
    return body;
}

// The part of the voucher that saveDetailsOnly() may change: names, city, value date, descriptions
// and bank fields, but no amount, rate, agent or customer. Blank fields are sent as empty text
// instead of being left out.
QVariantMap SendRemittanceFormController::detailsPayload() const
{
    return {{QStringLiteral("remitter"), m_remitter->text().trimmed()},
            {QStringLiteral("beneficiary"), m_beneficiary->text().trimmed()},
            {QStringLiteral("cityId"), m_cityId},
            {QStringLiteral("valueDate"), m_valueDate},
            {QStringLiteral("refrence"), m_refrence->text().trimmed()},
            {QStringLiteral("byOrder"), m_byOrder->text().trimmed()},
            {QStringLiteral("moreDesc"), m_moreDesc->text().trimmed()},
            {QStringLiteral("beneficiaryBank"), m_beneficiaryBank->text().trimmed()},
            {QStringLiteral("beneficiaryBanknum"), m_beneficiaryBanknum->text().trimmed()},
            {QStringLiteral("beneficiaryBankacc"), m_beneficiaryBankacc->text().trimmed()}};
}

// The reference t is used again after the request, so the caller's object must live until the task
// has finished.
QCoro::Task<void> SendRemittanceFormController::save(const AppLocalizations &t)
{
    if (m_saving)
        co_return;
    // Checked ahead of canEdit() and m_readOnly, so a voucher open for details only takes its own
    // path and does not meet those two refusals.
    if (detailsOnly()) {
        co_await saveDetailsOnly(t);
        co_return;
    }
    if (!canEdit()) {
        _setError(t.remLocked());
        co_return;
    }
    if (m_readOnly) {
        _setError(t.bkReadonly());
        co_return;
    }
    if (const std::optional<QString> message = validate(t)) {
        _setError(*message);
        co_return;
    }
    QPointer<SendRemittanceFormController> self(this);
    // The lease stands for m_saving, which both save paths share, so no second request starts
    // while one is running.
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    m_error.clear();
    // Settled before the wait, so the choice between post and put and the steps after the answer
    // agree even if m_voucherId changes meanwhile.
    const bool creating = !m_voucherId;
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = creating ? repository->post(QStringLiteral("/remitt-sends"), body)
                            : repository->put(ApiEndpoints::remittSendById(*m_voucherId), body);
    ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // Given back by hand so that the saving state has ended before the error or the new form state
    // is announced.
    lease->release();
    if (result.isFailure()) {
        _setError(result.error().messageOr(t.homeCreateFailed()));
        co_return;
    }
    RemittScope::showSaved(t);
    if (creating) {
        // The answer may be the bare id or a record that holds it under id, and both forms are
        // tried.
        std::optional<qint64> id = systemInt(result.value());
        if (!id)
            id = systemInt(repository->asMap(result.value()).value(QStringLiteral("id")));
        if (id) {
            m_voucherId = id;
            m_number->setText(QString::number(*id));
        }
        // newDoc() also wipes the id and number just stored. Returning here skips the read-only
        // step below, so the empty form can be typed in at once.
        if (m_openNewAfterSave) {
            newDoc();
            co_return;
        }
        // Without an id the saved voucher cannot be told apart from a new one:
        // it stays read-only rather than be posted again.
        m_savedWithoutId = !id;
    }
    // An update comes straight here, whatever m_openNewAfterSave says, since that switch is read
    // only after creating.
    m_readOnly = true;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::saveDetailsOnly(const AppLocalizations &t)
{
    // A patch needs an existing voucher to address, so without an id nothing is sent.
    if (!m_voucherId)
        co_return;
    QPointer<SendRemittanceFormController> self(this);
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    m_error.clear();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::remittSendDetails(*m_voucherId);
    ApiResult<QVariant> result = co_await repository->patch(path, detailsPayload());
    if (!self)
        co_return;
    lease->release();
    // After a failure m_readOnly and the typed texts stay as they are, so the user can try again.
    if (result.isFailure()) {
        _setError(result.error().messageOr(t.homeCreateFailed()));
        co_return;
    }
    RemittScope::showSaved(t);
    m_readOnly = true;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::deleteRecord(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    QPointer<SendRemittanceFormController> self(this);
    // Taken before the question is asked, so a second delete cannot start while the dialog is
    // open. It is not given back by hand and ends with the coroutine.
    auto lease = BusyLease::take(this, m_deleting);
    if (!lease)
        co_return;
    // Copied before the question, so the voucher asked about is the one deleted even if another is
    // loaded in the meantime.
    const qint64 id = *m_voucherId;
    const bool yes = co_await RemittScope::confirmAction(t.confirm(), t.remDeleteConfirm());
    if (!self || !yes)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->delete_(ApiEndpoints::remittSendById(id));
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(t.remDeleted(), SnackBarType::success);
    // Forgets the deleted id, so a later save creates a new voucher instead of updating one that
    // is gone.
    newDoc();
}

void SendRemittanceFormController::onCustomerChanged(std::optional<qint64> id)
{
    m_debitAid = id;
    // The remitter is filled only while it is blank, so a typed name survives a change of
    // customer.
    if (const std::optional<DebtorsLookupItem> item = RemittScope::findLookup(m_customers, id);
        item && m_remitter->text().trimmed().isEmpty()) {
        // The account's name without its code.
        const qsizetype cut = item->label.indexOf(QStringLiteral(" ("));
        // A label such as Cash desk (1042) gives Cash desk; one without an opening bracket after a
        // space is used whole.
        m_remitter->setText(cut < 0 ? item->label : item->label.left(cut));
    }
    emit changed();
}

// The agent takes part in the rate lookup for both currencies, so a new agent can replace the
// rates and the sign, typed ones included.
void SendRemittanceFormController::onAgentChanged(std::optional<qint64> id)
{
    m_agentAid = id;
    applyDefaultRates();
}

void SendRemittanceFormController::onCurrencyChanged(std::optional<qint64> id)
{
    m_cry = id;
    applyDefaultRates();
}

// The defaults are applied to both sides, so changing the against currency can also overwrite a
// main rate typed by hand.
void SendRemittanceFormController::onAgainstCurrencyChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    applyDefaultRates();
}

// Leaves the rates alone and affects only the totals. A later agent or currency change may replace
// this choice with the sign of the default row.
void SendRemittanceFormController::onSignChanged(int sign)
{
    m_sign = sign;
    _recomputeTotal();
}

void SendRemittanceFormController::setCityId(qint64 id)
{
    m_cityId = id;
    emit changed();
}

// Kept as 1 or 0 because payload() sends this number as isOwner.
void SendRemittanceFormController::setIsOwner(bool owner)
{
    m_isOwner = owner ? 1 : 0;
    emit changed();
}

void SendRemittanceFormController::setDate(const QString &date)
{
    m_date = date;
    emit changed();
}

void SendRemittanceFormController::setValueDate(const QString &date)
{
    m_valueDate = date;
    emit changed();
}

void SendRemittanceFormController::setOpenNewAfterSave(bool on)
{
    m_openNewAfterSave = on;
    emit changed();
}

void SendRemittanceFormController::unlock()
{
    // When editable() refuses, the call ends quietly and the voucher stays read-only.
    if (!editable())
        return;
    m_readOnly = false;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::printDoc(const AppLocalizations &t)
{
    // Printing is addressed by the saved id, so a voucher not saved yet is passed over without a
    // message.
    if (!m_voucherId)
        co_return;
    co_await RemittChrome::printDoc(t, ApiEndpoints::remittSendPrint(*m_voucherId));
}

QCoro::Task<void> SendRemittanceFormController::openAttachments(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    co_await RemittChrome::openAttachments(t, *m_voucherId, kRegType);
}

QCoro::Task<void> SendRemittanceFormController::pickIdentity(const AppLocalizations &t)
{
    QPointer<SendRemittanceFormController> self(this);
    const std::optional<QVariantMap> row = co_await RemittChrome::pickIdentity(t);
    // Without a chosen row the form stays as it was.
    if (self && row)
        applyIdentityRow(*row);
}

QCoro::Task<void> SendRemittanceFormController::pickHistory(const AppLocalizations &t)
{
    QPointer<SendRemittanceFormController> self(this);
    const QVariant scope = m_debitAid ? QVariant(*m_debitAid) : QVariant();
    // The search is narrowed by the customer, if one is set, and by the beneficiary and remitter
    // as typed at this moment.
    auto picking = RemittChrome::pickRecipientHistory(t, scope, QStringLiteral("debitAid"), m_beneficiary->text(),
                                                      QStringLiteral("/remitt-sends/search/recipients"),
                                                      m_remitter->text());
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (self && row)
        applyHistoryRow(*row);
}

void SendRemittanceFormController::applyHistoryRow(const QVariantMap &row)
{
    // Each field is paired with the keys it may come under, best first: a row without beneficiary
    // but with benefName fills the field from the latter. A field for which the row has no text
    // keeps what it held.
    const QList<std::pair<TextController *, QStringList>> fills{
        {m_remitter, {QStringLiteral("remitter")}},
        {m_beneficiary, {QStringLiteral("beneficiary"), QStringLiteral("benefName"), QStringLiteral("accountHolder")}},
        {m_beneficiaryBank,
         {QStringLiteral("beneficiaryBank"), QStringLiteral("benefBankName"), QStringLiteral("bank")}},
        {m_beneficiaryBanknum,
         {QStringLiteral("beneficiaryBanknum"), QStringLiteral("benefBankAcNo"), QStringLiteral("accountNumber")}},
        {m_beneficiaryBankacc, {QStringLiteral("beneficiaryBankacc"), QStringLiteral("benefBankAcHolder")}},
        {m_phone, {QStringLiteral("phone"), QStringLiteral("benefPhone")}},
        {m_address, {QStringLiteral("address"), QStringLiteral("benefAddress")}}};
    for (const auto &[field, keys] : fills) {
        if (const std::optional<QString> text = sendFirstText(row, keys))
            field->setText(*text);
    }
    // City, identity and owner follow the same rule and change only when the row has a value.
    // Amounts, rates and currencies are not touched.
    if (const std::optional<qint64> city = systemInt(row.value(QStringLiteral("cityId"))))
        m_cityId = *city;
    if (const std::optional<qint64> identity = systemInt(row.value(QStringLiteral("identityId"))))
        m_identityId = identity;
    if (const std::optional<qint64> owner = systemInt(row.value(QStringLiteral("isOwner"))))
        m_isOwner = int(*owner);
    emit changed();
}

void SendRemittanceFormController::applyIdentityRow(const QVariantMap &row)
{
    // Taken as it comes, so a row without an id clears the earlier identity, unlike in
    // applyHistoryRow().
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    // A name in the row replaces the remitter even when one was typed, which differs from
    // onCustomerChanged(); a blank name leaves it alone.
    if (const std::optional<QString> name = sendFirstText(row, {QStringLiteral("fullName"), QStringLiteral("name")}))
        m_remitter->setText(*name);
    if (const std::optional<QString> tel = sendFirstText(row, {QStringLiteral("tel")}))
        m_phone->setText(*tel);
    emit changed();
}
