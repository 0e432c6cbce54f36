#include "presentation/widgets/page/ops_form_shell.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_mobile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

OpsFormShell::OpsFormShell(const QList<QWidget *> &children, QWidget *actions, QWidget *parent)
    : OpsFormShell(nullptr, children, actions, parent)
{
}

OpsFormShell::OpsFormShell(QWidget *header, const QList<QWidget *> &children, QWidget *actions, QWidget *parent)
    : QWidget(parent)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("opsFormShell"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A desktop form: the actions stay at hand at the top, nothing is fixed below.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("opsFormToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    m_toolbar->setStyleSheet(QStringLiteral("QWidget#opsFormToolbar { background: %1; border-bottom: 1px solid %2; }")
                                 .arg(AppColors::css(AppColors::white), AppColors::css(AppColors::outlineVariant)));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(12, 2, 12, 2);
    bar->setSpacing(8);
    if (header)
        bar->addWidget(header, 1);
    else
        bar->addStretch(1);
    if (actions)
        bar->addWidget(actions, 0, Qt::AlignVCenter);
    column->addWidget(m_toolbar);
    m_errorBanner = new SystemErrorBanner({}, this);
    column->addWidget(m_errorBanner);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("opsFormScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own: it follows the focused field.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("opsFormContent"));
    auto *list = new QVBoxLayout(content);
    m_padding = OpsMobile::scrollPadding();
    list->setContentsMargins(m_padding);
    list->setSpacing(0);
    // The sections, and a side panel when the form sets one.
    m_body = new QBoxLayout(QBoxLayout::TopToBottom);
    m_body->setSpacing(16);
    // The sections in one box: they read as a whole before the side panel.
    auto *sections = new QWidget(content);
    sections->setObjectName(QStringLiteral("opsFormSections"));
    m_sectionsBox = sections;
    m_sections = new QVBoxLayout(sections);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    for (QWidget *child : children)
        m_sections->addWidget(child);
    m_body->addWidget(sections, 1);
    // Each side as tall as it needs, from the top: neither stretches to the other's height.
    m_body->setAlignment(sections, Qt::AlignTop);
    list->addLayout(m_body);
    list->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    // Moving the list takes the focus off the field being edited.
    m_scroll->verticalScrollBar()->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    // Buttons the form rebuilds take the toolbar's compact look too.
    m_toolbar->installEventFilter(this);

    // Tab follows the sections as they read, then the toolbar; parts that
    // show or come later are put in their place when the layout changes.
    keepTabOrderFromLayout(this, {content, m_toolbar});
    FrameShortcuts::install(this);
}

void OpsFormShell::setSidePanel(QWidget *panel)
{
    if (m_side) {
        m_body->removeWidget(m_side);
        m_side->hide();
        m_side->deleteLater();
    }
    m_side = panel;
    m_sideStacked = false;
    if (!panel)
        return;
    m_side->setParent(m_scroll->widget());
    // Its content's width changes with what it shows: measured again on each
    // layout; shown or hidden, it keeps its room beside a capped form.
    m_side->installEventFilter(this);
    // The direction mirrors in a right-to-left page, so the end is the reading end.
    m_body->addWidget(m_side, 0, Qt::AlignTop);
    placeSidePanel(true);
}

void OpsFormShell::setPinnedStrip(QWidget *strip)
{
    if (!m_pinned) {
        m_pinned = new QWidget(this);
        m_pinned->setObjectName(QStringLiteral("opsFormPinned"));
        m_pinned->setAttribute(Qt::WA_StyledBackground);
        m_pinned->setStyleSheet(QStringLiteral("QWidget#opsFormPinned { background: %1; border-top: 1px solid %2; }")
                                    .arg(AppColors::css(AppColors::pageBackground),
                                         AppColors::css(AppColors::outlineVariant)));
        m_pinnedRow = new QHBoxLayout(m_pinned);
        m_pinnedRow->setSpacing(0);
        auto *column = static_cast<QVBoxLayout *>(layout());
        // Under the sections while they are shorter than the window, at the
        // window's foot once they scroll: the form takes the height it needs
        // (its most, below), what is left goes under the strip.
        column->addWidget(m_pinned);
        column->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // The sections move with the window, the side panel and the scroll bar.
        m_sectionsBox->installEventFilter(this);
        m_scroll->widget()->installEventFilter(this);
    }
    while (QLayoutItem *item = m_pinnedRow->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (strip)
        m_pinnedRow->addWidget(strip);
    m_pinned->setVisible(strip != nullptr);
    placePinnedStrip();
}

void OpsFormShell::placePinnedStrip()
{
    if (!m_pinned)
        return;
    // The form as tall as its content and no taller, so the strip follows it.
    QWidget *content = m_scroll->widget();
    const int viewportWidth = m_scroll->viewport()->width();
    // The least the scroll area lays the content out in, so it never scrolls by a few pixels.
    const int natural = std::max(content->hasHeightForWidth() ? content->heightForWidth(viewportWidth)
                                                              : content->sizeHint().height(),
                                 content->minimumSizeHint().height());
    const int frame = 2 * m_scroll->frameWidth();
    if (m_scroll->maximumHeight() != natural + frame)
        m_scroll->setMaximumHeight(natural + frame);
    // Layout margins do not mirror: from the shell's own left and right.
    const QRect sections(m_sectionsBox->mapTo(this, QPoint(0, 0)), m_sectionsBox->size());
    const int left = std::max(0, sections.left());
    const int right = std::max(0, width() - sections.right() - 1);
    const QMargins margins(left, 6, right, 6);
    if (m_pinnedRow->contentsMargins() != margins)
        m_pinnedRow->setContentsMargins(margins);
}

void OpsFormShell::setSidePanel(const QList<QWidget *> &parts)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("opsFormSidePanel"));
    auto *stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    for (QWidget *part : parts) {
        stack->addWidget(part);
        part->installEventFilter(this);
    }
    setSidePanel(panel);
    m_sideStacked = true;
    showSidePanelWithParts();
}

