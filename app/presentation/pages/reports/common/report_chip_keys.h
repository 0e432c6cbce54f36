#pragma once

#include <QKeySequence>

class ActionChip;
class QWidget;

// A key that presses the chip while page is shown, named in its tooltip;
// a chip its permission gate holds back is not pressed.
void reportChipKey(QWidget *page, ActionChip *chip, const QKeySequence &key);
// The frame's print key (Ctrl+P) presses print, unless its gate keeps it
// from acting.
void reportPrintKey(QWidget *page, ActionChip *print);
