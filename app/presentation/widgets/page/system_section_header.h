#pragma once

#include <QLabel>

// A title between groups of fields.
class SystemSectionHeader : public QLabel
{
    Q_OBJECT
public:
    explicit SystemSectionHeader(const QString &title, QWidget *parent = nullptr);
};
