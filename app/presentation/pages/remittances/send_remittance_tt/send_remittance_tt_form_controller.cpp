/*
 * Turns a TT remittance record into editable form state, and that state back into the map that is
 * sent. applyOwnFields() or resetOwnFields() sets the state, the setters and pickers change it,
 * and body() collects it together with the base class's money payload. The texts live in m_texts
 * under the keys of remittTtTextFields(), so loading, sending and picker filling walk the same
 * table. Currency and agent changes run through applyDefaultRates() to _recomputeTotal(), which
 * emits changed(). An agent buy currency that is still empty falls back on the voucher's when the
 * payload is built.
 */
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

namespace {
// A key missing from a map gives an invalid variant and a JSON null gives a null one; both count
// as absent. A 0, a false or an empty string counts as present, so it does not trigger a fallback.
bool ttPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// The value under key, else under fallback when key is missing or null.
QVariant ttRead(const QVariantMap &map, const char *key, const char *fallback = nullptr)
{
    const QVariant value = map.value(QLatin1String(key));
    // Without a fallback key the absent value itself is returned, so the caller has to cope with
    // an invalid or null variant.
    if (ttPresent(value) || !fallback)
        return value;
    return map.value(QLatin1String(fallback));
}

// The first rate of the three that is not 0.
double ttFirstRate(double first, double second, double third)
{
    // A rate of 0 means that none is given: (0, 0, 1.5) yields 1.5, and three zeros yield 0, which
    // applyDefaultRates() treats as no rate.
    if (first != 0)
        return first;
    return second != 0 ? second : third;
}
} // namespace

// The base class is built first, so its own texts already exist when the body below puts them into
// m_texts.
SendRemittanceTtFormController::SendRemittanceTtFormController(std::optional<qint64> initialNumber, QObject *parent)
    : RemittVoucherController(rmVoucherKind(kRegType, QStringLiteral("sendRemittanceTt"),
                                            QStringLiteral("/remitt-send-tts"), &ApiEndpoints::remittSendTtById,
                                            QStringLiteral("SendRemittanceTt")),
                              initialNumber, parent)
    , m_settlement(new RemittSettlementDetailObs(this))
    , m_agentBuyAmount(new TextController(this))
    , m_agentBuyRate(new TextController(this))
    , m_agentBuyAgainstBaseRate(new TextController(this))
    , m_agentBuyCharge(new TextController(this))
{
    // The frame already holds these texts; the voucher uses them under its own keys.
    const QHash<QByteArray, TextController *> shared{{"remitter", m_remitter},
                                                     {"benefName", m_beneficiary},
                                                     {"benefPhone", m_phone},
                                                     {"benefAddress", m_address},
                                                     {"refrence", m_refrence}};
    // A row whose key is in shared reuses the frame's text, and the others get a new one. With a
    // second text for the remitter, say, what the frame shows and what body() sends could drift
    // apart.
    for (const RemittTtTextField &field : remittTtTextFields()) {
        const QByteArray key(field.key);
        m_texts.insert(key, shared.value(key, nullptr) ? shared.value(key) : new TextController(this));
    }
}

// Compares keys by content, so a string literal works as well as field.key. An unknown key gives a
// null pointer, and the callers here use the result at once, so the key must be a row of the
// table.
TextController *SendRemittanceTtFormController::text(const char *key) const
{
    return m_texts.value(QByteArray(key));
}

QString SendRemittanceTtFormController::printPath(qint64) const
{
    // The TT voucher has no printable page.
    return {};
}

QString SendRemittanceTtFormController::moneyBlockKey() const
{
    // The same key under which body() files the money block; the two have to stay equal for a
    // saved voucher to load again.
    return QStringLiteral("saleVoucher");
}

QString SendRemittanceTtFormController::baseRateKey() const
{
    return QStringLiteral("againstBaseRate");
}

QString SendRemittanceTtFormController::dateFallbackKey() const
{
    // Only date and datetime carry the date of this voucher.
    return QStringLiteral("datetime");
}

QString SendRemittanceTtFormController::lockedMessage() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // Names the reason why canEdit() is false: the lock wins when both apply, and any other case
    // is taken as paid.
    return m_locked == 1 ? t.remLocked() : t.remPaidBanner();
}

