/*
 * Loads, edits, saves and deletes one received remittance for a form. onInit starts _bootstrap,
 * which fetches the lookup lists and then opens a given voucher or fills in defaults for a new
 * one. A loaded record passes through _applyRecord into the text controllers and members, and save
 * sends them back through validate and payload. m_voucherId decides between creating and updating,
 * while canEdit and m_readOnly gate saving. Coroutines check a QPointer after an await before
 * touching members, and the tickets of m_docLoad and m_lastNumber drop answers that a newer action
 * has overtaken.
 */
#include "presentation/pages/remittances/receive_remittance/receive_remittance_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcReceiveRemittance, "norvalt.remittances.receive")

namespace {
// Tries the keys in order and returns the first non-empty text, so a blank value falls through to
// the next key. Nullopt tells the caller to leave its field alone.
std::optional<QString> receiveFirstText(const QVariantMap &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString text = systemStr(row.value(key));
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

// Cuts a timestamp down to its leading date: a text of 19 characters keeps its first 10. Shorter
// text gives nullopt so the caller can pick a fallback; the characters themselves are not checked.
std::optional<QString> receiveDatePart(const QVariant &value)
{
    const QString text = systemStr(value);
    if (text.size() < 10)
        return std::nullopt;
    return text.left(10);
}

// The first rate of the row that is not 0, buy first.
double receiveRowRate(const RemittDefaultRate &row)
{
    if (row.buyRate != 0)
        return row.buyRate;
    if (row.midRate != 0)
        return row.midRate;
    // With buy 0, mid 0 and sell 1.25 the result is 1.25. If all three are 0 the result is 0,
    // which applyDefaultRates takes as no default.
    return row.sellRate;
}
} // namespace

// Creates the text controllers with this object as their parent. Nothing is fetched until onInit
// runs.
ReceiveRemittanceFormController::ReceiveRemittanceFormController(std::optional<qint64> initialNumber,
                                                                 QObject *parent)
    : PageController(parent)
    , m_initialNumber(initialNumber)
    , m_number(new TextController(this))
    , m_remitId(new TextController(this))
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_refrence(new TextController(this))
    , m_phone(new TextController(this))
    , m_address(new TextController(this))
    , m_remitterPhone(new TextController(this))
    , m_remitterAddress(new TextController(this))
    , m_postCode(new TextController(this))
    , m_remitterPostCode(new TextController(this))
    , m_moreInfo(new TextController(this))
    , m_reasons(new TextController(this))
    , m_amount(new TextController(this))
    , m_rate(new TextController(this))
    , m_againstBaseRate(new TextController(this))
    , m_charge(new TextController(this))
    , m_commission(new TextController(this))
{
}

void ReceiveRemittanceFormController::onInit()
{
    m_date = remToday();
    m_valueDate = m_date;
    // Connected before _bootstrap so that texts filled in by loading also update the total. The
    // against base rate is left out because the total does not use it.
    for (TextController *field : {m_amount, m_rate, m_charge, m_commission})
        connect(field, &TextController::textChanged, this, [this] { _recomputeTotal(); });
    fireAndForget(_bootstrap());
}

// Answers still on their way must not change a closed form, so both kinds of pending ticket are
// made stale.
void ReceiveRemittanceFormController::onClose()
{
    m_docLoad.invalidate();
    m_lastNumber.invalidate();
}

bool ReceiveRemittanceFormController::canEdit() const
{
    if (m_locked == 1 || m_sold == 1)
        return false;
    // A missing payGenSanad counts as 0 and leaves the voucher editable; a value other than 0
    // blocks editing.
    return m_payGenSanad.value_or(0) == 0;
}

void ReceiveRemittanceFormController::_setError(const QString &error)
{
    m_error = error;
    emit changed();
}

QCoro::Task<void> ReceiveRemittanceFormController::_bootstrap()
{
    QPointer<ReceiveRemittanceFormController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        // The four loads are created before the first await so they can overlap instead of running
        // one after another.
        auto currencies = RemittScope::loadCurrencies();
        auto agents = RemittScope::loadAgents();
        auto rates = RemittScope::loadDefaultRates();
        auto cities = RemittScope::loadCities();
        QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
        QList<DebtorsLookupItem> agentItems = co_await std::move(agents);
        QList<RemittDefaultRate> rateRows = co_await std::move(rates);
        QList<DebtorsLookupItem> cityItems = co_await std::move(cities);
        // Results wait in locals until this check passes. If one load throws, none of the four
        // member lists is replaced.
        if (!self)
            co_return;
        m_currencies = std::move(currencyItems);
        m_agents = std::move(agentItems);
        m_defaultRates = std::move(rateRows);
        m_cities = std::move(cityItems);

        // A number given to the constructor wins over the one from the route arguments.
        const std::optional<qint64> toOpen = m_initialNumber ? m_initialNumber : remInitialIdArg();
        if (toOpen && *toOpen >= 1) {
            // loadDoc reads the number from this field, so it must be set first.
            m_number->setText(QString::number(*toOpen));
            co_await loadDoc();
            if (!self)
                co_return;
        } else if (!m_currencies.isEmpty()) {
            // A new voucher starts in the second listed currency against the first: with ids 1 and
            // 5, m_cry is 5 and m_againstCry is 1. A single currency serves as both.
            m_cry = m_currencies.size() >= 2 ? m_currencies.at(1).id : m_currencies.at(0).id;
            m_againstCry = m_currencies.at(0).id;
            applyDefaultRates();
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCWarning(lcReceiveRemittance).noquote() << "ReceiveRemittance bootstrap failed: " << e.what();
        m_error = QString::fromUtf8(e.what());
    }
    // Reached after success and failure alike. An error set by the document load stays in m_error
    // and is shown with this change.
    m_loading = false;
    emit changed();
}

// Fills the rates and the sign from the default row that matches the currency and the agent. A
// non-zero default replaces typed text, while a missing row leaves its field as it was.
void ReceiveRemittanceFormController::applyDefaultRates()
{
    if (m_cry) {
        if (const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_cry, m_agentAid)) {
            const double rate = receiveRowRate(*row);
            if (rate != 0)
                m_rate->setText(remRateText(rate));
            // The sign is taken even when the row has no usable rate.
            m_sign = row->sign;
        }
    }
    if (m_againstCry) {
        if (const std::optional<RemittDefaultRate> row =
                RemittScope::findRate(m_defaultRates, *m_againstCry, m_agentAid)) {
            // When the row has no rate of its own, the against base rate copies the main rate,
            // which was filled in above for that reason.
            const double rate = receiveRowRate(*row);
            if (rate != 0)
                m_againstBaseRate->setText(remRateText(rate));
            else if (!m_rate->text().trimmed().isEmpty())
                m_againstBaseRate->setText(m_rate->text());
        }
    }
    // The sign can change without a text change, so the total is computed again here. This call
    // also emits changed for the callers.
    _recomputeTotal();
}

