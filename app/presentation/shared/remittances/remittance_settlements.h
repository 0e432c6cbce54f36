#pragma once

#include "presentation/shared/money/figure_total.h"
#include <QList>
#include <QObject>
#include <QVariantMap>

// Settlement codes of one side of a voucher.
// Receive: 0 none, 1 cash, 2 bank, 3 cheque, 4 account transfer,
//          5 remittance offset, 6 several kinds.
// Pay:     0 none, 1 cash, 2 bank, 3 cheque, 4 account transfer,
//          5 payment request, 6 remittance, 7 several kinds.
int detectReceiveType(bool banks, bool cashes, bool cheques, bool remittReceives, bool transfers);
int detectPayType(bool banks, bool cashes, bool cheques, bool remitSends, bool payRequests,
                  bool transfers);

// The lines by which one side of a voucher (trade, remittance, order,
// pay-out) is settled. A form keeps one for its receive side and one for its
// pay side; each line is the JSON object the server reads back unchanged.
class RemittSettlementDetail
{
public:
    using Line = QVariantMap;
    using Lines = QList<Line>;

    int receiveType = 0;
    int payType = 0;
    Lines receiveCashes;
    Lines receiveBanks;
    Lines receiveCheques;
    Lines accountTransferReceives;
    Lines remittReceives;
    Lines payCashes;
    Lines payBanks;
    Lines payCheques;
    Lines accountTransferPays;
    Lines payRequests;
    Lines remitSends;

    // json is the object under "paymentPayDetail" (payMode) or
    // "paymentReceiveDetail"; only that side's keys are read.
    static RemittSettlementDetail fromJson(const QVariantMap &json, bool payMode);
    // The body of one side. Type codes are written as stored: callers that
    // want them to follow the lines detect them first.
    QVariantMap toJson(bool payMode) const;

    int lineCount() const;
    // The amounts of every line of both sides, whatever their currency.
    // A line's amount that cannot be read is left out and marks the total.
    FigureTotal settledTotal() const;
    void clear();
    void assignFrom(const RemittSettlementDetail &other);

    // The code that the lines present call for.
    int detectedReceiveType() const;
    int detectedPayType(bool withRemitSends = true) const;

    // The eleven lists in field order.
    QList<const Lines *> allLists() const;

    bool operator==(const RemittSettlementDetail &) const = default;
};

// A form's detail with the change signal its settlement section follows.
class RemittSettlementDetailObs : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    RemittSettlementDetail value;

    // Tell the views that value changed in place.
    void refresh() { emit changed(); }

signals:
    void changed();
};
