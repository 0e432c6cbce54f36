/*
 * Drives the show button, filter toolbar, action chips, action bar, filter card and amount field
 * with simulated clicks and keys, then compares their state, geometry and callback counts. init()
 * gives each case a fresh, visible window, which owns the widgets put in its layout and takes them
 * along when cleanup() deletes it. Permission levels come from a lookup that reads the levels
 * hash, so a case fills the hash before it creates a gated chip. The callbacks count into local
 * variables, which shows whether a press got through or was held back.
 */
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/debtors/debtors_filter_card.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/show_button.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QScrollArea>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QValidator>
#include <QVBoxLayout>

class TestDebtorsListParts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showButtonFollowsLoading();
    void toolbarSheetRunsTheSearch();
    void toolbarLoadingDisablesBothButtons();
    void sheetHeightIsClamped_data();
    void sheetHeightIsClamped();
    void chipColours_data();
    void chipColours();
    void chipPermissionGate_data();
    void chipPermissionGate();
    void actionBarNamesEveryActionAndWraps();
    void actionBarKeepsTheGates_data();
    void actionBarKeepsTheGates();
    void filterCardStacksChildren();
    void numberFieldFilters_data();
    void numberFieldFilters();

private:
    QWidget *window = nullptr;
    // Keyed by resource, a point and action, as in "customers.delete".
    QHash<QString, int> levels;
};

void TestDebtorsListParts::init()
{
    window = new QWidget;
    new QVBoxLayout(window);
    window->resize(600, 800);
    window->show();
    levels.clear();
    // The lambda reads the hash at the time of each question, so levels set later in a case still
    // count. A pair that is not listed gets 0, the level the data rows below treat as allowed.
    PermissionGate::setLevelLookup([this](const QString &resource, const QString &action) {
        return levels.value(resource + QLatin1Char('.') + action, 0);
    });
}

void TestDebtorsListParts::cleanup()
{
    // The lookup is installed by a static call and captures this, so it is taken out after every
    // case and not left behind pointing at the test object.
    PermissionGate::setLevelLookup({});
    delete window;
}

void TestDebtorsListParts::showButtonFollowsLoading()
{
    int presses = 0;
    // Built in the loading state, where the button must be disabled and a click must not reach the
    // callback.
    auto *button = new ShowButton([&] { ++presses; }, true);
    window->layout()->addWidget(button);
    QVERIFY(!button->button()->isEnabled());
    // isVisibleTo() asks whether the spinner would show if the button did. The button has only
    // just been added to the layout, so plain isVisible() could still be false.
    QVERIFY(button->spinner()->isVisibleTo(button));
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QCOMPARE(presses, 0);

    button->setLoading(false);
    QVERIFY(button->button()->isEnabled());
    QVERIFY(!button->spinner()->isVisibleTo(button));
    QCOMPARE(button->button()->height(), 48);
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QCOMPARE(presses, 1);
}

void TestDebtorsListParts::toolbarSheetRunsTheSearch()
{
    int searches = 0;
    bool sheetOpenAtSearch = true;
    int built = 0;
    // Declared before it is assigned because the search callback captures it by reference while
    // the constructor call is still being put together.
    FilterToolbar *toolbar = nullptr;
    toolbar = new FilterToolbar(
        QStringLiteral("USD, 2024-01-01 \u2013 2024-02-01"),
        [&] {
            ++built;
            return new QLabel(QStringLiteral("fields"));
        },
        [&] {
            ++searches;
            // Records the state of the sheet at the moment of the search, which cannot be told
            // afterwards.
            sheetOpenAtSearch = toolbar->sheet() && toolbar->sheet()->isVisible();
        },
        false);
    window->layout()->addWidget(toolbar);
    QCOMPARE(toolbar->summary(), QStringLiteral("USD, 2024-01-01 \u2013 2024-02-01"));

    // The bar's own Show runs the search at once.
    QTest::mouseClick(toolbar->showButton()->button(), Qt::LeftButton);
    QCOMPARE(searches, 1);

    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    BottomSheet *sheet = toolbar->sheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(built, 1);
    QVERIFY(sheet->findChild<QScrollArea *>()->widget());
    // Reading the text property avoids a cast and shows that the scroll area holds the very label
    // made by the builder.
    QCOMPARE(sheet->findChild<QScrollArea *>()->widget()->property("text"), QVariant(QStringLiteral("fields")));

    // The sheet's Show closes the sheet first, then searches.
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    // The count of 2 proves that the callback ran again, so the flag tested next comes from this
    // press and not from the earlier one on the bar.
    QCOMPARE(searches, 2);
    QVERIFY(!sheetOpenAtSearch);
    // The sheet is hidden at once, but the toolbar's pointer to it clears only after the event
    // loop has run.
    QTRY_VERIFY(!toolbar->sheet());
}

