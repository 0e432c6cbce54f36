#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/network/api_endpoints.h"
#include "core/session/session_store.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"

#include <QPointer>

namespace {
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

QCoro::Task<QList<DebtorsLookupItem>> CashBuySellFormController::loadAccountList()
{
    return RemittScope::loadCashes();
}

void CashBuySellFormController::onTradeTypeChanged(int value)
{
    m_tradeType = value;
    autofillBaseMount();
    recompute();
}

void CashBuySellFormController::computePayableReceived()
{
    const double amount = _amount();
    const double against = _swapedRate();
    if (m_tradeType == 1) {
        m_payable = amount + m_commission - m_discountPy;
        m_received = against - m_charge + m_discountRc;
    } else {
        m_payable = amount - m_commission + m_discountPy;
        m_received = against + m_charge - m_discountRc;
    }
}

void CashBuySellFormController::autofillBaseMount()
{
    const std::optional<qint64> base = TradesScope::baseCurrencyId();
    if (base && m_cry == base) {
        baseMountCtrl->setText(tradeNumText(_swapedAgainst()));
        syncReferenceCtrls();
        return;
    }
    if (base && m_againstCry == base) {
        baseMountCtrl->setText(QStringLiteral("1"));
        syncReferenceCtrls();
        return;
    }
    const std::optional<qint64> currency = m_tradeType == 1 ? m_againstCry : m_cry;
    if (!currency)
        return;
    const RemittDefaultRate *row = rateRowOf(*currency);
    if (!row)
        return;
    double rate = row->buyRate;
    if (rate == 0.0)
        rate = row->midRate;
    if (rate == 0.0)
        rate = row->sellRate;
    if (rate <= 0.0)
        return;
    baseMountCtrl->setText(tradeNumText(rate));
    syncReferenceCtrls();
}

QCoro::Task<void> CashBuySellFormController::ensureLoadedAccount()
{
    QPointer<CashBuySellFormController> self(this);
    if (!m_aid || *m_aid == 0)
        co_return;
    const std::optional<DebtorsLookupItem> option = co_await TradesScope::ensureAccountOption(m_aid, m_accounts);
    if (!self || !option)
        co_return;
    for (const DebtorsLookupItem &item : m_accounts) {
        if (item.id == option->id)
            co_return;
    }
    m_accounts.append(*option);
    emit changed();
}

std::optional<QString> CashBuySellFormController::validateExtra(const AppLocalizations &l10n) const
{
    if (tradeParseDouble(baseMountCtrl->text()) <= 0)
        return l10n.trAgainstBaseRate();
    return std::nullopt;
}

QString CashBuySellFormController::createPath() const
{
    return QStringLiteral("/sale-buys/cash");
}

QString CashBuySellFormController::updatePath(qint64 id) const
{
    return ApiEndpoints::saleBuyCashById(id);
}

QVariantMap CashBuySellFormController::buildPayload()
{
    readFeesFromCtrls();
    const bool named = !benefNameCtrl->text().trimmed().isEmpty();
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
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
        {QStringLiteral("dateShow"), CalendarPrefs::displayApiDate(m_date)},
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
        {QStringLiteral("charge"), m_charge},
        {QStringLiteral("commission"), m_commission},
        {QStringLiteral("discountRc"), m_discountRc},
        {QStringLiteral("discountPy"), m_discountPy},
        {QStringLiteral("chargePrcnt"), tradeParseDouble(chargePrcntCtrl->text())},
        {QStringLiteral("commissionPrcnt"), tradeParseDouble(commissionPrcntCtrl->text())},
    };
    const QVariantMap beneficiary = _beneficiaryPayload();
    if (beneficiary.contains(QStringLiteral("beneficiary")))
        body.insert(QStringLiteral("beneficiary"), beneficiary.value(QStringLiteral("beneficiary")));
    return body;
}
