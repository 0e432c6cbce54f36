/*
 * Presses the buttons and types in the number field of a voucher bar, with a fake server behind
 * it, and checks what is sent, shown and reported. A typical test sets the server's routes, builds
 * the bar through the shared harness h, acts, and waits for the effect in the number box, the load
 * counter or the snack bars. The harness is shared by the tests, so it is reset before and torn
 * down after each one. The registrant's name is tested both through the chip in the bar and on its
 * controller alone. Where an answer's timing matters, a hold keeps it back until the test releases
 * it.
 */
#include "core/container/get_it.h"
#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/document_registrant_chip.h"
#include "presentation/shared/voucher/document_registrant_controller.h"
#include "presentation/widgets/overlays/activity_indicator.h"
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
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Sends the body byte for byte with a JSON content type. The rows can then hold a bare number, a
// quoted text with blanks or an error body just as the server would write it.
FakeReply jsonText(const QByteArray &body, int status = 200)
{
    return FakeReply::raw(body, status, "application/json");
}
} // namespace

class TstVoucherChromeBar : public QObject
{
    Q_OBJECT
private slots:
    // The app is started once for the whole run. The default locale is en_US, so that numbers on
    // screen can be compared with plain digits.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); h.start(); }
    // The level lookup is static, so it would outlive the test that set it, and a level of 1 or 2
    // left behind would dim or hide the attachments button elsewhere. The empty one is put in
    // place before and after each test.
    void init() { h.reset(); PermissionGate::setLevelLookup({}); }
    void cleanup() { h.tearDown(); PermissionGate::setLevelLookup({}); }
    void cleanupTestCase() { h.app.reset(); }

    void navigationAnswersGiveTheId_data();
    void navigationAnswersGiveTheId();
    void navigationStartsFrom_data();
    void navigationStartsFrom();
    void navigationFailureShowsTheServerMessage();
    void secondNextWhileRunningIsIgnored();
    void loadNeedsANumber_data();
    void loadNeedsANumber();
    void newClearsTheNumber();
    void frameFollowsItsParameters();
    void numbersInTheLanguagesDigits();
    void attachmentsButtonFollowsPermission_data();
    void attachmentsButtonFollowsPermission();
    void attachmentsNeedAVoucher();
    void registrantAskedOncePerDocument();
    void registrantSkipsUnsavedDocuments_data();
    void registrantSkipsUnsavedDocuments();
    void registrantOfAnEarlierDocumentIsDropped();

private:
    VoucherBarHarness h;
};

// The answer to a step may be a number, a text, a map under one of several keys, or a list holding
// such a map. An empty expected text means that no voucher was found.
void TstVoucherChromeBar::navigationAnswersGiveTheId_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected"); // empty: no voucher

    QTest::newRow("bare number") << QByteArray("12") << "12";
    QTest::newRow("padded text") << QByteArray("\" 12 \"") << "12";
    QTest::newRow("number key") << QByteArray(R"({"number":12})") << "12";
    QTest::newRow("journal id as text") << QByteArray(R"({"journalId":"12"})") << "12";
    QTest::newRow("list of one map") << QByteArray(R"([{"id":12}])") << "12";
    // A key that is present but null must not end the search: id is passed over and number gives
    // 9.
    QTest::newRow("null id falls to number") << QByteArray(R"({"id":null,"number":9})") << "9";
    QTest::newRow("snake case key") << QByteArray(R"({"reg_sanad":44})") << "44";
    QTest::newRow("empty map") << QByteArray("{}") << "";
    // Voucher numbers start above zero, so 0 means there is no voucher to go to, just like an
    // empty map.
    QTest::newRow("zero") << QByteArray("0") << "";
    QTest::newRow("unreadable text") << QByteArray("\"abc\"") << "";
}

