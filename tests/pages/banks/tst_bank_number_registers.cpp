// The two registers of the vouchers' bank transaction numbers through their
// routes, against the fake server: filters, cards, the confirm and ignore
// toggles, opening a row's voucher and the confirmations' export.

#include "bank_register_fixture.h"
#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_page.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

namespace {
// The two search paths differ only in the order of their last two parts: search/numbers serves the
// transaction numbers page, numbers/search the confirmations page. Swapping them would feed the
// wrong page.
const QString kNumbers = QStringLiteral("/account-transfer-orders/search/numbers");
const QString kConfirmations = QStringLiteral("/account-transfer-orders/numbers/search");

// Takes the id of the row itself, not that of the voucher it opens. Both pages confirm through
// this path.
QString okeyPath(int id)
{
    return QStringLiteral("/account-transfer-orders/numbers/%1/okey").arg(id);
}

QString ignorePath(int id)
{
    return QStringLiteral("/account-transfer-orders/numbers/%1/ignore").arg(id);
}
} // namespace

// A case serves its rows, opens a page by its route and lets the page run its first search. It
// then presses buttons at the places the list reports, answers the question through
// answerReading() and checks the recorded PATCH, the snack and whether the search ran again. The
// fixture f is started once and reset before each case; rows must be served before open(), since
// opening already searches.
class TstBankNumberRegisters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { f.finish(); }

    void numbersFirstSearchAndBanks();
    void numbersSummaryOfACodeOfSpaces();
    void numbersCards();
    void confirmToggle_data();
    void confirmToggle();
    void ignoreToggleTakesIgnoringBack();
    void rowWithoutIdOnlyOpens_data();
    void rowWithoutIdOnlyOpens();
    void openingARowByItsType_data();
    void openingARowByItsType();
    void failedToggleKeepsTheList();

    void confirmationsFirstSearch();
    void confirmationsFilters();
    void confirmationsToggleAndOpen();
    void confirmationsExport();
    void confirmationsEmptyAnswer();
    void firstDayOfTheMonth();

private:
    template<typename Page>
    Page *open(const QString &route)
    {
        // Callers check the pointer before using it. The page's first search has been sent by the
        // time this returns, which is why cases read f.lastBody() straight after it.
        return f.open<Page>(route);
    }
    void serve(const QString &path, const QJsonArray &rows)
    {
        // Replaces the empty list that init() set for this path, and stays the answer to each
        // later search in the case.
        f.h.app->server.setRoute("POST", api(path), FakeReply::json(rows));
    }
    BottomSheet *openFilters(BankRegisterPage *page)
    {
        BottomSheet *sheet = page->filterToolbar()->openSheet();
        // Gives null both when no sheet opens and when it does not become visible in time, so one
        // QVERIFY by the caller covers the two.
        return sheet && QTest::qWaitFor([sheet] { return sheet->isVisible(); }) ? sheet : nullptr;
    }
    bool pressShow(BankRegisterPage *page, const QString &path)
    {
        // Counted before the click, since opening the page has already searched once. The wait is
        // for exactly one more request: from 1 to 2 for the first press.
        const int before = f.h.app->server.count("POST", api(path));
        // The sheet's Show while the sheet is open, else the bar's.
        FilterToolbar *bar = page->filterToolbar();
        ShowButton *show = bar->sheet() && bar->sheetShowButton() ? bar->sheetShowButton() : bar->showButton();
        QTest::mouseClick(show->button(), Qt::LeftButton);
        return QTest::qWaitFor([this, path, before] { return f.h.app->server.count("POST", api(path)) == before + 1; });
    }
    // Answers the next question, keeping its texts.
    void answerReading(bool yes)
    {
        // Drops the texts of an earlier question, so that a case asking twice can't match the old
        // ones.
        m_question.clear();
        // Call this before the press that raises the question. The timer runs when events are next
        // handled, waits for the dialog, reads its labels and only then clicks. If no dialog
        // appears, nothing is clicked and m_question stays empty, which the cases can check.
        QTimer::singleShot(0, [this, yes] {
            if (ConfirmDialog *dialog = sheet_test::waitFor<ConfirmDialog>()) {
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    m_question << label->text();
                QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
            }
        });
    }
    void pressButton(BankRegisterPage *page, int row, const QString &id)
    {
        RecordListArea *list = page->listArea();
        // The card buttons are reached by their place in the view, not as widgets, so the click
        // goes to the viewport at the centre of the button's rectangle. Callers wait for the cards
        // to show first, since the rectangle depends on them.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->buttonRect(row, id).center());
    }

    BankRegisterFixture f;
    // Label texts of the last question, filled by answerReading() before it answers.
    QStringList m_question;
};

