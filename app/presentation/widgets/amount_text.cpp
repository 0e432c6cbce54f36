/*
 * Turns figures into text in the default locale's digits and separators. Values held as numbers
 * are formatted by QLocale, while figures too large for a double and texts that already hold
 * digits are converted character by character so that no digit is lost. The locale is read afresh
 * on each call, so texts made earlier do not follow a change of language. Identifiers made of
 * dotted numbers are recognised here too, and keep their digits and get a Latin face.
 */
#include "presentation/widgets/amount_text.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/typed_number.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

QString unreadableFigureText()
{
    return QStringLiteral("\u2014");
}

// Formats with the full number of decimals, then trims: in English digits 1250.5 at two decimals
// becomes "1,250.50" and then "1,250.5", and 1000 ends as "1,000". A value of -0.004 at two
// decimals is under the 0.005 limit, so it is set to zero before formatting.
QString amountText(double value, int maxDecimals)
{
    if (!systemIsReadableFigure(value))
        return unreadableFigureText();
    // A negative that rounds to zero (a sum of fractions) reads as zero, not "-0".
    if (value < 0 && -value < 0.5 * std::pow(10.0, -std::max(maxDecimals, 0)))
        value = 0.0;
    // The default locale follows the chosen language; read it on every call.
    const QLocale locale;
    QString text = locale.toString(value, 'f', maxDecimals);
    const QString point = locale.decimalPoint();
    // Without a decimal point the zeros at the end belong to the whole number, and trimming them
    // would turn 1000 into 1.
    if (maxDecimals > 0 && text.contains(point)) {
        const QString zero = locale.zeroDigit();
        while (text.endsWith(zero))
            text.chop(zero.size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

namespace {
// Plain digits ("-9007199254740993.5") grouped as amountText groups, from the
// text itself: a figure no double holds whole keeps every digit it has.
QString groupedDigits(const QString &plain)
{
    const QLocale locale;
    const QString zero = locale.zeroDigit();
    // Adds the digit's offset to the locale's zero, so '3' with a zero of U+0660 gives U+0663. A
    // zero that takes two UTF-16 units cannot be offset this way, and the ASCII digit is kept.
    const auto digit = [&zero](QChar c) {
        return zero.size() == 1 ? QString(QChar(char16_t(zero.at(0).unicode() + (c.unicode() - u'0')))) : QString(c);
    };
    QStringView rest(plain);
    QString shown;
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        if (rest.front() == u'-')
            shown += locale.negativeSign();
        rest = rest.mid(1);
    }
    const qsizetype point = rest.indexOf(u'.');
    const QStringView whole = point < 0 ? rest : rest.left(point);
    QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // A separator goes in wherever a multiple of three digits is left: in "1234567" before index 1
    // (six left) and index 4 (three left), giving 1,234,567.
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            shown += locale.groupSeparator();
        shown += digit(whole.at(i));
    }
    if (!fraction.isEmpty()) {
        shown += locale.decimalPoint();
        for (const QChar c : fraction)
            shown += digit(c);
    }
    return shown;
}
} // namespace

QString amountTextOfTyped(const QString &typed)
{
    const std::optional<QString> read = typedNumberText(typed);
    if (!read)
        return typed;
    const QString plain = *read;
    // Has to come before the conversion to double, which would round the last digits of such a
    // figure.
    if (typedFigureBeyondReach(plain))
        return groupedDigits(plain);
    // The text read back has '.' as its point, so it is parsed in the C locale whatever the user's
    // language. "1250.50" has its point at index 4 of 7 characters, hence 7 - 4 - 1 = 2 decimals.
    const double value = QLocale::c().toDouble(plain);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(plain.size() - point - 1);
    return amountText(value, decimals);
}

QString wholeNumberText(qint64 value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString recordNumberText(const QVariant &value)
{
    const std::optional<qint64> number = systemInt(value);
    return number ? wholeNumberText(*number) : systemStr(value);
}

QString labelledNumber(const QString &label, qint64 value)
{
    return label + QStringLiteral(": ") + wholeNumberText(value);
}

namespace {
QString partInLocaleDigits(const QString &text, const QString &zero);
} // namespace

QString itemSeparator()
{
    const QString zero = QLocale().zeroDigit();
    const bool dotZero = zero == QStringView(u"\u0660") || zero == QStringView(u"\u06F0");
    return dotZero ? QStringLiteral(" | ") : QStringLiteral(" \u00B7 ");
}

QString figureInLocaleDigits(const QString &text)
{
    const QString zero = QLocale().zeroDigit();
    if (zero.size() != 1 || zero.at(0) == u'0')
        return text;
    // A line of parts ("#12 · 2024-05-01 14:05 · Ali"): each part on its own.
    const QString separator = itemSeparator();
    if (!text.contains(separator))
        return partInLocaleDigits(text, zero);
    // Split first, because a letter in one part, such as a name, would otherwise keep the digits
    // of the whole line unconverted.
    QStringList parts = text.split(separator);
    for (QString &part : parts)
        part = partInLocaleDigits(part, zero);
    return parts.join(separator);
}

namespace {
QString partInLocaleDigits(const QString &text, const QString &zero)
{
    bool ascii = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return text;
        ascii = ascii || (c >= u'0' && c <= u'9');
    }
    if (!ascii)
        return text;
    // A technical identifier (an IP address, a version) stays as it is.
    if (isTechnicalIdentifier(text))
        return text;
    // A plain number ("1,250.5") takes the language's separators too.
    static const QRegularExpression plainNumber(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]+)?$"));
    // Dates, times and "#12" do not match, so their punctuation is kept and just the digits
    // change.
    if (!plainNumber.match(text).hasMatch())
        return CalendarPrefs::localeDigits(text);
    const QLocale locale;
    QString shown;
    shown.reserve(text.size());
    const char16_t base = zero.at(0).unicode();
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            shown += QChar(char16_t(base + (c.unicode() - u'0')));
        else if (c == u',')
            shown += locale.groupSeparator();
        else if (c == u'.')
            shown += locale.decimalPoint();
        else
            shown += c; // the sign
    }
    return shown;
}
} // namespace

bool isTechnicalIdentifier(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^\\s*[0-9]+(\\.[0-9]+){2,}(:[0-9]+)?\\s*$"));
    QString plain;
    plain.reserve(text.size());
    // Invisible format characters, among them the direction isolates, would make the anchored
    // pattern fail.
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format)
            plain += c;
    }
    return dotted.match(plain).hasMatch();
}

QFont faceForText(const QFont &font, const QString &text)
{
    if (!isTechnicalIdentifier(text))
        return font;
    QFont latin = font;
    latin.setFamily(AppThemes::fontFamilyFor(QLocale(QLocale::English)));
    return latin;
}
