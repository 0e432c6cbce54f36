/*
 * Presents the flat rows of a RecordCardsModel as a two-level tree: group headers, standalone rows
 * and ungrouped records sit at the top, and the records after a header are its children. Structure
 * and sort order are held as source row numbers, with reverse maps from a source row to its place,
 * so cell texts are read from the cards on demand. Columns are not fixed: they are learnt from the
 * cards as these are sampled, sorted or drawn, wait in a list, and are inserted later, outside the
 * view's read. Whether a column holds figures or words is judged from the first rows and cached
 * until the next rebuild. While active the model follows the signals of the cards model; while
 * inactive it drops its rows and connections but keeps its columns.
 */
#include "presentation/widgets/list/record_table_model.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QGuiApplication>
#include <QIcon>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The first 64 cards are all read when looking for columns; the rows after them are read at a
// stride that this second number sets.
constexpr int kTableSampleHead = 64;
constexpr int kTableSampleSpread = 64;
// The least contrast ratio a tone's colour must reach against the row backgrounds, on a scale from
// 1 to 21.
constexpr double kTableReadable = 4.5;
// How many leading rows decide a column's kind and the amount heading. Rows past these do not
// change the verdict.
constexpr int kTableClassifyRows = 40;

// Turns a gamma-encoded sRGB channel (0 to 1) into linear light, which the weighted sum of the
// luminance needs.
double tableChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double tableLuminance(const QColor &c)
{
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * tableChannel(c.redF()) + 0.7152 * tableChannel(c.greenF()) + 0.0722 * tableChannel(c.blueF());
}

// What a cell sorts by: the number it starts with where nothing after it is a
// number too ("#12 · Buy", "1,250.50 USD"), else its text.
struct TableSortKey
{
    bool number = false;
    double value = 0;
    QString text;
};

// A currency's code and a space before its amount ("USD 1,500"): the
// length of that lead, else 0.
int codeLead(QStringView text)
{
    // The size test comes first: it keeps at(3) in range and demands at least one character after
    // the space, so "USD " alone gives 0.
    if (text.size() <= 4 || text.at(3) != u' ')
        return 0;
    const bool code = std::all_of(text.cbegin(), text.cbegin() + 3, [](QChar c) { return c >= u'A' && c <= u'Z'; });
    return code ? 4 : 0;
}

TableSortKey tableSortKeyOf(const QString &shown)
{
    TableSortKey key;
    key.text = shown;
    int i = 0;
    const int n = int(shown.size());
    const auto skippable = [](QChar c) {
        // Invisible direction marks (category Other_Format) may stand before the number and must
        // not turn it into text.
        return c.isSpace() || c == u'#' || c.category() == QChar::Other_Format;
    };
    while (i < n && skippable(shown.at(i)))
        ++i;
    // A currency's code before its amount sorts by the amount, as after it.
    i += codeLead(QStringView(shown).mid(i));
    bool negative = false;
    // U+2212 is the typographic minus sign, accepted beside the ASCII hyphen.
    if (i < n && (shown.at(i) == u'-' || shown.at(i) == QChar(0x2212))) {
        negative = true;
        ++i;
    }
    QString digits;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = shown.at(i);
        if (c.digitValue() >= 0) {
            digits += QChar(u'0' + c.digitValue());
            seenDigit = true;
        } else if (c == u'.' || c == QChar(0x066B)) {
            digits += u'.';
        } else if (c == u',' || c == QChar(0x066C) || c.category() == QChar::Other_Format) {
            // Commas and U+066C count as thousands separators and are dropped, so "1,250" collects
            // "1250".
            continue;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return key;
    // A second number further on means the text is more than one value, so it is compared as text.
    for (; i < n; ++i) {
        if (shown.at(i).digitValue() >= 0)
            return key;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // Digits with two points, such as "1.2.3", fail to convert and leave the key a text.
    if (!ok)
        return key;
    key.number = true;
    key.value = negative ? -value : value;
    return key;
}

// A cell of figures alone: a number in any digits, maybe signed, maybe with a
// currency code or a percent sign ("1,250.50 USD", "USD 1,500", "-3", "12%"),
// or amounts in several currencies ("1,500 USD · 5,512.5 AED"), or a pair
// ("1,250.5 / 0").
bool isFigureText(const QString &shown)
{
    // Direction marks are invisible to the reader, so they are removed before the shape of the
    // text is judged.
    QString text;
    for (const QChar c : shown) {
        if (c.category() != QChar::Other_Format)
            text += c;
    }
    text = text.trimmed();
    // The first separator found splits the text, and each part must be a figure by itself. Parts
    // still holding a bare separator character are refused, so the recursion goes one level deep:
    // "1,250.5 / 0" passes as two figures, "1 / 2 | 3" does not.
    for (const QString separator : {QStringLiteral(" \u00B7 "), QStringLiteral(" | "), QStringLiteral(" / ")}) {
        if (text.contains(separator)) {
            const QStringList parts = text.split(separator);
            return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
                return !part.contains(u'\u00B7') && !part.contains(u'|') && !part.contains(u'/') && isFigureText(part);
            });
        }
    }
    // A currency's code before its amount.
    if (const int lead = codeLead(text)) {
        const QString amount = text.mid(lead);
        // No letters may follow a leading code. Without this test "USD 1,500 AED" would pass
        // through the trailing-code branch below.
        return std::none_of(amount.cbegin(), amount.cend(), [](QChar c) { return c.isLetter(); })
            && isFigureText(amount);
    }
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+' || text.at(i) == QChar(0x2212)))
        ++i;
    // A digit must come right after the optional sign, which refuses empty text, a lone dash and
    // ".5".
    if (i >= n || text.at(i).digitValue() < 0)
        return false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.digitValue() < 0 && c != u'.' && c != u',' && c != QChar(0x066B) && c != QChar(0x066C))
            break;
    }
    if (i < n && text.at(i) == u'%')
        ++i;
    if (i < n && text.at(i) == u' ') {
        const QString code = text.mid(i + 1);
        // After one space up to four letters may stand, as in "1,500 USD". "12 items" has five and
        // is not a figure.
        return !code.isEmpty() && code.size() <= 4
            && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isLetter(); });
    }
    // Anything left unread disqualifies the text: "2024-05-01" stops at its first hyphen.
    return i == n;
}

