/*
 * Spoils JSON that would otherwise be good, in one chosen way, while leaving its objects, keys and
 * list lengths as they were. The reply filter parses a body, hands the whole value to a recursive
 * walk and writes the result back as compact JSON. The walk rebuilds each object and list from its
 * changed parts, and the chosen kind decides what happens to the strings and numbers at the ends.
 * A small state object travels by reference through one walk, so that successive figures differ.
 * The name functions map each kind to a text and back.
 */
#include "hostile_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
struct Change
{
    HostileAnswer kind;
    int figures = 0; // out-of-range figures placed so far, to take turns
};

// Spares strings without a letter: "2024-05-10" and an empty string stay as they are, while
// "2024-05-10T11:12:13" counts as text because of its T.
bool hasLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// A key whose whole number is a figure rather than an id, a code or a count.
bool namesFigure(const QString &key)
{
    static const QRegularExpression figure(
        QStringLiteral("amount|balance|total|debit|credit|remain|paid|sum|profit|loss|fee|commission|charge|"
                       "price|worth|mount|cash|vat|discount|discound|rate|bedehkar|bestankar|value"),
        QRegularExpression::CaseInsensitiveOption);
    // Checked against the end of the key, so "totalCount" matches "total" above but its whole
    // number is still left alone.
    static const QRegularExpression notFigure(QStringLiteral("(id|Id|ID|type|Type|status|Status|count|Count)$"));
    return figure.match(key).hasMatch() && !notFigure.match(key).hasMatch();
}

// Takes the figures in turn and wraps round: the eighth call in a walk gives 1e308 again.
QJsonValue outOfRangeFigure(Change &change)
{
    static const std::array<QJsonValue, 7> figures{
        QJsonValue(1e308),
        QJsonValue(QStringLiteral("123456789012345678901234567890")),
        QJsonValue(QStringLiteral("inf")),
        QJsonValue(-1e308),
        QJsonValue(123456789012345678901234567890.0),
        QJsonValue(QStringLiteral("nan")),
        QJsonValue(QStringLiteral("1e308")),
    };
    return figures.at(size_t(change.figures++) % figures.size());
}

// The text must not be empty, or the loop would never end; the caller's letter check ensures that.
// "abc" is appended 33,334 times, giving 100,002 characters, then cut to 100,000.
QString longText(const QString &text)
{
    QString out;
    out.reserve(kHostileTextLength);
    while (out.size() < kHostileTextLength)
        out += text;
    out.truncate(kHostileTextLength);
    return out;
}

QJsonValue changed(Change &change, const QJsonValue &value, const QString &key)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = changed(change, it.value(), it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        // Elements are judged by the list's own key, so a whole number in "amounts": [5] counts as
        // a figure. A list at the top has an empty key, and only its decimals change.
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i] = changed(change, list.at(i), key);
        return list;
    }
    switch (change.kind) {
    case HostileAnswer::longText:
        if (value.isString() && hasLetter(value.toString()))
            return longText(value.toString());
        break;
    case HostileAnswer::directionControls:
        // The leading U+2069 closes an isolate the client may have put round the text, so the
        // override after it can reach beyond that isolate.
        if (value.isString() && hasLetter(value.toString()))
            return QStringLiteral("\u2069\u202E") + value.toString() + QStringLiteral("\u202B\u202E");
        break;
    case HostileAnswer::outOfRange:
        if (value.isDouble()) {
            const double number = value.toDouble();
            // 12.5 is replaced under any key, 12 only under one such as "total".
            if (number != std::trunc(number) || namesFigure(key))
                return outOfRangeFigure(change);
        }
        break;
    case HostileAnswer::numbersAsText:
        // The 'f' format keeps large numbers free of an exponent: 1250000 becomes "1250000".
        if (value.isDouble())
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        break;
    case HostileAnswer::combiningMarks:
        if (value.isString() && hasLetter(value.toString())) {
            const QString text = value.toString();
            // U+0301 COMBINING ACUTE ACCENT and U+0651 ARABIC SHADDA in turn.
            QString marks;
            marks.reserve(kHostileMarkCount);
            for (int i = 0; i < kHostileMarkCount; ++i)
                marks += i % 2 ? QChar(0x0651) : QChar(0x0301);
            return text.left(1) + marks + text.mid(1);
        }
        break;
    }
    return value;
}
} // namespace

QString hostileAnswerName(HostileAnswer kind)
{
    switch (kind) {
    case HostileAnswer::longText:
        return QStringLiteral("long-text");
    case HostileAnswer::directionControls:
        return QStringLiteral("direction-controls");
    case HostileAnswer::outOfRange:
        return QStringLiteral("out-of-range");
    case HostileAnswer::numbersAsText:
        return QStringLiteral("numbers-as-text");
    case HostileAnswer::combiningMarks:
        return QStringLiteral("combining-marks");
    }
    return {};
}

QStringList hostileAnswerNames()
{
    return {hostileAnswerName(HostileAnswer::longText), hostileAnswerName(HostileAnswer::directionControls),
            hostileAnswerName(HostileAnswer::outOfRange), hostileAnswerName(HostileAnswer::numbersAsText),
            hostileAnswerName(HostileAnswer::combiningMarks)};
}

// Compares exactly, case included. A new kind has to be added to this list as well as to the names
// above, or its name is not found here.
std::optional<HostileAnswer> hostileAnswerNamed(const QString &name)
{
    for (HostileAnswer kind : {HostileAnswer::longText, HostileAnswer::directionControls, HostileAnswer::outOfRange,
                               HostileAnswer::numbersAsText, HostileAnswer::combiningMarks}) {
        if (hostileAnswerName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QJsonValue hostileValue(HostileAnswer kind, const QJsonValue &value)
{
    // Starts a fresh count for each value, so the same input gets the same figures each time.
    Change change{kind};
    return changed(change, value, QString());
}

FakeServer::ReplyFilter hostileReplies(HostileAnswer kind)
{
    return [kind](const RecordedRequest &request, FakeReply &reply) {
        if (request.path.contains(QLatin1String("/auth/")) || !reply.contentType.contains("json")
            || reply.body.isEmpty())
            return;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
        // A body that does not parse leaves unchanged.
        if (error.error != QJsonParseError::NoError)
            return;
        const QJsonValue value = hostileValue(kind, document.isArray() ? QJsonValue(document.array())
                                                                       : QJsonValue(document.object()));
        reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    };
}
