/*
 * Converts between the JSON maps of the auth exchange and typed structs. The fromJson() functions
 * read typed values through intPart() and text(), which tell an absent value (nullopt, then a
 * default or an unset member) from one of the wrong kind (an exception that ends the whole parse).
 * Nested values are looser in places: permissions and settings may come as an object or as text
 * holding one, and other kinds count as not sent.
 */
#include "core/session/auth_models.h"

#include "core/json/system_map.h"

#include <QJsonDocument>

#include <cmath>
#include <stdexcept>

namespace json_read {
bool isNumber(const QVariant &v)
{
    return systemIsNumber(v);
}

// A missing key and an explicit JSON null are treated alike.
static bool absent(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

std::optional<int> intPart(const QVariantMap &json, const QString &key)
{
    const QVariant v = json.value(key);
    if (absent(v))
        return std::nullopt;
    if (!isNumber(v))
        throw std::invalid_argument("not a number");
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return int(std::trunc(v.toDouble()));
}

// An empty string is a value and comes back as one, not as nullopt; a number is refused rather
// than converted.
std::optional<QString> text(const QVariantMap &json, const QString &key)
{
    const QVariant v = json.value(key);
    if (absent(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        throw std::invalid_argument("not text");
    return v.toString();
}

// An object, or text holding one.
static std::optional<QVariantMap> objectOrText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
        // Text that does not parse, or that holds an array, ends as nullopt and not as an
        // exception.
        if (doc.isObject())
            return doc.object().toVariantMap();
    }
    return std::nullopt;
}
} // namespace json_read

using namespace json_read;

QVariantMap LoginRequest::toJson() const
{
    return {{QStringLiteral("loginname"), loginname},
            {QStringLiteral("password"), password},
            {QStringLiteral("rememberMe"), rememberMe}};
}

LoginUserDto LoginUserDto::fromJson(const QVariantMap &json)
{
    LoginUserDto u;
    u.userid = intPart(json, QStringLiteral("userid")).value_or(0);
    u.loginname = text(json, QStringLiteral("loginname")).value_or(QString());
    u.fullname = text(json, QStringLiteral("fullname"));
    u.brid = intPart(json, QStringLiteral("brid")).value_or(1);
    return u;
}

LoginResponse LoginResponse::fromJson(const QVariantMap &json)
{
    LoginResponse r;
    r.accessToken = text(json, QStringLiteral("accessToken")).value_or(QString());
    r.refreshToken = text(json, QStringLiteral("refreshToken")).value_or(QString());
    // A missing or null user leaves the default LoginUserDto, with userid 0; a user of another
    // kind throws.
    const QVariant user = json.value(QStringLiteral("user"));
    if (user.typeId() == QMetaType::QVariantMap)
        r.user = LoginUserDto::fromJson(user.toMap());
    else if (user.isValid() && !user.isNull())
        throw std::invalid_argument("user is not an object");
    return r;
}

UserSettingsDto UserSettingsDto::fromJson(const QVariantMap &json)
{
    UserSettingsDto s;
    s.calendarType = intPart(json, QStringLiteral("calendarType")).value_or(0);
    s.uiTheme = text(json, QStringLiteral("uiTheme"));
    s.language = text(json, QStringLiteral("language"));
    return s;
}

QVariantMap UserSettingsDto::toJson() const
{
    // calendarType is written in every case, while an unset theme or language is left out rather
    // than sent as null.
    QVariantMap out{{QStringLiteral("calendarType"), calendarType}};
    if (uiTheme)
        out.insert(QStringLiteral("uiTheme"), *uiTheme);
    if (language)
        out.insert(QStringLiteral("language"), *language);
    return out;
}

CashAccountDto CashAccountDto::fromJson(const QVariantMap &json)
{
    CashAccountDto c;
    // Called for its check alone: the id is not kept, but one of the wrong kind still throws.
    intPart(json, QStringLiteral("id"));
    c.aid = intPart(json, QStringLiteral("aid")).value_or(0);
    c.name = text(json, QStringLiteral("name")).value_or(QString());
    c.displayName = text(json, QStringLiteral("displayName"));
    return c;
}

UserProfileDto UserProfileDto::fromJson(const QVariantMap &json)
{
    UserProfileDto p;
    // id, email and isAdmin are checked in the same way and not kept.
    intPart(json, QStringLiteral("id"));
    text(json, QStringLiteral("email"));
    const QVariant admin = json.value(QStringLiteral("isAdmin"));
    if (admin.isValid() && !admin.isNull() && admin.typeId() != QMetaType::Bool)
        throw std::invalid_argument("isAdmin is not a bool");
    p.loginname = text(json, QStringLiteral("loginname"));
    p.fullname = text(json, QStringLiteral("fullname"));
    const QVariant cashes = json.value(QStringLiteral("cashes"));
    // Entries that are not objects are skipped, but an object with a value of the wrong kind
    // throws and ends the whole profile.
    if (cashes.typeId() == QMetaType::QVariantList) {
        for (const QVariant &c : cashes.toList()) {
            if (c.typeId() == QMetaType::QVariantMap)
                p.cashes << CashAccountDto::fromJson(c.toMap());
        }
    }
    const QVariant base = json.value(QStringLiteral("baseCurrency"));
    if (base.typeId() == QMetaType::QVariantMap)
        p.baseCurrency = base.toMap();
    p.permissions = objectOrText(json.value(QStringLiteral("permissions"))).value_or(QVariantMap());
    // "setting" wins; "settings" is read only when the first is missing or null, not when it holds
    // something unusable.
    QVariant settings = json.value(QStringLiteral("setting"));
    if (!settings.isValid() || settings.isNull())
        settings = json.value(QStringLiteral("settings"));
    if (const auto obj = objectOrText(settings))
        p.settings = UserSettingsDto::fromJson(*obj);
    return p;
}

QString UserProfileDto::displayName() const
{
    // Trimming only decides whether the name is blank; the name itself is returned as stored,
    // outer spaces included.
    if (fullname && !fullname->trimmed().isEmpty())
        return *fullname;
    return loginname.value_or(QString());
}
