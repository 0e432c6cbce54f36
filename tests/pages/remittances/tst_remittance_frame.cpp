// The remittance vouchers' money block, their pickers, the attachments sheet
// and printing, against the fake server.

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/shared/remittances/remitt_picker_controller.h"
#include "presentation/shared/remittances/remitt_picker_sheet.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "print_page_checks.h"
#include "task_wait.h"
#include "voucher_bar_harness.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Result slot shared between a running coroutine and the test that started it. done turns true
// after value has been filled, so a test polls done and reads value once it is set.
template<typename T>
struct Outcome
{
    bool done = false;
    T value{};
};

// Starts the task and returns at once, because a picker's task does not finish until its sheet
// closes and the test itself must drive that sheet. The outcome is held by shared_ptr, so it stays
// valid whether the test or the coroutine ends first.
template<typename T>
std::shared_ptr<Outcome<T>> begin(QCoro::Task<T> task)
{
    auto out = std::make_shared<Outcome<T>>();
    // The lambda takes the task and the outcome as parameters and captures nothing. Parameters are
    // moved into the coroutine frame, while captures would live in the temporary lambda object,
    // which is gone after this statement even if the coroutine is still suspended.
    fireAndForget([](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<void> {
        T value = co_await std::move(t);
        // The value is stored before done is set, so a test that sees done never reads an unfilled
        // value.
        o->value = std::move(value);
        o->done = true;
    }(std::move(task), out));
    return out;
}

// Overload for tasks without a result. A void value cannot be stored, so a bool stands in and both
// fields turn true when the task ends.
std::shared_ptr<Outcome<bool>> begin(QCoro::Task<void> task)
{
    auto out = std::make_shared<Outcome<bool>>();
    fireAndForget([](QCoro::Task<void> t, std::shared_ptr<Outcome<bool>> o) -> QCoro::Task<void> {
        co_await std::move(t);
        o->value = o->done = true;
    }(std::move(task), out));
    return out;
}

// The names of a multipart body's parts, in order.
QStringList partNames(const QByteArray &body)
{
    QStringList names;
    qsizetype at = 0;
    while ((at = body.indexOf("form-data; name=\"", at)) >= 0) {
        // 17 is the length of the searched text, from form-data up to and including the opening
        // quote. The step puts at on the first letter of the name and also moves the next search
        // past this match, so the loop ends. A filename entry is not picked up, since it does not
        // directly follow form-data.
        at += 17;
        names << QString::fromLatin1(body.mid(at, body.indexOf('"', at) - at));
    }
    return names;
}

bool visible(QWidget *w)
{
    return w && w->isVisibleTo(w->window());
}
} // namespace

Q_DECLARE_METATYPE(std::optional<qint64>)

class TstRemittanceFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The tests compare English texts and a total grouped as 1,234.5678, so the default locale
        // is pinned before the harness starts instead of following the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init()
    {
        h.reset();
        // An empty lookup drops whatever an earlier test may have installed; cleanup does the same
        // on the way out.
        PermissionGate::setLevelLookup({});
    }
    void cleanup()
    {
        // Sheets are closed first, then the page is deleted. m_page is a QPointer, so it reads as
        // null when the widget is already gone or the test made none, and deleting null does
        // nothing.
        sheet_test::closeAll();
        delete m_page;
        // Objects given to deleteLater wait for an event loop to destroy them. Delivering those
        // events here destroys them now, so they cannot linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PermissionGate::setLevelLookup({});
    }
    void cleanupTestCase() { h.app.reset(); }

    void voucherSectionShowsItsValues();
    void identityPickerQuery_data();
    void identityPickerQuery();
    void historyPickerBody_data();
    void historyPickerBody();
    void pickerRowsAndDismissal();
    void staleSearchIsDropped();
    void namedListNeverReturnsTheDash();
    void attachmentsByVoucherKind_data();
    void attachmentsByVoucherKind();
    void attachmentRowsAndRemoval();
    void failedUploadKeepsTheList();
    void printingTwiceGivesTwoFiles();

private:
    VoucherBarHarness h;
    QPointer<QWidget> m_page;
    // Holds the files the attachment tests offer to the picker; the directory is removed together
    // with this object.
    QTemporaryDir m_files;
};

