/*
 * Builds the date fields a voucher sends, brings the time of a server record to HH:mm:ss and
 * composes the text for a payer or receiver. Reading a time goes from the strictest form to the
 * loosest: a bare clock, a clock after a date, an ISO date-time, then a clock at any place in the
 * text. The functions share no state beyond patterns that are compiled once.
 */
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

QVariantMap ccVoucherDateFields(const QString &date, const QString &time)
{
    // A time of blanks counts as missing and gets the current time; the same t then goes into both
    // fields, which keeps time and datetime in step.
    const QString given = time.trimmed();
    const QString t = given.isEmpty() ? tradeNowApiTime() : given;
    return {{QStringLiteral("date"), date},
            {QStringLiteral("time"), t},
            {QStringLiteral("datetime"), date + QLatin1Char('T') + t}};
}

QString ccIdentityName(const QVariantMap &identity)
{
    static const QStringList keys{QStringLiteral("fullname"), QStringLiteral("fullName"), QStringLiteral("name")};
    return systemPick(identity, keys);
}

QString ccIdentityDetails(const QVariantMap &identity)
{
    QStringList parts;
    for (const char *key : {"idCode", "tel"}) {
        const QString text = systemStr(identity.value(QString::fromLatin1(key)));
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(itemSeparator());
}

QString ccIdentityDisplayLabel(const QVariantMap &identity)
{
    const QString name = ccIdentityName(identity);
    const QString details = ccIdentityDetails(identity);
    return details.isEmpty() ? name : name + QStringLiteral(" (") + details + QLatin1Char(')');
}

namespace {
// A date with an optional time (fractions allowed) and zone (Z, or a signed
// offset of hours and minutes, with or without a colon, or of hours alone).
std::optional<QDateTime> ccParseIsoDateTime(const QString &text)
{
    // Groups 1 to 3 are the date, 4 to 7 the clock with its fraction, 8 is Z, and 9 to 11 the
    // sign, hours and minutes of an offset. The code below reads them by number, so a new
    // capturing group would shift them.
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?)?"
        "\\s*(?:([Zz])|([+-])(\\d{2})(?::?(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits alone; 2024-02-30 matches it and is turned away here.
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    // Pads or cuts the fraction to milliseconds: 5 becomes 500, and 123456 becomes 123.
    if (!m.captured(7).isEmpty())
        msec = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime clock(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!clock.isValid())
        return std::nullopt;
    if (!m.captured(8).isEmpty())
        return QDateTime(date, clock, QTimeZone::utc());
    if (!m.captured(9).isEmpty()) {
        // +03:30 gives (3 * 60 + 30) * 60 = 12600 seconds east of UTC, and -03:30 gives -12600.
        const int seconds = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * 60;
        return QDateTime(date, clock, QTimeZone(m.captured(9) == u'-' ? -seconds : seconds));
    }
    // Without a zone the value is already local time, so the caller's toLocalTime() leaves its
    // clock as it was.
    return QDateTime(date, clock);
}

QString ccClockText(const QRegularExpressionMatch &place)
{
    const QString second = place.captured(3).trimmed();
    return place.captured(1).trimmed().rightJustified(2, u'0') + u':'
           + place.captured(2).trimmed().rightJustified(2, u'0') + u':'
           + (second.isEmpty() ? QStringLiteral("00") : second.rightJustified(2, u'0'));
}

// The time of day in one text; none when it holds no readable time.
std::optional<QString> ccReadTimeOfDay(const QString &given)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression full(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression hourMinute(QStringLiteral("^\\d{2}:\\d{2}$"));
    if (full.match(text).hasMatch())
        return text;
    if (hourMinute.match(text).hasMatch())
        return text + QStringLiteral(":00");
    static const QRegularExpression zone(QStringLiteral("(?:[Zz]|[+-]\\d{2}:?\\d{2})$"));
    static const QRegularExpression afterDate(QStringLiteral("[T\\s](\\d{2}):(\\d{2})(?::(\\d{2}))?"));
    static const QRegularExpression anywhere(QStringLiteral("(\\d{2}):(\\d{2})(?::(\\d{2}))?"));
    QRegularExpressionMatch place = afterDate.match(text);
    // A clock after a date is taken as it stands unless a zone ends the text. 2024-05-01 10:20
    // skips this block and gives 10:20:00, while 2024-05-01T10:20:00Z is parsed and shifted to
    // local time. If the parse fails, the first clock in the text is used unshifted.
    if (!place.hasMatch() || zone.match(text).hasMatch()) {
        if (text.contains(u'T') || text.contains(u'Z') || text.contains(u' ')) {
            if (const std::optional<QDateTime> at = ccParseIsoDateTime(text))
                return at->toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
        }
        place = anywhere.match(text);
        if (!place.hasMatch())
            return std::nullopt;
    }
    return ccClockText(place);
}
} // namespace

QString ccParseApiTime(const QString &time, const QString &dateTime)
{
    if (const std::optional<QString> fromTime = ccReadTimeOfDay(time))
        return *fromTime;
    return ccReadTimeOfDay(dateTime).value_or(QString());
}
