#pragma once

#include "presentation/pages/orders/common/order_rail.h"
#include "presentation/shared/register/register_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class TextController;

// What the payment and receive order registers share: the filter (dates,
// number, account, currency, last step or settlement account, user, status,
// beneficiary, amount range, own documents, current period), the look-ups,
// the selected order, its settlement or undo, opening its form, the totals
// and the cash box whose balance is shown. The side picks paths and rights.
class OrderListController : public RegisterController
{
    Q_OBJECT
public:
    // The status filter: pending, settled, all.
    enum PayStatus { pending = 0, settled = 1, all = 2 };

    explicit OrderListController(QObject *parent = nullptr);

    // true: payment orders (pay requests); false: receive orders.
    virtual bool isPay() const = 0;
    QString resource() const;
    QString settleAction() const;
    QString formRoute() const;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &paySteps() const { return m_paySteps; }
    const QList<LookupItem> &cashes() const { return m_cashes; }
    std::optional<qint64> accountId() const { return aid(); }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    std::optional<qint64> lastStepId() const { return m_lastStepId; }
    std::optional<qint64> suggestedAccountId() const { return m_suggestedAccountId; }
    std::optional<qint64> cashBoxId() const { return m_cashBoxId; }
    std::optional<qint64> selectedId() const { return m_selectedId; }
    int payStatus() const { return m_payStatus; }
    bool ownerOnly() const { return m_ownerOnly; }
    bool currentPeriod() const { return m_currentPeriod; }
    // True while a settlement or its undo runs; further presses do nothing.
    bool settling() const { return m_settling; }

    TextController *const beneficiaryText;
    TextController *const numberText;
    TextController *const minAmountText;
    TextController *const maxAmountText;

    void setAccountId(std::optional<qint64> id) { setAid(id); }
    void setCurrencyId(std::optional<qint64> id);
    void setLastStepId(std::optional<qint64> id);
    void setSuggestedAccountId(std::optional<qint64> id);
    void setCashBoxId(std::optional<qint64> id);
    void setSelectedId(std::optional<qint64> id);
    void setPayStatus(int status);
    void setOwnerOnly(bool on);
    void setCurrentPeriod(bool on);

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> bootstrap();
    // The current month, all statuses, the current period; then a search
    // unless searchAfter is false. The cash box stays.
    void resetFilters(bool searchAfter = true);
    // The listed row of the selected order; none when none is or it is gone.
    std::optional<QVariantMap> selectedRow() const;
    OrderRail rail() const { return orderRailByCurrency(rows()); }
    QString filterSummary() const;
    // The body of the search, also the filter of the exports.
    QVariantMap body() const;

    // Undoes a settled order's settlement, else opens its settle sheet;
    // searches again when the server took it.
    QCoro::Task<void> settle(qint64 orderId, QVariantMap row);
    QCoro::Task<void> settleSelected();
    QCoro::Task<void> openSelected();
    // The order's form, when the user may view documents; searches again
    // once the form is closed.
    QCoro::Task<void> openForm(qint64 orderId);

    // The order id of a row (0 when missing).
    static qint64 orderIdOf(const QVariantMap &row);
    // The label of an order's status: cancelled, else pending or settled.
    static QString statusLabelOf(const QVariantMap &row);
    static bool isCancelled(const QVariantMap &row);
    // A whole number typed in the voucher number field; none otherwise.
    static std::optional<qint64> wholeNumberOf(const QString &text);

protected:
    QString searchPath() const override;
    QVariantMap searchBody() const override { return body(); }
    QString exportPath() const override;
    QString exportPrefix() const override;
    void onAnswered(bool failed) override;

private:
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_paySteps;
    QList<LookupItem> m_cashes;
    std::optional<qint64> m_currencyId;
    std::optional<qint64> m_lastStepId;
    std::optional<qint64> m_suggestedAccountId;
    std::optional<qint64> m_cashBoxId;
    std::optional<qint64> m_selectedId;
    int m_payStatus = all;
    bool m_ownerOnly = false;
    bool m_currentPeriod = true;
    bool m_settling = false;
};
