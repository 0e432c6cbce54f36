// The voucher frame's shortcuts press the form's button of their action.
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
using Action = FrameShortcuts::Action;
// The order matters: keyPressesItsButton builds one spy per entry and pairs spies.at(i) with
// kActions.at(i). An action left out here gets no button in Form, and buttons.value() would then
// return null for it.
const QList<Action> kActions{Action::newVoucher, Action::search, Action::previous, Action::next,
                             Action::attachments, Action::edit,   Action::save,     Action::print,
                             Action::remove};

// A form whose toolbar holds one tagged button per action.
struct Form
{
    // The row and the field are made without a parent and handed to the shell, while the layout
    // gives the buttons to the row as their parent. The hash and the edit pointer are there for
    // looking widgets up, not for owning them.
    Form()
    {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        for (Action action : kActions) {
            auto *button = new QPushButton(QStringLiteral("A%1").arg(int(action)));
            // The text passed to tag() is the button's own label, "A" and the action's number. The
            // tests later look for the key in the tooltip of this same button.
            FrameShortcuts::tag(button, action, button->text());
            buttons.insert(action, button);
            layout->addWidget(button);
        }
        edit = new QLineEdit;
        shell = std::make_unique<OpsFormShell>(QList<QWidget *>{edit}, row);
        shell->resize(1000, 400);
    }
    std::unique_ptr<OpsFormShell> shell;
    QHash<Action, QPushButton *> buttons;
    QLineEdit *edit = nullptr;
};
} // namespace

// Each test builds its own Form, shows it, and sends keys to the shell or the field rather than to
// a button. What counts is the clicked signal, so a shortcut must go through the button and
// respect its state.
class TstFrameShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void keyPressesItsButton_data();
    void keyPressesItsButton();
    void hiddenOrDisabledButtonIsNotPressed();
    void deleteInATextFieldEditsTheText();
    void arrowsFollowTheReadingDirection();
    void buttonShowsItsKey_data();
    void buttonShowsItsKey();
};

// The action travels as an int, so the column needs no metatype for the enum. The arrow rows hold
// for left to right, which is the direction this test expects. Attachments has no row, because
// buttonShowsItsKey_data expects it to have no key.
void TstFrameShortcuts::keyPressesItsButton_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Ctrl+S saves") << int(Action::save) << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Ctrl+P prints") << int(Action::print) << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("Ctrl+N new") << int(Action::newVoucher) << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("Ctrl+F search") << int(Action::search) << QKeySequence(Qt::CTRL | Qt::Key_F);
    QTest::newRow("Alt+Left previous") << int(Action::previous) << QKeySequence(Qt::ALT | Qt::Key_Left);
    QTest::newRow("Alt+Right next") << int(Action::next) << QKeySequence(Qt::ALT | Qt::Key_Right);
    QTest::newRow("Ctrl+E edit") << int(Action::edit) << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("Delete deletes") << int(Action::remove) << QKeySequence(Qt::Key_Delete);
}

void TstFrameShortcuts::keyPressesItsButton()
{
    QFETCH(int, action);
    QFETCH(QKeySequence, key);
    Form form;
    form.shell->show();
    // Key presses and focus depend on the window being active, so nothing is sent before that.
    QVERIFY(QTest::qWaitForWindowActive(form.shell.get()));
    QCOMPARE(FrameShortcuts::keyOf(Action(action)), key);
    QPushButton *button = form.buttons.value(Action(action));
    // The native text is compared because the spelling of a key differs between platforms.
    QVERIFY(button->toolTip().contains(key.toString(QKeySequence::NativeText)));
    // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers to the
    // spies.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (Action each : kActions)
        spies << std::make_shared<QSignalSpy>(form.buttons.value(each), &QAbstractButton::clicked);
    // The focus must not sit in the line edit here, or the Delete row would edit text instead of
    // pressing the button.
    form.shell->setFocus();
    QTest::keySequence(form.shell.get(), key);
    // Exactly one button may react. For Ctrl+S the spy at index 6 must count 1 and the other eight
    // 0, so a key that also presses a neighbour fails.
    for (int i = 0; i < kActions.size(); ++i)
        QCOMPARE(spies.at(i)->count(), kActions.at(i) == Action(action) ? 1 : 0);
}

