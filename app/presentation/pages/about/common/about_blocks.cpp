/*
 * Supplies the building blocks of the about pages: hero, chips, cards, question and contact tiles,
 * and framePage, which sets a page's blocks in a scroll area inside the shared scaffold. Blocks
 * read AppDimens and AppColors while they are built, so a later change of either does not reach
 * existing ones. Widgets passed in as children or items are adopted by the card or layout that
 * receives them. AboutClampedText is the one block that breaks and paints its own text, so that it
 * can stop at a given number of lines.
 */
#include "presentation/pages/about/common/about_blocks.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/card_shadow.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
// Margins and spacings take whole pixels, so a size is rounded to the nearest: 13.6 gives 14.
int px(double size)
{
    return qRound(size);
}

// Callers pass bare declarations without a selector, so the style holds whatever object name the
// label is given afterwards.
QLabel *styledLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}
} // namespace

AboutHeroBlock::AboutHeroBlock(const QString &title, const QString &subtitle, const QString &badge, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("aboutHero"));
    const AppDimens &d = AppDimens::current();
    // The first arg call fills %1 with the radius, the two-string call fills %2 and %3 together.
    // The selector keeps the gradient on the frame, and the second rule lets it show through the
    // labels.
    setStyleSheet(QStringLiteral("#aboutHero { border-radius: %1px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                 " stop:0 %2, stop:1 %3); }\n#aboutHero QLabel { background: transparent; color: white; }")
                      .arg(px(d.space16))
                      .arg(AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::lightBlue)));
    // Uses the same rounded space16 as the style sheet, so the shadow's corners match the frame's.
    CardShadow::attach(this, {.blurRadius = 18,
                              .offset = {0, 6},
                              .color = AppColors::withOpacity(AppColors::primaryBlue, 0.25),
                              .cornerRadius = px(d.space16)});

    auto *column = new QVBoxLayout(this);
    const int inset = px(d.space20);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(d.space8));
    m_badge = new PlainLabel(badge, this);
    m_badge->setObjectName(QStringLiteral("heroBadge"));
    // The badge needs a sheet of its own: it takes precedence over the hero's rule that makes
    // labels transparent. An alpha of 46 out of 255 lays about 18 percent white over the gradient.
    m_badge->setStyleSheet(QStringLiteral("#heroBadge { background: rgba(255,255,255,46); border-radius: 10px;"
                                          " padding: 3px 10px; font-size: %1px; font-weight: 800; letter-spacing: 1.2px; }")
                               .arg(px(d.text10)));
    // The alignment keeps the badge at its own width on the leading side; without it the column
    // would stretch it across the hero.
    column->addWidget(m_badge, 0, Qt::AlignLeading);
    m_title = styledLabel(title, QStringLiteral("font-size: %1px; font-weight: 800;").arg(px(d.text24)), this);
    m_title->setObjectName(QStringLiteral("heroTitle"));
    column->addWidget(m_title);
    m_subtitle = styledLabel(subtitle, QStringLiteral("font-size: %1px;").arg(px(d.text14)), this);
    m_subtitle->setObjectName(QStringLiteral("heroSubtitle"));
    column->addWidget(m_subtitle);
}

QString AboutHeroBlock::title() const
{
    return m_title->text();
}

QString AboutHeroBlock::subtitle() const
{
    return m_subtitle->text();
}

QString AboutHeroBlock::badge() const
{
    return m_badge->text();
}

AboutStatStrip::AboutStatStrip(const QStringList &items, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
{
    setObjectName(QStringLiteral("aboutStatStrip"));
    const AppDimens &d = AppDimens::current();
    auto *flow = new FlowLayout(px(d.space8), px(d.space8), this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : items) {
        auto *chip = new PlainLabel(text, this);
        chip->setObjectName(QStringLiteral("statChip"));
        chip->setStyleSheet(QStringLiteral("#statChip { background: white; border: 1px solid %1; border-radius: 10px;"
                                           " padding: 6px 10px; color: %2; font-size: %3px; font-weight: 600; }")
                                .arg(AppColors::css(AppColors::paleGrey), AppColors::css(AppColors::darkText))
                                .arg(px(d.text12)));
        flow->addWidget(chip);
    }
}

AboutSectionCard::AboutSectionCard(const QString &title, const QList<QWidget *> &children, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("aboutSectionCard"));
    // The card look hangs on this dynamic property, not on a sheet set here; the mini card and the
    // question and contact tiles set the same value.
    setProperty("kitCard", QStringLiteral("tile"));
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    const int inset = px(d.space16);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(d.space8));
    m_title = styledLabel(title,
                          QStringLiteral("color: %1; font-weight: 800; font-size: %2px;")
                              .arg(AppColors::css(AppColors::primaryBlue))
                              .arg(px(d.text16)),
                          this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(m_title);
    for (QWidget *child : children) {
        // The card becomes the owner, so callers can pass widgets made without a parent and must
        // not delete them.
        child->setParent(this);
        column->addWidget(child);
    }
}

