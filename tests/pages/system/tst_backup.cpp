// The backup page through its route, over the fake server: the history and
// its filter, the schedule's clamps, a new backup, the download into the
// private folder, both restores and the permission gates.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "fake_plugins.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/backup/backup_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "record_table_helpers.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/safe_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {
// Each path constant is both the key a canned reply is set under and the key the recorded requests
// are counted by, so the two uses cannot drift apart. The method is given separately: the options
// path answers both a GET and a PUT.
const QString kHistory = api("/backups/history");
const QString kOptions = api("/backups/options");
const QString kBackups = api("/backups");
const QString kDownload = api("/backups/download");
const QString kRestore = api("/backups/restore");
const QString kUpload = api("/backups/restore/upload");

// An empty base name falls back to the file name, so this helper cannot build a row whose base
// name is empty. Tests that need such a row write the JSON object by hand.
QJsonObject row(const QString &name, bool usable, const QString &baseName = QString())
{
    return QJsonObject{{"filename", name},
                       {"baseName", baseName.isEmpty() ? name : baseName},
                       {"dateTime", "2026-12-15T02:00:04.120Z"},
                       {"success", true},
                       {"usable", usable}};
}

// A click on the row as the list shows it: a table row, else a card.
void pressRow(RecordListArea *area, int row)
{
    // Which layout the list shows decides where the click must land. A Qt item view takes its
    // mouse events on the viewport, so the table click goes there and not to the view itself.
    if (area->isShowingTable())
        QTest::mouseClick(area->table()->viewport(), Qt::LeftButton, {}, table_test::rowRect(area, row).center());
    else
        sheet_test::tapRow(area, row);
}

// Tests pick these rows by index, so their order and number matter: 0 is usable, 1 is not, and 2
// is usable but has a base name that climbs two folders up. The download tests expect that last
// one to be saved as plain x.dump.
const QJsonArray kRows{row("a.dump", true), row("b.dump", false), row("c.dump", true, "../../x.dump")};
} // namespace

// Needed for FakeReply to be a test data column. It has to stand at global scope, ahead of the
// first addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(FakeReply)

class TstBackup : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the first and last of these four once, and the middle two around every test,
    // once for each data row. Data rows therefore start from the same canned replies.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test pairs a test with its table by the _data suffix alone, so both must be renamed
    // together.
    void historyQueryCarriesOnlySetDates_data();
    void historyQueryCarriesOnlySetDates();
    void historyEnvelopeOrBareList_data();
    void historyEnvelopeOrBareList();
    void historyRowsShowDateTimeAndName();
    void scheduleSavesClampedValues_data();
    void scheduleSavesClampedValues();
    void actionsNeedAUsableRow_data();
    void actionsNeedAUsableRow();
    void newBackupTellsNameAndSize_data();
    void newBackupTellsNameAndSize();
    void newBackupIgnoresASecondPress();
    void failedNewBackupWithEmptyHistoryShowsTheErrorBody();
    void restoreFromHistoryAsksWithTheName();
    void restoresIgnorePressesWhileOneRuns();
    void restoreFromFileTakesOnlyDumps_data();
    void restoreFromFileTakesOnlyDumps();
    void downloadIsSavedUnderItsBaseNameInThePrivateFolder();
    void downloadOfAnotherKindIsNeverOpened_data();
    void downloadOfAnotherKindIsNeverOpened();
    void downloadAnsweredByAPageSavesNothing_data();
    void downloadAnsweredByAPageSavesNothing();
    void levelTwoHidesTheGatedButtons();

