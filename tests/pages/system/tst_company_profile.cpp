// The company profile through its route, over the fake server: the fields as
// text, the save body, the required name, the logo's size, type, preview and
// removal, the language field's limit, a failed first load and the gates.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/log/log_service.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"
#include "presentation/pages/system/company_profile/company_profile_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString kProfile = api("/company/profile");
const QString kLogo = api("/company/logo");
// The log check in the save test searches for "bot-secret", a piece of this value that occurs in
// no other text here.
const QString kBotToken = QStringLiteral("7001:bot-secret-token");

// Filled by keepMessage() and emptied in init(), so it holds the Qt messages of the current test
// alone.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Passes each message on to the handler that was there before, because replacing it outright would
// drop the test run's own output of warnings.
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Each odd value feeds a check: economicCode is a number, enName has blanks round it, fax and
// manager are missing, and logo is null.
QJsonObject profile()
{
    return QJsonObject{{"faName", "صرافی"}, {"enName", " Norvalt "}, {"economicCode", 12345},
                       {"phone", "021"},    {"sysLang", "fa"},       {"botToken", kBotToken},
                       {"logo", QJsonValue::Null}};
}

// Encodes a real picture in memory. The preview test needs bytes that decode to a pixmap, which
// filler such as "abc" would not.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() writes to an open device, so the buffer is opened for writing first.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// One TestApp and one root widget serve the whole run. What a test may change (routes, rights,
// kept messages, caught snack bars) is set up again in init(), so the tests do not depend on their
// order.
class TstCompanyProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fieldsShowTextAndSaveTrimmedText();
    void blankNameIsRefused();
    void noUsableLogoShowsTheHint_data();
    void noUsableLogoShowsTheHint();
    void logoSizeLimit_data();
    void logoSizeLimit();
    void logoTypeFollowsTheName_data();
    void logoTypeFollowsTheName();
    void uploadedLogoShowsAtOnceAndClearAsks();
    void languageTakesTwoCharacters();
    void failedFirstLoadShowsTheErrorBody();
    void withoutTheRightNothingIsSent();

private:
    CompanyProfilePage *open();
    QStringList snacks() const;
    QString file(const QString &name, const QByteArray &bytes);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew in init(), so snacks() reports nothing from an earlier test.
    std::unique_ptr<QSignalSpy> m_snacks;
    // Lives as long as the test object and removes its files with it. A name used twice is simply
    // overwritten.
    QTemporaryDir m_dir;
};

void TstCompanyProfile::initTestCase()
{
    // Set before the app is built, so default QLocale objects made from here on do not vary with
    // the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // qInstallMessageHandler() returns the handler it replaces, which keepMessage() then calls.
    // Messages from the set-up above are not kept.
    g_previousHandler = qInstallMessageHandler(keepMessage);
}

void TstCompanyProfile::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    LogService::clearForTest();
    g_messages.clear();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // The rights test leaves its own map in this shared service. Without the clearing it would
    // also refuse the writes of tests that run later.
    getIt.get<PermissionService>()->clear();
    // These are the answers for the good case. A test that needs another one sets the same route
    // again before it calls open(), because the page loads on opening.
    m_app->server.setRoute("GET", kProfile, FakeReply::json(profile()));
    m_app->server.setRoute("PUT", kProfile, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", kLogo, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", kLogo, FakeReply::json(QJsonObject{}));
}

void TstCompanyProfile::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects given to deleteLater() are destroyed here rather than at some later turn of the
    // event loop, so no old page lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstCompanyProfile::cleanupTestCase()
{
    // Controllers go while the app they were made under still exists, hence before the reset.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Gives null when the route is refused, when another page is current or when loading does not end
// in time, so callers check the result first. A failed load also ends the loading body, and the
// page is returned then too.
CompanyProfilePage *TstCompanyProfile::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::companyProfile))
        return nullptr;
    auto *page = qobject_cast<CompanyProfilePage *>(Router::instance().currentPage());
    // qWaitFor() keeps the event loop turning while it waits, which lets the fake reply arrive. It
    // gives up after five seconds by default.
    if (!page || !QTest::qWaitFor([page] { return !page->showsLoadingBody(); }))
        return nullptr;
    return page;
}

