/*
 * Drives the voucher search, attachment, cheque picker and transaction sheets against a fake HTTP
 * server and checks the requests they send and the rows they show. A sheet is opened by a button
 * of the voucher bar or by a VoucherFrameOps task; start runs such a task in the background, so
 * the test can find the open sheet, work in it and read the Outcome once it has closed. Routes are
 * set before the sheet opens, since opening already loads. The tests share one harness and compare
 * its request log and counters as absolute numbers, so they depend on the reset before each test.
 */
#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/cheque_picker_sheet.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/shared/voucher/voucher_search_controller.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/voucher/voucher_transactions_sheet.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Text that is not a JSON array gives an empty array and no error, so a slip in a test's literal
// shows up as missing rows.
QJsonArray rowsOf(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Sets the type and leaves the other parameters at their defaults, which is enough for tests that
// just search.
VoucherFrameBarParams withType(int regType)
{
    VoucherFrameBarParams params;
    params.regType = regType;
    return params;
}

// The outcome of a sheet operation started without waiting for it.
template<typename T>
struct Outcome
{
    // Set as the last step of the coroutine. Tests poll this flag, and the value means nothing
    // before it is true.
    bool done = false;
    // Value-initialised, so an optional result starts out empty.
    T value{};
};

// Lets the test go on while the sheet is open. The Outcome is shared by the caller and the
// coroutine, so a test that drops it or ends early does not leave the coroutine writing to freed
// memory.
template<typename T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    auto out = std::make_shared<Outcome<T>>();
    // The task and the Outcome are passed as parameters, not captured: parameters move into the
    // coroutine frame, while captures would die with this temporary lambda at the first
    // suspension.
    fireAndForget([](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<void> {
        T value = co_await std::move(t);
        // Stored before done is set, so whoever sees done can read the value.
        o->value = std::move(value);
        o->done = true;
    }(std::move(task), out));
    return out;
}

// An operation without a result needs its own overload, since Outcome cannot hold a void value.
// The bool just repeats that the task has ended.
std::shared_ptr<Outcome<bool>> start(QCoro::Task<void> task)
{
    auto out = std::make_shared<Outcome<bool>>();
    fireAndForget([](QCoro::Task<void> t, std::shared_ptr<Outcome<bool>> o) -> QCoro::Task<void> {
        co_await std::move(t);
        o->done = true;
        o->value = true;
    }(std::move(task), out));
    return out;
}

// Reads the model behind the list and not the painted rows, in row order, so one comparison covers
// count, order and text.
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

// The text value of one part of a recorded multipart body, or none.
std::optional<QByteArray> formField(const QByteArray &body, const QByteArray &name)
{
    // The closing quote is part of the marker, so a search for one name does not stop at a longer
    // name that begins with it.
    const QByteArray marker = "name=\"" + name + "\"";
    const int at = body.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // A blank line ends the headers of a part, and the 4 skips its two line ends. For the part
    // name="RegId", blank line, 20, next boundary, the result is "20".
    const int start = body.indexOf("\r\n\r\n", at) + 4;
    // The value ends at the line break before the next boundary, whose line begins with two
    // dashes.
    const int end = body.indexOf("\r\n--", start);
    return body.mid(start, end - start);
}
} // namespace

class TstVoucherSheets : public QObject
{
    Q_OBJECT
private slots:
    // The locale is set before the harness starts, because expected texts such as "1,250.5" and
    // "1,500 USD" depend on its grouping and decimal signs.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); h.start(); }
    // An empty level look-up puts the permission gate back to its default, so no test inherits
    // levels set by another.
    void init() { h.reset(); PermissionGate::setLevelLookup({}); }
    void cleanup() { h.tearDown(); PermissionGate::setLevelLookup({}); }
    // The application lives through all tests and is destroyed here; cleanup only tears down what
    // a single test has built.
    void cleanupTestCase() { h.app.reset(); }

    void searchOpensOnTheCurrentMonth();
    void searchNumberFilter_data();
    void searchNumberFilter();
    void searchRowsAndChoice();
    void searchFailureShowsItsText();
    void searchChoiceWithoutUsableId();