private:
    BackupPage *open();
    QStringList snacks() const;

    // One app serves all the tests; it is created in initTestCase and dropped by hand in
    // cleanupTestCase, before this object dies.
    std::unique_ptr<TestApp> m_app;
    // The window the routes are attached to. A widget can be a plain member here because
    // QTEST_MAIN creates the application before the test object.
    QWidget m_root;
    // Made anew before each test, so the messages it holds belong to the running test only.
    // Without that, a check for a message could be met by one from an earlier test.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstBackup::initTestCase()
{
    // A fixed locale keeps number and date formatting from following the machine the tests run on.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstBackup::init()
{
    // The reset comes before the sign-in and before the routes are set, so nothing prepared below
    // is wiped by it.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // Attached after the sign-in and the widget reset, so a snack bar shown by those steps is not
    // recorded. The host it listens to was installed once in initTestCase.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // Undoes the permission map that the level test at the end sets; left in place, it would hide
    // buttons other tests press.
    getIt.get<PermissionService>()->clear();
    // Tests compare the number of share calls with fixed values such as 0 and 1, so earlier calls
    // must not remain.
    m_app->plugins.shareSheet->calls.clear();
    m_app->server.setRoute("GET", kHistory, FakeReply::json(kRows));
    // The day comes as a number and the hour as text, and the minute is left out, so the tests
    // that keep this default open the page on mixed types.
    m_app->server.setRoute("GET", kOptions,
                           FakeReply::json(QJsonObject{{"enable", true}, {"intervalDay", 2}, {"intervalHour", "3"}}));
    m_app->server.setRoute("PUT", kOptions, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("GET", api("/migration/currencies"), FakeReply::json(QJsonArray{}));
    m_app->server.setRoute("POST", kBackups, FakeReply::json(QJsonObject{{"filename", "n.dump"}, {"size", 5242880}}));
    m_app->server.setRoute("GET", kDownload, FakeReply::raw("DUMPBYTES", 200, "application/octet-stream"));
    m_app->server.setRoute("POST", kRestore, FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("POST", kUpload, FakeReply::json(QJsonObject{}));
}

void TstBackup::cleanup()
{
    // Sheets are closed first, then the pages are dropped, and last the objects waiting in
    // deleteLater are really destroyed. Without that last step a page could live on into the next
    // test and act on its server.
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBackup::cleanupTestCase()
{
    // Controllers are let go while the app they were created under still exists; the app goes
    // last.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns the page once its first load has ended, or null when the route is refused, another page
// is on top or the wait times out. QVERIFY cannot be used here because it returns without a value,
// so each caller checks the pointer itself. Only the controller is known to be ready afterwards,
// which is why tests still poll the row count of the list.
BackupPage *TstBackup::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::backup))
        return nullptr;
    auto *page = qobject_cast<BackupPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Gives the first argument of every recorded signal as text, in the order shown and with repeats
// kept. It is read afresh on each call, so it can be polled inside QTRY_VERIFY.
QStringList TstBackup::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBackup::historyQueryCarriesOnlySetDates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("query");
    QTest::newRow("none") << "" << "" << "";
    // With the start left empty, its key must be missing altogether and not sent with an empty
    // value.
    QTest::newRow("only the end") << "" << "2026-12-10" << "toDate=2026-12-10";
    QTest::newRow("both") << "2026-12-01" << "2026-12-10" << "fromDate=2026-12-01&toDate=2026-12-10";
}

void TstBackup::historyQueryCarriesOnlySetDates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, query);
    BackupPage *page = open();
    QVERIFY(page);
    // The load made by opening the page must carry no dates. This is the first of the two requests
    // counted below.
    QVERIFY(m_app->server.requests("GET", kHistory).last().query.isEmpty());
    if (!from.isEmpty())
        QVERIFY(sheet_test::pickDate(page->fromField(), QDate::fromString(from, Qt::ISODate)));
    if (!to.isEmpty())
        QVERIFY(sheet_test::pickDate(page->toField(), QDate::fromString(to, Qt::ISODate)));
    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    // One request came from opening the page and one from the search button. Picking a date must
    // not send a request of its own, or the count would pass 2.
    QTRY_COMPARE(m_app->server.count("GET", kHistory), 2);
    QUrlQuery sent = m_app->server.requests("GET", kHistory).last().query;
    QList<QPair<QString, QString>> items = sent.queryItems();
    // Sorting by key takes the order of the parameters out of the comparison. The expected texts
    // are therefore written in sorted order, fromDate before toDate.
    std::sort(items.begin(), items.end());
    sent.setQueryItems(items);
    QCOMPARE(sent.toString(), query);
}

