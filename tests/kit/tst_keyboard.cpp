// The kit's keyboard: the select sheet's keys, fields that take a new value
// without calling back, Tab leaving multi-line boxes, Enter on buttons, the
// date dialog, Tab order from the layout, names for icon buttons.

#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/date_dialog.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Serves both as the label function given to the select and as the way a received choice is read
// back. A value that is no map, or has no label, gives an empty text.
QString label(const QVariant &v)
{
    return v.toMap().value(QStringLiteral("label")).toString();
}

QVariant item(int id, const QString &text)
{
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("label"), text}};
}

// Presses one key of a script on whatever has the focus: a key name, or
// "text:" and the characters to type.
void press(const QString &step)
{
    // The target is looked up anew for each step, because a step may move the focus, as Down does
    // from the search box into the list. A failed QVERIFY2 in here leaves only this helper, and
    // the calling test runs on, though it is marked as failed.
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, qPrintable(QStringLiteral("no focus before ") + step));
    // The prefix is five characters long, so "text:rial" types "rial".
    if (step.startsWith(QLatin1String("text:"))) {
        QTest::keyClicks(target, step.mid(5));
        return;
    }
    // "Enter" stands for the main Return key, not the one on the number pad. A name that is not in
    // this table fails the test instead of being skipped.
    static const QHash<QString, Qt::Key> keys{{QStringLiteral("Down"), Qt::Key_Down},
                                              {QStringLiteral("Up"), Qt::Key_Up},
                                              {QStringLiteral("Enter"), Qt::Key_Return},
                                              {QStringLiteral("Space"), Qt::Key_Space},
                                              {QStringLiteral("Escape"), Qt::Key_Escape},
                                              {QStringLiteral("Tab"), Qt::Key_Tab}};
    QVERIFY2(keys.contains(step), qPrintable(step));
    QTest::keyClick(target, keys.value(step));
}

// Records the object name of the focused widget after each Tab. The walk begins at whatever has
// the focus, so the caller must set it first, and a widget without a name shows up as an empty
// text.
QStringList tabWalk(QWidget *from, int steps)
{
    QStringList seen;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        seen << (now ? now->objectName() : QString());
    }
    Q_UNUSED(from);
    return seen;
}
} // namespace

