// The pickers of the transfer forms, over the real HTTP stack and the fake
// server, driven through their sheets.

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/transfers/transfer_picker_sheet.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "voucher_bar_harness.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Takes the reply as raw text, so a row can hold null, a missing key or a number written as text
// just as a server would send it.
FakeReply rowsReply(const char *json)
{
    return FakeReply::raw(QByteArray(json), 200, "application/json");
}

// Text that is not valid JSON gives an empty object, not a failure, so a typing slip in an
// expected body shows up as a mismatch with {}.
QJsonObject objectOf(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The end of a picker as a test sees it. Until done is true, value is just the default of T, which
// for an optional looks the same as a dismissed picker; check done first.
template<typename T>
struct Outcome
{
    bool done = false;
    T value{};
};

// Runs a picker in the background and returns at once, so the test can drive the sheet that the
// task is waiting for. Awaiting it directly would block, as nothing else would tap or close the
// sheet.
template<typename T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    // Shared between the test and the coroutine: if a test stops early on a failed check, a picker
    // that ends later still writes to live memory.
    auto out = std::make_shared<Outcome<T>>();
    // The task and the outcome are passed as parameters, not captured. Parameters move into the
    // coroutine's own frame, whereas captures live in the lambda object, which is gone at the end
    // of this statement while the coroutine is still suspended.
    fireAndForget([](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<void> {
        T value = co_await std::move(t);
        o->value = std::move(value);
        // Set after the value, so whoever sees done may read the result.
        o->done = true;
    }(std::move(task), out));
    return out;
}

// The titles in list order, for comparing all rows at once: a missing, extra or misplaced row
// fails as well as a wrong text.
QStringList titles(RecordListArea *area)
{
    QStringList out;
    for (int i = 0; i < area->cards()->rowCount(); ++i)
        out << area->cards()->card(i).title;
    return out;
}

QStringList subtitles(RecordListArea *area)
{
    QStringList out;
    for (int i = 0; i < area->cards()->rowCount(); ++i)
        out << area->cards()->card(i).subtitle;
    return out;
}

// The cheque book sheet and the leaf sheet are of the same class, so only the title tells them
// apart. Hidden sheets are skipped, as a closed one may still be among the top-level widgets.
// Returns null when none matches, which lets QTRY_VERIFY poll it.
CcRowPickerSheet *openSheetTitled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *sheet = qobject_cast<CcRowPickerSheet *>(w);
        if (sheet && sheet->isVisible() && sheet->titleLabel()->text() == title)
            return sheet;
    }
    return nullptr;
}

// Each path serves both to set the route and to look up the recorded requests, so the two can't
// drift apart.
const QString depositPath = api(QStringLiteral("/receive-banks/search"));
const QString numberPath = api(QStringLiteral("/account-transfer-orders/search/numbers"));
const QString booksPath = api(QStringLiteral("/cheque-books/search"));
} // namespace

// Each test has the same shape: set the route, start a picker through start(), wait for its sheet,
// act on it as a user would, then wait for done before reading the value. The route has to come
// first because the pickers search as soon as they are started.
class TstTransferPickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); h.start(); }
    void init() { h.reset(); }
    void cleanup() { h.tearDown(); }
    void cleanupTestCase() { h.app.reset(); }

    void depositSearchBody_data();
    void depositSearchBody();
    void depositRowsAndChoice();
    void depositFailureStaysOpen();
    void depositOlderSearchDropped();
    void numberSearchBody_data();
    void numberSearchBody();
    void numberRowsAndChoice();
    void chequeLeafResult_data();
    void chequeLeafResult();
    void chequeBookWithoutFreeLeaves();
    void chequeDismissed();

private:
    VoucherBarHarness h;
};

