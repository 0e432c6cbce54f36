#pragma once

#include "presentation/widgets/sheet_rows_model.h"
#include "presentation/widgets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class SheetListArea;

// A sheet of rows loaded beforehand: a tap closes it with that row, any other
// close with nothing. Shows the error, else the rows, else "No items found".
class CcRowPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    CcRowPickerSheet(const QString &title, double heightFactor, SheetRowsModel::Formatter formatter,
                     const QList<QVariantMap> &rows, const QString &error, QWidget *parent = nullptr);

    SheetListArea *listArea() const { return m_list; }
    const std::optional<QVariantMap> &picked() const { return m_picked; }

private:
    SheetListArea *m_list;
    std::optional<QVariantMap> m_picked;
};
