/*
 * Supplies the receive-specific parts of a voucher whose common work is done by
 * RemittVoucherController: rates and total, the extra fields, the checks and the request body.
 * Choosing an agent first fills the default rates and recomputes the total, then, for a new
 * voucher, asks the server for that agent's last remit number and proposes the next one. That
 * answer can come late, so m_lastNumber is invalidated on close, on loading a record and on reset.
 * Loading, resetting, drafts and the request body name the same fields separately, so a new field
 * has to be added to each of them.
 */
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>

namespace {
// The first rate of the row that is not 0, buy first.
double receiveRowRate(const RemittDefaultRate &row)
{
    // Buy 0, mid 1.5 and sell 1.6 give 1.5. If all three are 0 the result is 0, which
    // applyDefaultRates takes as no rate at all.
    if (row.buyRate != 0)
        return row.buyRate;
    if (row.midRate != 0)
        return row.midRate;
    return row.sellRate;
}
} // namespace

// The base gets what sets this voucher apart: its register number 13, its names, its path and its
// by-id endpoint. The text controllers made here are those the base does not have, and each is
// given this object as parent.
ReceiveRemittanceFormController::ReceiveRemittanceFormController(std::optional<qint64> initialNumber,
                                                                 QObject *parent)
    : RemittVoucherController(rmVoucherKind(kRegType, QStringLiteral("receiveRemittance"),
                                            QStringLiteral("/remitt-receives"), &ApiEndpoints::remittReceiveById,
                                            QStringLiteral("ReceiveRemittance")),
                              initialNumber, parent)
    , m_remitId(new TextController(this))
    , m_remitterPhone(new TextController(this))
    , m_remitterAddress(new TextController(this))
    , m_postCode(new TextController(this))
    , m_remitterPostCode(new TextController(this))
    , m_moreInfo(new TextController(this))
    , m_reasons(new TextController(this))
{
}

void ReceiveRemittanceFormController::onClose()
{
    RemittVoucherController::onClose();
    // A last-number answer that arrives after closing then fails its ticket check and is not
    // written into the form.
    m_lastNumber.invalidate();
}

// Any one of three states closes the voucher: locked, sold or a non-zero payGenSanad. An empty
// payGenSanad counts as 0, so a new voucher can be edited.
bool ReceiveRemittanceFormController::canEdit() const
{
    if (m_locked == 1 || m_sold == 1)
        return false;
    return m_payGenSanad.value_or(0) == 0;
}

QString ReceiveRemittanceFormController::printPath(qint64 number) const
{
    return ApiEndpoints::remittReceivePrint(number);
}

QString ReceiveRemittanceFormController::moneyBlockKey() const
{
    // body() writes the money payload under this same key, so the two have to change together.
    return QStringLiteral("buyVoucher");
}

QString ReceiveRemittanceFormController::baseRateKey() const
{
    return QStringLiteral("baseBaseRate");
}

QString ReceiveRemittanceFormController::dateFallbackKey() const
{
    return QStringLiteral("valueDate");
}

QString ReceiveRemittanceFormController::lockedMessage() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // Follows the order of canEdit(): a voucher both locked and sold reports locked. The paid text
    // is what remains, so it fits only when canEdit() is false.
    return m_locked == 1 ? t.remLocked() : m_sold == 1 ? t.remSold() : t.remPaidBanner();
}

void ReceiveRemittanceFormController::applyDefaultRates()
{
    // A row with no usable rate leaves the typed rate alone, but its sign is still taken over.
    // Without a row for this currency and agent both stay as they were.
    if (m_cry) {
        if (const std::optional<RemittDefaultRate> row = RemittScope::findRate(m_defaultRates, *m_cry, m_agentAid)) {
            const double rate = receiveRowRate(*row);
            if (rate != 0)
                m_rate->setText(remRateText(rate));
            m_sign = row->sign;
        }
    }
    // Runs after the first block because it may copy the rate just set there. With a row whose
    // rates are all 0 and a rate field of 1.25, the base rate becomes 1.25; with no row the field
    // is not touched.
    if (m_againstCry) {
        if (const std::optional<RemittDefaultRate> row =
                RemittScope::findRate(m_defaultRates, *m_againstCry, m_agentAid)) {
            const double rate = receiveRowRate(*row);
            if (rate != 0)
                m_againstBaseRate->setText(remRateText(rate));
            else if (!m_rate->text().trimmed().isEmpty())
                m_againstBaseRate->setText(m_rate->text());
        }
    }
    // This also emits changed(), so the new rates and sign reach the page without a second signal.
    _recomputeTotal();
}

