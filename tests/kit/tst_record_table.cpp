// The list base on a wide window: records as table rows (columns from the
// cards' parts, groups as parent rows, sorting, taps, right to left, colours),
// cards below the width; card heights without reading every card.

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "text_runs.h"

#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

Q_DECLARE_METATYPE(CardTone)

namespace {
using Shape = RecordCardsModel::Shape;

// Rows that say where they sit: a group's header, a record, a total apart.
class ShapedRows : public QAbstractListModel
{
public:
    explicit ShapedRows(QList<Shape> shapes)
        : m_shapes(std::move(shapes))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_shapes.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == RecordCardsModel::ShapeRole && index.row() < m_shapes.size())
            return int(m_shapes.at(index.row()));
        return {};
    }

private:
    QList<Shape> m_shapes;
};

QList<QVariantMap> numbered(int count)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{{QStringLiteral("n"), i}};
    return rows;
}

// The amounts of rows 0, 1, 2, ...: not in order, one negative.
// Labelled figures in one cell, wider than a column of notes may be.
const QString kTotalLine = QStringLiteral(
    "Net amount: -1,050.00 \u00B7 Net counter: -67,300,000.00 \u00B7 Net base: 0.00 \u00B7 Net fee: 12.50");

const QStringList kAmounts{QStringLiteral("1,250.50 USD"), QStringLiteral("99.00 USD"), QStringLiteral("-3.00 USD"),
                           QStringLiteral("12,000.00 USD"), QStringLiteral("7.25 USD")};
} // namespace

class TstRecordTable : public QObject
{
    Q_OBJECT
private:
    ServerListModel *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    int m_formatted = 0;
    int m_longAmountAt = -1; // a row far down with a longer amount than the first rows'
    bool m_totalLine = false;
    bool m_markup = false; // row 1 carries server text that looks like markup
    int m_selected = -1;

    // A report's row: an account and its figures, nothing else.
    static RecordCard reportCard(int row)
    {
        RecordCard card;
        card.title = QStringLiteral("Account %1 Trading").arg(QChar(u'A' + row % 26));
        card.lines << RecordCardLine{QStringLiteral("Debit"), QStringLiteral("1,250.50"), true}
                   << RecordCardLine{QStringLiteral("Credit"), QStringLiteral("99.00"), true}
                   << RecordCardLine{QStringLiteral("Balance"), QStringLiteral("1,151.50"), true};
        return card;
    }

    // A register's row: the record's number and name, its type and date,
    // money, a reason in a colour of its own and a long description.
    static RecordCard describedCard(int row)
    {
        RecordCard card;
        card.title = QStringLiteral("#%1 \u00B7 Laila Ahmadi").arg(1000 + row);
        card.subtitle = QStringLiteral("Transfer \u00B7 2026-12-%1 09:30").arg(10 + row % 9);
        card.amount = QStringLiteral("12,500.50 USD");
        card.lines << RecordCardLine{QStringLiteral("Reason"), QStringLiteral("This document cannot be opened here"),
                                     false, CardTone::negative}
                   << RecordCardLine{QStringLiteral("Description"),
                                     QStringLiteral("Rent for the shop in the old bazaar, paid through the branch")};
        return card;
    }

    void openCards(int count, QSize size, std::function<RecordCard(int)> format)
    {
        m_rows = new ServerListModel;
        m_cards = new RecordCardsModel(m_rows, std::move(format));
        m_area = new RecordListArea(m_rows, m_cards, QStringLiteral("No items found"));
        m_area->setColumnHeadings(QStringLiteral("Record"), QStringLiteral("Details"));
        m_area->resize(size);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
        m_rows->showRows(numbered(count));
        QCoreApplication::processEvents();
    }

    RecordCard flatCard(int row)
    {
        ++m_formatted;
        RecordCard card;
        card.title = QStringLiteral("#%1").arg(row + 1);
        // A name: a subtitle of words alone gives way and takes the spare width.
        card.subtitle = QStringLiteral("Customer %1").arg(QChar(u'A' + row % 26));
        card.amount = row == m_longAmountAt ? QStringLiteral("123,456,789,012.25 USD") : kAmounts.value(row % kAmounts.size());
        card.amountTone = row % 2 ? CardTone::negative : CardTone::positive;
        card.chips << RecordCardChip{row % 3 ? QStringLiteral("Open") : QStringLiteral("Paid"), CardTone::info, {}, {}, false};
        card.lines << RecordCardLine{QStringLiteral("Rate"), QStringLiteral("1.5"), true}
                   << RecordCardLine{QStringLiteral("Against (EUR)"), QStringLiteral("40.00"), true, CardTone::neutral,
                                     QStringLiteral("Against"), QStringLiteral("40.00 EUR")};
        // A line that only a row far down has.
        if (row == 900)
            card.lines << RecordCardLine{QStringLiteral("Note"), QStringLiteral("late")};
        if (m_markup && row == 1) {
            card.subtitle = QStringLiteral("<img src=\"file:///etc/hostname\">Ali");
            card.lines << RecordCardLine{QStringLiteral("<b>Remark</b>"), QStringLiteral("<i>late</i>")};
        }
        if (m_totalLine && row == 2)
            card.lines << RecordCardLine{QStringLiteral("Totals"), kTotalLine, true};
        card.buttons << RecordCardButton{QStringLiteral("open"), QStringLiteral("Open"), {}, true, CardTone::info, {}};
        return card;
    }

    // A list over cards the test made, in the rows state, shown at size.
    void openTable(RecordCardsModel *cards, QSize size)
    {
        m_area = new RecordListArea(nullptr, cards, QStringLiteral("None"));
        m_area->showState(ServerListModel::State::rows);
        m_area->resize(size);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
    }

