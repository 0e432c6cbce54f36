#pragma once

#include <QKeySequence>

class DebtorsActionChip;
class QWidget;

// A key that presses the chip while page is shown, named in its tooltip;
// a chip its permission gate holds back is not pressed.
void reportChipKey(QWidget *page, DebtorsActionChip *chip, const QKeySequence &key);
