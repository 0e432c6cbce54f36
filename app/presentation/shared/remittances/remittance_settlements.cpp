/*
 * Holds the lines that settle a voucher, converts one side of them to and from JSON, and works out
 * the type code that fits the lines present. Reading fills one side and leaves the other empty;
 * writing emits the stored code as it is. Counting and totalling both walk allLists(), so they
 * cover both sides together. The detected codes are only returned, so a caller that wants them
 * written must store them before toJson().
 */
#include "presentation/shared/remittances/remittance_settlements.h"

#include "core/json/system_map.h"

#include <initializer_list>

namespace {

// Returns 0 for no kind, the kind's own code for exactly one, and the several code for more. With
// banks and cheques on the receive side two are found, so the result is 6; with cheques alone it
// is 3.
int detectKind(std::initializer_list<std::pair<bool, int>> kinds, int several)
{
    int found = 0;
    int code = 0;
    for (const auto &[present, kindCode] : kinds) {
        if (!present)
            continue;
        ++found;
        // Overwritten by each kind present, so it is meaningful only when exactly one was found.
        code = kindCode;
    }
    if (found == 0)
        return 0;
    return found == 1 ? code : several;
}

// Accepts a typed list of lines as well as a plain variant list; any other value, a missing key
// included, gives an empty list.
RemittSettlementDetail::Lines readLines(const QVariant &value)
{
    RemittSettlementDetail::Lines lines;
    if (value.metaType() == QMetaType::fromType<RemittSettlementDetail::Lines>())
        return value.value<RemittSettlementDetail::Lines>();
    if (value.typeId() != QMetaType::QVariantList)
        return lines;
    for (const QVariant &element : value.toList()) {
        // Elements that are not objects are dropped, so three elements with one string among them
        // give two lines.
        if (element.typeId() == QMetaType::QVariantMap)
            lines.append(element.toMap());
    }
    return lines;
}

QVariantList writeLines(const RemittSettlementDetail::Lines &lines)
{
    QVariantList out;
    out.reserve(lines.size());
    for (const auto &line : lines)
        out.append(line);
    return out;
}

double lineAmount(const RemittSettlementDetail::Line &line)
{
    const QVariant amount = line.value(QStringLiteral("amount"));
    if (systemIsNumber(amount))
        return amount.toDouble();
    // A line with no amount, or a null one, adds nothing to the total.
    if (!amount.isValid() || amount.isNull())
        return 0.0;
    const QVariant parsed = systemNum(QVariant(systemTextForm(amount)));
    return parsed.isValid() ? parsed.toDouble() : 0.0;
}

} // namespace

// The arguments are all bools, so a swapped pair compiles and yields a wrong code. Codes 5 and 6
// differ between the sides: 6 means several kinds here but a remittance in detectPayType().
int detectReceiveType(bool banks, bool cashes, bool cheques, bool remittReceives, bool transfers)
{
    return detectKind({{banks, 2}, {cashes, 1}, {cheques, 3}, {remittReceives, 5}, {transfers, 4}}, 6);
}

int detectPayType(bool banks, bool cashes, bool cheques, bool remitSends, bool payRequests,
                  bool transfers)
{
    return detectKind(
        {{banks, 2}, {cashes, 1}, {cheques, 3}, {remitSends, 6}, {payRequests, 5}, {transfers, 4}}, 7);
}

// The type code is taken from the JSON and not checked against the lines; a missing one becomes 0.
RemittSettlementDetail RemittSettlementDetail::fromJson(const QVariantMap &json, bool payMode)
{
    RemittSettlementDetail detail;
    if (json.isEmpty())
        return detail;
    if (payMode) {
        detail.payType = int(systemInt(json.value(QStringLiteral("payType"))).value_or(0));
        detail.payCashes = readLines(json.value(QStringLiteral("payCashes")));
        detail.payBanks = readLines(json.value(QStringLiteral("payBanks")));
        detail.payCheques = readLines(json.value(QStringLiteral("payCheques")));
        detail.accountTransferPays = readLines(json.value(QStringLiteral("accountTransferPays")));
        detail.payRequests = readLines(json.value(QStringLiteral("payRequests")));
        detail.remitSends = readLines(json.value(QStringLiteral("remitSends")));
    } else {
        detail.receiveType = int(systemInt(json.value(QStringLiteral("receiveType"))).value_or(0));
        detail.receiveCashes = readLines(json.value(QStringLiteral("receiveCashes")));
        detail.receiveBanks = readLines(json.value(QStringLiteral("receiveBanks")));
        detail.receiveCheques = readLines(json.value(QStringLiteral("receiveCheques")));
        detail.accountTransferReceives = readLines(json.value(QStringLiteral("accountTransferReceives")));
        detail.remittReceives = readLines(json.value(QStringLiteral("remittReceives")));
    }
    return detail;
}

