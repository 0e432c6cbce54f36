#include "presentation/widgets/ltr_isolate.h"

#include "presentation/widgets/server_text.h"

#include <QGuiApplication>
#include <QStringList>

namespace {
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kRightToLeftIsolate(0x2067);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);
} // namespace

QString ltrIsolate(const QString &text)
{
    return kLeftToRightIsolate + text + kPopDirectionalIsolate;
}

QString nameIsolate(const QString &text)
{
    return text.isEmpty() ? text : kFirstStrongIsolate + text + kPopDirectionalIsolate;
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

QString figuresLine(const QList<LabelledFigure> &pairs, Qt::LayoutDirection layout, const QString &separator)
{
    const QChar open = layout == Qt::RightToLeft ? kRightToLeftIsolate : kLeftToRightIsolate;
    QStringList runs;
    runs.reserve(pairs.size());
    for (const LabelledFigure &pair : pairs) {
        // A label or a code may be the server's text: nothing in it reaches its figure.
        const QString figure = ltrIsolate(containedText(pair.figure));
        const QString run = pair.label.isEmpty() ? figure : serverText(pair.label) + QStringLiteral(": ") + figure;
        runs << open + run + kPopDirectionalIsolate;
    }
    // Every part is isolated: a mark of the layout's direction makes the line
    // read in it, whatever draws it (a label takes its text's first strong letter).
    const QChar mark = layout == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
    return runs.isEmpty() ? QString() : mark + runs.join(separator);
}

QString figuresLine(const QList<LabelledFigure> &pairs, const QString &separator)
{
    return figuresLine(pairs, QGuiApplication::layoutDirection(), separator);
}