// Adds charge and commission to the amount converted by amountToBase. It also emits changed, so
// callers that end with it need no emit of their own.
void ReceiveRemittanceFormController::_recomputeTotal()
{
    const double amount = remReadDouble(m_amount->text());
    const double rate = remReadDouble(m_rate->text());
    // With a rate of 0 the amount is taken unconverted: amount 100, charge 5 and commission 2 give
    // a total of 107.
    const double base = rate == 0 ? amount : amountToBase(m_sign, amount, rate);
    m_total = base + remReadDouble(m_charge->text()) + remReadDouble(m_commission->text());
    emit changed();
}

// Accepts a bare number or an object holding lastNumber or number, in that order. A last number of
// 41 proposes 42, and an answer without a number proposes 1.
qint64 ReceiveRemittanceFormController::nextRemitNumber(const QVariant &body)
{
    std::optional<qint64> last = systemInt(body);
    if (!last) {
        const QVariantMap map = ExchangeScope::system()->asMap(body);
        last = systemInt(map.value(QStringLiteral("lastNumber")));
        if (!last)
            last = systemInt(map.value(QStringLiteral("number")));
    }
    return last.value_or(0) + 1;
}

// Applies the agent's default rates at once, then asks for the agent's last number to propose the
// next one. A failed request leaves the remittance number as it is.
QCoro::Task<void> ReceiveRemittanceFormController::onAgentChanged(std::optional<qint64> agentAid)
{
    m_agentAid = agentAid;
    applyDefaultRates();
    // Only a new voucher with an agent gets a proposed number; a stored voucher keeps its own.
    if (!agentAid || m_voucherId)
        co_return;
    QPointer<ReceiveRemittanceFormController> self(this);
    const LatestAnswer::Ticket ticket = m_lastNumber.next();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap query{{QStringLiteral("agentAid"), *agentAid}};
    ApiResult<QVariant> result =
        co_await repository->get(QStringLiteral("/remitt-receives/last-number/of-agent"), query);
    // Another agent's number, or one for a voucher no longer new, is not proposed.
    if (!self || !m_lastNumber.isLatest(ticket) || m_agentAid != agentAid || m_voucherId || result.isFailure())
        co_return;
    m_remitId->setText(QString::number(nextRemitNumber(result.value())));
    emit changed();
}