    void attachmentsListAndKeys_data();
    void attachmentsListAndKeys();
    void attachmentRemovalAsksFirst();
    void attachmentUploadSendsTheFile();
    void slowUploadShowsProgressAndTakesOnePress();
    void attachmentFailuresShowTheirText();

    void payChequePickerRequests_data();
    void payChequePickerRequests();
    void payChequeRowsAndChoice();
    void receiveChequePickerSearchesByNumber();
    void transactionsSheetShowsRows();

private:
    // Besides the application it holds what the voucher bar acts on: the number text, the count of
    // loads and the count of changes reported by the attachment sheet.
    VoucherBarHarness h;
    // Removed together with the test object. The upload tests write files with different names, so
    // they do not meet in it.
    QTemporaryDir m_files;
};

// Uses the controller without a sheet, so the date can be fixed and the first request examined on
// its own.
void TstVoucherSheets::searchOpensOnTheCurrentMonth()
{
    const QString path = api(QStringLiteral("/vouchers/find"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonArray{}));
    // The given day stands in for today. The range then runs from the first of its month to that
    // day: 2024-03-01 to 2024-03-17.
    VoucherSearchController controller(7, QDate(2024, 3, 17));
    task_wait::waitFor(controller.search());
    const QList<RecordedRequest> sent = h.app->server.requests("GET", path);
    QCOMPARE(sent.size(), 1);
    const QUrlQuery q = sent.first().query;
    QCOMPARE(q.queryItemValue("RegType"), QStringLiteral("7"));
    QCOMPARE(q.queryItemValue("FromDate"), QStringLiteral("2024-03-01"));
    QCOMPARE(q.queryItemValue("ToDate"), QStringLiteral("2024-03-17"));
    QCOMPARE(q.queryItemValue("CurrentPeriod"), QStringLiteral("true"));
    // The branch goes out under two names, brid and branchId, and both must carry the same value.
    QCOMPARE(q.queryItemValue("brid"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    // With no number typed the parameter is left out altogether, not sent empty.
    QVERIFY(!q.hasQueryItem("VoucherId"));
    QVERIFY(!controller.loading());
    QVERIFY(controller.rows().isEmpty());
}

// A number is sent only when the trimmed text is a whole number above zero; anything else searches
// without it and raises no error.
void TstVoucherSheets::searchNumberFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: no VoucherId
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("negative") << "-3" << "";
    QTest::newRow("trailing letter") << "12a" << "";
    // The blanks around 25 are trimmed before the text is read as a number.
    QTest::newRow("padded") << " 25 " << "25";
}

void TstVoucherSheets::searchNumberFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    const QString path = api(QStringLiteral("/vouchers/find"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonArray{}));
    h.makeBar(withType(5));
    auto chosen = start(VoucherFrameOps::searchDocument(5));
    auto *sheet = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(sheet);
    // Opening the sheet searches once by itself, so the counts below start from 1.
    QTRY_COMPARE(h.app->server.count("GET", path), 1);
    // Typing, the dates and the switch do not search by themselves.
    QTest::keyClicks(sheet->numberField()->lineEdit(), typed);
    // Changes the setting that the next search must send as CurrentPeriod=false, but must not
    // cause a request of its own.
    sheet->controller()->setCurrentPeriodOnly(false);
    // Gives a request that was wrongly started the time to reach the server, so the unchanged
    // count below proves something.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("GET", path), 1);

    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", path), 2);
    const QUrlQuery q = h.app->server.requests("GET", path).last().query;
    QCOMPARE(q.queryItemValue("CurrentPeriod"), QStringLiteral("false"));
    QCOMPARE(q.queryItemValue("RegType"), QStringLiteral("5"));
    // Presence is tested apart from the value, because queryItemValue gives an empty string both
    // for a missing and for an empty parameter.
    QCOMPARE(q.hasQueryItem("VoucherId"), !sent.isEmpty());
    QCOMPARE(q.queryItemValue("VoucherId"), sent);

    // Closing without a choice must still end the waiting task, with an empty optional as its
    // result.
    sheet->reject();
    QTRY_VERIFY(chosen->done);
    QVERIFY(!chosen->value);
}

