// The currency catalogue editor through its route, over the fake server: add
// and edit, the fields' checks, the flag from the list or from a file, and
// the flag upload after a save.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QComboBox>
#include <QFile>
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
// A new currency is posted to the collection, an existing one is put to its row, and a flag picked
// from disk is posted separately to the row's flag path.
const QString kCollection = api("/allcurrencies");
const QString kRow12 = api("/allcurrencies/12");
const QString kFlag12 = api("/allcurrencies/12/flag");

// The Persian name is empty, so the form falls back to "US Dollar". No flag id is given either,
// and the editor then takes the row's own id, 12, as its flag.
QVariantMap row12()
{
    return {{"id", 12}, {"currencyFa", ""}, {"currency", "US Dollar"}, {"symbol", "USD"}, {"cryType", 1}};
}
} // namespace

// The tests share one TestApp and one window, while init() renews routes and messages. A test
// opens the editor with or without a row, fills it through widgets or controllers, and saves with
// press(). It then reads the recorded requests: first the one for the currency itself, then, if a
// file was picked, the flag upload. A listed flag and a picked file exclude each other, and
// several tests check that the later choice wins.
class TstCreateCurrency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void withoutArgumentsAddsACurrency();
    void aRowIsEditedUnderItsId();
    void persianNameIsSentAsBoth();
    void fieldChecks_data();
    void fieldChecks();
    void flagFiles_data();
    void flagFiles();
    void fileAfterAListedFlagIsUploaded();
    void listedFlagAfterAFileDropsTheFile();
    void flagListReadsNumbersOnly();
    void failedUploadKeepsItsError();
    void createWithoutIdUploadsNothingAndStops();

private:
    CreateCurrencyPage *open(const QVariantMap &arguments = {});
    QString file(const QString &name, qint64 bytes);
    void pickFile(CreateCurrencyPage *page, const QString &path);
    void press(CreateCurrencyPage *page);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // Holds the files made by file() and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TstCreateCurrency::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1100, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    QVERIFY(m_dir.isValid());
}

void TstCreateCurrency::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    // Holds 12, the flag of the row under edit, as well as 7 and 21, which tests choose from the
    // list.
    m_app->server.setRoute("GET", api("/allcurrencies/flags"), FakeReply::json(QJsonArray{7, 8, 12, 21}));
    // The reply gives id 12, so a second save and the upload after a create reach the two routes
    // set below.
    m_app->server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{{"id", 12}}));
    m_app->server.setRoute("PUT", kRow12, FakeReply::json(QJsonObject{{"id", 12}}));
    m_app->server.setRoute("POST", kFlag12, FakeReply::json(QJsonObject{}));
}

