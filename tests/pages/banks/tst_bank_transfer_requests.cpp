// The bank transfer requests register through its route, against the fake
// server, and what every bank register reads alike: account pickers, dates,
// amounts, deposit and voucher types, and opening a row's voucher by type.

#include "bank_register_fixture.h"
#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/sheets/search_select_sheet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// The path goes through api() for the fake server's routes and counts, but f.lastBody() takes it
// as it stands here.
const QString kSearch = QStringLiteral("/bank-pay-requests/search");

// What an untouched filter sends: statuses 0 to 3 but not 4, and no payBank, payBankAcc or fromAid
// keys at all. Tests compare the whole object, so a filter that sends an empty or null key instead
// of leaving it out fails. The dates are literals and hold only while the page's starting range is
// 1 to 10 May 2024, whatever the real day is.
QJsonObject firstBody()
{
    return QJsonObject{{"status", QJsonArray{0, 1, 2, 3}},
                       {"ownOnly", false},
                       {"fromDate", "2024-05-01"},
                       {"toDate", "2024-05-10"}};
}
} // namespace

class TstBankTransferRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { f.finish(); }

    // Shared parts of the bank registers.
    void customerAccountItem_data();
    void customerAccountItem();
    void displayDate_data();
    void displayDate();
    void amountText_data();
    void amountText();
    void depositTypeLabel_data();
    void depositTypeLabel();
    void regTypeLabel_data();
    void regTypeLabel();
    void statusLabel_data();
    void statusLabel();
    void openDocumentOpensBankAreaTypes();
    void openDocumentRefusesOtherRows_data();
    void openDocumentRefusesOtherRows();

    // The register.
    void firstSearchAndPickers();
    void typedFiltersReachTheSearch_data();
    void typedFiltersReachTheSearch();
    void clearingTheAccountDropsIt();
    void statusChips_data();
    void statusChips();
    void cards();
    void tappingARowOpensItsRequestAndSearchesAgain();
    void newAllocationPassesTheDocumentTwice();
    void failedSearchShowsTheMessageAndRetries();
    void createFollowsThePermission_data();
    void createFollowsThePermission();

private:
    // Goes through the route rather than building the page directly. The first search has already
    // been counted when this returns, so tests that compare counts start from 1. Callers check the
    // pointer before using it.
    BankTransferRequestsPage *open() { return f.open<BankTransferRequestsPage>(BanksRoutes::bankTransferRequests); }
    // Gives null both when no sheet opens and when it does not become visible before qWaitFor
    // times out, so one QVERIFY in the caller covers both.
    BottomSheet *openFilters(BankTransferRequestsPage *page)
    {
        BottomSheet *sheet = page->filterToolbar()->openSheet();
        return sheet && QTest::qWaitFor([sheet] { return sheet->isVisible(); }) ? sheet : nullptr;
    }
    // Needs the filter sheet to be open, since it clicks the Show button inside it. True means
    // that the search was sent and that the controller has finished with it.
    bool pressShow(BankTransferRequestsPage *page)
    {
        // Taken before the click, so the wait is for one more search than before, however many the
        // test has already caused.
        const int before = f.h.app->server.count("POST", api(kSearch));
        QTest::mouseClick(page->filterToolbar()->sheetShowButton()->button(), Qt::LeftButton);
        // Two waits, because the server counts a request before the page has dealt with its reply.
        // Stopping after the first could let a test go on while the controller is still searching.
        return QTest::qWaitFor([this, before] { return f.h.app->server.count("POST", api(kSearch)) == before + 1; })
            && QTest::qWaitFor([page] { return !page->controller()->searching(); });
    }
    // Replaces the search reply from here on. The page searches as it opens, so rows meant for the
    // first search must be set before open().
    void serveRows(const QJsonArray &rows) { f.h.app->server.setRoute("POST", api(kSearch), FakeReply::json(rows)); }

    BankRegisterFixture f;
};

void TstBankTransferRequests::initTestCase()
{
    // The register's own route is not in this list. In the tests below f.opened holds only the
    // routes reached from the register, which is why they can compare it without first skipping
    // the register.
    f.start({BanksRoutes::bankTransferRequest, TransfersRoutes::transferPayForUs, TransfersRoutes::transferToAccount,
             BanksRoutes::bankDeposit, BanksRoutes::bankPay, BanksRoutes::bankInter});
}

void TstBankTransferRequests::init()
{
    f.reset();
    // Each test starts with a search that succeeds with no rows. Tests that need rows or an error
    // replace this reply before open(); createFollowsThePermission relies on the empty list.
    serveRows(QJsonArray{});
}

