#pragma once

// Drives forms by key events alone, as a clerk without a mouse does: every
// key goes to the widget that has the focus, and a count of mouse presses
// shows that no step needed a click.

#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/sheets/search_select_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace keyboard_test {

// Counts the mouse presses the application sees while it lives.
class MouseWatch : public QObject
{
public:
    MouseWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~MouseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int presses() const { return m_presses; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++m_presses;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_presses = 0;
};

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// True when the focus is on target or inside it.
inline bool hasFocusIn(QWidget *target)
{
    QWidget *now = focused();
    return now && target && (now == target || target->isAncestorOf(now));
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWidget *now = focused())
        QTest::keyClick(now, key, modifiers);
}

inline void type(const QString &text)
{
    if (QWidget *now = focused())
        QTest::keyClicks(now, text);
}

// Types text into widget key by key, as a keyboard of its script sends it: each
// key carries its character (QTest::keyClicks takes Latin-1 only, so it cannot
// type Persian or Arabic-Indic digits).
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const auto key = Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

// Presses Tab until the focus is on target or inside it; the number of
// presses it took, or -1 past limit.
inline int tabTo(QWidget *target, int limit = 120)
{
    for (int presses = 0; presses <= limit; ++presses) {
        if (hasFocusIn(target))
            return presses;
        press(Qt::Key_Tab);
    }
    return -1;
}

// The focused widgets, Tab by Tab, from the focus on.
inline QList<QWidget *> tabWalk(int steps)
{
    QList<QWidget *> seen;
    for (int i = 0; i < steps; ++i) {
        press(Qt::Key_Tab);
        seen << focused();
    }
    return seen;
}

inline SearchSelectSheet *openSelectSheet()
{
    SearchSelectSheet *found = nullptr;
    const bool shown = QTest::qWaitFor([&found] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *sheet = qobject_cast<SearchSelectSheet *>(w); sheet && sheet->isVisible())
                found = sheet;
        }
        return found != nullptr;
    });
    return shown ? found : nullptr;
}

// On the focused select: Enter opens its sheet, the typed text filters it,
// Down and Enter take the first row left. True once the sheet closed with a
// choice and the focus is back on the select.
inline bool chooseInFocusedSelect(const QString &typed)
{
    QWidget *box = focused();
    auto *select = box ? qobject_cast<SystemSearchSelect *>(box->parentWidget()) : nullptr;
    if (!select || select->box() != box)
        return false;
    press(Qt::Key_Return);
    QPointer<SearchSelectSheet> sheet = openSelectSheet();
    if (!sheet || !QTest::qWaitFor([&sheet] { return sheet && sheet->searchField()->hasFocus(); }))
        return false;
    type(typed);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (!QTest::qWaitFor([&sheet] { return !sheet || !sheet->isVisible(); }))
        return false;
    return QTest::qWaitFor([select] { return select->box()->hasFocus(); });
}

// Tabs to the select, then chooses in it.
inline bool choose(SystemSearchSelect *select, const QString &typed)
{
    return select && tabTo(select->box()) >= 0 && chooseInFocusedSelect(typed);
}

// Tabs to the field's editor and types into it.
inline bool fill(QWidget *editor, const QString &text)
{
    if (tabTo(editor) < 0)
        return false;
    type(text);
    return true;
}

// Tabs to the button and presses Enter on it.
inline bool pressButton(QAbstractButton *button)
{
    if (tabTo(button) < 0)
        return false;
    press(Qt::Key_Return);
    return true;
}

} // namespace keyboard_test