bool tableKeyLess(const TableSortKey &a, const TableSortKey &b)
{
    // Numbers come before texts in ascending order. Comparing the kinds first keeps the order
    // consistent in a column that mixes both, which the sort algorithms require.
    if (a.number != b.number)
        return a.number;
    if (a.number)
        return a.value < b.value;
    return a.text.localeAwareCompare(b.text) < 0;
}
} // namespace

RecordTableModel::RecordTableModel(RecordCardsModel *cards, QObject *parent)
    : QAbstractItemModel(parent)
    , m_cards(cards)
{
}

// Switches the table on or off inside a model reset. The flag is set before build and learnSample
// run, and the connections are made after the reset ends, on rows that are already mapped.
void RecordTableModel::setActive(bool active)
{
    if (m_active == active || !m_cards)
        return;
    beginResetModel();
    m_active = active;
    if (active) {
        build();
        learnSample();
        // The reset announces the new columns together with the rows, so they go straight into
        // m_columns without the insert signals publishColumns has to send.
        for (const Column &column : std::as_const(m_learnt)) {
            // Fixed parts keep their order ahead of the lines.
            int at = int(m_columns.size());
            if (column.part != Part::line) {
                at = 0;
                // Stops at the first column whose part is not lower. This relies on the values of
                // Part rising in the order the columns stand, with line as the highest.
                while (at < m_columns.size() && m_columns.at(at).part < column.part)
                    ++at;
            }
            m_columns.insert(at, column);
        }
        m_learnt.clear();
    } else {
        m_top.clear();
        m_parentOf.clear();
        m_positionOf.clear();
        m_groups = 0;
    }
    endResetModel();
    follow(active);
}

void RecordTableModel::follow(bool on)
{
    // Old connections are dropped first, so calling this twice does not make a signal arrive
    // twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_follow))
        disconnect(connection);
    m_follow.clear();
    if (!on)
        return;
    RecordCardsModel *cards = m_cards;
    // Any change to the rows rebuilds the whole tree: one inserted header can move the records
    // below it into another group.
    m_follow << connect(cards, &QAbstractItemModel::modelReset, this, &RecordTableModel::restructure);
    m_follow << connect(cards, &QAbstractItemModel::layoutChanged, this, &RecordTableModel::restructure);
    m_follow << connect(cards, &QAbstractItemModel::rowsInserted, this, &RecordTableModel::restructure);
    m_follow << connect(cards, &QAbstractItemModel::rowsRemoved, this, &RecordTableModel::restructure);
    m_follow << connect(cards, &QAbstractItemModel::rowsMoved, this, &RecordTableModel::restructure);
    // Changed content keeps its place: rows are neither regrouped nor sorted again here, and the
    // signal is only translated into the table's indexes.
    m_follow << connect(cards, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                            const int first = qMax(0, topLeft.row());
                            // The maps have the size of the last build, so the range is clamped to
                            // it before they are indexed.
                            const int last = qMin(bottomRight.row(), int(m_parentOf.size()) - 1);
                            if (last < first)
                                return;
                            for (int row = first; row <= last; ++row)
                                m_rowLearnt[row] = false;
                            // One signal per parent over the rows it holds that changed.
                            QHash<int, QPair<int, int>> spans;
                            // Suppose source rows 3 to 5 are the last record of group 0, the
                            // header of group 1 and that group's first record. They have the
                            // parents 0, -1 and 1, which gives three signals. Under a sort the
                            // changed rows may lie apart, and the span then also covers the rows
                            // between them.
                            for (int row = first; row <= last; ++row) {
                                auto it = spans.find(m_parentOf.at(row));
                                const int at = m_positionOf.at(row);
                                if (it == spans.end())
                                    spans.insert(m_parentOf.at(row), {at, at});
                                else
                                    *it = {qMin(it->first, at), qMax(it->second, at)};
                            }
                            const int lastColumn = qMax(0, int(m_columns.size()) - 1);
                            for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
                                // The key -1 stands for the top level, whose parent is the invalid
                                // index.
                                const QModelIndex parent = it.key() < 0 ? QModelIndex() : index(it.key(), 0);
                                emit dataChanged(index(it->first, 0, parent), index(it->second, lastColumn, parent));
                            }
                        });
}