void TstBackup::historyEnvelopeOrBareList_data()
{
    QTest::addColumn<bool>("enveloped");
    QTest::newRow("bare list") << false;
    QTest::newRow("under data") << true;
}

void TstBackup::historyEnvelopeOrBareList()
{
    QFETCH(bool, enveloped);
    // Both branches are wrapped in QJsonValue because an object and an array have no common type
    // for the conditional operator.
    m_app->server.setRoute("GET", kHistory,
                           FakeReply::json(enveloped ? QJsonValue(QJsonObject{{"data", kRows}}) : QJsonValue(kRows)));
    BackupPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->historyRows().size(), 3);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 3);
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 3"));
}

void TstBackup::historyRowsShowDateTimeAndName()
{
    // Three shapes of row: a complete one, one with an empty name and a date without a time, and
    // one whose date is a single blank. The last two also lack the base name and the usable flag,
    // which must not keep them out of the list.
    QJsonArray rows{row("a.dump", true), QJsonObject{{"filename", ""}, {"dateTime", "2026-12-08"}},
                    QJsonObject{{"filename", "z"}, {"dateTime", " "}}};
    m_app->server.setRoute("GET", kHistory, FakeReply::json(rows));
    BackupPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->historyList()->cards();
    QTRY_COMPARE(cards->rowCount(), 3);
    QCOMPARE(sheet_test::shownText(cards->card(0).subtitle), QStringLiteral("a.dump"));
    // Only the end of the title is compared, so the date format stays free. From
    // 2026-12-15T02:00:04.120Z the expected time is 02:00:04: the fraction is dropped and the hour
    // stands as in the text.
    QVERIFY2(cards->card(0).title.endsWith(QStringLiteral(" 02:00:04")), qPrintable(cards->card(0).title));
    // A date without a time must not gain one; a space in the title would mean that a time had
    // been added.
    QVERIFY(!cards->card(1).title.contains(QLatin1Char(' ')));
    QCOMPARE(cards->card(1).subtitle, QStringLiteral("\u2014"));
    // A blank date counts as missing and gets the same dash as a missing name.
    QCOMPARE(cards->card(2).title, QStringLiteral("\u2014"));
}

void TstBackup::scheduleSavesClampedValues_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QJsonValue>("startTime");
    QTest::addColumn<QJsonArray>("sent");
    // Each value is one above its limit: 31 days become 30, 24 hours become 23 and 60 minutes
    // become 59. The undefined start time stands for a reply without that key.
    QTest::newRow("above the ranges") << "31" << "24" << "60" << QJsonValue(QJsonValue::Undefined) << QJsonArray{30, 23, 59};
    QTest::newRow("far above") << "45" << "30" << "75" << QJsonValue("") << QJsonArray{30, 23, 59};
    // Blanks around a number are ignored, so " 7 " gives 7. A negative number is raised to 0, and
    // text that is not a number also gives 0.
    QTest::newRow("blanks around") << " 7 " << "-3" << "x" << QJsonValue("02:00") << QJsonArray{7, 0, 0};
    QTest::newRow("nothing") << "" << "0" << "59" << QJsonValue(QJsonValue::Null) << QJsonArray{0, 0, 59};
}