void ReceiveRemittanceFormController::_recomputeTotal()
{
    // Empty or unreadable text counts as 0, so the total can be worked out while the user is still
    // typing.
    const double amount = readAmountValue(m_amount->text()).value_or(0.0);
    const double rate = readAmountValue(m_rate->text()).value_or(0.0);
    // Without a rate the amount is taken unconverted: amount 100, charge 5 and commission 2 give
    // 107. Charge and commission are added after the conversion and are not converted themselves.
    const double base = rate == 0 ? amount : amountToBase(m_sign, amount, rate);
    m_total = base + readAmountValue(m_charge->text()).value_or(0.0) + readAmountValue(m_commission->text()).value_or(0.0);
    emit changed();
}

qint64 ReceiveRemittanceFormController::nextRemitNumber(const QVariant &body)
{
    // The answer may be a bare number or a map; in a map lastNumber is preferred and number is
    // tried next.
    std::optional<qint64> last = systemInt(body);
    if (!last) {
        const QVariantMap map = ServerConnection::system()->asMap(body);
        last = systemInt(map.value(QStringLiteral("lastNumber")));
        if (!last)
            last = systemInt(map.value(QStringLiteral("number")));
    }
    // A last number of 41 proposes 42. An answer without a readable number proposes 1, as for an
    // agent's first remittance.
    return last.value_or(0) + 1;
}

QCoro::Task<void> ReceiveRemittanceFormController::onAgentChanged(std::optional<qint64> agentAid)
{
    // The agent has to be stored before the rates are applied, since the rate lookup reads
    // m_agentAid.
    m_agentAid = agentAid;
    applyDefaultRates();
    // A stored voucher keeps its own remit number, and without an agent there is nothing to ask
    // for. An earlier request still running is turned away below, because the agent or the id no
    // longer fits.
    if (!agentAid || id())
        co_return;
    // The controller can be destroyed during the wait, so self is tested before any member is
    // touched afterwards.
    QPointer<ReceiveRemittanceFormController> self(this);
    const LatestAnswer::Ticket ticket = m_lastNumber.next();
    // Held in the coroutine's own frame, so the repository outlives the request whatever happens
    // to the controller.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap query{{QStringLiteral("agentAid"), *agentAid}};
    const QString path = QStringLiteral("/remitt-receives/last-number/of-agent");
    QCoro::Task<ApiResult<QVariant>> asking = repository->getValue(path, query);
    const ApiResult<QVariant> result = co_await std::move(asking);
    // Another agent's number, or one for a voucher no longer new, is not proposed.
    if (!self || !m_lastNumber.isLatest(ticket) || m_agentAid != agentAid || id() || result.isFailure())
        co_return;
    m_remitId->setText(QString::number(nextRemitNumber(result.value())));
}

QVariantMap ReceiveRemittanceFormController::draftChoices() const
{
    // The keys must match those restoreDraftChoices() reads, or a restored draft loses its cities.
    return {{QStringLiteral("city"), VoucherDraft::idValue(m_cityId)},
            {QStringLiteral("remitterCity"), VoucherDraft::idValue(m_remitterCityId)}};
}

void ReceiveRemittanceFormController::restoreDraftChoices(const QVariantMap &values)
{
    m_cityId = VoucherDraft::idOf(values, QStringLiteral("city"));
    m_remitterCityId = VoucherDraft::idOf(values, QStringLiteral("remitterCity"));
}

void ReceiveRemittanceFormController::applyOwnFields(const QVariantMap &record, const QVariantMap &)
{
    // The record brings its own remit number, which a proposal still on its way would otherwise
    // overwrite.
    m_lastNumber.invalidate();
    const QList<std::pair<const char *, TextController *>> texts{
        {"remitId", m_remitId},         {"remitterPhone", m_remitterPhone},
        {"remitterAddress", m_remitterAddress}, {"postCode", m_postCode},
        {"remitterPostCode", m_remitterPostCode}, {"moreInfo", m_moreInfo},
        {"reasons", m_reasons}};
    // Each field is set whether or not the record has its key, so no text from the voucher shown
    // before is left standing.
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));
    m_cityId = systemInt(record.value(QStringLiteral("cityId")));
    m_remitterCityId = systemInt(record.value(QStringLiteral("remitterCityId")));
    // A record without sold counts as not sold. This and payGenSanad feed canEdit().
    m_sold = int(systemInt(record.value(QStringLiteral("sold"))).value_or(0));
    m_payGenSanad = systemInt(record.value(QStringLiteral("payGenSanad")));
}

