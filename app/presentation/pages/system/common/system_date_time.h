#pragma once

#include <QString>
#include <QVariant>

// A server date-time as the administration pages show it: the date in the
// user's calendar, then the time without its fraction of a second; "—" for
// none. A bare date shows the date alone.
QString systemDateTimeText(const QVariant &value);