// Reads the number typed into the form and fetches that voucher. Text that is not wholly a number,
// such as 12a, and numbers below 1 only show a hint and leave the form unchanged.
QCoro::Task<void> ReceiveRemittanceFormController::loadDoc()
{
    bool ok = false;
    const qint64 number = m_number->text().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    co_await _fetchDoc(number);
}

QCoro::Task<void> ReceiveRemittanceFormController::_fetchDoc(qint64 number)
{
    QPointer<ReceiveRemittanceFormController> self(this);
    // Each fetch takes a new ticket, so when two overlap only the later one may fill the form.
    const LatestAnswer::Ticket ticket = m_docLoad.next();
    m_loadingDoc = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->get(ApiEndpoints::remittReceiveById(number));
    // An overtaken fetch leaves m_loadingDoc alone too, because the flag now belongs to the newer
    // fetch or was reset by newDoc.
    if (!self || !m_docLoad.isLatest(ticket))
        co_return;
    m_loadingDoc = false;
    if (result.isFailure())
        m_error = result.error().messageOr(QStringLiteral("Load failed"));
    else
        _applyRecord(repository->asMap(result.value()));
    emit changed();
}

// Replaces the form's content with a stored record and leaves it read-only. Money values come from
// the nested buyVoucher block where present, otherwise from the record itself.
void ReceiveRemittanceFormController::_applyRecord(const QVariantMap &record)
{
    // A number proposal still pending for the previous content must not overwrite the loaded
    // remitId.
    m_lastNumber.invalidate();
    m_savedWithoutId = false;
    m_voucherId = systemInt(systemFirstPresent(record, {QStringLiteral("id"), QStringLiteral("number")}));
    if (m_voucherId)
        m_number->setText(QString::number(*m_voucherId));
    m_agentAid = systemInt(record.value(QStringLiteral("agentAid")));
    // Each of these fields is set without first checking that the key exists, so no text of the
    // previously shown voucher is skipped over.
    const QList<std::pair<const char *, TextController *>> texts{
        {"remitId", m_remitId},           {"remitter", m_remitter},
        {"beneficiary", m_beneficiary},   {"refrence", m_refrence},
        {"phone", m_phone},               {"address", m_address},
        {"remitterPhone", m_remitterPhone}, {"remitterAddress", m_remitterAddress},
        {"postCode", m_postCode},         {"remitterPostCode", m_remitterPostCode},
        {"moreInfo", m_moreInfo},         {"reasons", m_reasons}};
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));
    m_cityId = systemInt(record.value(QStringLiteral("cityId")));
    m_remitterCityId = systemInt(record.value(QStringLiteral("remitterCityId")));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    // Missing locked and sold flags count as 0, which canEdit treats as open.
    m_locked = int(systemInt(record.value(QStringLiteral("locked"))).value_or(0));
    m_sold = int(systemInt(record.value(QStringLiteral("sold"))).value_or(0));
    m_payGenSanad = systemInt(record.value(QStringLiteral("payGenSanad")));

    const QVariant buyVoucher = record.value(QStringLiteral("buyVoucher"));
    const QVariantMap block = buyVoucher.typeId() == QMetaType::QVariantMap ? buyVoucher.toMap() : record;
    // The fallback works key by key: a block that has an amount but a null charge still takes the
    // charge from the outer record.
    const auto money = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        const QVariant value = block.value(name);
        return value.isValid() && !value.isNull() ? value : record.value(name);
    };
    m_cry = systemInt(money("cry"));
    m_againstCry = systemInt(money("againstCry"));
    m_sign = int(systemInt(money("sign")).value_or(0));
    m_amount->setText(systemStr(money("amount")));
    m_rate->setText(systemStr(money("rate")));
    const QString baseRate = systemStr(money("baseBaseRate"));
    // Needs m_rate to be filled already: without a stored base rate, a rate of 1.25 is shown in
    // both fields.
    m_againstBaseRate->setText(baseRate.isEmpty() ? m_rate->text() : baseRate);
    m_charge->setText(systemStr(money("charge")));
    m_commission->setText(systemStr(money("commission")));

    // The first present of the three keys is used, and today replaces a value too short to hold a
    // date.
    m_date = receiveDatePart(systemFirstPresent(
                                 record, {QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("valueDate")}))
                 .value_or(remToday());
    // Falls back to m_date, so m_date has to be settled first.
    m_valueDate = receiveDatePart(record.value(QStringLiteral("valueDate"))).value_or(m_date);
    // A loaded voucher must go through unlock before save accepts it.
    m_readOnly = true;
    _recomputeTotal();
}