QString AboutSectionCard::title() const
{
    return m_title->text();
}

// maxLines must be at least 1: linesFor cuts the text when it reaches line maxLines - 1, counted
// from 0, and a smaller value would never match.
AboutClampedText::AboutClampedText(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height follows from how the text wraps. Without this flag a layout would not ask
    // heightForWidth and would go by sizeHint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Breaks the text into the lines shown at this width, at most m_maxLines. Measuring, the clamp
// test and painting all use it, so they agree. With a limit of 3 and a text that wraps to 5 lines,
// the first two are taken as wrapped and the third is everything from the third line's start,
// elided to the width. clamped may be null; it becomes true only if that last line was shortened.
QStringList AboutClampedText::linesFor(int width, bool *clamped) const
{
    QStringList lines;
    if (clamped)
        *clamped = false;
    // With no width there are no lines, hence a height of 0 and nothing painted.
    if (width <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before textLength is read, as it decides how much text falls on
        // the line.
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line room: what is left, elided if it runs on.
            const QString rest = m_text.mid(line.textStart());
            // The rest is drawn as one line, so simplified() first folds line breaks and runs of
            // spaces into single spaces. The clamp test compares with the same folded text;
            // otherwise folding alone would count as shortening.
            const QString elided = fontMetrics().elidedText(rest.simplified(), Qt::ElideRight, width);
            if (clamped)
                *clamped = elided != rest.simplified();
            lines << elided;
            break;
        }
        // The space at a wrap point belongs to the line before it, so it is trimmed off.
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    // The break above leads here too, so beginLayout is matched on both ways out of the loop.
    layout.endLayout();
    return lines;
}

// The answer holds for the current width, so it can change with a resize and means little before
// the first layout.
bool AboutClampedText::isClamped() const
{
    bool clamped = false;
    linesFor(width(), &clamped);
    return clamped;
}

// Counts whole lines at the same step paintEvent uses: 3 lines with a spacing of 18 pixels need
// 54, and a shorter text needs less.
int AboutClampedText::heightForWidth(int width) const
{
    return int(linesFor(width).size()) * fontMetrics().lineSpacing();
}

// A starting size for layouts that ask before a width is known: 200 pixels wide, with the height
// the text needs there.
QSize AboutClampedText::sizeHint() const
{
    return QSize(200, heightForWidth(200));
}

void AboutClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().lineSpacing();
    // Wrapped anew at each paint, so a new width or font needs no stored lines to be refreshed.
    const QStringList lines = linesFor(width());
    painter.setLayoutDirection(layoutDirection());
    // Start-aligned on the side the language reads from.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignTop);
    // Each line gets a rectangle across the full width, which gives the alignment room to work;
    // with a line height of 18 the third line starts at 36.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, i * lineHeight, width(), lineHeight), int(align), lines.at(i));
}

AboutMiniCard::AboutMiniCard(const QString &title, const QString &body, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("aboutMiniCard"));
    setProperty("kitCard", QStringLiteral("tile"));
    // The fixed height keeps cards in a row equal whatever their texts. It works together with
    // kMaxLines, which bounds the body, and with the stretch at the end, which takes up what a
    // short text leaves.
    setFixedHeight(kHeight);
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    const int inset = px(d.space12);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(px(d.space8));
    column->addWidget(styledLabel(title,
                                  QStringLiteral("color: %1; font-weight: 800; font-size: %2px;")
                                      .arg(AppColors::css(AppColors::primaryBlue))
                                      .arg(px(d.text14)),
                                  this));
    m_body = new AboutClampedText(body, kMaxLines, this);
    column->addWidget(m_body);
    column->addStretch();
}

AboutFaqTile::AboutFaqTile(const AboutFaqItem &item, bool initiallyExpanded, QWidget *parent)
    : SystemAccordion(item.question, QString(), {AboutBlocks::paragraph(item.answer)}, initiallyExpanded, parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("aboutFaqTile"));
    // White with a rounded border, unlike the borderless form accordion.
    setProperty("kitCard", QStringLiteral("tile"));
}