void TestDebtorsListParts::toolbarLoadingDisablesBothButtons()
{
    int searches = 0;
    auto *toolbar = new FilterToolbar(QString(), [] { return new QWidget; }, [&] { ++searches; }, true);
    window->layout()->addWidget(toolbar);
    QVERIFY(!toolbar->showButton()->button()->isEnabled());
    // Loading does not prevent the sheet from opening, but the button inside it starts disabled
    // too.
    BottomSheet *sheet = toolbar->openSheet();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QVERIFY(!toolbar->sheetShowButton()->button()->isEnabled());
    QTest::mouseClick(toolbar->sheetShowButton()->button(), Qt::LeftButton);
    QCOMPARE(searches, 0);
    // A press on the disabled button must neither search nor close the sheet.
    QVERIFY(sheet->isVisible());

    // The change has to reach the sheet that is already open, not just the bar.
    toolbar->setLoading(false);
    QVERIFY(toolbar->showButton()->button()->isEnabled());
    QVERIFY(toolbar->sheetShowButton()->button()->isEnabled());
    sheet->close();
}

void TestDebtorsListParts::sheetHeightIsClamped_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("expected");
    // The factor is held between 0.5 and 0.95: 0.82 passes unchanged, 0.2 is raised to 0.5 and 1.5
    // is cut to 0.95.
    QTest::newRow("every page") << 0.82 << 0.82;
    QTest::newRow("too low") << 0.2 << 0.5;
    QTest::newRow("too high") << 1.5 << 0.95;
}

void TestDebtorsListParts::sheetHeightIsClamped()
{
    QFETCH(double, factor);
    QFETCH(double, expected);
    // Both callbacks are empty, so this also opens a sheet that has no field builder.
    auto *toolbar = new FilterToolbar(QString(), {}, {}, false, factor);
    window->layout()->addWidget(toolbar);
    QCOMPARE(toolbar->sheetHeightFactor(), expected);
    BottomSheet *sheet = toolbar->openSheet();
    QCOMPARE(sheet->heightFactor(), expected);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    // In a window 800 px high the three rows give 656, 400 and 760 px. The window's actual height
    // is used because a platform may not grant the size asked for.
    QCOMPARE(sheet->height(), int(window->height() * expected));
    sheet->close();
}

void TestDebtorsListParts::chipColours_data()
{
    QTest::addColumn<bool>("danger");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QColor>("expected");
    const QColor red = AppColors::color(AppColors::red);
    const QColor blue = AppColors::color(AppColors::primaryBlue);
    QTest::newRow("plain") << false << false << blue;
    QTest::newRow("danger") << true << false << red;
    QTest::newRow("success") << false << true << dcCreditColor;
    // With both flags set, danger takes precedence, so a destructive action keeps its red.
    QTest::newRow("danger wins") << true << true << red;
}

void TestDebtorsListParts::chipColours()
{
    QFETCH(bool, danger);
    QFETCH(bool, success);
    QFETCH(QColor, expected);
    ActionChip::Options options;
    options.danger = danger;
    options.success = success;
    // The chip needs no window or callback here, since colour and tooltip are settled when it is
    // built.
    ActionChip chip(QStringLiteral("Delete"), QIcon(), {}, options);
    QCOMPARE(chip.color(), expected);
    QCOMPARE(chip.button()->toolTip(), QStringLiteral("Delete"));
}

void TestDebtorsListParts::chipPermissionGate_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("gated");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("compact");

    // Level 0 lets the press through, 1 shows the chip but ignores the press, and 2 hides it. The
    // first two rows set level 2 and still expect a working chip, because a gate is made only when
    // resource and action are both given.
    QTest::newRow("no permission") << "" << "" << 2 << false << true << 1 << false;
    QTest::newRow("resource without action") << "customers" << "" << 2 << false << true << 1 << false;
    QTest::newRow("allowed") << "customers" << "delete" << 0 << true << true << 1 << false;
    QTest::newRow("dimmed and inert") << "customers" << "delete" << 1 << true << true << 0 << false;
    QTest::newRow("hidden") << "customers" << "delete" << 2 << true << false << 0 << false;
    QTest::newRow("compact allowed") << "customers" << "delete" << 0 << true << true << 1 << true;
}

