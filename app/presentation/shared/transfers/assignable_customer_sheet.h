#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QMap>
#include <QVariantMap>

#include <optional>

class AssignableCustomerPicker;
class QPushButton;
class RecordListArea;

// The sheet of the assignable customers: the range chips over the rows found;
// a tap closes it with that row, any other close with nothing.
class AssignableCustomerSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit AssignableCustomerSheet(AssignableCustomerPicker *picker, QWidget *parent = nullptr);

    AssignableCustomerPicker *picker() const { return m_picker; }
    std::optional<QVariantMap> chosen() const { return m_chosen; }
    QPushButton *rangeChip(const QString &range) const { return m_chips.value(range); }
    RecordListArea *listArea() const { return m_list; }

private:
    void render();

    AssignableCustomerPicker *m_picker;
    std::optional<QVariantMap> m_chosen;
    QMap<QString, QPushButton *> m_chips;
    RecordListArea *m_list;
};