void OpsFormShell::addSidePart(QWidget *part)
{
    if (!m_side || !m_sideStacked) {
        setSidePanel(QList<QWidget *>{part});
        return;
    }
    static_cast<QVBoxLayout *>(m_side->layout())->addWidget(part);
    part->installEventFilter(this);
    showSidePanelWithParts();
}

void OpsFormShell::showSidePanelWithParts()
{
    if (!m_side || !m_sideStacked)
        return;
    bool any = false;
    for (QWidget *part : m_side->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        any = any || !part->isHidden();
    m_side->setVisible(any);
}

void OpsFormShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSidePanel(false);
    fitToolbar();
}

void OpsFormShell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The spare room goes to the other side in the other direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        capWidth();
}

namespace {
const char *kIconOnly = "kitIconOnlyWhenNarrow";
const char *kFullText = "kitFullText";
const char *kFullWidth = "kitFullWidth";
const char *kDropped = "kitDropWhenNarrow";
const char *kFullMinimum = "kitFullMinimumWidth";
const char *kFullMaximum = "kitFullMaximumWidth";
const char *kWrapped = "kitWrapWhenNarrow";
const char *kNarrowWidth = "kitNarrowWidth";
const char *kWideWidth = "kitWideWidth";

// The width of a label's text on one line.
int oneLineWidth(const QLabel *label)
{
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + margins.left()
           + margins.right() + 1;
}

// The width of a label's text broken once, at the space that leaves the
// longer of its two lines the shortest; its one line when it has no space.
int twoLineWidth(const QLabel *label)
{
    const QString text = label->text();
    const QFontMetrics metrics = label->fontMetrics();
    int best = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        best = std::min(best, std::max(metrics.horizontalAdvance(text.left(at)),
                                       metrics.horizontalAdvance(text.mid(at + 1))));
    }
    return oneLineWidth(label) - metrics.horizontalAdvance(text) + best;
}

// The parts of a toolbar that show their compact look (a button its icon
// alone, a dropped part nothing).
using GivenWay = QSet<const QWidget *>;

int fullRowWidth(QLayoutItem *item, const GivenWay &given);

