#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class QPushButton;
class SystemSwitchTile;
class SystemTextField;
class TextController;

// The edit of one binding: the swap flag and the buy and sell points. Save
// closes it with the edited row.
class TradingViewEditSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit TradingViewEditSheet(QVariantMap row, QWidget *parent = nullptr);

    std::optional<QVariantMap> edited() const { return m_edited; }

    SystemSwitchTile *swappedField() const { return m_swapped; }
    SystemTextField *buyField() const { return m_buyField; }
    SystemTextField *sellField() const { return m_sellField; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QVariantMap m_row;
    bool m_swappedValue = false;
    SystemSwitchTile *m_swapped;
    TextController *m_buy;
    TextController *m_sell;
    SystemTextField *m_buyField;
    SystemTextField *m_sellField;
    QPushButton *m_save;
    QPushButton *m_cancel;
    std::optional<QVariantMap> m_edited;
};