// Rebuilds the tree after the cards' rows changed and carries the persistent indexes over by
// source row number.
void RecordTableModel::restructure()
{
    if (!m_active || !m_cards)
        return;
    // A layout change, not a reset: the view keeps its scroll position, its
    // column widths and what is current.
    emit layoutAboutToBeChanged();
    // The old indexes must be turned into source rows before build runs, because sourceRow looks
    // them up in m_top, which build replaces.
    const QModelIndexList before = persistentIndexList();
    QList<QPair<int, int>> sources;
    sources.reserve(before.size());
    for (const QModelIndex &index : before)
        sources.append({sourceRow(index), index.column()});
    // Emptied so that applySort starts a fresh list: with an unchanged row count it would keep the
    // flags of the former rows.
    m_rowLearnt.clear();
    build();
    learnSample();
    QModelIndexList after;
    after.reserve(before.size());
    // A source row beyond the new count has no place any more, and its index becomes invalid.
    for (const auto &[source, column] : std::as_const(sources))
        after.append(source >= 0 && source < m_parentOf.size() ? indexOfSource(source, column) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged();
    // The new rows may align a column's heading otherwise.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    // Inserting columns sends signals of its own, so it waits until the layout change is closed.
    publishColumns();
}

// Sorts the source rows into top rows and children, then orders them. Callers wrap it in a reset
// or a layout change, since it announces nothing itself.
void RecordTableModel::build()
{
    // Other rows may tell another kind of column.
    for (const Column &column : std::as_const(m_columns))
        column.figures = column.words = -1;
    m_amountHeading.reset();
    m_top.clear();
    m_groups = 0;
    const int count = m_cards ? m_cards->rowCount() : 0;
    // The position in m_top of the group that takes the next records, or -1 for none. A header at
    // row 0, records 1 and 2, a standalone row 3 and a record 4 give the top rows 0, 3 and 4, with
    // 1 and 2 as children of 0.
    int group = -1;
    for (int row = 0; row < count; ++row) {
        switch (m_cards->shapeOf(row)) {
        case RecordCardsModel::Shape::groupHeader:
            m_top.append(Top{row, {}});
            group = int(m_top.size()) - 1;
            ++m_groups;
            break;
        case RecordCardsModel::Shape::standalone:
            m_top.append(Top{row, {}});
            // A standalone row closes the group, so records after it stand at the top level until
            // the next header.
            group = -1;
            break;
        case RecordCardsModel::Shape::record:
            if (group >= 0)
                m_top[group].children.append(row);
            else
                m_top.append(Top{row, {}});
            break;
        }
    }
    applySort();
}

// Orders the top rows and the children of each separately, so a record never leaves its group,
// then rebuilds the reverse maps. The maps are right only after this has run on the current m_top.
void RecordTableModel::applySort()
{
    const int count = m_cards ? m_cards->rowCount() : 0;
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size()) {
        // Keys are worked out once per source row instead of in every comparison, which would
        // parse the same texts over and over.
        QList<TableSortKey> keys(count);
        for (int row = 0; row < count; ++row)
            keys[row] = tableSortKeyOf(cellText(row, m_sortColumn));
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        const auto less = [&keys, descending](int a, int b) {
            // Descending swaps the operands instead of negating the result: equal rows then still
            // compare as equal and the stable sort keeps their order. It also puts texts ahead of
            // numbers.
            return descending ? tableKeyLess(keys.at(b), keys.at(a)) : tableKeyLess(keys.at(a), keys.at(b));
        };
        std::stable_sort(m_top.begin(), m_top.end(), [&less](const Top &a, const Top &b) { return less(a.source, b.source); });
        for (Top &top : m_top)
            std::stable_sort(top.children.begin(), top.children.end(), less);
    } else {
        // Without a valid sort column the source order comes back. Source rows are unique, so
        // stability does not matter here.
        std::sort(m_top.begin(), m_top.end(), [](const Top &a, const Top &b) { return a.source < b.source; });
        for (Top &top : m_top)
            std::sort(top.children.begin(), top.children.end());
    }
    // A parent of -1 means the top level; the position counts within the parent.
    m_parentOf = QList<int>(count, -1);
    m_positionOf = QList<int>(count, -1);
    // The flags go by source row, so a new order leaves them valid and only a new count discards
    // them.
    if (m_rowLearnt.size() != count)
        m_rowLearnt = QList<bool>(count, false);
    for (int t = 0; t < m_top.size(); ++t) {
        const Top &top = m_top.at(t);
        m_positionOf[top.source] = t;
        for (int c = 0; c < top.children.size(); ++c) {
            m_parentOf[top.children.at(c)] = t;
            m_positionOf[top.children.at(c)] = c;
        }
    }
}