// Follows a choice from the search button to the form. The rows come wrapped in "data" and use
// different key names, so the test also covers how the sheet finds an id, a date and a remark.
void TstVoucherSheets::searchRowsAndChoice()
{
    const QString path = api(QStringLiteral("/vouchers/find"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"data", rowsOf(R"([
        {"id": 14, "date": "2024-05-01T10:00:00", "amount": "1,250.5", "remark": ""},
        {"reg_id": 15, "datetime": "2024-06-02T08:00:00", "description": "Rent"},
        {"amount": 3}
    ])")}}));
    VoucherFrameBar *bar = h.makeBar(withType(9));
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 3);
    QCOMPARE(h.app->server.requests("GET", path).first().query.queryItemValue("RegType"), QStringLiteral("9"));
    const QString no = AppLocalizations::of().bkVoucherNo();
    // The id is taken from id or reg_id. The third row has neither and gets a dash as its title.
    QCOMPARE(titles(sheet->listArea()), (QStringList{no + ": 14", no + ": 15", QStringLiteral("\u2014")}));
    // The subtitle joins the date, the amount and the remark with a middle dot and skips what is
    // empty. Row 0 has an empty remark and gives "2024-05-01 · 1,250.5"; the row with just an
    // amount gives "3" with no separator.
    QCOMPARE(subtitles(sheet->listArea()),
             (QStringList{QStringLiteral("2024-05-01 \u00B7 1,250.5"), QStringLiteral("2024-06-02 \u00B7 Rent"),
                          QStringLiteral("3")}));

    // A row without an id ignores taps.
    sheet_test::tapRow(sheet->listArea(), 2);
    // Lets pending events run, so a wrongly accepted tap would have closed the sheet before the
    // checks below.
    QVERIFY(eventBarrier());
    QVERIFY(sheet->isVisible());
    QCOMPARE(h.loads, 0);

    sheet_test::tapRow(sheet->listArea(), 1);
    // The tap on the second row writes its reg_id 15 into the number field and loads exactly once.
    QTRY_COMPARE(h.loads, 1);
    QCOMPARE(h.number.text(), QStringLiteral("15"));
    QVERIFY(!sheet_test::isOpen<VoucherSearchSheet>());
}

// A refused search keeps the sheet open and shows the server's message in the list area. The same
// sheet must then recover with a second search and still return a choice.
void TstVoucherSheets::searchFailureShowsItsText()
{
    const QString path = api(QStringLiteral("/vouchers/find"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonObject{{"message", "Bad range"}}, 400));
    auto chosen = start(VoucherFrameOps::searchDocument(6));
    auto *sheet = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(sheet);
    // The cast gives both sides the type QWidget *, which the comparison macro needs.
    QTRY_COMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->errorLabel()));
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Bad range"));
    // The message appears in the sheet alone; it is not repeated as a snack.
    QVERIFY(h.snacks().isEmpty());

    // The fields keep their values and Show searches again.
    h.app->server.setRoute("GET", path, FakeReply::json(rowsOf(R"([{"id": 3}])")));
    QTest::mouseClick(sheet->showButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    // The area must switch back from the error text to the list. The row count alone would not
    // show that.
    QCOMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->view()));
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(chosen->done);
    // value_or turns an empty result into an empty map, so a missing choice reads as 0 and fails
    // the comparison without an invalid access.
    QCOMPARE(chosen->value.value_or(QVariantMap()).value(QStringLiteral("id")).toInt(), 3);
}

// An id of 0 differs from a missing id: the row can be tapped and the sheet returns it, but the
// bar finds no voucher number in it. It shows a message, keeps the old number 4 and loads nothing.
void TstVoucherSheets::searchChoiceWithoutUsableId()
{
    h.app->server.setRoute("GET", api(QStringLiteral("/vouchers/find")), FakeReply::json(rowsOf(R"([{"id": 0}])")));
    VoucherFrameBar *bar = h.makeBar(withType(9));
    h.number.setText(QStringLiteral("4"));
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<VoucherSearchSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().emptyList()});
    QCOMPARE(h.number.text(), QStringLiteral("4"));
    QCOMPARE(h.loads, 0);
}

