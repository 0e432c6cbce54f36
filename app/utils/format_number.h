#pragma once

#include <QString>
#include <QVariant>

// Thousands-grouped English text of a number or of a numeric text ("," ignored).
// A text that does not read counts as 0; an absent or other value gives "";
// a figure no double holds whole (systemNum's NaN, 1e308) gives a dash.
QString formatNumber(const QVariant &value, int decimals = 0);