void TstVoucherChromeBar::navigationAnswersGiveTheId()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    h.app->server.setRoute("POST", api(QStringLiteral("/vouchers/navigate/next")), jsonText(answer));
    VoucherFrameBar *bar = h.makeBar();

    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // Waits for the request first, so a failure here says that the press sent nothing, apart from
    // any trouble in reading the answer.
    QTRY_COMPARE(h.app->server.count("POST", api(QStringLiteral("/vouchers/navigate/next"))), 1);
    if (expected.isEmpty()) {
        // The message appears only after the answer was read. Waiting for it first gives the two
        // checks below their meaning; made earlier, they would pass simply because nothing had
        // happened yet.
        QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().bkNoMoreVouchers()});
        QCOMPARE(h.number.text(), QString());
        QCOMPARE(h.loads, 0);
    } else {
        QTRY_COMPARE(h.loads, 1);
        QCOMPARE(h.number.text(), expected);
        // The controller and the line edit are compared separately, since the id has to reach the
        // field on screen as well as the value behind it.
        QCOMPARE(bar->numberField()->lineEdit()->text(), expected);
        QVERIFY(h.snacks().isEmpty());
    }
}

// Which id a step starts from: the voucher on screen if there is one, else the typed number, else
// 0. A typed "-5" or "abc" is sent as 0 and does not stop the step.
void TstVoucherChromeBar::navigationStartsFrom_data()
{
    QTest::addColumn<QVariant>("currentId"); // invalid: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("sentId");

    QTest::newRow("empty field") << QVariant() << "" << true << 0;
    QTest::newRow("typed number") << QVariant() << " 41 " << true << 41;
    QTest::newRow("negative typed") << QVariant() << "-5" << false << 0;
    QTest::newRow("unreadable typed") << QVariant() << "abc" << false << 0;
    // The field says 99 but voucher 30 is open, so the step starts from 30.
    QTest::newRow("voucher on screen wins") << QVariant(30) << "99" << false << 30;
}

void TstVoucherChromeBar::navigationStartsFrom()
{
    QFETCH(QVariant, currentId);
    QFETCH(QString, typed);
    QFETCH(bool, next);
    QFETCH(int, sentId);
    const QString path = api(next ? QStringLiteral("/vouchers/navigate/next")
                                  : QStringLiteral("/vouchers/navigate/previous"));
    // 37 is none of the ids sent in the rows, so finding it in the field proves that it came from
    // the answer.
    h.app->server.setRoute("POST", path, FakeReply::json(37));
    VoucherFrameBarParams params;
    params.regType = 74;
    // Without an id the optional stays unset. Setting it to 0 would test a voucher numbered 0 and
    // not the absence of one.
    if (currentId.isValid())
        params.currentId = currentId.toLongLong();
    VoucherFrameBar *bar = h.makeBar(params);
    h.number.setText(typed);

    QTest::mouseClick(next ? bar->nextButton() : bar->previousButton(), Qt::LeftButton);
    QTRY_COMPARE(h.loads, 1);
    QCOMPARE(h.number.text(), QStringLiteral("37"));
    const QList<RecordedRequest> sent = h.app->server.requests("POST", path);
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = sent.first().json().toObject();
    // The whole body is compared, so an extra or missing key fails as well as a wrong value. The
    // outer parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(body, (QJsonObject{{"period", 1}, {"brid", 3}, {"branchId", 3}, {"currentId", sentId},
                                {"currentRegType", 74}}));
}

void TstVoucherChromeBar::navigationFailureShowsTheServerMessage()
{
    const QString path = api(QStringLiteral("/vouchers/navigate/previous"));
    // The text in the snack bar has to be the server's own message, not a general one. A failed
    // step also leaves the typed 8 in place and loads nothing.
    h.app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"message", "Period is closed"}}, 400));
    VoucherFrameBar *bar = h.makeBar();
    h.number.setText(QStringLiteral("8"));

    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Period is closed")});
    QCOMPARE(h.number.text(), QStringLiteral("8"));
    QCOMPARE(h.loads, 0);
}

