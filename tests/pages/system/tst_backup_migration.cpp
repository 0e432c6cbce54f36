// The migration tab of the backup page over the fake server: the ticked
// currencies and their labels, the sample spreadsheet, the preview and its
// chips, the import with its wipe question, and a late preview dropped.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/backup/backup_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/safe_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString kSample = api("/migration/sample-excel");
const QString kPreview = api("/migration/excel/preview");
const QString kCommit = api("/migration/excel/commit");

// One entry for each way a label can be built, then one whose id is text. Five entries give four
// boxes, and because the dropped entry is the last one, a row number in the list also indexes this
// array.
const QJsonArray kCurrencies{
    QJsonObject{{"id", 1}, {"symbol", "USD"}, {"name", "Dollar"}},
    QJsonObject{{"id", 3}, {"symbol", "EUR"}},
    QJsonObject{{"id", 4}, {"name", "Gold"}},
    QJsonObject{{"id", 9}},
    QJsonObject{{"id", "x"}, {"symbol", "BAD"}},
};

// The two counts drive the chips, while the rows stay the same whatever the counts are.
// previewAnswer(2, 3) reports 5 total rows but still carries two rows: one with balances, one with
// an empty customer and an error. The bare 7 among the balances is there to be skipped.
QJsonObject previewAnswer(int valid, int errors)
{
    return QJsonObject{{"totalRows", valid + errors},
                       {"validRows", valid},
                       {"errorRows", errors},
                       {"rows", QJsonArray{QJsonObject{{"rowNo", 2},
                                                       {"customer", "Ali"},
                                                       {"balances", QJsonArray{QJsonObject{{"symbol", "USD"}, {"value", 5}},
                                                                               QJsonObject{{"symbol", "EUR"}, {"value", -2}}, 7}}},
                                           QJsonObject{{"rowNo", 3}, {"customer", ""}, {"error", "No name"}}}}};
}

// The text of one plain field of a recorded multipart body.
QByteArray partValue(const QByteArray &body, const QByteArray &name)
{
    // The line end straight after the closing quote is part of the match, so a part that goes on
    // with a filename is not taken for a plain field. A missing field gives an empty array, which
    // then fails the caller's comparison.
    const QByteArray head = "name=\"" + name + "\"\r\n";
    const qsizetype at = body.indexOf(head);
    if (at < 0)
        return {};
    // The blank line ends the part's headers and the value begins after its four bytes. The search
    // may start inside the match because the line end there can be the first half of that blank
    // line.
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    // The value stops before the line break that leads into the next boundary, so a part holding
    // 4,3 comes back as exactly those three characters.
    return body.mid(start, body.indexOf("\r\n--", start) - start);
}
} // namespace

// The app, the root widget and the temporary folder last for the whole run, while routes, snack
// bar records and permissions are set anew before each test. A test gets its page from open(),
// waits for the four currency boxes, then acts through the widgets or the controller and reads the
// result from the page and the recorded requests.
class TstBackupMigration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void currenciesShowTheirLabels_data();
    void currenciesShowTheirLabels();
    void ticksGoInTheirOrder();
    void preconditionsSendNothing_data();
    void preconditionsSendNothing();
    void previewShowsItsChips_data();
    void previewShowsItsChips();
    void noValidRowsAsksForAPreview();
    void importAsksBeforeTheWipe();
    void latePreviewOfAnEarlierFileIsDropped();
    void importRefusedWithoutTheRight();
    void figuresInPersianDigits();

private:
    BackupPage *open();
    QStringList snacks() const;
    QString spreadsheet(const QString &name);
    void tick(BackupPage *page, qint64 id, bool on);

    // Built in initTestCase() and dropped in cleanupTestCase(), after the controllers have been
    // released.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    QTemporaryDir m_dir;
};