void TstBankTransferRequests::cleanup()
{
    f.tidy();
}

void TstBankTransferRequests::customerAccountItem_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("label");
    QTest::newRow("id, detail name and code") << QVariantMap{{"id", 12}, {"detailName", "Sara"}, {"code", "C2"}} << qint64(12)
                                              << "Sara (C2)";
    // With both ids present, aid 7 is taken over id 3. A code of blanks counts as none, so the
    // label is "Ali" and not "Ali ( )".
    QTest::newRow("aid wins, no code") << QVariantMap{{"aid", 7}, {"id", 3}, {"name", "Ali"}, {"code", " "}} << qint64(7)
                                       << "Ali";
    // A record without any id still gets its label but id 0, the mark by which the pickers can
    // leave it out.
    QTest::newRow("no id") << QVariantMap{{"name", "Nobody"}} << qint64(0) << "Nobody";
}

void TstBankTransferRequests::customerAccountItem()
{
    QFETCH(QVariantMap, record);
    QFETCH(qint64, id);
    QFETCH(QString, label);
    const LookupItem item = BankRegisters::customerAccountItem(record);
    QCOMPARE(item.id, id);
    QCOMPARE(item.label, label);
}

void TstBankTransferRequests::displayDate_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    // The time part is dropped. The expected text is made by CalendarPrefs as well, so the row
    // does not depend on how that calendar writes a date.
    QTest::newRow("date-time") << QVariant(QStringLiteral("2024-05-01T08:30:00Z"))
                               << CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01"));
    QTest::newRow("empty") << QVariant(QString()) << QStringLiteral("\u2014");
    QTest::newRow("missing") << QVariant() << QStringLiteral("\u2014");
    QTest::newRow("short, no date") << QVariant(QStringLiteral("soon")) << QStringLiteral("soon");
    // Text that is no date is cut to its first ten characters, the length of yyyy-MM-dd: "not a
    // date at all" becomes "not a date", while the four characters of "soon" stay whole.
    QTest::newRow("long, no date") << QVariant(QStringLiteral("not a date at all")) << QStringLiteral("not a date");
}

void TstBankTransferRequests::displayDate()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QCOMPARE(BankRegisters::displayDate(value), shown);
}

void TstBankTransferRequests::amountText_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number") << QVariant(1500.75) << "1,500.75";
    QTest::newRow("text") << QVariant(QStringLiteral("1500.75")) << "1,500.75";
    // Grouping commas are read as such, not as an unreadable amount.
    QTest::newRow("grouped text") << QVariant(QStringLiteral("1,500.75")) << "1,500.75";
    // Missing and unreadable amounts both read as 0, unlike dates, where a missing value is a
    // dash.
    QTest::newRow("missing") << QVariant() << "0";
    QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << "0";
}

void TstBankTransferRequests::amountText()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, shown);
    QCOMPARE(BankRegisters::amountText(amount), shown);
}

void TstBankTransferRequests::depositTypeLabel_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << QVariant(0) << "Unknown deposit";
    // A code sent as text is still matched as a number, so "3" finds the same word as 3 would.
    QTest::newRow("\"3\"") << QVariant(QStringLiteral("3")) << "Cheque deposit";
    // A number without a word of its own is shown as the number; other text is shown trimmed, and
    // only a missing value becomes a dash.
    QTest::newRow("2") << QVariant(2) << "2";
    QTest::newRow("text") << QVariant(QStringLiteral(" cash ")) << "cash";
    QTest::newRow("none") << QVariant() << "\u2014";
}

void TstBankTransferRequests::depositTypeLabel()
{
    QFETCH(QVariant, value);
    QFETCH(QString, label);
    QCOMPARE(BankRegisters::depositTypeLabel(AppLocalizations::of(), value), label);
}

void TstBankTransferRequests::regTypeLabel_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("12") << QVariant(12) << "Account transfer";
    QTest::newRow("71") << QVariant(71) << "Bank Transfer Request";
    QTest::newRow("74") << QVariant(74) << "Bank to bank";
    QTest::newRow("5") << QVariant(5) << "5";
    // Type 0 reads like a missing type, while 5, which has no word, shows its number.
    QTest::newRow("0") << QVariant(0) << "\u2014";
    QTest::newRow("none") << QVariant() << "\u2014";
}