// Sorts by a column; a column of -1 restores the source order.
void RecordTableModel::sort(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    // While inactive the choice is only remembered, for applySort to read when the model is built.
    if (!m_active)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Resolved to source rows before applySort moves them, as in restructure.
    const QModelIndexList before = persistentIndexList();
    QList<QPair<int, int>> sources;
    for (const QModelIndex &index : before)
        sources.append({sourceRow(index), index.column()});
    applySort();
    QModelIndexList after;
    for (const auto &[source, column] : std::as_const(sources))
        after.append(source >= 0 ? indexOfSource(source, column) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Working out the keys reads every card and may have learnt new columns. They are inserted now
    // that the layout change is over.
    publishColumns();
}

// Looks for columns without reading a long list whole.
void RecordTableModel::learnSample()
{
    const int count = m_cards ? m_cards->rowCount() : 0;
    for (int row = 0; row < qMin(count, kTableSampleHead); ++row)
        learn(m_cards->card(row));
    if (count > kTableSampleHead) {
        // With 1000 rows the step is 936 / 64 = 14, so 67 more cards are read after the first 64.
        // The lower bound of 1 keeps the loop moving when fewer than 64 rows remain.
        const int step = qMax(1, (count - kTableSampleHead) / kTableSampleSpread);
        for (int row = kTableSampleHead; row < count; row += step)
            learn(m_cards->card(row));
    }
}

// Notes the columns a card needs that are not known yet. It is const because data() gets here
// during a view's read, when columns must not be inserted; the finds wait in m_learnt and a queued
// call publishes them.
void RecordTableModel::learn(const RecordCard &card) const
{
    // Looks through the published and the waiting columns alike, so a column is not noted twice
    // before it is inserted.
    const auto known = [this](Part part, const QString &key) {
        const auto same = [&](const Column &c) { return c.part == part && c.key == key; };
        return std::any_of(m_columns.cbegin(), m_columns.cend(), same)
            || std::any_of(m_learnt.cbegin(), m_learnt.cend(), same);
    };
    const auto note = [&](bool present, Part part, const QString &key = {}) {
        if (present && !known(part, key))
            m_learnt.append(Column{part, key});
    };
    // A header with lines does not bring a subtitle column. text() leaves that cell empty by the
    // same condition, and the two must stay in step.
    const bool headerLines = card.kind == RecordCard::Kind::header && !card.lines.isEmpty();
    note(!card.title.isEmpty(), Part::title);
    note(!card.subtitle.isEmpty() && !headerLines, Part::subtitle);
    note(!card.amount.isEmpty(), Part::amount);
    note(!card.chips.isEmpty(), Part::chips);
    for (const RecordCardLine &line : card.lines)
        note(true, Part::line, line.column.isEmpty() ? line.label : line.column);
    // One queued call serves however many columns are learnt before it runs.
    if (!m_learnt.isEmpty() && !m_publishQueued && m_active) {
        m_publishQueued = true;
        QMetaObject::invokeMethod(const_cast<RecordTableModel *>(this), &RecordTableModel::publishColumns,
                                  Qt::QueuedConnection);
    }
}

void RecordTableModel::publishColumns()
{
    // Cleared first, so that a column learnt while the views react to an insertion can queue
    // another call.
    m_publishQueued = false;
    // Each stays among the learnt until it is a column, so the views' reads
    // while it is inserted do not learn it again.
    while (!m_learnt.isEmpty()) {
        // A copy, because reads during the insertion may append to m_learnt and move its elements.
        const Column column = m_learnt.constFirst();
        int at = int(m_columns.size());
        if (column.part != Part::line) {
            at = 0;
            while (at < m_columns.size() && m_columns.at(at).part < column.part)
                ++at;
        }
        beginInsertColumns({}, at, at);
        m_columns.insert(at, column);
        m_learnt.removeFirst();
        // An insertion at or before the sorted column pushes it to the right: sorted by 2, with a
        // new column at 1, the sort column becomes 3.
        if (m_sortColumn >= at)
            ++m_sortColumn;
        endInsertColumns();
    }
}

// Resolves a table index to its row in the cards model, or -1 for an index that is invalid,
// foreign or out of range.
int RecordTableModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    // The internal id holds the place in the tree: 0 for a top row, else the top row's position
    // plus 1. A child of top row 2 has the id 3.
    const quintptr parent = index.internalId();
    if (parent == 0)
        return index.row() < m_top.size() ? m_top.at(index.row()).source : -1;
    const int top = int(parent) - 1;
    if (top >= m_top.size() || index.row() >= m_top.at(top).children.size())
        return -1;
    return m_top.at(top).children.at(index.row());
}