// Takes the first argument of each recorded signal, the message text. The list grows through a
// test, so callers ask whether it contains a text, not whether it equals one.
QStringList TstCompanyProfile::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// The QFile closes when the function returns, so the bytes are on disk before a test hands the
// path to the picker.
QString TstCompanyProfile::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return path;
}

void TstCompanyProfile::fieldsShowTextAndSaveTrimmedText()
{
    CompanyProfilePage *page = open();
    QVERIFY(page);
    // The record holds the number 12345. The field shows it as text, and the save below sends it
    // back as the string "12345".
    QCOMPARE(page->field("economicCode")->lineEdit()->text(), QStringLiteral("12345"));
    QCOMPARE(page->field("fax")->lineEdit()->text(), QString());
    QCOMPARE(page->field("botToken")->lineEdit()->echoMode(), QLineEdit::Password);
    // The form opens in its first field.
    QTRY_VERIFY(page->field("faName")->lineEdit()->hasFocus());
    QTest::keyClicks(page->field("manager")->lineEdit(), QStringLiteral("  Reza  "));
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kProfile), 1);
    const QJsonObject body = m_app->server.requests("PUT", kProfile).last().json().toObject();
    // The body is the whole form, not just the six values besides the logo that profile()
    // supplies. A field the record lacks, such as fax, goes as an empty string, and the logo stays
    // out because it has its own route.
    QCOMPARE(body.size(), 22);
    QVERIFY(!body.contains("logo"));
    QCOMPARE(body.value("economicCode"), QJsonValue("12345"));
    QCOMPARE(body.value("fax"), QJsonValue(""));
    // Nobody typed in this field: " Norvalt " came from the server with its blanks and is trimmed
    // on saving all the same.
    QCOMPARE(body.value("enName"), QJsonValue("Norvalt"));
    QCOMPARE(body.value("manager"), QJsonValue("Reza"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Company details saved successfully")));
    // The server's values come back.
    QTRY_COMPARE(m_app->server.count("GET", kProfile), 2);
    // The fake GET still answers with profile(), which has no manager. The typed "Reza"
    // disappearing shows that the form was filled again from the reply.
    QTRY_COMPARE(page->field("manager")->lineEdit()->text(), QString());
    // The field hides the token on screen, yet the save carries it in full.
    QCOMPARE(body.value("botToken"), QJsonValue(kBotToken));
    // Neither the token nor the body reaches a log line.
    for (const QString &line : LogService::lines() + g_messages) {
        // Half the token is searched for, so a line that shows it cut short after that part is
        // caught as well.
        QVERIFY2(!line.contains(QStringLiteral("bot-secret")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("Reza")), qPrintable(line));
    }
}

void TstCompanyProfile::blankNameIsRefused()
{
    QJsonObject blank = profile();
    // Blanks instead of an empty string make sure the name is judged after trimming.
    blank.insert("faName", "   ");
    m_app->server.setRoute("GET", kProfile, FakeReply::json(blank));
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
    // Checked after the message has appeared, when the refusal has already been decided. Checked
    // earlier, a zero could merely mean that nothing had happened yet.
    QCOMPARE(m_app->server.count("PUT", kProfile), 0);
}

void TstCompanyProfile::noUsableLogoShowsTheHint_data()
{
    QTest::addColumn<QJsonValue>("logo");
    // Undefined stands for a record without the key, which the test builds by leaving the logo
    // out.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("blank") << QJsonValue("   ");
    QTest::newRow("a number") << QJsonValue(7);
}

void TstCompanyProfile::noUsableLogoShowsTheHint()
{
    QFETCH(QJsonValue, logo);
    QJsonObject record = profile();
    // profile() already has a null logo, so it is taken out first and put back only for rows that
    // give a value.
    record.remove("logo");
    if (!logo.isUndefined())
        record.insert("logo", logo);
    m_app->server.setRoute("GET", kProfile, FakeReply::json(record));
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QVERIFY(!page->controller()->logo());
    // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
    // depend on the state of the window.
    QVERIFY(page->logoText()->isVisibleTo(page));
    QCOMPARE(page->logoText()->text(), QStringLiteral("No logo uploaded"));
    QVERIFY(!page->clearImageButton()->isVisibleTo(page));
    QVERIFY(page->selectImageButton()->isVisibleTo(page));
}

void TstCompanyProfile::logoSizeLimit_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("sent");
    // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself allowed; 2097153 is the first
    // size refused.
    QTest::newRow("at the limit") << 2097152 << true;
    QTest::newRow("one byte more") << 2097153 << false;
}