// The width a layout's items take side by side, every part at full size but
// those given way (as the compact row shows them: dropped parts gone,
// buttons as icons, labels still on one line). A flow's own size hint is
// only its widest item, so the rows are added up here.
int fullRowWidth(QLayout *layout, const GivenWay &given = {})
{
    auto *flow = dynamic_cast<FlowLayout *>(layout);
    auto *box = qobject_cast<QBoxLayout *>(layout);
    const bool row = flow || (box && (box->direction() == QBoxLayout::LeftToRight
                                      || box->direction() == QBoxLayout::RightToLeft));
    if (!row && !box)
        return layout->sizeHint().width();
    int width = 0;
    int parts = 0;
    for (int i = 0; i < layout->count(); ++i) {
        const int part = fullRowWidth(layout->itemAt(i), given);
        if (!row) {
            width = std::max(width, part);
        } else if (part > 0) {
            width += part;
            ++parts;
        }
    }
    if (parts > 1)
        width += std::max(0, flow ? flow->horizontalSpacing() : box->spacing()) * (parts - 1);
    const QMargins margins = layout->contentsMargins();
    return width + margins.left() + margins.right();
}

int fullRowWidth(QLayoutItem *item, const GivenWay &given)
{
    if (!item || item->isEmpty())
        return 0;
    QWidget *widget = item->widget();
    if (!widget)
        return item->layout() ? fullRowWidth(item->layout(), given) : item->sizeHint().width();
    const bool gives = given.contains(widget);
    // A part that narrows at its full width.
    if (const QVariant wide = widget->property(kWideWidth); wide.isValid())
        return wide.toInt();
    // A label that wraps when narrow at its one line.
    if (auto *label = qobject_cast<QLabel *>(widget); label && label->property(kWrapped).toBool())
        return oneLineWidth(label);
    // A dropped part at the width it takes when it shows.
    if (widget->property(kDropped).toBool()) {
        if (gives)
            return 0;
        const QVariant minimum = widget->property(kFullMinimum);
        const QVariant maximum = widget->property(kFullMaximum);
        const int hint = widget->sizeHint().expandedTo(widget->minimumSizeHint()).width();
        return std::clamp(hint, minimum.isValid() ? minimum.toInt() : widget->minimumWidth(),
                          maximum.isValid() ? maximum.toInt() : widget->maximumWidth());
    }
    // A button showing its icon alone at the width it had with its text.
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->text().isEmpty()) {
        if (const int full = button->property(kFullWidth).toInt(); full > 0 && !gives)
            return full;
    } else if (button && gives && button->property(kIconOnly).toBool()) {
        // Its icon alone: its width less its words.
        return std::max(button->iconSize().width(),
                        item->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text()));
    }
    int width = item->sizeHint().width();
    if (QLayout *inner = widget->layout())
        width = std::max(width, std::min(fullRowWidth(inner, given), widget->maximumWidth()));
    return width;
}
} // namespace

