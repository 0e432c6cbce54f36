/*
 * Maps the request methods to the verb text sent over HTTP.
 */
#pragma once

#include <QByteArray>

// The underscore in delete_ avoids the C++ keyword; the verb text is still DELETE.
enum class HttpMethodE { get, post, put, delete_, patch };

// Static text: naming a verb allocates nothing.
inline QByteArray httpVerb(HttpMethodE method)
{
    switch (method) {
    case HttpMethodE::get: return QByteArrayLiteral("GET");
    case HttpMethodE::post: return QByteArrayLiteral("POST");
    case HttpMethodE::put: return QByteArrayLiteral("PUT");
    case HttpMethodE::delete_: return QByteArrayLiteral("DELETE");
    case HttpMethodE::patch: return QByteArrayLiteral("PATCH");
    }
    return QByteArrayLiteral("GET");
}