void TstRemittanceFrame::voucherSectionShowsItsValues()
{
    TextController amount, rate, against, charge, commission;
    RmVoucherSectionParams params;
    params.amount = &amount;
    params.rate = &rate;
    params.againstBaseRate = &against;
    params.charge = &charge;
    params.commission = &commission;
    params.currencies = {LookupItem{1, QStringLiteral("USD")}, LookupItem{2, QStringLiteral("EUR")}};
    // The list has the ids 1 and 2, so 9 matches nothing and the select must show the dash, while
    // againstCry 2 resolves to EUR.
    params.cry = 9; // not listed
    params.againstCry = 2;
    params.total = 1234.5678;
    auto *section = new RmVoucherSection(params, &h.root);
    m_page = section;
    section->show();
    QCOMPARE(section->currencySelect()->valueLabel()->text(), QStringLiteral("\u2014"));
    QCOMPARE(section->againstCurrencySelect()->valueLabel()->text(), QStringLiteral("EUR"));
    // These are invisible text direction marks and isolates. They are stripped so that the
    // comparison covers the readable characters of the total alone.
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"));
    QCOMPARE(section->totalLine()->text().remove(marks),
             QStringLiteral("Total: 1,234.5678"));
    QCOMPARE(section->againstBaseField()->label()->text(), QStringLiteral("Against base rate"));
    // Only digits and a point are taken.
    QTest::keyClicks(section->amountField()->lineEdit(), QStringLiteral("12a.5"));
    // Of the typed 12a.5 the letter is refused and the rest is kept. Reading the controller rather
    // than the line edit also shows that typing reaches the object the caller passed in.
    QCOMPARE(amount.text(), QStringLiteral("12.5"));
}

void TstRemittanceFrame::identityPickerQuery_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("q"); // empty: no q
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
    QTest::newRow("trimmed") << QStringLiteral("  Ali ") << QStringLiteral("Ali");
}

void TstRemittanceFrame::identityPickerQuery()
{
    QFETCH(QString, typed);
    QFETCH(QString, q);
    const QString path = api(QStringLiteral("/pay-receiv-identities"));
    h.app->server.setRoute("GET", path, FakeReply::json(QJsonArray{}));
    RemittPickerController controller(RemittPickerController::Kind::identity, QStringLiteral("/pay-receiv-identities"));
    controller.searchText()->setText(typed);
    // The request is recorded while the search runs, so first() below is valid only after this
    // wait.
    task_wait::waitFor(controller.search());
    const QUrlQuery query = h.app->server.requests("GET", path).first().query;
    QCOMPARE(query.queryItemValue("page"), QStringLiteral("1"));
    QCOMPARE(query.queryItemValue("limit"), QStringLiteral("80"));
    // Both checks are needed: queryItemValue gives an empty string for a missing item as well as
    // for an empty one, so hasQueryItem is what shows that a blank search sends no q at all.
    QCOMPARE(query.hasQueryItem("q"), !q.isEmpty());
    QCOMPARE(query.queryItemValue("q"), q);
}

void TstRemittanceFrame::historyPickerBody_data()
{
    QTest::addColumn<bool>("searchAll");
    QTest::addColumn<QVariant>("scope");
    QTest::addColumn<QString>("remitter");
    QTest::addColumn<QString>("beneficiary");
    QTest::addColumn<QJsonObject>("body");
    // The scope is 44 in this row too, yet the expected body has no agentAid because searchAll is
    // true. The spaces around Reza are trimmed.
    QTest::newRow("search all leaves the scope out")
        << true << QVariant(qint64(44)) << QStringLiteral(" Reza ") << QStringLiteral("Mina")
        << QJsonObject{{"brid", 3}, {"remitter", "Reza"}, {"beneficiary", "Mina"}, {"searchAll", true}};
    // With searchAll false the account goes out under agentAid. The empty remitter is left out of
    // the body instead of being sent as an empty string.
    QTest::newRow("scoped") << false << QVariant(qint64(44)) << QString() << QStringLiteral("Mina")
                            << QJsonObject{{"brid", 3}, {"beneficiary", "Mina"}, {"searchAll", false}, {"agentAid", 44}};
    // A null scope adds no agentAid, and a name made of spaces counts as empty, so brid and
    // searchAll are all that remain.
    QTest::newRow("no account") << false << QVariant() << QStringLiteral("  ") << QString()
                                << QJsonObject{{"brid", 3}, {"searchAll", false}};
}

void TstRemittanceFrame::historyPickerBody()
{
    QFETCH(bool, searchAll);
    QFETCH(QVariant, scope);
    QFETCH(QString, remitter);
    QFETCH(QString, beneficiary);
    QFETCH(QJsonObject, body);
    const QString path = api(QStringLiteral("/remitt-receives/search/recipients"));
    h.app->server.setRoute("POST", path, FakeReply::json(QJsonArray{}));
    RemittPickerController controller(RemittPickerController::Kind::history,
                                      QStringLiteral("/remitt-receives/search/recipients"));
    // The scope is a key and a value: the same picker can send the account under agentAid or, as
    // in the recipient history test further down, be given debitAid.
    controller.setScope(QStringLiteral("agentAid"), scope);
    controller.remitter()->setText(remitter);
    controller.beneficiary()->setText(beneficiary);
    controller.setSearchAll(searchAll);
    task_wait::waitFor(controller.search());
    // The whole object is compared, so an extra key fails the row just as a missing or wrong one
    // does.
    QCOMPARE(h.app->server.requests("POST", path).first().json().toObject(), body);
}

