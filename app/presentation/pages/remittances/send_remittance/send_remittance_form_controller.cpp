/*
 * Adds the sending side of a remittance to the shared voucher controller: its own fields, default
 * rates, totals and request bodies. A loaded record comes in through applyOwnFields(),
 * resetOwnFields() returns the same fields to their defaults, and body() with sendChange() carries
 * them out again. One condition, detailsOnly(), steers saveRefusal(), validate(), body() and
 * sendChange(), so a bought voucher passes through all four on the short route. Rate changes end
 * in _recomputeTotal(), which also emits changed() for the page.
 */
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

// The base receives what sets this voucher kind apart: its registration type, names, route and
// endpoint. Only the fields special to sending are created here, each with this controller as
// parent; shared ones such as the amount, rate and remitter are used below but not created here.
SendRemittanceFormController::SendRemittanceFormController(std::optional<qint64> initialNumber, QObject *parent)
    : RemittVoucherController(rmVoucherKind(kRegType, QStringLiteral("sendRemittance"), QStringLiteral("/remitt-sends"),
                                            &ApiEndpoints::remittSendById, QStringLiteral("SendRemittance")),
                              initialNumber, parent)
    , m_settlement(new RemittSettlementDetailObs(this))
    , m_byOrder(new TextController(this))
    , m_moreDesc(new TextController(this))
    , m_faxSecondId(new TextController(this))
    , m_secondId(new TextController(this))
    , m_referenceId(new TextController(this))
    , m_beneficiaryBank(new TextController(this))
    , m_beneficiaryBanknum(new TextController(this))
    , m_beneficiaryBankacc(new TextController(this))
{
}

QString SendRemittanceFormController::printPath(qint64 number) const
{
    return ApiEndpoints::remittSendPrint(number);
}

// body() nests the money fields under this same key, so the two strings have to change together.
QString SendRemittanceFormController::moneyBlockKey() const
{
    return QStringLiteral("saleVoucher");
}

QString SendRemittanceFormController::baseRateKey() const
{
    return QStringLiteral("againstBaseRate");
}

QString SendRemittanceFormController::dateFallbackKey() const
{
    return QStringLiteral("remittDate");
}

QString SendRemittanceFormController::lockedMessage() const
{
    return AppLocalizations::of().remLocked();
}

// Returns a closure instead of storing the list, because the controller may be destroyed while the
// request is pending. Nothing after the co_await reads a member; the captured pointer is used only
// when the closure runs. The closure moves its list out, so it is meant to run once.
QCoro::Task<std::function<void()>> SendRemittanceFormController::loadExtraLookups()
{
    QCoro::Task<QList<LookupItem>> loading = RemittScope::loadCustomers();
    QList<LookupItem> items = co_await std::move(loading);
    // Stored by the caller only while this controller lives.
    co_return [this, items = std::move(items)]() mutable { m_customers = std::move(items); };
}

// Fills both rates from the defaults, treating 0 as missing. The main currency tries sell, mid,
// then buy; the against currency tries buy, mid, then sell. With sell 0, mid 3.67 and buy 3.65 the
// main rate becomes 3.67, while the same row used for the against currency gives 3.65. The main
// currency must go first, because its rate is the fallback for the second.
void SendRemittanceFormController::applyDefaultRates()
{
    if (m_cry) {
        // The lookup takes the agent as well as the currency, which is why a change of agent runs
        // this method again.
        if (const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_cry, m_agentAid)) {
            double rate = row->sellRate;
            if (rate == 0)
                rate = row->midRate;
            if (rate == 0)
                rate = row->buyRate;
            if (rate != 0)
                m_rate->setText(remRateText(rate));
            // Taken from the row even when its three rates are all 0 and the rate text stays as it
            // was, so the sign used for the total can change on its own.
            m_sign = row->sign;
        }
    }
    if (m_againstCry) {
        const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_againstCry, m_agentAid);
        // Read after the block above, so a default just written to the main rate is what the
        // against rate falls back to.
        const QString rateText = m_rate->text();
        if (!row) {
            // With no row for the currency, a rate already typed is kept and only a blank field is
            // filled.
            if (m_againstBaseRate->text().trimmed().isEmpty() && !rateText.trimmed().isEmpty())
                m_againstBaseRate->setText(rateText);
        } else {
            double rate = row->buyRate;
            if (rate == 0)
                rate = row->midRate;
            if (rate == 0)
                rate = row->sellRate;
            // A row that was found replaces typed text, unlike the case without one. If its rates
            // are all 0, the main rate is copied: a typed 3.5 becomes 3.67 when the main rate
            // reads 3.67.
            if (rate != 0)
                m_againstBaseRate->setText(remRateText(rate));
            else if (!rateText.trimmed().isEmpty())
                m_againstBaseRate->setText(rateText);
        }
    }
    // Runs even when no currency is chosen, so callers can rely on one changed() signal from here.
    _recomputeTotal();
}

