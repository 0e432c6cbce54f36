// A button that a PermissionGate dims (level 1) or hides (level 2) does
// nothing, whichever way it is pressed: the mouse, Space, Enter, its form's
// shortcut, its own shortcut, Enter in a dialog it would be the default of,
// and a button the gate's child adds later. At level 0 every way presses it.
// Tab and Escape still leave a dimmed button.
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// A voucher form: a field and, in the toolbar, Save behind a gate.
struct GatedForm
{
    // Nests Save in a holder, the holder in the gate and the gate in the toolbar row, then hands
    // the field and the row to the shell. Install the level lookup before building one, as the
    // tests do, since nothing here refreshes the gate afterwards.
    GatedForm()
    {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // The gate wraps this holder rather than Save itself, so that a test can put further
        // buttons behind the same gate later.
        holder = new QWidget;
        auto *inner = new QHBoxLayout(holder);
        inner->setContentsMargins(0, 0, 0, 0);
        save = new QPushButton(QStringLiteral("Save"), holder);
        inner->addWidget(save);
        // The tag lets FrameShortcuts find Save as the form's save button, which is the way Ctrl+S
        // takes. Alt+V below belongs to the button itself, so the two reach it by different routes
        // and a shut gate has to stop both.
        FrameShortcuts::tag(save, FrameShortcuts::Action::save, save->text());
        save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_V));
        gate = new PermissionGate(QStringLiteral("buyAndSell"), QStringLiteral("create"), holder);
        layout->addWidget(gate);
        edit = new QLineEdit;
        shell = std::make_unique<OpsFormShell>(QList<QWidget *>{edit}, row);
        shell->resize(800, 300);
    }
    // The struct itself deletes only the shell. The raw pointers below are borrowed, for the tests
    // to reach into the form.
    std::unique_ptr<OpsFormShell> shell;
    PermissionGate *gate = nullptr;
    QWidget *holder = nullptr;
    QPushButton *save = nullptr;
    QLineEdit *edit = nullptr;
};
} // namespace

class TstPermissionGate : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the first test, so that the conventions are in place for each key press
    // that follows.
    void initTestCase() { KeyboardConventions::ensureInstalled(); }
    // The lookup is static, so a level from one test would carry over to the next. The lambda in
    // allowsAsksEveryGateAround() also refers to a local that is gone once that test returns.
    void cleanup() { PermissionGate::setLevelLookup({}); }

    void pressReachesOnlyAnOpenGate_data();
    void pressReachesOnlyAnOpenGate();
    void dialogDefaultIsNotPressedThroughAGate_data();
    void dialogDefaultIsNotPressedThroughAGate();
    void tabLeavesADimmedButton();
    void escapeClosesASheetFromADimmedButton();
    void allowsAsksEveryGateAround();
};

void TstPermissionGate::pressReachesOnlyAnOpenGate_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("how");
    // Crosses three levels with six ways of pressing into 18 rows, named like "level 1, Ctrl+S".
    for (int level : {0, 1, 2}) {
        for (const char *how : {"mouse", "Space", "Enter", "Ctrl+S", "own shortcut", "added later by Space"})
            QTest::addRow("level %d, %s", level, how) << level << QString::fromLatin1(how);
    }
}

// Presses one button in one way and expects exactly one click at level 0 and none at levels 1 and
// 2. The lookup is set before the form is built, so the gate knows its level from the start.
void TstPermissionGate::pressReachesOnlyAnOpenGate()
{
    QFETCH(int, level);
    QFETCH(QString, how);
    PermissionGate::setLevelLookup([level](const QString &, const QString &) { return level; });
    GatedForm form;
    QAbstractButton *target = form.save;
    if (how == QLatin1String("added later by Space")) {
        // A row that rebuilds its buttons after the gate was built.
        auto *later = new QPushButton(QStringLiteral("Delete"), form.holder);
        form.holder->layout()->addWidget(later);
        target = later;
    }
    form.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(form.shell.get()));
    // Level 2 takes the whole gate out of view, while a dimmed gate at level 1 stays visible.
    QCOMPARE(form.gate->isVisible(), level != 2);
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(target, Qt::LeftButton);
    } else if (how == QLatin1String("Ctrl+S") || how == QLatin1String("own shortcut")) {
        // The keys are sent with the focus in the field, as when a user is typing, so the button
        // can be reached only through the shortcut.
        form.edit->setFocus();
        QTRY_VERIFY(form.edit->hasFocus());
        QTest::keySequence(form.shell.get(), how == QLatin1String("Ctrl+S") ? QKeySequence(Qt::CTRL | Qt::Key_S)
                                                                             : QKeySequence(Qt::ALT | Qt::Key_V));
    } else {
        // A dimmed button still takes the focus (Tab passes it); its keys do nothing.
        target->setFocus();
        // A hidden button cannot take the focus, so waiting for it at level 2 would time out. The
        // key is sent straight to the target in either case.
        if (level != 2)
            QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, how == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
    }
    // A button's own shortcut presses it with animateClick(): down now, clicked a moment later.
    if (level == 0) {
        QTRY_COMPARE(clicked.count(), 1);
    } else {
        // isDown() catches an animated click that has begun but not yet emitted clicked(). The
        // zero count alone could be read too early and pass.
        QVERIFY(!target->isDown());
        QCOMPARE(clicked.count(), 0);
    }
    // A shut gate must also keep Save from being found as the form's save button, not merely
    // swallow the press. This holds for each row, even when the pressed target is the button added
    // later.
    QCOMPARE(FrameShortcuts::buttonOf(form.shell.get(), FrameShortcuts::Action::save) == form.save, level == 0);
    QCOMPARE(PermissionGate::allows(target), level == 0);
}