// The inverse of sourceRow. The stored parent of -1 becomes the id 0, so top rows need no case of
// their own.
QModelIndex RecordTableModel::indexOfSource(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= m_parentOf.size() || m_positionOf.at(sourceRow) < 0)
        return {};
    const int parent = m_parentOf.at(sourceRow);
    return createIndex(m_positionOf.at(sourceRow), column, quintptr(parent + 1));
}

bool RecordTableModel::isGroupRow(const QModelIndex &index) const
{
    const int source = sourceRow(index);
    // The shape is asked for as well as the level, because standalone rows and ungrouped records
    // are top rows too.
    return source >= 0 && m_cards && index.internalId() == 0
        && m_cards->shapeOf(source) == RecordCardsModel::Shape::groupHeader;
}

QModelIndex RecordTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_columns.size())
        return {};
    if (!parent.isValid())
        return row < m_top.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // A parent that is itself a child is refused, which limits the tree to two levels.
    if (parent.internalId() != 0 || parent.row() >= m_top.size() || row >= m_top.at(parent.row()).children.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex RecordTableModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Parents are given in column 0, the column rowCount reports children for.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_top.size());
    if (parent.column() != 0 || parent.internalId() != 0 || parent.row() >= m_top.size())
        return 0;
    return int(m_top.at(parent.row()).children.size());
}

int RecordTableModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

bool RecordTableModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

// The pointer leads into m_columns and must not be kept across an insertion of columns.
const RecordTableModel::Column *RecordTableModel::columnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? &m_columns.at(column) : nullptr;
}

// Returns the first line with this key, or null. If a card has two lines under one key, the table
// shows the first.
const RecordCardLine *RecordTableModel::lineFor(const RecordCard &card, const QString &key) const
{
    for (const RecordCardLine &line : card.lines) {
        if ((line.column.isEmpty() ? line.label : line.column) == key)
            return &line;
    }
    return nullptr;
}

// The cell's plain text, before digits are localised or direction marks are added. Sorting and
// classifying work on this form, so they do not depend on the display language's digits.
QString RecordTableModel::text(const RecordCard &card, const Column &column) const
{
    switch (column.part) {
    case Part::title:
        return card.title;
    case Part::subtitle:
        return card.kind == RecordCard::Kind::header && !card.lines.isEmpty() ? QString() : card.subtitle;
    case Part::amount:
        // The label is added where the heading does not already say it, for instance on a total's
        // row.
        return labelsItsAmount(card) ? card.amountLabel + QStringLiteral(": ") + card.amount : card.amount;
    case Part::chips: {
        QStringList texts;
        for (const RecordCardChip &chip : card.chips)
            texts << chip.text;
        return texts.join(itemSeparator());
    }
    case Part::line:
        // A line may bring a text of its own for the table, which goes before the value shown on
        // the card.
        if (const RecordCardLine *line = lineFor(card, column.key))
            return line->cell.isEmpty() ? line->value : line->cell;
        return {};
    }
    return {};
}

CardTone RecordTableModel::tone(const RecordCard &card, const Column &column) const
{
    switch (column.part) {
    case Part::title:
        return CardTone::neutral;
    case Part::subtitle:
        return CardTone::muted;
    case Part::amount:
        return card.amountTone;
    case Part::chips:
        // All chips share one cell and it has one colour, so the first chip's tone stands for
        // them.
        return card.chips.isEmpty() ? CardTone::neutral : card.chips.constFirst().tone;
    case Part::line:
        if (const RecordCardLine *line = lineFor(card, column.key))
            return line->tone;
        return CardTone::neutral;
    }
    return CardTone::neutral;
}

