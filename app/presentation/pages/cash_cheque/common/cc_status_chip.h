#pragma once

#include "presentation/widgets/plain_label.h"

// The state of a cheque or a leaf in a register row: every state looks the
// same, only the label differs.
class CcStatusChip : public PlainLabel
{
    Q_OBJECT
public:
    explicit CcStatusChip(const QString &label, QWidget *parent = nullptr);
};
