#pragma once

#include <QByteArray>

// HTML the client writes for a browser to show (a server-rendered print page):
// a Content-Security-Policy as the first thing in its head forbids scripts,
// frames, forms and remote loads, so whatever script the page carries never runs.
class StaticHtml
{
public:
    StaticHtml() = delete;

    static QByteArray withoutScripts(const QByteArray &html);
    static const QByteArray &policy();
};
