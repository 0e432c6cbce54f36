#include "presentation/widgets/list/record_list_area.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/plain_label.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int kNearEndPx = 200;
// Compact rows: a register shows ten records or more on a 640 px screen.
constexpr int kTableRowPadding = 4;
constexpr int kTableCellInset = 6;
constexpr int kTableColumnMin = 72;
constexpr int kTableColumnMax = 320;
// A column of words on a window narrower than the columns want: enough for a name.
constexpr int kTableWordsMin = 96;
// A short figure's column on the narrowest table.
constexpr int kTableNarrowMin = 40;
// What a column of words shows at least before the table scrolls (the rest
// whole in the tool tip).
constexpr int kTableTextFloorChars = 12;
constexpr int kTableFitRows = 40;
// Cells whose laid-out text is kept; past this the kept ones are dropped.
constexpr int kTableKeptTexts = 4096;

// The headings of a table: a heading's alignment is read in the header's
// direction, so a figures' heading at the column's end mirrors right to left
// as its cells do (the style would keep "trailing" on the right). A heading
// wider than its column wraps at its words, the header as tall as the most
// lines one needs; one whose word is wider than its column is elided.
class RecordTableHeader : public QHeaderView
{
public:
    explicit RecordTableHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

    // The lines of the tallest heading.
    void setLines(int lines)
    {
        if (lines == m_lines)
            return;
        m_lines = lines;
        updateGeometry();
        if (auto *view = qobject_cast<QAbstractItemView *>(parentWidget()))
            view->doItemsLayout();
    }

    QSize sizeHint() const override
    {
        QSize hint = QHeaderView::sizeHint();
        hint.rheight() += (m_lines - 1) * headingMetrics(font()).lineSpacing();
        return hint;
    }

    static QFontMetrics headingMetrics(QFont font)
    {
        font.setBold(true);
        return QFontMetrics(font);
    }

    // The longest word of a heading, with the room a heading's text leaves.
    static int wordWidth(const QFontMetrics &metrics, const QString &heading)
    {
        int widest = 0;
        for (const QString &word : heading.split(u' ', Qt::SkipEmptyParts))
            widest = qMax(widest, metrics.horizontalAdvance(word));
        return widest + kHeadingInset;
    }

    static int linesAt(const QFontMetrics &metrics, const QString &heading, int width)
    {
        if (heading.isEmpty() || metrics.horizontalAdvance(heading) + kHeadingInset <= width
            || wordWidth(metrics, heading) > width)
            return 1;
        const QRect laid = metrics.boundingRect(QRect(0, 0, width - kHeadingInset, 100000), Qt::TextWordWrap, heading);
        return qMax(1, (laid.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }

    // Both insets of a heading's text and the grid line.
    static constexpr int kHeadingInset = 2 * kTableCellInset + 2;

protected:
    // The style draws the section, its lines and its sort mark; the text is
    // drawn here with the cells' inset (the style's margin is narrower, and a
    // style sheet up the tree replaces it), so a heading stands over its
    // cells' text and the first one of a right-to-left table keeps off the
    // window's edge.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        {
            QScopedValueRollback bare(m_bare, true);
            QHeaderView::paintSection(painter, rect, logicalIndex);
        }
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        if (option.text.isEmpty())
            return;
        // The style puts back the clip it found, an empty one when there was none.
        painter->setClipRect(rect);
        QRect text = rect.adjusted(kTableCellInset, 0, -kTableCellInset, 0);
        if (option.sortIndicator != QStyleOptionHeader::None) {
            const QRect mark = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
            if (mark.isValid() && mark.top() < text.center().y() && mark.bottom() > text.center().y()
                && mark.intersects(text)) {
                if (mark.center().x() > text.center().x())
                    text.setRight(mark.left() - 2);
                else
                    text.setLeft(mark.right() + 2);
            }
        }
        int alignment = option.textAlignment.toInt();
        if (!(alignment & Qt::AlignVertical_Mask))
            alignment |= Qt::AlignVCenter;
        const QString shown = (alignment & Qt::TextWordWrap)
                                  ? option.text
                                  : painter->fontMetrics().elidedText(option.text, Qt::ElideRight, text.width());
        style()->drawItemText(painter, text, alignment, option.palette, isEnabled(), shown,
                              QPalette::ButtonText);
    }

    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->textAlignment = QStyle::visualAlignment(layoutDirection(), option->textAlignment);
        if (m_lines > 1 && linesAt(headingMetrics(font()), option->text, sectionSize(logicalIndex)) > 1) {
            option->textAlignment = Qt::Alignment(option->textAlignment.toInt() | Qt::TextWordWrap);
            if (option->version >= QStyleOptionHeaderV2::Version)
                static_cast<QStyleOptionHeaderV2 *>(option)->textElideMode = Qt::ElideNone;
        } else if (option->version >= QStyleOptionHeaderV2::Version) {
            static_cast<QStyleOptionHeaderV2 *>(option)->textElideMode = Qt::ElideRight;
        }
        if (m_bare)
            option->text.clear();
    }

private:
    int m_lines = 1;
    mutable bool m_bare = false;
};

