#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class QPushButton;
class SystemSwitchTile;
class SystemTextField;
class TextController;

// The edit of one mapping: multiplier, addend, buy and sell points and the
// ignore flag. Save closes it with the edited row.
class RateCenterEditSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit RateCenterEditSheet(QVariantMap row, QWidget *parent = nullptr);

    // The row as edited, once Save closed the sheet.
    std::optional<QVariantMap> edited() const { return m_edited; }

    SystemTextField *multipField() const { return m_fields[0]; }
    SystemTextField *plusField() const { return m_fields[1]; }
    SystemTextField *buyField() const { return m_fields[2]; }
    SystemTextField *sellField() const { return m_fields[3]; }
    SystemSwitchTile *ignoreField() const { return m_ignore; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QVariantMap m_row;
    TextController *m_texts[4] = {};
    SystemTextField *m_fields[4] = {};
    bool m_ignoreValue = false;
    SystemSwitchTile *m_ignore;
    QPushButton *m_save;
    QPushButton *m_cancel;
    std::optional<QVariantMap> m_edited;
};