QCoro::Task<std::function<void()>> SendRemittanceTtFormController::loadExtraLookups()
{
    // QCoro tasks start running when they are created, so creating both before the first co_await
    // lets the two loads overlap instead of running one after the other.
    QCoro::Task<QList<LookupItem>> customers = RemittScope::loadCustomers();
    QCoro::Task<QList<LookupItem>> countries = RemittChrome::loadCountries();
    QList<LookupItem> customerItems = co_await std::move(customers);
    QList<LookupItem> countryItems = co_await std::move(countries);
    // Stored by the caller only while this controller lives.
    co_return [this, customerItems = std::move(customerItems), countryItems = std::move(countryItems)]() mutable {
        // The captured lists are moved out, which is why the lambda is mutable and why it should
        // run only once: a second call would store emptied lists.
        m_customers = std::move(customerItems);
        m_countries = std::move(countryItems);
    };
}

// Looks up a rate row for each chosen currency together with the agent, so it has to run again
// whenever one of the three changes. The currency prefers the sell rate and the against currency
// the buy rate, each with the mid rate next. Where no currency or no row is found, the present
// texts stay.
void SendRemittanceTtFormController::applyDefaultRates()
{
    if (m_cry) {
        if (const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_cry, m_agentAid)) {
            const double rate = ttFirstRate(row->sellRate, row->midRate, row->buyRate);
            // With all three rates 0, the text already in the field is kept, but the row's sign
            // below is still taken over.
            if (rate != 0)
                m_rate->setText(remRateText(rate));
            m_sign = row->sign;
        }
    }
    if (m_againstCry) {
        if (const std::optional<RemittDefaultRate> row =
                RemittScope::findRate(m_defaultRates, *m_againstCry, m_agentAid)) {
            const double rate = ttFirstRate(row->buyRate, row->midRate, row->sellRate);
            // Without a rate of its own, the against currency takes the text of m_rate, which the
            // block above may just have set, so the order of the two blocks matters.
            if (rate != 0)
                m_againstBaseRate->setText(remRateText(rate));
            else if (!m_rate->text().trimmed().isEmpty())
                m_againstBaseRate->setText(m_rate->text());
        }
    }
    // Runs even if no rate was found, because this call also emits changed() for the currency and
    // agent handlers.
    _recomputeTotal();
}

// Derives the two sums from the texts, reading an empty or unreadable text as 0. With amount 100,
// no rate, charge 5 and commission 2, the base is 100, the total 107 and the target 103: the
// commission adds to the total but lowers the target.
void SendRemittanceTtFormController::_recomputeTotal()
{
    const double amount = readAmountValue(m_amount->text()).value_or(0.0);
    const double rate = readAmountValue(m_rate->text()).value_or(0.0);
    const double charge = readAmountValue(m_charge->text()).value_or(0.0);
    const double commission = readAmountValue(m_commission->text()).value_or(0.0);
    // A rate of 0 means no conversion, so the amount counts as it is and amountToBase() never gets
    // a zero rate to divide by.
    const double base = rate == 0 ? amount : amountToBase(m_sign, amount, rate);
    m_total = base + charge + commission;
    m_target = base + charge - commission;
    emit changed();
}

// Overwrites the dependent currencies even when they are set, unlike onCurrencyChanged(), which
// fills only empty ones. The charge currency follows the against currency, while the agent's
// charge currency follows the main one.
void SendRemittanceTtFormController::followNewCurrencies()
{
    m_agentBuyCry = m_cry;
    m_agentBuyAgainstCry = m_againstCry;
    m_agentBuyChargeCry = m_cry;
    m_chargeCry = m_againstCry;
}

// Seeds the agent buy currencies only while they are empty. Changing from none to 3 sets them to 3
// as well; a later change to 5 leaves them at 3.
void SendRemittanceTtFormController::onCurrencyChanged(std::optional<qint64> id)
{
    m_cry = id;
    if (!m_agentBuyCry)
        m_agentBuyCry = id;
    if (!m_agentBuyChargeCry)
        m_agentBuyChargeCry = id;
    applyDefaultRates();
}