// One height for every table row, so the table lays out without reading the
// cards; a group's row in bold. A cell is one elided run of text (and a
// group's icon) drawn here rather than through the style's text layout, so a
// frame of scrolling stays short.
class RecordTableRowDelegate : public QStyledItemDelegate
{
public:
    // cut: told of a text that did not fit its column (its column, its width).
    RecordTableRowDelegate(RecordTableModel *model, std::function<void(int, int)> cut, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_cut(std::move(cut))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + kTableRowPadding};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        RecordTableModel::CellLook look;
        if (index.model() == m_model && !m_model->isGroupRow(index) && m_model->recordCellLook(index, &look)) {
            // A record's cell reads its look in one pass rather than role by role.
            painter->save();
            if (look.background.isValid())
                painter->fillRect(option.rect, look.background);
            if (option.state & QStyle::State_Selected)
                painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
            // As the delegate shows a display text: new lines as line separators.
            look.text.replace(u'\n', QChar::LineSeparator);
            drawText(painter, option.rect.adjusted(kTableCellInset, 0, -kTableCellInset, 0), option.font,
                     option.fontMetrics, option.direction, look.foreground, look.text, look.alignment, index.column());
            painter->restore();
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        painter->save();
        if (cell.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(cell.rect, cell.backgroundBrush);
        if (cell.state & QStyle::State_Selected)
            painter->fillRect(cell.rect, cell.palette.brush(QPalette::Highlight));
        const Qt::LayoutDirection direction = cell.direction;
        QRect text = cell.rect.adjusted(kTableCellInset, 0, -kTableCellInset, 0);
        if (!cell.icon.isNull()) {
            const QRect icon = QStyle::alignedRect(direction, Qt::AlignLeft | Qt::AlignVCenter, cell.decorationSize, text);
            cell.icon.paint(painter, icon);
            if (direction == Qt::RightToLeft)
                text.setRight(icon.left() - kTableCellInset);
            else
                text.setLeft(icon.right() + kTableCellInset);
        }
        drawText(painter, text, cell.font, cell.fontMetrics, direction, cell.palette.color(QPalette::Text), cell.text,
                 cell.displayAlignment, index.column());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_model->isGroupRow(index)) {
            option->font.setWeight(QFont::Bold);
            option->fontMetrics = QFontMetrics(option->font);
        }
        // The cell's own colour stays on a selected row (its background is pale).
        option->palette.setBrush(QPalette::HighlightedText, option->palette.brush(QPalette::Text));
    }

private:
    void drawText(QPainter *painter, const QRect &text, const QFont &font, const QFontMetrics &metrics,
                  Qt::LayoutDirection direction, const QColor &color, const QString &shown,
                  Qt::Alignment alignment, int column) const
    {
        const QFont face = faceForText(font, shown);
        painter->setFont(face);
        painter->setPen(color);
        if (shown.isEmpty() || text.width() <= 0)
            return;
        // The text is elided and laid out once per cell width, not on every frame.
        const QStaticText &laid = laidOut(shown, font, face == font ? metrics : QFontMetrics(face), direction,
                                          text.width(), column);
        const QSizeF size = laid.size();
        const Qt::Alignment align = QStyle::visualAlignment(direction, alignment);
        const qreal x = align & Qt::AlignRight ? text.right() + 1 - size.width()
            : align & Qt::AlignHCenter         ? text.left() + (text.width() - size.width()) / 2
                                               : text.left();
        const qreal y = text.top() + (text.height() - size.height()) / 2;
        painter->drawStaticText(QPointF(x, y), laid);
    }

    struct TextKey
    {
        QString text;
        int width;
        bool bold;
        Qt::LayoutDirection direction;
        bool operator==(const TextKey &other) const
        {
            return width == other.width && bold == other.bold && direction == other.direction && text == other.text;
        }
    };
    friend size_t qHash(const TextKey &key, size_t seed) { return qHashMulti(seed, key.text, key.width, key.bold); }

    const QStaticText &laidOut(const QString &shown, const QFont &font, const QFontMetrics &metrics,
                               Qt::LayoutDirection direction, int width, int column) const
    {
        // A new font (a language, a theme) lays every text out anew.
        const bool bold = font.weight() >= QFont::Bold;
        QFont &known = m_textFonts[bold ? 1 : 0];
        if (!(known == font)) {
            m_texts.clear();
            known = font;
        }
        if (m_texts.size() > kTableKeptTexts)
            m_texts.clear();
        TextKey key{shown, width, bold, direction};
        auto found = m_texts.find(key);
        if (found == m_texts.end()) {
            QTextOption option;
            option.setTextDirection(direction);
            option.setWrapMode(QTextOption::NoWrap);
            const QFont face = faceForText(font, shown);
            const auto prepared = [&](const QString &text) {
                QStaticText laid(text);
                laid.setTextFormat(Qt::PlainText);
                laid.setTextOption(option);
                laid.prepare(QTransform(), face);
                return laid;
            };
            // Most texts fit: laid out whole, their own width tells, so each
            // is shaped once. In a column whose last new text did not fit,
            // the next is measured first. Trailing spaces count in the elided
            // width but not in the laid-out one: such a text is measured too.
            if (column >= m_columnElides.size())
                m_columnElides.resize(column + 1);
            QStaticText laid;
            if (!m_columnElides.at(column) && !shown.back().isSpace()) {
                laid = prepared(shown);
                if (laid.size().width() > width) {
                    laid = prepared(metrics.elidedText(shown, Qt::ElideRight, width));
                    m_columnElides[column] = true;
                    m_cut(column, metrics.horizontalAdvance(shown));
                }
            } else {
                const QString elided = metrics.elidedText(shown, Qt::ElideRight, width);
                laid = prepared(elided);
                m_columnElides[column] = elided != shown;
                if (elided != shown)
                    m_cut(column, metrics.horizontalAdvance(shown));
            }
            found = m_texts.insert(std::move(key), std::move(laid));
        }
        return *found;
    }

