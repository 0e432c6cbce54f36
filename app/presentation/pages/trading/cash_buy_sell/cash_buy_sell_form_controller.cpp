/*
 * Adapts the buy/sell form to trades booked on a cash account, by overriding the base form's
 * hooks. It supplies the cash list as accounts, works out what is paid and received with fees as
 * plain amounts, and fills the base-rate box from the currencies chosen. Saving needs a positive
 * base rate on top of the base form's checks, and the request body is put together from the boxes
 * and the state inherited from the base.
 */
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/network/api_endpoints.h"
#include "core/session/session_store.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/remittances/remittances_shared.h"

#include <QPointer>

namespace {
// An unset id becomes an explicit null, so its key stays in the body; identityId and beneficiaryId
// fall back to 0 instead.
QVariant cashNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// The signed-in user books the trade; 0 without a session.
qint64 cashSignedInUser()
{
    if (!getIt.isRegistered<SessionStore>())
        return 0;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    return session && session->user ? session->user->userid : 0;
}
} // namespace

// The kind carries the cash path together with the by-id endpoint shared by all trades, which is
// why savePath() has to substitute the cash one for an existing voucher.
CashBuySellFormController::CashBuySellFormController(std::optional<qint64> initialId,
                                                     std::optional<QVariantMap> prefill, QObject *parent)
    : BuySellFormController(tradeVoucherKind(VoucherTypes::cashTrade, QStringLiteral("cashSell"),
                                             QStringLiteral("/sale-buys/cash"), &ApiEndpoints::saleBuyById,
                                             QStringLiteral("CashBuySellForm")),
                            initialId, std::move(prefill), parent)
{
}

QCoro::Task<QList<LookupItem>> CashBuySellFormController::loadAccountList()
{
    return RemittScope::loadCashes();
}

QString CashBuySellFormController::savePath(std::optional<qint64> id) const
{
    // Loaded and deleted as every trade, changed under the cash path.
    return id ? ApiEndpoints::saleBuyCashById(*id) : VoucherFormController::savePath(id);
}

void CashBuySellFormController::onTradeTypeChanged(int value)
{
    // Stored before the two calls below, because autofillBaseMount() picks the currency to look up
    // by the trade type and computePayableReceived() picks the fee signs by it.
    m_tradeType = value;
    autofillBaseMount();
    recompute();
}

// Payable starts from the amount and received from the against amount; the trade type only flips
// the signs of the fees. With amount 100, against 5000, commission 2, discountPy 1, charge 50 and
// discountRc 10, type 1 gives payable 101 and received 4960, while type 0 gives 99 and 5040.
void CashBuySellFormController::computePayableReceived()
{
    const double amount = _amount();
    const double against = _swapedRate();
    if (m_tradeType == 1) {
        m_payable = amount + m_fees.commission - m_fees.discountPy;
        m_received = against - m_fees.charge + m_fees.discountRc;
    } else {
        m_payable = amount - m_fees.commission + m_fees.discountPy;
        m_received = against + m_fees.charge - m_fees.discountRc;
    }
}

void CashBuySellFormController::autofillBaseMount()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    // An unset base currency skips both comparisons, so two unset currencies never count as a
    // match.
    if (base && m_cry == base) {
        baseMountCtrl->setText(tradeNumText(_swapedAgainst()));
    } else if (base && m_againstCry == base) {
        baseMountCtrl->setText(QStringLiteral("1"));
    } else {
        // Neither side is the base currency, so a default cash rate is looked up: for the against
        // currency in type 1, otherwise for cry. Without one, the box and the reference figures
        // stay as they are.
        const std::optional<double> rate = m_defaultRates.cashBaseRate(m_tradeType == 1 ? m_againstCry : m_cry);
        if (!rate)
            return;
        baseMountCtrl->setText(tradeNumText(*rate));
    }
    // The reference figures derive from the base-rate box, so they are refreshed after it is
    // filled.
    syncReferenceCtrls();
}

