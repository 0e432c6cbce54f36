#include "presentation/widgets/server_text.h"

#include "presentation/widgets/ltr_isolate.h"

#include <QList>

namespace {
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool isEmbeddingOrOverride(char16_t c)
{
    return c >= 0x202A && c <= 0x202E;
}

bool isIsolateControl(char16_t c)
{
    return c >= 0x2066 && c <= 0x2069;
}

bool hasDirectionControl(const QString &text)
{
    for (const QChar c : text) {
        if (isEmbeddingOrOverride(c.unicode()) || isIsolateControl(c.unicode()))
            return true;
    }
    return false;
}
} // namespace

QString withoutDirectionControls(const QString &text)
{
    if (!hasDirectionControl(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isEmbeddingOrOverride(c.unicode()) && !isIsolateControl(c.unicode()))
            out += c;
    }
    return out;
}

QString serverText(const QString &text)
{
    return nameIsolate(withoutDirectionControls(text));
}

QString containedText(const QString &text)
{
    if (!hasDirectionControl(text))
        return text;
    QList<bool> dropped(text.size(), false);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isEmbeddingOrOverride(c)) {
            dropped[i] = true;
        } else if (c == kPopDirectionalIsolate) {
            if (open.isEmpty())
                dropped[i] = true;
            else
                open.removeLast();
        } else if (isIsolateControl(c)) {
            open.append(i);
        }
    }
    for (const qsizetype i : std::as_const(open))
        dropped[i] = true;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!dropped.at(i))
            out += text.at(i);
    }
    return out;
}

QString lineText(const QString &text)
{
    if (text.size() <= kLongestLine)
        return containedText(text);
    qsizetype cut = kLongestLine;
    // Never between the two halves of a character.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return containedText(text.left(cut)) + QChar(0x2026);
}
