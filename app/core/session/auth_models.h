/*
 * Value types for what the auth exchange sends and receives, each converting its own part of the
 * JSON. LoginResponse holds the tokens and a LoginUserDto, which toSessionUser() turns into the
 * session's form; UserProfileDto holds the cash accounts, settings and permissions. Optional
 * members keep "not sent" apart from an empty value.
 */
#pragma once

#include "core/session/session_store.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Readers of the auth replies throw std::invalid_argument when a typed key
// holds another JSON kind.

struct LoginRequest
{
    QString loginname;
    QString password;
    bool rememberMe = true;
    QVariantMap toJson() const;
};

struct LoginUserDto
{
    int userid = 0;
    QString loginname;
    std::optional<QString> fullname;
    int brid = 1;

    static LoginUserDto fromJson(const QVariantMap &json);
    // Values go in by position, so their order must follow SessionUser's own.
    SessionUser toSessionUser() const { return SessionUser{userid, loginname, fullname, brid}; }
};

struct LoginResponse
{
    QString accessToken;
    QString refreshToken;
    LoginUserDto user;

    static LoginResponse fromJson(const QVariantMap &json);
};

struct UserSettingsDto
{
    int calendarType = 0;
    std::optional<QString> uiTheme;
    std::optional<QString> language;

    static UserSettingsDto fromJson(const QVariantMap &json);
    QVariantMap toJson() const;
    // Also filled by position: a member added to the struct must be added here, or the copy gets
    // its default.
    UserSettingsDto copyWith(int newCalendarType) const { return {newCalendarType, uiTheme, language}; }
    bool operator==(const UserSettingsDto &) const = default;
};

struct CashAccountDto
{
    int aid = 0;
    QString name;
    std::optional<QString> displayName;

    static CashAccountDto fromJson(const QVariantMap &json);
};

struct UserProfileDto
{
    std::optional<QString> loginname;
    std::optional<QString> fullname;
    QList<CashAccountDto> cashes;
    std::optional<QVariantMap> baseCurrency;
    // Resource key to a map of actions, the shape PermissionService::getPermission() reads.
    QVariantMap permissions;
    UserSettingsDto settings;

    static UserProfileDto fromJson(const QVariantMap &json);
    QString displayName() const;
};

// JSON kind checks shared by the auth models.
namespace json_read {
bool isNumber(const QVariant &v);
std::optional<int> intPart(const QVariantMap &json, const QString &key);
std::optional<QString> text(const QVariantMap &json, const QString &key);
} // namespace json_read
