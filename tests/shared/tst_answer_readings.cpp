// How each kind of call reads each kind of answer, through the real HTTP
// stack against the loopback fake server: JSON as JSON, a number or a word as
// text where the call reads one (or reads nothing), an empty success as the
// empty text, and a page nowhere. An answer cut off after its status is no
// answer: a read fails, a write is in doubt; so is a write answered with an
// empty body declared JSON. A download takes only the file.
#include "core/log/log_service.h"
#include "core/network/api_service.h"
#include "domain/repository/system_repository.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/shared/record/record_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "test_app.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {
// The fake server answers on this path for the calls that let the test choose one; the last number
// and the navigation have their own paths below.
const QString kAnswer = QStringLiteral("/answer");
const QString kLastNumber = QStringLiteral("/remitt-receives/last-number/of-agent");
const QString kNavigate = QStringLiteral("/vouchers/navigate/next");

// One answer of the server, as its kind of call would be sent it.
struct Answer
{
    int status;
    QByteArray contentType;
    QByteArray body;
    // Sends this many bytes of the body, then closes; -1: the whole body.
    int cutAfter = -1;
};

// The client's words, as the user reads them in English.
const QString kUnread = QStringLiteral("The server's answer could not be read.");
// These texts are compared for equality with what the client reports, so a reworded message in the
// client turns up in a reading as its full text and fails the rows that expect the short form.
const QString kCut = QStringLiteral("The connection closed before the server's whole answer came.");
const QString kNotTheFile = QStringLiteral("The server's answer is not the file asked for.");
} // namespace

// Test data columns and QFETCH carry values through Qt's meta-type system, so Answer is declared
// to it here. The macro has to stand outside the namespace and before the first
// addColumn<Answer>().
Q_DECLARE_METATYPE(Answer)

class TstAnswerReadings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row, not once per table, so no route or
    // request count carries over from one row to the next.
    void init();
    void cleanup();
    void eachCallReadsItsAnswer_data();
    void eachCallReadsItsAnswer();
    void errorPageShowsTheStatusWords_data();
    void errorPageShowsTheStatusWords();

private:
    // What the call made of its answer, in words; the one request it sent.
    QString read(const QString &call, const Answer &answer);

    // Declared before repo so that it is destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<TestApp> app;
    std::shared_ptr<SystemRepository> repo;
};

// The app is built first and the lookups in getIt follow. Both tests later expect exactly one
// request on the server, which holds only while signIn() leaves none in that list.
void TstAnswerReadings::init()
{
    app = std::make_unique<TestApp>();
    app->signIn();
    repo = getIt.get<SystemRepository>();
    // A short delay, so that a call which did try again would not slow the run much before the
    // request count catches it.
    getIt.get<ApiService>()->retryDelay = 20ms;
    LogService::clearForTest();
}

void TstAnswerReadings::cleanup()
{
    // The repository is let go before the app it was taken from goes down.
    repo.reset();
    app.reset();
}

