#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

// An amount in the language's number format: digits grouped, at most
// maxDecimals fraction digits, trailing zeros of the fraction dropped. A figure
// no double holds whole (not finite, beyond 2^53) is unreadableFigureText.
QString amountText(double value, int maxDecimals);

// What stands for a figure that cannot be shown as it is: a dash.
QString unreadableFigureText();

// A typed amount ("1000", "1,250.5") as amountText shows it, keeping the
// fraction digits typed; text that is no number comes back as it is.
QString amountTextOfTyped(const QString &typed);

// A whole number (a count, a voucher number) in the language's digits,
// ungrouped, as the key tables' counts are.
QString wholeNumberText(qint64 value);
// A record number or code from a server row: a whole number in the
// language's digits, else the server's own text (one beyond what the client
// holds as a number keeps its digits), never 0 or a rounded double.
QString recordNumberText(const QVariant &value);
// "<label>: <number>", as lists and toolbars show a count or a number.
QString labelledNumber(const QString &label, qint64 value);

// A text that is only a number, a date or a time ("#12", "2024-05-01",
// "14:05") in the language's digits, so a page reads in one digit system;
// a text with a letter in it (a code, a name) or a dotted run of numbers
// (an IP address) stays as it is. Each part of a
// line of parts joined by " · " is read on its own.
QString figureInLocaleDigits(const QString &text);

// Between the parts of a line ("#12 · Buy"): a middle dot, or a bar where the
// language writes its digits in Persian or Arabic-Indic, whose zero is a dot.
QString itemSeparator();

// A technical identifier made of numbers and dots (an IP address, a version,
// "10.0.4.21:8080"), whatever isolates stand around it.
bool isTechnicalIdentifier(const QString &text);

// The face a text is drawn in: font itself, but the Latin face for a
// technical identifier, which reads as one left-to-right run of digits and
// full stops (the Arabic face draws a full stop between digits as a comma).
QFont faceForText(const QFont &font, const QString &text);