void TstBankTransferRequests::regTypeLabel()
{
    QFETCH(QVariant, type);
    QFETCH(QString, label);
    // An invalid QVariant turns into 0 with toLongLong(), so without the isValid() check the
    // "none" row would only repeat the "0" row.
    const std::optional<qint64> code = type.isValid() ? std::optional<qint64>(type.toLongLong()) : std::nullopt;
    QCOMPARE(BanksScope::regTypeLabel(AppLocalizations::of(), code), label);
}

void TstBankTransferRequests::openDocumentOpensBankAreaTypes()
{
    // Type 71 passes the number under two keys, number and requestId. Type 9 below passes it only
    // as number.
    BanksScope::openDocument(57, AppLocalizations::of(), 71);
    QCOMPARE(f.opened, QStringList{BanksRoutes::bankTransferRequest});
    QCOMPARE(f.openedArgs.value(0), (QVariantMap{{"number", 57}, {"requestId", 57}}));
    // Leaves the request before the second call. f.opened is not emptied by this, so the checks
    // that follow look at its last entry.
    Router::instance().back();
    BanksScope::openDocument(15, AppLocalizations::of(), 9);
    QCOMPARE(f.opened.last(), BanksRoutes::bankPay);
    QCOMPARE(f.openedArgs.last(), (QVariantMap{{"number", 15}}));
}

void TstBankTransferRequests::openDocumentRefusesOtherRows_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QVariant>("type");
    // Number 57 opened a request with type 71 in the test above, so in this row and in "no type"
    // it is the type that causes the refusal. The "id 0" row does have a type but no usable
    // number.
    QTest::newRow("journal") << qint64(57) << QVariant(17);
    QTest::newRow("id 0") << qint64(0) << QVariant(6);
    QTest::newRow("no type") << qint64(57) << QVariant();
}

void TstBankTransferRequests::openDocumentRefusesOtherRows()
{
    QFETCH(qint64, number);
    QFETCH(QVariant, type);
    const std::optional<qint64> code = type.isValid() ? std::optional<qint64>(type.toLongLong()) : std::nullopt;
    BanksScope::openDocument(number, AppLocalizations::of(), code);
    // A refusal must leave the router where it was and tell the user in a snack. The snack is
    // awaited, since it may appear a little after the call returns.
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(Router::instance().currentRoute(), QStringLiteral("/base"));
    QTRY_COMPARE(f.h.snacks(), QStringList{AppLocalizations::of().dcDetailsUnsupported()});
}

void TstBankTransferRequests::firstSearchAndPickers()
{
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    // Exactly one: loading the accounts and currencies must not set off a second search.
    QCOMPARE(f.h.app->server.count("POST", api(kSearch)), 1);
    QCOMPARE(f.lastBody(kSearch), firstBody());
    QCOMPARE(page->filterToolbar()->summary(), CalendarPrefs::displayApiDate(QStringLiteral("2024-05-01"))
                                                   + QStringLiteral(" \u2192 ")
                                                   + CalendarPrefs::displayApiDate(QStringLiteral("2024-05-10")));
    // The first 400 customers; a record without an id is not offered.
    const QList<RecordedRequest> customers = f.h.app->server.requests("GET", api("/customers"));
    // The picker is filled by a single request, not page by page.
    QCOMPARE(customers.size(), 1);
    QCOMPARE(customers.first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("400"));
    // These accounts come from the fixture's customers. The label "Sara (C2)" is the one
    // customerAccountItem() builds from a name and a code.
    const QList<LookupItem> &accounts = page->controller()->accounts();
    QCOMPARE(accounts.size(), 2);
    QCOMPARE(accounts.at(1).id, 502);
    QCOMPARE(accounts.at(1).label, QStringLiteral("Sara (C2)"));
    QCOMPARE(page->controller()->currencies().size(), 2);
}

void TstBankTransferRequests::typedFiltersReachTheSearch_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QJsonObject>("extra");
    // Blank input must leave the keys out, not send them as empty strings; the expected body is
    // then firstBody() unchanged.
    QTest::newRow("spaces only") << "   " << " " << QJsonObject{};
    QTest::newRow("trimmed") << " Bank " << " IR12 " << QJsonObject{{"payBank", "Bank"}, {"payBankAcc", "IR12"}};
}

