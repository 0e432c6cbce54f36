#pragma once

#include <QLabel>

// The state of a cheque or a leaf in a register row: every state looks the
// same, only the label differs.
class CcStatusChip : public QLabel
{
    Q_OBJECT
public:
    explicit CcStatusChip(const QString &label, QWidget *parent = nullptr);
};