bool RecordTableModel::readsLeftToRight(const RecordCard &card, const Column &column) const
{
    switch (column.part) {
    case Part::title:
        return card.titleLeftToRight;
    case Part::subtitle:
        return card.subtitleLeftToRight;
    case Part::amount:
        return true;
    case Part::chips:
        // One chip that does not read left to right is enough to let the joined text follow the
        // page. The empty test matters because all_of is true for an empty list.
        return !card.chips.isEmpty()
            && std::all_of(card.chips.cbegin(), card.chips.cend(), [](const RecordCardChip &c) { return c.leftToRight; });
    case Part::line:
        if (const RecordCardLine *line = lineFor(card, column.key))
            return line->leftToRight;
        return false;
    }
    return false;
}

// The text applySort builds its keys from. The row is not checked here, so callers stay within the
// cards' row count.
QString RecordTableModel::cellText(int sourceRow, int column) const
{
    const Column *c = columnAt(column);
    if (!c || !m_cards)
        return {};
    const RecordCard &card = m_cards->card(sourceRow);
    learn(card);
    return lineText(text(card, *c));
}

// Works out all four verdicts in one pass and caches them in the column until build resets them.
// "1,500 USD", a dash and "-3" make a column of figures; one more cell reading "n/a" makes it a
// column of words.
void RecordTableModel::classify(const Column &column) const
{
    if (column.figures >= 0)
        return;
    // From the first rows, as the columns' widths are: a column of figures
    // has nothing else (a dash for none aside); a column of words has text
    // with letters that does not read left to right (a name, a description,
    // not a number with its date).
    bool figure = false;
    bool other = false;
    bool words = false;
    bool toned = false;
    bool digits = false;
    const int rows = m_cards ? qMin(kTableClassifyRows, m_cards->rowCount()) : 0;
    for (int row = 0; row < rows; ++row) {
        const RecordCard &card = m_cards->card(row);
        const QString shown = text(card, column).trimmed();
        // Empty cells and dashes say nothing about the kind, so they do not count against figures.
        if (shown.isEmpty() || shown == QStringLiteral("\u2014") || shown == QStringLiteral("-"))
            continue;
        if (isFigureText(shown))
            figure = true;
        else
            other = true;
        const CardTone cellTone = tone(card, column);
        toned = toned || (cellTone != CardTone::neutral && cellTone != CardTone::muted);
        digits = digits || std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); });
        if (!readsLeftToRight(card, column)
            && std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isLetter(); }))
            words = true;
    }
    // The amount column holds figures by definition, even where an odd text stands in it. Another
    // column needs at least one figure, so an empty one is neither figures nor words.
    const bool figures = column.part == Part::amount || (figure && !other);
    column.figures = figures ? 1 : 0;
    column.words = !figures && words && column.part != Part::chips ? 1 : 0;
    column.toned = toned ? 1 : 0;
    column.digits = digits ? 1 : 0;
}

// The heading is cached until the next build, because labelsItsAmount asks for it with each amount
// cell read.
QString RecordTableModel::amountHeading() const
{
    if (m_amountHeading)
        return *m_amountHeading;
    // The records' own label where the first rows agree on one (a group's or
    // a total's row aside); else they are amounts.
    std::optional<QString> shared;
    bool agree = true;
    const int rows = m_cards ? qMin(kTableClassifyRows, m_cards->rowCount()) : 0;
    for (int row = 0; row < rows && agree; ++row) {
        if (m_cards->shapeOf(row) != RecordCardsModel::Shape::record)
            continue;
        const RecordCard &card = m_cards->card(row);
        if (card.amount.isEmpty())
            continue;
        if (!shared)
            shared = card.amountLabel;
        // Records that all say "Balance" give that heading. "Debit" beside "Credit" gives the
        // general one, and labelsItsAmount then has the cells carry their own labels. A record
        // with an amount but an empty label also breaks the agreement.
        agree = *shared == card.amountLabel;
    }
    m_amountHeading = agree && shared && !shared->isEmpty() ? *shared : AppLocalizations::of().homeAmount();
    return *m_amountHeading;
}

bool RecordTableModel::labelsItsAmount(const RecordCard &card) const
{
    return !card.amountLabel.isEmpty() && !card.amount.isEmpty() && card.amountLabel != amountHeading();
}

