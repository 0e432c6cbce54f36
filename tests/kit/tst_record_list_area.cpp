/*
 * Drives a list of records through its whole chain and watches both ends. ServerListModel holds
 * the rows, RecordCardsModel turns each row into a card through a callback, and RecordListArea
 * shows the cards or an empty, error or loading state instead. Each test starts with a newly built
 * chain in an exposed window, since the clicks and rectangles need a real layout. The callback
 * counts its calls and reads the selected row from the fixture, which lets a test see when cards
 * are formatted and change how one looks.
 */
#include "core/async/async_bell.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "task_wait.h"

#include <QHelpEvent>
#include <QCoroSignal>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {
// Only the number of rows matters to the tests, because the card callbacks build their text
// without reading the row's content.
QList<QVariantMap> numbered(int count)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{{QStringLiteral("n"), i}};
    return rows;
}
} // namespace

// The register body: states, taps, drawn buttons, keyboard and direction.
class TstRecordListArea : public QObject
{
    Q_OBJECT
private:
    ServerListModel *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    // Number of calls to the card callback since init(), used to tell a stored card from one
    // formatted again.
    int m_formatted = 0;
    // Rows count from 0, so -1 selects none. A change shows up only once the row is formatted
    // again.
    int m_selected = -1;

    QPoint centreOf(const QRect &rect) const { return rect.center(); }

private slots:
    void init()
    {
        m_formatted = 0;
        m_selected = -1;
        m_rows = new ServerListModel;
        m_cards = new RecordCardsModel(m_rows, [this](int row) {
            ++m_formatted;
            RecordCard card;
            card.title = QStringLiteral("Row %1").arg(row);
            card.amount = QStringLiteral("1,250.50");
            card.chips << RecordCardChip{QStringLiteral("USD"), CardTone::info, {}, {}, true};
            card.lines << RecordCardLine{QStringLiteral("Date"), QStringLiteral("2024-05-01"), true};
            // The fourth value says whether the button can be pressed. Open can be in each row and
            // Reject in each but row 1, which gives tapsAndButtons() its dimmed button.
            card.buttons << RecordCardButton{QStringLiteral("open"), QStringLiteral("Open"), {}, true, CardTone::info, {}}
                         << RecordCardButton{QStringLiteral("reject"), QStringLiteral("Reject"), {}, row != 1, CardTone::info, {}};
            card.selected = row == m_selected;
            return card;
        });
        m_area = new RecordListArea(m_rows, m_cards, QStringLiteral("No items found"));
        m_area->resize(420, 600);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
    }
    void cleanup()
    {
        // The area goes first and the source rows last, so that each object is deleted before the
        // ones it was built on.
        delete m_area;
        delete m_cards;
        delete m_rows;
    }

    void statesFollowTheModel()
    {
        QCOMPARE(m_area->currentWidget()->isAncestorOf(m_area->emptyLabel()), true);
        // The button stays hidden until setEmptyAction() gives it a caption.
        QVERIFY(!m_area->emptyActionButton()->isVisibleTo(m_area));
        m_area->setEmptyAction(QStringLiteral("Create"));
        QSignalSpy create(m_area, &RecordListArea::emptyActionTriggered);
        QTest::mouseClick(m_area->emptyActionButton(), Qt::LeftButton);
        QCOMPARE(create.size(), 1);

        m_rows->showError(QStringLiteral("Server down"));
        QCOMPARE(m_area->errorLabel()->text(), QStringLiteral("Server down"));
        QVERIFY(m_area->retryButton()->isVisible());
        QSignalSpy retry(m_area, &RecordListArea::retryRequested);
        QTest::mouseClick(m_area->retryButton(), Qt::LeftButton);
        QCOMPARE(retry.size(), 1);

        m_rows->showRows(numbered(3));
        QVERIFY(m_area->isShowingCards());

        // A later search keeps the cards until its answer; the first one shows loading.
        AsyncBell held;
        // The fetch hangs at the bell and then answers with no rows, so the state during a load
        // can be looked at for as long as needed.
        m_rows->setFetch([&held]() -> QCoro::Task<ListAnswer> {
            co_await qCoro(&held, &AsyncBell::rung);
            co_return ListAnswer(QList<QVariantMap>{});
        });
        // The task runs up to the bell before load() returns, so loading() is already true on the
        // next line. It is kept in a variable and awaited only after ring(), since waiting earlier
        // would never end.
        QCoro::Task<void> later = m_rows->load();
        QVERIFY(m_rows->loading());
        QVERIFY(m_area->isShowingCards());
        held.ring();
        task_wait::waitFor(std::move(later));
        QVERIFY(m_area->emptyLabel()->isVisible());
        // The previous answer left the list empty, so this load has no cards to keep on screen.
        QCoro::Task<void> first = m_rows->load();
        QVERIFY(m_area->isShowingLoading());
        held.ring();
        task_wait::waitFor(std::move(first));

        m_rows->showRows(numbered(3));
        m_rows->showRows({});
        QVERIFY(m_area->emptyLabel()->isVisible());
    }

