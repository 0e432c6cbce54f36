#include "utils/static_html.h"

const QByteArray &StaticHtml::policy()
{
    // Inline styles and embedded images stay: the print page needs them.
    static const QByteArray value = QByteArrayLiteral(
        "default-src 'none'; style-src 'unsafe-inline'; img-src data:; font-src data:; "
        "form-action 'none'; base-uri 'none'");
    return value;
}

QByteArray StaticHtml::withoutScripts(const QByteArray &html)
{
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy() + "\">";
    // A meta tag ahead of everything else is placed first in the head by any
    // parser, before a script the page may hold. Only a byte order mark and a
    // doctype stay in front of it, so the page keeps its rendering mode. The
    // page's own bytes are left as they are.
    qsizetype at = html.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype scan = at;
    while (scan < html.size() && QChar::isSpace(uchar(html.at(scan))))
        ++scan;
    if (html.mid(scan, 9).toLower() == "<!doctype") {
        const qsizetype end = html.indexOf('>', scan);
        if (end >= 0)
            at = end + 1;
    }
    return html.left(at) + meta + html.mid(at);
}