void TstVoucherSheets::attachmentsListAndKeys_data()
{
    QTest::addColumn<QVariant>("sanadId"); // invalid: none
    QTest::addColumn<QString>("sentSanad");
    QTest::newRow("journal number") << QVariant(88) << "88";
    // Zero counts as no journal number, so the parameter is left out just as for the invalid
    // value.
    QTest::newRow("zero") << QVariant(0) << "";
    QTest::newRow("none") << QVariant() << "";
}

// Opens the sheet from the bar and checks the keys that select the attachments, the titles of the
// rows and which rows can be removed.
void TstVoucherSheets::attachmentsListAndKeys()
{
    QFETCH(QVariant, sanadId);
    QFETCH(QString, sentSanad);
    const QString list = api(QStringLiteral("/cdn/list"));
    h.app->server.setRoute("GET", list, FakeReply::json(QJsonObject{{"rows", rowsOf(R"([
        {"id": "a1", "name": "scan.pdf"},
        {"id": 7, "name": "  ", "remark": "Receipt"},
        {"name": "", "remark": ""}
    ])")}}));
    VoucherFrameBarParams params;
    params.regType = 17;
    params.currentId = 20;
    // The parameter stays unset for an invalid QVariant; converting it would give 0, which is the
    // other row's case.
    if (sanadId.isValid())
        params.sanadId = sanadId.toLongLong();
    VoucherFrameBar *bar = h.makeBar(params);

    QTest::mouseClick(bar->attachmentsButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);
    // The list was loaded before the sheet showed.
    QCOMPARE(sheet->listArea()->cards()->rowCount(), 3);
    // The register keys come from the bar's parameters: regType 17 becomes RegType and currentId
    // 20 becomes RegId.
    const QUrlQuery q = h.app->server.requests("GET", list).first().query;
    QCOMPARE(q.queryItemValue("RegType"), QStringLiteral("17"));
    QCOMPARE(q.queryItemValue("RegId"), QStringLiteral("20"));
    QCOMPARE(q.hasQueryItem("Sanad"), !sentSanad.isEmpty());
    QCOMPARE(q.queryItemValue("Sanad"), sentSanad);
    // A blank name counts as missing, so the second row falls back to its remark "Receipt". With
    // both empty the title is a dash.
    QCOMPARE(titles(sheet->listArea()), (QStringList{"scan.pdf", "Receipt", QStringLiteral("\u2014")}));
    RecordCardsModel *model = sheet->listArea()->cards();
    QVERIFY(model->card(0).endIconEnabled);
    // The id 7 is a JSON number and "a1" above a string; both must be accepted as keys.
    QVERIFY(model->card(1).endIconEnabled);
    QVERIFY(!model->card(2).endIconEnabled);

    // A row without an id cannot be removed.
    sheet_test::tapRowAction(sheet->listArea(), 2);
    QVERIFY(eventBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());

    // Closing without any change still tells the form once.
    QCOMPARE(h.changes, 0);
    sheet->reject();
    QTRY_COMPARE(h.changes, 1);
}

void TstVoucherSheets::attachmentRemovalAsksFirst()
{
    const QString list = api(QStringLiteral("/cdn/list"));
    h.app->server.setRoute("GET", list, FakeReply::json(rowsOf(R"([
        {"id": "a1", "name": "scan.pdf"}, {"id": "7?x=1", "name": "odd key"}])")));
    // The wildcard accepts any key below /cdn, so the exact path can be examined from the request
    // log.
    h.app->server.setRoute("DELETE", api(QStringLiteral("/cdn/*")), FakeReply::json(QJsonObject{{"ok", true}}));
    // Voucher 20 of type 1 without a journal number. The callback counts how often the form is
    // told of a change.
    auto done = start(VoucherFrameOps::openAttachments([this] { ++h.changes; }, 20, 1, std::nullopt));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);

    // Cancel sends nothing.
    const auto cancelled = sheet_test::answerConfirm(false);
    // The answer was arranged before this tap because the tap is what raises the dialog.
    sheet_test::tapRowAction(sheet->listArea(), 0);
    QTRY_VERIFY(*cancelled);
    QVERIFY(h.app->requestBarrier());
    // The single request is the list load from opening the sheet.
    QCOMPARE(h.app->server.requests().size(), 1);
    QCOMPARE(h.changes, 0);

    sheet_test::answerConfirm(true);
    sheet_test::tapRowAction(sheet->listArea(), 0);
    // A removal is followed by a fresh load of the list. The log then reads list, DELETE, list,
    // which puts the DELETE at index 1.
    QTRY_COMPARE(h.app->server.count("GET", list), 2);
    QCOMPARE(h.app->server.requests().at(1).method, QByteArray("DELETE"));
    QCOMPARE(h.app->server.requests().at(1).path, api(QStringLiteral("/cdn/a1")));
    QCOMPARE(h.changes, 1);

    // A key is one path segment whatever it holds.
    sheet_test::answerConfirm(true);
    sheet_test::tapRowAction(sheet->listArea(), 1);
    QTRY_COMPARE(h.app->server.count("GET", list), 3);
    // Index 3 follows from the log so far: list, DELETE, list, DELETE, list.
    const RecordedRequest removal = h.app->server.requests().at(3);
    QCOMPARE(removal.method, QByteArray("DELETE"));
    // Sent as it stood, the key would have become a query.
    QVERIFY(removal.query.isEmpty());
    // The path must go on after "7": the rest of the key, "?x=1", belongs to the path segment and
    // must not be cut off.
    QVERIFY2(removal.path.startsWith(api(QStringLiteral("/cdn/7"))) && removal.path != api(QStringLiteral("/cdn/7")),
             qPrintable(removal.path));
    QCOMPARE(h.changes, 2);

    sheet->reject();
    QTRY_VERIFY(done->done);
    // Two removals and the closing of the sheet make three.
    QCOMPARE(h.changes, 3);
}

void TstVoucherSheets::attachmentUploadSendsTheFile()
{
    const QString list = api(QStringLiteral("/cdn/list"));
    const QString attach = api(QStringLiteral("/cdn/attach"));
    h.app->server.setRoute("GET", list, FakeReply::json(QJsonArray{}));
    h.app->server.setRoute("POST", attach, FakeReply::json(QJsonObject{{"id", "n1"}}));
    const QString file = m_files.filePath(QStringLiteral("receipt.txt"));
    {
        // The block ends the life of the QFile, which flushes and closes it before the upload
        // reads it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("paid in full");
    }
    // The arguments after the callback are the voucher id, its type and the journal number. They
    // return below as RegId 20, RegType 70 and Sanad 88.
    auto done = start(VoucherFrameOps::openAttachments([this] { ++h.changes; }, 20, 70, 88));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);

    // A picker closed without a choice changes nothing.
    h.app->plugins.filePicker->nextAnswer = {};
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    // Waits long enough for an unwanted upload to show up in the count.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("POST", attach), 0);

    // Changed before the upload, so the reload that follows it finds the new row.
    h.app->server.setRoute("GET", list, FakeReply::json(rowsOf(R"([{"id": "n1", "name": "receipt.txt"}])")));
    h.app->plugins.filePicker->nextAnswer = {file};
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->listArea()->cards()->rowCount(), 1);
    // An empty list means that the picker was opened without a filter on file types.
    QCOMPARE(h.app->plugins.filePicker->lastExtensions, QStringList());
    // value(0) gives a default request when none was recorded, so the checks below fail instead of
    // reading past the end.
    const RecordedRequest upload = h.app->server.requests("POST", attach).value(0);
    QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
    QCOMPARE(formField(upload.body, "RegType"), std::optional<QByteArray>("70"));
    QCOMPARE(formField(upload.body, "RegId"), std::optional<QByteArray>("20"));
    QCOMPARE(formField(upload.body, "Sanad"), std::optional<QByteArray>("88"));
    QVERIFY(upload.body.contains("name=\"File\"; filename=\"receipt.txt\""));
    // The bytes written to the file must arrive unchanged in the part named File.
    QCOMPARE(formField(upload.body, "File"), std::optional<QByteArray>("paid in full"));
    // The upload reports one change; closing the sheet adds the second.
    QCOMPARE(h.changes, 1);

    sheet->reject();
    QTRY_VERIFY(done->done);
    QCOMPARE(h.changes, 2);
}

// Holds the upload on the server to look at the sheet in between: a progress bar must appear, and
// a second press must not send the file again.
void TstVoucherSheets::slowUploadShowsProgressAndTakesOnePress()
{
    const QString attach = api(QStringLiteral("/cdn/attach"));
    h.app->server.setRoute("GET", api(QStringLiteral("/cdn/list")), FakeReply::json(QJsonArray{}));
    h.app->server.setRoute("POST", attach, FakeReply::json(QJsonObject{{"id", "n1"}}));
    // The reply is kept back until release(), so the time in between does not depend on the speed
    // of the machine.
    FakeHold slow = h.app->server.hold("POST", attach);
    const QString file = m_files.filePath(QStringLiteral("photo.png"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(2048, 'x'));
    }
    h.app->plugins.filePicker->nextAnswer = {file};
    // The Outcome is dropped on purpose of no use here; the coroutine keeps its own share of it.
    start(VoucherFrameOps::openAttachments([this] { ++h.changes; }, 5, 1, std::nullopt));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);

    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    // Pressed again at once, while the first press is still being handled. The count at the end of
    // the test must stay at 1.
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    // The bar is not there directly after the press but comes up later, so this is checked once
    // and the next line is retried.
    QVERIFY(!sheet->progressBar()->isVisible());
    QTRY_VERIFY(sheet->progressBar()->isVisible());
    // With a maximum of 0, and a minimum of 0 as well, QProgressBar shows a busy indicator and no
    // percentage.
    QCOMPARE(sheet->progressBar()->maximum(), 0);
    QTRY_COMPARE(slow.caught(), 1);
    QVERIFY(sheet->progressBar()->isVisible());
    // A change is reported after the upload has ended, not when it starts.
    QCOMPARE(h.changes, 0);

    slow.release();
    QTRY_VERIFY(!sheet->progressBar()->isVisible());
    QTRY_COMPARE(h.changes, 1);
    QCOMPARE(h.app->server.count("POST", attach), 1);
}