    RecordTableModel *m_model;
    std::function<void(int, int)> m_cut;
    mutable QFont m_textFonts[2]; // plain and bold, as the kept texts were laid out in
    mutable QHash<TextKey, QStaticText> m_texts;
    mutable QList<bool> m_columnElides; // per column: its last new text was elided
};
} // namespace

RecordListArea::RecordListArea(ServerListModel *state, RecordCardsModel *cards, const QString &emptyText,
                               QWidget *parent)
    : QStackedWidget(parent)
    , m_stateModel(state)
    , m_cards(cards)
    , m_delegate(new RecordCardDelegate(cards, this))
{
    build(emptyText, false, true);
}

RecordListArea::RecordListArea(ServerListModel *source, RecordCardsModel::RowFormatter formatter,
                               const QString &emptyText, bool redError, QWidget *parent)
    : QStackedWidget(parent)
    , m_stateModel(source ? source : new ServerListModel(this))
    , m_cards(new RecordCardsModel(m_stateModel.data(), std::move(formatter), this))
    , m_delegate(new RecordCardDelegate(m_cards, this))
{
    build(emptyText, true, redError);
}

RecordListArea::RecordListArea(RecordCardsModel::RowFormatter formatter, const QString &emptyText, bool redError,
                               QWidget *parent)
    : RecordListArea(nullptr, std::move(formatter), emptyText, redError, parent)
{
}

void RecordListArea::build(const QString &emptyText, bool rowLook, bool redError)
{
    m_rowLook = rowLook;
    setObjectName(rowLook ? QStringLiteral("sheetListArea") : QStringLiteral("recordListArea"));
    if (rowLook)
        m_delegate->setLook(RecordCardDelegate::Look::row);

    m_loading = new QWidget(this);
    auto *centre = new QVBoxLayout(m_loading);
    centre->addWidget(new ActivityIndicator(rowLook ? 12 : 16, m_loading), 0, Qt::AlignCenter);
    addWidget(m_loading);

    // A sheet's list shows its failure and empty text alone: the sheet, not
    // the list, loads again or offers what to do (no retry nor empty action).
    // A register's failure is the pages' one error body: the message and Retry.
    m_retry = nullptr;
    m_emptyAction = nullptr;
    if (rowLook) {
        m_error = new PlainLabel(this);
        m_error->setObjectName(QStringLiteral("sheetError"));
        m_error->setWordWrap(true);
        m_error->setAlignment(Qt::AlignCenter);
        if (redError)
            m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
        m_errorPage = m_error;
    } else {
        auto *body = new SystemErrorBody(QString(), [this] { emit retryRequested(); }, this);
        m_error = body->messageLabel();
        m_error->setObjectName(QStringLiteral("recordListError"));
        m_retry = body->retryButton();
        m_retry->setObjectName(QStringLiteral("recordListRetry"));
        m_errorPage = body;
    }
    addWidget(m_errorPage);

    m_view = new QListView(this);
    m_view->setObjectName(rowLook ? QStringLiteral("sheetRows") : QStringLiteral("recordCards"));
    m_view->setModel(m_cards);
    m_view->setItemDelegate(m_delegate);
    m_view->setMouseTracking(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setUniformItemSizes(false);
    m_view->setContextMenuPolicy(Qt::DefaultContextMenu);
    if (!rowLook) {
        m_view->viewport()->setAutoFillBackground(false);
        m_view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    }
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    addWidget(m_view);
    if (!rowLook)
        buildTable();

    m_empty = new PlainLabel(emptyText, this);
    m_empty->setObjectName(rowLook ? QStringLiteral("sheetEmpty") : QStringLiteral("recordListEmpty"));
    m_empty->setProperty("kitText", QStringLiteral("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    if (rowLook) {
        m_emptyPage = m_empty;
    } else {
        m_emptyAction = new QPushButton(this);
        m_emptyAction->setObjectName(QStringLiteral("recordListEmptyAction"));
        m_emptyAction->setProperty("kitButton", QStringLiteral("filled"));
        m_emptyAction->hide();
        connect(m_emptyAction, &QPushButton::clicked, this, &RecordListArea::emptyActionTriggered);
        m_emptyPage = centred(m_empty, m_emptyAction);
    }
    addWidget(m_emptyPage);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The click after a press on a drawn button is not a tap on the card.
        if (m_delegate->takeButtonPress() || !index.isValid())
            return;
        if (m_cards->card(index.row()).tappable)
            emit rowTapped(index.row());
    });
    connect(m_delegate, &RecordCardDelegate::buttonTriggered, this, &RecordListArea::rowButton);
    connect(m_delegate, &RecordCardDelegate::endIconTriggered, this, &RecordListArea::rowAction);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int max = m_view->verticalScrollBar()->maximum();
        if (max > 0 && value >= max - kNearEndPx)
            emit nearEnd();
    });
    if (m_stateModel)
        connect(m_stateModel, &ServerListModel::stateChanged, this, &RecordListArea::showCurrent);
    connect(m_cards, &QAbstractItemModel::rowsInserted, this, &RecordListArea::showCurrent);
    connect(m_cards, &QAbstractItemModel::rowsRemoved, this, &RecordListArea::showCurrent);
    connect(m_cards, &QAbstractItemModel::modelReset, this, &RecordListArea::showCurrent);
    connect(m_cards, &QAbstractItemModel::layoutChanged, this, &RecordListArea::showCurrent);
    showCurrent();
}

