#pragma once

class QWidget;

// Chains the focusable widgets under root in the order their layouts place
// them, so Tab follows reading order after parts of a form were rebuilt.
void chainTabOrder(QWidget *root);
