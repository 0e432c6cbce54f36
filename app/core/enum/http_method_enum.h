#pragma once

#include <QByteArray>

enum class HttpMethodE { get, post, put, delete_, patch };

inline QByteArray httpVerb(HttpMethodE method)
{
    switch (method) {
    case HttpMethodE::get: return "GET";
    case HttpMethodE::post: return "POST";
    case HttpMethodE::put: return "PUT";
    case HttpMethodE::delete_: return "DELETE";
    case HttpMethodE::patch: return "PATCH";
    }
    return "GET";
}