void TstBankNumberRegisters::initTestCase()
{
    // Voucher routes that rows may lead to. The cases read the routes opened, and their arguments,
    // from f.opened and f.openedArgs.
    f.start({BanksRoutes::bankDeposit, BanksRoutes::bankPay, BanksRoutes::bankInter, TransfersRoutes::transferToAccount,
             TransfersRoutes::transferPayForUs, BanksRoutes::bankTransferRequest});
}

void TstBankNumberRegisters::init()
{
    f.reset();
    // Both searches get an empty answer by default, so a case that serves no rows still opens its
    // page on a completed search.
    serve(kNumbers, QJsonArray{});
    serve(kConfirmations, QJsonArray{});
}

void TstBankNumberRegisters::cleanup()
{
    f.tidy();
    // firstDayOfTheMonth() moves the clock to June. Setting it again here, where it also runs
    // after a failed case, keeps that date out of the cases that expect May.
    fixed_clock::set();
}

void TstBankNumberRegisters::numbersFirstSearchAndBanks()
{
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    // Whole objects are compared, so this also proves that no bank key is sent while no bank is
    // chosen.
    QCOMPARE(f.lastBody(kNumbers), (QJsonObject{{"transactionNumber", ""}, {"includeIgnored", false}}));
    QCOMPARE(page->filterToolbar()->summary(), QStringLiteral("Filters"));
    QVERIFY(!page->moreButton());
    QVERIFY(!page->createGate());

    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    QVERIFY(sheet_test::choose(sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankNumbersFromBank")),
                               QStringLiteral("Kabul Bank (0042)")));
    // This bank is found by its number alone, the other one by its full label.
    QVERIFY(sheet_test::choose(sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankNumbersToBank")),
                               QStringLiteral("0043")));
    auto *code = sheet->findChild<SystemTextField *>(QStringLiteral("bankNumbersTrackingCode"));
    QVERIFY(code);
    QTest::keyClicks(code->lineEdit(), QStringLiteral(" TX-9 "));
    QVERIFY(pressShow(page, kNumbers));
    // The code is sent without its spaces, the source bank as creditAid 54 and the destination
    // bank as debitAid 55.
    QCOMPARE(f.lastBody(kNumbers), (QJsonObject{{"transactionNumber", "TX-9"}, {"includeIgnored", false},
                                                {"creditAid", 54}, {"debitAid", 55}}));
    // The summary names the tracking code only, although two banks are set as well.
    QTRY_COMPARE(page->filterToolbar()->summary(), QStringLiteral("Tracking code: TX-9"));
}

void TstBankNumberRegisters::numbersSummaryOfACodeOfSpaces()
{
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    // Three spaces count as no code: the summary falls back to "Filters" and the search sends an
    // empty string. The sheet was not opened here, so pressShow() uses the bar's own button.
    page->controller()->trackingCodeController()->setText(QStringLiteral("   "));
    QCOMPARE(page->controller()->filterSummary(), QStringLiteral("Filters"));
    QVERIFY(pressShow(page, kNumbers));
    QCOMPARE(f.lastBody(kNumbers).value("transactionNumber"), QJsonValue(""));
}

