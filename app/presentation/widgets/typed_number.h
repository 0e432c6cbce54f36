#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Numbers as people type them, read one way by every number field and every
// body built from one, so that a figure typed on a Persian or Arabic keyboard
// is sent exactly as the same figure typed in Latin digits.
//
// The rule:
//  - Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits read as 0..9;
//    direction marks copied along with a figure are ignored.
//  - "." and the Arabic decimal separator "٫" (U+066B) are the decimal point in
//    every language: the fields' own texts and the server write a point. Only
//    where the language writes a decimal comma and the text holds a comma does
//    "." group thousands (Turkish "1.250,5" is 1250.5).
//  - "٬" (U+066C) and "،" (U+060C) separate thousands, and so does the
//    formatting locale's own group separator unless it is "." (Turkish).
//  - ",": the decimal point where the formatting locale (QLocale()) writes a
//    decimal comma (Turkish: "1,5" is 1.5), a thousands separator elsewhere
//    (English, Persian, Arabic: "5,000" is 5000, "1,5" is refused).
//  - Thousands separators sit only between whole groups of three digits
//    ("12,500"); any other placement, a second decimal point or another
//    character makes the text unreadable.
//  - One leading "-" or "+" is taken (whether a field lets a minus be typed is
//    its validator's business).

// The typed text in Latin digits with "." as the decimal point and no
// separators ("-1234.5"); none when empty or unreadable.
std::optional<QString> typedNumberText(const QString &typed);
// The typed number; none when empty or unreadable.
std::optional<double> readTypedNumber(const QString &typed);
// Whether the typed number is one no double holds whole: beyond 2^53 in
// magnitude, so read as a double it would be another figure. Its text then
// is the only whole form of it.
bool typedFigureBeyondReach(const QString &typed);
// The typed number as the server takes it: an integer when the text has no
// fraction, else a decimal; an invalid QVariant when empty or unreadable.
QVariant typedNumberValue(const QString &typed);
// Whether the text could still become a readable number by typing more
// ("", "-", "12.", "1,2"); readable texts are too.
bool typedNumberPartial(const QString &typed, bool allowMinus);