void SendRemittanceTtFormController::onAgainstCurrencyChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    // m_chargeCry is not seeded here: while it is empty, body() sends the against currency in its
    // place.
    if (!m_agentBuyAgainstCry)
        m_agentBuyAgainstCry = id;
    applyDefaultRates();
}

// Loads the fields that this voucher adds to the frame. m_cry and m_againstCry must already hold
// the record's currencies, because the charge currency and the agent buy block fall back on them.
void SendRemittanceTtFormController::applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock)
{
    m_aid = systemInt(record.value(QStringLiteral("aid")));
    // Each row is set, even if the record lacks both of its keys, so that no text of a record
    // shown before stays behind.
    for (const RemittTtTextField &field : remittTtTextFields())
        text(field.key)->setText(systemStr(ttRead(record, field.key, field.fallbackKey)));
    m_benefCityId = systemInt(record.value(QStringLiteral("benefCityId")));
    m_nationality = systemInt(ttRead(record, "nationality", "nationalityId"));
    m_idType = int(systemInt(record.value(QStringLiteral("idType"))).value_or(0));
    // A flag the record leaves out (or sends as null) is on.
    const auto flag = [&record](const char *key) {
        const QVariant value = record.value(QLatin1String(key));
        return ttPresent(value) ? systemBool(value) : true;
    };
    m_isPayable = flag("isPayable");
    m_agentChanged = flag("agentChanged");
    // A missing value becomes 1, the same default as in resetOwnFields(), while a 0 in the record
    // stays 0.
    m_isOwner = int(systemInt(record.value(QStringLiteral("isOwner"))).value_or(1));
    m_payGenSanad = systemInt(record.value(QStringLiteral("payGenSanad")));

    // Older records keep the commission as the money block's discount.
    if (!ttPresent(moneyBlock.value(QStringLiteral("commission")))) {
        const QVariant discount = moneyBlock.value(QStringLiteral("discountRc"));
        // If neither key is present, the commission text is left as it stands.
        if (ttPresent(discount))
            m_commission->setText(plainNumberOfServer(discount));
    }
    // The charge currency is looked for in the money block, then in the record itself, and last
    // comes the against currency.
    QVariant chargeCry = moneyBlock.value(QStringLiteral("chargeCry"));
    if (!ttPresent(chargeCry))
        chargeCry = record.value(QStringLiteral("chargeCry"));
    m_chargeCry = systemInt(chargeCry);
    if (!m_chargeCry)
        m_chargeCry = m_againstCry;

    QVariant detail = moneyBlock.value(QStringLiteral("paymentReceiveDetail"));
    // Anything but a map in the money block sends the search to the record. If that holds no map
    // either, toMap() gives an empty one and the settlement is read from that.
    if (detail.typeId() != QMetaType::QVariantMap)
        detail = record.value(QStringLiteral("paymentReceiveDetail"));
    m_settlement->value = RemittSettlementDetail::fromJson(detail.toMap(), false);
    m_settlement->refresh();

    applyAgentBuyBlock(record.value(QStringLiteral("agentBuyVoucher")));
}

// Fills the agent buy fields from the block, or sets them back if the record has none. Each branch
// writes all eight fields, so nothing of an earlier record survives.
void SendRemittanceTtFormController::applyAgentBuyBlock(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        for (TextController *field : {m_agentBuyAmount, m_agentBuyRate, m_agentBuyAgainstBaseRate, m_agentBuyCharge})
            field->clear();
        m_agentBuySign = 0;
        // The currencies start from the voucher's own rather than empty, ready for an agent
        // purchase to be typed in.
        m_agentBuyCry = m_cry;
        m_agentBuyAgainstCry = m_againstCry;
        m_agentBuyChargeCry = m_cry;
        return;
    }
    const QVariantMap block = value.toMap();
    m_agentBuyAmount->setText(plainNumberOfServer(block.value(QStringLiteral("amount"))));
    m_agentBuySign = int(systemInt(block.value(QStringLiteral("sign"))).value_or(0));
    m_agentBuyRate->setText(plainNumberOfServer(block.value(QStringLiteral("rate"))));
    m_agentBuyCry = systemInt(block.value(QStringLiteral("cry")));
    if (!m_agentBuyCry)
        m_agentBuyCry = m_cry;
    m_agentBuyAgainstCry = systemInt(block.value(QStringLiteral("againstCry")));
    if (!m_agentBuyAgainstCry)
        m_agentBuyAgainstCry = m_againstCry;
    m_agentBuyAgainstBaseRate->setText(plainNumberOfServer(block.value(QStringLiteral("againstBaseRate"))));
    m_agentBuyCharge->setText(plainNumberOfServer(block.value(QStringLiteral("charge"))));
    m_agentBuyChargeCry = systemInt(block.value(QStringLiteral("chargeCry")));
    // The fallback is the agent's currency, resolved just above, and not directly the voucher's:
    // with cry 4 in the block, no chargeCry and a voucher currency of 2, the result is 4.
    if (!m_agentBuyChargeCry)
        m_agentBuyChargeCry = m_agentBuyCry;
}

