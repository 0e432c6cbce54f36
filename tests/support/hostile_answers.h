#pragma once

// Answers a server should not give, made from good ones: a stand-in for a
// firm's server whose texts and figures are not what the client expects.
// The tests that walk every page and the dev server (--hostile) use them.

#include "fake_server.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

enum class HostileAnswer {
    // Every text with a letter in it runs on to 100,000 characters.
    longText,
    // Every text with a letter in it comes between controls that turn what
    // follows it right to left (an override left open, a stray isolate end).
    directionControls,
    // Every figure (a decimal, or a whole number under a key that names an
    // amount, a balance or a rate) is one no double shows whole: 1e308,
    // -1e308, a 30-digit integer as a number and as text, "inf", "nan".
    outOfRange,
    // Every number comes as its text.
    numbersAsText,
    // Every text with a letter in it carries 10,000 combining marks on its
    // first character: one cluster that no cut by length bounds.
    combiningMarks,
};

inline constexpr int kHostileTextLength = 100000;
inline constexpr int kHostileMarkCount = 10000;

QString hostileAnswerName(HostileAnswer kind);
std::optional<HostileAnswer> hostileAnswerNamed(const QString &name);
QStringList hostileAnswerNames();

// The value with the kind's change made wherever it applies.
QJsonValue hostileValue(HostileAnswer kind, const QJsonValue &value);

// For FakeServer::setReplyFilter: every JSON answer changed so, except the
// sign-in's and the profile's (under "/auth/"), so that a session starts.
FakeServer::ReplyFilter hostileReplies(HostileAnswer kind);