void TstBackupMigration::initTestCase()
{
    // The expected texts hold ASCII digits, such as "Valid rows: 2", so the locale is fixed
    // instead of taken from the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstBackupMigration::init()
{
    // Tests replace the preview route with their own answers, so all routes are set again below
    // after the reset.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy starts empty, so snacks() sees only the messages of the running test.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // importRefusedWithoutTheRight() leaves a permission map behind, which would otherwise reach
    // the tests after it.
    getIt.get<PermissionService>()->clear();
    m_app->plugins.shareSheet->calls.clear();
    m_app->server.setRoute("GET", api("/backups/history"), FakeReply::json(QJsonArray{}));
    m_app->server.setRoute("GET", api("/backups/options"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("GET", api("/migration/currencies"), FakeReply::json(kCurrencies));
    // The X after the second escape is not a hex digit, so the escape ends there and the text goes
    // on as plain letters.
    m_app->server.setRoute("GET", kSample, FakeReply::raw("PK\x03\x04XLSX", 200, "application/octet-stream"));
    // Two valid rows and one with an error, so the default total is 3.
    m_app->server.setRoute("POST", kPreview, FakeReply::json(previewAnswer(2, 1)));
    m_app->server.setRoute("POST", kCommit, FakeReply::json(QJsonObject{{"customersCreated", 2}, {"openingLines", 5}}));
}

void TstBackupMigration::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects given to deleteLater() wait for the event loop; sending their events here destroys
    // them before the next test opens its page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBackupMigration::cleanupTestCase()
{
    // Controllers go while the app still exists, and only then is the app dropped.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Gives null when the navigation is refused, when another page is current or when loading does not
// end in time. QVERIFY cannot be used here because it returns without a value, so every caller
// checks the pointer first.
BackupPage *TstBackupMigration::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::backup))
        return nullptr;
    auto *page = qobject_cast<BackupPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    // Index 2 is the migration tab, which holds the widgets these tests use.
    page->tabs()->setCurrentIndex(2);
    return page;
}

QStringList TstBackupMigration::snacks() const
{
    QStringList out;
    // The message text is the first argument of the signal.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

QString TstBackupMigration::spreadsheet(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("SHEET-" + name.toUtf8());
    return path;
}

// Finds the box by the id stored in the item, not by its row. An id without a box changes nothing
// and reports nothing.
void TstBackupMigration::tick(BackupPage *page, qint64 id, bool on)
{
    QListWidget *list = page->currencyList();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->data(Qt::UserRole + 1).toLongLong() != id)
            continue;
        list->scrollToItem(item);
        // The state is set only when it differs, so asking for a state the box already has causes
        // no change.
        if ((item->checkState() == Qt::Checked) != on)
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TstBackupMigration::currenciesShowTheirLabels_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::newRow("symbol and name") << 0 << "USD \u2014 Dollar";
    QTest::newRow("symbol alone") << 1 << "EUR";
    QTest::newRow("name alone") << 2 << "Gold";
    QTest::newRow("neither") << 3 << "#9";
}

void TstBackupMigration::currenciesShowTheirLabels()
{
    QFETCH(int, row);
    QFETCH(QString, label);
    BackupPage *page = open();
    QVERIFY(page);
    // The row without a whole-number id has no box.
    QTRY_COMPARE(page->currencyList()->count(), 4);
    QCOMPARE(page->currencyList()->item(row)->text(), label);
    // The static helper is given the raw server entry and must agree with what the list shows.
    QCOMPARE(BackupController::cryLabel(kCurrencies.at(row).toObject().toVariantMap()), label);
}

void TstBackupMigration::ticksGoInTheirOrder()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    // The selection goes 3, then 3,1, then 3,1,4, and taking 1 away leaves 3,4.
    tick(page, 3, true);
    tick(page, 1, true);
    tick(page, 4, true);
    tick(page, 1, false);
    QCOMPARE(page->controller()->cryIds(), QStringLiteral("3,4"));
    QTest::mouseClick(page->sampleButton(), Qt::LeftButton);
    QTRY_COMPARE(int(m_app->plugins.shareSheet->calls.size()), 1);
    // Full decoding makes the comparison hold whether or not the comma was percent-encoded in the
    // query.
    QCOMPARE(m_app->server.requests("GET", kSample).last().query.queryItemValue("cryIds", QUrl::FullyDecoded), QStringLiteral("3,4"));
    const QString path = m_app->plugins.shareSheet->calls.last().paths.value(0);
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(SafeFiles::shareFolder()).absoluteFilePath());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("migration-sample")));
    QVERIFY(path.endsWith(QStringLiteral(".xlsx")));
}