void TstBankNumberRegisters::numbersCards()
{
    // The first row mixes the forms a value can take. A transNo of one space counts as blank, so
    // the title comes from transactionNumber; ignored is the text "1" and still counts as set; the
    // amount is text that already has its separators. The second row has only an id and shows what
    // the card does without the rest.
    serve(kNumbers, QJsonArray{QJsonObject{{"id", 9}, {"transNo", " "}, {"transactionNumber", "TX-1"},
                                           {"dateTime", "2024-05-02T10:00:00"}, {"regType", 12},
                                           {"creditDetailName", "Kabul Bank"}, {"amount", "1,500.75"},
                                           {"crySymbol", "USD"}, {"okey", 1}, {"ignored", "1"}},
                               QJsonObject{{"id", 10}}});
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    const RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("TX-1"));
    // The expected date goes through the same calendar formatting as the card, so the case does
    // not depend on the calendar in use.
    QCOMPARE(card.subtitle, CalendarPrefs::displayApiDate(QStringLiteral("2024-05-02")));
    QStringList lines;
    for (const RecordCardLine &line : card.lines)
        lines << line.label + QLatin1Char('=') + line.value;
    // No name of the destination bank is in the row, so its line stays on the card with a dash
    // instead of being dropped.
    QCOMPARE(lines, (QStringList{"Registration type=Account transfer", "From bank=Kabul Bank", "To bank=\u2014",
                                 "Amount=1,500.75 USD"}));
    // value() gives an empty item when the index is out of range, so a missing chip fails the
    // compare instead of breaking the access.
    QCOMPARE(card.chips.value(0).text, QStringLiteral("Ignore"));
    QStringList buttons;
    for (const RecordCardButton &button : card.buttons)
        buttons << button.id + QLatin1Char(':') + button.tooltip;
    // The tooltips name what a press would do, not the present state: an ignored and confirmed row
    // offers to undo both.
    QCOMPARE(buttons, (QStringList{"open:Open document", "ignore:Undo ignore", "okey:Remove confirmation"}));
    QCOMPARE(card.buttons.value(2).tone, CardTone::positive);
    const RecordCard plain = page->cards()->card(1);
    QCOMPARE(plain.title, QStringLiteral("\u2014"));
    QVERIFY(plain.chips.isEmpty());
    QCOMPARE(plain.buttons.value(1).tooltip, QStringLiteral("Ignore"));
    QCOMPARE(plain.buttons.value(2).tooltip, QStringLiteral("Confirm transaction"));
    QCOMPARE(plain.buttons.value(2).tone, CardTone::muted);
}

void TstBankNumberRegisters::confirmToggle_data()
{
    QTest::addColumn<QJsonValue>("okey");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("done");
    // Only 1 counts as confirmed. With 0, 2 or no value at all the row is unconfirmed, so the
    // press asks about posting the entry and sends 1; from 1 it asks about removal and sends 0.
    QTest::newRow("confirmed") << QJsonValue(1) << "Remove confirmation" << 0 << "Marked as Not OK";
    QTest::newRow("0") << QJsonValue(0) << "Post accounting entry for this transaction?" << 1 << "Marked as OK";
    QTest::newRow("2") << QJsonValue(2) << "Post accounting entry for this transaction?" << 1 << "Marked as OK";
    QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << "Post accounting entry for this transaction?" << 1
                          << "Marked as OK";
}

