/*
 * Keeps what is typed and picked while one order is settled, and turns it into the body that is
 * posted. The setters and the fee and rate boxes emit changed(), on which a view can read
 * settleTarget() and settleCry() afresh. submit() checks the input, builds the body with payload()
 * and hands it to the write path, together with lookUpOrder() for settling a doubt about it. Pay
 * and receive orders share this state but differ in path, body keys and the direction of the fees.
 */
#include "presentation/shared/orders/order_settle_form.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// An absent id becomes an explicit null, so its key still has a place in the body.
QVariant orderNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}
} // namespace

OrderSettleForm::OrderSettleForm(OrderSettleTarget order, QString payDate, QObject *parent)
    : QObject(parent)
    , m_order(std::move(order))
    , m_detail(new RemittSettlementDetailObs(this))
    , m_commission(new TextController(this))
    , m_vat(new TextController(this))
    , m_rate(new TextController(this))
    , m_note(new TextController(this))
    , m_payDate(std::move(payDate))
    , m_writes(new WritePath(this))
{
    // Passed on so that a view listening to the form alone also learns when submitting() may have
    // changed.
    connect(m_writes, &WritePath::changed, this, &OrderSettleForm::changed);
    // The target follows every typed fee and rate.
    for (TextController *box : {m_commission, m_vat, m_rate})
        connect(box, &TextController::textChanged, this, &OrderSettleForm::changed);
}

void OrderSettleForm::setPayDate(const QString &date)
{
    m_payDate = date;
    emit changed();
}

void OrderSettleForm::setConvert(bool on)
{
    m_convert = on;
    if (!on) {
        // Currency and sign are reset before the rate box is cleared, because clearing it can emit
        // changed() through the constructor's connection, and listeners should then find the
        // conversion already forgotten.
        m_againstCry.reset();
        m_sign = 0;
        m_rate->clear();
    }
    emit changed();
}

void OrderSettleForm::setAgainstCry(std::optional<qint64> id)
{
    m_againstCry = id;
    emit changed();
}

void OrderSettleForm::setSign(int sign)
{
    // Held to two values: 1 divides by the rate in settleTarget(), 0 multiplies. Anything other
    // than 1 becomes 0.
    m_sign = sign == 1 ? 1 : 0;
    emit changed();
}

void OrderSettleForm::applyIdentity(const QVariantMap &identity)
{
    m_identityId = systemInt(identity.value(QStringLiteral("id")));
    m_identityLabel = ccIdentityDisplayLabel(identity);
    emit changed();
}

double OrderSettleForm::rateValue() const
{
    return readAmountValue(m_rate->text()).value_or(0.0);
}

std::optional<qint64> OrderSettleForm::settleCry() const
{
    // While conversion is on but no currency is picked yet, the order's own currency still holds.
    if (m_convert && m_againstCry)
        return m_againstCry;
    return m_order.currencyId;
}

// The conversion comes first and the fees are applied to its result, so they count as typed,
// without the rate. With amount 1000, rate 4 and sign 1 the target is 250; commission 10 and VAT 5
// then make it 235 for a pay order and 265 for a receive order. With sign 0 the converted amount
// is 4000. A blank or unreadable rate reads as 0 and leaves the amount unconverted.
double OrderSettleForm::settleTarget() const
{
    double target = m_order.amount;
    const double rate = rateValue();
    if (m_convert && rate > 0)
        target = m_sign == 1 ? target / rate : target * rate;
    const double fees = readAmountValue(m_commission->text()).value_or(0.0) + readAmountValue(m_vat->text()).value_or(0.0);
    return m_order.isPay ? target - fees : target + fees;
}

QString OrderSettleForm::path() const
{
    return m_order.isPay ? ApiEndpoints::payRequestPay(m_order.orderId)
                         : ApiEndpoints::receiveRequestReceive(m_order.orderId);
}

