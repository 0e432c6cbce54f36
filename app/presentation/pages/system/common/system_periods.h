#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// A light tint of a theme colour over white (strength 0..1).
QColor systemTint(QRgb color, double strength = 0.1);

// The period record of "/periods" as both period pages read it, and the rule
// that picks the current period: the first open one in the server's order.
namespace SystemPeriods {
// "status" reads as the whole number 0.
bool isOpen(const QVariantMap &period);
// The first open period; the list is never sorted here.
std::optional<QVariantMap> current(const QList<QVariantMap> &periods);
// The last period whose status reads as exactly 1.
std::optional<QVariantMap> lastClosed(const QList<QVariantMap> &periods);
// "openDate" as sent, else "startDate" when "openDate" is missing or null
// (an empty "openDate" stays empty).
QString openDate(const QVariantMap &period);
// "closeDate" as sent, else "endDate" on the same terms.
QString closeDate(const QVariantMap &period);
// A server date in the user's calendar; "—" when empty.
QString displayDate(const QString &apiDate);
// The name for a title: "—" when empty.
QString title(const QVariantMap &period);
// Open (teal, open padlock) or Closed (slate, closed padlock).
RecordCardChip statusChip(const QVariantMap &period);
// The light tint of an open period's row, a neutral one for the others.
QColor rowTint(const QVariantMap &period);
} // namespace SystemPeriods