void TstCompanyProfile::logoSizeLimit()
{
    QFETCH(int, bytes);
    QFETCH(bool, sent);
    CompanyProfilePage *page = open();
    QVERIFY(page);
    m_app->plugins.filePicker->nextAnswer = {file(QStringLiteral("big.png"), QByteArray(bytes, 'a'))};
    QTest::mouseClick(page->selectImageButton(), Qt::LeftButton);
    if (sent) {
        QTRY_COMPARE(m_app->server.count("POST", kLogo), 1);
        const QString base64 = m_app->server.requests("POST", kLogo).last().json().toObject().value("base64").toString();
        // Base64 turns every started group of three bytes into four characters: 2097152 bytes make
        // 699051 groups, so 2796204 characters. The part up to the comma, the data URL's head, is
        // left out of the count.
        QCOMPARE(base64.size() - base64.indexOf(QLatin1Char(',')) - 1, 2796204);
        QTRY_VERIFY(snacks().contains(QStringLiteral("Logo saved successfully")));
    } else {
        QTRY_VERIFY(snacks().contains(QStringLiteral("Logo must be at most 2 MB")));
        QCOMPARE(m_app->server.count("POST", kLogo), 0);
    }
}

void TstCompanyProfile::logoTypeFollowsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("upper-case png") << "logo.PNG" << "image/png";
    QTest::newRow("jpeg") << "logo.jpeg" << "image/jpeg";
    // Any name in these rows that does not end in png, in either case, goes as image/jpeg, even a
    // bmp or one without an ending.
    QTest::newRow("bmp") << "logo.bmp" << "image/jpeg";
    QTest::newRow("no ending") << "logo" << "image/jpeg";
}

void TstCompanyProfile::logoTypeFollowsTheName()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    CompanyProfilePage *page = open();
    QVERIFY(page);
    // The three bytes "abc" are no picture, so the type can come from the name alone. They encode
    // to "YWJj" with no padding.
    m_app->plugins.filePicker->nextAnswer = {file(name, "abc")};
    QTest::mouseClick(page->selectImageButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kLogo), 1);
    QCOMPARE(m_app->server.requests("POST", kLogo).last().json().toObject().value("base64").toString(),
             QStringLiteral("data:") + type + QStringLiteral(";base64,YWJj"));
}