void TstBackup::scheduleSavesClampedValues()
{
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QJsonValue, startTime);
    QFETCH(QJsonArray, sent);
    QJsonObject options{{"enable", false}, {"intervalDay", 1}};
    // The key is added only when the row defines it, which keeps "absent" apart from null and from
    // empty text.
    if (!startTime.isUndefined())
        options.insert("startTime", startTime);
    m_app->server.setRoute("GET", kOptions, FakeReply::json(options));
    BackupPage *page = open();
    QVERIFY(page);
    page->tabs()->setCurrentIndex(1);
    QCOMPARE(page->dayField()->lineEdit()->text(), QStringLiteral("1"));
    // The reply has no hour, and the field must then show 0 and not stay empty.
    QCOMPARE(page->hourField()->lineEdit()->text(), QStringLiteral("0"));
    const QList<std::pair<SystemTextField *, QString>> typed{
        {page->dayField(), days}, {page->hourField(), hours}, {page->minuteField(), minutes}};
    for (const auto &[field, text] : typed) {
        // Typed keys go in at the cursor, so the loaded text has to be removed first; otherwise
        // the 1 in the day field would mix with the new digits. For an empty text this leaves the
        // field empty, which is what the last data row needs.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }
    QTest::mouseClick(page->saveOptionsButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kOptions), 1);
    const QJsonObject body = m_app->server.requests("PUT", kOptions).last().json().toObject();
    // toString gives an empty string for undefined, null and "" alike, so all three expect null to
    // be sent. A real value such as 02:00 must come back unchanged, since saving the intervals
    // must not lose it.
    const QString start = startTime.toString();
    QCOMPARE(body.value("startTime"), start.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(start));
    QCOMPARE(body.value("enable"), QJsonValue(false));
    QCOMPARE(body.value("intervalDay"), sent.at(0));
    QCOMPARE(body.value("intervalHour"), sent.at(1));
    QCOMPARE(body.value("intervalMinute"), sent.at(2));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Backup settings saved")));
    // The stored values are read back.
    QTRY_COMPARE(m_app->server.count("GET", kOptions), 2);
}

void TstBackup::actionsNeedAUsableRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QJsonArray>("rows");
    // Usable on the server, but with no name a file could be saved under.
    const auto named = [](const QString &baseName) {
        // Written out and not built with row(), which would replace the empty base name by d.dump
        // and make the row valid.
        return QJsonArray{QJsonObject{{"filename", "d.dump"}, {"baseName", baseName}, {"success", true}, {"usable", true}}};
    };
    QTest::newRow("download, nothing selected") << "backupDownload" << -1 << kRows;
    QTest::newRow("download, unusable row") << "backupDownload" << 1 << kRows;
    // A base name of two dots, or one whose last part is a single dot, names a folder and not a
    // file, so the row is refused although the server calls it usable.
    QTest::newRow("download, server name ..") << "backupDownload" << 0 << named("..");
    QTest::newRow("download, server name .") << "backupDownload" << 0 << named("dir/.");
    QTest::newRow("download, no server name") << "backupDownload" << 0 << named("");
    QTest::newRow("restore, nothing selected") << "backupRestoreHistory" << -1 << kRows;
    QTest::newRow("restore, unusable row") << "backupRestoreHistory" << 1 << kRows;
    // Restoring is refused as well when the base name is empty, even though the row has a file
    // name that could be sent.
    QTest::newRow("restore, no server name") << "backupRestoreHistory" << 0 << named("");
}