    void tapsAndButtons_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void tapsAndButtons()
    {
        QFETCH(Qt::LayoutDirection, direction);
        m_area->setLayoutDirection(direction);
        m_rows->showRows(numbered(3));
        QSignalSpy taps(m_area, &RecordListArea::rowTapped);
        QSignalSpy buttons(m_area, &RecordListArea::rowButton);
        // The card buttons are drawn rather than being widgets, so clicks go to the viewport at
        // the points that buttonRect() and cardRect() report.
        QWidget *viewport = m_area->view()->viewport();

        const QRect open = m_area->buttonRect(0, QStringLiteral("open"));
        QVERIFY(m_area->cardRect(0).contains(open));
        // The first button sits at the reading start of the card.
        if (direction == Qt::RightToLeft)
            QVERIFY(open.center().x() > m_area->cardRect(0).center().x());
        else
            QVERIFY(open.center().x() < m_area->cardRect(0).center().x());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(open));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0).at(0).toInt(), 0);
        QCOMPARE(buttons.at(0).at(1).toString(), QStringLiteral("open"));
        QCOMPARE(taps.size(), 0);

        // A dimmed button does nothing, and is no tap either.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(m_area->buttonRect(1, QStringLiteral("reject"))));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(taps.size(), 0);

        // Elsewhere on the card: a tap.
        const QRect card = m_area->cardRect(2);
        // Just below the card's top edge, in order to miss the drawn buttons, which would turn the
        // tap into a button press.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(card.center().x(), card.top() + 20));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.at(0).at(0).toInt(), 2);
    }

    void keyboardTapsTheCurrentCard()
    {
        m_rows->showRows(numbered(3));
        // Listens before the current card is set, so the single tap counted below also shows that
        // moving to a card does not tap it.
        QSignalSpy taps(m_area, &RecordListArea::rowTapped);
        m_area->view()->setFocus();
        m_area->view()->setCurrentIndex(m_cards->index(1));
        QTest::keyClick(m_area->view(), Qt::Key_Return);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.at(0).at(0).toInt(), 1);
    }

    void cardsAreReadOnceUntilTheirStateChanges()
    {
        m_rows->showRows(numbered(3));
        QCoreApplication::processEvents();
        const int afterFirstPaint = m_formatted;
        // Each of the three rows has been formatted at least once. The exact number is left open,
        // as only the change from here on matters.
        QVERIFY(afterFirstPaint >= 3);
        // repaint() draws before it returns, so an unchanged count means that the cards came from
        // the stored ones.
        m_area->view()->viewport()->repaint();
        QCOMPARE(m_formatted, afterFirstPaint);

        m_selected = 2;
        m_cards->reformatRow(2);
        QVERIFY(m_cards->card(2).selected);
        QVERIFY(!m_cards->card(1).selected);
        // One reformat and two card() reads add a single call: row 2 is formatted anew, while row
        // 1 is served as stored.
        QCOMPARE(m_formatted, afterFirstPaint + 1);
    }

    void scrollingNearTheEndAsksForMore()
    {
        m_rows->showRows(numbered(60));
        QCoreApplication::processEvents();
        // Listens only after the first layout has settled, so that signals from filling the list
        // are not counted.
        QSignalSpy more(m_area, &RecordListArea::nearEnd);
        QScrollBar *bar = m_area->view()->verticalScrollBar();
        // Makes sure that both positions below are real scroll positions away from the top; with a
        // maximum of 401 they would be 101 and 201.
        QVERIFY(bar->maximum() > 400);
        // Pins the trigger distance between two points: 300 pixels before the end stays silent and
        // 200 asks once. With a maximum of 5000 that means silence at 4700 and a signal at 4800.
        bar->setValue(bar->maximum() - 300);
        QCOMPARE(more.size(), 0);
        bar->setValue(bar->maximum() - 200);
        QCOMPARE(more.size(), 1);
    }

    void iconButtonTellsItsNameOnHover()
    {
        // A chain of its own, because the fixture's buttons carry captions and no tool tips. As
        // locals they are destroyed in reverse order, area first and rows last, just as in
        // cleanup().
        ServerListModel rows;
        RecordCardsModel cards(&rows, [](int) {
            RecordCard card;
            card.title = QStringLiteral("Deal");
            card.titleDot = CardTone::positive;
            RecordCardButton share;
            share.id = QStringLiteral("share");
            share.icon = QStringLiteral("share");
            share.tooltip = QStringLiteral("Share / print");
            card.buttons << share;
            return card;
        });
        RecordListArea area(&rows, &cards, QStringLiteral("No items found"));
        area.resize(420, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        rows.showRows(numbered(1));
        QCoreApplication::processEvents();
        QWidget *viewport = area.view()->viewport();
        const QPoint at = area.buttonRect(0, QStringLiteral("share")).center();
        // Sent by hand instead of waiting for the hover delay. The event needs the point twice, in
        // viewport coordinates to find the button and in screen coordinates to place the tip.
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Share / print"));
        // The tool tip belongs to the whole application, so it is hidden here rather than left
        // over for later code.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TstRecordListArea)
#include "tst_record_list_area.moc"