// Resets the form to an empty, editable voucher but keeps the loaded lists and the
// open-new-after-save choice. It also runs after a delete and, if that choice is on, after a
// create.
void ReceiveRemittanceFormController::newDoc()
{
    m_docLoad.invalidate();
    m_lastNumber.invalidate();
    // The overtaken fetch returns without clearing this flag, so it is cleared here.
    m_loadingDoc = false;
    m_savedWithoutId = false;
    m_voucherId.reset();
    m_number->clear();
    m_agentAid.reset();
    m_cityId.reset();
    m_remitterCityId.reset();
    m_identityId.reset();
    m_payGenSanad.reset();
    m_locked = 0;
    m_sold = 0;
    // The same choice as in _bootstrap, except that an empty currency list leaves both currencies
    // unset.
    m_cry = m_currencies.size() >= 2 ? std::optional<qint64>(m_currencies.at(1).id)
            : m_currencies.isEmpty() ? std::nullopt
                                     : std::optional<qint64>(m_currencies.at(0).id);
    m_againstCry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.at(0).id);
    m_sign = 0;
    m_date = remToday();
    m_valueDate = m_date;
    m_readOnly = false;
    for (TextController *field :
         {m_remitId, m_remitter, m_beneficiary, m_refrence, m_phone, m_address, m_remitterPhone, m_remitterAddress,
          m_postCode, m_remitterPostCode, m_moreInfo, m_reasons, m_amount, m_rate, m_againstBaseRate, m_charge,
          m_commission})
        field->clear();
    m_total = 0;
    m_error.clear();
    // Must follow the clearing loop, which would otherwise wipe the default rates. The agent is
    // already unset, so the lookup runs without one. It also emits changed.
    applyDefaultRates();
}