void TstRemittanceFrame::pickerRowsAndDismissal()
{
    // This reply wraps its rows in a data object, while the other pickers' replies here are bare
    // arrays; the sheet has to read both shapes. The second row has no fullName and no idCode, to
    // exercise the fallbacks.
    h.app->server.setRoute("GET", api(QStringLiteral("/pay-receiv-identities")),
                           FakeReply::json(QJsonObject{{"data", QJsonArray{
                               QJsonObject{{"id", 1}, {"fullName", "Ali Rezai"}, {"idCode", "A-77"}},
                               QJsonObject{{"id", 2}, {"fname", "Mina"}}}}}));
    const AppLocalizations &t = AppLocalizations::of();
    auto picked = begin(RemittChrome::pickIdentity(t));
    auto *sheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Pick identity"));
    RecordCardsModel *model = sheet->listArea()->cards();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->card(0).subtitle, QStringLiteral("A-77"));
    // Without a fullName the title falls back to fname, and without an idCode the subtitle is the
    // dash.
    QCOMPARE(model->card(1).title, QStringLiteral("Mina"));
    QCOMPARE(model->card(1).subtitle, QStringLiteral("\u2014"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(picked->done);
    // Escape finishes the task with an empty value, which is how a caller tells a dismissal from a
    // choice.
    QVERIFY(!picked->value);

    // The two rows name the beneficiary under different keys, and the first has no bank details.
    h.app->server.setRoute("POST", api(QStringLiteral("/remitt-sends/search/recipients")),
                           FakeReply::json(QJsonArray{QJsonObject{{"beneficiary", "Mina"}, {"remitter", "Reza"}},
                                                      QJsonObject{{"benefName", "Sara"}, {"remitter", "Ali"},
                                                                  {"bank", "Melli"}, {"benefBankAcNo", "123"}}}));
    auto history = begin(RemittChrome::pickRecipientHistory(t, QVariant(qint64(9)), QStringLiteral("debitAid"),
                                                            QStringLiteral("Mina"),
                                                            QStringLiteral("/remitt-sends/search/recipients"),
                                                            QString()));
    auto *historySheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(historySheet);
    RecordCardsModel *rows = historySheet->listArea()->cards();
    QCOMPARE(rows->card(0).subtitle, QStringLiteral("Reza"));
    // The subtitle joins the remitter, bank and account number with a middle dot. The first row
    // has just a remitter, so it shows Reza with no stray separators.
    QCOMPARE(rows->card(1).subtitle, QStringLiteral("Ali \u00B7 Melli \u00B7 123"));
    sheet_test::tapRow(historySheet->listArea(), 1);
    QTRY_VERIFY(history->done);
    QVERIFY(history->value);
    // The picked row comes back under the server's own key, benefName, so a caller must be ready
    // for that spelling as well as beneficiary.
    QCOMPARE(history->value->value(QStringLiteral("benefName")).toString(), QStringLiteral("Sara"));
}

void TstRemittanceFrame::staleSearchIsDropped()
{
    const QString path = api(QStringLiteral("/pay-receiv-identities"));
    // The first search answers late; the second one decides the rows.
    h.app->server.enqueue("GET", path, FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Old"}}}));
    // The replies are queued instead of set as a route because two requests to the same path need
    // different answers: Old for the first, New for the second.
    h.app->server.enqueue("GET", path, FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"name", "New"}}}));
    // The hold must be in place before the first search starts, or its answer would arrive at once
    // and there would be nothing late to drop.
    FakeHold late = h.app->server.hold("GET", path);
    RemittPickerController controller(RemittPickerController::Kind::identity, QStringLiteral("/pay-receiv-identities"));
    auto first = begin(controller.search());
    // Waiting until the first request is caught fixes the order. Starting the second search
    // earlier would leave it open which of the two is held.
    QTRY_COMPARE(late.caught(), 1);
    task_wait::waitFor(controller.search());
    late.release();
    QTRY_VERIFY(first->done);
    // One row named New means the late answer neither replaced the rows nor was added to them.
    QCOMPARE(controller.rows().size(), 1);
    QCOMPARE(controller.rows().first().value(QStringLiteral("name")).toString(), QStringLiteral("New"));
}