bool RecordTableModel::isFigureColumn(int column) const
{
    const Column *c = columnAt(column);
    if (!c)
        return false;
    classify(*c);
    return c->figures > 0;
}

// Tells whether the column may be cut first when the width runs short. The title, the amount and
// the chips do not qualify, and neither does a column without words.
bool RecordTableModel::isYieldingColumn(int column) const
{
    const Column *c = columnAt(column);
    if (!c || (c->part != Part::line && c->part != Part::subtitle))
        return false;
    classify(*c);
    if (c->words <= 0)
        return false;
    // A single record among the first rows that marks its line as yielding settles it, whatever
    // the column's tones.
    if (c->part == Part::line && m_cards) {
        const int rows = qMin(kTableClassifyRows, m_cards->rowCount());
        for (int row = 0; row < rows; ++row) {
            if (const RecordCardLine *line = lineFor(m_cards->card(row), c->key); line && line->yields)
                return true;
        }
    }
    // A coloured text carries a meaning and stays. A subtitle must also be free of digits, since
    // it may hold a date or a number.
    return c->toned == 0 && (c->part == Part::line || c->digits == 0);
}

bool RecordTableModel::isTitleColumn(int column) const
{
    const Column *c = columnAt(column);
    return c && c->part == Part::title;
}

bool RecordTableModel::isKeptWholeColumn(int column) const
{
    const Column *c = columnAt(column);
    // A record's status is a word or two it is sorted by at a glance.
    if (c && c->part == Part::chips)
        return true;
    if (!c || !m_cards || (c->part != Part::title && c->part != Part::line))
        return false;
    // One record that asks for its text whole is enough to protect the column for all rows.
    const int rows = qMin(kTableClassifyRows, m_cards->rowCount());
    for (int row = 0; row < rows; ++row) {
        const RecordCard &card = m_cards->card(row);
        if (c->part == Part::title ? card.titleWhole : (lineFor(card, c->key) && lineFor(card, c->key)->whole))
            return true;
    }
    return false;
}

bool RecordTableModel::isWordsColumn(int column) const
{
    const Column *c = columnAt(column);
    if (!c)
        return false;
    classify(*c);
    return c->words > 0;
}

// The text as displayed, with localised digits and isolated against the page's direction. Drawing
// goes through here, so this is also where cards outside the sample get to add their columns.
QString RecordTableModel::shownText(int source, const RecordCard &card, const Column &column) const
{
    // Every card drawn may bring a column the sample did not.
    if (source < m_rowLearnt.size() && !m_rowLearnt.at(source)) {
        // Marked once per row, so that repeated painting does not search the card for columns each
        // time.
        m_rowLearnt[source] = true;
        learn(card);
    }
    // The label reads the way the page does, its figure left to right.
    if (column.part == Part::amount && labelsItsAmount(card)) {
        return isolateLatin(card.amountLabel, QGuiApplication::layoutDirection()) + QStringLiteral(": ")
               + ltrIsolate(figureInLocaleDigits(card.amount));
    }
    const QString shown = figureInLocaleDigits(lineText(text(card, column)));
    if (shown.isEmpty())
        return shown;
    return readsLeftToRight(card, column) ? ltrIsolate(shown) : isolateLatin(shown, QGuiApplication::layoutDirection());
}

Qt::Alignment RecordTableModel::alignment(int column) const
{
    // A column's cells line up the same way as its heading.
    return Qt::AlignVCenter | (isFigureColumn(column) ? Qt::AlignTrailing : Qt::AlignLeading);
}