void OpsFormShell::fitToolbar()
{
    // Measured at full size whatever the toolbar shows now, so giving way
    // never makes the row fit and bring the words back again. The parts give
    // way one by one until the row fits: buttons' words first, the widest
    // first, then the parts that repeat what the toolbar shows; on a wider
    // window each comes back as soon as it fits.
    QLayout *row = m_toolbar->layout();
    GivenWay given;
    QList<QWidget *> buttons;
    QList<QWidget *> dropped;
    for (QWidget *part : m_toolbar->findChildren<QWidget *>()) {
        if (part->property(kDropped).toBool())
            dropped << part;
        else if (part->property(kIconOnly).toBool())
            buttons << part;
    }
    if (fullRowWidth(row) > width()) {
        const int full = fullRowWidth(row);
        const auto bySaving = [row, full](QList<QWidget *> &parts) {
            QList<std::pair<int, QWidget *>> savings;
            for (QWidget *part : parts)
                savings.append({full - fullRowWidth(row, GivenWay{part}), part});
            std::stable_sort(savings.begin(), savings.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            parts.clear();
            for (const auto &saving : std::as_const(savings))
                parts << saving.second;
        };
        bySaving(buttons);
        bySaving(dropped);
        for (QWidget *part : buttons + dropped) {
            given.insert(part);
            if (fullRowWidth(row, given) <= width())
                break;
        }
    }
    // Labels wrap and numbers narrow only where the compact row is full too.
    const bool tight = !given.isEmpty() && fullRowWidth(row, given) > width();
    if (given != m_given || tight != m_tight) {
        m_given = given;
        m_tight = tight;
        applyCompact();
    }
}

void OpsFormShell::dropWhenNarrow(QWidget *part)
{
    if (part)
        part->setProperty(kDropped, true);
}

void OpsFormShell::wrapWhenNarrow(QLabel *label)
{
    if (label)
        label->setProperty(kWrapped, true);
}

void OpsFormShell::narrowWhenNarrow(QWidget *part, int width)
{
    if (!part)
        return;
    // Its fixed width, or the width it asks for.
    part->setProperty(kWideWidth, part->minimumWidth() == part->maximumWidth() ? part->minimumWidth()
                                                                                : part->sizeHint().width());
    part->setProperty(kNarrowWidth, width);
}

void OpsFormShell::iconOnlyWhenNarrow(QAbstractButton *button)
{
    if (!button)
        return;
    button->setProperty(kIconOnly, true);
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    if (button->accessibleName().isEmpty())
        button->setAccessibleName(button->text());
    // A button rebuilt inside a compact toolbar starts compact.
    for (QWidget *up = button->parentWidget(); up; up = up->parentWidget()) {
        if (auto *shell = qobject_cast<OpsFormShell *>(up)) {
            shell->applyCompact();
            break;
        }
    }
}

void OpsFormShell::applyCompact()
{
    for (QWidget *part : m_toolbar->findChildren<QWidget *>()) {
        if (!part->property(kDropped).toBool())
            continue;
        // The part's own bounds are kept to give back.
        if (!part->property(kFullMinimum).isValid()) {
            part->setProperty(kFullMinimum, part->minimumWidth());
            part->setProperty(kFullMaximum, part->maximumWidth());
        }
        const bool gives = m_given.contains(part);
        part->setMinimumWidth(gives ? 0 : part->property(kFullMinimum).toInt());
        part->setMaximumWidth(gives ? 0 : part->property(kFullMaximum).toInt());
    }
    for (QWidget *part : m_toolbar->findChildren<QWidget *>()) {
        if (const QVariant narrow = part->property(kNarrowWidth); narrow.isValid())
            part->setFixedWidth(m_tight ? narrow.toInt() : part->property(kWideWidth).toInt());
    }
    for (QLabel *label : m_toolbar->findChildren<QLabel *>()) {
        if (!label->property(kWrapped).toBool())
            continue;
        label->ensurePolished();
        label->setWordWrap(m_tight);
        if (m_tight)
            label->setFixedWidth(twoLineWidth(label));
        else {
            label->setMinimumWidth(0);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    const QList<QAbstractButton *> buttons = m_toolbar->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->property(kIconOnly).toBool())
            continue;
        const bool gives = m_given.contains(button);
        if (gives && !button->text().isEmpty()) {
            button->ensurePolished();
            const QSize hint = button->sizeHint().expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
            button->setProperty(kFullWidth, hint.width());
            button->setProperty(kFullText, button->text());
            button->setText(QString());
        } else if (!gives && button->text().isEmpty()) {
            const QString full = button->property(kFullText).toString();
            if (!full.isEmpty())
                button->setText(full);
        }
    }
}

void OpsFormShell::placeSidePanel(bool force)
{
    if (!m_side)
        return;
    // The window decides, as for the sections' columns (from a narrower width).
    const bool beside = window()->width() >= kSidePanelBesideWidth;
    const int width = beside ? sidePanelWidth() : 0;
    if (beside == m_sideBeside && width == m_sideWidth && !force)
        return;
    m_sideBeside = beside;
    m_sideWidth = width;
    m_body->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (beside) {
        m_side->setFixedWidth(width);
    } else {
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    capWidth();
}

void OpsFormShell::capWidth()
{
    const int available = m_scroll->viewport()->width() - m_padding.left() - m_padding.right();
    const bool beside = m_side && m_sideBeside;
    const int side = beside ? m_body->spacing() + m_sideWidth : 0;
    const bool sideShown = beside && !m_side->isHidden();
    const int spare = available - kMaxSectionsWidth - side;
    int start = 0;
    int end = 0;
    if (spare > 0) {
        // The room of a hidden side panel stays empty, so the form does not
        // move when the panel shows.
        start = spare / 2;
        end = spare - start + (sideShown ? 0 : side);
    } else if (!sideShown) {
        end = std::max(0, available - kMaxSectionsWidth);
    }
    // Layout margins do not mirror: the reading end is the left in a right-to-left page.
    const QMargins margins = isRightToLeft() ? QMargins(end, 0, start, 0) : QMargins(start, 0, end, 0);
    if (m_body->contentsMargins() != margins)
        m_body->setContentsMargins(margins);
}

int OpsFormShell::sidePanelWidth() const
{
    // As wide as its content needs (a figure is never cut), from the usual
    // width up, while the sections keep the room of their two columns.
    const int needed = m_side->minimumSizeHint().width();
    const QMargins margins = m_scroll->widget()->layout()->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const int room = width() - margins.left() - margins.right() - scrollBar - m_body->spacing() - kMinSectionsWidth;
    return std::max(kSidePanelWidth, std::min(needed, room));
}

void OpsFormShell::fitToToolbar(CustomButton *button)
{
    if (!button)
        return;
    button->layout()->setContentsMargins(0, 0, 0, 0);
    QPushButton *face = button->button();
    face->setProperty("kitToolbar", true);
    face->setFixedHeight(kToolbarButtonHeight);
    face->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *OpsFormShell::actionRow(const QList<QWidget *> &items)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("opsFormActionRow"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    return box;
}

bool OpsFormShell::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::ShowToParent || t == QEvent::HideToParent) && m_sideStacked && watched->parent() == m_side)
        showSidePanelWithParts();
    if (watched == m_side && t == QEvent::LayoutRequest && m_sideBeside)
        placeSidePanel(false);
    if ((t == QEvent::Resize && watched == m_scroll->viewport())
        || ((t == QEvent::ShowToParent || t == QEvent::HideToParent) && m_side && watched == m_side))
        capWidth();
    if ((watched == m_sectionsBox && (t == QEvent::Move || t == QEvent::Resize))
        || (m_pinned && watched == m_scroll->widget() && t == QEvent::LayoutRequest))
        placePinnedStrip();
    if (watched == m_toolbar && t == QEvent::LayoutRequest) {
        // Buttons shown, hidden or rebuilt: measure again.
        fitToolbar();
        applyCompact();
    }
    if (t == QEvent::Wheel || (t == QEvent::MouseButtonPress && watched == m_scroll->verticalScrollBar())) {
        if (QWidget *focused = QApplication::focusWidget(); focused && m_scroll->isAncestorOf(focused))
            focused->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton *OpsFormShell::textButton(const QString &icon, const QString &text, const QString &name)
{
    auto *button = new QPushButton(AppIcons::icon(icon, AppColors::primaryBlue), ButtonText::literal(text));
    button->setObjectName(name);
    button->setProperty("kitButton", QStringLiteral("text"));
    button->setFixedHeight(kToolbarButtonHeight);
    button->setAutoDefault(false);
    return button;
}

QToolButton *OpsFormShell::iconButton(const QString &icon, const QString &toolTip, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppColors::primaryBlue));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    button->setFixedSize(kToolbarButtonHeight, kToolbarButtonHeight);
    return button;
}

QPushButton *OpsFormShell::outlinedButton(const QString &text, const QString &icon, const QString &name, QRgb color)
{
    auto *button = new QPushButton(AppIcons::icon(icon, color), ButtonText::literal(text));
    button->setObjectName(name);
    button->setProperty("kitButton", QStringLiteral("outlined"));
    button->setAutoDefault(false);
    return button;
}