void TstBackup::actionsNeedAUsableRow()
{
    QFETCH(QString, button);
    QFETCH(int, selected);
    QFETCH(QJsonArray, rows);
    m_app->server.setRoute("GET", kHistory, FakeReply::json(rows));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), int(rows.size()));
    if (selected >= 0)
        pressRow(page->historyList(), selected);
    // An unusable row can still be selected; the refusal comes when the button is pressed, not
    // when the row is.
    QCOMPARE(page->controller()->selectedRow().has_value(), selected >= 0);
    // Drops the requests made while the page opened, so the zero at the end covers exactly what
    // the press caused.
    m_app->server.clearRequests();
    QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    // The message is waited for first. It proves that the press was handled, and only then do the
    // checks for no question and no request mean anything.
    QTRY_VERIFY(snacks().contains(QStringLiteral("Pick a backup file available on the server")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstBackup::newBackupTellsNameAndSize_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("message");
    // 5242880 bytes are 5 times 1024 times 1024, hence 5.0 MB.
    QTest::newRow("name and size") << QJsonObject{{"filename", "n.dump"}, {"size", 5242880}}
                                   << "Backup file generated successfully \u2014 n.dump (5.0 MB)";
    // A size that is not a number counts as zero and does not turn a finished backup into a
    // failure.
    QTest::newRow("size not a number") << QJsonObject{{"filename", "n.dump"}, {"size", "big"}}
                                       << "Backup file generated successfully \u2014 n.dump (0.0 MB)";
    // Without a name the size is left out too, although the server sent one.
    QTest::newRow("no name") << QJsonObject{{"filename", ""}, {"size", 5242880}} << "Backup file generated successfully";
}

void TstBackup::newBackupTellsNameAndSize()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, message);
    m_app->server.setRoute("POST", kBackups, FakeReply::json(answer));
    BackupPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->createButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    QCOMPARE(m_app->server.requests("POST", kBackups).last().json().toObject(), QJsonObject{});
    // The history is read again.
    QTRY_COMPARE(m_app->server.count("GET", kHistory), 2);
}

void TstBackup::newBackupIgnoresASecondPress()
{
    BackupPage *page = open();
    QVERIFY(page);
    // Holding the reply keeps the first backup running for as long as the test needs, so the
    // second press is sure to fall inside it.
    FakeHold hold = m_app->server.hold("POST", kBackups);
    QTest::mouseClick(page->createButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->controller()->working());
    QTest::mouseClick(page->createButton()->button(), Qt::LeftButton);
    hold.release();
    // The count is taken only after the work has ended, so a second request sent right after the
    // first would have less chance to be missed.
    QTRY_VERIFY(!page->controller()->working());
    QCOMPARE(m_app->server.count("POST", kBackups), 1);
}