void RecordListArea::buildTable()
{
    m_tableModel = new RecordTableModel(m_cards, this);
    m_table = new QTreeView(this);
    m_table->setObjectName(QStringLiteral("recordTable"));
    m_table->setHeader(new RecordTableHeader(m_table));
    m_table->setItemDelegate(new RecordTableRowDelegate(
        m_tableModel, [this](int column, int width) { widenForCell(column, width); }, m_table));
    m_table->setUniformRowHeights(true);
    m_table->setRootIsDecorated(false);
    m_table->setItemsExpandable(false);
    m_table->setExpandsOnDoubleClick(false);
    m_table->setAllColumnsShowFocus(true);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_table->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, RecordTableModel::rowBackground());
    palette.setColor(QPalette::AlternateBase, RecordTableModel::alternateBackground());
    palette.setColor(QPalette::Highlight, RecordTableModel::selectedBackground());
    palette.setColor(QPalette::Text, RecordTableModel::toneColor(CardTone::neutral));
    palette.setColor(QPalette::HighlightedText, RecordTableModel::toneColor(CardTone::neutral));
    m_table->setPalette(palette);
    QHeaderView *header = m_table->header();
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The style's least width follows the font (90 px in Persian): the
    // narrowest columns here are narrower.
    header->setMinimumSectionSize(kTableNarrowMin / 2);
    // Every column keeps its fitted width: a stretched last column would
    // set its figures apart from their heading.
    header->setStretchLastSection(false);
    header->setSortIndicatorClearable(true);
    // No column sorts until one is chosen: the rows keep the owner's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    addWidget(m_table);
    // A column the user widens or narrows keeps that width and gives or
    // takes the text column's.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_stretching || column < 0 || column >= m_fits.size())
            return;
        m_fits[column].wanted = size;
        if (column != m_textColumn) {
            m_fits[column].userSized = true;
            layOutColumns();
        }
    });

    connect(m_table, &QTreeView::clicked, this, [this](const QModelIndex &index) { tapTableRow(index, true, false); });
    connect(m_table, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { tapTableRow(index, false, true); });
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int max = m_table->verticalScrollBar()->maximum();
        if (max > 0 && value >= max - kNearEndPx)
            emit nearEnd();
    });
    // Groups stay open: a group's records come and go with the owner's rows.
    const auto openGroups = [this] {
        if (m_tableModel->hasGroups())
            m_table->expandAll();
    };
    connect(m_tableModel, &QAbstractItemModel::modelReset, this, openGroups);
    connect(m_tableModel, &QAbstractItemModel::layoutChanged, this, openGroups);
    connect(m_tableModel, &QAbstractItemModel::modelReset, this,
            [this] { fitColumns(0, m_tableModel->columnCount() - 1); });
}

int RecordListArea::fittedWidth(int column, int *natural, int *heading) const
{
    // From the heading and the first rows: the table never reads every card.
    const QFontMetrics text(m_table->font());
    QFont bold = m_table->font();
    bold.setBold(true);
    const QFontMetrics headingMetrics(bold);
    const int rows = qMin(kTableFitRows, m_cards->rowCount());
    int width = headingMetrics.horizontalAdvance(m_tableModel->headerData(column, Qt::Horizontal).toString()) + 32;
    if (heading)
        *heading = width;
    int cells = 0;
    for (int row = 0; row < rows; ++row) {
        // A group's row is bold (its title is fitted with its mark, below).
        const bool bold = column > 0 && m_cards->shapeOf(row) == RecordCardsModel::Shape::groupHeader;
        cells = qMax(cells, (bold ? headingMetrics : text)
                                .horizontalAdvance(figureInLocaleDigits(m_tableModel->cellText(row, column))));
    }
    width = qMax(width, cells + 24);
    // A group's records stand indented under its header.
    if (column == 0 && m_tableModel->hasGroups())
        width += m_table->indentation();
    // What a cell needs at least: its text within the cell's insets.
    if (natural)
        *natural = cells + 2 * kTableCellInset + 2;
    return qBound(kTableColumnMin, width, kTableColumnMax);
}