void TstBackupMigration::preconditionsSendNothing_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("sample without currencies") << false << "migrationSample" << "Select currencies";
    QTest::newRow("preview without currencies") << false << "migrationPreview" << "Select currencies";
    // With a currency ticked the first check passes, so the one for the file gets to answer.
    QTest::newRow("preview without a file") << true << "migrationPreview" << "Select Excel file";
}

void TstBackupMigration::preconditionsSendNothing()
{
    QFETCH(bool, ticked);
    QFETCH(QString, button);
    QFETCH(QString, message);
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    if (ticked)
        tick(page, 1, true);
    // Opening the page has already sent requests; clearing them makes the zero below count only
    // what the click sends.
    m_app->server.clearRequests();
    QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    // Waiting for the message first means the click has been handled by the time the requests are
    // counted.
    QTRY_VERIFY(snacks().contains(message));
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstBackupMigration::previewShowsItsChips_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("chips");
    // The total and valid chips are there in both cases, and the third comes only when there are
    // errors.
    QTest::newRow("no errors") << 0 << 2;
    QTest::newRow("three errors") << 3 << 3;
}

void TstBackupMigration::previewShowsItsChips()
{
    QFETCH(int, errors);
    QFETCH(int, chips);
    m_app->server.setRoute("POST", kPreview, FakeReply::json(previewAnswer(2, errors)));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 1, true);
    // The fake picker's answer has to be in place before the click that asks for it.
    m_app->plugins.filePicker->nextAnswer = {spreadsheet("books.xlsx")};
    QTest::mouseClick(page->pickButton(), Qt::LeftButton);
    QTRY_VERIFY(page->fileLabel()->text().contains(QStringLiteral("books.xlsx")));
    QCOMPARE(m_app->plugins.filePicker->lastExtensions, (QStringList{"xlsx", "xls"}));
    // Picking a file alone does not bring up the card; the preview answer does.
    QVERIFY(page->previewCard()->isHidden());
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->previewCard()->isHidden());
    QCOMPARE(page->previewChips().size(), chips);
    // Three errors and two valid rows read as a total of 5.
    QCOMPARE(page->previewChips().at(0)->text(), QStringLiteral("Total rows: %1").arg(2 + errors));
    QCOMPARE(page->previewChips().at(1)->text(), QStringLiteral("Valid rows: 2"));
    // The file goes under the last part of its path, with the ids.
    const RecordedRequest sent = m_app->server.requests("POST", kPreview).last();
    QVERIFY(sent.body.contains("name=\"file\"; filename=\"books.xlsx\""));
    QVERIFY(sent.body.contains("SHEET-books.xlsx"));
    QCOMPARE(partValue(sent.body, "cryIds"), QByteArray("1"));
    // Two balance maps, the number skipped.
    QCOMPARE(page->previewLines()->count(), 2);
    QVERIFY(page->previewLines()->item(0)->text().contains(QStringLiteral("USD=5 \u00B7 EUR=-2")));
    QVERIFY(page->previewLines()->item(1)->text().endsWith(QStringLiteral("No name")));
}

void TstBackupMigration::noValidRowsAsksForAPreview()
{
    // An answer without valid rows still opens the card, but the import stops before its question.
    m_app->server.setRoute("POST", kPreview, FakeReply::json(previewAnswer(0, 2)));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 1, true);
    page->controller()->takeExcel(spreadsheet("b.xlsx"));
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->previewCard()->isHidden());
    QVERIFY(page->startButton()->isVisibleTo(page));
    QTest::mouseClick(page->startButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Preview the Excel first")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("POST", kCommit), 0);
}

