#pragma once

// What the bank voucher form tests set up alike: the form fixture of the
// cheque forms (app, fake server, snack log, fixed clock), the lookups every
// bank form loads, and pressing the form's own buttons.

#include "../cash_cheque/cc_form_fixture.h"

#include "presentation/pages/banks/common/bank_voucher_page.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace bank_test {
using namespace cc_test;

// Two currencies, two ledger accounts and two bank accounts (the second in currency 5).
inline void serveBankLookups(FakeServer &server)
{
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "AED"}},
                                               QJsonObject{{"id", 5}, {"symbol", "USD"}}}));
    server.setRoute("GET", api(QStringLiteral("/ac-tables")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1001}, {"name", "Ali"}},
                                               QJsonObject{{"id", 2002}, {"name", "Sara"}}}));
    server.setRoute("GET", api(QStringLiteral("/banks")),
                    FakeReply::json(QJsonArray{
                        QJsonObject{{"id", 4}, {"aid", 31}, {"name", "Main"}, {"accountNumber", "0012"}, {"currency", 0}},
                        QJsonObject{{"id", 6}, {"aid", 32}, {"name", "Dollar"}, {"accountNumber", "0099"}, {"currency", 5}}}));
    // No transaction number is booked twice unless a case says so.
    server.setRoute("POST", api(QStringLiteral("/account-transfer-orders/search/numbers")), FakeReply::json(QJsonArray{}));
}

inline void pressSave(BankVoucherPage *page)
{
    auto *save = page->formActions()->findChild<CustomButton *>(QStringLiteral("ccSave"));
    QVERIFY(save);
    QVERIFY(save->isVisible());
    QTest::mouseClick(save->button(), Qt::LeftButton);
}

// Moves the dropdown to the item that reads text with the keyboard.
inline bool chooseItem(SystemDropdown *dropdown, const QString &text)
{
    const int index = dropdown->comboBox()->findText(text);
    if (index < 0)
        return false;
    dropdown->comboBox()->setFocus();
    while (dropdown->comboBox()->currentIndex() != index) {
        const int before = dropdown->comboBox()->currentIndex();
        QTest::keyClick(dropdown->comboBox(), before < index ? Qt::Key_Down : Qt::Key_Up);
        if (dropdown->comboBox()->currentIndex() == before)
            return false;
    }
    return true;
}
} // namespace bank_test