void TestDebtorsListParts::chipPermissionGate()
{
    QFETCH(QString, resource);
    QFETCH(QString, action);
    QFETCH(int, level);
    QFETCH(bool, gated);
    QFETCH(bool, visible);
    QFETCH(int, taps);
    QFETCH(bool, compact);

    levels.insert(QStringLiteral("customers.delete"), level);
    // The key with an empty action guards the "resource without action" row: if a gate were made
    // there, it would find level 2 and hide the chip, and the row would fail.
    levels.insert(QStringLiteral("customers."), level);
    int tapped = 0;
    ActionChip::Options options;
    options.resource = resource;
    options.action = action;
    options.compact = compact;
    auto *chip = new ActionChip(QStringLiteral("Delete"), QIcon(), [&] { ++tapped; }, options);
    window->layout()->addWidget(chip);
    // The layout shows a newly added child through a queued call, so events are processed before
    // visibility is checked.
    QCoreApplication::processEvents();

    QCOMPARE(chip->gate() != nullptr, gated);
    QCOMPARE(chip->isVisible(), visible);
    if (compact)
        QCOMPARE(chip->button()->size(), QSize(40, 40));
    // A hidden chip is not clicked; its expected count is 0 in any case.
    if (visible)
        QTest::mouseClick(chip->button(), Qt::LeftButton);
    QCOMPARE(tapped, taps);
}

void TestDebtorsListParts::actionBarNamesEveryActionAndWraps()
{
    int taps = 0;
    QList<QWidget *> chips;
    for (int i = 0; i < 12; ++i)
        chips << new ActionChip(QStringLiteral("Action %1").arg(i), QIcon(), [&taps] { ++taps; });
    ActionChip::Options compact;
    compact.compact = true;
    // This chip adds 100 where the others add 1, so the total tells which one was pressed.
    chips << new ActionChip(QStringLiteral("View document"), QIcon(), [&taps] { taps += 100; }, compact);
    auto *bar = new PageActionBar(chips, QStringLiteral("Tools"));
    window->layout()->addWidget(bar);
    // The stretch takes the spare height, so the bar keeps its own and the limit tested below
    // means something. The cast holds because init() installs a QVBoxLayout.
    static_cast<QVBoxLayout *>(window->layout())->addStretch(1);
    window->activateWindow();
    // Keyboard focus and Tab work only in the active window, so the case waits for that before
    // sending keys.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();

    auto *title = bar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Tools"));
    QCOMPARE(bar->chips().size(), 13);
    // Every action shows its whole text, the compact one too, inside the bar:
    // thirteen do not fit in one line of 600 px, so they wrap.
    QSet<int> lines;
    for (ActionChip *chip : bar->chips()) {
        auto *button = qobject_cast<QToolButton *>(chip->button());
        QVERIFY(button);
        QVERIFY(chip->isVisible());
        // The last chip was created compact, but the bar must turn that off so that its text
        // shows.
        QVERIFY(!chip->isCompact());
        QCOMPARE(button->text(), chip->label());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // A button at least as wide as its size hint has room for its whole text.
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(chip->label()));
        const QRect shown(button->mapTo(bar, QPoint(0, 0)), button->size());
        QVERIFY2(bar->rect().contains(shown), qPrintable(chip->label()));
        // Buttons in the same line share a top edge, so the number of different tops is the number
        // of lines.
        lines.insert(shown.top());
    }
    QVERIFY(lines.size() >= 2);
    QVERIFY(bar->height() < 200);

    // The keyboard reaches each action in order and presses it.
    bar->chips().first()->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(taps, 1);
    // The keys go to whatever has the focus, not to a fixed button, so one wrong step in the tab
    // order fails here.
    for (int i = 1; i < bar->chips().size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bar->chips().at(i)->button());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // 1 from the first chip and 100 from the last: the Tab presses in between triggered nothing.
    QCOMPARE(taps, 101);

    auto *untitled = new PageActionBar({new QPushButton(QStringLiteral("x"))});
    window->layout()->addWidget(untitled);
    // Without a title argument no label is created at all, not even an empty one.
    QVERIFY(!untitled->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle")));
}

void TestDebtorsListParts::actionBarKeepsTheGates_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("taps");
    QTest::newRow("allowed") << 0 << true << 1;
    QTest::newRow("dimmed and inert") << 1 << true << 0;
    QTest::newRow("denied and hidden") << 2 << false << 0;
}