// The body column is what the second search sends, after typing. Fields that say nothing are left
// out of it instead of being sent empty.
void TstTransferPickers::depositSearchBody_data()
{
    QTest::addColumn<QString>("voucher");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("nothing typed") << "" << "" << objectOf(R"({"isKnow":0})");
    // The grouping comma is accepted in the field but goes out as the plain number 1500.
    QTest::newRow("separators") << "" << "1,500" << objectOf(R"({"isKnow":0,"amountFrom":1500})");
    QTest::newRow("decimal") << "" << "12.5" << objectOf(R"({"isKnow":0,"amountFrom":12.5})");
    // An amount that parses to 0 counts as no filter, so it is left out just like an empty field.
    QTest::newRow("zero left out") << "" << "0.0" << objectOf(R"({"isKnow":0})");
    QTest::newRow("voucher trimmed") << "  BV-9 " << "" << objectOf(R"({"isKnow":0,"bankVoucher":"BV-9"})");
}

void TstTransferPickers::depositSearchBody()
{
    QFETCH(QString, voucher);
    QFETCH(QString, amount);
    QFETCH(QJsonObject, body);
    // An empty list suits both searches, as this test is about what is sent, not about rows.
    h.app->server.setRoute("POST", depositPath, rowsReply("[]"));
    auto chosen = start(TransfersChrome::pickUnknownDeposit(AppLocalizations::of()));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Select unknown deposit"));
    // The search made on opening has no typed input yet, so it carries the fixed part alone.
    QCOMPARE(h.app->server.requests("POST", depositPath).first().json().toObject(), objectOf(R"({"isKnow":0})"));
    QCOMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->emptyLabel()));

    QTest::keyClicks(sheet->queryField()->lineEdit(), voucher);
    QTest::keyClicks(sheet->amountField()->lineEdit(), amount);
    // Checks that the field kept each typed character. Had it swallowed the comma, the
    // "separators" row would pass without testing anything.
    QCOMPARE(sheet->amountField()->lineEdit()->text(), amount);
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.requests("POST", depositPath).size(), 2);
    QCOMPARE(h.app->server.requests("POST", depositPath).last().json().toObject(), body);
    // Closing without a choice ends the task with an empty optional; it doesn't leave it waiting.
    sheet->reject();
    QTRY_VERIFY(chosen->done);
    QVERIFY(!chosen->value);
}

void TstTransferPickers::depositRowsAndChoice()
{
    // The rows come wrapped in a "data" object here, while the other deposit tests send a bare
    // list; the picker reads both.
    h.app->server.setRoute("POST", depositPath, rowsReply(R"({"data":[
        {"id": 42, "dateTime": "2024-05-01T10:00:00", "amount": 1500, "crySymbol": "USD",
         "onBankAccountDetailName": " Main bank "},
        {"id": 43, "onAccountDetailName": " Suspense ", "dateTime": "2024-5", "amount": 2.5, "crySymbol": "EUR"},
        {"id": 44, "on_account_detail_name": "Snake", "amount": null, "crySymbol": "AED"}
    ]})"));
    auto chosen = start(TransfersChrome::pickUnknownDeposit(AppLocalizations::of()));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    // Without an account name the title is "#" and the id, even though row 42 has a bank account
    // name. The third row shows that the snake case key is read too.
    QCOMPARE(titles(sheet->listArea()), (QStringList{"#42", "Suspense", "Snake"}));
    // A full date-time is cut to its date, while the odd "2024-5" is shown as it came. Absent
    // parts vanish together with their separator, but the amount is not one of them: null prints
    // as 0, giving "0 AED".
    QCOMPARE(subtitles(sheet->listArea()),
             (QStringList{QStringLiteral("2024-05-01 \u00B7 1,500 USD \u00B7 Main bank"),
                          QStringLiteral("2024-5 \u00B7 2.5 EUR"), QStringLiteral("0 AED")}));
    sheet_test::tapRow(sheet->listArea(), 1);
    QTRY_VERIFY(chosen->done);
    // value_or turns a missing choice into id 0, which fails the comparison instead of reading an
    // empty optional.
    QCOMPARE(chosen->value.value_or(QVariantMap()).value(QStringLiteral("id")).toInt(), 43);
}