// Text that yields no value counts as 0, so the totals stay defined while the user is still
// typing.
void SendRemittanceFormController::_recomputeTotal()
{
    const double amount = readAmountValue(m_amount->text()).value_or(0.0);
    const double rate = readAmountValue(m_rate->text()).value_or(0.0);
    const double charge = readAmountValue(m_charge->text()).value_or(0.0);
    const double commission = readAmountValue(m_commission->text()).value_or(0.0);
    // A rate of 0 means no conversion: the amount is taken as it stands and the zero never reaches
    // amountToBase().
    const double base = rate == 0 ? amount : amountToBase(m_sign, amount, rate);
    // The charge is added to both results, while the commission raises the total and lowers the
    // target. With base 1000, charge 20 and commission 5 the total is 1025 and the target 1015, so
    // they differ by twice the commission.
    m_total = base + charge + commission;
    m_target = base + charge - commission;
    emit changed();
}

// Every field is assigned even when the record lacks its key, so nothing from the voucher shown
// before stays behind. The fallbacks for city, owner and bought state equal those in
// resetOwnFields(), and the two should be kept in step.
void SendRemittanceFormController::applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock)
{
    m_debitAid = systemInt(record.value(QStringLiteral("debitAid")));
    m_cityId = systemInt(record.value(QStringLiteral("cityId"))).value_or(kDefaultCityId);
    m_isOwner = int(systemInt(record.value(QStringLiteral("isOwner"))).value_or(1));
    // Decides, together with the lock, whether later saves send the whole voucher or only its
    // details.
    m_buyed = int(systemInt(record.value(QStringLiteral("buyed"))).value_or(0));
    const QList<std::pair<const char *, TextController *>> texts{
        {"byOrder", m_byOrder},
        {"moreDesc", m_moreDesc},
        {"faxSecondId", m_faxSecondId},
        {"secondId", m_secondId},
        {"referenceId", m_referenceId},
        {"beneficiaryBank", m_beneficiaryBank},
        {"beneficiaryBanknum", m_beneficiaryBanknum},
        {"beneficiaryBankacc", m_beneficiaryBankacc}};
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));

    // The detail inside the money block wins, and the top level of the record is tried only when
    // the block holds no map. If neither does, toMap() gives an empty map and the settlement is
    // built from that.
    QVariant detail = moneyBlock.value(QStringLiteral("paymentReceiveDetail"));
    if (detail.typeId() != QMetaType::QVariantMap)
        detail = record.value(QStringLiteral("paymentReceiveDetail"));
    // The value is replaced in place, so refresh() has to come after it, as in resetOwnFields().
    m_settlement->value = RemittSettlementDetail::fromJson(detail.toMap(), false);
    m_settlement->refresh();
}

// Emits no changed() itself, so a page learns of the reset only from a signal sent elsewhere.
void SendRemittanceFormController::resetOwnFields()
{
    m_debitAid.reset();
    m_cityId = kDefaultCityId;
    m_isOwner = 1;
    m_buyed = 0;
    for (TextController *field : {m_byOrder, m_moreDesc, m_faxSecondId, m_secondId, m_referenceId, m_beneficiaryBank,
                                  m_beneficiaryBanknum, m_beneficiaryBankacc})
        field->clear();
    m_settlement->value.clear();
    m_settlement->refresh();
    m_target = 0;
}