// Puts the answer on the route the call will ask for, runs the call to its end, and turns the
// result into a short phrase that the table can compare. The route has to be set before the call
// is run.
QString TstAnswerReadings::read(const QString &call, const Answer &answer)
{
    FakeReply reply = FakeReply::raw(answer.body, answer.status, answer.contentType);
    reply.cutAfter = answer.cutAfter;
    // A failed read says why; a failed write is in doubt, or refused.
    const auto failed = [&](const ErrorResponse &error, bool write) {
        // The plain unread message adds nothing, so a bare "refused" or "doubt" in the table still
        // asserts that exact message. The other two known messages get a short suffix, and an
        // unknown one is appended in full.
        const QString message = error.messageOr({});
        const QString why = message == kUnread       ? QString()
                          : message == kCut          ? QStringLiteral(" / cut")
                          : message == kNotTheFile   ? QStringLiteral(" / not the file")
                                                     : QStringLiteral(" / ") + message;
        // Doubt needs both a write and an error that says its outcome is unknown. A read is
        // "refused" whatever the error says, since asking again changes nothing.
        if (write && error.outcomeUnknown())
            return QStringLiteral("doubt") + why;
        return QStringLiteral("refused") + why;
    };
    const QVariantMap body{{QStringLiteral("name"), QStringLiteral("x")}};
    if (call == QLatin1String("list")) {
        app->server.setRoute("GET", api(kAnswer), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->getRows(kAnswer));
        if (result.isFailure())
            return failed(result.error(), false);
        // Counting after asMapList() makes an empty success and an empty list read alike, as "rows
        // 0".
        return QStringLiteral("rows %1").arg(repo->asMapList(result.value()).size());
    }
    if (call == QLatin1String("whole list")) {
        app->server.setRoute("GET", api(kAnswer), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->getList(kAnswer));
        if (result.isFailure())
            return failed(result.error(), false);
        // The value may be an object that holds the rows beside other keys; what is counted is the
        // rows, so the object with one row and a flag gives 1.
        return QStringLiteral("rows %1").arg(repo->asMapList(result.value()).size());
    }
    if (call == QLatin1String("record")) {
        app->server.setRoute("GET", api(kAnswer), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->get(kAnswer));
        if (result.isFailure())
            return failed(result.error(), false);
        const QString id = repo->asMap(result.value()).value(QStringLiteral("id")).toString();
        // A success without an id is kept apart from a refusal: a JSON object that is no record
        // still gets through as a success, and the reading has to show that.
        return id.isEmpty() ? QStringLiteral("record without id") : QStringLiteral("record ") + id;
    }
    if (call == QLatin1String("create")) {
        app->server.setRoute("POST", api(kAnswer), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->post(kAnswer, body));
        if (result.isFailure())
            return failed(result.error(), true);
        // Uses the record form's own reading of the answer, so the table checks the id that a form
        // would go on with.
        const std::optional<qint64> id = RecordFormController::answeredId(result.value());
        // "no id" is still a success: the create went through, and only its id is not known.
        return id ? QStringLiteral("id %1").arg(*id) : QStringLiteral("no id");
    }
    if (call == QLatin1String("write")) {
        app->server.setRoute("DELETE", api(kAnswer), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->delete_(kAnswer));
        if (result.isFailure())
            return failed(result.error(), true);
        // The value is deliberately not looked at; success alone decides.
        return QStringLiteral("done");
    }
    if (call == QLatin1String("last number")) {
        app->server.setRoute("GET", api(kLastNumber), reply);
        const ApiResult<QVariant> result = TestApp::run(repo->getValue(kLastNumber, {{QStringLiteral("agentAid"), 5}}));
        if (result.isFailure())
            return failed(result.error(), false);
        // The form controller works out the proposal, one above the number read: 41 gives 42. When
        // no number can be read it starts at 1.
        return QStringLiteral("propose %1").arg(ReceiveRemittanceFormController::nextRemitNumber(result.value()));
    }
    if (call == QLatin1String("download")) {
        app->server.setRoute("GET", api(kAnswer), reply);
        // The kind of file is part of the request, because the bytes are checked against it and
        // not only the declared content type.
        const ApiResult<QByteArray> result = TestApp::run(repo->downloadBytes(kAnswer, {}, FileKind::spreadsheet));
        if (result.isFailure())
            return failed(result.error(), false);
        return QStringLiteral("file of %1 bytes").arg(result.value().size());
    }
    // Each call name not matched above ends here; the table calls it "navigation". The arguments
    // must lead navigate() to the path in kNavigate, as it takes no path from the test.
    app->server.setRoute("POST", api(kNavigate), reply);
    const VoucherNavigation moved = TestApp::run(VoucherFrameOps::navigate(3, true, 12));
    if (moved.id)
        return QStringLiteral("go to %1").arg(*moved.id);
    // Navigation hands back its error as text, not as an ErrorResponse, so failed() cannot be
    // used. Texts other than the unread one pass through unchanged, which is where "invalid" in
    // the table comes from.
    if (moved.error == kUnread)
        return QStringLiteral("refused");
    return moved.error.value_or(QStringLiteral("no error"));
}