QVariantMap OrderSettleForm::payload()
{
    // A reference, so the type detected below stays in the form's own lines after the call; that
    // is why this method is not const.
    RemittSettlementDetail &detail = m_detail->value;
    const double rate = rateValue();
    const QVariant sign = m_convert ? m_sign : 0;
    // A rate that is blank or not above 0 goes out as null, not as 0. From here on this local
    // hides the method of the same name, so the method is called before it.
    const QVariant rateValue = m_convert && rate > 0 ? QVariant(rate) : QVariant::fromValue(nullptr);
    const QVariant against = m_convert ? orderNullable(m_againstCry) : QVariant::fromValue(nullptr);
    // An unreadable fee would be an invalid value here. submit() refuses those before it calls
    // payload(), and another caller has to do the same.
    const QVariant commission = readAmount(m_commission->text());
    const QVariant vat = readAmount(m_vat->text());
    const QString note = m_note->text().trimmed();
    const qint64 identity = m_identityId.value_or(0);
    if (m_order.isPay) {
        // The remittance kind is never a way to pay an order.
        detail.payType = detail.detectedPayType(false);
        // The trimmed note goes out under two keys, and the typed fee under "commission" while
        // "payCommission" is fixed at 0. The receive body below has the typed fee under
        // "receiveCommission" and the note once.
        return {{QStringLiteral("payDate"), m_payDate},
                {QStringLiteral("validationType"), 0},
                {QStringLiteral("sign"), sign},
                {QStringLiteral("rate"), rateValue},
                {QStringLiteral("againstCry"), against},
                {QStringLiteral("commission"), commission},
                {QStringLiteral("vat"), vat},
                {QStringLiteral("payType"), detail.payType},
                {QStringLiteral("payNote"), note},
                {QStringLiteral("paySignatureId"), 0},
                {QStringLiteral("payCommission"), 0},
                {QStringLiteral("paymentPayDetail"), detail.toJson(true)},
                {QStringLiteral("payIdentityId"), identity},
                {QStringLiteral("payStatusDesc"), note}};
    }
    detail.receiveType = detail.detectedReceiveType();
    return {{QStringLiteral("receiveDate"), m_payDate},
            {QStringLiteral("validationType"), 0},
            {QStringLiteral("receiveSign"), sign},
            {QStringLiteral("rate"), rateValue},
            {QStringLiteral("againstCry"), against},
            {QStringLiteral("receiveType"), detail.receiveType},
            {QStringLiteral("receiveSignatureId"), 0},
            {QStringLiteral("receiveCommission"), commission},
            {QStringLiteral("receiveTaxRate"), vat},
            {QStringLiteral("paymentReceiveDetail"), detail.toJson(false)},
            {QStringLiteral("receiveIdentityId"), identity},
            {QStringLiteral("receiveStatusDesc"), note}};
}

QCoro::Task<bool> OrderSettleForm::submit()
{
    QPointer<OrderSettleForm> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    // A second call while a write is busy ends silently, before any check can show a message.
    if (m_writes->busy())
        co_return false;
    if (m_detail->value.lineCount() == 0) {
        Utils::showSnackBar(t.remReceipts(), SnackBarType::error);
        co_return false;
    }
    // The rate is checked whether or not conversion is on; switching it off empties the box, and a
    // blank text passes.
    const std::optional<QString> unreadable = unreadableNumberRefusal(
        {{t.ordSettleCommission(), m_commission}, {t.ordVat(), m_vat}, {t.ordRate(), m_rate}});
    if (unreadable) {
        Utils::showSnackBar(*unreadable, SnackBarType::error);
        co_return false;
    }
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString target = path();
    const QVariantMap body = payload();
    WritePath::Write write;
    // Path and body are captured by value, so edits made to the form after this point do not alter
    // what is sent.
    write.send = [repository, target, body] { return repository->post(target, body); };
    write.lookUp = [this] { return lookUpOrder(); };
    write.fallback = t.homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> sending = m_writes->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(sending);
    // False covers both a form destroyed during the wait and a write that ended without an answer;
    // the success message is shown for neither.
    if (!self || !answer)
        co_return false;
    Utils::showSnackBar(t.ordSettleSuccess(), SnackBarType::success);
    co_return true;
}

QCoro::Task<PostInDoubt::Found> OrderSettleForm::lookUpOrder()
{
    // All that is needed from the form is read before the wait. After it only locals are used, and
    // the shared pointer keeps the repository alive for asMap().
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString target = m_order.isPay ? ApiEndpoints::payRequestById(m_order.orderId)
                                         : ApiEndpoints::receiveRequestById(m_order.orderId);
    QCoro::Task<ApiResult<QVariant>> request = repository->get(target);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failed read tells nothing about the order, so the error is passed on rather than reported
    // as not taken.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    co_return OrdersScope::orderIsSettled(repository->asMap(result.value())) ? PostInDoubt::Found::taken
                                                                             : PostInDoubt::Found::notTaken;
}
