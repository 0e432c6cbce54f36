#pragma once

#include <QString>
#include <QVariant>

// Thousands-grouped English text of a number or of a numeric text ("," ignored).
// A text that does not read counts as 0; an absent or other value gives "".
QString formatNumber(const QVariant &value, int decimals = 0);

// The one digit rule of every page: numbers show ASCII digits in every
// language (the catalogue's counts and the typed fields do too), so a Persian
// page never mixes two sets. Other decimal digits (Persian, Arabic-Indic)
// become their ASCII digit; everything else stays.
QString asciiDigits(const QString &text);