void TstBankTransferRequests::typedFiltersReachTheSearch()
{
    QFETCH(QString, bank);
    QFETCH(QString, number);
    QFETCH(QJsonObject, extra);
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    auto *bankField = sheet->findChild<SystemTextField *>(QStringLiteral("bankRequestsPayBank"));
    auto *numberField = sheet->findChild<SystemTextField *>(QStringLiteral("bankRequestsPayBankAccount"));
    QVERIFY(bankField && numberField);
    QTest::keyClicks(bankField->lineEdit(), bank);
    QTest::keyClicks(numberField->lineEdit(), number);
    QVERIFY(pressShow(page));
    // The default body plus the row's extra keys. Comparing all of it also shows that typing in
    // these fields leaves the statuses and dates alone.
    QJsonObject expected = firstBody();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(f.lastBody(kSearch), expected);
}

void TstBankTransferRequests::clearingTheAccountDropsIt()
{
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    auto *account = sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankRequestsAccount"));
    // Choosing by label has to send the id behind it: "Ali (C1)" becomes fromAid 501.
    QVERIFY(sheet_test::choose(account, QStringLiteral("Ali (C1)")));
    QVERIFY(pressShow(page));
    QCOMPARE(f.lastBody(kSearch).value("fromAid").toInt(), 501);

    // The sheet and its account field are looked up again after Show, so the test does not depend
    // on the first sheet outliving the search.
    sheet = openFilters(page);
    QVERIFY(sheet);
    account = sheet->findChild<SystemSearchSelect *>(QStringLiteral("bankRequestsAccount"));
    QTest::mouseClick(account->box(), Qt::LeftButton);
    // A QPointer, because closing may delete the chooser. It then turns null, and the wait below
    // accepts either a deleted or a hidden sheet.
    QPointer<SearchSelectSheet> chooser = sheet_test::waitFor<SearchSelectSheet>();
    QVERIFY(chooser);
    auto *clear = chooser->findChild<QPushButton *>(QStringLiteral("sheetClear"));
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_VERIFY(!chooser || !chooser->isVisible());
    QVERIFY(pressShow(page));
    // Equal to the first body means that fromAid is gone, not sent as 0 or null.
    QCOMPARE(f.lastBody(kSearch), firstBody());
}

void TstBankTransferRequests::statusChips_data()
{
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<QJsonArray>("sent");
    // Each press toggles a chip, and 0 to 3 start out on. Pressing those four leaves none chosen,
    // and the search then asks for every status, including 4, which the default leaves out.
    QTest::newRow("none chosen asks for all") << QList<int>{0, 1, 2, 3} << QJsonArray{0, 1, 2, 3, 4};
    // The first four presses switch everything off, then 3 and 1 go on again. The body lists them
    // in ascending order, [1, 3], not in the order pressed.
    QTest::newRow("3 and 1 chosen in that order") << QList<int>{0, 1, 2, 3, 3, 1} << QJsonArray{1, 3};
}

void TstBankTransferRequests::statusChips()
{
    QFETCH(QList<int>, pressed);
    QFETCH(QJsonArray, sent);
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    for (int status : pressed) {
        auto *chip = sheet->findChild<QPushButton *>(QStringLiteral("bankRequestsStatus") + QString::number(status));
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    // Chips change the filter only: nothing is searched before Show.
    QCOMPARE(f.h.app->server.count("POST", api(kSearch)), 1);
    QVERIFY(pressShow(page));
    QCOMPARE(f.lastBody(kSearch).value("status").toArray(), sent);
}

void TstBankTransferRequests::statusLabel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("en 2") << "en" << 2 << "Completed";
    // Status 4 can be asked for by the filter but has no word here, so it falls back to the same
    // form as 12.
    QTest::newRow("en 4") << "en" << 4 << "Unknown (4)";
    QTest::newRow("en 12") << "en" << 12 << "Unknown (12)";
    QTest::newRow("fa 4") << "fa" << 4 << QStringLiteral("\u0646\u0627\u0645\u0634\u062E\u0635 (\u06F4)");
    // Two digits show that each digit is converted, not just a single one.
    QTest::newRow("fa 12") << "fa" << 12 << QStringLiteral("\u0646\u0627\u0645\u0634\u062E\u0635 (\u06F1\u06F2)");
}

