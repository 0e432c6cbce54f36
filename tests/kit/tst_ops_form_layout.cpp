/*
 * Puts the form widgets into real windows and checks their geometry, clicks, scrolling and painted
 * pixels. Tests that read geometry first wait until the window is exposed, because sizes are
 * settled only once it is shown. Changes made after that are either polled with the QTRY macros or
 * read after pending events are processed, since Qt posts layout and paint work to the event loop.
 * Each test builds its own widgets and the class has no fields, so the tests do not depend on
 * their order.
 */
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/page/card_shadow.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/fields/ops_mobile.h"
#include "presentation/widgets/fields/ops_rate_sign_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TstOpsFormLayout : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit on both sides of the limit: 420 is the narrowest width that still goes side by
    // side and 419 already stacks, in both reading directions.
    void fieldPairArrangement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("420 side by side") << 420 << Qt::LeftToRight << true;
        QTest::newRow("800 side by side") << 800 << Qt::LeftToRight << true;
        QTest::newRow("419 stacked") << 419 << Qt::LeftToRight << false;
        QTest::newRow("300 stacked") << 300 << Qt::LeftToRight << false;
        QTest::newRow("420 right to left") << 420 << Qt::RightToLeft << true;
        QTest::newRow("419 right to left") << 419 << Qt::RightToLeft << false;
    }

    void fieldPairArrangement()
    {
        QFETCH(int, width);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, sideBySide);
        QWidget holder;
        // Set on the holder only; child widgets inherit the direction from it.
        holder.setLayoutDirection(direction);
        auto *column = new QVBoxLayout(&holder);
        // Without margins the pair gets the full window width. Default margins would make it
        // narrower than the row says and move the 420 limit.
        column->setContentsMargins(0, 0, 0, 0);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        first->setMinimumWidth(50);
        second->setMinimumWidth(50);
        auto *pair = new OpsFieldPair(first, second);
        column->addWidget(pair);
        // Takes up the spare height, so the pair keeps the height it needs instead of being
        // stretched to 300.
        column->addStretch(1);
        holder.resize(width, 300);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QCOMPARE(pair->width(), width);
        QCOMPARE(pair->isSideBySide(), sideBySide);
        const QRect a = first->geometry();
        const QRect b = second->geometry();
        if (sideBySide) {
            QCOMPARE(a.top(), b.top());
            QCOMPARE(a.width(), b.width());
            // The two fields share what is left after a gap of 8: at 420 each gets 206, at 800
            // each gets 396.
            QCOMPARE(a.width(), (width - 8) / 2);
            // The first field sits at the start edge of the reading direction.
            QCOMPARE(a.left() < b.left(), direction == Qt::LeftToRight);
            // The distance between the left edges minus one field width is the gap, whichever
            // field comes first: 214 - 206 = 8.
            QCOMPARE(qAbs(b.left() - a.left()) - a.width(), 8);
        } else {
            QCOMPARE(a.width(), width);
            QCOMPARE(b.width(), width);
            QVERIFY(b.top() >= a.bottom());
            QVERIFY(pair->height() >= a.height() + b.height());
        }
    }

    void fieldPairFollowsResize()
    {
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto *pair = new OpsFieldPair(new QLineEdit, new QLineEdit);
        column->addWidget(pair);
        holder.resize(600, 200);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(pair->isSideBySide());
        // Crosses the 420 limit from 600 down. The check is polled because the new arrangement may
        // come only with later events.
        holder.resize(400, 200);
        QTRY_VERIFY(!pair->isSideBySide());
    }

    void choiceBar_data()
    {
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<int>("selectedIndex");
        // The bar is given a value and answers with a position: value 2 belongs to the second
        // option, so the index is 1. A value without an option and an invalid QVariant both give
        // -1.
        QTest::newRow("matches") << QVariant(2) << 1;
        QTest::newRow("matches none") << QVariant(9) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }

    void choiceBar()
    {
        QFETCH(QVariant, selected);
        QFETCH(int, selectedIndex);
        QList<QVariant> reported;
        OpsChoiceBar bar({{QStringLiteral("Cash"), 1}, {QStringLiteral("Bank"), 2}, {QStringLiteral("Cheque"), 3}},
                         selected, [&](const QVariant &v) { reported << v; });
        bar.show();
        QCOMPARE(bar.selectedIndex(), selectedIndex);
        for (int i = 0; i < bar.chips().size(); ++i)
            QCOMPARE(bar.chips().at(i)->property("selected").toBool(), i == selectedIndex);
        // With value 2 selected, the clicks on 1 and 3 are reported and the one on 2 is not, which
        // makes 2. This count needs a click to leave the bar's own selection alone: if the first
        // click moved it, the second chip would no longer be the selected one and there would be 3
        // reports.
        for (QPushButton *chip : bar.chips())
            QTest::mouseClick(chip, Qt::LeftButton);
        // A tap on the selected chip does nothing.
        QCOMPARE(reported.size(), selectedIndex < 0 ? 3 : 2);
    }

    void disabledChoiceBarIgnoresTaps()
    {
        int calls = 0;
        OpsChoiceBar bar({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}}, 0, [&](const QVariant &) { ++calls; },
                         false);
        OpsChoiceBar noCallback({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}}, 0, {});
        bar.show();
        noCallback.show();
        // Clicks the chip that is not selected, because a click on the selected one would report
        // nothing even in an enabled bar. The second bar has an empty callback and must take the
        // click without trying to call it.
        QTest::mouseClick(bar.chips().at(1), Qt::LeftButton);
        QTest::mouseClick(noCallback.chips().at(1), Qt::LeftButton);
        QCOMPARE(calls, 0);
    }

    void chipsWrap()
    {
        QList<OpsChoiceBar::Option> options;
        // Twelve options are too many for one row in a window 300 wide, so the bar has to break
        // the line.
        for (int i = 0; i < 12; ++i)
            options << OpsChoiceBar::Option(QStringLiteral("Option %1").arg(i), i);
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        auto *bar = new OpsChoiceBar(options, 0, [](const QVariant &) {});
        column->addWidget(bar);
        holder.resize(300, 600);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // A last chip lower than the first proves a second row, and the loop proves that no chip
        // runs past the bar's right edge.
        QVERIFY(bar->chips().constLast()->y() > bar->chips().constFirst()->y());
        for (QPushButton *chip : bar->chips())
            QVERIFY(chip->geometry().right() < bar->width());
    }

    void rateSignBar()
    {
        QList<int> reported;
        // The start value 1 selects the second chip, the division sign, so a click on the first is
        // a change and reports 0.
        OpsRateSignBar bar(1, [&](int v) { reported << v; });
        bar.show();
        QCOMPARE(bar.chips().at(0)->text(), QStringLiteral("×"));
        QCOMPARE(bar.chips().at(1)->text(), QStringLiteral("÷"));
        QCOMPARE(bar.selectedIndex(), 1);
        QTest::mouseClick(bar.chips().at(0), Qt::LeftButton);
        QCOMPARE(reported, QList<int>{0});
    }

    void shellScrollsSectionsBelowFixedToolbar()
    {
        QList<QWidget *> sections;
        for (int i = 0; i < 6; ++i)
            sections << new OpsFormSection(QStringLiteral("Section %1").arg(i), {new QLineEdit, new QLineEdit});
        auto *save = new QPushButton(QStringLiteral("Save"));
        OpsFormShell shell(sections, save);
        shell.resize(500, 400);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // The shell moves the button it is given into its toolbar, so the button's parent changes.
        QCOMPARE(save->parentWidget(), shell.toolbar());
        QVERIFY(shell.toolbar()->geometry().bottom() <= shell.height());
        // The actions sit above the sections, outside what scrolls; no bar is fixed below.
        QCOMPARE(shell.toolbar()->geometry().top(), 0);
        QVERIFY(!shell.scrollArea()->isAncestorOf(save));
        QCOMPARE(shell.scrollArea()->geometry().bottom(), shell.rect().bottom());
        // Six sections do not fit into a height of 400; without this check the test could pass
        // with nothing to scroll.
        QVERIFY(shell.scrollArea()->widget()->height() > shell.scrollArea()->viewport()->height());
        QCOMPARE(OpsMobile::scrollPadding(), QMargins(16, 16, 16, 16));
    }

    // Beside the sections, the side panel is as wide as its content needs,
    // from the usual width up, growing and shrinking with it, in either
    // reading direction, while the sections keep the room of two columns.
    void sidePanelFollowsItsContent_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("windowWidth");
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            for (const int width : {1280, 1100}) {
                // Gives four rows, two directions by two widths, with names such as "right to left
                // 1100".
                QTest::addRow("%s %d", direction == Qt::RightToLeft ? "right to left" : "left to right", width)
                    << direction << width;
            }
        }
    }
    void sidePanelFollowsItsContent()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, windowWidth);
        // The test changes only this inner widget. The layout around it has no margins, so its
        // minimum width becomes the panel's minimum unchanged.
        auto *content = new QWidget;
        auto *panel = new QWidget;
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        auto *sections = new OpsFormSection(QStringLiteral("A"), {new QLineEdit});
        OpsFormShell shell({sections}, new QPushButton(QStringLiteral("Save")));
        shell.setLayoutDirection(direction);
        shell.setSidePanel(panel);
        shell.resize(windowWidth, 700);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(shell.sidePanelBeside());
        QTRY_COMPARE(panel->width(), OpsFormShell::kSidePanelWidth);

        // The panel is expected at exactly 420, so this step relies on kSidePanelWidth being no
        // larger than that.
        content->setMinimumWidth(420);
        QTRY_COMPARE(panel->width(), 420);
        // At the end of the reading direction, once the form has moved over.
        const auto atTheEnd = [&] {
            // Both boxes are mapped into the shell's coordinates, so they can be compared whatever
            // their direct parents are. The end is the right side in left to right and the left
            // side in right to left.
            const QRect box(panel->mapTo(&shell, QPoint(0, 0)), panel->size());
            const QRect form(sections->mapTo(&shell, QPoint(0, 0)), sections->size());
            return direction == Qt::RightToLeft ? box.right() < form.left() : box.left() > form.right();
        };
        QTRY_VERIFY(atTheEnd());

        // Less than the usual width, so the panel shrinks back to kSidePanelWidth and not to 100.
        content->setMinimumWidth(100);
        QTRY_COMPARE(panel->width(), OpsFormShell::kSidePanelWidth);

        // More than the window can give: the sections keep their two columns.
        content->setMinimumWidth(2000);
        QTRY_VERIFY(panel->width() > OpsFormShell::kSidePanelWidth);
        QTRY_VERIFY2(sections->width() >= OpsFormShell::kMinSectionsWidth, qPrintable(QString::number(sections->width())));
    }

    void wideWindowKeepsAReadableForm_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("panelShown");
        QTest::newRow("left to right") << Qt::LeftToRight << true;
        QTest::newRow("right to left") << Qt::RightToLeft << true;
        QTest::newRow("panel hidden") << Qt::LeftToRight << false;
        QTest::newRow("panel hidden, right to left") << Qt::RightToLeft << false;
    }

    void wideWindowKeepsAReadableForm()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, panelShown);
        OpsFormShell shell({new OpsFormSection(QStringLiteral("A"), {new QLineEdit})}, new QPushButton(QStringLiteral("Save")));
        shell.setLayoutDirection(direction);
        auto *panel = new QLabel(QStringLiteral("Balance"));
        shell.setSidePanel(panel);
        // Hidden explicitly before the shell is shown, so showing the shell does not bring the
        // panel up in the hidden rows.
        panel->setVisible(panelShown);
        shell.resize(1920, 1000);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // Expected in the hidden rows too: the shell counts the panel as beside the form even
        // while it is not visible.
        QTRY_VERIFY(shell.sidePanelBeside());
        // Found by object name, so renaming that widget breaks this test.
        auto *sections = shell.findChild<QWidget *>(QStringLiteral("opsFormSections"));
        QVERIFY(sections);
        QWidget *content = shell.scrollArea()->widget();
        // The sections at their widest, the panel's room beside them, the two together in the middle.
        QTRY_COMPARE(sections->width(), OpsFormShell::kMaxSectionsWidth);
        const bool rightToLeft = direction == Qt::RightToLeft;
        // The panel's width plus a gap of 16. It is added on the right in left to right and on the
        // left in right to left, so left and right bound the form and panel together.
        const int room = OpsFormShell::kSidePanelWidth + 16;
        const int left = rightToLeft ? sections->geometry().left() - room : sections->geometry().left();
        const int right = rightToLeft ? sections->geometry().right() : sections->geometry().right() + room;
        // QRect::right() is the last pixel inside, hence the - 1. In a content 1000 wide, edges
        // 100 and 899 leave 1000 - 1 - 899 = 100 on the right, the same as on the left. One pixel
        // of difference is allowed for an odd remainder.
        QVERIFY2(qAbs(left - (content->width() - 1 - right)) <= 1,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(content->width())));
        if (panelShown) {
            QCOMPARE(panel->width(), OpsFormShell::kSidePanelWidth);
            QVERIFY(rightToLeft ? panel->geometry().right() < sections->geometry().left()
                                : panel->geometry().left() > sections->geometry().right());
        }
        // The form stays where it is when the panel shows or hides.
        const QRect before = sections->geometry();
        panel->setVisible(!panelShown);
        // Runs the layout at once. Otherwise the comparison could read the old geometry before the
        // change had any effect, and pass for nothing.
        content->layout()->activate();
        QCOMPARE(sections->geometry(), before);
    }

    // The shadow is painted by the card's parent: under the card, after it
    // when it moves, gone when it hides; the card itself is drawn on screen
    // as it is, without an effect.
    void cardShadowFollowsItsCard()
    {
        QWidget parent;
        parent.resize(240, 200);
        // Parent and card are both plain white, so any grey below 255 in the picture can only come
        // from the shadow.
        parent.setAutoFillBackground(true);
        parent.setPalette(QPalette(Qt::white));
        auto *card = new QWidget(&parent);
        card->setAutoFillBackground(true);
        card->setPalette(QPalette(Qt::white));
        // Covers x 40 to 139 and y 40 to 89, so the probe at y 92 lies 3 pixels below the card,
        // within reach of a shadow shifted down by 4.
        card->setGeometry(40, 40, 100, 50);
        CardShadow::attach(card, {.blurRadius = 6, .offset = {0, 4}, .color = QColor(0, 0, 0, 200), .cornerRadius = 6});
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QVERIFY(!card->graphicsEffect());
        // Grabs the parent with its children, so the card's own pixels cover whatever the parent
        // painted under them.
        const auto shade = [&parent](int x, int y) { return qGray(parent.grab().toImage().pixel(x, y)); };
        QVERIFY(shade(90, 92) < 200);  // just below the card
        QCOMPARE(shade(90, 60), 255);  // the card, drawn over it
        QCOMPARE(shade(200, 170), 255); // away from it

        // The card now covers y 120 to 169. The old probe at 92 must be white again and the new
        // one, 172, is again 3 pixels below the card.
        card->move(40, 120);
        QCoreApplication::processEvents();
        QCOMPARE(shade(90, 92), 255);
        QVERIFY(shade(90, 172) < 200);

        // The shadow is the parent's painting, so hiding the card must also make the parent
        // repaint that area.
        card->hide();
        QCoreApplication::processEvents();
        QCOMPARE(shade(90, 172), 255);
    }

    void scrollingDropsFocus()
    {
        auto *edit = new QLineEdit;
        QList<QWidget *> sections{new OpsFormSection(QStringLiteral("A"), {edit})};
        for (int i = 0; i < 6; ++i)
            sections << new OpsFormSection(QStringLiteral("B"), {new QLineEdit});
        OpsFormShell shell(sections, new QPushButton(QStringLiteral("Save")));
        shell.resize(400, 300);
        shell.show();
        // Waits for an active window, not just an exposed one, because hasFocus() is true only in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // An angle of -120 is one wheel notch downwards. The event goes to the viewport, where a
        // scroll area receives its wheel events, and sendEvent() delivers it before returning, so
        // the focus can be checked straight away.
        QWheelEvent wheel(QPointF(50, 50), shell.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shell.scrollArea()->viewport(), &wheel);
        QVERIFY(!edit->hasFocus());
    }
};

QTEST_MAIN(TstOpsFormLayout)
#include "tst_ops_form_layout.moc"