void TstBankNumberRegisters::confirmToggle()
{
    QFETCH(QJsonValue, okey);
    QFETCH(QString, question);
    QFETCH(int, sent);
    QFETCH(QString, done);
    QJsonObject row{{"id", 9}, {"transNo", "TX-1"}};
    // The "none" row must have no okey key at all, which is a different answer from a key holding
    // 0 or null.
    if (!okey.isUndefined())
        row.insert("okey", okey);
    serve(kNumbers, QJsonArray{row});
    FakeServer &server = f.h.app->server;
    server.setRoute("PATCH", api(okeyPath(9)), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    // The button's place can be asked for only once the cards are on show.
    QTRY_VERIFY(page->listArea()->isShowingCards());
    answerReading(true);
    pressButton(page, 0, QStringLiteral("okey"));
    QTRY_COMPARE(server.count("PATCH", api(okeyPath(9))), 1);
    QVERIFY2(m_question.contains(question), qPrintable(m_question.join(QLatin1Char('|'))));
    // The body carries the new state itself, not a request to flip it, so it must be the opposite
    // of what the row showed.
    QCOMPARE(server.requests("PATCH", api(okeyPath(9))).last().json().toObject(), (QJsonObject{{"okey", sent}}));
    QTRY_VERIFY(f.h.snacks().contains(done));
    // One search came from opening the page; the second shows that a successful toggle loads the
    // list again.
    QTRY_COMPARE(server.count("POST", api(kNumbers)), 2);
}

void TstBankNumberRegisters::ignoreToggleTakesIgnoringBack()
{
    serve(kNumbers, QJsonArray{QJsonObject{{"id", 9}, {"ignored", "1"}}});
    FakeServer &server = f.h.app->server;
    server.setRoute("PATCH", api(ignorePath(9)), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    // A refusal sends nothing.
    answerReading(false);
    pressButton(page, 0, QStringLiteral("ignore"));
    // Waiting for the question's texts proves the dialog did appear. Without this, the count of 0
    // below would also pass if the press had missed the button.
    QTRY_VERIFY(!m_question.isEmpty());
    QVERIFY(eventBarrier());
    QCOMPARE(server.count("PATCH", api(ignorePath(9))), 0);
    answerReading(true);
    pressButton(page, 0, QStringLiteral("ignore"));
    QTRY_COMPARE(server.count("PATCH", api(ignorePath(9))), 1);
    QVERIFY(m_question.contains(QStringLiteral("Undo ignore")));
    // Ignoring is sent as a boolean, unlike okey, which goes as a number. The row's "1" turns into
    // false.
    QCOMPARE(server.requests("PATCH", api(ignorePath(9))).last().json().toObject(), (QJsonObject{{"ignored", false}}));
    QTRY_VERIFY(f.h.snacks().contains(QStringLiteral("Marked as OK")));
    QTRY_COMPARE(server.count("POST", api(kNumbers)), 2);
}

void TstBankNumberRegisters::rowWithoutIdOnlyOpens_data()
{
    QTest::addColumn<QJsonObject>("row");
    // A missing id and an id of 0 are treated alike: neither can be put in a PATCH path.
    QTest::newRow("no id") << QJsonObject{{"docId", 15}, {"regType", 9}};
    QTest::newRow("id 0") << QJsonObject{{"id", 0}, {"docId", 15}, {"regType", 9}};
}

void TstBankNumberRegisters::rowWithoutIdOnlyOpens()
{
    QFETCH(QJsonObject, row);
    serve(kNumbers, QJsonArray{row});
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    // Both toggles are pressed without an answer prepared, since no question may come up.
    pressButton(page, 0, QStringLiteral("okey"));
    pressButton(page, 0, QStringLiteral("ignore"));
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    // The search must be among the requests, or the loop below would run over nothing and prove
    // nothing.
    QCOMPARE(f.h.app->server.requests().size() > 0, true);
    for (const RecordedRequest &request : f.h.app->server.requests())
        QVERIFY(request.method != "PATCH");
    // The row can still be opened, because that depends on docId and regType and not on the
    // missing id. Type 9 leads to the bank pay page.
    RecordListArea *list = page->listArea();
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
    QTRY_COMPARE(f.opened, QStringList{BanksRoutes::bankPay});
}

void TstBankNumberRegisters::openingARowByItsType_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    // The voucher is opened with docId 15, not with the row's own id 9; the two differ so that a
    // mix-up shows.
    QTest::newRow("bank pay") << QJsonObject{{"id", 9}, {"docId", 15}, {"regType", 9}} << BanksRoutes::bankPay
                              << QVariantMap{{"number", 15}};
    // Type 17 has no page to open from here. The empty route tells the test to expect the message
    // instead.
    QTest::newRow("journal") << QJsonObject{{"id", 9}, {"docId", 15}, {"regType", 17}} << QString() << QVariantMap();
}

void TstBankNumberRegisters::openingARowByItsType()
{
    QFETCH(QJsonObject, row);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    serve(kNumbers, QJsonArray{row});
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    pressButton(page, 0, QStringLiteral("open"));
    if (route.isEmpty()) {
        // The row must say why nothing opened, and no route may have been entered.
        QTRY_VERIFY(f.h.snacks().contains(AppLocalizations::of().dcDetailsUnsupported()));
        QVERIFY(f.opened.isEmpty());
        return;
    }
    QTRY_COMPARE(f.opened, QStringList{route});
    QCOMPARE(f.openedArgs.value(0), arguments);
    // Opening a voucher does not search again when it closes.
    QVERIFY(Router::instance().back());
    // Lets a search started by the return go out before the count is read; it must still be the
    // single one from opening the page.
    QVERIFY(eventBarrier());
    QCOMPARE(f.h.app->server.count("POST", api(kNumbers)), 1);
}

void TstBankNumberRegisters::failedToggleKeepsTheList()
{
    serve(kNumbers, QJsonArray{QJsonObject{{"id", 9}, {"okey", 0}}});
    FakeServer &server = f.h.app->server;
    // A 409 with a message in its body: the user is shown the server's own words, not a general
    // error.
    server.setRoute("PATCH", api(okeyPath(9)), FakeReply::json(QJsonObject{{"message", "Period closed"}}, 409));
    auto *page = open<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    answerReading(true);
    pressButton(page, 0, QStringLiteral("okey"));
    QTRY_VERIFY(f.h.snacks().contains(QStringLiteral("Period closed")));
    QVERIFY(eventBarrier());
    // Still the one search from opening: a failed toggle neither loads the list again nor drops
    // the row.
    QCOMPARE(server.count("POST", api(kNumbers)), 1);
    QCOMPARE(page->controller()->rows().size(), 1);
}

void TstBankNumberRegisters::confirmationsFirstSearch()
{
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    // Without any choice the range runs from the first day of the month to the current day, and
    // status 0 is the one the summary calls "Not OK".
    QCOMPARE(f.lastBody(kConfirmations),
             (QJsonObject{{"status", 0}, {"fromDate", "2024-05-01"}, {"toDate", "2024-05-10"}}));
    QCOMPARE(page->filterToolbar()->summary(), QStringLiteral("Not OK"));
    // This page has the menu that holds the export; the transaction numbers page has none.
    QVERIFY(page->moreButton());
    QVERIFY(!page->createGate());
}

void TstBankNumberRegisters::confirmationsFilters()
{
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    auto *number = sheet->findChild<SystemTextField *>(QStringLiteral("bankConfirmationsNumber"));
    QVERIFY(number);
    // The spaces are typed to show that the number is sent trimmed, as "12".
    QTest::keyClicks(number->lineEdit(), QStringLiteral(" 12 "));
    QVERIFY(sheet_test::choose(sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankConfirmationsRegType")),
                               QStringLiteral("Transfer order (pay for us)")));
    QVERIFY(sheet_test::choose(sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankConfirmationsAccount")),
                               QStringLiteral("Ali (C1)")));
    QVERIFY(sheet_test::choose(sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankConfirmationsCurrency")),
                               QStringLiteral("EUR")));
    QVERIFY(sheet_test::chooseByKeys(sheet, QStringLiteral("Status"), QStringLiteral("All")));
    QVERIFY(pressShow(page, kConfirmations));
    // The register type goes out as a list even for one choice, here 30. "All" is sent as status 2
    // instead of leaving the key out, and the dates keep their defaults since they were not
    // touched.
    QCOMPARE(f.lastBody(kConfirmations),
             (QJsonObject{{"status", 2}, {"fromDate", "2024-05-01"}, {"toDate", "2024-05-10"},
                          {"transactionNumber", "12"}, {"regTypes", QJsonArray{30}}, {"aid", 501}, {"cry", 2}}));
    // Only the status reaches the summary, although a number, a type, an account and a currency
    // are set too.
    QTRY_COMPARE(page->filterToolbar()->summary(), QStringLiteral("All"));
}

void TstBankNumberRegisters::confirmationsToggleAndOpen()
{
    // Rows of this register name their voucher by regId, where the other register uses docId. Type
    // 6 leads to the bank deposit page.
    serve(kConfirmations, QJsonArray{QJsonObject{{"id", 9}, {"okey", 1}, {"regId", 41}, {"regType", 6}}});
    FakeServer &server = f.h.app->server;
    server.setRoute("PATCH", api(okeyPath(9)), FakeReply::json(QJsonObject{{"ok", true}}));
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->isShowingCards());
    QStringList buttons;
    for (const RecordCardButton &button : page->cards()->card(0).buttons)
        buttons << button.id;
    // No ignore button here: confirmations can only be opened, confirmed or taken back.
    QCOMPARE(buttons, (QStringList{"open", "okey"}));
    answerReading(true);
    pressButton(page, 0, QStringLiteral("okey"));
    QTRY_COMPARE(server.count("PATCH", api(okeyPath(9))), 1);
    QCOMPARE(server.requests("PATCH", api(okeyPath(9))).last().json().toObject(), (QJsonObject{{"okey", 0}}));
    QTRY_VERIFY(f.h.snacks().contains(QStringLiteral("Marked as Not OK")));
    QTRY_COMPARE(server.count("POST", api(kConfirmations)), 2);
    // The toggle started a second search. Waiting for its end makes the click land on the cards it
    // leaves, not on a list about to be replaced.
    QTRY_VERIFY(!page->controller()->searching());
    RecordListArea *list = page->listArea();
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
    QTRY_COMPARE(f.opened, QStringList{BanksRoutes::bankDeposit});
    QCOMPARE(f.openedArgs.value(0), (QVariantMap{{"number", 41}}));
}

