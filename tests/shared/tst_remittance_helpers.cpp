/*
 * Runs the remittance loaders, label helpers, duplicate check and cheque book picker against a
 * fake server, comparing what they return and what they send. A fresh, signed-in TestApp is built
 * before each test or data row and dropped after it, so routes and recorded requests start anew. A
 * test sets its route first, then drives the asynchronous call to its end with TestApp::run, and
 * only then reads the requests. Where a dialog is expected, its answer is registered before the
 * call, because the call can't finish until the dialog closes.
 */
#include "app_language.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/sheets/titled_sheet.h"
#include "test_app.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QTest>

namespace {
// The body is passed as raw text, so a test can write mixed key spellings and numbers in quotes
// just as they would arrive.
FakeReply jsonReply(const char *json, int status = 200)
{
    return FakeReply::raw(json, status, "application/json");
}

using Items = QList<QPair<qint64, QString>>;
// Reduces items to id and label so that QCOMPARE can check a whole list, order included. Other
// fields of LookupItem are not compared.
Items pairs(const QList<LookupItem> &items)
{
    Items out;
    for (const auto &i : items)
        out.append({i.id, i.label});
    return out;
}
} // namespace

Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestRemittanceHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // English as the program sets it, whatever the machine's locale.
        app_language::show(QStringLiteral("en"));
        app = std::make_unique<TestApp>();
        // The search bodies below expect brid 3 though no test passes a branch, so the session has
        // to be in place before a call.
        app->signIn();
    }
    void cleanup() { app.reset(); }

    void defaultRates()
    {
        // The list is wrapped in "data" here and mixes buy_rate with sellRate. The entry with cry
        // 0 is dropped, while cry "3" is accepted as a number, leaving two of three.
        app->server.setRoute("GET", api("/default-rates"), jsonReply(R"({"data":[
            {"cry":2,"aid":0,"sign":1,"buy_rate":"1,250.5","sellRate":71,"midRate":"x","cryName":" USD "},
            {"cry":0,"buyRate":1},{"cry":"3"}]})"));
        const QList<RemittDefaultRate> rates = TestApp::run(RemittScope::loadDefaultRates());
        QCOMPARE(rates.size(), 2);
        // "1,250.5" loses its comma and becomes 1250.5, the unreadable "x" becomes 0, and the name
        // is trimmed.
        QCOMPARE(rates.at(0), (RemittDefaultRate{2, 0, 1, 1250.5, 71, 0, "USD"}));
        // Fields absent from the reply become 0 or empty text instead of causing the entry to be
        // skipped.
        QCOMPARE(rates.at(1), (RemittDefaultRate{3, 0, 0, 0, 0, 0, ""}));
    }

    void cashes()
    {
        app->server.setRoute("GET", api("/cashes"), jsonReply(R"([
            {"aid":7,"name":""},{"id":0,"name":"Zero"},{"id":5,"detailName":"Drawer"},{"aid":"8","name":" Main "}])"));
        // The id may come from aid or id, as a number or as text, and an id of 0 drops the entry.
        // An empty name falls back to the id, so 7 is labelled "7", and detailName serves when
        // there is no name.
        QCOMPARE(pairs(TestApp::run(RemittScope::loadCashes())), (Items{{7, "7"}, {5, "Drawer"}, {8, "Main"}}));
    }

    void banks_data()
    {
        QTest::addColumn<std::optional<qint64>>("cry");
        QTest::addColumn<QString>("query");
        // An unset currency must leave the query string empty, not send a cryId of 0.
        QTest::newRow("any currency") << std::optional<qint64>() << "";
        QTest::newRow("one currency") << std::optional<qint64>(3) << "cryId=3";
    }
    void banks()
    {
        QFETCH(std::optional<qint64>, cry);
        QFETCH(QString, query);
        app->server.setRoute("GET", api("/banks"), jsonReply(R"([
            {"id":4,"aid":0,"name":"Melli","accountNumber":""},
            {"id":5,"aid":21,"name":"Saderat","accountNumber":"99-1"},
            {"id":0,"aid":0,"name":"None"},
            {"id":6,"aid":0,"name":"","accountNumber":""}])"));
        // A nonzero aid wins over id, so the second bank becomes 21, not 5; with aid 0 the id is
        // used, and with both 0 the bank is dropped. The account number joins the label only when
        // it isn't empty.
        QCOMPARE(pairs(TestApp::run(RemittScope::loadBanks(cry))),
                 (Items{{4, "Melli"}, {21, "Saderat · 99-1"}, {6, "6"}}));
        const auto asked = app->server.requests("GET", api("/banks"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.toString(), query);
    }

    void openRemittances_data()
    {
        QTest::addColumn<std::optional<qint64>>("cry");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject base{{"brid", 3}, {"currentPeriod", true}, {"payStatus", 0}};
        // An id of 0 counts as no filter, so this row must send the same body as an unset id
        // would.
        QTest::newRow("no filter, id 0") << std::optional<qint64>() << std::optional<qint64>(0) << base;
        QJsonObject both = base;
        both.insert("cry", 2);
        both.insert("id", 12);
        QTest::newRow("currency and id") << std::optional<qint64>(2) << std::optional<qint64>(12) << both;
    }
    void openRemittances()
    {
        QFETCH(std::optional<qint64>, cry);
        QFETCH(std::optional<qint64>, id);
        QFETCH(QJsonObject, body);
        app->server.setRoute("POST", api("/remitt-receives/search"), jsonReply(R"({"rows":[{"id":12,"pay_status":0}]})"));
        const QList<QVariantMap> rows = TestApp::run(RemittScope::searchOpenRemittReceives(cry, id));
        QCOMPARE(rows.size(), 1);
        // The reply spells the key pay_status; rows come back with camelCase keys, which callers
        // can rely on.
        QVERIFY(rows.first().contains("payStatus"));
        const auto asked = app->server.requests("POST", api("/remitt-receives/search"));
        QCOMPARE(asked.size(), 1);
        // The whole object is compared, so a filter sent when it shouldn't be fails as surely as a
        // missing one.
        QCOMPARE(asked.first().json().toObject(), body);
    }

    void failedLoadsAreEmpty()
    {
        // The wildcards answer every method and path under the API with a 500. The loaders turn
        // that into an empty list, so a caller can't tell a failure from having no records.
        app->server.setRoute("*", api("/*"), jsonReply(R"({"message":"down"})", 500));
        QVERIFY(TestApp::run(RemittScope::loadDefaultRates()).isEmpty());
        QVERIFY(TestApp::run(RemittScope::loadCashes()).isEmpty());
        QVERIFY(TestApp::run(RemittScope::loadBanks(1)).isEmpty());
        QVERIFY(TestApp::run(RemittScope::searchOpenRemittReceives(1)).isEmpty());
    }

    void lookupsAndLabels()
    {
        const QList<LookupItem> items{{.id = 1, .label = "USD"}, {.id = 2, .label = "EUR"}};
        QCOMPARE(RemittScope::findLookup(items, 2)->label, QStringLiteral("EUR"));
        // The result tests as false both for an unset id and for one that isn't in the list, so it
        // has to be checked before it is dereferenced.
        QVERIFY(!RemittScope::findLookup(items, std::nullopt));
        QVERIFY(!RemittScope::findLookup(items, 5));
        QCOMPARE(RemittScope::currencySymbol(items, 1), QStringLiteral("USD"));
        // Id 0 means no currency and shows a dash, whereas an unknown id such as 9 shows its own
        // number. remPayTypeLabel falls back to the number in the same way.
        QCOMPARE(RemittScope::currencySymbol(items, 0), QStringLiteral("—"));
        QCOMPARE(RemittScope::currencySymbol(items, 9), QStringLiteral("9"));
        const AppLocalizations &t = AppLocalizations::of();
        QCOMPARE(remPayTypeLabel(t, 7), t.remPayTypeMixed());
        QCOMPARE(remPayTypeLabel(t, 5), t.remPayTypePayRequest());
        QCOMPARE(remPayTypeLabel(t, 9), QStringLiteral("9"));
    }

    void duplicateCheck_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<std::optional<qint64>>("docId");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("answer");
        // This hit is the voucher being edited: its id, sent as text, is 40 and its regType is the
        // 6 that duplicateCheck() passes. Both must match for the hit to be ignored.
        const FakeReply selfHit = jsonReply(R"([{"docId":"40","regType":6}])");
        // A number that is blank once trimmed is let through without asking the server.
        QTest::newRow("blank number") << "   " << selfHit << std::optional<qint64>(40) << 0 << false << true;
        QTest::newRow("no hits") << "T1" << jsonReply("[]") << std::optional<qint64>() << 1 << false << true;
        QTest::newRow("only the voucher itself") << " T1 " << selfHit << std::optional<qint64>(40) << 1 << false
                                                 << true;
        // The id matches but regType 9 isn't 6, so this is another document and the user has to
        // confirm.
        QTest::newRow("same id, other type, confirmed")
            << "T1" << jsonReply(R"([{"docId":40,"regType":9}])") << std::optional<qint64>(40) << 1 << true << true;
        // Without a document id no hit can be the voucher itself, so the same reply now opens the
        // dialog.
        QTest::newRow("new voucher, a hit, cancelled") << "T1" << selfHit << std::optional<qint64>() << 1 << true
                                                       << false;
        QTest::newRow("failed search lets the save go on")
            << "T1" << jsonReply(R"({"message":"x"})", 500) << std::optional<qint64>() << 1 << false << true;
    }
    void duplicateCheck()
    {
        QFETCH(QString, number);
        QFETCH(FakeReply, reply);
        QFETCH(std::optional<qint64>, docId);
        QFETCH(int, requests);
        QFETCH(bool, dialog);
        QFETCH(bool, answer);
        app->server.setRoute("POST", api("/account-transfer-orders/search/numbers"), reply);
        bool seen = false;
        if (dialog) {
            // The handler is set up before the call because the check waits for the user's click.
            // It may capture locals by reference, since run() returns before they go out of scope.
            dialog_answer::whenShown<ConfirmDialog>(
                [answer, &seen](ConfirmDialog *d) {
                    seen = true;
                    QCOMPARE(d->findChild<QLabel *>("confirmTitle")->text(), AppLocalizations::of().tfDuplicateTxn());
                    // The answer column is both the button to press and the result expected from
                    // it.
                    QTest::mouseClick(answer ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
                });
        }
        const bool result =
            TestApp::run(TransfersChrome::confirmIfDuplicateTxn(AppLocalizations::of(), number, docId, 6));
        QCOMPARE(result, answer);
        // Shows that the question really was asked; otherwise a true returned without a dialog
        // would pass the confirmed row.
        QCOMPARE(seen, dialog);
        const auto asked = app->server.requests("POST", api("/account-transfer-orders/search/numbers"));
        // With 1 expected, one or two requests pass; with 0, both bounds are 0 and none is
        // allowed.
        QVERIFY(asked.size() >= requests && asked.size() <= requests * 2);
        // Guards first(), which needs a non-empty list. The body holds the trimmed number, so " T1
        // " is searched as "T1".
        if (requests)
            QCOMPARE(asked.first().json().toObject(), (QJsonObject{{"transactionNumber", "T1"}}));
    }

    void chequeBookPicker()
    {
        // The first book has no name and is listed by its id; the second gives its name under a
        // snake_case key.
        app->server.setRoute("POST", api("/cheque-books/search"), jsonReply(R"([
            {"id":3,"name":""},{"id":4,"cheque_book_name":"Book B"}])"));
        bool seen = false;
        QStringList shown;
        dialog_answer::whenShown<TitledSheet>(
            [&shown, &seen](TitledSheet *sheet) {
                seen = true;
                auto *list = sheet->findChild<RecordListArea *>();
                // Titles are collected while the sheet is open, since the list belongs to it and
                // the click below ends the choice.
                for (int row = 0; row < list->cards()->rowCount(); ++row)
                    shown << list->cards()->card(row).title;
                QListView *view = list->view();
                const QRect second = view->visualRect(list->cards()->index(1));
                // Item views take mouse input on their viewport, and visualRect() uses the
                // viewport's coordinates. Clicking the second row shows that the choice follows
                // the click and isn't just the first entry.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
            });
        const std::optional<QVariantMap> chosen = TestApp::run(RemittChrome::pickChequeBook(AppLocalizations::of()));
        QVERIFY(seen);
        QCOMPARE(shown, (QStringList{"3", "Book B"}));
        QVERIFY(chosen);
        QCOMPARE(chosen->value("id").toInt(), 4);
        QCOMPARE(app->server.requests("POST", api("/cheque-books/search")).first().json().toObject(),
                 (QJsonObject{{"brid", 3}}));
    }

    void chequeBookPickerShowsTheError()
    {
        app->server.setRoute("POST", api("/cheque-books/search"), jsonReply(R"({"message":"No books today"})", 400));
        bool seen = false;
        QString error;
        dialog_answer::whenShown<TitledSheet>(
            [&error, &seen](TitledSheet *sheet) {
                seen = true;
                // The text is copied before Escape closes the sheet that owns the label. Closing
                // it that way gives an empty result, the same as choosing nothing.
                error = sheet->findChild<RecordListArea *>()->errorLabel()->text();
                QTest::keyClick(sheet, Qt::Key_Escape);
            });
        const auto chosen = TestApp::run(RemittChrome::pickChequeBook(AppLocalizations::of()));
        QVERIFY(seen);
        QVERIFY(!chosen);
        QCOMPARE(error, QStringLiteral("No books today"));
    }

private:
    std::unique_ptr<TestApp> app;
};

QTEST_MAIN(TestRemittanceHelpers)
#include "tst_remittance_helpers.moc"