// Returns the label of the first missing entry, which save shows as the error, or nullopt when all
// are present. The against base rate is not required because payload can fill it from the rate.
std::optional<QString> ReceiveRemittanceFormController::validate(const AppLocalizations &t) const
{
    const auto blank = [](TextController *field) { return field->text().trimmed().isEmpty(); };
    if (!m_agentAid)
        return t.remAgent();
    if (blank(m_remitId))
        return t.remRemitId();
    if (blank(m_remitter))
        return t.homeRemitter();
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

// Builds the body shared by create and update. The main texts are sent even when empty, while
// blank optional texts and unset city and identity ids are left out.
QVariantMap ReceiveRemittanceFormController::payload() const
{
    // An unset id becomes a null value, so its key stays in the body.
    const auto idValue = [](std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); };
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()},
                     {QStringLiteral("agentAid"), idValue(m_agentAid)},
                     {QStringLiteral("remitId"), remReadNumber(m_remitId->text())},
                     {QStringLiteral("remitter"), m_remitter->text().trimmed()},
                     {QStringLiteral("beneficiary"), m_beneficiary->text().trimmed()},
                     {QStringLiteral("refrence"), m_refrence->text().trimmed()},
                     {QStringLiteral("valueDate"), m_valueDate}};
    const QList<std::pair<const char *, TextController *>> optionalTexts{
        {"phone", m_phone},
        {"address", m_address},
        {"remitterPhone", m_remitterPhone},
        {"remitterAddress", m_remitterAddress},
        {"postCode", m_postCode},
        {"remitterPostCode", m_remitterPostCode},
        {"moreInfo", m_moreInfo},
        {"reasons", m_reasons}};
    for (const auto &[key, field] : optionalTexts) {
        const QString text = field->text().trimmed();
        if (!text.isEmpty())
            body.insert(QString::fromLatin1(key), text);
    }
    if (m_cityId)
        body.insert(QStringLiteral("cityId"), *m_cityId);
    if (m_remitterCityId)
        body.insert(QStringLiteral("remitterCityId"), *m_remitterCityId);
    if (m_identityId)
        body.insert(QStringLiteral("identityId"), *m_identityId);
    // Merges the date fields into the body; a key present in both would take the value from the
    // merged map.
    body.insert(remDateFields(m_date));
    const QVariant rate = remReadNumber(m_rate->text());
    QVariant baseRate = remReadNumber(m_againstBaseRate->text());
    // A base rate that reads as 0 is replaced by the rate: with rate 1.25 and no base rate,
    // baseBaseRate is sent as 1.25.
    if (baseRate.toDouble() == 0)
        baseRate = rate;
    body.insert(QStringLiteral("buyVoucher"),
                QVariantMap{{QStringLiteral("amount"), remReadNumber(m_amount->text())},
                            {QStringLiteral("cry"), idValue(m_cry)},
                            {QStringLiteral("sign"), m_sign},
                            {QStringLiteral("rate"), rate},
                            {QStringLiteral("againstCry"), idValue(m_againstCry)},
                            {QStringLiteral("baseBaseRate"), baseRate},
                            {QStringLiteral("charge"), remReadNumber(m_charge->text())},
                            {QStringLiteral("commission"), remReadNumber(m_commission->text())}});
    return body;
}

