/*
 * Opens a voucher page through the router, waits until it is ready and then drives it with real
 * key presses and mouse clicks. start() builds the application and the window once, reset() puts
 * the server's answers, the sign-in and the base currency back before each test, and tearDown()
 * closes sheets and pages before the application goes. open() and choose() report failure through
 * their return value, so a test must check it before going on. The lookups of the form's frame are
 * templates, as the bodies they are used with differ in type.
 */
#pragma once

// The trade voucher pages opened through their routes against the fake
// server, with the lookups every start-up asks for.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

struct TradePageHarness
{
    std::unique_ptr<TestApp> app;
    // Being a widget by value, it needs a QApplication before the harness is constructed.
    QWidget root;
    std::unique_ptr<QSignalSpy> snackSpy;

    void start()
    {
        app = std::make_unique<TestApp>();
        attachAppRoutes(root, QSize(1000, 900));
        root.show();
        // Must have run before reset(), which connects its spy to the snack bar host.
        Utils::installSnackBarHost(&root);
    }

    void reset()
    {
        // Sheets are closed before the router removes the page that opened them.
        sheet_test::closeAll();
        Router::instance().clear();
        // An empty lookup takes out one that an earlier test installed.
        PermissionGate::setLevelLookup({});
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        // Id 1 is IRR in the currencies served below, so the profile and the lookup agree. It
        // follows signIn(), whose profile it replaces.
        setBaseCurrency(1);
        FakeServer &s = app->server;
        s.setRoute("GET", api("/currencies"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "IRR"}},
                                              QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                              QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}},
                                              QJsonObject{{"id", 32}, {"name", "Lale"}}}));
        // Cash boxes carry their key as aid, unlike the accounts above, which use id.
        s.setRoute("GET", api("/cashes"),
                   FakeReply::json(QJsonArray{QJsonObject{{"aid", 51}, {"name", "Main box"}},
                                              QJsonObject{{"aid", 52}, {"name", "Second box"}}}));
        s.setRoute("GET", api("/default-rates"), FakeReply::json(QJsonArray{}));
        // Every balance search gets the same answer, 150 in currency 2 (USD), whichever account is
        // asked for.
        s.setRoute("POST", api("/trans/search/account-balance"),
                   FakeReply::json(QJsonArray{QJsonObject{
                       {"balances", QJsonArray{QJsonObject{{"currencyId", 2}, {"amount", 150}}}}}}));
        // The wildcard gives every document the same creator.
        s.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void tearDown()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        app.reset();
    }

    static void setBaseCurrency(std::optional<qint64> id)
    {
        const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
        // No id removes the profile as a whole; an id replaces it by one that holds nothing but
        // the base currency.
        if (!id) {
            permissions->profile.reset();
            return;
        }
        UserProfileDto profile;
        profile.baseCurrency = QVariantMap{{"id", *id}, {"symbol", "IRR"}};
        permissions->profile = profile;
    }

    // The page of the route once its start-up has ended; none when it did not.
    template<typename Page = BuySellFormPage>
    Page *open(const QString &route, const QVariantMap &arguments = {})
    {
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        auto *page = qobject_cast<Page *>(Router::instance().currentPage());
        // Ready means that the body exists and the loading display is gone. The null check comes
        // first, because the lambda uses the page.
        if (!page || !QTest::qWaitFor([page] { return page->body() != nullptr && !page->showsLoading(); }))
            return nullptr;
        return page;
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }

    // Counts from the server's last reset, so a test that wants the requests of one step compares
    // the values before and after it.
    int balanceRequests() const { return app->server.count("POST", api("/trans/search/account-balance")); }

    // Picks the row of the select's sheet that reads text.
    static bool choose(SystemSearchSelect *select, const QString &text)
    {
        if (!select)
            return false;
        SearchSelectSheet *sheet = select->openSheet();
        if (!sheet || !QTest::qWaitFor([sheet] { return sheet->isVisible(); }))
            return false;
        for (int i = 0; i < sheet->list()->count(); ++i) {
            QListWidgetItem *item = sheet->list()->item(i);
            // Compares the text as shownText() gives it and takes the first row that matches
            // exactly.
            if (sheet_test::shownText(item->text()) == text) {
                // Clicks the middle of the row in viewport coordinates, so the choice takes the
                // same path as a user's. True means that the row was clicked; a test still has to
                // wait for what follows.
                QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                                  sheet->list()->visualItemRect(item).center());
                return true;
            }
        }
        return false;
    }

    // The frame's Save and Delete of a form body; none while absent.
    template<typename Body>
    static CustomButton *saveButton(Body *body)
    {
        // formActions() depends on Body, so the template keyword is needed for findChild to be
        // parsed as a template.
        return body->formActions()->template findChild<CustomButton *>(QStringLiteral("ccSave"));
    }
    template<typename Body>
    static CustomButton *deleteButton(Body *body)
    {
        return body->formActions()->template findChild<CustomButton *>(QStringLiteral("ccDelete"));
    }
    // The spinner standing in for Save while a save runs.
    template<typename Body>
    static QWidget *savingSpinner(Body *body)
    {
        return body->formActions()->template findChild<ActivityIndicator *>(QStringLiteral("ccSaving"));
    }
    // The frame's Print, offered while a saved voucher is on screen.
    template<typename Body>
    static bool printOffered(Body *body)
    {
        // The button may not exist at all, hence the null check. isVisible() also needs every
        // parent to be shown, which is why start() shows the root.
        return body->printButton() && body->printButton()->isVisible();
    }

    // Types into a field as the user does (the form hears every key).
    static void type(SystemTextField *field, const QString &text)
    {
        field->lineEdit()->setFocus();
        // Selecting everything makes the first key replace the old text instead of adding to it.
        field->lineEdit()->selectAll();
        // Typing an empty text would send no key at all, so the selected text is removed with
        // Delete and the form still hears an edit.
        if (text.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->lineEdit(), text);
    }
};