void TstFrameShortcuts::hiddenOrDisabledButtonIsNotPressed()
{
    Form form;
    form.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(form.shell.get()));
    QSignalSpy print(form.buttons.value(Action::print), &QAbstractButton::clicked);
    QSignalSpy save(form.buttons.value(Action::save), &QAbstractButton::clicked);
    // Both buttons change after the form is shown, so the shortcut has to look at the button's
    // state when the key arrives, not when it was tagged.
    form.buttons.value(Action::print)->hide();
    form.buttons.value(Action::save)->setEnabled(false);
    QTest::keySequence(form.shell.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QTest::keySequence(form.shell.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(print.count(), 0);
    QCOMPARE(save.count(), 0);
}

void TstFrameShortcuts::deleteInATextFieldEditsTheText()
{
    Form form;
    form.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(form.shell.get()));
    QSignalSpy remove(form.buttons.value(Action::remove), &QAbstractButton::clicked);
    form.edit->setText(QStringLiteral("12"));
    form.edit->setFocus();
    // setText() leaves the cursor at the end, where Delete would remove nothing. From position 0
    // it takes the "1" of "12" and leaves "2".
    form.edit->setCursorPosition(0);
    QTest::keyClick(form.edit, Qt::Key_Delete);
    QCOMPARE(form.edit->text(), QStringLiteral("2"));
    QCOMPARE(remove.count(), 0);
}

void TstFrameShortcuts::arrowsFollowTheReadingDirection()
{
    Form form;
    // The direction is set on the shell before it is shown, and the buttons inherit it from there.
    form.shell->setLayoutDirection(Qt::RightToLeft);
    form.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(form.shell.get()));
    QSignalSpy previous(form.buttons.value(Action::previous), &QAbstractButton::clicked);
    QSignalSpy next(form.buttons.value(Action::next), &QAbstractButton::clicked);
    // Right to left the previous voucher lies to the right.
    QTest::keySequence(form.shell.get(), QKeySequence(Qt::ALT | Qt::Key_Right));
    QCOMPARE(previous.count(), 1);
    QCOMPARE(next.count(), 0);
}

// The key column holds the exact text expected on the button. An empty text means that the button
// must have no hint at all.
void TstFrameShortcuts::buttonShowsItsKey_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("key");
    QTest::newRow("save") << int(Action::save) << Qt::LeftToRight << QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText);
    QTest::newRow("delete") << int(Action::remove) << Qt::LeftToRight << QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText);
    // Arrows shown as arrows.
    QTest::newRow("previous") << int(Action::previous) << Qt::LeftToRight
                              << QKeySequence(Qt::ALT | Qt::Key_Left)
                                     .toString(QKeySequence::NativeText)
                                     .replace(QStringLiteral("Left"), QStringLiteral("\u2190"));
    // The arrow turns with the direction. Where the native text is "Alt+Right", the button must
    // show "Alt+→" for the same action that shows "Alt+←" left to right.
    QTest::newRow("previous, right to left") << int(Action::previous) << Qt::RightToLeft
                                             << QKeySequence(Qt::ALT | Qt::Key_Right)
                                                    .toString(QKeySequence::NativeText)
                                                    .replace(QStringLiteral("Right"), QStringLiteral("\u2192"));
    QTest::newRow("attachments: no key") << int(Action::attachments) << Qt::LeftToRight << QString();
}

// The key is on the button where a keyboard user sees it, not only in its
// tooltip: drawn inside the button, under its label.
void TstFrameShortcuts::buttonShowsItsKey()
{
    QFETCH(int, action);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, key);
    Form form;
    form.shell->setLayoutDirection(direction);
    form.shell->show();
    // Being exposed is enough here, since the test looks and draws but sends no keys.
    QVERIFY(QTest::qWaitForWindowExposed(form.shell.get()));
    QPushButton *button = form.buttons.value(Action(action));
    QCOMPARE(FrameShortcuts::shownKey(button), key);
    auto *hint = button->findChild<QWidget *>(QStringLiteral("frameShortcutHint"));
    // Without a key there must be no hint widget, and the test ends before the pointer is used
    // below.
    if (key.isEmpty()) {
        QVERIFY(!hint);
        return;
    }
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    // geometry() is measured in the hint's parent, so it compares with the button's rect when the
    // hint is a direct child of the button.
    QVERIFY(button->rect().contains(hint->geometry()));
    // Something is drawn there: the hint's pixels are not all the button's ground.
    const QImage image = hint->grab().toImage();
    // A blank hint would give a single colour, so two different pixel values are enough to show
    // that something was painted.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY(colours.size() > 1);
}

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstFrameShortcuts)
#include "tst_frame_shortcuts.moc"