// Checks the form, then creates or updates the voucher and leaves it read-only, or starts a new
// one. The reference t is used after the await, so it must outlive the coroutine.
QCoro::Task<void> ReceiveRemittanceFormController::save(const AppLocalizations &t)
{
    if (m_saving)
        co_return;
    // Comes before the read-only check so that a locked, sold or paid voucher reports its own
    // reason. The paid text is what remains when neither flag is 1.
    if (!canEdit()) {
        _setError(m_locked == 1 ? t.remLocked() : m_sold == 1 ? t.remSold() : t.remPaidBanner());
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
    QPointer<ReceiveRemittanceFormController> self(this);
    // The lease ties m_saving to this coroutine, and without one a second save ends here.
    auto lease = BusyLease::take(this, m_saving, [this] { emit changed(); });
    if (!lease)
        co_return;
    m_error.clear();
    // Fixed before the request, because a successful create sets m_voucherId further down.
    const bool creating = !m_voucherId;
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = creating ? repository->post(QStringLiteral("/remitt-receives"), body)
                            : repository->put(ApiEndpoints::remittReceiveById(*m_voucherId), body);
    ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    // On failure the entries and m_readOnly stay as they were, so the user can try again.
    if (result.isFailure()) {
        _setError(result.error().messageOr(t.homeCreateFailed()));
        co_return;
    }
    RemittScope::showSaved(t);
    if (creating) {
        // The answer may be the bare id or an object with an id key.
        std::optional<qint64> id = systemInt(result.value());
        if (!id)
            id = systemInt(repository->asMap(result.value()).value(QStringLiteral("id")));
        if (id) {
            m_voucherId = id;
            m_number->setText(QString::number(*id));
        }
        // Leaves before m_readOnly is set, so the fresh form stays editable. Updates do not follow
        // this path.
        if (m_openNewAfterSave) {
            newDoc();
            co_return;
        }
        // Without an id the saved voucher cannot be told apart from a new one:
        // it stays read-only rather than be posted again.
        m_savedWithoutId = !id;
    }
    m_readOnly = true;
    emit changed();
}

// Asks for confirmation, deletes the stored voucher and resets the form. An unsaved voucher has
// nothing to delete and is ignored. As in save, t must outlive the coroutine.
QCoro::Task<void> ReceiveRemittanceFormController::deleteRecord(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    QPointer<ReceiveRemittanceFormController> self(this);
    // Taken before the dialog opens, so a second call cannot open another confirmation or send
    // another delete.
    auto lease = BusyLease::take(this, m_deleting);
    if (!lease)
        co_return;
    // Copied before the first await, so the voucher deleted is the one the user was asked about
    // even if the form has since moved on.
    const qint64 id = *m_voucherId;
    const bool yes = co_await RemittScope::confirmAction(t.confirm(), t.remDeleteConfirm());
    if (!self || !yes)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->delete_(ApiEndpoints::remittReceiveById(id));
    if (!self)
        co_return;
    // The failure goes to a snack bar rather than m_error, and the form keeps its content.
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(t.remDeleted(), SnackBarType::success);
    newDoc();
}

// A new currency brings its own default rate and sign. applyDefaultRates also updates the total
// and emits changed.
void ReceiveRemittanceFormController::onCurrencyChanged(std::optional<qint64> id)
{
    m_cry = id;
    applyDefaultRates();
}

// Runs the whole default lookup again, so the main rate and sign may return to their defaults as
// well.
void ReceiveRemittanceFormController::onAgainstCurrencyChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    applyDefaultRates();
}

// The sign is no text field, so the total has to be recomputed explicitly.
void ReceiveRemittanceFormController::onSignChanged(int sign)
{
    m_sign = sign;
    _recomputeTotal();
}

// Cities play no part in the total, so announcing the change is enough.
void ReceiveRemittanceFormController::setCityId(std::optional<qint64> id)
{
    m_cityId = id;
    emit changed();
}

void ReceiveRemittanceFormController::setRemitterCityId(std::optional<qint64> id)
{
    m_remitterCityId = id;
    emit changed();
}

// Stores the text unchecked and does not move the value date, which has its own setter.
void ReceiveRemittanceFormController::setDate(const QString &date)
{
    m_date = date;
    emit changed();
}

void ReceiveRemittanceFormController::setValueDate(const QString &date)
{
    m_valueDate = date;
    emit changed();
}

// Read by save only after a create. newDoc does not reset it, so it holds for a run of vouchers.
void ReceiveRemittanceFormController::setOpenNewAfterSave(bool on)
{
    m_openNewAfterSave = on;
    emit changed();
}