// The receive side writes every key, even for empty lists. The pay side leaves out empty cheques,
// account transfers and pay requests, but always writes cashes, banks and remittances. Reading a
// left-out key gives an empty list again, so nothing is lost on the way back.
QVariantMap RemittSettlementDetail::toJson(bool payMode) const
{
    QVariantMap json;
    if (!payMode) {
        json.insert(QStringLiteral("receiveType"), receiveType);
        json.insert(QStringLiteral("receiveCashes"), writeLines(receiveCashes));
        json.insert(QStringLiteral("receiveBanks"), writeLines(receiveBanks));
        json.insert(QStringLiteral("receiveCheques"), writeLines(receiveCheques));
        json.insert(QStringLiteral("accountTransferReceives"), writeLines(accountTransferReceives));
        json.insert(QStringLiteral("remittReceives"), writeLines(remittReceives));
        return json;
    }
    json.insert(QStringLiteral("payType"), payType);
    json.insert(QStringLiteral("payCashes"), writeLines(payCashes));
    json.insert(QStringLiteral("payBanks"), writeLines(payBanks));
    if (!payCheques.isEmpty())
        json.insert(QStringLiteral("payCheques"), writeLines(payCheques));
    if (!accountTransferPays.isEmpty())
        json.insert(QStringLiteral("accountTransferPays"), writeLines(accountTransferPays));
    if (!payRequests.isEmpty())
        json.insert(QStringLiteral("payRequests"), writeLines(payRequests));
    json.insert(QStringLiteral("remitSends"), writeLines(remitSends));
    return json;
}

// The pointers lead into this object and must not be kept beyond it. A new list has to be added
// here and in clear(), which names the lists again because it needs them writable.
QList<const RemittSettlementDetail::Lines *> RemittSettlementDetail::allLists() const
{
    return {&receiveCashes, &receiveBanks, &receiveCheques, &accountTransferReceives,
            &remittReceives, &payCashes,   &payBanks,       &payCheques,
            &accountTransferPays, &payRequests, &remitSends};
}

int RemittSettlementDetail::lineCount() const
{
    int count = 0;
    for (const Lines *lines : allLists())
        count += int(lines->size());
    return count;
}

FigureTotal RemittSettlementDetail::settledTotal() const
{
    FigureTotal total;
    // Both sides are added, not netted: 100 received and 40 paid give 140.
    for (const Lines *lines : allLists()) {
        for (const Line &line : *lines)
            total += lineAmount(line);
    }
    return total;
}

void RemittSettlementDetail::clear()
{
    receiveType = 0;
    payType = 0;
    for (Lines *lines : {&receiveCashes, &receiveBanks, &receiveCheques, &accountTransferReceives,
                         &remittReceives, &payCashes, &payBanks, &payCheques,
                         &accountTransferPays, &payRequests, &remitSends})
        lines->clear();
}

void RemittSettlementDetail::assignFrom(const RemittSettlementDetail &other)
{
    // Value lists: the copy shares nothing that an edit of either side could reach.
    if (&other != this)
        *this = other;
}

int RemittSettlementDetail::detectedReceiveType() const
{
    return detectReceiveType(!receiveBanks.isEmpty(), !receiveCashes.isEmpty(),
                             !receiveCheques.isEmpty(), !remittReceives.isEmpty(),
                             !accountTransferReceives.isEmpty());
}

// Without remitSends, those lines do not count as a kind: cash plus a remittance gives 7 with the
// flag and 1 without it.
int RemittSettlementDetail::detectedPayType(bool withRemitSends) const
{
    return detectPayType(!payBanks.isEmpty(), !payCashes.isEmpty(), !payCheques.isEmpty(),
                         withRemitSends && !remitSends.isEmpty(), !payRequests.isEmpty(),
                         !accountTransferPays.isEmpty());
}