void ReceiveRemittanceFormController::resetOwnFields()
{
    m_lastNumber.invalidate();
    m_cityId.reset();
    m_remitterCityId.reset();
    // Left set, this or m_sold would keep canEdit() false for the new voucher that follows a paid
    // or sold one.
    m_payGenSanad.reset();
    m_sold = 0;
    for (TextController *field :
         {m_remitId, m_remitterPhone, m_remitterAddress, m_postCode, m_remitterPostCode, m_moreInfo, m_reasons})
        field->clear();
}

QList<VoucherFormController::NumberField> ReceiveRemittanceFormController::numberFields() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<NumberField> fields = RemittVoucherController::numberFields();
    // The remit number joins the base's number fields under its translated label.
    fields << QList<NumberField>{{t.remRemitId(), m_remitId}};
    return fields;
}

std::optional<QString> ReceiveRemittanceFormController::validateOwnFields(const AppLocalizations &t) const
{
    // Returns the label of the first missing field, so with both empty the remit number is named.
    // Text of spaces alone counts as missing.
    if (m_remitId->text().trimmed().isEmpty())
        return t.remRemitId();
    if (m_remitter->text().trimmed().isEmpty())
        return t.homeRemitter();
    return std::nullopt;
}

QVariantMap ReceiveRemittanceFormController::body() const
{
    // These keys are sent even when their text is empty, unlike the optional ones below.
    QVariantMap out{{QStringLiteral("brid"), ServerConnection::brid()},
                    {QStringLiteral("agentAid"), idValue(m_agentAid)},
                    {QStringLiteral("remitId"), readAmount(m_remitId->text())},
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
    // A blank optional text is left out of the body instead of being sent as an empty string; the
    // ids below follow the same rule.
    for (const auto &[key, field] : optionalTexts) {
        const QString text = field->text().trimmed();
        if (!text.isEmpty())
            out.insert(QString::fromLatin1(key), text);
    }
    if (m_cityId)
        out.insert(QStringLiteral("cityId"), *m_cityId);
    if (m_remitterCityId)
        out.insert(QStringLiteral("remitterCityId"), *m_remitterCityId);
    if (m_identityId)
        out.insert(QStringLiteral("identityId"), *m_identityId);
    // Merges the date entries into the body, replacing any entry that has the same key.
    out.insert(remDateFields(m_date));
    out.insert(QStringLiteral("buyVoucher"), moneyPayload());
    return out;
}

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

QCoro::Task<void> ReceiveRemittanceFormController::pickHistory(const AppLocalizations &t)
{
    QPointer<ReceiveRemittanceFormController> self(this);
    // Without an agent the scope is an invalid QVariant rather than 0.
    const QVariant scope = m_agentAid ? QVariant(*m_agentAid) : QVariant();
    auto picking = RemittChrome::pickRecipientHistory(t, scope, QStringLiteral("agentAid"), m_beneficiary->text(),
                                                      QStringLiteral("/remitt-receives/search/recipients"),
                                                      m_remitter->text());
    // The picker can stay open for long, so the controller is checked again, and an empty result
    // changes nothing.
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (self && row)
        applyHistoryRow(*row);
}

void ReceiveRemittanceFormController::applyHistoryRow(const QVariantMap &row)
{
    const QList<std::pair<TextController *, QStringList>> fills{
        {m_remitter, {QStringLiteral("remitter")}},
        {m_beneficiary, {QStringLiteral("beneficiary"), QStringLiteral("benefName")}},
        {m_phone, {QStringLiteral("phone")}},
        {m_address, {QStringLiteral("address")}},
        {m_remitterPhone, {QStringLiteral("remitterPhone")}},
        {m_remitterAddress, {QStringLiteral("remitterAddress")}}};
    // Fills in only what the row has: a field without a matching text keeps its content, unlike in
    // applyOwnFields(). The beneficiary may come under either of two keys.
    for (const auto &[field, keys] : fills) {
        if (const std::optional<QString> text = firstText(row, keys))
            field->setText(*text);
    }
    if (const std::optional<qint64> city = systemInt(row.value(QStringLiteral("cityId"))))
        m_cityId = city;
    if (const std::optional<qint64> identity = systemInt(row.value(QStringLiteral("identityId"))))
        m_identityId = identity;
    emit changed();
}
