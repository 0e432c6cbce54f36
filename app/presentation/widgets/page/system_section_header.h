#pragma once

#include "presentation/widgets/plain_label.h"

// A title between groups of fields.
class SystemSectionHeader : public PlainLabel
{
    Q_OBJECT
public:
    explicit SystemSectionHeader(const QString &title, QWidget *parent = nullptr);
};