void TstVoucherChromeBar::secondNextWhileRunningIsIgnored()
{
    const QString path = api(QStringLiteral("/vouchers/navigate/next"));
    h.app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"id", 51}}));
    // Keeps the answer back, so the first step is sure to be still running when the button is
    // pressed again.
    FakeHold slow = h.app->server.hold("POST", path);
    VoucherFrameBar *bar = h.makeBar();

    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(slow.caught(), 1);
    // Pressed again while the answer is still out.
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // Set up before the release so that it sees the replies go out. Had the second press sent a
    // request too, the count could rise to 2.
    QSignalSpy sent(&h.app->server, &FakeServer::replySent);
    slow.release();
    QCOMPARE(sent.size(), 1);
    QTRY_COMPARE(h.loads, 1);
    QCOMPARE(h.number.text(), QStringLiteral("51"));

    // Once the answer is in, the next press steps again; the ignored press
    // sent nothing in between.
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    // The step has to be free again by the time the first load is counted, or this press would be
    // ignored as well. Three presses make two requests in all.
    QTRY_COMPARE(h.loads, 2);
    QCOMPARE(h.app->server.count("POST", path), 2);
    QCOMPARE(sent.size(), 2);
}

// Only a whole number above zero can be loaded. Blanks around it do no harm: " 15 " loads, while
// "0" and "-4" are refused like letters.
void TstVoucherChromeBar::loadNeedsANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("loads");
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("negative") << "-4" << false;
    QTest::newRow("number with blanks") << " 15 " << true;
}

void TstVoucherChromeBar::loadNeedsANumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, loads);
    VoucherFrameBar *bar = h.makeBar();
    QTest::keyClicks(bar->numberField()->lineEdit(), typed);
    // The field keeps what was typed, blanks included; the trimming is done when the number is
    // read, not in the box.
    QCOMPARE(h.number.text(), typed);

    QTest::mouseClick(bar->loadButton(), Qt::LeftButton);
    // Compared without waiting, because the click runs the load callback directly, with no server
    // in between.
    QCOMPARE(h.loads, loads ? 1 : 0);
    if (!loads)
        QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().bkEnterVoucherNo()});
    // Enter in the field runs the same action.
    Utils::resetForTest();
    QTest::keyClick(bar->numberField()->lineEdit(), Qt::Key_Return);
    // The same count as for the button, added to it: 1 + 1 = 2 for a valid number, and still 0 for
    // a refused one.
    QCOMPARE(h.loads, loads ? 2 : 0);
    // Checking the number and refusing it are done in the client, so no row may cause a request.
    QVERIFY(h.app->server.requests().isEmpty());
}

// The New button does two things, and both are checked: it empties the number field and calls the
// form's own action once.
void TstVoucherChromeBar::newClearsTheNumber()
{
    VoucherFrameBar *bar = h.makeBar();
    h.number.setText(QStringLiteral("12"));
    QTest::mouseClick(bar->newButton(), Qt::LeftButton);
    QCOMPARE(h.number.text(), QString());
    QCOMPARE(h.news, 1);
}

// A Persian page reads in one digit system: the number on screen and the
// attachments' count in Persian digits, the number box left as typed.
void TstVoucherChromeBar::numbersInTheLanguagesDigits()
{
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault() is called below.
    const QLocale before;
    LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(QStringLiteral("fa"))));
    // Restores both the language and the number locale, also when a check fails and returns early.
    // Here the default locale is set once for the whole run, in initTestCase(), so Persian digits
    // would carry over into later tests.
    const auto restore = qScopeGuard([before] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QLocale::setDefault(before);
    });
    VoucherFrameBarParams params;
    params.currentId = 14;
    params.attachmentCount = 3;
    VoucherFrameBar *bar = h.makeBar(params);
    const QString line = bar->currentIdLine()->text();
    // 14 has to appear as the Persian digits one and four. The next check makes sure the plain
    // "14" is not on the line as well.
    QVERIFY2(line.contains(AppLocalizations::of().bkVoucherNo() + QStringLiteral(": \u06F1\u06F4")), qPrintable(line));
    QVERIFY2(!line.contains(QStringLiteral("14")), qPrintable(line));
    QCOMPARE(bar->attachmentsBadge()->text(), QStringLiteral("\u06F3"));
}