// The tests share little but m_items and the helpers above; each builds its own widgets, mostly on
// the stack. Tests that rely on application-wide behaviour call
// KeyboardConventions::ensureInstalled() first, so none depends on another having run before it.
class TstKeyboard : public QObject
{
    Q_OBJECT
private:
    // The labels are picked for the filter rows: "dollar" matches the first and the last item,
    // while "rial" and "eur" match one each. Changing the order or the texts changes what
    // selectSheetKeys_data must expect.
    QVariantList m_items{item(1, QStringLiteral("US Dollar")), item(2, QStringLiteral("Euro")),
                         item(3, QStringLiteral("Iran Rial")), item(4, QStringLiteral("Dollar Canada"))};

private slots:
    // QtTest runs this after each test function and each data row, also when a check failed and
    // left early. A dialog still open would otherwise keep the focus from the next test.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        // Objects given to deleteLater() wait for an event loop, so their deletion is forced here,
        // before the next test looks through the top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each row is a script for press(), starting in the sheet's search box. An empty chosen text
    // means that the callback must not run, which is separate from whether the sheet stays open:
    // Escape closes it without a choice.
    void selectSheetKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("down, enter: the first row") << QStringList{"Down", "Enter"} << "US Dollar" << false;
        QTest::newRow("down twice, enter") << QStringList{"Down", "Down", "Enter"} << "Euro" << false;
        QTest::newRow("space on a row") << QStringList{"Down", "Down", "Space"} << "Euro" << false;
        QTest::newRow("up from the box: the last row") << QStringList{"Up", "Enter"} << "Dollar Canada" << false;
        QTest::newRow("typed to one row, enter") << QStringList{"text:rial", "Enter"} << "Iran Rial" << false;
        QTest::newRow("typed to two rows, enter: nothing") << QStringList{"text:dollar", "Enter"} << "" << true;
        // The filter leaves "US Dollar" and "Dollar Canada" in that order, so the second Down
        // reaches "Dollar Canada". The row above shows that Enter in the box picks nothing while
        // two rows remain.
        QTest::newRow("typed, down twice, enter")
            << QStringList{"text:dollar", "Down", "Down", "Enter"} << "Dollar Canada" << false;
        QTest::newRow("enter alone: nothing, still open") << QStringList{"Enter"} << "" << true;
        // Up on the first row leads back to the search box. Enter there has four unfiltered rows
        // before it and no single match, so nothing is chosen.
        QTest::newRow("down then up: back in the box") << QStringList{"Down", "Up", "Enter"} << "" << true;
        // The letters are sent to the list, which has the focus after Down, yet they must reach
        // the filter. One row is left and Enter takes it.
        QTest::newRow("typing in the list filters") << QStringList{"Down", "text:eur", "Enter"} << "Euro" << false;
        QTest::newRow("escape closes") << QStringList{"Escape"} << "" << false;
        QTest::newRow("escape from the list") << QStringList{"Down", "Escape"} << "" << false;
    }

    void selectSheetKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, chosen);
        QFETCH(bool, stillOpen);
        QWidget window;
        window.resize(600, 800);
        auto *column = new QVBoxLayout(&window);
        // Collects each call of the callback, so that a choice reported twice is noticed as well
        // as a wrong one.
        QList<std::optional<QVariant>> received;
        auto *select = new SystemSearchSelect(QStringLiteral("Currency"), QVariant(), m_items, label,
                                              [&](const std::optional<QVariant> &v) { received << v; },
                                              SystemSearchSelect::Options{true, false}, &window);
        column->addWidget(select);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        select->box()->setFocus();
        QTRY_VERIFY(select->box()->hasFocus());
        // The box opens its sheet on Enter.
        QTest::keyClick(select->box(), Qt::Key_Return);
        // The pointer clears itself if the sheet is deleted on closing, so the check after the
        // script can still use it.
        QPointer<SearchSelectSheet> sheet = window.findChild<SearchSelectSheet *>();
        // findChild() sees only what lies below the window. A sheet without that parent is found
        // among the top-level widgets instead.
        if (!sheet) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<SearchSelectSheet *>(w))
                    sheet = found;
        }
        QVERIFY(sheet);
        // The scripts count on the search box having the focus first; without this wait the first
        // key could go elsewhere.
        QTRY_VERIFY(sheet->searchField()->hasFocus());
        for (const QString &step : keys)
            press(step);
        // A sheet that was deleted and one that is merely hidden both count as closed.
        QCOMPARE(sheet && sheet->isVisible(), stillOpen);
        QCOMPARE(received.size(), chosen.isEmpty() ? 0 : 1);
        if (!chosen.isEmpty()) {
            QVERIFY(received.constFirst().has_value());
            QCOMPARE(label(*received.constFirst()), chosen);
        }
        // After the sheet closed, by a choice or not, the box has the focus again.
        if (!stillOpen)
            QTRY_VERIFY(select->box()->hasFocus());
    }

    // One counter serves the callbacks of the four fields. It must still be 0 after every value
    // set from code, since a form that fills its fields would otherwise take its own values for
    // the user's input.
    void fieldsTakeNewValueQuietly()
    {
        int calls = 0;
        SystemSearchSelect select(QStringLiteral("Currency"), QVariant(), m_items, label,
                                  [&](const std::optional<QVariant> &) { ++calls; });
        select.setValue(item(2, QStringLiteral("Euro")));
        QCOMPARE(select.valueLabel()->text(), QStringLiteral("Euro"));
        QCOMPARE(select.valueLabel()->property("empty").toBool(), false);
        // A null value means that nothing is chosen: the label falls back to the dash and the
        // "empty" property turns true again.
        select.setValue(QVariant());
        QCOMPARE(select.valueLabel()->text(), QStringLiteral("—"));
        QCOMPARE(select.valueLabel()->property("empty").toBool(), true);

        SystemDropdown dropdown(QStringLiteral("Sign"), 0, {0, 1}, [&](const QVariant &) { ++calls; },
                                [](const QVariant &v) { return v.toString(); });
        dropdown.setValue(1);
        QCOMPARE(dropdown.selectedIndex(), 1);
        // The list and the selection change in one call. The value 2 exists only in the new list,
        // where it stands at index 2.
        dropdown.setItems({0, 1, 2}, 2);
        QCOMPARE(dropdown.comboBox()->count(), 3);
        QCOMPARE(dropdown.selectedIndex(), 2);

        SystemSwitchTile tile(QStringLiteral("Pending"), false, [&](bool) { ++calls; });
        tile.setValue(true);
        QVERIFY(tile.toggle()->isChecked());
        QCOMPARE(tile.toggle()->accessibleName(), QStringLiteral("Pending"));

        OpsChoiceBar bar({{QStringLiteral("Sell"), 0}, {QStringLiteral("Buy"), 1}}, 0,
                         [&](const QVariant &) { ++calls; });
        bar.setSelected(1);
        QCOMPARE(bar.selectedIndex(), 1);
        QCOMPARE(bar.chips().at(1)->property("selected").toBool(), true);
        QCOMPARE(bar.chips().at(0)->property("selected").toBool(), false);
        QCOMPARE(calls, 0);
        // The chip that was selected before answers a press again.
        QTest::mouseClick(bar.chips().at(0), Qt::LeftButton);
        // The press shows that the callback was connected all along, so the 0 before it means
        // silence and not a missing link. It also shows that setSelected() released chip 0, which
        // can now be chosen again.
        QCOMPARE(calls, 1);
    }

    void tabLeavesMultiLineBox()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        TextController description;
        SystemTextFieldOptions twoLines;
        // More than one line makes the field use the multi-line editor that textEdit() returns. In
        // such an editor plain Tab would normally insert a tab character.
        twoLines.maxLines = 2;
        auto *box = new SystemTextField(QStringLiteral("Description"), &description, twoLines, &window);
        auto *next = new QLineEdit(&window);
        column->addWidget(box);
        column->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->textEdit()->setFocus();
        QTRY_VERIFY(box->textEdit()->hasFocus());
        QTest::keyClicks(box->textEdit(), QStringLiteral("one"));
        QTest::keyClick(box->textEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box->textEdit(), QStringLiteral("two"));
        // Ctrl+Tab must not leave the box. The text expected below has a line break where it was
        // pressed, just as for Ctrl+Return, and no tab character.
        QTest::keyClick(box->textEdit(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(box->textEdit(), QStringLiteral("three"));
        QTest::keyClick(box->textEdit(), Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(description.text(), QStringLiteral("one\ntwo\nthree"));
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so the way back is sent
        // in that form.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(box->textEdit()->hasFocus());
        QVERIFY(!description.text().contains(QLatin1Char('\t')));
        QCOMPARE(box->textEdit()->accessibleName(), QStringLiteral("Description"));
    }

    void enterPressesFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("custom button") << "custom";
        QTest::newRow("tool button") << "tool";
        QTest::newRow("dialog button") << "dialog";
    }

    // Each kind sets target to the button that gets the key and raises the same counter. For the
    // dialog it is the accepted signal that counts, so Enter must carry through to the dialog's
    // result.
    void enterPressesFocusedButton()
    {
        QFETCH(QString, kind);
        // A tool button usually answers Space but not Return on its own, so the conventions have
        // to be in place before the key is sent.
        KeyboardConventions::ensureInstalled();
        int pressed = 0;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QWidget *target = nullptr;
        // Declared after the window, so it is destroyed before it. The window is the dialog's
        // parent and would otherwise delete the dialog first, leaving this pointer to delete it
        // again.
        std::unique_ptr<ConfirmDialog> dialog;
        if (kind == QLatin1String("custom")) {
            auto *button = new CustomButton(ButtonType::greenFill, QStringLiteral("Save"), [&] { ++pressed; });
            column->addWidget(button);
            target = button->button();
        } else if (kind == QLatin1String("tool")) {
            auto *button = new QToolButton(&window);
            QObject::connect(button, &QToolButton::clicked, [&] { ++pressed; });
            column->addWidget(button);
            target = button;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (kind == QLatin1String("dialog")) {
            dialog = std::make_unique<ConfirmDialog>(QStringLiteral("Delete?"), QStringLiteral("Sure?"), &window);
            QObject::connect(dialog.get(), &QDialog::accepted, [&] { ++pressed; });
            // open() returns at once, where exec() would block the test in its own event loop.
            dialog->open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            target = dialog->confirmButton();
        }
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(pressed, 1);
    }

    void dateDialogTakesDayOnEnter()
    {
        DateDialog dialog(QDate(2024, 3, 10));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // The 12th differs from the 10th the dialog starts with, so the final check proves that
        // the day came from the grid.
        dialog.grid()->setSelectedDate(QDate(2024, 3, 12));
        // The calendar widget handles its keys in an inner item view, so Return is sent to that
        // view and not to the calendar itself.
        QWidget *view = dialog.grid()->findChild<QAbstractItemView *>();
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(dialog.state().selected, std::optional<QDate>(QDate(2024, 3, 12)));
    }

    void tabOrderFollowsLayout_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    // The names expected are the same in both directions: Tab follows the reading order, so
    // "beside" comes after "first" whether it stands to its right or to its left.
    void tabOrderFollowsLayout()
    {
        QFETCH(Qt::LayoutDirection, direction);
        // Made in another order than they stand, as a form built in parts is.
        auto *saveButton = new QPushButton(QStringLiteral("Save"));
        saveButton->setObjectName(QStringLiteral("save"));
        auto *last = new QLineEdit;
        last->setObjectName(QStringLiteral("last"));
        auto *second = new QLineEdit;
        second->setObjectName(QStringLiteral("second"));
        auto *first = new QLineEdit;
        first->setObjectName(QStringLiteral("first"));
        auto *beside = new QLineEdit;
        beside->setObjectName(QStringLiteral("beside"));
        auto *later = new QLineEdit;
        later->setObjectName(QStringLiteral("later"));
        // Hidden before the shell is built, so the first walk must pass over it: "second" is
        // followed directly by "last".
        later->hide();
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->addWidget(first);
        line->addWidget(beside);
        OpsFormShell shell({row, second, later, last}, saveButton);
        shell.setLayoutDirection(direction);
        shell.resize(500, 300);
        shell.show();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(tabWalk(&shell, 4), (QStringList{"beside", "second", "last", "save"}));
        // A field that shows later takes its place in the order.
        later->show();
        // Showing a widget posts events for the layout. They are delivered here so that the new
        // order is in place before the second walk.
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!first->hasFocus());
        first->setFocus();
        // Four steps now end at "last", because "later" takes one of them and "save" would be the
        // fifth.
        QCOMPARE(tabWalk(&shell, 4), (QStringList{"beside", "second", "later", "last"}));
    }

    // Forty fields are far taller than the 300 pixel shell. Thirty Tabs from field 0 lead to field
    // 30, which comes into view only if the area scrolls along with the focus.
    void scrollFollowsFocus()
    {
        KeyboardConventions::ensureInstalled();
        QList<QWidget *> fields;
        for (int i = 0; i < 40; ++i) {
            auto *field = new QLineEdit;
            field->setObjectName(QStringLiteral("field%1").arg(i));
            fields << field;
        }
        OpsFormShell shell(fields, nullptr);
        shell.resize(400, 300);
        shell.show();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        fields.first()->setFocus();
        QTRY_VERIFY(fields.first()->hasFocus());
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fields.at(30));
        const QRect shown = shell.scrollArea()->viewport()->rect();
        // The field's position is mapped into the viewport, so both rectangles share one origin.
        // contains() asks for the whole field, and one that is cut off at the edge fails.
        const QRect at(fields.at(30)->mapTo(shell.scrollArea()->viewport(), QPoint(0, 0)), fields.at(30)->size());
        QVERIFY2(shown.contains(at), "the focused field is out of view");
    }

    // A button without a name of its own takes its tooltip as accessible name and follows it when
    // it changes, from "Next voucher" to "Unlock". A name that was set explicitly stays, whatever
    // the tooltip says.
    void iconButtonsAreNamed()
    {
        KeyboardConventions::ensureInstalled();
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *next = new QToolButton(&window);
        next->setToolTip(QStringLiteral("Next voucher"));
        auto *named = new QToolButton(&window);
        named->setToolTip(QStringLiteral("Tip"));
        named->setAccessibleName(QStringLiteral("Own name"));
        column->addWidget(next);
        column->addWidget(named);
        window.show();
        QCOMPARE(next->accessibleName(), QStringLiteral("Next voucher"));
        next->setToolTip(QStringLiteral("Unlock"));
        QCOMPARE(next->accessibleName(), QStringLiteral("Unlock"));
        QCOMPARE(named->accessibleName(), QStringLiteral("Own name"));
    }

    // A scroll area with a field inside would cost an extra Tab, as the field itself can take the
    // focus. Around text alone the area must stay a stop, or the keyboard could not scroll it.
    void scrollAreaAroundFieldsIsNoStop_data()
    {
        QTest::addColumn<bool>("withField");
        QTest::addColumn<bool>("stop");
        QTest::newRow("around a field: no stop") << true << false;
        QTest::newRow("around text alone: a stop, for the arrows") << false << true;
    }

    void scrollAreaAroundFieldsIsNoStop()
    {
        QFETCH(bool, withField);
        QFETCH(bool, stop);
        KeyboardConventions::ensureInstalled();
        QScrollArea scroll;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(new QLabel(QStringLiteral("Text")));
        if (withField)
            column->addWidget(new QLineEdit);
        scroll.setWidget(content);
        scroll.show();
        // Only the Tab bit is tested, since a policy such as StrongFocus holds it together with
        // others.
        QCOMPARE(bool(scroll.focusPolicy() & Qt::TabFocus), stop);
    }

    // Save, say, is disabled while it saves: the focus comes back to it after,
    // unless the clerk went on meanwhile.
    void focusBackAfterBusy_data()
    {
        QTest::addColumn<bool>("movedOn");
        QTest::newRow("nothing else taken") << false;
        QTest::newRow("the clerk went on") << true;
    }

    void focusBackAfterBusy()
    {
        QFETCH(bool, movedOn);
        KeyboardConventions::ensureInstalled();
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *first = new QLineEdit(&window);
        auto *save = new QPushButton(QStringLiteral("Save"), &window);
        auto *last = new QLineEdit(&window);
        column->addWidget(first);
        column->addWidget(save);
        column->addWidget(last);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        save->setFocus();
        QTRY_VERIFY(save->hasFocus());
        // Qt moves the focus off a widget that gets disabled. That move is not the clerk's doing
        // and must not count as having gone on.
        save->setEnabled(false);
        QVERIFY(!save->hasFocus());
        if (movedOn) {
            first->setFocus();
            QTRY_VERIFY(first->hasFocus());
        }
        save->setEnabled(true);
        // Checked without waiting, so the focus has to be back by the time setEnabled() returns.
        // If the clerk went on to the first field, it must stay there.
        QCOMPARE(save->hasFocus(), !movedOn);
        QCOMPARE(first->hasFocus(), movedOn);
    }

    // A gate built before its parent takes it shows with the parent, never
    // as a window of its own.
    void permissionGateNeverAWindow()
    {
        PermissionGate::setLevelLookup([](const QString &, const QString &) { return 0; });
        // The lookup is static and would outlast this test. The guard clears it on every way out,
        // including the early return of a failed check.
        const auto restore = qScopeGuard([] { PermissionGate::setLevelLookup({}); });
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Built without a parent while the window is already on screen. A gate that made itself
        // visible at this point would open as a top-level window.
        auto *gate = new PermissionGate(QStringLiteral("vouchers"), QStringLiteral("create"),
                                        new QPushButton(QStringLiteral("Save")));
        QVERIFY(!gate->isVisible());
        column->addWidget(gate);
        // A layout shows a widget added to a visible parent through a queued call, so the test has
        // to wait for it. A gate that had explicitly hidden itself would stay hidden.
        QTRY_VERIFY(gate->isVisible());
        QCOMPARE(gate->window(), &window);
    }
};

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