void RecordListArea::fitColumns(int first, int last)
{
    const QScopedValueRollback<bool> stretching(m_stretching, true);
    m_fits.resize(m_tableModel->columnCount());
    for (int column = first; column <= last && column < m_fits.size(); ++column) {
        ColumnFit &fit = m_fits[column];
        fit = ColumnFit{};
        fit.wanted = fittedWidth(column, &fit.cells, &fit.heading);
        fit.word = RecordTableHeader::wordWidth(RecordTableHeader::headingMetrics(m_table->font()),
                                                m_tableModel->headerData(column, Qt::Horizontal).toString());
        if (column == 0 && m_tableModel->hasGroups()) {
            fit.cells += m_table->indentation();
            // A group's title names its rows (a day, a name) and counts them:
            // it stays whole, bold, beside the group's mark.
            QFont bold = m_table->font();
            bold.setBold(true);
            const QFontMetrics groupMetrics(bold);
            for (int row = 0; row < qMin(kTableFitRows, m_cards->rowCount()); ++row) {
                if (m_cards->shapeOf(row) != RecordCardsModel::Shape::groupHeader)
                    continue;
                const QString title = figureInLocaleDigits(m_tableModel->cellText(row, column));
                const int whole = groupMetrics.horizontalAdvance(title) + 28 + 2 * kTableCellInset + 2;
                fit.groupTitle = qMax(fit.groupTitle, whole);
            }
            fit.groupTitle = qMin(fit.groupTitle, kTableColumnMax);
            fit.wanted = qMax(fit.wanted, fit.groupTitle);
        }
        fit.words = m_tableModel->isWordsColumn(column);
        fit.figures = m_tableModel->isFigureColumn(column);
        fit.kept = m_tableModel->isKeptWholeColumn(column);
        fit.yields = !fit.kept && m_tableModel->isYieldingColumn(column);
        fit.letters = fit.words;
        bool digits = false;
        for (int row = 0; !fit.figures && !fit.yields && row < qMin(kTableFitRows, m_cards->rowCount()); ++row) {
            const QString cell = m_tableModel->cellText(row, column);
            fit.letters = fit.letters || std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isLetter(); });
            digits = digits || std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isDigit(); });
        }
        // Words with figures ("#12 \u00B7 Laila Ahmadi", "Transfer \u00B7
        // 2026-12-10", "Net amount: -1,050 \u00B7 Net counter: ...") are read
        // whole: wider than a column of notes, and never cut.
        fit.whole = fit.letters && digits;
        if (fit.whole)
            fit.wanted = qMin(2 * kTableColumnMax, qMax(fit.wanted, fit.cells + 10));
        if (fit.whole && !fit.kept && !m_tableModel->isTitleColumn(column))
            fit.lead = leadWidth(column);
        // Words give way down to a dozen characters; what else a column holds
        // takes its cells' width.
        fit.text = (fit.words && !fit.whole && !fit.figures && !fit.kept) || fit.lead > 0;
        if (fit.text)
            fit.floor = textFloor(column, fit);
        else
            fit.wanted = qMax(fit.wanted, fit.cells);
        m_table->header()->resizeSection(column, fit.wanted);
    }
    chooseTextColumn();
}

int RecordListArea::textFloor(int column, const ColumnFit &fit) const
{
    // Names after a record's figures give way down to the figures.
    if (fit.lead > 0)
        return qMin(fit.cells, fit.lead);
    const QFontMetrics text(m_table->font());
    QFont boldFont = m_table->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    int floor = 0;
    for (int row = 0; row < qMin(kTableFitRows, m_cards->rowCount()); ++row) {
        // A group's row is bold.
        const bool group = m_cards->shapeOf(row) == RecordCardsModel::Shape::groupHeader;
        const QString cell = figureInLocaleDigits(m_tableModel->cellText(row, column));
        qsizetype kept = kTableTextFloorChars;
        if (cell.size() > kept && cell.at(kept - 1).isHighSurrogate())
            ++kept;
        floor = qMax(floor, (group ? bold : text)
                                .horizontalAdvance(cell.size() <= kept ? cell : cell.left(kept) + QChar(0x2026)));
    }
    floor += 2 * kTableCellInset + 2;
    if (column == 0 && m_tableModel->hasGroups())
        floor += m_table->indentation();
    return qMin(fit.cells, floor);
}