// Takes one bar through several sets of parameters, since setParams() has to undo a state as well
// as bring it on. It starts from the plain bar, where only the load button of the parts checked is
// visible.
void TstVoucherChromeBar::frameFollowsItsParameters()
{
    VoucherFrameBar *bar = h.makeBar();
    QVERIFY(bar->loadButton()->isVisible());
    QVERIFY(!bar->loadingIndicator()->isVisible());
    QVERIFY(!bar->readOnlyHint()->isVisible());
    QVERIFY(!bar->editButton()->isVisible());
    QVERIFY(!bar->currentIdLine()->isVisible());
    QVERIFY(!bar->attachmentsBadge()->isVisible());

    int unlocks = 0;
    // Starts from the bar's present parameters, so that what the harness set up is kept and only
    // the fields named below change.
    VoucherFrameBarParams params = bar->params();
    params.loading = true;
    params.readOnly = true;
    params.attachmentCount = 3;
    params.currentId = 19;
    bar->setParams(params);
    // The load button and the indicator take turns in the same role: while loading, only the
    // indicator is visible.
    QVERIFY(!bar->loadButton()->isVisible());
    QCOMPARE(bar->loadingIndicator()->size(), QSize(48, 48));
    QVERIFY(bar->loadingIndicator()->isVisible());
    // Read-only without an unlock: the hint, no Edit.
    QVERIFY(bar->readOnlyHint()->isVisible());
    QCOMPARE(bar->readOnlyHint()->text(), AppLocalizations::of().bkReadonly());
    QVERIFY(!bar->editButton()->isVisible());
    QVERIFY(bar->attachmentsBadge()->isVisible());
    QCOMPARE(bar->attachmentsBadge()->text(), QStringLiteral("3"));
    QVERIFY(bar->currentIdLine()->isVisible());
    QVERIFY(bar->currentIdLine()->text().contains(AppLocalizations::of().bkVoucherNo() + QStringLiteral(": 19")));

    // Edit needs two things, a read-only voucher and a way to unlock it. The first setParams()
    // gave only read-only, so the button appears now.
    params.onEditUnlock = [&unlocks] { ++unlocks; };
    bar->setParams(params);
    QVERIFY(bar->editButton()->isVisible());
    // The frame disables nothing while loading or read-only.
    for (QWidget *w : {static_cast<QWidget *>(bar->newButton()), static_cast<QWidget *>(bar->searchButton()),
                       static_cast<QWidget *>(bar->previousButton()), static_cast<QWidget *>(bar->nextButton()),
                       static_cast<QWidget *>(bar->attachmentsButton())})
        QVERIFY(w->isEnabled());
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QCOMPARE(unlocks, 1);

    // The unlock callback is still set here, but the voucher is no longer read-only, so Edit goes
    // away with the hint. A count of 0 hides the badge and does not show "0".
    params.attachmentCount = 0;
    params.readOnly = false;
    bar->setParams(params);
    QVERIFY(!bar->attachmentsBadge()->isVisible());
    QVERIFY(!bar->editButton()->isVisible());
    QVERIFY(!bar->readOnlyHint()->isVisible());
}

// Level 0 leaves the button usable, 1 shows it but lets it do nothing, and 2 hides it. Without a
// key the gate does not apply, even though the lookup would answer 2.
void TstVoucherChromeBar::attachmentsButtonFollowsPermission_data()
{
    QTest::addColumn<QString>("key"); // empty: none given
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("usable");
    QTest::newRow("no key, level 2 elsewhere") << "" << 2 << true << true;
    QTest::newRow("allowed") << "sell" << 0 << true << true;
    QTest::newRow("dimmed") << "sell" << 1 << true << false;
    QTest::newRow("hidden") << "sell" << 2 << false << false;
}