void TstPermissionGate::dialogDefaultIsNotPressedThroughAGate_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

// Enter in a sheet's field presses its default button past any filter.
void TstPermissionGate::dialogDefaultIsNotPressedThroughAGate()
{
    QFETCH(int, level);
    PermissionGate::setLevelLookup([level](const QString &, const QString &) { return level; });
    QDialog sheet;
    auto *column = new QVBoxLayout(&sheet);
    auto *edit = new QLineEdit;
    auto *confirm = new QPushButton(QStringLiteral("Delete"));
    column->addWidget(edit);
    column->addWidget(new PermissionGate(QStringLiteral("buyAndSell"), QStringLiteral("delete"), confirm));
    // The sheet makes it its default after the gate was built.
    confirm->setDefault(true);
    QSignalSpy clicked(confirm, &QAbstractButton::clicked);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The key goes to the field and QDialog turns it into a click on the default button, so the
    // button itself sees no key event that could be held back.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(clicked.count(), level == 0 ? 1 : 0);
    // QDialog picks the button by its default flag. A shut gate must therefore have cleared the
    // flag, although setDefault(true) was called after the gate was built.
    QCOMPARE(confirm->isDefault(), level == 0);
}

// A gate that swallowed every key on a dimmed button would trap the focus there. The walk enters
// Save, leaves it forwards with Tab, comes back with Backtab and leaves it backwards. Level 1 is
// used because a hidden button could not hold the focus.
void TstPermissionGate::tabLeavesADimmedButton()
{
    PermissionGate::setLevelLookup([](const QString &, const QString &) { return 1; });
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *save = new QPushButton(QStringLiteral("Save"));
    auto *after = new QLineEdit;
    column->addWidget(before);
    // Tab order follows the order in which the widgets join the window, so the gate has to be
    // added between the two fields.
    column->addWidget(new PermissionGate(QStringLiteral("buyAndSell"), QStringLiteral("create"), save));
    column->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    save->setFocus();
    QTRY_VERIFY(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    QTRY_VERIFY(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Backtab);
    QTRY_VERIFY(before->hasFocus());
}

// Escape must pass from the dimmed button up to the dialog, which rejects itself. One rejected
// signal and a closed sheet show that the key got through and was handled once.
void TstPermissionGate::escapeClosesASheetFromADimmedButton()
{
    PermissionGate::setLevelLookup([](const QString &, const QString &) { return 1; });
    QDialog sheet;
    auto *column = new QVBoxLayout(&sheet);
    auto *remove = new QPushButton(QStringLiteral("Delete"));
    column->addWidget(new QLineEdit);
    column->addWidget(new PermissionGate(QStringLiteral("buyAndSell"), QStringLiteral("delete"), remove));
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    remove->setFocus();
    QTRY_VERIFY(remove->hasFocus());
    QTest::keyClick(remove, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!sheet.isVisible());
}

// A button sits in an inner gate, which sits in an outer one, and allows() must say yes only if
// both let it act. The lookup reads levels by reference, and each change is followed by refresh()
// on the gate it concerns, so that the gate takes up its new level.
void TstPermissionGate::allowsAsksEveryGateAround()
{
    QHash<QString, int> levels{{QStringLiteral("outer"), 0}, {QStringLiteral("inner"), 0}};
    PermissionGate::setLevelLookup([&levels](const QString &resource, const QString &) { return levels.value(resource); });
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Save"));
    auto *inner = new PermissionGate(QStringLiteral("inner"), QStringLiteral("create"), button);
    auto *outer = new PermissionGate(QStringLiteral("outer"), QStringLiteral("create"), inner);
    column->addWidget(outer);
    QVERIFY(PermissionGate::allows(button));
    // Another level shows the child as is, and lets it act.
    levels[QStringLiteral("outer")] = 3;
    outer->refresh();
    QVERIFY(PermissionGate::allows(button));
    levels[QStringLiteral("outer")] = 1;
    outer->refresh();
    QVERIFY(!PermissionGate::allows(button));
    // The window lies outside both gates, so the shut outer gate does not count against it.
    QVERIFY(PermissionGate::allows(&window));
    // Opened again: the button acts once more.
    levels[QStringLiteral("outer")] = 0;
    outer->refresh();
    QVERIFY(PermissionGate::allows(button));
    // With outer at 0 and inner at 2, the button is refused and so is the inner gate itself: a
    // gate's level applies to the gate as well as to its child. The outer gate is not affected by
    // one nested inside it.
    levels[QStringLiteral("inner")] = 2;
    inner->refresh();
    QVERIFY(!PermissionGate::allows(button));
    QVERIFY(!PermissionGate::allows(inner));
    QVERIFY(PermissionGate::allows(outer));
}

QTEST_MAIN(TstPermissionGate)
#include "tst_permission_gate.moc"