// Gathers text, colours and alignment of a record's cell in one call instead of one data() call
// per role. It returns false for an invalid cell or a header card and then leaves look untouched.
bool RecordTableModel::recordCellLook(const QModelIndex &index, CellLook *look) const
{
    const int source = sourceRow(index);
    const Column *column = columnAt(index.column());
    if (source < 0 || !column || !m_cards)
        return false;
    const RecordCard &card = m_cards->card(source);
    if (card.kind == RecordCard::Kind::header)
        return false;
    look->text = shownText(source, card, *column);
    look->foreground = toneColor(tone(card, *column));
    look->background = RecordCardDelegate::readableBackground(card.background);
    look->alignment = alignment(index.column());
    return true;
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    const int source = sourceRow(index);
    const Column *column = columnAt(index.column());
    if (source < 0 || !column || !m_cards)
        return {};
    const RecordCard &card = m_cards->card(source);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shownText(source, card, *column);
    case Qt::ToolTipRole:
        // The whole text of a cell cut to its line. A tool tip reads markup;
        // a cell's server text must stay text.
    {
        // Taken from the text before lineText shapes it for the cell, and without the direction
        // controls, which would only be clutter here.
        QString tip = figureInLocaleDigits(withoutDirectionControls(text(card, *column)));
        // The note has no column of its own, so the tool tip is where the table shows it.
        if (column->part == Part::amount && !card.amountNote.isEmpty())
            tip += u'\n' + card.amountNote;
        return plainToolTip(tip);
    }
    case SortRole: {
        // Numbers are handed out as doubles and the rest as text, by the same rule applySort uses.
        const TableSortKey key = tableSortKeyOf(lineText(text(card, *column)));
        return key.number ? QVariant(key.value) : QVariant(key.text);
    }
    case Qt::ForegroundRole:
        return toneColor(tone(card, *column));
    case Qt::BackgroundRole:
        if (card.kind == RecordCard::Kind::header)
            return groupBackground();
        if (card.background.isValid())
            return RecordCardDelegate::readableBackground(card.background);
        return {};
    case Qt::TextAlignmentRole:
        return int(alignment(index.column()));
    case Qt::DecorationRole:
        // The chevron shows whether the group is folded, so it appears in the first column and
        // only on headers that react to a tap.
        if (index.column() == 0 && card.kind == RecordCard::Kind::header && card.tappable) {
            const QString glyph = card.collapsed ? QStringLiteral("chevron_right") : QStringLiteral("expand_more");
            return AppIcons::icon(glyph, AppColors::slate700, QGuiApplication::layoutDirection());
        }
        return {};
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Column *column = columnAt(section);
    if (orientation != Qt::Horizontal || !column)
        return {};
    // A heading stands over its figures, at the column's end.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (isFigureColumn(section) ? Qt::AlignTrailing : Qt::AlignLeading));
    if (role == Qt::ToolTipRole) {
        // A line's label may be the server's (a currency's name): whole here.
        const QString heading =
            column->part == Part::line ? column->key : headerData(section, orientation, Qt::DisplayRole).toString();
        return plainToolTip(withoutDirectionControls(heading));
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const AppLocalizations &t = AppLocalizations::of();
    switch (column->part) {
    case Part::title:
        return m_titleHeading;
    case Part::subtitle:
        return m_subtitleHeading;
    case Part::amount:
        // This heading depends on the rows, which is why restructure announces the headers as
        // changed.
        return amountHeading();
    case Part::chips:
        return t.bkStatus();
    case Part::line:
        return lineText(column->key);
    }
    return {};
}

void RecordTableModel::setHeadings(const QString &title, const QString &subtitle)
{
    m_titleHeading = title;
    m_subtitleHeading = subtitle;
    // Without columns there is nothing to announce; the views read the stored headings once the
    // columns exist.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Children are the deepest level, and the flag spares a view from asking whether they can be
    // expanded.
    if (index.internalId() != 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

// This and the three backgrounds below are the ones toneColor tests its colours against. A further
// row background has to be added to its list too, or tones may be hard to read on it.
QColor RecordTableModel::rowBackground()
{
    return AppColors::color(AppColors::white);
}

QColor RecordTableModel::alternateBackground()
{
    return AppColors::color(AppColors::pageBackground);
}

QColor RecordTableModel::groupBackground()
{
    return AppColors::color(AppColors::paleBlue);
}

QColor RecordTableModel::selectedBackground()
{
    return AppColors::color(AppColors::paleGrey);
}

double RecordTableModel::contrast(const QColor &a, const QColor &b)
{
    const double la = tableLuminance(a);
    const double lb = tableLuminance(b);
    // The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal
    // colours give 1, and the added 0.05 keeps the divisor above zero.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The text colour of a tone, darkened where needed to stay readable on all the row backgrounds. It
// is worked out on first use and kept for the whole run.
QColor RecordTableModel::toneColor(CardTone tone)
{
    static std::array<QColor, 6> colors;
    // at() throws for a tone past the sixth, so the array has to grow with CardTone.
    QColor &color = colors.at(std::size_t(tone));
    if (color.isValid())
        return color;
    const std::array<QColor, 4> backgrounds{rowBackground(), alternateBackground(), groupBackground(),
                                            selectedBackground()};
    const auto worst = [&backgrounds](const QColor &c) {
        // Starts at the highest ratio possible, so the first background already sets the real
        // value.
        double least = 21;
        for (const QColor &background : backgrounds)
            least = qMin(least, contrast(c, background));
        return least;
    };
    QColor c = RecordCardDelegate::toneColor(tone);
    // Darker by steps of lightness until it reads on the palest background.
    while (worst(c) < kTableReadable && c.lightnessF() > 0)
        c = QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), qMax(0.0f, c.lightnessF() - 0.02f));
    color = c.toRgb();
    return color;
}
