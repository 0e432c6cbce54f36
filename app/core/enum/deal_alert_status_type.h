/*
 * Converts a deal's review state to its JSON text and back, with both directions using the same
 * three words.
 */
#pragma once

#include <QString>

#include <optional>

// A deal's review state. Nothing in the client sets it yet.
enum class DealAlertStatusType { accepted, rejected, pending };

inline QString dealAlertStatusJson(DealAlertStatusType status)
{
    switch (status) {
    case DealAlertStatusType::accepted: return QStringLiteral("ACCEPTED");
    case DealAlertStatusType::rejected: return QStringLiteral("REJECTED");
    case DealAlertStatusType::pending: return QStringLiteral("PENDING");
    }
    return {};
}

inline std::optional<DealAlertStatusType> dealAlertStatusFromJson(const QString &text)
{
    if (text == QLatin1String("ACCEPTED"))
        return DealAlertStatusType::accepted;
    if (text == QLatin1String("REJECTED"))
        return DealAlertStatusType::rejected;
    if (text == QLatin1String("PENDING"))
        return DealAlertStatusType::pending;
    // The comparison is exact and case-sensitive, so "accepted" or an empty text gives no value
    // rather than a default state.
    return std::nullopt;
}