// Lifts the read-only state that loading and saving set, provided editable() agrees; otherwise
// nothing changes and no signal is sent.
void ReceiveRemittanceFormController::unlock()
{
    if (!editable())
        return;
    m_readOnly = false;
    emit changed();
}

// Prints by the stored id, so the printout does not draw on unsaved entries in the form. Without
// an id it does nothing.
QCoro::Task<void> ReceiveRemittanceFormController::printDoc(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    co_await RemittChrome::printDoc(t, ApiEndpoints::remittReceivePrint(*m_voucherId));
}

QCoro::Task<void> ReceiveRemittanceFormController::openAttachments(const AppLocalizations &t)
{
    // Attachments are looked up by voucher id together with kRegType, so the voucher has to be
    // saved first.
    if (!m_voucherId)
        co_return;
    co_await RemittChrome::openAttachments(t, *m_voucherId, kRegType);
}

QCoro::Task<void> ReceiveRemittanceFormController::pickIdentity(const AppLocalizations &t)
{
    QPointer<ReceiveRemittanceFormController> self(this);
    const std::optional<QVariantMap> row = co_await RemittChrome::pickIdentity(t);
    // The form may be gone when the picker closes, and no row means nothing was picked; either way
    // the entries stay as they are.
    if (self && row)
        applyIdentityRow(*row);
}

QCoro::Task<void> ReceiveRemittanceFormController::pickHistory(const AppLocalizations &t)
{
    QPointer<ReceiveRemittanceFormController> self(this);
    // Without an agent the scope is a null value. The current beneficiary and remitter texts are
    // handed to the picker as well.
    const QVariant scope = m_agentAid ? QVariant(*m_agentAid) : QVariant();
    auto picking = RemittChrome::pickRecipientHistory(t, scope, QStringLiteral("agentAid"), m_beneficiary->text(),
                                                      QStringLiteral("/remitt-receives/search/recipients"),
                                                      m_remitter->text());
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (self && row)
        applyHistoryRow(*row);
}

// Copies the people and contact details of an earlier remittance. Blank or missing values leave
// the current entries alone, and the agent, remittance number and money fields are not touched.
void ReceiveRemittanceFormController::applyHistoryRow(const QVariantMap &row)
{
    const QList<std::pair<TextController *, QStringList>> fills{
        {m_remitter, {QStringLiteral("remitter")}},
        {m_beneficiary, {QStringLiteral("beneficiary"), QStringLiteral("benefName")}},
        {m_phone, {QStringLiteral("phone")}},
        {m_address, {QStringLiteral("address")}},
        {m_remitterPhone, {QStringLiteral("remitterPhone")}},
        {m_remitterAddress, {QStringLiteral("remitterAddress")}}};
    // Where two keys are listed, the second counts only if the first is blank: benefName is used
    // when beneficiary is empty.
    for (const auto &[field, keys] : fills) {
        if (const std::optional<QString> text = receiveFirstText(row, keys))
            field->setText(*text);
    }
    if (const std::optional<qint64> city = systemInt(row.value(QStringLiteral("cityId"))))
        m_cityId = city;
    if (const std::optional<qint64> identity = systemInt(row.value(QStringLiteral("identityId"))))
        m_identityId = identity;
    emit changed();
}

// Links the picked identity. The id is replaced even when the row has none, which unsets it,
// whereas the name and telephone overwrite their fields only when not empty.
void ReceiveRemittanceFormController::applyIdentityRow(const QVariantMap &row)
{
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    if (const std::optional<QString> name =
            receiveFirstText(row, {QStringLiteral("fullName"), QStringLiteral("name")}))
        m_remitter->setText(*name);
    if (const std::optional<QString> tel = receiveFirstText(row, {QStringLiteral("tel")}))
        m_phone->setText(*tel);
    emit changed();
}