// Two failures with different places for their text: a failed list load is shown inside the sheet,
// a failed upload as a snack.
void TstVoucherSheets::attachmentFailuresShowTheirText()
{
    const QString list = api(QStringLiteral("/cdn/list"));
    h.app->server.setRoute("GET", list, FakeReply::json(QJsonObject{{"message", "Store offline"}}, 503));
    h.app->server.setRoute("POST", api(QStringLiteral("/cdn/attach")),
                           FakeReply::json(QJsonObject{{"message", "File too large"}}, 413));
    const QString file = m_files.filePath(QStringLiteral("big.bin"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    h.app->plugins.filePicker->nextAnswer = {file};
    start(VoucherFrameOps::openAttachments([this] { ++h.changes; }, 5, 1, std::nullopt));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>(5000);
    QVERIFY(sheet);
    // No retry is needed, because the sheet shows only after the list request has ended.
    QCOMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->errorLabel()));
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Store offline"));

    // The attach button stays usable; a failed upload tells the user and changes nothing.
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("File too large")});
    QCOMPARE(h.changes, 0);
    // The failed upload must not replace the text of the earlier list failure.
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Store offline"));
}

// The cheque search may be narrowed to a cheque book, which is looked up by bank account first.
// Whenever no book is found, the search goes out without chequeBookId and the picker still opens.
void TstVoucherSheets::payChequePickerRequests_data()
{
    QTest::addColumn<QVariant>("bankAid");
    QTest::addColumn<QByteArray>("books"); // empty: the look-up fails
    QTest::addColumn<QJsonObject>("search");
    const QJsonObject plain{{"brid", 3}, {"passStatus", 0}};
    QJsonObject withBook = plain;
    withBook.insert("chequeBookId", 31);
    QTest::newRow("no bank account") << QVariant() << QByteArray("[]") << plain;
    // With books 31 and 40 the first one is taken.
    QTest::newRow("first book") << QVariant(12) << QByteArray(R"([{"id":31},{"id":40}])") << withBook;
    // The list may be wrapped in "data" and the id may be a string; "31" must still go out as the
    // number 31.
    QTest::newRow("wrapped books") << QVariant(12) << QByteArray(R"({"data":[{"id":"31"}]})") << withBook;
    QTest::newRow("no books") << QVariant(12) << QByteArray("[]") << plain;
    // The empty body makes the test answer the look-up with status 500.
    QTest::newRow("look-up fails") << QVariant(12) << QByteArray() << plain;
}