void TstBackup::failedNewBackupWithEmptyHistoryShowsTheErrorBody()
{
    m_app->server.setRoute("GET", kHistory, FakeReply::json(QJsonArray{}));
    m_app->server.setRoute("POST", kBackups, FakeReply::json(QJsonObject{{"message", "Disk full"}}, 500));
    BackupPage *page = open();
    QVERIFY(page);
    // An empty history is a normal result with its own text; the error body must not appear until
    // the backup fails.
    QVERIFY(!page->showsErrorBody());
    QVERIFY(page->historyList()->emptyLabel()->text() == QStringLiteral("No records found"));
    QTest::mouseClick(page->createButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(page->showsErrorBody());
    QCOMPARE(page->errorBody()->messageLabel()->text(), QStringLiteral("Disk full"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Disk full")));
    // Retry loads again and clears the error.
    m_app->server.setRoute("GET", kHistory, FakeReply::json(kRows));
    QTest::mouseClick(page->errorBody()->retryButton(), Qt::LeftButton);
    // Both bodies must be gone, since the error may give way to the loading state first. The rows
    // are read directly afterwards and would be too early during loading. The backup route still
    // answers 500 here, so it is the history load that clears the error.
    QTRY_VERIFY(!page->showsErrorBody() && !page->showsLoadingBody());
    QCOMPARE(page->controller()->historyRows().size(), 3);
}

void TstBackup::restoreFromHistoryAsksWithTheName()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 3);
    pressRow(page->historyList(), 0);
    // Declined: nothing is sent.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    // The answer is armed before the press, so it is already waiting when the question opens. The
    // shared flag turns true once the dialog has been answered.
    QTest::mouseClick(page->restoreHistoryButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QCOMPARE(m_app->server.count("POST", kRestore), 0);
    // The question names the file at its end.
    QTimer::singleShot(0, [] {
        ConfirmDialog *dialog = sheet_test::waitFor<ConfirmDialog>();
        if (!dialog)
            return;
        bool named = false;
        // A failed check inside this lambda would only leave the lambda. A wrong name therefore
        // presses cancel, no restore is sent, and the request count below fails in the test
        // itself.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            named = named || label->text().endsWith(QStringLiteral(" \u00ABa.dump\u00BB"));
        QTest::mouseClick(named ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(page->restoreHistoryButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kRestore), 1);
    // The body carries the confirmation as well as the name, and nothing else.
    QCOMPARE(m_app->server.requests("POST", kRestore).last().json().toObject(),
             (QJsonObject{{"file", "a.dump"}, {"confirm", true}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Restore finished; please reload the page")));
}

void TstBackup::restoresIgnorePressesWhileOneRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.dump"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PGDMP");
    // Closing writes the buffered bytes out, so the page would find the whole file if it read it.
    file.close();
    // The picker gets a valid file although it should not be asked. If the press did get through,
    // an upload could follow and the count below would show it.
    m_app->plugins.filePicker->nextAnswer = {path};
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 3);
    pressRow(page->historyList(), 0);
    FakeHold hold = m_app->server.hold("POST", kRestore);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->restoreHistoryButton(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(*answered);
    QVERIFY(page->controller()->working());
    // While it runs: no second restore, no picker, no question, no download.
    m_app->plugins.filePicker->lastExtensions.clear();
    // Row 0 is usable and still selected, so a missing selection cannot be the reason these
    // presses have no effect.
    QTest::mouseClick(page->restoreHistoryButton(), Qt::LeftButton);
    QTest::mouseClick(page->restoreFileButton(), Qt::LeftButton);
    QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
    // An ignored press leaves no sign to wait for, so the barrier is passed before checking that
    // nothing happened.
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(m_app->plugins.filePicker->lastExtensions.isEmpty());
    hold.release();
    QTRY_VERIFY(!page->controller()->working());
    // Checked again after the release, to catch a press that was kept for later and not dropped.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kRestore), 1);
    QCOMPARE(m_app->server.count("POST", kUpload), 0);
    QCOMPARE(m_app->server.count("GET", kDownload), 0);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Restore finished; please reload the page")));
}

void TstBackup::restoreFromFileTakesOnlyDumps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("upper-case dump") << "old.DUMP" << true;
    QTest::newRow("sql") << "old.sql" << false;
}

void TstBackup::restoreFromFileTakesOnlyDumps()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PGDMP");
    file.close();
    m_app->plugins.filePicker->nextAnswer = {path};
    BackupPage *page = open();
    QVERIFY(page);
    // Stays null for a refused file. That branch returns before the pointer is read, so a change
    // to the early return must keep this in mind.
    std::shared_ptr<bool> answered;
    if (taken)
        answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->restoreFileButton(), Qt::LeftButton);
    // The picker is asked for dumps only, but the fake hands back old.sql all the same. The page
    // therefore has to check the chosen name itself, without regard to case.
    QCOMPARE(m_app->plugins.filePicker->lastExtensions, QStringList{"dump"});
    if (!taken) {
        QTRY_VERIFY(snacks().contains(QStringLiteral("Only new-system dump files may be restored")));
        QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
        QCOMPARE(m_app->server.count("POST", kUpload), 0);
        return;
    }
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("POST", kUpload), 1);
    const RecordedRequest upload = m_app->server.requests("POST", kUpload).last();
    QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
    // The name is sent as picked, with its upper-case ending.
    QVERIFY(upload.body.contains("name=\"file\"; filename=\"old.DUMP\""));
    QVERIFY(upload.body.contains("PGDMP"));
    // In a multipart body an empty line parts the headers from the value, so this matches the
    // confirm field with exactly the text true.
    QVERIFY(upload.body.contains("name=\"confirm\"\r\n\r\ntrue\r\n"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Restore finished; please reload the page")));
}

void TstBackup::downloadIsSavedUnderItsBaseNameInThePrivateFolder()
{
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 3);
    const QString folder = SafeFiles::shareFolder();
    QVERIFY(!folder.isEmpty());
    // Files left by an earlier run would shift the numbering, and the first download would no
    // longer be saved as x.dump.
    QFile::remove(QDir(folder).filePath("x.dump"));
    QFile::remove(QDir(folder).filePath("x (1).dump"));
    pressRow(page->historyList(), 2);
    // The same row is downloaded twice. The first file is still there on the second pass, so the
    // new one must become x (1).dump and not overwrite it.
    for (const QString &expected : {QStringLiteral("x.dump"), QStringLiteral("x (1).dump")}) {
        const int shared = int(m_app->plugins.shareSheet->calls.size());
        QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
        QTRY_COMPARE(int(m_app->plugins.shareSheet->calls.size()), shared + 1);
        // The server is asked by its own name.
        QCOMPARE(m_app->server.requests("GET", kDownload).last().query.queryItemValue("file", QUrl::FullyDecoded),
                 QStringLiteral("../../x.dump"));
        const QString path = m_app->plugins.shareSheet->calls.last().paths.value(0);
        QCOMPARE(path, QDir(folder).filePath(expected));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("DUMPBYTES"));
        // Masks out the read and write bits of the group and of others; all four must be off, so
        // only the owner can read the saved dump.
        QCOMPARE(saved.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // Presses are ignored while work is running, so the second pass must not start before the
        // first has ended.
        QTRY_VERIFY(!page->controller()->working());
    }
}

void TstBackup::downloadOfAnotherKindIsNeverOpened_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("offerOpen");
    // The dot before an unlisted ending becomes an underscore, so backup.desktop is saved as
    // backup_desktop and has no ending left. Folders in the name are dropped, as the next row
    // shows.
    QTest::newRow("a launcher") << "backup.desktop" << "backup_desktop" << false;
    QTest::newRow("a web page") << "dir/backup.html" << "backup_html" << false;
    QTest::newRow("no kind") << "backup" << "backup" << false;
    QTest::newRow("a dump") << "nightly.DUMP" << "nightly.DUMP" << true;
}

// The server names the file: only the dump kinds the page lists keep their
// kind and may be opened from the share sheet.
void TstBackup::downloadOfAnotherKindIsNeverOpened()
{
    QFETCH(QString, baseName);
    QFETCH(QString, saved);
    QFETCH(bool, offerOpen);
    // The file name, served, differs from the base name, so the saved name can only have come from
    // the latter.
    m_app->server.setRoute("GET", kHistory, FakeReply::json(QJsonArray{row("served", true, baseName)}));
    // All the data rows get these same bytes, even the dump. The name alone thus decides whether
    // opening is offered, not the content.
    m_app->server.setRoute("GET", kDownload, FakeReply::raw("[Desktop Entry]\nExec=sh\n", 200, "application/octet-stream"));
    const QString folder = SafeFiles::shareFolder();
    QVERIFY(!folder.isEmpty());
    QFile::remove(QDir(folder).filePath(saved));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 1);
    pressRow(page->historyList(), 0);
    QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(int(m_app->plugins.shareSheet->calls.size()), 1);
    const FakeShareSheet::Call call = m_app->plugins.shareSheet->calls.last();
    QCOMPARE(call.paths, QStringList{QDir(folder).filePath(saved)});
    QCOMPARE(call.offerOpen, offerOpen);
    QFile file(call.paths.value(0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Desktop Entry]\nExec=sh\n"));
    // None of the three execute bits may be set, whatever the file is called.
    QCOMPARE(file.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther), QFile::Permissions());
    QTRY_VERIFY(!page->controller()->working());
    file.remove();
}

