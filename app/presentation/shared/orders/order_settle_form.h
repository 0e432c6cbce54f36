#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class RemittSettlementDetailObs;
class TextController;

// What one order is settled against, fixed for the life of a settle sheet.
struct OrderSettleTarget
{
    // true: a payment order; false: a receive order.
    bool isPay = true;
    qint64 orderId = 0;
    std::optional<qint64> currencyId;
    double amount = 0.0;
    QList<LookupItem> currencies;
    QList<LookupItem> accounts;
};

// The working state of one settle sheet: date, fees, an optional currency
// conversion, the identity, the note and the settlement lines. Made when the
// sheet opens and dropped with it; submit() posts the settlement.
class OrderSettleForm : public QObject
{
    Q_OBJECT
public:
    OrderSettleForm(OrderSettleTarget order, QString payDate, QObject *parent = nullptr);

    const OrderSettleTarget &order() const { return m_order; }
    RemittSettlementDetailObs *detail() const { return m_detail; }
    TextController *commission() const { return m_commission; }
    TextController *vat() const { return m_vat; }
    TextController *rate() const { return m_rate; }
    TextController *note() const { return m_note; }

    QString payDate() const { return m_payDate; }
    bool convert() const { return m_convert; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityLabel() const { return m_identityLabel; }
    // Busy while the settlement is out or a doubt about it is looked up.
    bool submitting() const { return m_writes->busy(); }
    // The settlement's write path: one at a time, and a settlement sent
    // without an answer waits for a look-up (the order read again).
    WritePath *writes() const { return m_writes; }

    void setPayDate(const QString &date);
    // Off also forgets the conversion: no currency, sign 0, no rate.
    void setConvert(bool on);
    void setAgainstCry(std::optional<qint64> id);
    void setSign(int sign);
    // A picked identity: its id and its display label.
    void applyIdentity(const QVariantMap &identity);

    // The typed rate; 0 when blank or unreadable.
    double rateValue() const;
    // The currency the lines are settled in: the converted one, else the order's.
    std::optional<qint64> settleCry() const;
    // What the lines should add up to (shown, not enforced).
    double settleTarget() const;
    // "/pay-requests/<id>/pay" or "/receive-requests/<id>/receive".
    QString path() const;
    // The settlement body; the detected type is stored into the lines first.
    QVariantMap payload();

    // Posts the settlement: true when the server took it. Without a line
    // nothing is sent; a refusal is shown and everything typed stays.
    QCoro::Task<bool> submit();
    // Reads the order again: taken once it is settled.
    QCoro::Task<PostInDoubt::Found> lookUpOrder();

signals:
    void changed();

private:
    OrderSettleTarget m_order;
    RemittSettlementDetailObs *m_detail;
    TextController *m_commission;
    TextController *m_vat;
    TextController *m_rate;
    TextController *m_note;
    QString m_payDate;
    bool m_convert = false;
    std::optional<qint64> m_againstCry;
    int m_sign = 0;
    std::optional<qint64> m_identityId;
    QString m_identityLabel;
    WritePath *m_writes;
};