// Brings back the defaults that the member initialisers in the header give, so the two have to be
// changed together. The customer and country lists stay, as they do not belong to one voucher.
void SendRemittanceTtFormController::resetOwnFields()
{
    m_aid.reset();
    m_benefCityId.reset();
    m_nationality.reset();
    m_payGenSanad.reset();
    m_idType = 0;
    m_isPayable = true;
    m_isOwner = 1;
    m_agentChanged = true;
    // This also clears the frame's texts that m_texts shares, such as the remitter. The as_const
    // keeps the loop from detaching the hash.
    for (TextController *field : std::as_const(m_texts))
        field->clear();
    for (TextController *field : {m_agentBuyAmount, m_agentBuyRate, m_agentBuyAgainstBaseRate, m_agentBuyCharge})
        field->clear();
    m_agentBuySign = 0;
    m_chargeCry.reset();
    m_agentBuyCry.reset();
    m_agentBuyAgainstCry.reset();
    m_agentBuyChargeCry.reset();
    m_settlement->value.clear();
    m_settlement->refresh();
    m_target = 0;
}

// Returns the label of the missing field, or nullopt if there is nothing to report. Only an empty
// customer is refused here; an id of 0 counts as chosen.
std::optional<QString> SendRemittanceTtFormController::validateOwnFields(const AppLocalizations &t) const
{
    if (!m_aid)
        return t.homeCustomer();
    return std::nullopt;
}

// Builds the whole map to send from the current state, without changing it. Optional parts are
// left out rather than sent empty, except for the customer and the texts marked as always sent.
QVariantMap SendRemittanceTtFormController::body() const
{
    QVariantMap out{{QStringLiteral("brid"), ServerConnection::brid()},
                    {QStringLiteral("aid"), idValue(m_aid)},
                    {QStringLiteral("idType"), m_idType},
                    {QStringLiteral("isPayable"), m_isPayable},
                    {QStringLiteral("isOwner"), m_isOwner},
                    {QStringLiteral("agentChanged"), m_agentChanged}};
    for (const RemittTtTextField &field : remittTtTextFields()) {
        const QString value = text(field.key)->text().trimmed();
        // A blank text is sent only for a row marked always; text of nothing but spaces counts as
        // blank, as it is trimmed first.
        if (field.send == RemittTtTextField::Send::always || !value.isEmpty())
            out.insert(QLatin1String(field.key), value);
    }
    const QList<std::pair<const char *, std::optional<qint64>>> ids{{"agentAid", m_agentAid},
                                                                    {"benefCityId", m_benefCityId},
                                                                    {"nationality", m_nationality},
                                                                    {"identityId", m_identityId}};
    for (const auto &[key, value] : ids) {
        if (value)
            out.insert(QLatin1String(key), *value);
    }
    // Merges the date keys into the map, replacing equal keys if there are some.
    out.insert(remDateFields(m_date));

    QVariantMap saleVoucher = moneyPayload();
    // Inserted after moneyPayload(), so this value wins if the payload already has the key.
    saleVoucher.insert(QStringLiteral("chargeCry"), idValue(m_chargeCry ? m_chargeCry : m_againstCry));
    saleVoucher.insert(QStringLiteral("paymentReceiveDetail"), m_settlement->value.toJson(false));
    out.insert(QStringLiteral("saleVoucher"), saleVoucher);
    // Both an agent and an amount above 0 are needed: with an agent but a blank amount, which
    // reads as 0, the block is left out even if a rate was typed.
    if (m_agentAid && readAmountValue(m_agentBuyAmount->text()).value_or(0.0) > 0)
        out.insert(QStringLiteral("agentBuyVoucher"), agentBuyPayload());
    return out;
}