int RecordListArea::leadWidth(int column) const
{
    // Every row's figures first, then words alone: "1405/09/19 09:30 \u00B7
    // Ahmad Store \u00B7 Sara Karimi" reads "1405/09/19 09:30 \u00B7 Ahm\u2026".
    const QFontMetrics text(m_table->font());
    const QString separator = itemSeparator();
    const auto hasDigit = [](QStringView part) {
        return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
    };
    int lead = 0;
    bool named = false;
    for (int row = 0; row < qMin(kTableFitRows, m_cards->rowCount()); ++row) {
        const QString cell = figureInLocaleDigits(m_tableModel->cellText(row, column));
        const qsizetype at = cell.indexOf(separator);
        const QStringView figures = at < 0 ? QStringView(cell) : QStringView(cell).left(at + separator.size());
        if (at >= 0) {
            if (hasDigit(QStringView(cell).mid(at + separator.size())))
                return 0;
            named = true;
        }
        lead = qMax(lead, text.horizontalAdvance(figures.toString() + QChar(0x2026)));
    }
    return named ? lead + 2 * kTableCellInset + 2 : 0;
}

void RecordListArea::widenForCell(int column, int textWidth)
{
    // Columns are fitted from the first rows; a longer figure further down
    // widens its column rather than being cut. Words give up width instead.
    if (column < 0 || column >= m_fits.size())
        return;
    ColumnFit &fit = m_fits[column];
    const int cells = textWidth + 2 * kTableCellInset + 2;
    if (fit.text || fit.userSized || cells <= fit.cells)
        return;
    fit.cells = cells;
    fit.wanted = qMax(fit.wanted, textWidth + 24);
    if (m_widenQueued)
        return;
    // Told while a cell is painted: the columns move once that frame is done.
    m_widenQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_widenQueued = false;
            layOutColumns();
        },
        Qt::QueuedConnection);
}

void RecordListArea::chooseTextColumn()
{
    // The column of the longest descriptions in the first rows.
    int chosen = -1;
    int widest = 0;
    for (int column = 0; column < m_fits.size(); ++column) {
        if (m_fits.at(column).yields && m_fits.at(column).cells > widest) {
            widest = m_fits.at(column).cells;
            chosen = column;
        }
    }
    m_textColumn = chosen;
    layOutColumns();
}

void RecordListArea::layOutColumns()
{
    QHeaderView *header = m_table->header();
    const int count = header->count();
    // A table not shown has no room of its own yet: laid out once it has.
    if (m_table->model() != m_tableModel || count == 0 || m_fits.size() != count || !m_table->isVisibleTo(this))
        return;
    QList<int> widths(count, 0);
    int total = 0;
    for (int column = 0; column < count; ++column) {
        if (header->isSectionHidden(column))
            continue;
        widths[column] = m_fits.at(column).wanted;
        total += widths[column];
    }
    const int room = m_table->viewport()->width();
    int excess = total - room;
    // Narrower than the columns want: first the descriptions give up width
    // down to their heading's, then headings wider than their cells wrap at
    // their words, then every text of words gives way, the longest first, down
    // to a dozen characters (whole in its tool tip), descriptions before
    // names. A figure, a date, a code, a status or words with figures take
    // their cells' width and are never cut, nor is a heading: past that the
    // table scrolls. Each step caps the widest columns first, so short texts
    // stay whole.
    const auto giveUp = [&](const std::function<int(const ColumnFit &)> &floorOf) {
        if (excess <= 0)
            return;
        QList<int> floors(count, 0);
        int all = 0;
        int top = 0;
        for (int column = 0; column < count; ++column) {
            const ColumnFit &fit = m_fits.at(column);
            const bool keep = header->isSectionHidden(column) || fit.userSized;
            floors[column] = keep ? widths.at(column) : qMin(widths.at(column), qMax(floorOf(fit), fit.groupTitle));
            all += widths.at(column) - floors.at(column);
            top = qMax(top, widths.at(column));
        }
        if (all == 0)
            return;
        const auto cappedAt = [&](int column, int cap) { return qMax(floors.at(column), qMin(widths.at(column), cap)); };
        const auto cutAt = [&](int cap) {
            int cut = 0;
            for (int column = 0; column < count; ++column)
                cut += widths.at(column) - cappedAt(column, cap);
            return cut;
        };
        // The widest cap that frees enough.
        int low = 0;
        int high = top;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (cutAt(middle) >= excess)
                low = middle;
            else
                high = middle - 1;
        }
        for (int column = 0; column < count; ++column) {
            const int capped = cappedAt(column, low);
            excess -= widths.at(column) - capped;
            widths[column] = capped;
        }
    };
    giveUp([](const ColumnFit &fit) {
        return fit.yields ? qMin(fit.wanted, std::max({kTableWordsMin, fit.heading, fit.floor})) : fit.wanted;
    });
    giveUp([](const ColumnFit &fit) { return fit.yields ? fit.wanted : qMax(fit.cells, fit.word); });
    // Descriptions first, then the other words (a name, a type).
    giveUp([](const ColumnFit &fit) { return fit.yields ? qMax(fit.floor, fit.word) : fit.wanted; });
    giveUp([](const ColumnFit &fit) { return fit.text ? qMax(fit.floor, fit.word) : qMax(fit.cells, fit.word); });
    // Wider than the columns want: the description takes the rest; without
    // one the names and the figures share it, so figures stay near their
    // account, and a status, a date or a code keeps its own width.
    if (excess < 0 && m_textColumn >= 0 && m_textColumn < count && !header->isSectionHidden(m_textColumn)) {
        widths[m_textColumn] -= excess;
    } else if (excess < 0) {
        QList<int> sharing;
        QList<int> open;
        for (int column = 0; column < count; ++column) {
            if (header->isSectionHidden(column) || m_fits.at(column).userSized)
                continue;
            open << column;
            if (m_tableModel->isWordsColumn(column) || m_tableModel->isFigureColumn(column))
                sharing << column;
        }
        if (sharing.isEmpty())
            sharing = open;
        if (sharing.isEmpty() && count > 0)
            sharing << count - 1;
        const int spare = -excess;
        for (int i = 0; i < sharing.size(); ++i)
            widths[sharing.at(i)] += spare / int(sharing.size()) + (i < spare % int(sharing.size()) ? 1 : 0);
    }
    const QScopedValueRollback<bool> stretching(m_stretching, true);
    for (int column = 0; column < count; ++column) {
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths.at(column))
            header->resizeSection(column, widths.at(column));
    }
    const QFontMetrics metrics = RecordTableHeader::headingMetrics(m_table->font());
    int lines = 1;
    for (int column = 0; column < count; ++column) {
        if (!header->isSectionHidden(column))
            lines = qMax(lines, RecordTableHeader::linesAt(
                                    metrics, m_tableModel->headerData(column, Qt::Horizontal).toString(), widths.at(column)));
    }
    static_cast<RecordTableHeader *>(header)->setLines(lines);
    // A scroll bar that came or went with these widths changed the room.
    if (m_table->viewport()->width() != room && !m_relaying) {
        const QScopedValueRollback<bool> relaying(m_relaying, true);
        layOutColumns();
    }
}