// Closes overlays before the pages under them, then sends the pending deferred deletes so that no
// page of this test is left when the next one starts.
void TstCreateCurrency::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstCreateCurrency::cleanupTestCase()
{
    // Has to come before TestApp is destroyed, so that no controller outlives it.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Without arguments the editor starts a new currency; with a "currency" map it edits that row.
// Null means that the route was refused, another page is current, or loading did not end in time.
CreateCurrencyPage *TstCreateCurrency::open(const QVariantMap &arguments)
{
    if (!Router::instance().offAllNamed(SystemRoutes::createCurrency, arguments))
        return nullptr;
    auto *page = qobject_cast<CreateCurrencyPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Writes a file of exactly the given size, filled with one letter. It is no real image, so the
// tests rest on name and size alone. The QFile closes when the function returns, so the bytes are
// on disk before the path is used. An empty string means that the file could not be opened.
QString TstCreateCurrency::file(const QString &name, qint64 bytes)
{
    const QString path = m_dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(QByteArray(bytes, 'x'));
    return path;
}

void TstCreateCurrency::pickFile(CreateCurrencyPage *page, const QString &path)
{
    // The fake picker's answer has to be set before the click that asks for it. Callers still wait
    // for pickedFlagPath() or a message.
    m_app->plugins.filePicker->nextAnswer = {path};
    QTest::mouseClick(page->uploadButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Waits until saving has ended, which also holds at once when the field checks stop the save. On a
// timeout the QTRY macro returns from this helper only, so the calling test still runs its next
// lines.
void TstCreateCurrency::press(CreateCurrencyPage *page)
{
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(!page->controller()->saving());
}

QStringList TstCreateCurrency::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstCreateCurrency::withoutArgumentsAddsACurrency()
{
    CreateCurrencyPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Add new currency"));
    QCOMPARE(page->typeField()->comboBox()->currentText(), QStringLiteral("National currency"));
    QVERIFY(page->nameField()->lineEdit()->text().isEmpty());
    QVERIFY(!page->controller()->selectedFlagId());
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral(" Euro "));
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("EUR"));
    press(page);
    QCOMPARE(m_app->server.count("POST", kCollection), 1);
    const QJsonObject body = m_app->server.requests("POST", kCollection).last().json().toObject();
    // The trimmed name fills both name fields, and with no flag chosen the body carries no flagId
    // at all.
    QCOMPARE(body, (QJsonObject{{"currencyFa", "Euro"}, {"currency", "Euro"}, {"symbol", "EUR"}, {"cryType", 0}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency saved.")));
    // The new row is the one a further save changes.
    QCOMPARE(page->controller()->editingId(), std::optional<qint64>(12));
    // The editor has kept id 12 from the reply, so this save is a PUT to that row and not a second
    // POST. The title still speaks of adding.
    press(page);
    QCOMPARE(m_app->server.count("PUT", kRow12), 1);
    QCOMPARE(page->title(), QStringLiteral("Add new currency"));
}

void TstCreateCurrency::aRowIsEditedUnderItsId()
{
    CreateCurrencyPage *page = open({{"currency", row12()}});
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Edit currency"));
    QCOMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("US Dollar"));
    QCOMPARE(page->typeField()->comboBox()->currentText(), QStringLiteral("Remittance currency"));
    QCOMPARE(sheet_test::shownText(page->flagField()->valueLabel()->text()), QStringLiteral("#12"));
    QVERIFY(page->controller()->flagPreview()->endsWith(QStringLiteral("/flags/12.png")));
    // Flag images are addressed outside the API prefix, unlike the requests in this test.
    QVERIFY(!page->controller()->flagPreview()->contains(QStringLiteral("/api/v1")));
    press(page);
    QCOMPARE(m_app->server.count("POST", kCollection), 0);
    const QJsonObject body = m_app->server.requests("PUT", kRow12).last().json().toObject();
    QCOMPARE(body, (QJsonObject{{"currencyFa", "US Dollar"},
                                {"currency", "US Dollar"},
                                {"symbol", "USD"},
                                {"cryType", 1},
                                {"flagId", 12}}));
    // New goes back to adding.
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    QVERIFY(page->nameField()->lineEdit()->text().isEmpty());
    QVERIFY(!page->controller()->editingId());
    QVERIFY(!page->controller()->flagPreview());
}

// When a row has both names the Persian one is shown, and saving writes it over the other: "US
// Dollar" is replaced too.
void TstCreateCurrency::persianNameIsSentAsBoth()
{
    QVariantMap row = row12();
    row.insert("currencyFa", QStringLiteral("دلار"));
    CreateCurrencyPage *page = open({{"currency", row}});
    QVERIFY(page);
    QCOMPARE(page->nameField()->lineEdit()->text(), QStringLiteral("دلار"));
    press(page);
    const QJsonObject body = m_app->server.requests("PUT", kRow12).last().json().toObject();
    QCOMPARE(body.value("currencyFa").toString(), QStringLiteral("دلار"));
    QCOMPARE(body.value("currency").toString(), QStringLiteral("دلار"));
}

void TstCreateCurrency::fieldChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << "   " << "USD" << "This field is required";
    QTest::newRow("no symbol") << "Dollar" << "" << "This field is required";
    QTest::newRow("11-character symbol") << "Dollar" << "ABCDEFGHIJK" << "(max 10 chars)";
}

void TstCreateCurrency::fieldChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, symbol);
    QFETCH(QString, message);
    CreateCurrencyPage *page = open();
    QVERIFY(page);
    // The text goes through the controllers because the line edit stops at ten characters, so
    // eleven could never be typed. This reaches the check made on saving.
    page->controller()->nameController()->setText(name);
    page->controller()->symbolController()->setText(symbol);
    press(page);
    QTRY_VERIFY(snacks().contains(message));
    QCOMPARE(m_app->server.count("POST", kCollection), 0);
    // The field itself takes no eleventh character.
    page->symbolField()->lineEdit()->clear();
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("ABCDEFGHIJK"));
    QCOMPARE(page->symbolField()->lineEdit()->text(), QStringLiteral("ABCDEFGHIJ"));
}

