/*
 * Limits what a text can do to the layout around it. withoutDirectionControls drops embeddings,
 * overrides and isolates alike, and serverText wraps its result with nameIsolate. containedText is
 * milder: it keeps isolates that are opened and closed within the text. Both end by capping runs
 * of combining marks, and lineText cuts the length before it calls containedText.
 */
#include "presentation/widgets/server_text.h"

#include "presentation/widgets/ltr_isolate.h"

#include <QList>

#include <utility>

namespace {
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool isEmbeddingOrOverride(char16_t c)
{
    // The range also holds the pop that ends an embedding or override, so openers and their ends
    // go together.
    return c >= 0x202A && c <= 0x202E;
}

bool isIsolateControl(char16_t c)
{
    return c >= 0x2066 && c <= 0x2069;
}

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The code point at i and its length in UTF-16 units.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    // A surrogate without its partner counts as one unit, so the loops that step by this length
    // still move on.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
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

int longestMarkRun(QStringView text)
{
    int longest = 0;
    int run = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        run = isMark(c) ? run + 1 : 0;
        longest = qMax(longest, run);
        i += length;
    }
    return longest;
}

QString withMarkRunsCapped(const QString &text)
{
    if (longestMarkRun(text) <= kLongestMarkRun)
        return text;
    QString out;
    out.reserve(text.size());
    int run = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        run = isMark(c) ? run + 1 : 0;
        // Marks beyond the cap are dropped and the text goes on; the next character that is no
        // mark starts the count again.
        if (run <= kLongestMarkRun)
            out += QStringView(text).mid(i, length);
        i += length;
    }
    return out;
}

QString withoutDirectionControls(const QString &text)
{
    if (!hasDirectionControl(text))
        return withMarkRunsCapped(text);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isEmbeddingOrOverride(c.unicode()) && !isIsolateControl(c.unicode()))
            out += c;
    }
    // Capped after the removal, because a control between two runs of marks kept them apart: 5
    // marks, a control and 5 marks become a run of 10.
    return withMarkRunsCapped(out);
}

QString serverText(const QString &text)
{
    return nameIsolate(withoutDirectionControls(text));
}

// Only removes characters, so an equal length means an unchanged text; PlainLabel::paintEvent
// relies on this.
QString containedText(const QString &text)
{
    if (!hasDirectionControl(text))
        return withMarkRunsCapped(text);
    QList<bool> dropped(text.size(), false);
    // Positions of isolates not yet closed, the innermost last.
    QList<qsizetype> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isEmbeddingOrOverride(c)) {
            dropped[i] = true;
        } else if (c == kPopDirectionalIsolate) {
            // A pop with nothing open here could close an isolate around this text, so it is
            // dropped.
            if (open.isEmpty())
                dropped[i] = true;
            else
                open.removeLast();
        } else if (isIsolateControl(c)) {
            open.append(i);
        }
    }
    // Openers left without a pop would reach past the end. With openers at 0 and 2 and a pop at 4,
    // the pop closes 2, and only 0 is dropped.
    for (const qsizetype i : std::as_const(open))
        dropped[i] = true;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!dropped.at(i))
            out += text.at(i);
    }
    return withMarkRunsCapped(out);
}

QString lineText(const QString &text)
{
    if (text.size() <= kLongestLine)
        return containedText(text);
    qsizetype cut = kLongestLine;
    // Never between the two halves of a character.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    // Cut first, then contained: the cut can part an isolate from its pop, and containedText then
    // drops the opener, so the "…" stands outside it.
    return containedText(text.left(cut)) + QChar(0x2026);
}