void TstCompanyProfile::uploadedLogoShowsAtOnceAndClearAsks()
{
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QVERIFY(page->logoText()->isVisibleTo(page));
    m_app->plugins.filePicker->nextAnswer = {file(QStringLiteral("logo.png"), pngBytes())};
    QTest::mouseClick(page->selectImageButton(), Qt::LeftButton);
    QTRY_VERIFY(page->clearImageButton()->isVisibleTo(page));
    QVERIFY(!page->logoText()->isVisibleTo(page));
    QVERIFY(!page->logoImage()->pixmap().isNull());
    // Still the one GET from opening, so the preview came from the picked file and not from a
    // reload.
    QCOMPARE(m_app->server.count("GET", kProfile), 1);
    // Declined: nothing goes.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(page->clearImageButton(), Qt::LeftButton);
    // Waiting for the answer gives the zero below its meaning: the dialog was shown and declined
    // before the count is read.
    QTRY_VERIFY(*answered);
    QCOMPARE(m_app->server.count("DELETE", kLogo), 0);
    QVERIFY(page->clearImageButton()->isVisibleTo(page));
    // The answer is arranged before the click that opens the dialog, and once for each dialog.
    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->clearImageButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("DELETE", kLogo), 1);
    // The request is counted before its reply has been handled, so the change on the page needs a
    // wait of its own.
    QTRY_VERIFY(page->logoText()->isVisibleTo(page));
    QVERIFY(!page->clearImageButton()->isVisibleTo(page));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

void TstCompanyProfile::languageTakesTwoCharacters()
{
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QLineEdit *language = page->field("sysLang")->lineEdit();
    // The field opens with "fa" and is already full, so it must be emptied before typing can show
    // anything. Of "fas" the third letter is dropped.
    language->selectAll();
    QTest::keyClick(language, Qt::Key_Delete);
    QTest::keyClicks(language, QStringLiteral("fas"));
    QCOMPARE(language->text(), QStringLiteral("fa"));
    // The controller's text is what gets saved, so it has to match the cut text on screen.
    QCOMPARE(page->controller()->field("sysLang")->text(), QStringLiteral("fa"));
}

void TstCompanyProfile::failedFirstLoadShowsTheErrorBody()
{
    m_app->server.setRoute("GET", kProfile, FakeReply::json(QJsonObject{{"message", "Profile unavailable"}}, 500));
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QTRY_VERIFY(page->showsErrorBody());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("Profile unavailable"));
    // Save sends nothing without a profile.
    TestApp::run(page->controller()->save());
    QCOMPARE(m_app->server.count("PUT", kProfile), 0);
    // The good answer must be in place before the retry is clicked, since the click starts the new
    // load.
    m_app->server.setRoute("GET", kProfile, FakeReply::json(profile()));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    // Both bodies must be gone. The error body alone may already be hidden while the second load
    // is still running.
    QTRY_VERIFY(!page->showsErrorBody() && !page->showsLoadingBody());
    QCOMPARE(page->field("economicCode")->lineEdit()->text(), QStringLiteral("12345"));
}

void TstCompanyProfile::withoutTheRightNothingIsSent()
{
    // With both keys at 2 the writes are refused. The second map below differs only in menu, now
    // 0, so that key alone explains why the last upload passes.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"companyProfile", QVariantMap{{"update", 2}, {"menu", 2}}}};
    CompanyProfilePage *page = open();
    QVERIFY(page);
    QVERIFY(!page->saveButton()->isVisibleTo(page));
    QVERIFY(!page->selectImageButton()->isVisibleTo(page));
    // The buttons are hidden, so the writes are called on the controller, which has to refuse them
    // by itself.
    TestApp::run(page->controller()->save());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    TestApp::run(page->controller()->uploadLogo(QStringLiteral("data:image/png;base64,YWJj")));
    QCOMPARE(m_app->server.count("PUT", kProfile), 0);
    QCOMPARE(m_app->server.count("POST", kLogo), 0);
    // The menu key lets the writes through.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"companyProfile", QVariantMap{{"update", 2}, {"menu", 0}}}};
    TestApp::run(page->controller()->uploadLogo(QStringLiteral("data:image/png;base64,YWJj")));
    // The count covers the whole test, so one means that the first upload, refused above, added
    // nothing.
    QCOMPARE(m_app->server.count("POST", kLogo), 1);
}

// The macro creates the QApplication before the test object, which the QWidget member m_root
// relies on. The moc file is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstCompanyProfile)
#include "tst_company_profile.moc"