void TstVoucherSheets::payChequePickerRequests()
{
    QFETCH(QVariant, bankAid);
    QFETCH(QByteArray, books);
    QFETCH(QJsonObject, search);
    const QString bookPath = api(QStringLiteral("/cheque-books/search"));
    const QString chequePath = api(QStringLiteral("/pay-cheques/search"));
    // The body is sent raw, so the bytes of the row reach the client as written, wrapped or not.
    h.app->server.setRoute("POST", bookPath, books.isEmpty()
                                                 ? FakeReply::json(QJsonObject{{"message", "no"}}, 500)
                                                 : FakeReply::raw(books, 200, "application/json"));
    h.app->server.setRoute("POST", chequePath, FakeReply::json(QJsonArray{}));
    auto chosen = start(VoucherFrameOps::pickPayCheque(
        bankAid.isValid() ? std::optional<qint64>(bankAid.toLongLong()) : std::nullopt));
    auto *sheet = sheet_test::waitFor<ChequePickerSheet>();
    QVERIFY(sheet);
    // Pay cheques are not searched by number, so this picker has no such field; the one for
    // received cheques has.
    QVERIFY(!sheet->numberField());
    QCOMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->emptyLabel()));

    const QList<RecordedRequest> sent = h.app->server.requests();
    // Without a bank account there is nothing to look up, so the cheque search is the one request.
    // Otherwise the look-up comes first.
    QCOMPARE(sent.size(), bankAid.isValid() ? 2 : 1);
    if (bankAid.isValid()) {
        QCOMPARE(sent.first().path, bookPath);
        QCOMPARE(sent.first().json().toObject(), (QJsonObject{{"bankAid", 12}}));
    }
    QCOMPARE(sent.last().path, chequePath);
    // Compares the whole object, so an unwanted chequeBookId would fail the rows that expect none.
    QCOMPARE(sent.last().json().toObject(), search);
    sheet->reject();
    QTRY_VERIFY(chosen->done);
    QVERIFY(!chosen->value);
}

