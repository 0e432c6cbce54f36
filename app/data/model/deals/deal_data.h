#pragma once

#include "core/enum/deal_alert_status_type.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One deal of the trade desk. Number fields hold a number's text as it
// arrived ("1500", "1500.0"), without grouping; none when the source had none.
// A plain value: the list that holds it owns it and may recompute its board
// rate and profit in place.
struct DealsData
{
    std::optional<qint64> id;
    std::optional<QString> idText;
    std::optional<QString> generalNumber;
    bool isBuy = false;
    std::optional<QString> customerAid;
    std::optional<QString> customerName;
    std::optional<QString> currencyAmount;
    std::optional<QString> currencyId;
    std::optional<QString> currencySymbol;
    std::optional<QString> rateSign;
    std::optional<QString> rate;
    std::optional<QString> againstCurrencyAmount;
    std::optional<QString> againstCurrencyId;
    std::optional<QString> againstCurrencySymbol;
    std::optional<QString> againstCurrencyRound;
    std::optional<QString> baseRate;
    std::optional<QString> baseAmount;
    bool swapedAgainst = false;
    std::optional<QString> swapedRate;
    std::optional<QString> charge;
    std::optional<QString> commission;
    std::optional<QString> discoundPaid;
    std::optional<QString> discoundReceived;
    std::optional<QString> vatValue;
    std::optional<QDateTime> dateTime;
    std::optional<QString> description;
    std::optional<QString> descriptionPublic;
    std::optional<QString> dravRateName1;
    std::optional<double> dravRate1;
    std::optional<QString> dravRateName2;
    std::optional<double> dravRate2;
    std::optional<double> dravProfit;
    std::optional<QString> dravUser;
    std::optional<DealAlertStatusType> status;
    std::optional<QString> summary;
    std::optional<QString> createdAt;
    std::optional<QString> updateAt;
    std::optional<bool> isUpdated;
    std::optional<bool> isDeleted;

    // The voucher type of the register row the deal came from (2 cash,
    // 70 double trade, else buy/sell); it decides which form opens the deal.
    // Not part of the JSON form.
    std::optional<qint64> regType;

    // Every field under its JSON key; absent values as null.
    QVariantMap toJson() const;

    // A row of the daily-transactions search.
    static DealsData fromPanelRow(const QVariantMap &row);
    // A buy/sell voucher document, as "/sale-buys/<id>" answers it.
    static DealsData fromSaleBuyDoc(const QVariantMap &document);

    bool operator==(const DealsData &) const = default;
};
