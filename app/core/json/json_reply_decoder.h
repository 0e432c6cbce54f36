#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantMap>

// Decodes a JSON reply body in one pass, building the records directly from
// the parsed bytes instead of going through QJsonDocument and toVariant. The
// records are the same as QJsonDocument's toVariant gives (types, keys,
// bit-identical doubles), but for an integer written past the qint64 range,
// which is kept as the text the server wrote (a 30-digit record number shows
// its digits, never a rounded double); input the fast parser refuses (integers
// beyond 64 bits, a byte order mark, raw control characters, lone surrogates,
// malformed JSON) goes through QJsonDocument, so every body decodes as it
// always did.

// The decoded value with the keys as sent. An empty or blank body, and a
// null, give an invalid QVariant; malformed JSON gives the body as text and
// sets *malformed.
QVariant jsonDecodeReply(const QByteArray &body, bool *malformed = nullptr);

// The rows of a reply, as systemNormalizeMapList gives them for the decoded
// value: camelCase keys applied while building. Malformed JSON gives no rows
// and sets *malformed; a blank body or a null sets *absent.
QList<QVariantMap> jsonDecodeRows(const QByteArray &body, bool *malformed = nullptr, bool *absent = nullptr);

// The same decoding through QJsonDocument only: the fallback, and the
// reference the fast path is held to.
QVariant jsonDecodeReplyWithQt(const QByteArray &body, bool *malformed = nullptr);

// Gives the system back the heap's free memory (its free top and the whole
// free pages within it). The heap keeps what answers free for the next
// answer; once a page has closed, what its answers and widgets held is not
// coming back, and kept it would grow the program with every page opened.
void jsonReleaseFreedHeap();