    void openFlat(int count, QSize size)
    {
        m_rows = new ServerListModel;
        m_cards = new RecordCardsModel(m_rows, [this](int row) { return flatCard(row); });
        m_area = new RecordListArea(m_rows, m_cards, QStringLiteral("No items found"));
        m_area->resize(size);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
        m_rows->showRows(numbered(count));
        QCoreApplication::processEvents();
    }

    int columnOf(const QString &heading) const
    {
        RecordTableModel *model = m_area->tableModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == heading)
                return c;
        }
        return -1;
    }

    QStringList column(int c, const QModelIndex &parent = {}) const
    {
        QStringList out;
        RecordTableModel *model = m_area->tableModel();
        for (int r = 0; r < model->rowCount(parent); ++r)
            out << model->cellText(model->sourceRow(model->index(r, c, parent)), c);
        return out;
    }

    QPoint centreOf(int sourceRow, int column = 0) const
    {
        QTreeView *table = m_area->table();
        return table->visualRect(m_area->tableModel()->indexOfSource(sourceRow, column)).center();
    }

private slots:
    // English numbers, whatever the machine's locale: the cases that read
    // another language's set it themselves.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup()
    {
        delete m_area;
        delete m_cards;
        delete m_rows;
        m_area = nullptr;
        m_cards = nullptr;
        m_rows = nullptr;
        m_formatted = 0;
        m_totalLine = false;
        m_markup = false;
        m_selected = -1;
    }

    // A cell's tool tip shows the server's text as characters: no image is
    // fetched, no style applied; the cell itself reads the same.
    void toolTipsArePlainText()
    {
        m_markup = true;
        openFlat(3, QSize(1280, 700));
        RecordTableModel *model = m_area->tableModel();
        const QModelIndex subtitle = model->indexOfSource(1, 1);
        QCOMPARE(model->data(subtitle, Qt::DisplayRole).toString(),
                 QStringLiteral("<img src=\"file:///etc/hostname\">Ali"));
        const int remark = columnOf(QStringLiteral("<b>Remark</b>"));
        QVERIFY(remark > 0);
        const QString tips[] = {model->data(subtitle, Qt::ToolTipRole).toString(),
                                model->data(model->indexOfSource(1, remark), Qt::ToolTipRole).toString(),
                                model->headerData(remark, Qt::Horizontal, Qt::ToolTipRole).toString()};
        for (const QString &tip : tips) {
            QVERIFY2(!tip.contains(QLatin1String("<img")) && !tip.contains(QLatin1String("<b>"))
                         && !tip.contains(QLatin1String("<i>")),
                     qPrintable(tip));
            QVERIFY2(tip.contains(QLatin1String("&lt;")), qPrintable(tip));
        }
        // Plain text stays as it is.
        QCOMPARE(model->data(model->indexOfSource(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("Customer A"));
    }

    void tableFromTheWidthCardsBelowIt()
    {
        openFlat(30, QSize(1280, 700));
        QVERIFY(m_area->isShowingTable());
        QVERIFY(m_area->isShowingCards());
        QVERIFY(m_area->table()->isVisible());
        QCOMPARE(m_area->table()->model()->rowCount(), 30);

        m_area->resize(RecordListArea::tableFromWidth - 1, 700);
        QTRY_VERIFY(!m_area->isShowingTable());
        QVERIFY(m_area->isShowingCards());
        QVERIFY(m_area->view()->isVisible());
        QCOMPARE(m_area->view()->model()->rowCount(), 30);

        m_area->resize(RecordListArea::tableFromWidth, 700);
        QTRY_VERIFY(m_area->isShowingTable());
    }

    void columnsAreTheCardsParts()
    {
        openFlat(1000, QSize(1280, 700));
        RecordTableModel *model = m_area->tableModel();
        // Title, subtitle, amount, status, then a column per line; the list
        // names what its title and subtitle hold.
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
        QSignalSpy headings(model, &QAbstractItemModel::headerDataChanged);
        m_area->setColumnHeadings(QStringLiteral("Number"), QStringLiteral("Customer"));
        QCOMPARE(headings.count(), 1);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Customer"));
        QCOMPARE(model->cellText(0, 0), QStringLiteral("#1"));
        QCOMPARE(model->cellText(0, 1), QStringLiteral("Customer A"));
        const int amount = columnOf(QStringLiteral("Amount"));
        QCOMPARE(amount, 2);
        QCOMPARE(model->cellText(3, amount), QStringLiteral("12,000.00 USD"));
        QCOMPARE(model->cellText(0, columnOf(QStringLiteral("Status"))), QStringLiteral("Paid"));
        QCOMPARE(model->cellText(0, columnOf(QStringLiteral("Rate"))), QStringLiteral("1.5"));
        // A line whose label names the row's currency fills one column with its own cell text.
        QCOMPARE(columnOf(QStringLiteral("Against (EUR)")), -1);
        QCOMPARE(model->cellText(0, columnOf(QStringLiteral("Against"))), QStringLiteral("40.00 EUR"));
        // Columns are resizable.
        QCOMPARE(m_area->table()->header()->sectionResizeMode(0), QHeaderView::Interactive);

        // A line first seen on a row drawn later brings its column then.
        QCOMPARE(columnOf(QStringLiteral("Note")), -1);
        m_area->table()->scrollTo(model->indexOfSource(900));
        QTRY_VERIFY(columnOf(QStringLiteral("Note")) > 0);
        QCOMPARE(model->cellText(900, columnOf(QStringLiteral("Note"))), QStringLiteral("late"));
        QVERIFY(m_formatted < 1000);
    }

    void columnsFitTheirTextsWhenTheTableComesBack()
    {
        // Cards on a narrow window, then the table again as it widens.
        openFlat(12, QSize(800, 700));
        m_area->setColumnHeadings(QStringLiteral("Voucher number"), QStringLiteral("Customer and account"));
        QVERIFY(!m_area->isShowingTable());
        m_area->resize(1280, 700);
        QTRY_VERIFY(m_area->isShowingTable());
        RecordTableModel *model = m_area->tableModel();
        const QHeaderView *header = m_area->table()->header();
        const QFontMetrics metrics(m_area->table()->font());
        for (int c = 0; c < model->columnCount() - 1; ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(heading), qPrintable(heading));
            for (int r = 0; r < 12; ++r)
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(model->cellText(r, c)), qPrintable(heading));
        }
        // Only the column of words takes what the others leave of the
        // width, and headings of figures stand over them at the column's end.
        QVERIFY(header->sectionSize(model->columnCount() - 1) <= 320);
        QCOMPARE(m_area->textColumn(), columnOf(QStringLiteral("Customer and account")));
        QCOMPARE(header->length(), m_area->table()->viewport()->width());
        for (const QString &figures : {QStringLiteral("Amount"), QStringLiteral("Rate"), QStringLiteral("Against")}) {
            const int c = columnOf(figures);
            QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignTrailing,
                     int(Qt::AlignTrailing));
            QVERIFY(model->isFigureColumn(c));
        }
        for (const QString &words : {QStringLiteral("Customer and account"), QStringLiteral("Status")})
            QVERIFY(!model->isFigureColumn(columnOf(words)));
    }

    // The column of words follows the width: wider with the window, never
    // narrower than the window; a column the user widens takes from it.
    void textColumnTakesTheWidthLeft()
    {
        openFlat(12, QSize(1000, 700));
        m_area->setColumnHeadings(QStringLiteral("Number"), QStringLiteral("Customer"));
        QVERIFY(m_area->isShowingTable());
        QHeaderView *header = m_area->table()->header();
        QTreeView *table = m_area->table();
        const int text = m_area->textColumn();
        QCOMPARE(text, 1);
        QCOMPARE(header->length(), table->viewport()->width());
        const int narrow = header->sectionSize(text);
        m_area->resize(1900, 700);
        QTRY_COMPARE(header->length(), table->viewport()->width());
        QVERIFY(header->sectionSize(text) > narrow + 800);
        const int wide = header->sectionSize(text);
        header->resizeSection(0, header->sectionSize(0) + 100);
        QCOMPARE(header->sectionSize(text), wide - 100);
        QCOMPARE(header->length(), table->viewport()->width());
        // Narrower than the columns want: still the window's width, the words
        // give up width and every figure stays whole.
        m_area->resize(920, 700);
        QTRY_COMPARE(header->length(), table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        QVERIFY(header->sectionSize(text) < narrow);
        const QFontMetrics metrics(table->font());
        RecordTableModel *model = m_area->tableModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!model->isFigureColumn(c))
                continue;
            for (int r = 0; r < 12; ++r)
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(model->cellText(r, c)),
                         qPrintable(model->cellText(r, c)));
        }
    }

    // A cell of labelled figures (a total line) is never cut, on a wide
    // window or a narrow one: the words give up width before it.
    void labelledFiguresAreReadWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1000") << 1000;
    }
    void labelledFiguresAreReadWhole()
    {
        QFETCH(int, width);
        m_totalLine = true;
        openFlat(12, QSize(width, 700));
        m_area->setColumnHeadings(QStringLiteral("Number"), QStringLiteral("Customer"));
        QVERIFY(m_area->isShowingTable());
        QTreeView *table = m_area->table();
        const int totals = columnOf(QStringLiteral("Totals"));
        QVERIFY(totals >= 0);
        QCOMPARE(table->header()->length(), table->viewport()->width());
        QVERIFY2(table->header()->sectionSize(totals) > table->fontMetrics().horizontalAdvance(kTotalLine) + 12,
                 qPrintable(QString::number(table->header()->sectionSize(totals))));
    }

    void columnsFitRowsThatComeLater()
    {
        // A register opens empty; its answer's rows bring the columns.
        openFlat(0, QSize(1280, 700));
        m_area->setColumnHeadings(QStringLiteral("Voucher number and date"), QStringLiteral("Customer and account"));
        m_rows->showRows(numbered(12));
        QTRY_VERIFY(m_area->isShowingTable());
        RecordTableModel *model = m_area->tableModel();
        const QHeaderView *header = m_area->table()->header();
        QCOMPARE(header->count(), model->columnCount());
        const QFontMetrics metrics(m_area->table()->font());
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(heading), qPrintable(heading));
            for (int r = 0; r < 12; ++r)
                QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(model->cellText(r, c)), qPrintable(heading));
        }
    }

    void aLongerFigureFurtherDownWidensItsColumn()
    {
        // Columns are fitted from the first rows; a figure scrolled into view
        // later is never cut: its column widens and a column of words gives way.
        m_longAmountAt = 150;
        openFlat(200, QSize(1280, 700));
        QTRY_VERIFY(m_area->isShowingTable());
        RecordTableModel *model = m_area->tableModel();
        int amount = -1;
        for (int c = 0; c < model->columnCount() && amount < 0; ++c) {
            if (model->cellText(0, c) == kAmounts.first())
                amount = c;
        }
        QVERIFY(amount >= 0);
        const QFontMetrics metrics(m_area->table()->font());
        const int needed = metrics.horizontalAdvance(model->cellText(m_longAmountAt, amount));
        const QHeaderView *header = m_area->table()->header();
        QVERIFY(header->sectionSize(amount) < needed);
        m_area->table()->scrollTo(model->indexOfSource(m_longAmountAt, amount));
        QTRY_VERIFY(header->sectionSize(amount) > needed);
        QCOMPARE(header->length(), m_area->table()->viewport()->width());
    }

    void groupsAreParentRowsWithNetsBySign()
    {
        const QList<Shape> shapes{Shape::groupHeader, Shape::record, Shape::record, Shape::groupHeader,
                                  Shape::record,      Shape::standalone};
        ShapedRows rows(shapes);
        RecordCardsModel cards(&rows, [&shapes](int row) {
            RecordCard card;
            if (shapes.at(row) == Shape::groupHeader) {
                card.kind = RecordCard::Kind::header;
                card.title = row == 0 ? QStringLiteral("USD") : QStringLiteral("EUR");
                card.amount = row == 0 ? QStringLiteral("-50.00") : QStringLiteral("20.00");
                card.amountTone = row == 0 ? CardTone::negative : CardTone::positive;
                card.subtitle = QStringLiteral("Net against: 10.00");
                card.lines << RecordCardLine{QStringLiteral("Net against"), QStringLiteral("10.00"), true,
                                             CardTone::positive, QStringLiteral("Against"), {}};
                return card;
            }
            card.title = QStringLiteral("#%1").arg(row);
            card.amount = QStringLiteral("%1.00").arg(row * 10);
            card.lines << RecordCardLine{QStringLiteral("Against"), QStringLiteral("%1").arg(row), true};
            card.tappable = shapes.at(row) == Shape::record;
            return card;
        });
        openTable(&cards, QSize(1200, 600));
        QVERIFY(m_area->isShowingTable());
        RecordTableModel *model = m_area->tableModel();
        QVERIFY(model->hasGroups());
        // Two groups and the total apart.
        QCOMPARE(model->rowCount(), 3);
        const QModelIndex usd = model->index(0, 0);
        QVERIFY(model->isGroupRow(usd));
        QCOMPARE(model->rowCount(usd), 2);
        QCOMPARE(model->rowCount(model->index(1, 0)), 1);
        QVERIFY(!model->isGroupRow(model->index(2, 0)));
        QCOMPARE(model->sourceRow(model->index(2, 0)), 5);
        QVERIFY(m_area->table()->isExpanded(usd));

        // The nets in the columns of what they sum, coloured by sign.
        const int amount = columnOf(QStringLiteral("Amount"));
        const int against = columnOf(QStringLiteral("Against"));
        QCOMPARE(model->index(0, amount).data(Qt::ForegroundRole).value<QColor>(),
                 RecordTableModel::toneColor(CardTone::negative));
        QCOMPARE(model->index(1, amount).data(Qt::ForegroundRole).value<QColor>(),
                 RecordTableModel::toneColor(CardTone::positive));
        QCOMPARE(model->index(0, against).data(Qt::DisplayRole).toString().remove(QRegularExpression("[\\x{2066}-\\x{2069}]")),
                 QStringLiteral("10.00"));
        QCOMPARE(model->index(0, amount).data(Qt::BackgroundRole).value<QColor>(), RecordTableModel::groupBackground());
        // A header's lines stand for its subtitle.
        for (int c = 0; c < model->columnCount(); ++c)
            QVERIFY(!model->cellText(0, c).startsWith(QStringLiteral("Net against")));

        // Sorting keeps groups together: records within their group.
        m_area->table()->sortByColumn(amount, Qt::DescendingOrder);
        QCOMPARE(model->sourceRow(model->index(0, 0)), 5);
        QCOMPARE(model->sourceRow(model->index(1, 0)), 3);
        QCOMPARE(model->sourceRow(model->index(0, 0, model->index(1, 0))), 4);
        QCOMPARE(model->sourceRow(model->index(2, 0)), 0);
        QCOMPARE(model->sourceRow(model->index(0, 0, model->index(2, 0))), 2);
        QCOMPARE(model->sourceRow(model->index(1, 0, model->index(2, 0))), 1);

        // A click on a group's row is its tap; on a record only Enter or a double click.
        QSignalSpy taps(m_area, &RecordListArea::rowTapped);
        QTest::mouseClick(m_area->table()->viewport(), Qt::LeftButton, {}, centreOf(3));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toInt(), 3);
        delete m_area;
        m_area = nullptr;
    }

    // A group's title in the first column (a day and its count) is read
    // whole, however many columns of words share a narrow window; those
    // keep a dozen characters each, and the table scrolls.
    void groupTitlesAreReadWhole()
    {
        const QList<Shape> shapes{Shape::groupHeader, Shape::record, Shape::record,
                                  Shape::groupHeader, Shape::record, Shape::record};
        ShapedRows rows(shapes);
        RecordCardsModel cards(&rows, [&shapes](int row) {
            RecordCard card;
            if (shapes.at(row) == Shape::groupHeader) {
                card.kind = RecordCard::Kind::header;
                card.title = QStringLiteral("2024/03/0%1 \u00B7 2").arg(row + 1);
                return card;
            }
            card.title = QStringLiteral("Transfer to another account #%1").arg(4100 + row);
            card.chips << RecordCardChip{QStringLiteral("Reviewed \u00B7 Voucher G-1%1").arg(row), CardTone::info, {}, {},
                                         false};
            // Labelled figures: read whole as long as there is room.
            for (const QString &label : {QStringLiteral("Review"), QStringLiteral("Slip"), QStringLiteral("Branch"),
                                         QStringLiteral("Desk"), QStringLiteral("Teller"), QStringLiteral("Office"),
                                         QStringLiteral("Batch"), QStringLiteral("Shift")})
                card.lines << RecordCardLine{label,
                                             QStringLiteral("Reviewed \u00B7 Approved \u00B7 Voucher G-1201 \u00B7 Green")};
            card.lines << RecordCardLine{QStringLiteral("Debit"), QStringLiteral("12,500.25"), true};
            return card;
        });
        openTable(&cards, QSize(1000, 600));
        QTRY_VERIFY(m_area->isShowingTable());
        RecordTableModel *model = m_area->tableModel();
        QVERIFY(model->hasGroups());
        QTreeView *table = m_area->table();
        QFont bold = table->font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(model->cellText(0, 0));
        QVERIFY2(table->header()->sectionSize(0) >= title + 28,
                 qPrintable(QStringLiteral("%1 for %2").arg(table->header()->sectionSize(0)).arg(title)));
        QVERIFY(table->header()->length() > table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), table->header()->length() - table->viewport()->width());
        delete m_area;
        m_area = nullptr;
    }

    void sortingByAColumn()
    {
        openFlat(5, QSize(1280, 600));
        QHeaderView *header = m_area->table()->header();
        const int amount = columnOf(QStringLiteral("Amount"));
        const QPoint section(header->sectionViewportPosition(amount) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
        QCOMPARE(header->sortIndicatorSection(), amount);
        // By the number, not the text.
        const QStringList ascending{QStringLiteral("-3.00 USD"), QStringLiteral("7.25 USD"), QStringLiteral("99.00 USD"),
                                    QStringLiteral("1,250.50 USD"), QStringLiteral("12,000.00 USD")};
        QCOMPARE(column(amount), ascending);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(column(amount), descending);
        // Texts in the locale's order.
        m_area->table()->sortByColumn(columnOf(QStringLiteral("Status")), Qt::AscendingOrder);
        QCOMPARE(column(columnOf(QStringLiteral("Status"))).first(), QStringLiteral("Open"));
        // Back to the owner's order.
        m_area->table()->sortByColumn(-1, Qt::AscendingOrder);
        QCOMPARE(column(0), (QStringList{"#1", "#2", "#3", "#4", "#5"}));
    }

    void amountsAfterTheirCodeSortByTheAmount()
    {
        const QStringList cells{QStringLiteral("USD 10,000"), QStringLiteral("USD 9"), QStringLiteral("USD 700")};
        openCards(3, QSize(1280, 600), [cells](int row) {
            RecordCard card;
            card.title = QStringLiteral("#%1").arg(row + 1);
            card.lines.append(RecordCardLine{QStringLiteral("Value"), cells.at(row), true});
            return card;
        });
        const int value = columnOf(QStringLiteral("Value"));
        m_area->table()->sortByColumn(value, Qt::AscendingOrder);
        QCOMPARE(column(value), (QStringList{"USD 9", "USD 700", "USD 10,000"}));
    }

    void enterAndDoubleClickTapARecord()
    {
        openFlat(10, QSize(1280, 600));
        QTreeView *table = m_area->table();
        QSignalSpy taps(m_area, &RecordListArea::rowTapped);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(taps.size(), 0);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toInt(), 2);

        table->setFocus();
        table->setCurrentIndex(m_area->tableModel()->indexOfSource(4));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toInt(), 4);

        // Sorted, a row still taps its own record.
        table->sortByColumn(columnOf(QStringLiteral("Amount")), Qt::AscendingOrder);
        const QModelIndex first = m_area->tableModel()->index(0, 0);
        const int source = m_area->tableModel()->sourceRow(first);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toInt(), source);
        QCOMPARE(m_cards->card(source).amount, QStringLiteral("-3.00 USD"));
    }

    void columnsRunRightToLeft()
    {
        openFlat(10, QSize(1280, 600));
        m_area->setLayoutDirection(Qt::RightToLeft);
        QTreeView *table = m_area->table();
        QCOMPARE(table->layoutDirection(), Qt::RightToLeft);
        QHeaderView *header = table->header();
        // The first column at the right edge, the next to its left.
        QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(1));
        const QRect title = table->visualRect(m_area->tableModel()->indexOfSource(0, 0));
        const QRect subtitle = table->visualRect(m_area->tableModel()->indexOfSource(0, 1));
        QVERIFY(title.left() > subtitle.left());
        QVERIFY(title.right() >= table->viewport()->width() - 2);
        // A Latin name in a right-to-left page keeps its order ("Customer A",
        // not "A Customer"); the text it sorts and is read by stays plain.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const QModelIndex name = m_area->tableModel()->indexOfSource(0, 1);
        QCOMPARE(name.data().toString(), ltrIsolate(QStringLiteral("Customer A")));
        QCOMPARE(m_area->tableModel()->cellText(0, 1), QStringLiteral("Customer A"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(name.data().toString(), QStringLiteral("Customer A"));
    }

    // A heading's text starts where its cells' text does, the first one of a
    // right-to-left table off the window's edge, whether or not a style sheet
    // up the tree draws the headers (the program's has one).
    void headingsStandOverTheirCellsText_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("left to right") << Qt::LeftToRight << QString();
        QTest::newRow("right to left") << Qt::RightToLeft << QString();
        QTest::newRow("left to right, styled") << Qt::LeftToRight << QStringLiteral("QLabel { color: black; }");
        QTest::newRow("right to left, styled") << Qt::RightToLeft << QStringLiteral("QLabel { color: black; }");
    }
    void headingsStandOverTheirCellsText()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, sheet);
        // Letters at both ends of heading and title, whose side bearings are alike.
        openCards(10, QSize(1280, 600), [](int) {
            RecordCard card;
            card.title = QStringLiteral("Rahimi Trading");
            card.amount = QStringLiteral("12.50 USD");
            return card;
        });
        m_area->setStyleSheet(sheet);
        m_area->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        QTreeView *table = m_area->table();
        QHeaderView *header = table->header();
        const bool rtl = direction == Qt::RightToLeft;
        // The text's first column of dark pixels from one side, in the table's coordinates.
        auto textEdge = [&](QWidget *widget, const QRect &area, bool fromLeft) {
            const QImage image = widget->grab().toImage();
            const int offset = widget->mapTo(table, QPoint(0, 0)).x();
            for (int i = 0; i < area.width(); ++i) {
                const int x = fromLeft ? area.left() + i : area.right() - i;
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    if (qGray(image.pixel(x, y)) < 110)
                        return x + offset;
                }
            }
            return -1;
        };
        // The title from the reading side, the amount from the column's end.
        const int amount = m_area->tableModel()->columnCount() - 1;
        QVERIFY(m_area->tableModel()->isFigureColumn(amount));
        for (const int column : {0, amount}) {
            const bool fromLeft = (column == 0) != rtl;
            const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
            const QRect cell = table->visualRect(m_area->tableModel()->indexOfSource(0, column));
            const int heading = textEdge(header->viewport(), section.adjusted(1, 1, -1, -1), fromLeft);
            const int text = textEdge(table->viewport(), cell.adjusted(1, 1, -1, -1), fromLeft);
            QVERIFY2(heading >= 0 && text >= 0, qPrintable(QStringLiteral("%1 %2").arg(heading).arg(text)));
            QVERIFY2(qAbs(heading - text) <= 2,
                     qPrintable(QStringLiteral("column %1: heading at %2, cells at %3").arg(column).arg(heading).arg(text)));
        }
        const QRect first(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
        const int heading = textEdge(header->viewport(), first.adjusted(1, 1, -1, -1), !rtl);
        const int fromEdge = rtl ? table->viewport()->mapTo(table, QPoint(table->viewport()->width(), 0)).x() - heading
                                 : heading - table->viewport()->mapTo(table, QPoint(0, 0)).x();
        QVERIFY2(fromEdge >= 5, qPrintable(QString::number(fromEdge)));
    }

    // A Persian page reads in one digit system: numbers, dates and times in
    // the language's digits; a text with letters stays as it was sent.
    void figuresInTheLanguagesDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("persian");
        QTest::newRow("voucher number") << "#125" << QStringLiteral("#\u06F1\u06F2\u06F5");
        QTest::newRow("date") << "2024-05-01" << QStringLiteral("\u06F2\u06F0\u06F2\u06F4-\u06F0\u06F5-\u06F0\u06F1");
        QTest::newRow("time") << "14:05" << QStringLiteral("\u06F1\u06F4:\u06F0\u06F5");
        QTest::newRow("plain number") << "1,250.5"
                                      << QStringLiteral("\u06F1\u066C\u06F2\u06F5\u06F0\u066B\u06F5");
        QTest::newRow("a code") << "TX-12" << "TX-12";
        QTest::newRow("a name") << "Customer 0" << "Customer 0";
        QTest::newRow("already Persian") << QStringLiteral("\u06F1\u06F2") << QStringLiteral("\u06F1\u06F2");
        // As a Persian page joins its parts (itemSeparator()).
        QTest::newRow("a line of parts") << QStringLiteral("#303 | 14:05 | Ali 2 | EUR")
                                         << QStringLiteral("#\u06F3\u06F0\u06F3 | \u06F1\u06F4:\u06F0\u06F5 | Ali 2 | EUR");
        QTest::newRow("a group and its count") << QStringLiteral("USD | 2") << QStringLiteral("USD | \u06F2");
    }

    // The middle dot between parts reads as a Persian or Arabic-Indic zero:
    // those digits take a bar ("USD | ۲", not "USD · ۲").
    void partsSeparatorNeverLooksLikeADigit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("en") << "en_US" << QStringLiteral(" \u00B7 ");
        QTest::newRow("tr") << "tr_TR" << QStringLiteral(" \u00B7 ");
        QTest::newRow("fa") << "fa_IR" << " | ";
        QTest::newRow("ar") << "ar_EG" << " | ";
    }
    void partsSeparatorNeverLooksLikeADigit()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QLocale::setDefault(QLocale(locale));
        const QString shown = itemSeparator();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(shown, separator);
    }
    void figuresInTheLanguagesDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, persian);
        QCOMPARE(figureInLocaleDigits(text), text);
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        const QString shown = figureInLocaleDigits(text);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(shown, persian);
    }

    void tableCellsInTheLanguagesDigits()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        openFlat(3, QSize(1280, 600));
        RecordTableModel *model = m_area->tableModel();
        const QString title = model->indexOfSource(1, 0).data().toString();
        const QString name = model->indexOfSource(1, 1).data().toString();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(title, QStringLiteral("#\u06F2"));
        QCOMPARE(name, QStringLiteral("Customer B"));
        // What it sorts and is read by stays as the card holds it.
        QCOMPARE(model->cellText(1, 0), QStringLiteral("#2"));
    }

    void coloursReadOnEveryRow_data()
    {
        QTest::addColumn<CardTone>("tone");
        QTest::newRow("neutral") << CardTone::neutral;
        QTest::newRow("positive") << CardTone::positive;
        QTest::newRow("negative") << CardTone::negative;
        QTest::newRow("warning") << CardTone::warning;
        QTest::newRow("info") << CardTone::info;
        QTest::newRow("muted") << CardTone::muted;
    }
    void coloursReadOnEveryRow()
    {
        QFETCH(CardTone, tone);
        const QColor text = RecordTableModel::toneColor(tone);
        for (const QColor &background : {RecordTableModel::rowBackground(), RecordTableModel::alternateBackground(),
                                         RecordTableModel::groupBackground(), RecordTableModel::selectedBackground()})
            QVERIFY2(RecordTableModel::contrast(text, background) >= 4.5,
                     qPrintable(text.name() + " on " + background.name()));
        // Still the theme's colour, darker at most.
        QVERIFY(qAbs(text.hslHue() - RecordCardDelegate::toneColor(tone).hslHue()) <= 2);
        QVERIFY(text.lightness() <= RecordCardDelegate::toneColor(tone).lightness());
    }

    // A column of figures stands at its end: a number alone, signed, with
    // its currency code after or before it, or a percent; not a name that
    // ends in a number.
    void whatReadsAsAFigure_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("figure");
        QTest::newRow("amount and code") << "1,250.50 USD" << true;
        QTest::newRow("code and amount") << "USD 1,500" << true;
        QTest::newRow("signed") << QStringLiteral("\u22123.5") << true;
        QTest::newRow("percent") << "12%" << true;
        QTest::newRow("balance side") << "5,000 Dr" << true;
        QTest::newRow("Persian digits") << QStringLiteral("\u06F1\u066C\u06F2\u06F5\u06F0 USD") << true;
        QTest::newRow("a name and a number") << "Box 3" << false;
        QTest::newRow("a voucher") << "Voucher 3101" << false;
        QTest::newRow("amounts in two currencies") << QStringLiteral("1,500 USD \u00B7 5,512.5 AED") << true;
        QTest::newRow("Persian amounts") << QStringLiteral("\u06F2\u06F5\u06F0 USD | \u06F1\u06F2\u06F0 EUR") << true;
        QTest::newRow("an amount and a name") << QStringLiteral("1,500 USD \u00B7 Ali") << false;
        QTest::newRow("debit over credit") << "1,250.5 / 0" << true;
        QTest::newRow("a date") << "1405/09/18" << false;
        QTest::newRow("two kinds") << "Sale / Buy" << false;
        QTest::newRow("two codes") << "USD 1,500 EUR" << false;
    }
    void whatReadsAsAFigure()
    {
        QFETCH(QString, cell);
        QFETCH(bool, figure);
        openCards(3, QSize(1280, 600), [cell](int) {
            RecordCard card;
            card.title = QStringLiteral("Rahimi Trading");
            card.lines.append(RecordCardLine{QStringLiteral("Value"), cell, true});
            return card;
        });
        QVERIFY(m_area->isShowingTable());
        QCOMPARE(m_area->tableModel()->isFigureColumn(columnOf(QStringLiteral("Value"))), figure);
    }

    // Spare width goes to the description; a report without one shares it
    // out, so its figures stand near their account. On a narrow window the
    // description gives way and the name with its number, the type with its
    // date, the money and the reason stay whole.
    void columnsGiveWayByKind_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("width");
        QTest::newRow("report at 1280") << true << 1280;
        QTest::newRow("report at 1920") << true << 1920;
        QTest::newRow("register at 1920") << false << 1920;
        QTest::newRow("register at 1280") << false << 1280;
        QTest::newRow("register at 1000") << false << 1000;
    }
    void columnsGiveWayByKind()
    {
        QFETCH(bool, report);
        QFETCH(int, width);
        openCards(20, QSize(width, 700), report ? &reportCard : &describedCard);
        QVERIFY(m_area->isShowingTable());
        QTreeView *table = m_area->table();
        QHeaderView *header = table->header();
        RecordTableModel *model = m_area->tableModel();
        QCOMPARE(header->length(), table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        const QFontMetrics metrics(table->font());
        const auto whole = [&](int c) {
            for (int r = 0; r < 20; ++r) {
                if (metrics.horizontalAdvance(model->cellText(r, c)) + 12 > header->sectionSize(c))
                    return false;
            }
            return true;
        };
        if (report) {
            QCOMPARE(m_area->textColumn(), -1);
            // The account is not given the window: its figures are a share away.
            const int debit = columnOf(QStringLiteral("Debit"));
            const int spare = table->viewport()->width() - metrics.horizontalAdvance(model->cellText(0, 0)) - 3 * 100;
            QVERIFY2(header->sectionSize(0) < metrics.horizontalAdvance(model->cellText(0, 0)) + spare / 2,
                     qPrintable(QString::number(header->sectionSize(0))));
            QVERIFY(header->sectionPosition(debit) + header->sectionSize(debit) < table->viewport()->width() / 2 + 120);
            for (int c = 0; c < model->columnCount(); ++c)
                QVERIFY(whole(c));
            return;
        }
        const int description = columnOf(QStringLiteral("Description"));
        QVERIFY(model->isYieldingColumn(description));
        QCOMPARE(m_area->textColumn(), description);
        for (const QString &kept : {QStringLiteral("Record"), QStringLiteral("Details"), QStringLiteral("Amount"),
                                    QStringLiteral("Reason")}) {
            QVERIFY2(!model->isYieldingColumn(columnOf(kept)), qPrintable(kept));
            QVERIFY2(whole(columnOf(kept)), qPrintable(kept));
        }
        QCOMPARE(whole(description), width >= 1280);
    }

    // A card's frame moves to its new look over a fixed short time, from
    // the look it had, rather than at once.
    void selectedCardFrameFades()
    {
        openCards(5, QSize(600, 700), [this](int row) {
            RecordCard card;
            card.title = QStringLiteral("#%1").arg(row);
            card.selected = row == m_selected;
            return card;
        });
        QVERIFY(!m_area->isShowingTable());
        auto *delegate = qobject_cast<RecordCardDelegate *>(m_area->view()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(RecordCardDelegate::frameFadeMs, 160);
        m_area->view()->viewport()->repaint();
        const QColor plain = delegate->shownFrame(1).color();
        QVERIFY(plain.isValid());
        QVERIFY(!delegate->isFrameFading(1));

        m_selected = 1;
        m_cards->reformat();
        m_area->view()->viewport()->repaint();
        QVERIFY(delegate->isFrameFading(1));
        QVERIFY(!delegate->isFrameFading(0));
        QVERIFY(delegate->shownFrame(1).color() != AppColors::color(AppColors::primaryBlue));
        QTRY_VERIFY(!delegate->isFrameFading(1));
        m_area->view()->viewport()->repaint();
        QCOMPARE(delegate->shownFrame(1).color(), AppColors::color(AppColors::primaryBlue));
        QCOMPARE(delegate->shownFrame(1).widthF(), 2.0);

        // Back to plain the same way.
        m_selected = -1;
        m_cards->reformat();
        m_area->view()->viewport()->repaint();
        QVERIFY(delegate->isFrameFading(1));
        QTRY_VERIFY(!delegate->isFrameFading(1));
        m_area->view()->viewport()->repaint();
        QCOMPARE(delegate->shownFrame(1).color(), plain);
    }

    void cardsLayOutWithoutReadingEveryCard()
    {
        openFlat(2000, QSize(420, 700));
        QVERIFY(!m_area->isShowingTable());
        QListView *view = m_area->view();
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
        // Only the cards drawn (and the first, to learn its height) are read.
        QVERIFY2(m_formatted < 40, qPrintable(QString::number(m_formatted)));
        const int height = view->visualRect(m_cards->index(0)).height();
        QVERIFY(height > 0);
        QCOMPARE(view->visualRect(m_cards->index(1999)).height(), height);

        // A card of another shape gets its own height once it is drawn.
        view->scrollTo(m_cards->index(900));
        QTRY_VERIFY(view->visualRect(m_cards->index(900)).height() > height);
        QCOMPARE(view->visualRect(m_cards->index(901)).height(), height);
        QVERIFY(m_formatted < 100);
    }

    // The amount column is headed by what the records' amounts are, where
    // they agree on it; a group's or a total's own label leaves it Amount.
    void amountColumnIsHeadedByWhatItHolds_data()
    {
        QTest::addColumn<QList<int>>("shapeCodes");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("heading");
        const int record = int(Shape::record);
        const int group = int(Shape::groupHeader);
        const QList<int> records{record, record, record};
        QTest::newRow("records agree") << records << QStringList{"Net profit", "Net profit", "Net profit"}
                                       << "Net profit";
        QTest::newRow("records differ") << records << QStringList{"Net profit", "", "Net profit"} << "Amount";
        QTest::newRow("no label") << records << QStringList{"", "", ""} << "Amount";
        QTest::newRow("a total apart")
            << QList<int>{group, record, record, int(Shape::standalone)}
            << QStringList{"", "", "", "Net amount"} << "Amount";
        QTest::newRow("groups aside") << QList<int>{group, record, group, record}
                                      << QStringList{"", "Net P/L", "", "Net P/L"} << "Net P/L";
    }

    void amountColumnIsHeadedByWhatItHolds()
    {
        QFETCH(QList<int>, shapeCodes);
        QFETCH(QStringList, labels);
        QFETCH(QString, heading);
        QList<Shape> shapes;
        for (int code : shapeCodes)
            shapes << Shape(code);
        ShapedRows rows(shapes);
        RecordCardsModel cards(&rows, [&shapes, &labels](int row) {
            RecordCard card;
            card.kind = shapes.at(row) == Shape::groupHeader ? RecordCard::Kind::header : RecordCard::Kind::card;
            card.title = QStringLiteral("#%1").arg(row);
            card.amount = QStringLiteral("%1.00").arg(row * 10);
            card.amountLabel = labels.at(row);
            return card;
        });
        openTable(&cards, QSize(1200, 600));
        QVERIFY(m_area->isShowingTable());
        const int amount = columnOf(heading);
        QVERIFY2(amount >= 0, qPrintable(heading));
        for (const QString &other : {QStringLiteral("Amount"), QStringLiteral("Net profit"), QStringLiteral("Net P/L"),
                                     QStringLiteral("Net amount")}) {
            if (other != heading)
                QCOMPARE(columnOf(other), -1);
        }
        // A figure of another kind than the column's names itself beside it.
        for (int row = 0; row < shapes.size(); ++row) {
            const QString figure = QStringLiteral("%1.00").arg(row * 10);
            const QString label = labels.at(row);
            const bool named = !label.isEmpty() && label != heading && shapes.at(row) != Shape::groupHeader;
            QCOMPARE(m_area->tableModel()->cellText(row, amount), named ? label + QStringLiteral(": ") + figure : figure);
        }
        delete m_area;
        m_area = nullptr;
    }

    // A card shows what its amount is under the figure, on a line of its own
    // where the card has no subtitle.
    void cardShowsWhatItsAmountIs_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("with a subtitle") << "2024-05-01 09:30 \u00B7 Sara";
        QTest::newRow("without one") << "";
    }

    void cardShowsWhatItsAmountIs()
    {
        QFETCH(QString, subtitle);
        const auto cardOf = [&subtitle](bool labelled) {
            RecordCard card;
            card.title = QStringLiteral("Grand total");
            card.subtitle = subtitle;
            card.amount = QStringLiteral("-1,050");
            if (labelled)
                card.amountLabel = QStringLiteral("Net amount");
            return card;
        };
        bool labelled = true;
        QStandardItemModel source(1, 1);
        RecordCardsModel cards(&source, [&](int) { return cardOf(labelled); });
        RecordCardDelegate delegate(&cards);
        const QStyleOptionViewItem option = itemOption(QSize(600, 200), Qt::LeftToRight);
        const QStringList runs = paintedRuns(delegate, option, cards.index(0, 0));
        QVERIFY2(runs.contains(QStringLiteral("Net amount")), qPrintable(runs.join(u'|')));
        if (!subtitle.isEmpty())
            QVERIFY2(runs.contains(subtitle), qPrintable(runs.join(u'|')));
        // Its line is the card's own: a card without the label is no taller
        // than one with it, and without a subtitle it is shorter.
        const int withLabel = delegate.sizeHint(option, cards.index(0, 0)).height();
        labelled = false;
        cards.reformat();
        cards.card(0);
        const int without = delegate.sizeHint(option, cards.index(0, 0)).height();
        QCOMPARE(without < withLabel, subtitle.isEmpty());
        QVERIFY(without <= withLabel);
    }
};

QTEST_MAIN(TstRecordTable)
#include "tst_record_table.moc"
