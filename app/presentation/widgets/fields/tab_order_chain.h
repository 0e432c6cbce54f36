#pragma once

#include <QList>

class QWidget;

// Chains the focusable widgets under root in the order their layouts place
// them, so Tab follows reading order (right to left in a right-to-left page,
// as the layouts mirror). The sections of an OpsFormColumns follow one
// another in their own order, in one column and in two alike, each with its
// fields together. Hidden widgets keep their place for when they show; Tab
// passes over them while hidden.
void chainTabOrder(QWidget *root);

// Chains root now, and again after the layout of any of watched (root when
// none is given) changed: a part that shows or is added later takes its place.
void keepTabOrderFromLayout(QWidget *root, const QList<QWidget *> &watched = {});

// Gives the focus to root, or else to the first widget in it that takes the
// focus by Tab; false when there is none.
bool focusFirstIn(QWidget *root);

// The first widget after root in its Tab order that takes typed input (a text
// box, a list, a spin or combo box), else the first that takes the focus.
QWidget *firstFieldInTabOrder(QWidget *root);
