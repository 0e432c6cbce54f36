/*
 * Keeps one running application, one root window and one message spy for a whole test class.
 * start() has to run once before the first reset(), which works on the application start() made,
 * and tearDown() ends the run. Between them each test gets a cleared router, fresh server routes
 * and a new sign-in from reset(), then reaches its page through open(), which waits until that
 * page can be used. The static helpers act on the widgets with real key and mouse events, so a
 * test goes through the same handlers as a user.
 */
#pragma once

// The order pages opened through their routes against the fake server, with
// the lookups every start-up asks for and a pay request 12 to load.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/orders/common/order_form_body.h"
#include "presentation/pages/orders/common/order_form_controller.h"
#include "presentation/pages/orders/common/order_form_page.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/remittances/remittance_ops_forms.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>

struct OrderPageHarness
{
    std::unique_ptr<TestApp> app;
    // A plain member, so a harness can only be built once a QApplication exists; QTEST_MAIN
    // creates that before the test object holding the harness.
    QWidget root;
    // Null until the first reset() and replaced by each later one, so snacks() tells only of
    // messages since the latest reset.
    std::unique_ptr<QSignalSpy> snackSpy;

    void start()
    {
        app = std::make_unique<TestApp>();
        attachAppRoutes(root, QSize(1200, 900));
        root.show();
        Utils::installSnackBarHost(&root);
    }