// onTap may be empty: the tile then ignores clicks and hands Space and Return to the base class
// like other keys.
AboutContactTile::AboutContactTile(const QString &icon, const QString &label, const QString &value,
                                   std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , m_glyph(icon)
    , m_label(label)
    , m_value(value)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("aboutContactTile"));
    setProperty("kitCard", QStringLiteral("tile"));
    setCursor(Qt::PointingHandCursor);
    // Accepts focus by Tab as well as by click; without focus keyPressEvent would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    const AppDimens &d = AppDimens::current();
    auto *row = new QHBoxLayout(this);
    const int inset = px(d.space12);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(px(d.space12));
    auto *box = new PlainLabel(this);
    box->setObjectName(QStringLiteral("contactIcon"));
    box->setFixedSize(42, 42);
    box->setAlignment(Qt::AlignCenter);
    // The pixel ratio keeps the icon sharp on dense screens: at a ratio of 2, 22 logical pixels
    // are drawn as 44 device pixels.
    box->setPixmap(AppIcons::icon(icon, AppColors::primaryBlue).pixmap(QSize(22, 22), devicePixelRatioF()));
    box->setStyleSheet(QStringLiteral("#contactIcon { background: %1; border-radius: 12px; }")
                           .arg(AppColors::css(AppColors::lightBlue, 0.12)));
    row->addWidget(box);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(label, QStringLiteral("color: %1; font-size: %2px;")
                                            .arg(AppColors::css(AppColors::mutedGrey))
                                            .arg(px(d.text12)),
                                 this));
    auto *valueLabel = styledLabel(value, QStringLiteral("color: %1; font-size: %2px; font-weight: 600;")
                                              .arg(AppColors::css(AppColors::darkText))
                                              .arg(px(d.text14)),
                                   this);
    valueLabel->setObjectName(QStringLiteral("contactValue"));
    texts->addWidget(valueLabel);
    // The stretch gives the texts the spare width and so pushes the chevron to the far end.
    row->addLayout(texts, 1);
    auto *chevron = new PlainLabel(this);
    chevron->setObjectName(QStringLiteral("contactChevron"));
    // Forward: the chevron points to the end of the reading direction.
    chevron->setPixmap(AppIcons::icon(QStringLiteral("chevron_right"), AppColors::mutedGrey, layoutDirection())
                           .pixmap(QSize(20, 20), devicePixelRatioF()));
    row->addWidget(chevron);
}

// Acts on release, not on press, so a press that is dragged off the tile before letting go does
// nothing.
void AboutContactTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

void AboutContactTile::keyPressEvent(QKeyEvent *event)
{
    // A key handled here stays accepted and goes no further; others go to the base class, so that
    // a parent can still react to them.
    if (m_onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

namespace AboutBlocks {

// The parent may be null, as in the pages' own calls; the card or layout the label is put in then
// adopts it.
QLabel *paragraph(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setObjectName(QStringLiteral("aboutParagraph"));
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                             .arg(AppColors::css(AppColors::slate700))
                             .arg(px(AppDimens::current().text14)));
    return label;
}

// All lines share one label: "a" and "b" become "• a" and "• b" joined by a line break. An empty
// list gives an empty label.
QLabel *bullets(const QStringList &lines, QWidget *parent)
{
    QStringList marked;
    for (const QString &line : lines)
        marked << QStringLiteral("• ") + line;
    return paragraph(marked.join(u'\n'), parent);
}

// Fills an empty page from the inside out: items in a column, the column in a scroll area, that in
// the scaffold, and the scaffold over the whole page. It installs the page's layout, so call it
// once per page, with a page that has none yet.
void framePage(QWidget *page, const QString &title, const QList<QWidget *> &items, int gap)
{
    const int inset = px(AppDimens::current().space16);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("aboutList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(gap);
    for (QWidget *item : items)
        column->addWidget(item);
    // Takes up spare height, so a few short items stay at the top instead of spreading down the
    // page.
    column->addStretch();
    auto *scroll = new QScrollArea;
    // Makes the list follow the viewport's width, which the wrapping labels need; otherwise it
    // would keep its own preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);

    auto *frame = new SystemPageScaffold(title, scroll, {}, {}, page);
    auto *outer = new QVBoxLayout(page);
    // The list already carries the inset, so the scaffold reaches the page's edges.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// Equal stretch shares the width evenly, as far as the items' minimum widths allow.
QWidget *equalRow(const QList<QWidget *> &items)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(AppDimens::current().space12));
    for (QWidget *item : items)
        layout->addWidget(item, 1);
    return row;
}

} // namespace AboutBlocks