void TstBackupMigration::importAsksBeforeTheWipe()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 4, true);
    tick(page, 3, true);
    const QString path = spreadsheet("old books.xlsx");
    page->controller()->takeExcel(path);
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->previewCard()->isHidden());
    // Declined: the preview stays, nothing sent.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    // The answer is set up before the click, and the shared flag turns true once the dialog has
    // been answered.
    QTest::mouseClick(page->startButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QCOMPARE(m_app->server.count("POST", kCommit), 0);
    QVERIFY(page->controller()->preview().has_value());
    // The file is read again when the import goes.
    QFile file(path);
    // WriteOnly truncates, so the earlier content is gone and only the new text can appear in the
    // body.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("EDITED");
    // Closing flushes the text to disk before the import reads the file.
    file.close();
    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->startButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kCommit), 1);
    const RecordedRequest sent = m_app->server.requests("POST", kCommit).last();
    QCOMPARE(partValue(sent.body, "confirm"), QByteArray("true"));
    // Currency 4 was ticked before 3, so the ids follow the ticks and not the order of the list.
    QCOMPARE(partValue(sent.body, "cryIds"), QByteArray("4,3"));
    QVERIFY(sent.body.contains("filename=\"old books.xlsx\""));
    QVERIFY(sent.body.contains("EDITED"));
    QTRY_VERIFY(snacks().contains(
        QStringLiteral("Migration finished: 2 customers and 5 opening-balance rows created")));
    QVERIFY(page->previewCard()->isHidden());
    QCOMPARE(page->fileLabel()->text(), QStringLiteral("No file selected"));
    // A finished import clears the preview and the file but keeps the ticked currencies.
    QCOMPARE(page->controller()->cryIds(), QStringLiteral("4,3"));
}

void TstBackupMigration::latePreviewOfAnEarlierFileIsDropped()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 1, true);
    page->controller()->takeExcel(spreadsheet("first.xlsx"));
    FakeHold hold = m_app->server.hold("POST", kPreview);
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    // The request must be held before the second file is picked, or the answer would not be late.
    QTRY_COMPARE(hold.caught(), 1);
    // Picking works while the preview runs.
    m_app->plugins.filePicker->nextAnswer = {spreadsheet("second.xlsx")};
    QTest::mouseClick(page->pickButton(), Qt::LeftButton);
    QTRY_VERIFY(page->fileLabel()->text().contains(QStringLiteral("second.xlsx")));
    hold.release();
    // The preview is also empty while the request is held, so the checks below mean something only
    // after the run has ended.
    QTRY_VERIFY(!page->controller()->migrationRunning());
    QVERIFY(!page->controller()->preview().has_value());
    QVERIFY(page->previewCard()->isHidden());
}

void TstBackupMigration::importRefusedWithoutTheRight()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 1, true);
    page->controller()->takeExcel(spreadsheet("c.xlsx"));
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->previewCard()->isHidden());
    // The permissions change only after the preview has succeeded, so it is the import step itself
    // that refuses.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"backupFile", QVariantMap{{"update", 2}, {"menu", 2}}}};
    TestApp::run(page->controller()->startExcelMigration());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("POST", kCommit), 0);
}

void TstBackupMigration::figuresInPersianDigits()
{
    // A Persian page reads in one digit system: the steps, the counts and the lines.
    QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
    // A failing check returns from the test early; the guard puts the locale back on that way out
    // too.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); });
    const QRegularExpression ascii(QStringLiteral("[0-9]"));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->currencyList()->count(), 4);
    tick(page, 1, true);
    page->controller()->takeExcel(spreadsheet("fa.xlsx"));
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->previewCard()->isHidden());
    QStringList shown;
    for (QLabel *chip : page->previewChips())
        shown << chip->text();
    for (int i = 0; i < page->previewLines()->count(); ++i)
        shown << page->previewLines()->item(i)->text().remove(QStringLiteral("USD")).remove(QStringLiteral("EUR"));
    // Labels that begin with a Persian one and a dot are the numbered step texts.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("\u06F1. ")))
            shown << label->text();
    }
    QCOMPARE(page->previewChips().at(0)->text(), QStringLiteral("Total rows: \u06F3"));
    // Makes sure a step label was found, since the loop below would pass without one.
    QVERIFY(shown.join(QLatin1Char('|')).contains(QStringLiteral("\u06F1. ")));
    for (const QString &text : shown)
        QVERIFY2(!text.contains(ascii), qPrintable(text));
    // The first row's number 2 comes out as a Persian digit after the hash sign.
    QVERIFY(page->previewLines()->item(0)->text().startsWith(QStringLiteral("#\u06F2")));
}

QTEST_MAIN(TstBackupMigration)
#include "tst_backup_migration.moc"