// A status the client has no word for reads as one, in the language's digits.
void TstBankTransferRequests::statusLabel()
{
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, label);
    // The wording follows the scope's language, and the default QLocale is set to match it, so
    // that words and digits belong to the same language.
    LocalizationScope::instance()->setLocale(language);
    QLocale::setDefault(QLocale(language == QLatin1String("fa") ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
    const QString shown = BankTransferRequestsController::statusLabel(AppLocalizations::of(), status);
    // Both settings are global and are put back before the comparison. QCOMPARE leaves the
    // function when it fails, so comparing first could leave later tests running in Persian.
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(shown, label);
}

void TstBankTransferRequests::cards()
{
    // The first row has every value, with blanks around the name and amounts as text. The others
    // vary the status: a code alone, a blank statusDesc, a code as text, a code without a word,
    // and no status at all.
    serveRows(QJsonArray{
        QJsonObject{{"id", 4}, {"fromDetailName", " Ali "}, {"datetime", "2024-05-02T09:00:00"}, {"payBank", "Melli"},
                    {"payBankAcc", "IR12"}, {"amount", "1,500.75"}, {"crySymbol", "USD"}, {"statusDesc", "Open"},
                    {"status", 0}, {"allocateTotal", 0}, {"paid_total", "250"}},
        QJsonObject{{"number", 5}, {"status", 2}}, QJsonObject{{"number", 6}, {"status", 0}, {"statusDesc", " "}},
        QJsonObject{{"number", 7}, {"status", "3"}}, QJsonObject{{"number", 8}, {"status", 9}},
        QJsonObject{{"number", 9}}});
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 6);
    const RecordCard first = page->cards()->card(0);
    QCOMPARE(first.title, QStringLiteral("Ali"));
    QCOMPARE(first.subtitle, CalendarPrefs::displayApiDate(QStringLiteral("2024-05-02")));
    // Label and value are joined into one string per line, so a single comparison checks the
    // labels, the values and their order.
    QStringList lines;
    for (const RecordCardLine &line : first.lines)
        lines << line.label + QLatin1Char('=') + line.value;
    // An allocated total of 0 still gets its line because the server sent it. The second card's
    // row has neither allocateTotal nor paid_total, and both lines are missing there.
    QCOMPARE(lines, (QStringList{"Beneficiary bank=Melli", "Account number=IR12", "Amount=1,500.75 USD",
                                 "Status=Open", "Allocated=0", "Paid=250"}));
    QCOMPARE(first.buttons.value(0).tooltip, QStringLiteral("New allocation"));
    const RecordCard second = page->cards()->card(1);
    lines.clear();
    for (const RecordCardLine &line : second.lines)
        lines << line.label + QLatin1Char('=') + line.value;
    QCOMPARE(second.title, QStringLiteral("\u2014"));
    // Missing bank and account read as dashes, but a missing amount reads as 0, and without a
    // symbol nothing follows the number.
    QCOMPARE(lines, (QStringList{"Beneficiary bank=\u2014", "Account number=\u2014", "Amount=0", "Status=Completed"}));
    // Without the server's text, the status code's own word.
    QStringList statuses;
    // Status is the fourth line, after bank, account and amount, hence index 3. value() gives an
    // empty line if it is missing, so the test fails on the comparison instead of reading past the
    // end. The blank statusDesc of row 2 counts as no text and gives way to "Pending".
    for (int row = 2; row < 6; ++row)
        statuses << page->cards()->card(row).lines.value(3).value;
    QCOMPARE(statuses, (QStringList{"Pending", "Cancelled", "Unknown (9)", "\u2014"}));
}

void TstBankTransferRequests::tappingARowOpensItsRequestAndSearchesAgain()
{
    // This row has a number but no id, so the number must become the requestId.
    serveRows(QJsonArray{QJsonObject{{"number", 12}, {"fromDetailName", "Ali"}}});
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    // The cards must be showing before cardRect() is asked where to click.
    QTRY_VERIFY(list->isShowingCards());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
    QTRY_COMPARE(f.opened, QStringList{BanksRoutes::bankTransferRequest});
    QCOMPARE(f.openedArgs.value(0), (QVariantMap{{"requestId", 12}}));
    // Opening the request does not search. Only coming back does, which picks up changes made
    // there and brings the count to 2.
    QCOMPARE(f.h.app->server.count("POST", api(kSearch)), 1);
    QVERIFY(Router::instance().back());
    QTRY_COMPARE(f.h.app->server.count("POST", api(kSearch)), 2);
}