void TstTransferPickers::depositFailureStaysOpen()
{
    h.app->server.setRoute("POST", depositPath, FakeReply::json(QJsonObject{{"message", "Server busy"}}, 500));
    auto chosen = start(TransfersChrome::pickUnknownDeposit(AppLocalizations::of()));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    // Compared without retrying, because the first search is already over when the sheet appears.
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Server busy"));
    QVERIFY(sheet->listArea()->errorLabel()->isVisible());
    // No snack bar for a failed load; a new search may still succeed.
    QVERIFY(h.snacks().isEmpty());
    h.app->server.setRoute("POST", depositPath, rowsReply(R"([{"id":7,"onAccountDetailName":"Late"}])"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(titles(sheet->listArea()), QStringList{"Late"});
    // Neither the failure nor the new search ends the picker; it waits for a tap.
    QVERIFY(!chosen->done);
}

// Two searches overlap and their replies arrive in the wrong order. The result of the later search
// has to stay, whatever the earlier one brings.
void TstTransferPickers::depositOlderSearchDropped()
{
    h.app->server.setRoute("POST", depositPath, rowsReply("[]"));
    auto chosen = start(TransfersChrome::pickUnknownDeposit(AppLocalizations::of()));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    h.app->server.setRoute("POST", depositPath, rowsReply(R"([{"id":1,"onAccountDetailName":"Old"}])"));
    FakeHold older = h.app->server.hold("POST", depositPath);
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    // The held request must have reached the server before the route changes and the second click
    // goes out; otherwise it would be unclear which search is the older.
    QTRY_COMPARE(h.app->server.requests("POST", depositPath).size(), 2);
    h.app->server.setRoute("POST", depositPath, rowsReply(R"([{"id":2,"onAccountDetailName":"New"}])"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(titles(sheet->listArea()), QStringList{"New"});
    // The watch is created before the release, so the late reply can't slip past it.
    ClientReplyWatch taken(TestApp::network());
    older.release();
    // Without this wait the next comparison could pass simply because the old reply had not
    // arrived yet.
    QVERIFY(taken.waitFor(depositPath));
    QCOMPARE(titles(sheet->listArea()), QStringList{"New"});
    sheet->reject();
    QTRY_VERIFY(chosen->done);
}

void TstTransferPickers::numberSearchBody_data()
{
    QTest::addColumn<QVariant>("creditAid");
    QTest::addColumn<QVariant>("debitAid");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QJsonObject>("body");
    // Unlike the voucher of a deposit search, an empty number is sent as "", while account ids
    // that are not given are left out.
    QTest::newRow("empty query still sent") << QVariant() << QVariant() << "" << objectOf(R"({"transactionNumber":""})");
    QTest::newRow("between accounts") << QVariant(20) << QVariant(10) << " T-5 "
                                      << objectOf(R"({"transactionNumber":"T-5","creditAid":20,"debitAid":10})");
    QTest::newRow("credit only") << QVariant(20) << QVariant() << "T-5"
                                 << objectOf(R"({"transactionNumber":"T-5","creditAid":20})");
}

void TstTransferPickers::numberSearchBody()
{
    QFETCH(QVariant, creditAid);
    QFETCH(QVariant, debitAid);
    QFETCH(QString, query);
    QFETCH(QJsonObject, body);
    // A data column can't leave a cell empty, so an invalid QVariant stands for "no account".
    // Converting it directly would give the id 0.
    auto idOf = [](const QVariant &v) { return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt; };
    h.app->server.setRoute("POST", numberPath, rowsReply("[]"));
    auto chosen = start(TransfersChrome::pickTxnNumber(AppLocalizations::of(), idOf(creditAid), idOf(debitAid), query));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Transaction number"));
    QVERIFY(!sheet->amountField());
    // The field keeps the text as passed, " T-5 " with its blanks; trimming happens only in the
    // request body.
    QCOMPARE(sheet->queryField()->lineEdit()->text(), query);
    QCOMPARE(h.app->server.requests("POST", numberPath).first().json().toObject(), body);
    sheet->reject();
    QTRY_VERIFY(chosen->done);
    QVERIFY(!chosen->value);
}

void TstTransferPickers::numberRowsAndChoice()
{
    h.app->server.setRoute("POST", numberPath, rowsReply(R"([
        {"transNo": " T-1 ", "creditDetailName": "Ali", "debitDetailName": "Sara", "amount": 1250.5, "crySymbol": "USD"},
        {"transNo": "", "debitDetailName": "Sara"},
        {"amount": 3}
    ])"));
    auto chosen = start(TransfersChrome::pickTxnNumber(AppLocalizations::of()));
    auto *sheet = sheet_test::waitFor<TransferPickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(titles(sheet->listArea()), (QStringList{"T-1", QStringLiteral("\u2014"), QStringLiteral("\u2014")}));
    // The parts follow the same rule as for deposits: a missing name is dropped, a missing amount
    // prints as 0 and a missing currency leaves no trailing blank, so the third row is just "3".
    QCOMPARE(subtitles(sheet->listArea()),
             (QStringList{QStringLiteral("Ali \u00B7 Sara \u00B7 1,250.5 USD"), QStringLiteral("Sara \u00B7 0"), "3"}));
    // Enter in the search field with a typed query searches again.
    QTest::keyClicks(sheet->queryField()->lineEdit(), QStringLiteral("T-1"));
    QTest::keyClick(sheet->queryField()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(h.app->server.requests("POST", numberPath).size(), 2);
    QCOMPARE(h.app->server.requests("POST", numberPath).last().json().toObject(),
             objectOf(R"({"transactionNumber":"T-1"})"));
    QTRY_COMPARE(titles(sheet->listArea()).size(), 3);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(chosen->done);
    // The title showed the trimmed "T-1", but the chosen map is the server's row untouched, blanks
    // included. Callers that need a clean number must trim it themselves.
    QCOMPARE(chosen->value.value_or(QVariantMap()).value(QStringLiteral("transNo")).toString(), QStringLiteral(" T-1 "));
}

// When chosen is false the columns after it are mere fillers, since the test returns before
// reading them. An invalid bankAid or currency means that the result must hold none.
void TstTransferPickers::chequeLeafResult_data()
{
    QTest::addColumn<QByteArray>("books");
    QTest::addColumn<QString>("bookTitle");
    QTest::addColumn<QString>("leafTitle");
    QTest::addColumn<QString>("leafSubtitle");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QVariant>("bankAid");
    QTest::addColumn<QVariant>("currency");
    QTest::addColumn<qint64>("statusId");
    QTest::newRow("full leaf")
        << QByteArray(R"([{"id":7,"name":"Main","bankAid":55,"cheques":[{"id":1,"chequeNumber":1001,"statusId":9,"amount":250.5,"cry":2,"crySymbol":"USD"}]}])")
        << "Main" << "Cheque number: 1001" << "250.5 USD" << true << qint64(1001) << 250.5 << QVariant(55) << QVariant(2) << qint64(9);
    // Several fallbacks at once: a book with an empty name is titled "#7", a null chequeNumber
    // gives way to the leaf's id 45, the status is read from the text "3", and a missing amount
    // becomes 0.
    QTest::newRow("number from id, no amount")
        << QByteArray(R"([{"id":7,"name":"","cheques":[{"id":45,"chequeNumber":null,"statusId":"3"}]}])")
        << "#7" << "Cheque number: 45" << "0" << true << qint64(45) << 0.0 << QVariant() << QVariant() << qint64(3);
    // A leaf without a status id is still listed and can be tapped, but the pick then ends with no
    // result. Its title also shows that chequeNumber 46 goes before id 45.
    QTest::newRow("no status id")
        << QByteArray(R"([{"id":7,"name":"B","cheques":[{"id":45,"chequeNumber":46}]}])")
        << "B" << "Cheque number: 46" << "0" << false << qint64(0) << 0.0 << QVariant() << QVariant() << qint64(0);
}

void TstTransferPickers::chequeLeafResult()
{
    QFETCH(QByteArray, books);
    QFETCH(QString, bookTitle);
    QFETCH(QString, leafTitle);
    QFETCH(QString, leafSubtitle);
    QFETCH(bool, chosen);
    QFETCH(qint64, number);
    QFETCH(double, amount);
    QFETCH(QVariant, bankAid);
    QFETCH(QVariant, currency);
    QFETCH(qint64, statusId);
    h.app->server.setRoute("POST", booksPath, FakeReply::raw(books, 200, "application/json"));
    auto picked = start(TransfersChrome::pickWithdrawalCheque(AppLocalizations::of()));
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Select cheque book")));
    // Looked up a second time because QTRY_VERIFY only polls the expression and doesn't hand back
    // the sheet it found.
    CcRowPickerSheet *bookSheet = openSheetTitled(QStringLiteral("Select cheque book"));
    // With no bank given the key is still sent, as an explicit null, and not left out like the
    // account ids of the number search.
    QCOMPARE(h.app->server.requests("POST", booksPath).first().json().toObject(), objectOf(R"({"bankAid":null})"));
    QCOMPARE(titles(bookSheet->listArea()), QStringList{bookTitle});
    sheet_test::tapRow(bookSheet->listArea(), 0);
    // The leaf sheet is filled from the "cheques" of the tapped book.
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Pick cheque leaf")));
    CcRowPickerSheet *leafSheet = openSheetTitled(QStringLiteral("Pick cheque leaf"));
    QCOMPARE(titles(leafSheet->listArea()), QStringList{leafTitle});
    QCOMPARE(subtitles(leafSheet->listArea()), QStringList{leafSubtitle});
    sheet_test::tapRow(leafSheet->listArea(), 0);
    QTRY_VERIFY(picked->done);
    QCOMPARE(picked->value.has_value(), chosen);
    // The rest reads through the optional, which is undefined behaviour when it is empty.
    if (!chosen)
        return;
    QCOMPARE(picked->value->chequeNumber, number);
    QCOMPARE(picked->value->amount, amount);
    QCOMPARE(picked->value->chequeBookStatusId, statusId);
    // Presence is compared first and the value only when one is expected, so an empty optional is
    // not dereferenced.
    QCOMPARE(picked->value->bankAid.has_value(), bankAid.isValid());
    if (bankAid.isValid())
        QCOMPARE(*picked->value->bankAid, bankAid.toLongLong());
    QCOMPARE(picked->value->currencyId.has_value(), currency.isValid());
    if (currency.isValid())
        QCOMPARE(*picked->value->currencyId, currency.toLongLong());
}

// A leaf with issuedStatus 1 is not free, while the leaves of the other tests lack that key and
// are offered. With none left the leaf sheet is skipped: the pick ends empty and a snack bar gives
// the reason.
void TstTransferPickers::chequeBookWithoutFreeLeaves()
{
    h.app->server.setRoute("POST", booksPath, rowsReply(R"([{"id":4,"name":"Used","cheques":[{"id":1,"issuedStatus":1}]}])"));
    auto picked = start(TransfersChrome::pickWithdrawalCheque(AppLocalizations::of()));
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Select cheque book")));
    sheet_test::tapRow(openSheetTitled(QStringLiteral("Select cheque book"))->listArea(), 0);
    QTRY_VERIFY(picked->done);
    QVERIFY(!picked->value);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("No unissued cheque leaves in this book")});
}

// Escape on the leaf sheet ends the whole pick instead of going back to the books. That is the
// user's own choice, so unlike a book without free leaves it brings no message.
void TstTransferPickers::chequeDismissed()
{
    h.app->server.setRoute("POST", booksPath, rowsReply(R"([{"id":4,"name":"B","cheques":[{"id":1,"statusId":2}]}])"));
    auto picked = start(TransfersChrome::pickWithdrawalCheque(AppLocalizations::of()));
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Select cheque book")));
    sheet_test::tapRow(openSheetTitled(QStringLiteral("Select cheque book"))->listArea(), 0);
    QTRY_VERIFY(openSheetTitled(QStringLiteral("Pick cheque leaf")));
    QTest::keyClick(openSheetTitled(QStringLiteral("Pick cheque leaf")), Qt::Key_Escape);
    QTRY_VERIFY(picked->done);
    QVERIFY(!picked->value);
    QVERIFY(h.snacks().isEmpty());
}

QTEST_MAIN(TstTransferPickers)
#include "tst_transfer_pickers.moc"