    // Undoes the last test from the outside in: open sheets, then pages, then rights, server and
    // session. The routes come last because they are set on the server that was just reset.
    void reset()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        // The lookup is static and would outlive the test that installed it; an empty one keeps
        // denied rights from leaking into the next test.
        PermissionGate::setLevelLookup({});
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        app->plugins.filePicker->nextAnswer.clear();
        app->plugins.shareSheet->calls.clear();
        UserProfileDto profile;
        // Has the same id and symbol as the first row of /currencies below, so the profile and the
        // lookup agree on the base currency.
        profile.baseCurrency = QVariantMap{{"id", 1}, {"symbol", "IRR"}};
        getIt.get<PermissionService>()->profile = profile;
        FakeServer &s = app->server;
        s.setRoute("GET", api("/currencies"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "IRR"}},
                                              QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                              QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
        // The tests expect these ids back from the labels: choosing Karim must give account 44 and
        // Lale 45.
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 44}, {"name", "Karim"}},
                                              QJsonObject{{"id", 45}, {"name", "Lale"}}}));
        s.setRoute("GET", api("/branches/users"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"fullName", "Sara"}},
                                              QJsonObject{{"id", 5}, {"fullName", "Omid"}}}));
        // A cash box has aid and no id, so 51 is the value expected as the chosen box.
        s.setRoute("GET", api("/cashes"), FakeReply::json(QJsonArray{QJsonObject{{"aid", 51}, {"name", "Main box"}}}));
        s.setRoute("GET", api("/banks"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"aid", 21}, {"name", "Dollar bank"},
                                                          {"accountNumber", "D-1"}}}));
        s.setRoute("GET", api("/local-banks"), FakeReply::json(QJsonArray{}));
        s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
        s.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
        s.setRoute("GET", api("/pay-requests/12"), FakeReply::json(order()));
        // Made after the resets above, so a message they might raise is not taken for one of the
        // test.
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    // Pages are closed before the application goes, because root is a member and lives on until
    // the test object is destroyed.
    void tearDown()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        app.reset();
    }

    // Pay request 12 as the server sends it; extra keys replace its own.
    static QJsonObject order(const QJsonObject &extra = {})
    {
        QJsonObject record{{"id", 12},         {"onAccoutAid", 44},   {"cry", 2},
                           {"amount", 1000.0}, {"beneficiary", "Ali"}, {"payStatus", 0},
                           {"date", "2024-03-05T10:00:00"}, {"time", "10:00:00"}, {"doc1", false},
                           {"doc2", false}};
        // insert() overwrites a key already there: order({{"id", 21}}) is this same record with 21
        // in place of 12.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            record.insert(it.key(), it.value());
        return record;
    }

    // The page of the route once its start-up has ended; none when it did not.
    OrderFormPage *open(const QString &route, const QVariant &arguments = QVariantMap())
    {
        // Without arguments the form opens for a new order; {"number": 12} opens that order. Null
        // means a refused route, another kind of page or a start-up that ran out of time, so
        // callers check it first.
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<OrderFormPage *>(Router::instance().currentPage());
        // The body may not exist yet when the route opens. Waiting runs the event loop, which is
        // what lets the start-up replies arrive.
        if (!page || !QTest::qWaitFor([page] { return page->body() != nullptr && !page->showsLoading(); }))
            return nullptr;
        return page;
    }

    // Keeps the order and the repeats, so a test can count how often one message was shown.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }

    // Types into a field as the user does.
    static void type(SystemTextField *field, const QString &text)
    {
        // A field without a line edit is a multi-line one. In both kinds the old text is selected
        // first, so typing replaces it instead of adding to it.
        if (!field->lineEdit()) {
            field->textEdit()->setFocus();
            field->textEdit()->selectAll();
            QTest::keyClicks(field->textEdit(), text);
            return;
        }
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        // Typing an empty string sends no key and would leave the selected text standing; Delete
        // removes it.
        if (text.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->lineEdit(), text);
    }

    // Presses a check row on its box, as the user does.
    static void tick(QCheckBox *box)
    {
        // The row can be wider than the part that reacts to a click, so the style is asked where
        // the box itself is drawn.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }

    // The lines editor of a settlement section, open and loaded.
    static RemittSettlementsSheet *openLines(RemittSettlementsSection *section)
    {
        QTest::mouseClick(section->editButton(), Qt::LeftButton);
        RemittSettlementsSheet *sheet = section->openSheet();
        // The sheet can exist before its lines have arrived; a line added earlier would meet an
        // editor still loading.
        if (!sheet || !QTest::qWaitFor([sheet] { return sheet->isVisible() && !sheet->editor()->loading; }))
            return nullptr;
        return sheet;
    }

    // A field of the editor's current tab.
    template<typename T>
    static T *lineField(RemittSettlementsSheet *sheet, const char *name)
    {
        // Looks only in the current tab, because tabs share object names such as amountField. Call
        // selectTab() first; null means no form or no such field there.
        auto *form = sheet->page(sheet->currentTab())->findChild<RemittOpsForm *>();
        return form ? form->fields()->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    // Adds one line of tab: the amount, and the box or bank or payee it needs.
    static bool addLine(RemittSettlementsSheet *sheet, RemittSettleTab tab, const QString &amount)
    {
        sheet->selectTab(tab);
        auto *amountBox = lineField<QWidget>(sheet, "amountField");
        if (!amountBox)
            return false;
        QLineEdit *edit = amountBox->findChild<QLineEdit *>();
        edit->clear();
        QTest::keyClicks(edit, amount);
        if (tab == RemittSettleTab::cash && !sheet_test::choose(lineField<SystemSearchSelect>(sheet, "cashBoxSelect"), "Main box"))
            return false;
        if (tab == RemittSettleTab::bank
            && !sheet_test::choose(lineField<SystemSearchSelect>(sheet, "bankAccountSelect"), "Dollar bank \u00B7 D-1"))
            return false;
        if (tab == RemittSettleTab::payRequest) {
            // The payee is typed as free text, while the cash box and the bank account are chosen
            // from a list.
            QLineEdit *payee = lineField<QWidget>(sheet, "payeeField")->findChild<QLineEdit *>();
            QTest::keyClicks(payee, QStringLiteral("Omid"));
        }
        // Success is judged by the count rising by exactly one, so a line the editor refuses gives
        // false.
        const int before = sheet->editor()->working.lineCount();
        QTest::mouseClick(sheet->addButton(tab), Qt::LeftButton);
        return sheet->editor()->working.lineCount() == before + 1;
    }
};
