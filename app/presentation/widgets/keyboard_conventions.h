#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// How every window of the application takes the keyboard, set once for the
// whole application: Enter presses the focused button (as Space does), a
// scroll area brings the widget that takes the focus into view, a field or
// button that is disabled while its form is busy gets the focus back when it
// is enabled again (unless the focus went elsewhere meanwhile), and a button
// that shows only an icon is named by its tooltip for screen readers.
//
// Kit widgets that hold buttons or scroll (forms, sheets, buttons) call
// ensureInstalled(); later calls do nothing.
class KeyboardConventions : public QObject
{
    Q_OBJECT
public:
    static void ensureInstalled();

    // After a sheet or dialog closed: the focus back on widget, its window active.
    static void returnFocusTo(QWidget *widget);

    // Scrolls every scroll area that holds widget so that it shows.
    static void bringIntoView(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    void noteFocusChange(QWidget *before, QWidget *now);
    void giveBackFocus(QWidget *enabled);

    // The widget that lost the focus by being disabled, and where the focus went.
    QPointer<QWidget> m_disabledOwner;
    QPointer<QWidget> m_focusSince;
};
