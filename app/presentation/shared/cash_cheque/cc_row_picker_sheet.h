#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class RecordListArea;

// A sheet of rows loaded beforehand: a tap closes it with that row, any other
// close with nothing. Shows the error, else the rows, else "No items found".
class CcRowPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    CcRowPickerSheet(const QString &title, double heightFactor, RecordCardsModel::RowFormatter formatter,
                     const QList<QVariantMap> &rows, const QString &error, QWidget *parent = nullptr);

    RecordListArea *listArea() const { return m_list; }
    const std::optional<QVariantMap> &picked() const { return m_picked; }

private:
    RecordListArea *m_list;
    std::optional<QVariantMap> m_picked;
};
