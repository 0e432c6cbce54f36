#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_edit_sheet.h"

class SystemSwitchTile;
class SystemTextField;
class TextController;

// The edit of one mapping: multiplier, addend, buy and sell points and the
// ignore flag. Save closes it with the edited row.
class RateCenterEditSheet : public RateFeedEditSheet
{
    Q_OBJECT
public:
    explicit RateCenterEditSheet(QVariantMap row, QWidget *parent = nullptr);

    SystemTextField *multipField() const { return m_fields[0]; }
    SystemTextField *plusField() const { return m_fields[1]; }
    SystemTextField *buyField() const { return m_fields[2]; }
    SystemTextField *sellField() const { return m_fields[3]; }
    SystemSwitchTile *ignoreField() const { return m_ignore; }

private:
    TextController *m_texts[4] = {};
    SystemTextField *m_fields[4] = {};
    bool m_ignoreValue = false;
    SystemSwitchTile *m_ignore;
};
