#include "presentation/widgets/plain_label.h"

#include "presentation/widgets/server_text.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>
#include <utility>

PlainLabel::PlainLabel(QWidget *parent)
    : PlainLabel(QString(), parent)
{
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Before the text, so it is never laid out as rich text even once.
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool PlainLabel::isLongText() const
{
    if (textFormat() != Qt::PlainText)
        return false;
    const QString whole = text();
    return whole.size() > kLongestLine || longestMarkRun(whole) > kLongestMarkRun;
}

QString PlainLabel::longTextShown() const
{
    return lineText(text());
}

QRect PlainLabel::textSpace() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QSize PlainLabel::longTextSize(int width) const
{
    const QMargins margins = contentsMargins();
    const int sides = margins.left() + margins.right() + 2 * margin();
    const int ends = margins.top() + margins.bottom() + 2 * margin();
    const QFontMetrics metrics = fontMetrics();
    if (!wordWrap() || width < 0) {
        const int wide = qMin(metrics.horizontalAdvance(longTextShown()), kLabelWidestHint);
        const int high = wordWrap() ? metrics.lineSpacing() * 2 : metrics.height();
        return {wide + sides, high + ends};
    }
    const QRect laid = metrics.boundingRect(QRect(0, 0, qMax(1, width - sides), 1 << 20),
                                            Qt::TextWordWrap | Qt::TextWrapAnywhere, longTextShown());
    return {width, laid.height() + ends};
}

QSize PlainLabel::sizeHint() const
{
    QSize size = isLongText() ? longTextSize(-1) : QLabel::sizeHint();
    size.setWidth(qMin(size.width(), kLabelWidestHint));
    return size;
}

QSize PlainLabel::minimumSizeHint() const
{
    QSize size = isLongText() ? longTextSize(-1) : QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    size.setWidth(qMin(size.width(), kLabelLeastWidth + margins.left() + margins.right() + 2 * margin()));
    return size;
}

int PlainLabel::heightForWidth(int width) const
{
    return isLongText() ? longTextSize(width).height() : QLabel::heightForWidth(width);
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    // QLabel's text is set without a hook of ours (through QLabel pointers
    // too): it is contained where it is drawn, once per text.
    const QString shown = text();
    if (const QString contained = containedText(shown); contained.size() != shown.size())
        setText(contained);
    if (isLongText()) {
        showWholeInToolTip(true);
        if (wordWrap()) {
            paintText(longTextShown(), Qt::TextWordWrap | Qt::TextWrapAnywhere);
        } else {
            paintText(fontMetrics().elidedText(longTextShown(), Qt::ElideRight, textSpace().width()), 0);
        }
        return;
    }
    if (!paintCut())
        QLabel::paintEvent(event);
}

void PlainLabel::paintText(const QString &text, int flags)
{
    // As QLabel draws a plain text, in the text's own direction.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    flags |= int(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, textSpace(), flags, option.palette, isEnabled(), text, foregroundRole());
}

void PlainLabel::showWholeInToolTip(bool cut)
{
    // The whole text in the tool tip while it is cut; a tool tip of the owner's stays.
    if (cut && (toolTip().isEmpty() || toolTip() == m_cutToolTip)) {
        m_cutToolTip = plainToolTip(withoutDirectionControls(text()));
        setToolTip(m_cutToolTip);
    } else if (!cut && !m_cutToolTip.isEmpty() && toolTip() == m_cutToolTip) {
        m_cutToolTip.clear();
        setToolTip(QString());
    }
}

int PlainLabel::drawnIndent() const
{
    int indent = this->indent();
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    const Qt::Alignment side = alignment() & (Qt::AlignLeft | Qt::AlignRight);
    return side ? qMax(0, indent) : 0;
}

bool PlainLabel::paintCut()
{
    const QString whole = text();
    const bool plainLine = textFormat() == Qt::PlainText && !wordWrap() && pixmap().isNull()
        && textInteractionFlags() == Qt::NoTextInteraction && !whole.contains(u'\n');
    // The label's own measure, kept by QLabel, tells most that they fit.
    const bool cut = plainLine && QLabel::sizeHint().width() > width()
        && fontMetrics().horizontalAdvance(whole) > textSpace().width() - drawnIndent();
    showWholeInToolTip(cut);
    if (!cut)
        return false;
    paintText(wordsGiveWay(whole, fontMetrics(), textSpace().width()), 0);
    return true;
}

namespace {
// A letter of a word: Persian words hold marks and the zero-width non-joiner.
bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark() || c == QChar(0x200C);
}

struct WordRun
{
    qsizetype from = 0;
    qsizetype length = 0;
};

// A direction control: it bounds a run, as the isolate of a label or a figure does.
bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E) || u == 0x200E || u == 0x200F
           || u == 0x061C;
}