void RecordListArea::tapTableRow(const QModelIndex &index, bool groupRows, bool records)
{
    const int row = m_tableModel->sourceRow(index);
    if (row < 0 || !m_cards->card(row).tappable)
        return;
    const bool group = m_tableModel->isGroupRow(index);
    if ((group && groupRows) || (!group && records))
        emit rowTapped(row);
}

void RecordListArea::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    followWidth();
}

void RecordListArea::showEvent(QShowEvent *event)
{
    QStackedWidget::showEvent(event);
    // The window may widen while the area keeps its width.
    if (m_table && window() != this)
        window()->installEventFilter(this);
    followWidth();
}

void RecordListArea::followWidth()
{
    if (!m_table)
        return;
    const bool table = m_tableAllowed && !qobject_cast<QDialog *>(window()) && window()->width() >= tableFromWidth;
    if (table == m_tableLook)
        return;
    m_tableLook = table;
    // The look not shown lets go of the cards, so it neither lays them out
    // nor follows their changes.
    if (table) {
        m_view->setModel(nullptr);
        m_tableModel->setActive(true);
        m_table->setModel(m_tableModel);
        // A new model gives every column the header's default width.
        fitColumns(0, m_tableModel->columnCount() - 1);
        // New columns are fitted once the header has them: connected after
        // the view, which connects as it takes the model.
        disconnect(m_fitNewColumns);
        m_fitNewColumns = connect(m_tableModel, &QAbstractItemModel::columnsInserted, this,
                                  [this](const QModelIndex &, int first, int last) {
                                      if (m_textColumn >= first)
                                          m_textColumn += last - first + 1;
                                      if (first <= m_fits.size())
                                          m_fits.insert(first, last - first + 1, ColumnFit{});
                                      fitColumns(first, last);
                                      // A column put first moves what was open to
                                      // the next column: the groups open again.
                                      if (first == 0 && m_tableModel->hasGroups())
                                          m_table->expandAll();
                                  });
        if (m_tableModel->hasGroups())
            m_table->expandAll();
    } else {
        m_table->setModel(nullptr);
        m_tableModel->setActive(false);
        m_view->setModel(m_cards);
    }
    showCurrent();
}

void RecordListArea::setTableAllowed(bool allowed)
{
    m_tableAllowed = allowed;
    followWidth();
}

void RecordListArea::setColumnHeadings(const QString &title, const QString &subtitle)
{
    if (m_tableModel)
        m_tableModel->setHeadings(title, subtitle);
}

QWidget *RecordListArea::records() const
{
    return m_tableLook ? static_cast<QWidget *>(m_table) : m_view;
}

QWidget *RecordListArea::centred(QWidget *content, QWidget *extra)
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(content);
    column->addSpacing(12);
    column->addWidget(extra, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

void RecordListArea::setEmptyAction(const QString &text)
{
    if (!m_emptyAction)
        return;
    m_emptyAction->setText(text);
    m_emptyAction->setVisible(!text.isEmpty());
}

void RecordListArea::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void RecordListArea::showState(ServerListModel::State state, const QString &error)
{
    m_ownState = state;
    m_ownError = error;
    showCurrent();
}

void RecordListArea::setRows(const QList<QVariantMap> &rows)
{
    if (m_stateModel)
        m_stateModel->showRows(rows);
}

void RecordListArea::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    showCurrent();
}

