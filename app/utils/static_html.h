#pragma once

#include <QByteArray>
#include <QString>

// HTML the client writes for a browser to show (a server-rendered print page).
// Every print page goes through here, so that a page opened from the share
// sheet runs nothing, whatever the server sent:
// - script elements, on* handler attributes and javascript: (or vbscript:)
//   values are removed, and so are frames, plug-ins, <base> and meta refresh;
// - a Content-Security-Policy that forbids scripts, frames, forms and remote
//   loads is the first thing in the head, as a second wall;
// - the text is written as UTF-8 behind a byte order mark, so no browser reads
//   it in another encoding than the one it was cleaned in.
class StaticHtml
{
public:
    StaticHtml() = delete;

    static QByteArray withoutScripts(const QByteArray &html);
    static const QByteArray &policy();

    // withoutScripts(html) as a new owner-only file named after name in the
    // private share folder (SafeFiles): an existing file is never replaced.
    // Gives the path, or an empty text when nothing could be written.
    static QString writePrintPage(const QString &name, const QByteArray &html);
};