void TstBackup::downloadAnsweredByAPageSavesNothing_data()
{
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<QString>("message");
    const QByteArray portal = "<!DOCTYPE html><html><body>Sign in to the hotel Wi-Fi</body></html>";
    const QString notTheFile = QStringLiteral("The server's answer is not the file asked for.");
    QTest::newRow("declared a page") << FakeReply::raw(portal, 200, "text/html; charset=utf-8") << notTheFile;
    // The declared type says file and the markup starts only after a line break and a blank, so
    // the page is recognised by its content with leading white space skipped.
    QTest::newRow("a page called a file") << FakeReply::raw("\r\n " + portal, 200, "application/octet-stream")
                                          << notTheFile;
    QTest::newRow("empty 200") << FakeReply::raw(QByteArray(), 200, "application/octet-stream") << notTheFile;
    QTest::newRow("204") << FakeReply::raw(QByteArray(), 204, QByteArray()) << notTheFile;
    QTest::newRow("empty JSON") << FakeReply::emptyJson() << notTheFile;
    // When the answer is JSON with a message, the user sees the server's own words in place of the
    // general text.
    QTest::newRow("JSON error") << FakeReply::json(QJsonObject{{"message", "Backup not found"}})
                                << QStringLiteral("Backup not found");
    QTest::newRow("JSON called a file") << FakeReply::raw(R"({"ok":true})", 200, "application/octet-stream")
                                        << notTheFile;
    QTest::newRow("text word") << FakeReply::raw("Service Unavailable", 200, "text/plain") << notTheFile;
    // 5 bytes of PGDMP and 395 of filler make the announced 400, but only the first 5 arrive. A
    // good beginning is not enough, and the cut has a message of its own.
    QTest::newRow("cut at 5 of 400 bytes") << FakeReply::cut("PGDMP" + QByteArray(395, 'x'), 5, "application/octet-stream")
                                           << QStringLiteral("The connection closed before the server's whole answer came.");
}