void TstVoucherChromeBar::attachmentsButtonFollowsPermission()
{
    QFETCH(QString, key);
    QFETCH(int, level);
    QFETCH(bool, shown);
    QFETCH(bool, usable);
    QStringList asked;
    // Writes down what is asked as resource/action, so the test can tell "allowed by the lookup"
    // from "never asked".
    PermissionGate::setLevelLookup([&](const QString &resource, const QString &action) {
        asked << resource + u'/' + action;
        return level;
    });
    h.app->server.setRoute("GET", api(QStringLiteral("/cdn/list")), FakeReply::json(QJsonArray{}));
    VoucherFrameBarParams params;
    // A voucher has to be open, or the click would end in the message to select a document first
    // and not reach the sheet.
    params.currentId = 4;
    if (!key.isEmpty())
        params.permissionKey = key;
    VoucherFrameBar *bar = h.makeBar(params);

    QCOMPARE(bar->attachmentsButton()->isVisible(), shown);
    // With a key, the gate asks for the Attachments action of that resource; without one this
    // question must not come up.
    QCOMPARE(asked.contains(QStringLiteral("sell/Attachments")), !key.isEmpty());
    if (!shown)
        return;
    QTest::mouseClick(bar->attachmentsButton(), Qt::LeftButton);
    if (usable) {
        QVERIFY(sheet_test::waitFor<TitledSheet>());
    } else {
        // Nothing to wait for on screen here, so the barrier comes before the two negative checks.
        // Without it they could pass merely because the sheet or its request was still on its way.
        QVERIFY(h.app->requestBarrier());
        QVERIFY(!sheet_test::isOpen<TitledSheet>());
        QCOMPARE(h.app->server.count("GET", api(QStringLiteral("/cdn/list"))), 0);
    }
}

void TstVoucherChromeBar::attachmentsNeedAVoucher()
{
    VoucherFrameBar *bar = h.makeBar();
    // A typed 0 counts as no voucher, and none is open either, so the click gives the message and
    // asks the server for no list.
    h.number.setText(QStringLiteral("0"));
    QTest::mouseClick(bar->attachmentsButton(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().bkSelectDocumentFirst()});
    QVERIFY(!sheet_test::isOpen<TitledSheet>());
    QCOMPARE(h.app->server.count("GET", api(QStringLiteral("/cdn/list"))), 0);
}

// Follows one chip through several documents. The name is asked for when the pair of type and id
// changes, not whenever parameters are set, because a form sets them again each time it is
// rebuilt.
void TstVoucherChromeBar::registrantAskedOncePerDocument()
{
    const QString path15 = api(QStringLiteral("/document-creators/6/15"));
    const QString path16 = api(QStringLiteral("/document-creators/6/16"));
    // The two routes answer in different shapes, a map with userName and a list with user_name.
    // Both have to be read, and the blanks around the first name are trimmed.
    h.app->server.setRoute("GET", path15, FakeReply::json(QJsonObject{{"userName", "  Sara Karimi  "}}));
    h.app->server.setRoute("GET", path16, FakeReply::json(QJsonArray{QJsonObject{{"user_name", "Omid"}}}));
    VoucherFrameBarParams params;
    params.regType = 6;
    params.currentId = 15;
    VoucherFrameBar *bar = h.makeBar(params);
    DocumentRegistrantChip *chip = bar->registrantChip();

    QTRY_COMPARE(chip->registrant().value_or(QString()), QStringLiteral("Sara Karimi"));
    QVERIFY(chip->isVisible());
    QCOMPARE(chip->toolTip(), AppLocalizations::of().stRegisteredBy() + QStringLiteral(": Sara Karimi"));
    // Rebuilding the form for the same voucher does not ask again.
    params = bar->params();
    params.loading = true;
    bar->setParams(params);
    params.loading = false;
    bar->setParams(params);
    // Gives a repeated request the time to arrive before counting, so that a 1 really means the
    // two setParams() calls asked nothing.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("GET", path15), 1);

    // Another voucher clears the name at once, then shows its own.
    params.currentId = 16;
    bar->setParams(params);
    // Checked without waiting: the old name has to go at once, or it would stand beside the new
    // voucher until the answer came.
    QVERIFY(!chip->registrant());
    QTRY_COMPARE(chip->registrant().value_or(QString()), QStringLiteral("Omid"));

    // A new voucher in between makes the way back ask again.
    params.currentId.reset();
    bar->setParams(params);
    QVERIFY(!chip->isVisible());
    params.currentId = 15;
    bar->setParams(params);
    QTRY_COMPARE(h.app->server.count("GET", path15), 2);
    QTRY_COMPARE(chip->registrant().value_or(QString()), QStringLiteral("Sara Karimi"));

    // A failed ask stays empty and is not repeated for the same document.
    const QString path17 = api(QStringLiteral("/document-creators/6/17"));
    h.app->server.setRoute("GET", path17, jsonText(R"({"message":"gone"})", 500));
    params.currentId = 17;
    bar->setParams(params);
    QTRY_COMPARE(h.app->server.count("GET", path17), 1);
    bar->setParams(params);
    // Goes past the bar straight to the controller, which must itself remember that 6/17 was
    // already asked, although that ask failed.
    chip->controller()->setDocument(6, 17);
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("GET", path17), 1);
    QVERIFY(!chip->registrant());
    QVERIFY(!chip->isVisible());
    // A missing name is a small matter: the failure is not reported to the user, the chip just
    // stays hidden.
    QVERIFY(h.snacks().isEmpty());
}