QVariantMap SendRemittanceTtFormController::agentBuyPayload() const
{
    // Resolved first because the charge currency below falls back on it: with both agent
    // currencies empty and a voucher currency of 2, cry and chargeCry are both 2.
    const std::optional<qint64> cry = m_agentBuyCry ? m_agentBuyCry : m_cry;
    return {{QStringLiteral("amount"), readAmountValue(m_agentBuyAmount->text()).value_or(0.0)},
            {QStringLiteral("sign"), m_agentBuySign},
            {QStringLiteral("rate"), readAmount(m_agentBuyRate->text())},
            {QStringLiteral("cry"), idValue(cry)},
            {QStringLiteral("againstCry"), idValue(m_agentBuyAgainstCry ? m_agentBuyAgainstCry : m_againstCry)},
            {QStringLiteral("againstBaseRate"), readAmount(m_agentBuyAgainstBaseRate->text())},
            {QStringLiteral("charge"), readAmount(m_agentBuyCharge->text())},
            {QStringLiteral("chargeCry"), idValue(m_agentBuyChargeCry ? m_agentBuyChargeCry : cry)}};
}

// Offers the customer's account name as the remitter, but only while that text is blank, so a name
// typed or loaded earlier is kept.
void SendRemittanceTtFormController::onCustomerChanged(std::optional<qint64> id)
{
    m_aid = id;
    TextController *remitter = text("remitter");
    if (const std::optional<LookupItem> item = RemittScope::findLookup(m_customers, id);
        item && remitter->text().trimmed().isEmpty())
        remitter->setText(accountName(item->label));
    emit changed();
}

// The agent is part of the rate lookup, so the default rates are applied again; changed() is
// emitted on that path.
void SendRemittanceTtFormController::onAgentChanged(std::optional<qint64> id)
{
    m_agentAid = id;
    applyDefaultRates();
}

// Adds the ids that the form's texts cannot carry. The keys must match those in
// restoreDraftChoices(), or a choice is lost on the way back.
QVariantMap SendRemittanceTtFormController::draftChoices() const
{
    return {{QStringLiteral("customer"), VoucherDraft::idValue(m_aid)},
            {QStringLiteral("benefCity"), VoucherDraft::idValue(m_benefCityId)},
            {QStringLiteral("nationality"), VoucherDraft::idValue(m_nationality)}};
}

// Does not emit changed(); the caller has to see to the redraw.
void SendRemittanceTtFormController::restoreDraftChoices(const QVariantMap &values)
{
    m_aid = VoucherDraft::idOf(values, QStringLiteral("customer"));
    m_benefCityId = VoucherDraft::idOf(values, QStringLiteral("benefCity"));
    m_nationality = VoucherDraft::idOf(values, QStringLiteral("nationality"));
}

void SendRemittanceTtFormController::setBenefCityId(std::optional<qint64> id)
{
    m_benefCityId = id;
    emit changed();
}

void SendRemittanceTtFormController::setNationality(std::optional<qint64> id)
{
    m_nationality = id;
    emit changed();
}

void SendRemittanceTtFormController::setIdType(int type)
{
    m_idType = type;
    emit changed();
}

// An empty id is allowed and makes body() send the against currency.
void SendRemittanceTtFormController::setChargeCry(std::optional<qint64> id)
{
    m_chargeCry = id;
    emit changed();
}

void SendRemittanceTtFormController::setIsPayable(bool on)
{
    m_isPayable = on;
    emit changed();
}

void SendRemittanceTtFormController::setIsOwner(bool owner)
{
    m_isOwner = owner ? 1 : 0;
    emit changed();
}

void SendRemittanceTtFormController::setAgentChanged(bool on)
{
    m_agentChanged = on;
    emit changed();
}

// The value is stored unchecked; the form offers 0 for multiply and 1 for divide.
void SendRemittanceTtFormController::setAgentBuySign(int sign)
{
    m_agentBuySign = sign;
    emit changed();
}

void SendRemittanceTtFormController::setAgentBuyCry(std::optional<qint64> id)
{
    m_agentBuyCry = id;
    emit changed();
}

