#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_edit_sheet.h"

class SystemSwitchTile;
class SystemTextField;
class TextController;

// The edit of one binding: the swap flag and the buy and sell points. Save
// closes it with the edited row.
class TradingViewEditSheet : public RateFeedEditSheet
{
    Q_OBJECT
public:
    explicit TradingViewEditSheet(QVariantMap row, QWidget *parent = nullptr);

    SystemSwitchTile *swappedField() const { return m_swapped; }
    SystemTextField *buyField() const { return m_buyField; }
    SystemTextField *sellField() const { return m_sellField; }

private:
    bool m_swappedValue = false;
    SystemSwitchTile *m_swapped;
    TextController *m_buy;
    TextController *m_sell;
    SystemTextField *m_buyField;
    SystemTextField *m_sellField;
};