void TstVoucherSheets::payChequeRowsAndChoice()
{
    h.app->server.setRoute("POST", api(QStringLiteral("/pay-cheques/search")), FakeReply::json(rowsOf(R"([
        {"chequeId": 9007, "chequeBookName": "Main book", "amount": 1500, "crySymbol": "USD"},
        {"id": 5, "crySymbol": " EUR "},
        {"chequeNumber": " ", "amount": "2,000"}
    ])")));
    auto chosen = start(VoucherFrameOps::pickPayCheque(std::nullopt));
    auto *sheet = sheet_test::waitFor<ChequePickerSheet>();
    QVERIFY(sheet);
    // The title is the first usable key of the row: chequeId 9007, then id 5. The third row's
    // number is blank, which leaves a dash.
    QCOMPARE(titles(sheet->listArea()), (QStringList{"9007", "5", QStringLiteral("\u2014")}));
    // A missing amount reads as 0 and " EUR " is trimmed, giving "0 EUR". The text "2,000" without
    // a currency gets no trailing blank.
    QCOMPARE(subtitles(sheet->listArea()),
             (QStringList{QStringLiteral("Main book \u00B7 1,500 USD"), "0 EUR", "2,000"}));
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(chosen->done);
    // The whole row comes back as a map with the server's own key names, not just an id.
    QCOMPARE(chosen->value.value_or(QVariantMap()).value(QStringLiteral("chequeId")).toInt(), 9007);
}

// The first search runs on opening and fails, yet the picker opens and shows the message. Later
// searches start from the button.
void TstVoucherSheets::receiveChequePickerSearchesByNumber()
{
    const QString path = api(QStringLiteral("/receive-cheques/search"));
    h.app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"message", "Server busy"}}, 500));
    auto chosen = start(VoucherFrameOps::pickReceiveCheque());
    auto *sheet = sheet_test::waitFor<ChequePickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->listArea()->errorLabel()->text(), QStringLiteral("Server busy"));
    QCOMPARE(h.app->server.requests("POST", path).first().json().toObject(),
             (QJsonObject{{"brid", 3}, {"pass", true}}));

    h.app->server.setRoute("POST", path, FakeReply::json(rowsOf(R"([
        {"number": "R-77", "amount": 250.75, "crySymbol": "AED", "creditAid": 9}])")));
    // A number of blanks is treated as no number, so the second request equals the first.
    QTest::keyClicks(sheet->numberField()->lineEdit(), QStringLiteral("   "));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", path), 2);
    QCOMPARE(h.app->server.requests("POST", path).last().json().toObject(),
             (QJsonObject{{"brid", 3}, {"pass", true}}));

    // Selects the blanks typed before, so the next key clicks replace them.
    sheet->numberField()->lineEdit()->selectAll();
    QTest::keyClicks(sheet->numberField()->lineEdit(), QStringLiteral(" 0077 "));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", path), 3);
    // Blanks at the ends are trimmed but the leading zeros stay: the number is sent as the text
    // "0077", not as 77.
    QCOMPARE(h.app->server.requests("POST", path).last().json().toObject(),
             (QJsonObject{{"brid", 3}, {"pass", true}, {"number", "0077"}}));
    QTRY_COMPARE(titles(sheet->listArea()), QStringList{"R-77"});
    QCOMPARE(subtitles(sheet->listArea()), QStringList{"250.75 AED"});
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(chosen->done);
    QCOMPARE(chosen->value.value_or(QVariantMap()).value(QStringLiteral("creditAid")).toInt(), 9);
}