// A document counts as saved only with both a type and an id other than zero, so each row lacks
// one of them.
void TstVoucherChromeBar::registrantSkipsUnsavedDocuments_data()
{
    QTest::addColumn<int>("regType");
    QTest::addColumn<QVariant>("documentId");
    QTest::newRow("no id") << 6 << QVariant();
    QTest::newRow("no type") << 0 << QVariant(15);
    QTest::newRow("zero id") << 6 << QVariant(0);
}

void TstVoucherChromeBar::registrantSkipsUnsavedDocuments()
{
    QFETCH(int, regType);
    QFETCH(QVariant, documentId);
    // The wildcard route would answer with a name whatever the document, so a request sent by
    // mistake would also show up as a registrant.
    h.app->server.setRoute("GET", api(QStringLiteral("/document-creators/*")),
                           FakeReply::json(QJsonObject{{"userName", "X"}}));
    DocumentRegistrantController registrant;
    registrant.setDocument(regType, documentId.isValid() ? std::optional<qint64>(documentId.toLongLong())
                                                         : std::nullopt);
    QVERIFY(h.app->requestBarrier());
    QVERIFY(h.app->server.requests().isEmpty());
    QVERIFY(!registrant.registrant());
    // No document was taken as loaded, so a real id set later is still seen as a change.
    QCOMPARE(registrant.loadedKey(), QString());
}

void TstVoucherChromeBar::registrantOfAnEarlierDocumentIsDropped()
{
    const QString earlier = api(QStringLiteral("/document-creators/6/15"));
    h.app->server.setRoute("GET", earlier, FakeReply::json(QJsonObject{{"userName", "Old"}}));
    h.app->server.setRoute("GET", api(QStringLiteral("/document-creators/6/16")),
                           FakeReply::json(QJsonObject{{"userName", "New"}}));
    // Keeps back the answer for document 15 so that the one for 16 can overtake it.
    FakeHold late = h.app->server.hold("GET", earlier);
    DocumentRegistrantController chip;
    chip.setDocument(6, 15);
    QSignalSpy changes(&chip, &DocumentRegistrantController::registrantChanged);
    // The document is changed only once the first request has reached the server, so there is a
    // real late answer to drop.
    QTRY_COMPARE(late.caught(), 1);
    chip.setDocument(6, 16);
    QTRY_COMPARE(chip.registrant().value_or(QString()), QStringLiteral("New"));
    // Taken after the new name is in place, so that a signal from the late answer would raise it.
    const qsizetype seen = changes.size();

    // The answer for 15 arrives after the one for 16 and is dropped.
    ClientReplyWatch taken(TestApp::network());
    late.release();
    QVERIFY(taken.waitFor(earlier));
    QCOMPARE(chip.registrant().value_or(QString()), QStringLiteral("New"));
    // Dropping means no signal either. Setting the old name and then correcting it would leave
    // "New" in place but raise the count.
    QCOMPARE(changes.size(), seen);
}

QTEST_MAIN(TstVoucherChromeBar)
#include "tst_voucher_chrome_bar.moc"