void RecordListArea::showCurrent()
{
    const ServerListModel::State state = m_stateModel ? m_stateModel->state() : m_ownState;
    const QString error = m_stateModel ? m_stateModel->error() : m_ownError;
    const bool loading = state == ServerListModel::State::loading;
    // A search again keeps the earlier cards on screen until its answer; a
    // sheet's rows give way to the indicator.
    if (m_busy || (loading && (m_rowLook || m_cards->rowCount() == 0))) {
        setCurrentWidget(m_loading);
    } else if (state == ServerListModel::State::error) {
        m_error->setText(error);
        setCurrentWidget(m_errorPage);
    } else if (m_cards->rowCount() > 0) {
        setCurrentWidget(records());
    } else {
        setCurrentWidget(m_emptyPage);
    }
}

bool RecordListArea::isShowingLoading() const
{
    return currentWidget() == m_loading;
}

bool RecordListArea::isShowingCards() const
{
    return currentWidget() == m_view || isShowingTable();
}

bool RecordListArea::isShowingTable() const
{
    return m_table && currentWidget() == m_table;
}

QRect RecordListArea::cardRect(int row) const
{
    const QModelIndex index = m_cards->index(row);
    QRect rect = m_view->visualRect(index);
    // A card laid out at a guessed height (not drawn since it changed) gets
    // its own before it is measured.
    m_cards->card(row);
    QStyleOptionViewItem option;
    option.font = m_view->font();
    if (m_view->model() == m_cards && m_delegate->sizeHint(option, index).height() != rect.height()) {
        static_cast<QAbstractItemView *>(m_view)->doItemsLayout();
        rect = m_view->visualRect(index);
    }
    return rect;
}

QRect RecordListArea::buttonRect(int row, const QString &id) const
{
    return RecordCardDelegate::buttonRect(m_cards->card(row), id, cardRect(row), m_view->layoutDirection(),
                                          m_view->font());
}

void RecordListArea::showButtonsMenu(int row, const QPoint &at)
{
    const RecordCard card = m_cards->card(row);
    if (card.buttons.isEmpty())
        return;
    QMenu menu(this);
    for (const RecordCardButton &button : card.buttons) {
        const QString text = !button.text.isEmpty() ? button.text : !button.tooltip.isEmpty() ? button.tooltip : button.id;
        QAction *action = menu.addAction(text);
        action->setEnabled(button.enabled);
        action->setData(button.id);
    }
    if (QAction *chosen = menu.exec(at))
        emit rowButton(row, chosen->data().toString());
}

void RecordListArea::attachSearchBox(QLineEdit *box, std::function<void()> search)
{
    m_searchBox = box;
    m_search = std::move(search);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this] { m_view->setCurrentIndex(QModelIndex()); });
}

int RecordListArea::highlightedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && m_view->isVisibleTo(this) ? current.row() : -1;
}

bool RecordListArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == window() && watched != this) {
        followWidth();
        return false;
    }
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize) {
        layOutColumns();
        return false;
    }
    if (m_table && watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            tapTableRow(m_table->currentIndex(), true, true);
            return true;
        }
    }
    if (m_table && (watched == m_table || watched == m_table->viewport()) && event->type() == QEvent::ContextMenu) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        const QModelIndex index = menu->reason() == QContextMenuEvent::Mouse ? m_table->indexAt(menu->pos())
                                                                            : m_table->currentIndex();
        const int row = m_tableModel->sourceRow(index);
        if (row >= 0) {
            const QPoint at = menu->reason() == QContextMenuEvent::Mouse
                                  ? menu->globalPos()
                                  : m_table->viewport()->mapToGlobal(m_table->visualRect(index).center());
            showButtonsMenu(row, at);
            return true;
        }
    }
    if (m_searchBox && watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Handled here: the sheet's buttons never see it.
            if (const int row = highlightedRow(); row >= 0 && m_cards->card(row).tappable)
                emit rowTapped(row);
            else if (m_search)
                m_search();
            return true;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && m_cards->rowCount() > 0 && isShowingCards()) {
            m_view->setFocus(Qt::TabFocusReason);
            m_view->setCurrentIndex(m_cards->index(0, 0));
            return true;
        }
        return false;
    }
    if (m_searchBox && watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up && m_view->currentIndex().row() <= 0) {
            m_view->setCurrentIndex(QModelIndex());
            m_searchBox->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && typed != QLatin1String(" ")
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_searchBox->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(m_searchBox, event);
            return true;
        }
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            if (m_cards->card(current.row()).tappable)
                emit rowTapped(current.row());
            return true;
        }
    }
    if ((watched == m_view || watched == m_view->viewport()) && event->type() == QEvent::ContextMenu) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        QModelIndex index = menu->reason() == QContextMenuEvent::Mouse ? m_view->indexAt(menu->pos())
                                                                      : m_view->currentIndex();
        if (index.isValid()) {
            const QPoint at = menu->reason() == QContextMenuEvent::Mouse
                                  ? menu->globalPos()
                                  : m_view->viewport()->mapToGlobal(m_view->visualRect(index).center());
            showButtonsMenu(index.row(), at);
            return true;
        }
    }
    return QStackedWidget::eventFilter(watched, event);
}
