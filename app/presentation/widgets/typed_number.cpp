/*
 * Turns a number as people type it, with other digits, separators and signs, into plain Latin
 * text, a double or a QVariant. marksOf() first names each character, then readMarks() checks
 * their order and builds the text. typedNumberText() adds the final checks, and the functions that
 * give a value build on it. typedNumberPartial() uses the same two steps but accepts input that
 * more typing could complete.
 */
#include "presentation/widgets/typed_number.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
enum class Mark { digit, point, group, sign, skip, other };

struct Reading
{
    QString latin; // digits, "." and a minus
    bool ok = true;
};

// Invisible characters that steer text direction and may come along with pasted text; they are
// ignored instead of making the number unreadable.
bool isDirectionMark(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The text with its digits in Latin and each separator named; one pass, no
// checking of the order.
QList<QPair<Mark, QChar>> marksOf(const QString &typed)
{
    const QLocale locale;
    const bool commaIsPoint = locale.decimalPoint() == QStringLiteral(",");
    const QString localeGroup = locale.groupSeparator();
    // "1.250,5" where the language writes a decimal comma: the comma is the
    // point, so the points before it can only group thousands.
    const bool pointGroups = commaIsPoint && typed.contains(u',');
    QList<QPair<Mark, QChar>> marks;
    for (const QChar ch : typed.trimmed()) {
        const char16_t c = ch.unicode();
        // Each other digit is moved to its Latin one by its distance from that script's zero:
        // U+06F5 lies 5 above U+06F0 and becomes "5". The branches for "." depend on their order,
        // as the grouping case must be tried before the decimal point.
        if (c >= u'0' && c <= u'9')
            marks.append({Mark::digit, ch});
        else if (c >= 0x06F0 && c <= 0x06F9)
            marks.append({Mark::digit, QChar(u'0' + (c - 0x06F0))});
        else if (c >= 0x0660 && c <= 0x0669)
            marks.append({Mark::digit, QChar(u'0' + (c - 0x0660))});
        else if (c == u'.' && pointGroups)
            marks.append({Mark::group, ch});
        else if (c == u'.' || c == 0x066B)
            marks.append({Mark::point, QChar(u'.')});
        else if (c == u',')
            marks.append({commaIsPoint ? Mark::point : Mark::group, ch});
        else if (c == 0x066C || c == 0x060C)
            marks.append({Mark::group, ch});
        else if (localeGroup.size() == 1 && ch == localeGroup.front() && ch != u'.')
            marks.append({Mark::group, ch});
        else if (c == u'-' || c == u'+' || c == 0x2212)
            marks.append({Mark::sign, c == u'+' ? QChar(u'+') : QChar(u'-')});
        else if (isDirectionMark(c))
            marks.append({Mark::skip, ch});
        else
            marks.append({Mark::other, ch});
    }
    return marks;
}

// Reads the marks; partial also accepts what more typing could complete.
Reading readMarks(const QList<QPair<Mark, QChar>> &marks, bool partial)
{
    Reading r;
    const auto refuse = [&r] {
        r.ok = false;
        return r;
    };
    // Counts the marks read so far without the skipped ones, so a sign behind a direction mark is
    // still the first.
    int index = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    int leadDigits = 0;   // digits before the first group separator
    int groupDigits = -1; // digits since the last group separator; -1 before the first
    for (const auto &[mark, ch] : marks) {
        switch (mark) {
        case Mark::skip:
            continue;
        case Mark::other:
            return refuse();
        case Mark::sign:
            // A sign may only come first. A plus is accepted but left out of the text.
            if (index != 0)
                return refuse();
            if (ch == u'-')
                r.latin += ch;
            break;
        case Mark::digit:
            seenDigit = true;
            r.latin += ch;
            // Digits after the point are not counted, as grouping applies to the whole part only.
            // In "1,2345" the fourth digit after the comma is refused.
            if (!seenPoint) {
                if (groupDigits < 0)
                    ++leadDigits;
                else if (++groupDigits > 3)
                    return refuse();
            }
            break;
        case Mark::group:
            // "1234,567" fails with four digits before its first separator, and "12,34,567" fails
            // at the second comma with only two digits since the first.
            if (seenPoint || leadDigits == 0 || leadDigits > 3 || (groupDigits >= 0 && groupDigits != 3))
                return refuse();
            groupDigits = 0;
            break;
        case Mark::point:
            // A group must be full before the point: "1,234.5" passes and "1,23.4" does not. No
            // digit is needed before it, so ".5" passes.
            if (seenPoint || (groupDigits >= 0 && groupDigits != 3))
                return refuse();
            seenPoint = true;
            r.latin += QLatin1Char('.');
            break;
        }
        ++index;
    }
    // While typing, "-", "1," and "1,23" may still become numbers. As final input they are
    // refused, and so is empty text.
    if (!partial && (!seenDigit || (groupDigits >= 0 && groupDigits != 3)))
        return refuse();
    return r;
}
} // namespace

// Gives the digits as typed, without rounding: "1,250.50" becomes "1250.50" where the comma groups
// thousands. Unreadable input gives nullopt.
std::optional<QString> typedNumberText(const QString &typed)
{
    const Reading r = readMarks(marksOf(typed), false);
    if (!r.ok)
        return std::nullopt;
    QString text = r.latin;
    // "12." and ".5" read as 12 and 0.5.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // A figure too large for a double, such as one of 400 digits, ends here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return text;
}

// Tells whether the number lies beyond 2^53 in either direction, as the sign is dropped first.
// Unreadable text answers false, so this does not replace a validity check.
bool typedFigureBeyondReach(const QString &typed)
{
    const std::optional<QString> text = typedNumberText(typed);
    if (!text)
        return false;
    // 2^53, as digits: the whole part is compared as text, never as the
    // double it would round to.
    static const QString limit = QStringLiteral("9007199254740992");
    QStringView digits(*text);
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    // Leading zeros would spoil the comparison by length. For ".5" the whole part is empty and
    // counts as shorter than the limit.
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    // With equal length, comparing the digits as text gives the same order as comparing the
    // numbers.
    if (whole.size() != limit.size())
        return whole.size() > limit.size();
    const int order = whole.compare(limit);
    if (order != 0)
        return order > 0;
    // At exactly the limit the fraction decides: "9007199254740992.0" is still within reach,
    // "9007199254740992.5" is beyond it.
    return std::any_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c != u'0'; });
}

std::optional<double> readTypedNumber(const QString &typed)
{
    const std::optional<QString> text = typedNumberText(typed);
    if (!text)
        return std::nullopt;
    return QLocale::c().toDouble(*text);
}

QVariant typedNumberValue(const QString &typed)
{
    const std::optional<QString> text = typedNumberText(typed);
    if (!text)
        return {};
    // A whole number stays an exact integer: "12" and "12." give 12 as qlonglong, while "12.0"
    // gives a double. One that does not fit 64 bits falls through to a double as well.
    if (!text->contains(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong whole = text->toLongLong(&ok);
        if (ok)
            return whole;
    }
    return QLocale::c().toDouble(*text);
}

bool typedNumberPartial(const QString &typed, bool allowMinus)
{
    const QList<QPair<Mark, QChar>> marks = marksOf(typed);
    // marksOf() has already turned the typographic minus into "-", so this test catches both. A
    // plus stays allowed.
    if (!allowMinus) {
        for (const auto &[mark, ch] : marks) {
            if (mark == Mark::sign && ch == u'-')
                return false;
        }
    }
    return readMarks(marks, true).ok;
}