void TstAnswerReadings::eachCallReadsItsAnswer_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("reading");

    const QByteArray json = "application/json";
    const QByteArray text = "text/plain; charset=utf-8";
    const QByteArray portal = "<html><body>Sign in to the hotel Wi-Fi</body></html>";
    const Answer page{200, "text/html", portal};
    // Markup under a plain text type, with a line break and spaces in front: a check of the
    // content type alone, or of the very first byte, would take it for text.
    const Answer markupAsText{200, text, "\n  " + portal};
    const Answer noContent{204, QByteArray(), QByteArray()};
    // Differs from the 204 only in its status, and from emptyJson below only in that no content
    // type is declared.
    const Answer emptyOk{200, QByteArray(), QByteArray()};
    const Answer word{200, text, "Deleted"};
    // The return type is written out because a lambda would otherwise return by value, and the row
    // must be filled in place through the reference.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // A list: JSON rows, or none for an empty success; text cannot be a list.
    row("list / JSON") << "list" << Answer{200, json, R"([{"id":12},{"id":13}])"} << "rows 2";
    // "12" is also valid JSON, but a number is no list, so it must not become an empty one.
    row("list / number text") << "list" << Answer{200, text, "12"} << "refused";
    row("list / word") << "list" << word << "refused";
    row("list / 204") << "list" << noContent << "rows 0";
    row("list / empty 200") << "list" << emptyOk << "rows 0";
    row("list / page") << "list" << page << "refused";
    row("list / markup as text") << "list" << markupAsText << "refused";

    // A list read whole (rows with what stands beside them): the same.
    row("whole list / JSON") << "whole list" << Answer{200, json, R"({"rows":[{"id":12}],"useAsDefaultRate":true})"}
                             << "rows 1";
    row("whole list / number text") << "whole list" << Answer{200, text, "12"} << "refused";
    row("whole list / word") << "whole list" << word << "refused";
    row("whole list / 204") << "whole list" << noContent << "rows 0";
    row("whole list / empty 200") << "whole list" << emptyOk << "rows 0";
    row("whole list / page") << "whole list" << page << "refused";

    // A record: only JSON.
    row("record / JSON") << "record" << Answer{200, json, R"({"id":12})"} << "record 12";
    row("record / number text") << "record" << Answer{200, text, "12"} << "refused";
    row("record / word") << "record" << word << "refused";
    // An empty success means no rows to a list, but a record that was asked for has to be there,
    // so here it is refused.
    row("record / 204") << "record" << noContent << "refused";
    row("record / empty 200") << "record" << emptyOk << "refused";
    row("record / page") << "record" << page << "refused";
    row("record / markup as text") << "record" << markupAsText << "refused";

    // A create takes its id from the object or from numeric text.
    row("create / JSON") << "create" << Answer{201, json, R"({"id":57})"} << "id 57";
    row("create / number text") << "create" << Answer{200, text, "57"} << "id 57";
    row("create / word") << "create" << Answer{200, text, "Created"} << "no id";
    row("create / 204") << "create" << noContent << "no id";
    row("create / empty 200") << "create" << emptyOk << "no id";
    // The same page that refuses a read leaves a write in doubt: it does not tell whether the
    // server carried out the request.
    row("create / page") << "create" << page << "doubt";
    row("create / markup as text") << "create" << markupAsText << "doubt";

    // A write whose answer is not read succeeds on any answer but a page.
    row("write / JSON") << "write" << Answer{200, json, R"({"ok":true})"} << "done";
    row("write / number text") << "write" << Answer{200, text, "1"} << "done";
    row("write / word") << "write" << word << "done";
    row("write / 204") << "write" << noContent << "done";
    row("write / empty 200") << "write" << emptyOk << "done";
    row("write / page") << "write" << page << "doubt";
    row("write / markup as text") << "write" << markupAsText << "doubt";

    // The agent's last number: the next one, 1 when none reads.
    row("last number / JSON") << "last number" << Answer{200, json, R"({"lastNumber":41})"} << "propose 42";
    row("last number / number text") << "last number" << Answer{200, text, "41"} << "propose 42";
    // A word is an answer without a number, so the proposal starts at 1. A page, two rows below
    // this one's group of empty answers, must not lead to that 1: it is refused.
    row("last number / word") << "last number" << Answer{200, text, "none"} << "propose 1";
    row("last number / 204") << "last number" << noContent << "propose 1";
    row("last number / empty 200") << "last number" << emptyOk << "propose 1";
    row("last number / page") << "last number" << page << "refused";
    row("last number / markup as text") << "last number" << markupAsText << "refused";

    // Navigation: the id of the object or of the text.
    row("navigation / JSON") << "navigation" << Answer{200, json, R"({"number":12})"} << "go to 12";
    // The spaces around the number check that the text is trimmed before it is read as an id.
    row("navigation / number text") << "navigation" << Answer{200, text, " 12 "} << "go to 12";
    row("navigation / word") << "navigation" << Answer{200, text, "end"} << "invalid";
    row("navigation / 204") << "navigation" << noContent << "invalid";
    row("navigation / empty 200") << "navigation" << emptyOk << "invalid";
    row("navigation / page") << "navigation" << page << "refused";
    row("navigation / markup as text") << "navigation" << markupAsText << "refused";

    // Answers cut off after their status, declared JSON with nothing in it,
    // and a JSON error object with a success status, over each kind of call.
    const Answer cutNumber{200, json, "10423", 3};
    const Answer cutText{200, text, "10423", 3};
    // Six bytes keep the four that open the file, so the start of the content looks right and only
    // the missing rest tells that it is cut.
    const Answer cutFile{200, "application/octet-stream", "PK\x03\x04 the whole sheet", 6};
    const Answer emptyJson{200, json, QByteArray()};
    const Answer errorObject{200, json, R"({"message":"Backup not found"})"};

    row("list / cut JSON number") << "list" << cutNumber << "refused / cut";
    row("list / cut text") << "list" << cutText << "refused / cut";
    row("list / cut file") << "list" << cutFile << "refused / cut";
    // For a list the declared type makes no difference: empty JSON reads as no rows, just like the
    // empty success without a type.
    row("list / empty JSON") << "list" << emptyJson << "rows 0";
    row("list / JSON error object") << "list" << errorObject << "rows 0";
    row("whole list / cut JSON number") << "whole list" << cutNumber << "refused / cut";
    row("whole list / empty JSON") << "whole list" << emptyJson << "rows 0";
    row("whole list / JSON null") << "whole list" << Answer{200, json, "null"} << "rows 0";

    row("record / cut JSON number") << "record" << cutNumber << "refused / cut";
    row("record / cut text") << "record" << cutText << "refused / cut";
    row("record / cut file") << "record" << cutFile << "refused / cut";
    row("record / empty JSON") << "record" << emptyJson << "refused";
    // With a success status the object counts as an answer, and its message is not taken for an
    // error; only the missing id shows.
    row("record / JSON error object") << "record" << errorObject << "record without id";

    row("create / cut JSON number") << "create" << cutNumber << "doubt / cut";
    row("create / cut text") << "create" << cutText << "doubt / cut";
    row("create / cut file") << "create" << cutFile << "doubt / cut";
    // Compare the empty 200 above, which gives "no id". Declaring JSON promises a body, so its
    // absence leaves the write in doubt.
    row("create / empty JSON") << "create" << emptyJson << "doubt";
    row("create / JSON error object") << "create" << errorObject << "no id";

    row("write / cut JSON number") << "write" << cutNumber << "doubt / cut";
    row("write / cut text") << "write" << cutText << "doubt / cut";
    row("write / cut file") << "write" << cutFile << "doubt / cut";
    row("write / empty JSON") << "write" << emptyJson << "doubt";
    row("write / JSON error object") << "write" << errorObject << "done";

    // Refused rather than "propose 1": a number cut short must not pass for an agent without one.
    row("last number / cut JSON number") << "last number" << cutNumber << "refused / cut";
    row("last number / cut text") << "last number" << cutText << "refused / cut";
    row("last number / empty JSON") << "last number" << emptyJson << "propose 1";

    // A download takes the file and nothing else.
    row("download / file") << "download" << Answer{200, "application/octet-stream", "PK\x03\x04 sheet"}
                           << "file of 10 bytes";
    row("download / JSON") << "download" << Answer{200, json, R"({"id":12})"} << "refused / not the file";
    row("download / number text") << "download" << Answer{200, text, "12"} << "refused / not the file";
    row("download / word") << "download" << Answer{200, text, "Service Unavailable"} << "refused / not the file";
    row("download / 204") << "download" << noContent << "refused / not the file";
    row("download / empty 200") << "download" << emptyOk << "refused / not the file";
    row("download / page") << "download" << page << "refused / not the file";
    row("download / markup as text") << "download" << markupAsText << "refused / not the file";
    // The content type is the same as for the accepted file, so the refusal comes from the first
    // bytes of the body.
    row("download / not a spreadsheet") << "download" << Answer{200, "application/octet-stream", "%PDF-1.4"}
                                        << "refused / not the file";
    // The cut is reported ahead of the wrong kind of file, though this answer is both.
    row("download / cut JSON number") << "download" << cutNumber << "refused / cut";
    row("download / cut text") << "download" << cutText << "refused / cut";
    row("download / cut file") << "download" << cutFile << "refused / cut";
    row("download / empty JSON") << "download" << emptyJson << "refused / not the file";
    // Here the object's own message reaches the user, unlike the {"id":12} row above, which has no
    // message and gets the general words.
    row("download / JSON error object") << "download" << errorObject << "refused / Backup not found";
}