void TstRemittanceFrame::namedListNeverReturnsTheDash()
{
    // The first row has an empty description and a name of one space, so it has no usable text;
    // the second is an ordinary entry.
    h.app->server.setRoute("GET", api(QStringLiteral("/remit-sources")),
                           FakeReply::json(QJsonArray{QJsonObject{{"description", ""}, {"name", " "}},
                                                      QJsonObject{{"id", 3}, {"name", "Salary"}}}));
    const AppLocalizations &t = AppLocalizations::of();
    auto dash = begin(RemittChrome::pickOrigin(t));
    auto *sheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Origin"));
    QCOMPARE(sheet->listArea()->cards()->card(0).title, QStringLiteral("\u2014"));
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_VERIFY(dash->done);
    // The dash is shown for a row without text, but tapping that row must yield no value,
    // otherwise the placeholder would end up as the voucher's origin.
    QVERIFY(!dash->value);

    auto salary = begin(RemittChrome::pickOrigin(t));
    sheet = sheet_test::waitFor<RemittPickerSheet>();
    QVERIFY(sheet);
    sheet_test::tapRow(sheet->listArea(), 1);
    QTRY_VERIFY(salary->done);
    // Comparing with an optional checks in one step that a value is present and that it is the
    // row's name.
    QCOMPARE(salary->value, std::optional<QString>(QStringLiteral("Salary")));
}

void TstRemittanceFrame::attachmentsByVoucherKind_data()
{
    // The same number is expected in the list query and in the upload's RegType part, so each row
    // follows one voucher kind through both requests.
    QTest::addColumn<int>("regType");
    QTest::newRow("send") << 11;
    QTest::newRow("receive") << 13;
    QTest::newRow("to a bank account") << 21;
}

void TstRemittanceFrame::attachmentsByVoucherKind()
{
    QFETCH(int, regType);
    FakeServer &server = h.app->server;
    const QString list = api(QStringLiteral("/cdn/list"));
    const QString attach = api(QStringLiteral("/cdn/attach"));
    server.setRoute("GET", list, FakeReply::json(QJsonArray{}));
    server.setRoute("POST", attach, FakeReply::json(QJsonObject{{"id", "k1"}}));
    const QString file = m_files.filePath(QStringLiteral("slip.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("paid");
    }
    // The fake picker's answer has to be set before the attach button is pressed, since that press
    // is what asks for a file.
    h.app->plugins.filePicker->nextAnswer = {file};
    auto done = begin(RemittChrome::openAttachments(AppLocalizations::of(), 40, regType));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);
    const QUrlQuery q = server.requests("GET", list).first().query;
    QCOMPARE(q.queryItemValue("RegType"), QString::number(regType));
    QCOMPARE(q.queryItemValue("RegId"), QStringLiteral("40"));
    QVERIFY(!q.hasQueryItem("Sanad"));

    // Presses while the upload runs are ignored.
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    // The second list request is the reload after the upload. Waiting for it means the upload has
    // ended, so the count of one POST on the next line shows that the second click started
    // nothing.
    QTRY_COMPARE(server.count("GET", list), 2);
    QCOMPARE(server.count("POST", attach), 1);
    const RecordedRequest upload = server.requests("POST", attach).first();
    QCOMPARE(partNames(upload.body), (QStringList{"File", "RegType", "RegId"}));
    QVERIFY(upload.body.contains("filename=\"slip.txt\""));
    // In a multipart body a blank line ends a part's headers and the value follows, so for type 11
    // the text is a blank line, 11 and a line break. Matching the line breaks too keeps a number
    // elsewhere in the body from passing.
    QVERIFY(upload.body.contains("\r\n\r\n" + QByteArray::number(regType) + "\r\n"));
    QVERIFY(upload.body.contains("\r\n\r\n40\r\n"));
    // The task behind openAttachments runs as long as the sheet is open; closing it lets the task
    // finish before the test ends.
    sheet->reject();
    QTRY_VERIFY(done->done);
}

