#pragma once

// A server print page that tries each way of running a script, and what a
// copy of it that the client saved must show before the desktop opens it.

#include "utils/safe_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace print_page {

// Each of its scripts would set the title to "ran".
inline const QByteArray kScripted = QByteArrayLiteral(
    "<!DOCTYPE html><html><head><title>voucher</title>"
    "<script>document.title = 'ran';</script></head>"
    "<body onload=\"document.title = 'ran'\"><p>Voucher 12</p>"
    "<a href=\"javascript:void(document.title = 'ran')\">again</a></body></html>");

// What is wrong with the saved copy of kScripted at path; empty when nothing.
inline QStringList faults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    const QByteArray bytes = file.readAll();
    const QByteArray lower = bytes.toLower();
    QStringList out;
    if (lower.contains("<script"))
        out << QStringLiteral("a script element");
    if (lower.contains("onload"))
        out << QStringLiteral("an onload handler");
    if (lower.contains("javascript:"))
        out << QStringLiteral("a javascript: link");
    const qsizetype head = lower.indexOf("<head>");
    if (head < 0 || !lower.mid(head + 6).startsWith("<meta http-equiv=\"content-security-policy\""))
        out << QStringLiteral("no policy first in the head");
    if (!bytes.contains("script-src 'none'"))
        out << QStringLiteral("a policy that lets scripts run");
    if (!bytes.contains("<p>Voucher 12</p>") || !bytes.contains(">again</a>"))
        out << QStringLiteral("the page's own content lost");
    if (file.permissions().toInt() & 0x0077)
        out << QStringLiteral("open to other users");
    if (QFileInfo(path).absolutePath() != QFileInfo(SafeFiles::shareFolder()).absoluteFilePath())
        out << QStringLiteral("outside the private share folder");
    return out;
}

} // namespace print_page
