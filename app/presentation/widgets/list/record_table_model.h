#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>

#include <optional>

class RecordCardsModel;

// The records of a RecordCardsModel as rows of a table, for a wide window:
// the card's title, subtitle, amount, chips and each of its lines in columns
// of their own, a group's header as a parent row over its records (its nets in
// the columns of what they sum). Columns are learnt from the cards read so far
// (a sample on each change, then every card drawn), so a long list is never
// read whole to lay the table out; only sorting reads every card. Records
// sort within their group, groups among themselves.
class RecordTableModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // What a cell sorts by: the number it starts with, else its text.
    static constexpr int SortRole = Qt::UserRole + 66;

    explicit RecordTableModel(RecordCardsModel *cards, QObject *parent = nullptr);

    // While off the table has no rows and does not follow the cards (the
    // cards look shows them).
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The cards model's row behind index; -1 for none.
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSource(int sourceRow, int column = 0) const;
    bool hasGroups() const { return m_groups > 0; }
    bool isGroupRow(const QModelIndex &index) const;
    int sortColumn() const { return m_sortColumn; }
    // The headings of the title and subtitle columns: what the list's cards
    // put there (a number, a name, a date) differs from list to list.
    void setHeadings(const QString &title, const QString &subtitle);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The text of a cell as the table shows it (for tests and widths).
    QString cellText(int sourceRow, int column) const;
    // What a record's cell draws, read in one pass: the table's delegate
    // paints a record from it rather than asking role by role.
    struct CellLook
    {
        QString text; // as DisplayRole
        QColor foreground;
        QColor background; // invalid: the row's own
        Qt::Alignment alignment;
    };
    // False for a group's row (drawn through the roles, with its icon) and
    // for no cell.
    bool recordCellLook(const QModelIndex &index, CellLook *look) const;
    // A column of figures (amounts, rates, counts): its cells and heading
    // stand at the column's end, mirrored right to left.
    bool isFigureColumn(int column) const;
    // A column of words (a name, a description) rather than figures, codes,
    // dates or a status: one of them takes the width the others leave.
    bool isWordsColumn(int column) const;
    // A column of words beside the record (a description, a note, a bank's
    // name, a subtitle of names alone) in the plain colour: the first to give
    // way on a narrow window and the one that takes a wide window's spare
    // width. The record's title (its name), a subtitle with a date or a
    // number, its status and a line in a colour of its own (a reason) never are.
    bool isYieldingColumn(int column) const;
    // A column the records ask to keep whole (RecordCard::titleWhole,
    // RecordCardLine::whole), and the status chips: it gives way only when
    // nothing else can.
    bool isKeptWholeColumn(int column) const;
    // The records' titles: their names, often after their numbers.
    bool isTitleColumn(int column) const;

    // Row backgrounds, and a tone's text colour: the theme's colour, darkened
    // where needed so it reads at 4.5:1 on every one of those backgrounds.
    static QColor rowBackground();
    static QColor alternateBackground();
    static QColor groupBackground();
    static QColor selectedBackground();
    static QColor toneColor(CardTone tone);
    static double contrast(const QColor &a, const QColor &b);

private:
    enum class Part { title, subtitle, amount, chips, line };
    struct Column
    {
        Part part = Part::title;
        QString key; // a line's column
        // What the first rows hold: figures, words (-1: not read yet).
        mutable qint8 figures = -1;
        mutable qint8 words = -1;
        mutable qint8 toned = -1; // a cell in a colour of its own
        mutable qint8 digits = -1; // a cell with a digit (a date, a number)
    };
    struct Top
    {
        int source = -1;
        QList<int> children; // source rows
    };

    void follow(bool on);
    void restructure();
    void build();
    void applySort();
    void learnSample();
    void learn(const RecordCard &card) const;
    void publishColumns();
    const Column *columnAt(int column) const;
    void classify(const Column &column) const;
    const RecordCardLine *lineFor(const RecordCard &card, const QString &key) const;
    QString text(const RecordCard &card, const Column &column) const;
    QString shownText(int source, const RecordCard &card, const Column &column) const;
    Qt::Alignment alignment(int column) const;
    CardTone tone(const RecordCard &card, const Column &column) const;
    bool readsLeftToRight(const RecordCard &card, const Column &column) const;
    QString amountHeading() const;
    // A figure of another kind than its column's (a total's net among the
    // records' amounts): it names itself beside the figure.
    bool labelsItsAmount(const RecordCard &card) const;

    QPointer<RecordCardsModel> m_cards;
    QList<QMetaObject::Connection> m_follow;
    bool m_active = false;
    QList<Top> m_top;
    QList<int> m_parentOf;   // per source row: its group's top row, or -1
    QList<int> m_positionOf; // per source row: its row under that parent
    int m_groups = 0;
    QList<Column> m_columns;
    mutable QList<Column> m_learnt; // seen, not yet told to the views
    mutable QList<bool> m_rowLearnt; // per source row: its card's columns are known
    mutable bool m_publishQueued = false;
    int m_sortColumn = -1;
    QString m_titleHeading;
    QString m_subtitleHeading;
    mutable std::optional<QString> m_amountHeading; // read from the first rows
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