void TstCreateCurrency::flagFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("capital PNG") << "X.PNG" << qint64(100) << "";
    // The limit is inclusive: 512 * 1024 = 524288 bytes pass, and 524289 are refused.
    QTest::newRow("exactly 512 KiB") << "full.png" << qint64(524288) << "";
    QTest::newRow("jpg") << "flag.jpg" << qint64(100) << "Flag file must be PNG.";
    QTest::newRow("one byte over") << "big.png" << qint64(524289) << "Flag must be at most 512 KB.";
}

// An accepted file replaces the listed flag, so its path becomes the preview and the selected id
// is cleared. A refused one changes nothing, and flag 12 stays selected.
void TstCreateCurrency::flagFiles()
{
    QFETCH(QString, name);
    QFETCH(qint64, bytes);
    QFETCH(QString, message);
    CreateCurrencyPage *page = open({{"currency", row12()}});
    QVERIFY(page);
    const QString path = file(name, bytes);
    pickFile(page, path);
    // The picker is asked for PNG files only, yet the fake one returns the jpg all the same, so
    // the page must check the name itself. "X.PNG" shows that case does not matter.
    QCOMPARE(m_app->plugins.filePicker->lastExtensions, QStringList{QStringLiteral("png")});
    if (message.isEmpty()) {
        QTRY_COMPARE(page->controller()->pickedFlagPath(), std::optional<QString>(path));
        QCOMPARE(page->controller()->flagPreview(), std::optional<QString>(path));
        QVERIFY(!page->controller()->selectedFlagId());
    } else {
        QTRY_VERIFY(snacks().contains(message));
        // The former choice stays.
        QVERIFY(!page->controller()->pickedFlagPath());
        QCOMPARE(page->controller()->selectedFlagId(), std::optional<qint64>(12));
    }
}

void TstCreateCurrency::fileAfterAListedFlagIsUploaded()
{
    CreateCurrencyPage *page = open({{"currency", row12()}});
    QVERIFY(page);
    QVERIFY(sheet_test::choose(page->flagField(), QStringLiteral("#7")));
    QCOMPARE(page->controller()->selectedFlagId(), std::optional<qint64>(7));
    const QString path = file("flag.png", 64);
    pickFile(page, path);
    QTRY_VERIFY(page->controller()->pickedFlagPath());
    press(page);
    const QJsonObject body = m_app->server.requests("PUT", kRow12).last().json().toObject();
    // With a file picked the row is saved without a flagId, and the image follows in a request of
    // its own.
    QVERIFY(!body.contains("flagId"));
    QCOMPARE(m_app->server.count("POST", kFlag12), 1);
    const QByteArray upload = m_app->server.requests("POST", kFlag12).last().body;
    QVERIFY(upload.contains("name=\"file\""));
    // The upload is named after the currency's id, not after the local file, which is called
    // flag.png.
    QVERIFY(upload.contains("filename=\"12.png\""));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Currency saved.")));
}

