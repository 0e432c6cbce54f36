#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QString>

class QLayout;
class QToolButton;
class SystemTextField;
class TextController;

// Small parts the customer pages share.

// A dense search field with a search icon and a hint, bound to field.
SystemTextField *customerSearchField(const QString &hint, TextController *field);
// A white icon button for a page's header, named for tests and shortcuts.
QToolButton *customerHeaderButton(const QString &icon, const QString &tooltip, const QString &name);
// The tone of a ledger balance: above 0 red (owes the firm), below 0 green, 0 slate.
CardTone customerAmountTone(double balance);
// Deletes every item and widget of a layout.
void clearCustomerLayout(QLayout *layout);
