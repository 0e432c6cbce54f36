#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class AppLocalizations;

// Readers of the open route's arguments and the labels the transfer screens
// share. Numbers are read with RouteArgs::strictInteger and strictNumber.

// A text argument of the open route as it came (untrimmed, maybe empty); none
// when absent or of another kind.
std::optional<QString> tfRouteArgStr(const QString &key);
std::optional<QString> tfArgStr(const QVariant &arguments, const QString &key);

// The label of a pay-for-us order's status (0 pending .. 3 overpaid); "—"
// for any other value or none.
QString tfOrderStatusLabel(const AppLocalizations &loc, std::optional<qint64> status);