void SendRemittanceTtFormController::setAgentBuyAgainstCry(std::optional<qint64> id)
{
    m_agentBuyAgainstCry = id;
    emit changed();
}

void SendRemittanceTtFormController::setAgentBuyChargeCry(std::optional<qint64> id)
{
    m_agentBuyChargeCry = id;
    emit changed();
}

// The controller can be destroyed while the picker is open, so self is tested after the co_await,
// before a member is touched. No choice or an empty one leaves the text as it was.
QCoro::Task<void> SendRemittanceTtFormController::pickOrigin(const AppLocalizations &t)
{
    QPointer<SendRemittanceTtFormController> self(this);
    QCoro::Task<std::optional<QString>> picking = RemittChrome::pickOrigin(t);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (self && chosen && !chosen->isEmpty())
        text("fundSource")->setText(*chosen);
}

QCoro::Task<void> SendRemittanceTtFormController::pickPurpose(const AppLocalizations &t)
{
    QPointer<SendRemittanceTtFormController> self(this);
    QCoro::Task<std::optional<QString>> picking = RemittChrome::pickPurpose(t);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (self && chosen && !chosen->isEmpty())
        text("reasons")->setText(*chosen);
}

// The customer, beneficiary and remitter are read before the wait, so the search uses what the
// form held when the picker was opened.
QCoro::Task<void> SendRemittanceTtFormController::pickHistory(const AppLocalizations &t)
{
    QPointer<SendRemittanceTtFormController> self(this);
    auto picking = RemittChrome::pickRecipientHistory(t, idValue(m_aid), QStringLiteral("aid"),
                                                      text("benefName")->text(),
                                                      QStringLiteral("/remitt-send-tts/search/recipients"),
                                                      text("remitter")->text());
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (self && row)
        applyHistoryRow(*row);
}

// The member pointer selects which key column of the table to read, so one loop serves both the
// history and the identity picker. A text for which the row gives no value keeps its content.
void SendRemittanceTtFormController::fillTexts(const QVariantMap &row,
                                                std::array<const char *, 2> RemittTtTextField::*keys)
{
    for (const RemittTtTextField &field : remittTtTextFields()) {
        QStringList names;
        for (const char *key : field.*keys) {
            // A column has room for two keys and an unused place is null; a table row without a
            // key in this column is skipped below.
            if (key)
                names << QLatin1String(key);
        }
        if (names.isEmpty())
            continue;
        if (const std::optional<QString> value = firstText(row, names))
            text(field.key)->setText(*value);
    }
}

// Takes over only what the history row contains: a row without a city or an identity leaves the
// present ones alone.
void SendRemittanceTtFormController::applyHistoryRow(const QVariantMap &row)
{
    fillTexts(row, &RemittTtTextField::historyKeys);
    if (const std::optional<qint64> city = systemInt(ttRead(row, "benefCityId", "cityId")))
        m_benefCityId = city;
    if (const std::optional<qint64> identity = systemInt(row.value(QStringLiteral("identityId"))))
        m_identityId = identity;
    emit changed();
}

void SendRemittanceTtFormController::applyIdentityRow(const QVariantMap &row)
{
    // Set without a condition, unlike in applyHistoryRow(): a picked row without an id clears the
    // earlier link instead of leaving it on another identity's texts.
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    fillTexts(row, &RemittTtTextField::identityKeys);
    if (const std::optional<qint64> type = systemInt(row.value(QStringLiteral("idType"))))
        m_idType = int(*type);
    if (const std::optional<qint64> country = systemInt(ttRead(row, "nationality", "nationalityId")))
        m_nationality = country;
    emit changed();
}

// Appends the four agent buy figures to the frame's list, so that they get the same treatment as
// its own numbers.
QList<VoucherFormController::NumberField> SendRemittanceTtFormController::numberFields() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<NumberField> fields = RemittVoucherController::numberFields();
    fields << NumberField{t.homeAmount(), m_agentBuyAmount} << NumberField{t.homeRate(), m_agentBuyRate}
           << NumberField{t.remAgainstBaseRate(), m_agentBuyAgainstBaseRate}
           << NumberField{t.remCharge(), m_agentBuyCharge};
    return fields;
}
