#pragma once

#include <QString>
#include <QVariant>

// Readers of report rows shared by the reports of this area.
namespace ReportValues {
// A number, or a text with "," removed read as one; 0 when neither.
double number(const QVariant &value);
// A date sent by the server in the preferred calendar (as sent when it does
// not read as a date), a space and the time; trimmed.
QString dateTime(const QString &date, const QString &time);
} // namespace ReportValues