void TstCreateCurrency::listedFlagAfterAFileDropsTheFile()
{
    CreateCurrencyPage *page = open({{"currency", row12()}});
    QVERIFY(page);
    pickFile(page, file("flag.png", 64));
    QTRY_VERIFY(page->controller()->pickedFlagPath());
    QVERIFY(sheet_test::choose(page->flagField(), QStringLiteral("#21")));
    // Choosing from the list forgets the file at once, so the save below sends flagId 21 and
    // uploads nothing.
    QVERIFY(!page->controller()->pickedFlagPath());
    press(page);
    const QJsonObject body = m_app->server.requests("PUT", kRow12).last().json().toObject();
    QCOMPARE(body.value("flagId").toInt(), 21);
    QCOMPARE(m_app->server.count("POST", kFlag12), 0);
}

void TstCreateCurrency::flagListReadsNumbersOnly()
{
    // The numeric text "7" and the number 8.0 become 7 and 8; "x" and null are left out without
    // failing the load.
    m_app->server.setRoute("GET", api("/allcurrencies/flags"),
                           FakeReply::json(QJsonArray{"7", 8.0, "x", QJsonValue::Null}));
    CreateCurrencyPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->flagIds(), (QList<qint64>{7, 8}));
    QCOMPARE(page->flagField()->itemLabels(), (QStringList{"#7", "#8"}));
}

void TstCreateCurrency::failedUploadKeepsItsError()
{
    m_app->server.setRoute("POST", kFlag12, FakeReply::json(QJsonObject{{"message", "Flag refused"}}, 400));
    CreateCurrencyPage *page = open({{"currency", row12()}});
    QVERIFY(page);
    pickFile(page, file("flag.png", 64));
    QTRY_VERIFY(page->controller()->pickedFlagPath());
    press(page);
    // The row is saved before the upload is tried, so a refused flag does not undo the other
    // changes.
    QCOMPARE(m_app->server.count("PUT", kRow12), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Flag refused")));
    // Gives a late message the chance to arrive, so that last() would reveal a success notice
    // shown over the error.
    QCoreApplication::processEvents();
    QCOMPARE(snacks().last(), QStringLiteral("Flag refused"));
    QVERIFY(!snacks().contains(QStringLiteral("Currency saved.")));
}

void TstCreateCurrency::createWithoutIdUploadsNothingAndStops()
{
    // The currency is created, but the reply has no id, so there is no row to which the flag could
    // be sent.
    m_app->server.setRoute("POST", kCollection, FakeReply::json(QJsonObject{}));
    CreateCurrencyPage *page = open();
    QVERIFY(page);
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Lira"));
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("TRY"));
    pickFile(page, file("lira.png", 64));
    QTRY_VERIFY(page->controller()->pickedFlagPath());
    press(page);
    QCOMPARE(m_app->server.count("POST", kCollection), 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("The flag was not uploaded.")));
    QCOMPARE(snacks().last(), QStringLiteral("The flag was not uploaded."));
    // Looks through all recorded requests, because an upload without a known id could go to a path
    // other than the one for row 12.
    const QList<RecordedRequest> all = m_app->server.requests();
    QVERIFY(std::none_of(all.cbegin(), all.cend(), [](const RecordedRequest &r) { return r.path.endsWith("/flag"); }));
    // Nothing tells this currency apart now: a further save sends nothing until New.
    press(page);
    QCOMPARE(m_app->server.count("POST", kCollection), 1);
    // New empties the form and lifts the block, so the name and symbol are typed again and the
    // next save posts a second time.
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Lira"));
    QTest::keyClicks(page->symbolField()->lineEdit(), QStringLiteral("TRY"));
    press(page);
    QCOMPARE(m_app->server.count("POST", kCollection), 2);
}

// The application has to exist before the test object, which holds a QWidget by value; this macro
// creates them in that order.
QTEST_MAIN(TstCreateCurrency)
#include "tst_create_currency.moc"
