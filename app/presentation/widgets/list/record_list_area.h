#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;
class RecordCardDelegate;
class RecordTableModel;

// The body of a register: an activity indicator while its first rows load,
// else the failure with a retry button, else its record cards (kept while a
// later search runs), else the empty text (with an optional button). It follows the state of a ServerListModel
// and the rows of a RecordCardsModel; the owner keeps and loads both.
//
// Keyboard: Enter or Space on a card is a tap; the context-menu key (or a
// right click) lists the card's buttons.
//
// In a window from tableFromWidth wide the records show as rows of a table
// instead (RecordTableModel): resizable, sortable columns, groups as parent
// rows; Enter or a double click on a record is its tap, a click on a group
// row its tap, the context-menu key lists its buttons. Each column fits its
// texts; the widest column that may give way (a description, a note) also
// takes what the others leave of the width, so the table fills it; a table
// without one (a report: an account and its figures) spreads that width over
// every column rather than setting the figures apart from their account. On
// a narrow window descriptions and names give way, the longest first, down to
// a dozen characters each; figures, dates, codes, statuses and headings stay
// whole, and past that the table scrolls.
//
// A sheet's list is the same area with the row look: compact rows read from
// the server rows through a row formatter, the activity indicator whenever a
// load runs, the failure without a retry button.
class RecordListArea : public QStackedWidget
{
    Q_OBJECT
public:
    static constexpr int tableFromWidth = 900;

    // state may be null: the area then shows the cards, or the empty text,
    // unless the owner sets a state of its own with showState.
    RecordListArea(ServerListModel *state, RecordCardsModel *cards, const QString &emptyText,
                   QWidget *parent = nullptr);
    // A sheet's list of the rows of source, a model its owner keeps and loads.
    RecordListArea(ServerListModel *source, RecordCardsModel::RowFormatter formatter, const QString &emptyText,
                   bool redError = true, QWidget *parent = nullptr);
    // A sheet's list of rows the owner hands over with setRows (a model of its own).
    RecordListArea(RecordCardsModel::RowFormatter formatter, const QString &emptyText, bool redError = true,
                   QWidget *parent = nullptr);

    // Whether a wide window shows the table (on unless set off); a list in a
    // sheet keeps its cards whatever the width.
    void setTableAllowed(bool allowed);
    // The table's headings over the cards' title and subtitle.
    void setColumnHeadings(const QString &title, const QString &subtitle);
    // A button under the empty text ("Create"); an empty text removes it.
    void setEmptyAction(const QString &text);
    void setEmptyText(const QString &text);
    // For owners whose rows do not come through a ServerListModel.
    void showState(ServerListModel::State state, const QString &error = {});
    // Hands rows to the area's ServerListModel.
    void setRows(const QList<QVariantMap> &rows);
    // Shows the activity indicator whatever the model's state, while the
    // owner does something the list waits for (an upload).
    void setBusy(bool busy);

    ServerListModel *source() const { return m_stateModel; }
    // The server row behind a card.
    QVariantMap rowAt(int row) const { return m_cards->rowAt(row); }
    RecordCardsModel *cards() const { return m_cards; }
    QListView *view() const { return m_view; }
    // The table of a wide window; null for a sheet's list.
    QTreeView *table() const { return m_table; }
    RecordTableModel *tableModel() const { return m_tableModel; }
    // The table's column that takes the width left over; -1 when it is
    // spread over every column.
    int textColumn() const { return m_textColumn; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *emptyActionButton() const { return m_emptyAction; }
    // A search box above the list leads into it: Down moves to the first row,
    // Up from the first row goes back, typing in the list types in the box,
    // and typing in the box drops the highlight. Enter in the box takes the
    // highlighted row, else runs search.
    void attachSearchBox(QLineEdit *box, std::function<void()> search);
    // The row the keyboard is on; -1 when none.
    int highlightedRow() const;
    bool isShowingLoading() const;
    // The records are on screen, as cards or as table rows.
    bool isShowingCards() const;
    bool isShowingTable() const;
    // Where a card's button is drawn, in the view's viewport (for tests).
    QRect buttonRect(int row, const QString &id) const;
    // Where a card is drawn, in the view's viewport.
    QRect cardRect(int row) const;

signals:
    void rowTapped(int row);
    void rowButton(int row, const QString &id);
    // A press on a row's enabled remove icon (the row look).
    void rowAction(int row);
    void retryRequested();
    void emptyActionTriggered();
    // The list scrolled to within 200 px of its end.
    void nearEnd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build(const QString &emptyText, bool rowLook, bool redError);
    void buildTable();
    void followWidth();
    void fitColumns(int first, int last);
    int fittedWidth(int column, int *natural = nullptr, int *heading = nullptr) const;
    void chooseTextColumn();
    void layOutColumns();
    void widenForCell(int column, int textWidth);
    int leadWidth(int column) const;
    // What a column asks of the width and what it gives up when the window
    // is narrower than the columns together.
    struct ColumnFit
    {
        int wanted = 0;
        int cells = 0;
        int heading = 0;
        int word = 0; // the heading's longest word
        bool words = false;
        bool figures = false;
        bool letters = false; // a text with letters: names, notes, addresses
        bool yields = false;  // a description or a name beside the record: gives way first
        bool whole = false;   // words with figures (a name with its number, a type with its date, a total line): never cut
        int groupTitle = 0; // the first column's group rows (a day and its count): read whole
        bool userSized = false;
        bool kept = false; // asked to read whole by its records: never cut
        bool text = false; // words that may be cut, down to floor
        int floor = 0;
        // Words with figures whose names follow the figures ("date \u00B7 account
        // \u00B7 user"): the width of the figures' part, down to which the
        // names give way; 0: none such.
        int lead = 0;
    };
    int textFloor(int column, const ColumnFit &fit) const;
    void tapTableRow(const QModelIndex &index, bool groupRows, bool records);
    QWidget *records() const;
    void showCurrent();
    void showButtonsMenu(int row, const QPoint &at);
    QWidget *centred(QWidget *content, QWidget *extra);

    QPointer<ServerListModel> m_stateModel;
    RecordCardsModel *m_cards;
    RecordCardDelegate *m_delegate;
    QWidget *m_loading;
    QWidget *m_errorPage;
    QLabel *m_error;
    QPushButton *m_retry;
    QListView *m_view;
    QTreeView *m_table = nullptr;
    RecordTableModel *m_tableModel = nullptr;
    QWidget *m_emptyPage;
    QLabel *m_empty;
    QPushButton *m_emptyAction;
    ServerListModel::State m_ownState = ServerListModel::State::idle;
    QString m_ownError;
    bool m_rowLook = false;
    bool m_busy = false;
    bool m_tableLook = false;
    QMetaObject::Connection m_fitNewColumns;
    int m_textColumn = -1;
    QList<ColumnFit> m_fits;
    bool m_stretching = false;
    bool m_relaying = false;
    bool m_widenQueued = false;
    bool m_tableAllowed = true;
    // Held as a widget: events still reach the filter while the box is torn down.
    QPointer<QWidget> m_searchBox;
    std::function<void()> m_search;
};