void TstRemittanceFrame::attachmentRowsAndRemoval()
{
    FakeServer &server = h.app->server;
    const QString list = api(QStringLiteral("/cdn/list"));
    // Three odd rows: an id with a slash, a row without an id and a row without a name.
    server.setRoute("GET", list,
                    FakeReply::json(QJsonArray{QJsonObject{{"id", "a/b"}, {"name", "scan.pdf"}},
                                               QJsonObject{{"name", "no key"}},
                                               QJsonObject{{"id", "c3"}}}));
    server.setRoute("DELETE", api(QStringLiteral("/cdn/*")), FakeReply::json(QJsonObject{{"ok", true}}));
    auto done = begin(RemittChrome::openAttachments(AppLocalizations::of(), 40, 11));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);
    RecordCardsModel *model = sheet->listArea()->cards();
    QCOMPARE(model->card(2).title, QStringLiteral("\u2014"));
    // Removal needs an id to put in the path, so the row without one has its action disabled.
    QVERIFY(model->card(0).endIconEnabled);
    QVERIFY(!model->card(1).endIconEnabled);

    // Removed at once, without a question; the key is one path segment.
    sheet_test::tapRowAction(sheet->listArea(), 0);
    QTRY_COMPARE(server.count("GET", list), 2);
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    // The requests come in the order list, DELETE, list, so index 1 is the removal. The wait above
    // for the second list guarantees that it has been recorded.
    const RecordedRequest removal = server.requests().at(1);
    QCOMPARE(removal.method, QByteArray("DELETE"));
    // The slash in a/b must be sent as %2F. Left as it is, it would split the key into two path
    // segments and address something else.
    QCOMPARE(removal.encodedPath, api(QStringLiteral("/cdn/a%2Fb")));
    sheet->reject();
    QTRY_VERIFY(done->done);
}

void TstRemittanceFrame::failedUploadKeepsTheList()
{
    FakeServer &server = h.app->server;
    const QString list = api(QStringLiteral("/cdn/list"));
    server.setRoute("GET", list, FakeReply::json(QJsonArray{QJsonObject{{"id", "k1"}, {"remark", "Receipt"}}}));
    // The refusal carries its own message, and that text is what the user should see.
    server.setRoute("POST", api(QStringLiteral("/cdn/attach")),
                    FakeReply::json(QJsonObject{{"message", "File too large"}}, 413));
    const QString file = m_files.filePath(QStringLiteral("big.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    h.app->plugins.filePicker->nextAnswer = {file};
    auto done = begin(RemittChrome::openAttachments(AppLocalizations::of(), 40, 13));
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("File too large")});
    // A failed upload does not reload the list: the count stays at the one request made on
    // opening, and the existing row is still shown, titled by its remark as it has no name.
    QCOMPARE(server.count("GET", list), 1);
    QCOMPARE(sheet->listArea()->cards()->card(0).title, QStringLiteral("Receipt"));
    sheet->reject();
    QTRY_VERIFY(done->done);
}

void TstRemittanceFrame::printingTwiceGivesTwoFiles()
{
    FakeServer &server = h.app->server;
    server.setRoute("GET", api(QStringLiteral("/remitt-sends/40/print")),
                    FakeReply::raw(print_page::kScripted, 200, "text/html"));
    const AppLocalizations &t = AppLocalizations::of();
    task_wait::waitFor(RemittChrome::printDoc(t, QStringLiteral("/remitt-sends/40/print")));
    // The same document is printed again straight after the first, which is when a file name that
    // is not unique would collide.
    task_wait::waitFor(RemittChrome::printDoc(t, QStringLiteral("/remitt-sends/40/print")));
    const QList<FakeShareSheet::Call> calls = h.app->plugins.shareSheet->calls;
    QCOMPARE(calls.size(), 2);
    // value(0) gives an empty string when a call has no path. If neither call had one, both
    // strings would be equal and the comparison below would fail instead of the test crashing.
    const QString first = calls.at(0).paths.value(0);
    const QString second = calls.at(1).paths.value(0);
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("remitt_print_")), qPrintable(path));
        QVERIFY(path.endsWith(QStringLiteral(".html")));
        // The problems found in the page are joined into the failure message, so a failing run
        // names them.
        const QStringList faults = print_page::faults(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }
    QCOMPARE(server.requests().first().header("authorization"), QByteArray("Bearer A1"));
    // Both prints succeeded, yet one message is expected in the list, not two.
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("File ready to share")});

    // A print that answers 404 must report the failure and share nothing, so the number of share
    // calls stays at the two made above.
    server.setRoute("GET", api(QStringLiteral("/remitt-sends/41/print")), FakeReply::json(QJsonObject{}, 404));
    task_wait::waitFor(RemittChrome::printDoc(t, QStringLiteral("/remitt-sends/41/print")));
    QTRY_COMPARE(h.snacks().last(), QStringLiteral("Export failed"));
    QCOMPARE(h.app->plugins.shareSheet->calls.size(), 2);
}

// The test class is declared in this .cpp with Q_OBJECT, so its moc file is included at the end;
// without it the class would lack its meta-object and the build would fail to link.
QTEST_MAIN(TstRemittanceFrame)
#include "tst_remittance_frame.moc"