QCoro::Task<void> CashBuySellFormController::ensureLoadedAccount()
{
    // The controller may be destroyed while the lookup is awaited; self turns null then, and no
    // member may be touched after that.
    QPointer<CashBuySellFormController> self(this);
    if (!m_aid || *m_aid == 0)
        co_return;
    QCoro::Task<std::optional<LookupItem>> asking = TradesScope::ensureAccountOption(m_aid, m_accounts);
    const std::optional<LookupItem> option = co_await std::move(asking);
    if (!self || !option)
        co_return;
    // Checked after the await against the list as it stands now, so the account is never listed
    // twice and listeners are notified only when it was really added.
    for (const LookupItem &item : m_accounts) {
        if (item.id == option->id)
            co_return;
    }
    m_accounts.append(*option);
    notify();
}

std::optional<QString> CashBuySellFormController::validate() const
{
    // The base form's message wins, so the base rate is checked only once everything else passes.
    if (const std::optional<QString> missing = BuySellFormController::validate())
        return missing;
    if (tradeParseDouble(baseMountCtrl->text()) <= 0)
        return AppLocalizations::of().trAgainstBaseRate();
    return std::nullopt;
}

QVariantMap CashBuySellFormController::body() const
{
    // Fees are taken from the boxes, not from m_fees. A blank beneficiary name sends beneficiaryId
    // as 0, even if an earlier beneficiary is still selected.
    const TradeFees fees = feesInBoxes();
    const bool named = !benefNameCtrl->text().trimmed().isEmpty();
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ServerConnection::brid()},
        {QStringLiteral("aid"), cashNullable(m_aid)},
        {QStringLiteral("tradeType"), m_tradeType},
        {QStringLiteral("amount"), _amount()},
        {QStringLiteral("cry"), cashNullable(m_cry)},
        {QStringLiteral("sign"), m_sign},
        {QStringLiteral("rate"), _swapedAgainst()},
        {QStringLiteral("againstCry"), cashNullable(m_againstCry)},
        {QStringLiteral("againstBaseRate"), tradeParseDouble(baseMountCtrl->text())},
        {QStringLiteral("swapedAgainst"), _swapedAgainst()},
        {QStringLiteral("swapedRate"), _swapedRate()},
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDateForServer(m_date)},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("datetime"), m_date + QStringLiteral("T") + m_time},
        {QStringLiteral("payType"), 0},
        {QStringLiteral("receiveType"), 0},
        {QStringLiteral("refresnceId"), cashNullable(m_refresnceId)},
        {QStringLiteral("refresnceType"), cashNullable(m_refresnceType)},
        {QStringLiteral("vatValue"), 0},
        {QStringLiteral("description"), descriptionCtrl->text().trimmed()},
        {QStringLiteral("descriptionPublic"), descriptionPublicCtrl->text().trimmed()},
        {QStringLiteral("isPending"), m_isPending ? 1 : 0},
        {QStringLiteral("identityId"), m_identityId.value_or(0)},
        // The signed-in user, not a fixed one: each trade is booked to whoever made it.
        {QStringLiteral("userId"), cashSignedInUser()},
        {QStringLiteral("isOwner"), m_isOwner ? 1 : 0},
        {QStringLiteral("beneficiaryId"), named ? m_beneficiaryId.value_or(0) : 0},
        {QStringLiteral("charge"), fees.charge},
        {QStringLiteral("commission"), fees.commission},
        {QStringLiteral("discountRc"), fees.discountRc},
        {QStringLiteral("discountPy"), fees.discountPy},
        {QStringLiteral("chargePrcnt"), tradeParseDouble(chargePrcntCtrl->text())},
        {QStringLiteral("commissionPrcnt"), tradeParseDouble(commissionPrcntCtrl->text())},
    };
    // The beneficiary key is added only when the payload has one; otherwise it is left out of the
    // body altogether, not sent as null.
    const QVariantMap beneficiary = _beneficiaryPayload();
    if (beneficiary.contains(QStringLiteral("beneficiary")))
        body.insert(QStringLiteral("beneficiary"), beneficiary.value(QStringLiteral("beneficiary")));
    return body;
}
