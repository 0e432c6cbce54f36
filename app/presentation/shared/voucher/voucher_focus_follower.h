#pragma once

#include <QPointer>
#include <QWidget>

// Puts the focus where the form opens (its first field) when another voucher
// comes on screen: New, a load, a fresh voucher after a save. It waits for the
// load or save to end, then one event more, so the form's own refresh and a
// control the save disabled taking its focus back come first. The form's
// scroll area goes back to its top with that field in view.
class VoucherFocusFollower
{
public:
    // bar: the voucher's toolbar, inside the page; shown: the ticket on screen now.
    VoucherFocusFollower(QWidget *bar, quint64 shown);

    // shown: the life cycle's ticket of the voucher on screen; settling: a
    // load or save still runs.
    void follow(quint64 shown, bool settling);

private:
    QPointer<QWidget> m_bar;
    quint64 m_shown;
    bool m_pending = false;
};
