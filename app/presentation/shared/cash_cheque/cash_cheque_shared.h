#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The date block of a voucher body: date, time ("HH:mm:ss"; now when time is
// blank) and datetime ("<date>T<time>").
QVariantMap ccVoucherDateFields(const QString &date, const QString &time = {});

// The time of day of a server record as "HH:mm:ss": read from time, else from
// dateTime, else empty. A time without a zone is taken as it stands; only a
// date and time that carries a zone is turned into the machine's local time.
QString ccParseApiTime(const QString &time, const QString &dateTime);

// A payer or receiver as one line: the name, and " (id code · phone)" when
// either is known.
QString ccIdentityDisplayLabel(const QVariantMap &identity);
// The id code and phone of an identity joined by itemSeparator() (blank ones left out).
QString ccIdentityDetails(const QVariantMap &identity);
QString ccIdentityName(const QVariantMap &identity);