void TestDebtorsListParts::actionBarKeepsTheGates()
{
    QFETCH(int, level);
    QFETCH(bool, visible);
    QFETCH(int, taps);
    // Set before the chip is created, so the gate finds its level from the start.
    levels.insert(QStringLiteral("customers.delete"), level);
    int tapped = 0;
    ActionChip::Options gated;
    gated.resource = QStringLiteral("customers");
    gated.action = QStringLiteral("delete");
    gated.danger = true;
    gated.compact = true;
    auto *chip = new ActionChip(QStringLiteral("Delete"), QIcon(), [&tapped] { ++tapped; }, gated);
    // Has no permission, so it must stay visible at every level, and it marks where the row begins
    // when the gated chip is hidden.
    auto *open = new ActionChip(QStringLiteral("Open"), QIcon(), {});
    auto *bar = new PageActionBar({chip, open});
    window->layout()->addWidget(bar);
    QCoreApplication::processEvents();

    QVERIFY(chip->gate());
    QCOMPARE(chip->gate()->level(), level);
    QCOMPARE(chip->isVisible(), visible);
    QCOMPARE(chip->button()->text(), QStringLiteral("Delete"));
    QVERIFY(open->isVisible());
    if (!visible) {
        // A hidden action takes no room: the next one starts the row.
        QCOMPARE(open->mapTo(bar->actionsStrip(), QPoint(0, 0)).x(), 0);
        return;
    }
    QTest::mouseClick(chip->button(), Qt::LeftButton);
    chip->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip->button(), Qt::Key_Space);
    // One press by mouse and one by keyboard: allowed gives 1 * 2 = 2, while the inert chip must
    // ignore both and stay at 0.
    QCOMPARE(tapped, taps * 2);
}

void TestDebtorsListParts::filterCardStacksChildren()
{
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLineEdit;
    // The null entry must be skipped without upsetting the order of the other two.
    auto *card = new DebtorsFilterCard({a, nullptr, b});
    window->layout()->addWidget(card);
    QCoreApplication::processEvents();
    QCOMPARE(a->parentWidget(), card);
    QCOMPARE(b->parentWidget(), card);
    QVERIFY(a->geometry().bottom() < b->geometry().top());
    // Both children fill the width of the card, although a label and a line edit would choose
    // different widths by themselves.
    QCOMPARE(a->width(), b->width());
}

void TestDebtorsListParts::numberFieldFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits and a point") << "1250.75" << "1250.75";
    QTest::newRow("grouped") << "1,250" << "1,250";
    // Refused characters are dropped one by one and typing goes on: "-", "a" and "b" vanish,
    // leaving "123".
    QTest::newRow("minus and letters dropped") << "-12ab3" << "123";
    // Only the second point is refused. The 3 after it is still taken, so "1.2.3" ends as "1.23".
    QTest::newRow("second point dropped") << "1.2.3" << "1.23";
}

void TestDebtorsListParts::numberFieldFilters()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TextController controller;
    QStringList changes;
    auto *field = new AmountField(QStringLiteral("Amount"), &controller,
                                         [&](const QString &text) { changes << text; }, true);
    window->layout()->addWidget(field);
    // Amounts read from left to right, also when the surrounding interface runs from right to
    // left.
    QCOMPARE(field->lineEdit()->layoutDirection(), Qt::LeftToRight);
    QVERIFY(field->lineEdit()->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    QTest::keyClicks(field->lineEdit(), typed);
    QCOMPARE(controller.text(), expected);
    QVERIFY(!changes.isEmpty());
    // The callback must end with the filtered text, the same as the controller holds, and not with
    // the raw keys.
    QCOMPARE(changes.last(), expected);
    // Persian digits are taken as they are typed.
    QString persian = QStringLiteral("\u06F1\u06F2");
    // validate() takes both arguments by non-const reference, so they have to be variables.
    int at = 0;
    QCOMPARE(field->lineEdit()->validator()->validate(persian, at), QValidator::Acceptable);

    // A separate controller and counter make sure that nothing seen here comes from the enabled
    // field above.
    TextController other;
    int otherChanges = 0;
    auto *disabled = new AmountField(QStringLiteral("Amount"), &other,
                                            [&](const QString &) { ++otherChanges; }, false);
    window->layout()->addWidget(disabled);
    QVERIFY(!disabled->lineEdit()->isEnabled());
    // Keys sent to a disabled field must leave the controller empty and the callback unused.
    QTest::keyClicks(disabled->lineEdit(), QStringLiteral("12"));
    QCOMPARE(other.text(), QString());
    QCOMPARE(otherChanges, 0);
}

QTEST_MAIN(TestDebtorsListParts)
#include "tst_debtors_list_parts.moc"