void TstBankTransferRequests::newAllocationPassesTheDocumentTwice()
{
    // The id 4 and the sanad "880" differ on purpose: the allocation must get 880, under both
    // keys, and not 4. The amount "1,250.5" has to arrive as the number 1250.5 and the remark
    // without its blanks.
    serveRows(QJsonArray{QJsonObject{{"id", 4}, {"sanad", "880"}, {"fromAid", 501}, {"cry", 1}, {"amount", "1,250.5"},
                                     {"remark", " rent "}}});
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->isShowingCards());
    const QRect button = list->buttonRect(0, QStringLiteral("allocate"));
    // Without a valid rectangle the click below would miss the button.
    QVERIFY(button.isValid());
    // Aims at the button inside the card. It must open the transfer and not the request, which a
    // click on the middle of a card opens.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, button.center());
    QTRY_COMPARE(f.opened, QStringList{TransfersRoutes::transferPayForUs});
    QCOMPARE(f.openedArgs.value(0), (QVariantMap{{"reqSanad", 880}, {"bankPayRequestSanadId", 880}, {"fromAid", 501},
                                                 {"cry", 1}, {"amount", 1250.5}, {"remark", "rent"}}));
    QVERIFY(Router::instance().back());
    QTRY_COMPARE(f.h.app->server.count("POST", api(kSearch)), 2);
}

void TstBankTransferRequests::failedSearchShowsTheMessageAndRetries()
{
    // Set before open(), so that it is the page's first search that fails. The message in the body
    // is the text the list has to show.
    f.h.app->server.setRoute("POST", api(kSearch), FakeReply::json(QJsonObject{{"message", "Requests are down"}}, 500));
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    QTRY_VERIFY(list->errorLabel()->isVisible());
    QCOMPARE(list->errorLabel()->text(), QStringLiteral("Requests are down"));
    QVERIFY(page->controller()->rows().isEmpty());
    // The reply is swapped before the retry, otherwise the second search would fail in the same
    // way.
    serveRows(QJsonArray{QJsonObject{{"id", 1}}});
    QTest::mouseClick(list->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->rows().size(), 1);
    // A retry repeats the search with the same filter; the failure must not have changed it.
    QCOMPARE(f.lastBody(kSearch), firstBody());
}

void TstBankTransferRequests::createFollowsThePermission_data()
{
    QTest::addColumn<int>("level");
    // Level 0 shows the create buttons and lets them work, 1 shows them but their clicks open
    // nothing, and 2 hides them.
    QTest::newRow("allowed") << 0;
    QTest::newRow("dimmed") << 1;
    QTest::newRow("hidden") << 2;
}

void TstBankTransferRequests::createFollowsThePermission()
{
    QFETCH(int, level);
    // Every other resource and action gets 0, so only creating a request is restricted. The level
    // is captured by value, because the lookup can be called after this function has returned.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("bankTransferRequest") && action == QLatin1String("create") ? level : 0;
    });
    BankTransferRequestsPage *page = open();
    QVERIFY(page);
    RecordListArea *list = page->listArea();
    // The second create button belongs to the empty list, so this needs the reply without rows
    // from init().
    QTRY_VERIFY(list->emptyLabel()->isVisible());
    QCOMPARE(list->emptyLabel()->text(), QStringLiteral("No items found"));
    QCOMPARE(page->createGate()->isVisible(), level < 2);
    QPushButton *empty = list->emptyActionButton();
    // The button may be absent when hidden, so the pointer is tested before its visibility. Both
    // buttons must follow the same permission.
    QCOMPARE(empty && empty->isVisible(), level < 2);
    // Stops here because the lines below use the button without checking the pointer again.
    if (level == 2)
        return;
    QCOMPARE(empty->text(), QStringLiteral("Bank Transfer Request"));
    QTest::mouseClick(empty, Qt::LeftButton);
    if (level == 1) {
        QTest::mouseClick(page->createGate()->child(), Qt::LeftButton);
        // Waiting for something to appear cannot prove that nothing opens. Both buttons are
        // clicked first, then the barrier is passed, and only then is the list of opened routes
        // checked.
        QVERIFY(eventBarrier());
        QVERIFY(f.opened.isEmpty());
        return;
    }
    QTRY_COMPARE(f.opened.size(), 1);
    // Back to the register, so that its other create button can be tried as well.
    QVERIFY(Router::instance().back());
    QTest::mouseClick(page->createGate()->child(), Qt::LeftButton);
    QTRY_COMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened, (QStringList{BanksRoutes::bankTransferRequest, BanksRoutes::bankTransferRequest}));
    // Neither button passes arguments: a new request opens without the requestId that a tapped row
    // sends.
    QCOMPARE(f.openedArgs, (QList<QVariantMap>{QVariantMap(), QVariantMap()}));
}

// The class is declared in this source file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(TstBankTransferRequests)
#include "tst_bank_transfer_requests.moc"
