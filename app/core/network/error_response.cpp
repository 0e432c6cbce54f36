/*
 * Builds ErrorResponse values from the server's JSON, from a failed exchange or from a plain
 * message, and writes them back to JSON. For a failed exchange, fromHttpFailure() lets
 * readHttpFailure() find the status, path and message, then adds the three flags that
 * outcomeUnknown() reads. The JSON readers are strict and throw on a field of the wrong type;
 * readHttpFailure() catches that and keeps the raw text instead.
 */
#include "core/network/error_response.h"

#include "core/network/http_client.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <stdexcept>

namespace {
// A missing key and a JSON null both give nullopt. Other values that are not numbers throw, so the
// text "404" is rejected rather than converted.
std::optional<int> readStatus(const QJsonObject &json)
{
    const QJsonValue v = json.value(QStringLiteral("statusCode"));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        throw std::invalid_argument("statusCode is not a number");
    return int(v.toDouble()); // keeps the integer part
}

// An empty text is returned as a value, distinct from the nullopt of a missing or null field.
std::optional<QString> optionalText(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw std::invalid_argument("field is not text");
    return v.toString();
}

// Absent values become JSON null, so the key stays in the object and reads back as nullopt.
QJsonValue orNull(const std::optional<int> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
} // namespace

ApiError ApiError::fromJson(const QJsonObject &json)
{
    ApiError e;
    e.statusCode = readStatus(json);
    e.message = optionalText(json, QStringLiteral("message"));
    e.error = optionalText(json, QStringLiteral("error"));
    return e;
}

QJsonObject ApiError::toJson() const
{
    return QJsonObject{{QStringLiteral("statusCode"), orNull(statusCode)},
                       {QStringLiteral("message"), orNull(message)},
                       {QStringLiteral("error"), orNull(error)}};
}

// Trimming only decides whether the message counts as blank: "  " gives the fallback, while " Busy
// " is returned with its spaces.
QString ErrorResponse::messageOr(const QString &fallback) const
{
    if (error && error->message && !error->message->trimmed().isEmpty())
        return *error->message;
    return fallback;
}

ErrorResponse ErrorResponse::fromJson(const QJsonObject &json)
{
    ErrorResponse r;
    r.statusCode = readStatus(json);
    r.timestamp = optionalText(json, QStringLiteral("timestamp"));
    r.path = optionalText(json, QStringLiteral("path"));
    const QJsonValue err = json.value(QStringLiteral("error"));
    if (!err.isUndefined() && !err.isNull()) {
        // Only the nested form is accepted: {"error": {"message": "x"}} is read, while {"error":
        // "x"} throws.
        if (!err.isObject())
            throw std::invalid_argument("error is not an object");
        r.error = ApiError::fromJson(err.toObject());
    }
    return r;
}

// The three doubt flags are not written, so an object read back from this JSON has them all false.
QJsonObject ErrorResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("statusCode"), orNull(statusCode)},
                       {QStringLiteral("timestamp"), orNull(timestamp)},
                       {QStringLiteral("path"), orNull(path)},
                       {QStringLiteral("error"), error ? QJsonValue(error->toJson()) : QJsonValue()}};
}

ErrorResponse ErrorResponse::withMessage(const QString &message, std::optional<int> status,
                                         const QString &path)
{
    ErrorResponse r;
    r.statusCode = status;
    if (!path.isEmpty())
        r.path = path;
    // The status goes both here and in the outer object, so the two agree.
    r.error = ApiError{status, message, std::nullopt};
    return r;
}

namespace {
// toString() gives an empty text for a map or list, so these are written as compact JSON: a list
// of a and b becomes ["a","b"].
QString variantText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
    return v.toString();
}

// An empty text counts as present and so ends a key search; messageOr() later replaces it with its
// fallback.
bool presentValue(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}
} // namespace

// The first present key wins, and the top level goes before the nested object: {"msg": "A",
// "error": {"message": "B"}} gives "A". A plain text under "error" is not taken as the message, so
// {"error": "B"} gives nullopt and the caller chooses the wording.
std::optional<QString> ErrorResponse::_extractMessageFromMap(const QVariantMap &map)
{
    for (const char *key : {"message", "msg", "detail", "error_description", "errorMessage"}) {
        const QVariant v = map.value(QLatin1String(key));
        if (presentValue(v))
            return variantText(v);
    }
    const QVariant nested = map.value(QStringLiteral("error"));
    if (nested.typeId() == QMetaType::QVariantMap) {
        const QVariantMap inner = nested.toMap();
        for (const char *key : {"message", "detail", "error"}) {
            const QVariant v = inner.value(QLatin1String(key));
            if (presentValue(v))
                return variantText(v);
        }
    }
    return std::nullopt;
}

ErrorResponse ErrorResponse::fromHttpFailure(const HttpFailure &failure)
{
    ErrorResponse r = readHttpFailure(failure);
    // An answer cut off midway carries no response either, so it counts as unanswered although a
    // status line had arrived. A refused connection has requestSent false and leaves no doubt.
    r.sentWithoutAnswer = !failure.response && failure.requestSent;
    // Zero stands for no response and matches neither the gateway codes nor the success range
    // below.
    const int status = failure.response ? failure.response->status : 0;
    r.gatewayGaveUp = status == 502 || status == 504;
    // The client fails a success only when its body could not be read; a
    // write behind it may have been done (a read changes nothing).
    r.answerUnread = status >= 200 && status < 300 && failure.request.method != "GET";
    return r;
}

ErrorResponse ErrorResponse::readHttpFailure(const HttpFailure &failure)
{
    const std::optional<int> status = failure.response ? std::optional<int>(failure.response->status) : std::nullopt;
    const QString path = failure.request.path;
    const QString ownDescription = failure.description.isEmpty() ? QStringLiteral("Unknown error") : failure.description;
    const QVariant body = failure.response ? failure.response->data : QVariant();

    if (body.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = body.toMap();
        ErrorResponse r;
        r.statusCode = status;
        if (!r.statusCode) {
            const QVariant sc = map.value(QStringLiteral("statusCode"));
            if (sc.canConvert<double>() && presentValue(sc) && sc.typeId() != QMetaType::QString)
                r.statusCode = int(sc.toDouble());
        }
        r.path = path;
        const QVariant err = map.value(QStringLiteral("error"));
        // With {"error": "Bad Request"} and no message key, message becomes the client's
        // description and error keeps "Bad Request".
        r.error = ApiError{r.statusCode, _extractMessageFromMap(map).value_or(ownDescription),
                           presentValue(err) ? std::optional<QString>(variantText(err)) : std::nullopt};
        return r;
    }
    // HttpClient decodes a failed answer not declared as JSON into text, so a JSON object sent
    // under another type is still recognised here.
    if (body.typeId() == QMetaType::QString) {
        const QString text = body.toString();
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &perr);
        if (perr.error == QJsonParseError::NoError && doc.isObject()) {
            // A field of the wrong type makes fromJson() throw; the empty catch then lets the
            // whole text serve as the message below.
            try {
                return fromJson(doc.object());
            } catch (const std::invalid_argument &) {
            }
        }
        ErrorResponse r;
        r.statusCode = status;
        r.path = path;
        r.error = ApiError{status, text, std::nullopt};
        return r;
    }
    // Reached without a response, as after a time-out, and also when the client left the data
    // unset because the body was a web page. A status 500 page therefore keeps its status but
    // shows the client's description, not markup.
    ErrorResponse r;
    r.statusCode = status;
    r.path = path;
    r.error = ApiError{status, ownDescription, std::nullopt};
    return r;
}