// Extends the base list with the fields that body() converts through readAmount(), paired with the
// labels shown for them. A further numeric field needs an entry in both places.
QList<VoucherFormController::NumberField> SendRemittanceFormController::numberFields() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<NumberField> fields = RemittVoucherController::numberFields();
    fields << QList<NumberField>{{t.remFaxNo(), m_faxSecondId}, {t.remSecondId(), m_secondId}, {t.remReferenceId(), m_referenceId}};
    return fields;
}

// Returns the label of the first missing field, or nullopt when both are present. The customer is
// tested first, so with both missing only that label comes back; a beneficiary of spaces counts as
// missing.
std::optional<QString> SendRemittanceFormController::validateOwnFields(const AppLocalizations &t) const
{
    if (!m_debitAid)
        return t.homeCustomer();
    if (m_beneficiary->text().trimmed().isEmpty())
        return t.homeBeneficiary();
    return std::nullopt;
}

std::optional<QString> SendRemittanceFormController::saveRefusal() const
{
    // The details go whether or not the voucher is still read-only.
    if (detailsOnly())
        return std::nullopt;
    return RemittVoucherController::saveRefusal();
}

// The details body carries neither customer nor money fields, so the base checks are skipped for a
// bought voucher.
std::optional<QString> SendRemittanceFormController::validate() const
{
    if (detailsOnly())
        return std::nullopt;
    return RemittVoucherController::validate();
}

// The payload is taken by value so that the coroutine frame owns it across suspension.
// detailsOnly() is evaluated again here, after body() has used it to choose the content, so the
// lock and bought flags must not change between building and sending, or the body and the route
// would no longer match.
QCoro::Task<ApiResult<QVariant>> SendRemittanceFormController::sendChange(qint64 id, QVariantMap payload)
{
    if (!detailsOnly()) {
        QCoro::Task<ApiResult<QVariant>> whole = RemittVoucherController::sendChange(id, std::move(payload));
        ApiResult<QVariant> result = co_await std::move(whole);
        co_return result;
    }
    // A bought voucher goes as a PATCH to its own details route, bypassing the base's way of
    // sending.
    const QString path = ApiEndpoints::remittSendDetails(id);
    QCoro::Task<ApiResult<QVariant>> details = ServerConnection::system()->patch(path, payload);
    ApiResult<QVariant> result = co_await std::move(details);
    co_return result;
}

// Builds the whole voucher, or just the details once it is bought. The customer and agent keys are
// always present, even when nothing is chosen, whereas the identity and the numeric references are
// left out when empty.
QVariantMap SendRemittanceFormController::body() const
{
    if (detailsOnly())
        return detailsPayload();
    QVariantMap out{{QStringLiteral("brid"), ServerConnection::brid()},
                    {QStringLiteral("period"), 1},
                    {QStringLiteral("agentAid"), idValue(m_agentAid)},
                    {QStringLiteral("debitAid"), idValue(m_debitAid)},
                    {QStringLiteral("isOwner"), m_isOwner},
                    {QStringLiteral("phone"), m_phone->text().trimmed()},
                    {QStringLiteral("address"), m_address->text().trimmed()}};
    // Inserting a map overwrites equal keys, so from here on a later insert wins over an earlier
    // one.
    out.insert(detailsPayload());
    if (m_identityId)
        out.insert(QStringLiteral("identityId"), *m_identityId);
    const QList<std::pair<const char *, TextController *>> numbers{
        {"faxSecondId", m_faxSecondId}, {"secondId", m_secondId}, {"referenceId", m_referenceId}};
    // A blank field is omitted, not sent as a number, so the server can tell an absent reference
    // from 0.
    for (const auto &[key, field] : numbers) {
        if (!field->text().trimmed().isEmpty())
            out.insert(QString::fromLatin1(key), readAmount(field->text()));
    }
    out.insert(remDateFields(m_date));

    QVariantMap saleVoucher = moneyPayload();
    // Placed inside the money block, which is where applyOwnFields() looks first when the voucher
    // is loaded again. The false argument matches the one given to fromJson().
    saleVoucher.insert(QStringLiteral("paymentReceiveDetail"), m_settlement->value.toJson(false));
    out.insert(QStringLiteral("saleVoucher"), saleVoucher);
    return out;
}

