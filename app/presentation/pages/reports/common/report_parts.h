#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class DebtorsActionChip;
struct DebtorsActionChipOptions;

// What the reports' pages share: an action chip of the action bar, and the
// tone of a balance (below 0 the credit side, above 0 the debit side).
DebtorsActionChip *reportChip(const QString &id, const QString &label, const QString &icon,
                              std::function<void()> onTap, const QString &resource = {},
                              const QString &action = {});
CardTone reportAmountTone(double value);
// A tone's colour as the tables draw it: readable on the page's background.
QColor reportToneColor(CardTone tone);