// Shows rows handed over by the caller, so no request may be sent. There is no choice to make, and
// the task ends when the sheet is closed.
void TstVoucherSheets::transactionsSheetShowsRows()
{
    const QList<QVariantMap> rows{
        QVariantMap{{"transactionType", "Wire"}, {"remark", "Invoice 5"}, {"amount", 10}, {"crySymbol", "USD"}},
        QVariantMap{{"payerName", "Hamid"}, {"transactionNo", "T-9"}},
        QVariantMap{{"remark", ""}},
    };
    auto done = start(VoucherFrameOps::showTransactionsSheet(rows));
    auto *sheet = sheet_test::waitFor<VoucherTransactionsSheet>();
    QVERIFY(sheet);
    QVERIFY(h.app->server.requests().isEmpty());
    RecordListArea *area = sheet->listArea();
    // The title is the transaction type or, where that is missing, the payer's name; a dash stands
    // for neither.
    QCOMPARE(titles(area), (QStringList{"Wire", "Hamid", QStringLiteral("\u2014")}));
    // The second line takes the remark or, without one, the transaction number. An empty remark
    // counts as missing.
    QCOMPARE(subtitles(area), (QStringList{"Invoice 5", "T-9", QStringLiteral("\u2014")}));
    QCOMPARE(area->cards()->card(0).amount, QStringLiteral("10 USD"));
    // A row without amount and currency shows a plain 0.
    QCOMPARE(area->cards()->card(1).amount, QStringLiteral("0"));
    // Rows do not react to taps.
    sheet_test::tapRow(area, 0);
    QVERIFY(eventBarrier());
    QVERIFY(sheet->isVisible());
    // Escape rejects a dialog, and that alone must end the waiting task.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(done->done);

    // An empty list still opens the sheet, with the text for an empty list in place of rows.
    auto empty = start(VoucherFrameOps::showTransactionsSheet({}));
    auto *none = sheet_test::waitFor<VoucherTransactionsSheet>();
    QVERIFY(none);
    QCOMPARE(none->listArea()->currentWidget(), static_cast<QWidget *>(none->listArea()->emptyLabel()));
    QCOMPARE(none->listArea()->emptyLabel()->text(), AppLocalizations::of().emptyList());
    none->reject();
    QTRY_VERIFY(empty->done);
}

QTEST_MAIN(TstVoucherSheets)
#include "tst_voucher_sheets.moc"