bool endsToken(QChar c)
{
    return c.isSpace() || isDirectionControl(c);
}

// The letters of the token (text up to a space or a direction control) at
// from, and where it ends.
std::pair<int, qsizetype> tokenAt(const QString &line, qsizetype from)
{
    int letters = 0;
    qsizetype end = from;
    while (end < line.size() && !endsToken(line.at(end))) {
        letters += isWordLetter(line.at(end)) ? 1 : 0;
        ++end;
    }
    return {letters, end};
}

// The runs of words of a line: tokens with a letter in them, with what is
// glued to their letters (a colon, the marks and numbers of a name, of
// markup), one space between tokens inside a run. A run of three letters or
// fewer (a currency's code) stands with its figure and is kept; a token
// without a letter is a figure.
QList<WordRun> wordRuns(const QString &line)
{
    QList<WordRun> runs;
    qsizetype i = 0;
    while (i < line.size()) {
        if (endsToken(line.at(i))) {
            ++i;
            continue;
        }
        auto [letters, end] = tokenAt(line, i);
        if (letters == 0) {
            i = end;
            continue;
        }
        WordRun run{i, end - i};
        int total = letters;
        while (end + 1 < line.size() && line.at(end) == u' ' && !endsToken(line.at(end + 1))) {
            const auto [more, next] = tokenAt(line, end + 1);
            if (more == 0)
                break;
            total += more;
            end = next;
            run.length = end - run.from;
        }
        if (total > 3)
            runs << run;
        i = end;
    }
    return runs;
}

// The line with each run of words longer than keep letters cut to them and "…".
QString withRunsCut(const QString &line, const QList<WordRun> &runs, qsizetype keep)
{
    QString out;
    out.reserve(line.size());
    qsizetype at = 0;
    for (const WordRun &run : runs) {
        out += QStringView(line).mid(at, run.from - at);
        if (run.length <= keep) {
            out += QStringView(line).mid(run.from, run.length);
        } else {
            qsizetype kept = keep;
            if (kept > 0 && line.at(run.from + kept - 1).isHighSurrogate())
                --kept;
            out += QStringView(line).mid(run.from, kept).trimmed();
            out += QChar(0x2026);
        }
        at = run.from + run.length;
    }
    out += QStringView(line).mid(at);
    return out;
}

bool hasDigit(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QString wordsGiveWay(const QString &line, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    if (!hasDigit(line))
        return metrics.elidedText(line, Qt::ElideRight, width);
    const QList<WordRun> runs = wordRuns(line);
    qsizetype longest = 0;
    for (const WordRun &run : runs)
        longest = qMax(longest, run.length);
    // The most letters each run may keep with the line within width.
    qsizetype low = 0;
    qsizetype high = longest;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(withRunsCut(line, runs, middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return withRunsCut(line, runs, low);
}

int figuresWidth(const QString &line, const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(withRunsCut(line, wordRuns(line), 0));
}

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void alignToReadingSide(QLabel *label)
{
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    const Qt::Alignment side = label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(vertical | side | Qt::AlignAbsolute);
}
