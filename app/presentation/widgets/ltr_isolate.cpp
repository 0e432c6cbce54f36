#include "presentation/widgets/ltr_isolate.h"

namespace {
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopDirectionalIsolate(0x2069);
} // namespace

QString ltrIsolate(const QString &text)
{
    return kLeftToRightIsolate + text + kPopDirectionalIsolate;
}

QString isolateLatin(const QString &text, Qt::LayoutDirection layout)
{
    if (layout != Qt::RightToLeft || text.isEmpty())
        return text;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return ltrIsolate(text);
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            // Right to left already, or isolated by whoever built it.
            return text;
        default:
            break;
        }
    }
    return text;
}