// Serves both kinds of save: alone for a bought voucher and merged into the whole body otherwise.
// A key added here therefore goes out on both routes.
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

// Fills the remitter from the customer's name only while that field is blank. Choosing a second
// customer therefore changes the id but keeps the name filled in by the first.
void SendRemittanceFormController::onCustomerChanged(std::optional<qint64> id)
{
    m_debitAid = id;
    if (const std::optional<LookupItem> item = RemittScope::findLookup(m_customers, id);
        item && m_remitter->text().trimmed().isEmpty()) {
        m_remitter->setText(accountName(item->label));
    }
    emit changed();
}

// Needs no emit of its own, since applyDefaultRates() ends in one. A default found for the new
// agent replaces a rate typed by hand.
void SendRemittanceFormController::onAgentChanged(std::optional<qint64> id)
{
    m_agentAid = id;
    applyDefaultRates();
}

// restoreDraftChoices() reads these same two keys, so a renamed key would lose the choice from
// drafts already stored.
QVariantMap SendRemittanceFormController::draftChoices() const
{
    return {{QStringLiteral("customer"), VoucherDraft::idValue(m_debitAid)}, {QStringLiteral("city"), m_cityId}};
}

// A draft without a city falls back to the default. No changed() is emitted here.
void SendRemittanceFormController::restoreDraftChoices(const QVariantMap &values)
{
    m_debitAid = VoucherDraft::idOf(values, QStringLiteral("customer"));
    m_cityId = VoucherDraft::idOf(values, QStringLiteral("city")).value_or(kDefaultCityId);
}

void SendRemittanceFormController::setCityId(qint64 id)
{
    m_cityId = id;
    emit changed();
}

void SendRemittanceFormController::setIsOwner(bool owner)
{
    // Kept as 1 or 0 because body() sends the integer as it is and loaded records are read the
    // same way.
    m_isOwner = owner ? 1 : 0;
    emit changed();
}

QCoro::Task<void> SendRemittanceFormController::pickHistory(const AppLocalizations &t)
{
    // Taken before the await because the controller may be destroyed while the picker is open.
    // After resuming, self must be tested before any member is touched.
    QPointer<SendRemittanceFormController> self(this);
    // Without a chosen customer an invalid QVariant is passed, so the picker receives no customer
    // id.
    const QVariant scope = m_debitAid ? QVariant(*m_debitAid) : QVariant();
    auto picking = RemittChrome::pickRecipientHistory(t, scope, QStringLiteral("debitAid"), m_beneficiary->text(),
                                                      QStringLiteral("/remitt-sends/search/recipients"),
                                                      m_remitter->text());
    const std::optional<QVariantMap> row = co_await std::move(picking);
    // An empty row leaves the form as it was.
    if (self && row)
        applyHistoryRow(*row);
}

// Overlays a past recipient on the form, whereas applyOwnFields() replaces everything. Each field
// lists the alternative keys a row may use, and one for which firstText() finds nothing keeps its
// present text. The chosen customer and the money fields are not touched.
void SendRemittanceFormController::applyHistoryRow(const QVariantMap &row)
{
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
        if (const std::optional<QString> text = firstText(row, keys))
            field->setText(*text);
    }
    // The ids follow the same rule: a row without a cityId leaves the selected city alone and does
    // not fall back to the default.
    if (const std::optional<qint64> city = systemInt(row.value(QStringLiteral("cityId"))))
        m_cityId = *city;
    // Once set, the identity goes out with a whole save through body(), but not with a
    // details-only one.
    if (const std::optional<qint64> identity = systemInt(row.value(QStringLiteral("identityId"))))
        m_identityId = identity;
    if (const std::optional<qint64> owner = systemInt(row.value(QStringLiteral("isOwner"))))
        m_isOwner = int(*owner);
    // Sent once after all the fields are filled, so listeners see the finished row and not a
    // half-filled form.
    emit changed();
}
