#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

struct HttpFailure;

struct ApiError
{
    std::optional<int> statusCode;
    std::optional<QString> message;
    std::optional<QString> error;

    // Throws std::invalid_argument when a text field is not JSON text or null.
    static ApiError fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The one error type of every server call.
struct ErrorResponse
{
    std::optional<int> statusCode;
    std::optional<QString> timestamp;
    std::optional<QString> path;
    std::optional<ApiError> error;
    // The request reached the server, or may have, and no status came back
    // (time-out, dropped connection): a write may have been done all the same.
    bool sentWithoutAnswer = false;
    // A gateway answered 502 or 504: the server behind it may have done the
    // write before the gateway gave up on it.
    bool gatewayGaveUp = false;
    // A success status came with a body that is not the server's answer (a
    // proxy's or captive portal's page): the server may have done a write
    // behind it, or never seen it.
    bool answerUnread = false;

    // A write may have been done and no answer says whether: sent without a
    // status coming back, given up on by a gateway, or answered with what is
    // not the server's answer. The one rule every create-in-doubt step reads.
    bool outcomeUnknown() const { return (!statusCode && sentWithoutAnswer) || gatewayGaveUp || answerUnread; }

    // The message pages show, or fallback when the server gave none.
    QString messageOr(const QString &fallback) const;

    // Throws std::invalid_argument when the object is not in this form.
    static ErrorResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Reads a failed exchange: the server's message, else the client's description.
    static ErrorResponse fromHttpFailure(const HttpFailure &failure);
    static std::optional<QString> _extractMessageFromMap(const QVariantMap &map);

    // A failure with a message of its own.
    static ErrorResponse withMessage(const QString &message, std::optional<int> status = std::nullopt,
                                     const QString &path = {});

private:
    static ErrorResponse readHttpFailure(const HttpFailure &failure);
};