// QCOMPARE leaves the function when it fails, so the request count is checked only once the
// reading is right.
void TstAnswerReadings::eachCallReadsItsAnswer()
{
    QFETCH(QString, call);
    QFETCH(Answer, answer);
    QFETCH(QString, reading);
    QCOMPARE(read(call, answer), reading);
    // One request, never a second attempt.
    QCOMPARE(app->server.requests().size(), 1);
}

void TstAnswerReadings::errorPageShowsTheStatusWords_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // The title carries words of its own for the status; the expected message shows that none of
    // them are taken over.
    const QByteArray gateway = "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>";
    QTest::newRow("502 page on a read") << QByteArray("GET") << 502 << QByteArray("text/html") << gateway
                                        << QStringLiteral("The server answered with error 502.");
    QTest::newRow("504 page on a write") << QByteArray("POST") << 504 << QByteArray("text/html; charset=utf-8")
                                         << QByteArray("<!DOCTYPE html><p>Gateway Timeout</p>")
                                         << QStringLiteral("The server answered with error 504.");
    QTest::newRow("500 markup as text") << QByteArray("GET") << 500 << QByteArray("text/plain")
                                        << QByteArray(" <h1>oops</h1>")
                                        << QStringLiteral("The server answered with error 500.");
    // The counterpart to the pages: plain text without markup is the server's own explanation and
    // is shown as it came.
    QTest::newRow("400 plain words kept") << QByteArray("POST") << 400 << QByteArray("text/plain")
                                          << QByteArray("Amount is required") << QStringLiteral("Amount is required");
}

// A page that comes with an error is never shown: the status's own words are.
void TstAnswerReadings::errorPageShowsTheStatusWords()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    app->server.setRoute(method, api(kAnswer), FakeReply::raw(body, status, contentType));
    // Any method other than GET is sent as a POST, so a row for another method needs its own
    // branch here.
    const ApiResult<QVariant> result = method == "GET" ? TestApp::run(repo->get(kAnswer))
                                                       : TestApp::run(repo->post(kAnswer, QVariantMap{{"a", 1}}));
    // Checked first, because error() is read below and a success has none to give.
    QVERIFY(result.isFailure());
    QCOMPARE(result.error().messageOr({}), message);
    QCOMPARE(result.error().statusCode, status);
    // Even a GET answered with 502 is sent once: a gateway error does not lead to a second
    // attempt.
    QCOMPARE(app->server.requests().size(), 1);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TstAnswerReadings)
#include "tst_answer_readings.moc"
