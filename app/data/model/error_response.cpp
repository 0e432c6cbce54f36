/*
 * Converts error bodies between JSON and typed structs. An ErrorResponse holds an optional nested
 * ApiError, and both read their fields through readStatus and readText. Absent and null fields
 * become empty optionals, wrong types throw std::invalid_argument, and toJson writes unset fields
 * back as null.
 */
#include "error_response.h"

#include <QJsonValue>

#include <stdexcept>

namespace {
std::optional<int> readStatus(const QJsonObject &json)
{
    const QJsonValue v = json.value(QStringLiteral("statusCode"));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        throw std::invalid_argument("statusCode is not a number");
    return int(v.toDouble()); // keeps the integer part
}

std::optional<QString> readText(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw std::invalid_argument("field is not text");
    return v.toString();
}

// A default QJsonValue is JSON null, so unset fields keep their key in the output.
QJsonValue orNull(const std::optional<int> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
} // namespace

ApiError ApiError::fromJson(const QJsonObject &json)
{
    ApiError e;
    e.statusCode = readStatus(json);
    e.message = readText(json, QStringLiteral("message"));
    e.error = readText(json, QStringLiteral("error"));
    return e;
}

QJsonObject ApiError::toJson() const
{
    return QJsonObject{{QStringLiteral("statusCode"), orNull(statusCode)},
                       {QStringLiteral("message"), orNull(message)},
                       {QStringLiteral("error"), orNull(error)}};
}

// Trimming serves only the blank check: a message with outer spaces is returned with them, while
// one of spaces alone gives the fallback.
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
    r.timestamp = readText(json, QStringLiteral("timestamp"));
    r.path = readText(json, QStringLiteral("path"));
    const QJsonValue err = json.value(QStringLiteral("error"));
    // A missing or null error leaves the optional unset. A wrong type inside the nested object
    // throws from ApiError::fromJson and ends this parse too.
    if (!err.isUndefined() && !err.isNull()) {
        if (!err.isObject())
            throw std::invalid_argument("error is not an object");
        r.error = ApiError::fromJson(err.toObject());
    }
    return r;
}

QJsonObject ErrorResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("statusCode"), orNull(statusCode)},
                       {QStringLiteral("timestamp"), orNull(timestamp)},
                       {QStringLiteral("path"), orNull(path)},
                       {QStringLiteral("error"), error ? QJsonValue(error->toJson()) : QJsonValue()}};
}

// Builds an error locally in the same shape as a parsed one. The status is written at both levels,
// and timestamp stays unset.
ErrorResponse ErrorResponse::withMessage(const QString &message, std::optional<int> status,
                                         const QString &path)
{
    ErrorResponse r;
    r.statusCode = status;
    // An empty path stays unset and so becomes null in toJson.
    if (!path.isEmpty())
        r.path = path;
    r.error = ApiError{status, message, std::nullopt};
    return r;
}