void TstBankNumberRegisters::confirmationsExport()
{
    const QString path = QStringLiteral("/exports/bank-confirmations");
    // The content is a mere two letters, since the case checks the request and the file's name and
    // never reads the file.
    f.h.app->server.setRoute("POST", api(path), FakeReply::raw("PK", 200, "application/octet-stream"));
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    // Set without pressing Show: the body below still has type 74, so the export takes the filters
    // as they stand and not those of the last search.
    page->controller()->setRegType(74);
    QVERIFY(sheet_test::pressMenuItem(page->moreButton(), QStringLiteral("xlsx")));
    // The share sheet is called after the file has come back, so from here on the export request
    // is sure to be recorded.
    QTRY_COMPARE(f.h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest sent = f.h.app->server.requests("POST", api(path)).last();
    QCOMPARE(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("0"));
    QCOMPARE(sent.json().toObject(), (QJsonObject{{"status", 0}, {"fromDate", "2024-05-01"}, {"toDate", "2024-05-10"},
                                                  {"regTypes", QJsonArray{74}}}));
    // The digits in the name change from run to run, so only their presence is matched, between
    // the fixed start and the extension.
    const QString name = QFileInfo(f.h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^bank_confirmations_\\d+\\.xlsx$")).match(name).hasMatch(),
             qPrintable(name));
}

void TstBankNumberRegisters::confirmationsEmptyAnswer()
{
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->emptyLabel()->isVisible());
    QCOMPARE(list->emptyLabel()->text(), QStringLiteral("No items found"));
    // The action button may be absent or merely hidden; either way the empty list offers nothing
    // to create.
    QVERIFY(!list->emptyActionButton() || !list->emptyActionButton()->isVisible());
    // The filters have to stay usable on an empty list, or there would be no way to widen the
    // search; the press at the end proves that one goes out.
    QVERIFY(page->filterToolbar()->isVisible());
    QVERIFY(page->filterToolbar()->showButton()->isEnabled());
    QVERIFY(pressShow(page, kConfirmations));
}

void TstBankNumberRegisters::firstDayOfTheMonth()
{
    // Set before the page opens, because the default range is worked out then. On the first of
    // June both ends of the range fall on the same day, 2024-06-01.
    fixed_clock::set(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    auto *page = open<BankConfirmationsPage>(BanksRoutes::bankConfirmations);
    QVERIFY(page);
    const QJsonObject body = f.lastBody(kConfirmations);
    QCOMPARE(body.value("fromDate").toString(), QStringLiteral("2024-06-01"));
    QCOMPARE(body.value("toDate").toString(), QStringLiteral("2024-06-01"));
}

// Supplies main(), which runs the private slots as cases. The moc include has to follow the class,
// since that class is declared in this .cpp and not in a header.
QTEST_MAIN(TstBankNumberRegisters)
#include "tst_bank_number_registers.moc"