// Anything but the whole dump in its place is a failure that says so:
// nothing is saved and nothing offered to open, and nothing asked again.
void TstBackup::downloadAnsweredByAPageSavesNothing()
{
    QFETCH(FakeReply, answer);
    QFETCH(QString, message);
    m_app->server.setRoute("GET", kDownload, answer);
    const QString folder = SafeFiles::shareFolder();
    QVERIFY(!folder.isEmpty());
    QFile::remove(QDir(folder).filePath("x.dump"));
    BackupPage *page = open();
    QVERIFY(page);
    QTRY_COMPARE(page->historyList()->cards()->rowCount(), 3);
    // Row 2 would be saved as x.dump, the file removed above and looked for at the end.
    pressRow(page->historyList(), 2);
    QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
    QTRY_VERIFY2(snacks().contains(message), qPrintable(snacks().join(u'|')));
    // Waits for the end of the work, so a late save or share call would already have happened when
    // the checks below run.
    QTRY_VERIFY(!page->controller()->working());
    QCOMPARE(m_app->server.count("GET", kDownload), 1);
    QCOMPARE(int(m_app->plugins.shareSheet->calls.size()), 0);
    QVERIFY(!QFile::exists(QDir(folder).filePath("x.dump")));
}

void TstBackup::levelTwoHidesTheGatedButtons()
{
    // The map is in place before the page opens. Level 2 is too weak for creating and restoring
    // but leaves the download button visible.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"backupFile", QVariantMap{{"create", 2}, {"update", 2}, {"menu", 2}}}};
    BackupPage *page = open();
    QVERIFY(page);
    // isVisibleTo asks about the button relative to the page, so the answer does not depend on
    // whether the windows above are shown.
    QVERIFY(!page->createButton()->isVisibleTo(page));
    QVERIFY(!page->restoreHistoryButton()->isVisibleTo(page));
    QVERIFY(!page->restoreFileButton()->isVisibleTo(page));
    QVERIFY(page->downloadButton()->isVisibleTo(page));
    // The controller refuses too.
    TestApp::run(page->controller()->createBackup());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    // The direct call went past the hidden button, so the refusal has to come from the controller,
    // before anything is sent.
    QCOMPARE(m_app->server.count("POST", kBackups), 0);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end.
QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
