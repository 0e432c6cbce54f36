// The long server jobs (restores, a new backup, the spreadsheet import, the
// year-end steps) driven through their pages over the fake server: they wait
// past the ordinary time-out with the page saying what runs, one press is one
// job, a lost answer asks before anything more is sent, and a dump of any
// size is restored from disk. A job belongs to the session: Stop asks and
// leaves its outcome unknown (and the job runs again when sent again),
// leaving its page keeps it running and coming back shows it, another kind
// runs beside it, and signing out or closing the window asks while it runs.
// It is its user's on its server: nobody else sees or is asked about it.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/backup/backup_page.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/write/session_jobs.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/shared/write/write_status.h"
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/session_end_guard.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "doubt_answerer.h"
#include "lost_answer.h"
#include "menu_tiles.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
// The instrumented allocator's count of the heap in use (GCC ships no header
// for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {
const QString kHistory = api("/backups/history");
const QString kBackups = api("/backups");
const QString kRestore = api("/backups/restore");
const QString kUpload = api("/backups/restore/upload");
const QString kCommit = api("/migration/excel/commit");
const QString kPeriods = api("/periods");

const QJsonArray kRows{QJsonObject{{"filename", "a.dump"}, {"baseName", "a.dump"}, {"usable", true},
                                   {"success", true}, {"dateTime", "2026-12-01T10:00:00"}}};
const QJsonArray kPeriodRows{QJsonObject{{"id", 1}, {"name", "2025"}, {"status", 1}},
                             QJsonObject{{"id", 2}, {"name", "2026"}, {"status", 0}}};

// Presses the controls of one job as a user does; questions are answered yes.
enum class Job { newBackup, restoreFromHistory, restoreFromFile, migration, closePeriod, openPeriod, carryForward };

QString pathOf(Job job)
{
    switch (job) {
    case Job::newBackup: return kBackups;
    case Job::restoreFromHistory: return kRestore;
    case Job::restoreFromFile: return kUpload;
    case Job::migration: return kCommit;
    case Job::closePeriod: return kPeriods + QStringLiteral("/close");
    case Job::openPeriod: return kPeriods + QStringLiteral("/open");
    case Job::carryForward: return kPeriods + QStringLiteral("/shift-balances");
    }
    return {};
}

// The peak memory of this process so far, in bytes; reset with resetPeak.
// Under AddressSanitizer freed blocks wait in quarantine and count towards the
// peak, so the heap the process holds now is read instead.
qint64 peakMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
#endif
}

bool resetPeak()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
#endif
}
} // namespace

class TstLongJobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void largeDumpIsStreamedFromDisk();
    void jobWaitsPastTheOrdinaryTimeOut_data();
    void jobWaitsPastTheOrdinaryTimeOut();
    void droppedJobIsLookedUpBeforeAnotherRuns_data();
    void droppedJobIsLookedUpBeforeAnotherRuns();
    void stoppedJobIsLookedUpBeforeAnotherRuns_data();
    void stoppedJobIsLookedUpBeforeAnotherRuns();
    void leftJobIsShownWhenComingBack_data();
    void leftJobIsShownWhenComingBack();
    void signingOutAsksWhileAJobRuns_data();
    void signingOutAsksWhileAJobRuns();
    void closingTheWindowAsksWhileAJobRuns_data();
    void closingTheWindowAsksWhileAJobRuns();
    void jobRunsAgainAfterAStop_data();
    void jobRunsAgainAfterAStop();
    void twoKindsRunAtOnce_data();
    void twoKindsRunAtOnce();
    void stopQuestionClosesWhenTheJobEnds_data();
    void stopQuestionClosesWhenTheJobEnds();
    void stoppedJobStaysWithItsUserAndServer_data();
    void stoppedJobStaysWithItsUserAndServer();

private:
    // The answers of the jobs' pages.
    void serveJobs(FakeServer &server);
    // Presses sign-out in the profile's menu: what ending the session asks follows.
    bool pressSignOut();
    // Opens the job's page and presses its control; the page or null.
    QWidget *start(Job job);
    // Presses the job's control on its open page.
    bool press(QWidget *page, Job job);
    WritePath *writesOf(QWidget *page) const;
    // The page's status that shows a job, visible on the page; null when none shows.
    WriteStatus *shownStatus(QWidget *page) const;
    // Opens the job's page and waits for its first load; null when it failed.
    QWidget *openPageOf(Job job);
    QString dump(const QString &name, qint64 bytes);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    QTemporaryDir m_dir;
};

void TstLongJobs::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // As the program's window: closing it asks while a job runs.
    guardSessionWindow(&m_root);
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TstLongJobs::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    SessionJobs::instance().resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    // The ordinary time-out is short here; a job must outlast it.
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 300ms);
    getIt.get<ApiService>()->retryDelay = 10ms;
    serveJobs(m_app->server);
}

void TstLongJobs::serveJobs(FakeServer &server)
{
    server.setRoute("GET", kHistory, FakeReply::json(kRows));
    server.setRoute("GET", api("/backups/options"), FakeReply::json(QJsonObject{}));
    server.setRoute("GET", api("/migration/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
    server.setRoute("POST", api("/migration/excel/preview"),
                    FakeReply::json(QJsonObject{{"totalRows", 1}, {"validRows", 1}, {"errorRows", 0}}));
    server.setRoute("GET", kPeriods, FakeReply::json(kPeriodRows));
    server.setRoute("GET", api("/auth/user/profile"), FakeReply::json(QJsonObject{{"loginname", "ali"}}));
    for (Job job : {Job::newBackup, Job::restoreFromHistory, Job::restoreFromFile, Job::migration, Job::closePeriod,
                    Job::openPeriod, Job::carryForward})
        server.setRoute("POST", pathOf(job), FakeReply::json(QJsonObject{{"filename", "n.dump"}, {"size", 1}}));
}

void TstLongJobs::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 25s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstLongJobs::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

QStringList TstLongJobs::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

QString TstLongJobs::dump(const QString &name, qint64 bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(1024 * 1024, '\0');
    for (qint64 written = 0; written < bytes; written += block.size()) {
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((written / block.size() * 31 + i) % 251);
        file.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
    }
    return path;
}

WritePath *TstLongJobs::writesOf(QWidget *page) const
{
    if (auto *backup = qobject_cast<BackupPage *>(page))
        return backup->controller()->jobs();
    if (auto *fiscal = qobject_cast<NewFiscalYearPage *>(page))
        return fiscal->controller()->jobs();
    return nullptr;
}

WriteStatus *TstLongJobs::shownStatus(QWidget *page) const
{
    for (WriteStatus *status : page->findChildren<WriteStatus *>()) {
        if (status->isVisibleTo(page))
            return status;
    }
    return nullptr;
}

QWidget *TstLongJobs::openPageOf(Job job)
{
    const bool fiscal = job == Job::closePeriod || job == Job::openPeriod || job == Job::carryForward;
    if (!Router::instance().offAllNamed(fiscal ? SystemRoutes::newFiscalYear : SystemRoutes::backup))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    if (auto *fiscalPage = qobject_cast<NewFiscalYearPage *>(page)) {
        if (!QTest::qWaitFor([fiscalPage] { return !fiscalPage->controller()->loading(); }))
            return nullptr;
    } else if (auto *backup = qobject_cast<BackupPage *>(page)) {
        if (!QTest::qWaitFor([backup] { return !backup->controller()->loading(); }))
            return nullptr;
    }
    return page;
}

QWidget *TstLongJobs::start(Job job)
{
    QWidget *page = openPageOf(job);
    return page && press(page, job) ? page : nullptr;
}

bool TstLongJobs::press(QWidget *page, Job job)
{
    if (auto *fiscalPage = qobject_cast<NewFiscalYearPage *>(page)) {
        CustomButton *button = job == Job::closePeriod ? fiscalPage->closeButton()
                             : job == Job::openPeriod  ? fiscalPage->openButton()
                                                       : fiscalPage->shiftButton();
        QTest::mouseClick(button->button(), Qt::LeftButton);
        return true;
    }
    auto *backup = qobject_cast<BackupPage *>(page);
    if (!backup)
        return false;
    switch (job) {
    case Job::newBackup:
        QTest::mouseClick(backup->createButton()->button(), Qt::LeftButton);
        break;
    case Job::restoreFromHistory:
        if (backup->controller()->historyRows().isEmpty())
            return false;
        backup->controller()->selectRow(backup->controller()->historyRows().first());
        QTest::mouseClick(backup->restoreHistoryButton(), Qt::LeftButton);
        break;
    case Job::restoreFromFile:
        m_app->plugins.filePicker->nextAnswer = {dump(QStringLiteral("old.dump"), 4096)};
        QTest::mouseClick(backup->restoreFileButton(), Qt::LeftButton);
        break;
    case Job::migration: {
        backup->tabs()->setCurrentIndex(2);
        if (backup->controller()->selectedCurrencyIds().isEmpty())
            backup->controller()->toggleCry(1);
        QFile sheet(m_dir.filePath(QStringLiteral("books.xlsx")));
        if (!sheet.open(QIODevice::WriteOnly) || sheet.write("SHEET") != 5)
            return false;
        sheet.close();
        backup->controller()->takeExcel(sheet.fileName());
        QTest::mouseClick(backup->previewButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([backup] { return backup->controller()->preview().has_value(); }))
            return false;
        QTest::mouseClick(backup->startButton()->button(), Qt::LeftButton);
        break;
    }
    default:
        return false;
    }
    return true;
}

void TstLongJobs::jobWaitsPastTheOrdinaryTimeOut_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("new backup") << int(Job::newBackup);
    QTest::newRow("restore from history") << int(Job::restoreFromHistory);
    QTest::newRow("restore from a file") << int(Job::restoreFromFile);
    QTest::newRow("spreadsheet import") << int(Job::migration);
    QTest::newRow("close the period") << int(Job::closePeriod);
    QTest::newRow("open a period") << int(Job::openPeriod);
    QTest::newRow("carry balances forward") << int(Job::carryForward);
}

void TstLongJobs::jobWaitsPastTheOrdinaryTimeOut()
{
    QFETCH(int, job);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QWidget *page = start(Job(job));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *writes = writesOf(page);
    QVERIFY(writes);
    QVERIFY(writes->busy());

    // An ordinary request held as long gives up meanwhile.
    FakeHold probe = server.hold("GET", api("/probe"));
    const ApiResult<QVariant> ordinary = m_app->run(ServerConnection::system()->get(QStringLiteral("/probe")));
    QVERIFY(ordinary.isFailure());
    QCOMPARE(probe.caught(), 1);

    // The job still runs, the page says so, and a press starts nothing.
    QVERIFY(writes->busy());
    const QList<WriteStatus *> statuses = page->findChildren<WriteStatus *>();
    QVERIFY(!statuses.isEmpty());
    QVERIFY(std::any_of(statuses.cbegin(), statuses.cend(), [page](WriteStatus *shown) {
        return shown->isVisibleTo(page) && !shown->runningLabel()->text().isEmpty();
    }));
    QVERIFY(!writes->running().isEmpty());
    const int questions = answerer.questions.size();
    if (Job(job) != Job::migration)
        QVERIFY(press(page, Job(job)));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.questions.size(), questions);

    held.release();
    QTRY_VERIFY(!writes->busy());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
    QVERIFY(!writes->inDoubt());
    QVERIFY(writes->running().isEmpty());
}

void TstLongJobs::droppedJobIsLookedUpBeforeAnotherRuns_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("lookUp");
    QTest::addColumn<bool>("fromBanner");
    const QList<std::pair<const char *, std::pair<Job, QString>>> jobs{
        {"restore from history", {Job::restoreFromHistory, kHistory}},
        {"restore from a file", {Job::restoreFromFile, kHistory}},
        {"new backup", {Job::newBackup, kHistory}},
        {"close the period", {Job::closePeriod, kPeriods}},
        {"carry balances forward", {Job::carryForward, kPeriods}}};
    for (const auto &[name, job] : jobs) {
        QTest::addRow("%s, pressed again", name) << int(job.first) << job.second << false;
        QTest::addRow("%s, looked up from the banner", name) << int(job.first) << job.second << true;
    }
}

void TstLongJobs::droppedJobIsLookedUpBeforeAnotherRuns()
{
    QFETCH(int, job);
    QFETCH(QString, lookUp);
    QFETCH(bool, fromBanner);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    const FakeHold none = loseNext(server, "POST", path, Loss::dropped);
    QWidget *page = start(Job(job));
    QVERIFY(page);
    WritePath *writes = writesOf(page);
    QTRY_VERIFY(writes && writes->inDoubt());
    QTRY_VERIFY(!writes->busy());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
    // The page says the outcome is unknown and offers to look it up.
    const AppLocalizations &t = AppLocalizations::of();
    QTRY_VERIFY(snacks().contains(t.postUnanswered()));
    const QList<QPushButton *> looks = page->findChildren<QPushButton *>(QStringLiteral("postInDoubtLookUp"));
    QVERIFY(std::any_of(looks.cbegin(), looks.cend(), [page](QPushButton *look) { return look->isVisibleTo(page); }));

    // Pressed again: asked first, looked up, nothing sent. Or looked up
    // from the page's banner without a press.
    const int looked = server.count("GET", lookUp);
    FakeHold reading = server.hold("GET", lookUp);
    if (fromBanner) {
        auto shown = std::find_if(looks.cbegin(), looks.cend(), [page](QPushButton *look) { return look->isVisibleTo(page); });
        QTest::mouseClick(*shown, Qt::LeftButton);
    } else {
        QVERIFY(press(page, Job(job)));
    }
    QTRY_COMPARE(reading.caught(), 1);
    QVERIFY(server.count("GET", lookUp) > looked);
    const int asked = fromBanner ? 0 : 1;
    QCOMPARE(answerer.doubtAsked, asked);
    // Pressed while the look-up reads: nothing asked, nothing sent.
    QVERIFY(press(page, Job(job)));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.doubtAsked, asked);
    reading.release();
    QTRY_VERIFY(!writes->busy());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
}

void TstLongJobs::stoppedJobIsLookedUpBeforeAnotherRuns_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("lookUp");
    QTest::newRow("restore from history") << int(Job::restoreFromHistory) << kHistory;
    QTest::newRow("restore from a file") << int(Job::restoreFromFile) << kHistory;
    QTest::newRow("new backup") << int(Job::newBackup) << kHistory;
    QTest::newRow("spreadsheet import") << int(Job::migration) << QString();
    QTest::newRow("close the period") << int(Job::closePeriod) << kPeriods;
    QTest::newRow("open a period") << int(Job::openPeriod) << kPeriods;
    QTest::newRow("carry balances forward") << int(Job::carryForward) << kPeriods;
}

// Stop asks; declined, the job runs on. Stopped, the request ends without
// its answer, the outcome is unknown, and the next press asks first.
void TstLongJobs::stoppedJobIsLookedUpBeforeAnotherRuns()
{
    QFETCH(int, job);
    QFETCH(QString, lookUp);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    const AppLocalizations &t = AppLocalizations::of();
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QWidget *page = start(Job(job));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *writes = writesOf(page);
    QTRY_VERIFY(writes->stoppable());
    WriteStatus *status = shownStatus(page);
    QVERIFY(status);
    QVERIFY(status->stopButton()->isVisibleTo(page));

    answerer.keepWaiting = true;
    QTest::mouseClick(status->stopButton(), Qt::LeftButton);
    QTRY_COMPARE(answerer.stopAsked, 1);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(writes->busy());
    QCOMPARE(held.waiting(), 1);

    answerer.keepWaiting = false;
    QTest::mouseClick(status->stopButton(), Qt::LeftButton);
    QTRY_COMPARE(answerer.stopAsked, 2);
    QTRY_VERIFY(!writes->busy());
    // Its answer never came: the client let it go.
    QCOMPARE(held.waiting(), 1);
    QVERIFY(writes->inDoubt());
    QTRY_VERIFY(snacks().contains(t.writeStoppedUnknown()));
    QVERIFY(status->doubtBanner()->isVisibleTo(page));
    QCOMPARE(status->doubtBanner()->message(), t.writeStoppedUnknown());
    QVERIFY(!status->stopButton()->isVisibleTo(page));
    QCOMPARE(server.count("POST", path), 1);

    // Pressed again: asked first; looked up, nothing is sent.
    const int looked = lookUp.isEmpty() ? 0 : server.count("GET", lookUp);
    QVERIFY(press(page, Job(job)));
    QTRY_COMPARE(answerer.doubtAsked, 1);
    if (!lookUp.isEmpty())
        QTRY_VERIFY(server.count("GET", lookUp) > looked);
    QTRY_VERIFY(!writes->busy());
    held.release();
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.stopAsked, 2);
}

void TstLongJobs::leftJobIsShownWhenComingBack_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("endsWhileAway");
    QTest::addColumn<QString>("done");
    const AppLocalizations &t = AppLocalizations::of();
    QTest::newRow("restore, back while it runs") << int(Job::restoreFromHistory) << false << t.sysBkRestoreSuccess();
    QTest::newRow("restore, back after it ended") << int(Job::restoreFromHistory) << true << t.sysBkRestoreSuccess();
    QTest::newRow("close, back while it runs") << int(Job::closePeriod) << false << t.sysFiscalCloseSuccess();
    QTest::newRow("close, back after it ended") << int(Job::closePeriod) << true << t.sysFiscalCloseSuccess();
}

// The job is the session's: leaving its page keeps it running, the page
// opened again shows it (and offers it no second time) or how it ended.
void TstLongJobs::leftJobIsShownWhenComingBack()
{
    QFETCH(int, job);
    QFETCH(bool, endsWhileAway);
    QFETCH(QString, done);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QPointer<QWidget> left = start(Job(job));
    QVERIFY(left);
    QTRY_COMPARE(held.caught(), 1);
    const QString running = writesOf(left)->running();
    QVERIFY(!running.isEmpty());

    QVERIFY(Router::instance().offAllNamed(SystemRoutes::calendar));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!left);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(held.waiting(), 1);
    if (endsWhileAway) {
        held.release();
        // Said wherever the user is.
        QTRY_VERIFY(snacks().contains(done));
    }

    QWidget *page = openPageOf(Job(job));
    QVERIFY(page);
    WritePath *writes = writesOf(page);
    WriteStatus *status = shownStatus(page);
    QVERIFY(status);
    if (endsWhileAway) {
        QVERIFY(!writes->busy());
        QVERIFY(status->endedLabel()->isVisibleTo(page));
        QCOMPARE(status->endedLabel()->text(), done);
        QVERIFY(!status->runningLabel()->isVisibleTo(page));
    } else {
        QVERIFY(writes->busy());
        QCOMPARE(status->runningLabel()->text(), running);
        QVERIFY(status->stopButton()->isVisibleTo(page));
        // Not offered again: the press starts nothing and asks nothing.
        const int questions = answerer.questions.size();
        QVERIFY(press(page, Job(job)));
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(answerer.questions.size(), questions);
        held.release();
        QTRY_VERIFY(!writes->busy());
        QTRY_VERIFY(snacks().contains(done));
        QTRY_COMPARE(status->endedLabel()->text(), done);
    }
    QVERIFY(!writes->inDoubt());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 1);
}

bool TstLongJobs::pressSignOut()
{
    // The user goes on elsewhere, then signs out from the profile's menu.
    Router &router = Router::instance();
    if (!router.offAllNamed(ShellRoutes::rootPage))
        return false;
    auto *root = qobject_cast<RootPage *>(router.currentPage());
    auto *profileController = ControllerRegistry::instance().find<ProfilePageController>();
    if (!root || !profileController || !QTest::qWaitFor([profileController] { return !profileController->loading(); }))
        return false;
    QTest::mouseClick(root->bottomNav()->item(0), Qt::LeftButton);
    auto *profile = qobject_cast<ProfilePage *>(root->tabPage());
    return profile && menu_tiles::clickTile(profile->menuView(), AppLocalizations::of().sysLogoutTitle());
}

void TstLongJobs::signingOutAsksWhileAJobRuns_data()
{
    QTest::addColumn<bool>("signOut");
    QTest::newRow("kept waiting: nothing ends") << false;
    QTest::newRow("signed out: the job stops, its outcome unknown") << true;
}

// Asked twice in the row, kept waiting the first time: each sign-out asks
// again, whatever was answered before.
void TstLongJobs::signingOutAsksWhileAJobRuns()
{
    QFETCH(bool, signOut);
    const QString path = pathOf(Job::restoreFromHistory);
    FakeServer &server = m_app->server;
    Router &router = Router::instance();
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QVERIFY(start(Job::restoreFromHistory));
    QTRY_COMPARE(held.caught(), 1);
    WritePath *writes = SessionJobs::instance().writes(SessionJobs::kBackups);
    QVERIFY(writes->busy());

    answerer.keepWaiting = true;
    QVERIFY(pressSignOut());
    QTRY_COMPARE(answerer.endingAsked, 1);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(router.currentRoute(), ShellRoutes::rootPage);
    QVERIFY(m_app->session()->hasSession());
    QVERIFY(writes->busy());

    answerer.keepWaiting = !signOut;
    QVERIFY(pressSignOut());
    QTRY_COMPARE(answerer.endingAsked, 2);
    if (!signOut) {
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(router.currentRoute(), ShellRoutes::rootPage);
        QVERIFY(m_app->session()->hasSession());
        QCOMPARE(held.waiting(), 1);
        QVERIFY(writes->busy());
        held.release();
        QTRY_VERIFY(!writes->busy());
        QVERIFY(!writes->inDoubt());
    } else {
        QTRY_COMPARE(router.currentRoute(), ShellRoutes::login);
        QTRY_VERIFY(!writes->busy());
        QVERIFY(writes->inDoubt());
        QCOMPARE(held.waiting(), 1);
    }
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.endingAsked, 2);
}

void TstLongJobs::closingTheWindowAsksWhileAJobRuns_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("kept waiting: the window stays") << false;
    QTest::newRow("closed: the job stops, its outcome unknown") << true;
}

// As signing out: asked at each close, the first time kept waiting.
void TstLongJobs::closingTheWindowAsksWhileAJobRuns()
{
    QFETCH(bool, close);
    const QString path = pathOf(Job::closePeriod);
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QWidget *page = start(Job::closePeriod);
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *writes = writesOf(page);

    answerer.keepWaiting = true;
    QVERIFY(!m_root.close());
    QTRY_COMPARE(answerer.endingAsked, 1);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(m_root.isVisible());
    QVERIFY(writes->busy());

    answerer.keepWaiting = !close;
    QVERIFY(!m_root.close());
    QTRY_COMPARE(answerer.endingAsked, 2);
    if (!close) {
        QVERIFY(m_app->requestBarrier());
        QVERIFY(m_root.isVisible());
        QCOMPARE(held.waiting(), 1);
        QVERIFY(writes->busy());
        held.release();
        QTRY_VERIFY(!writes->busy());
    } else {
        QTRY_VERIFY(!m_root.isVisible());
        QTRY_VERIFY(!writes->busy());
        QVERIFY(writes->inDoubt());
        QCOMPARE(held.waiting(), 1);
        m_root.show();
    }
    QCOMPARE(server.count("POST", path), 1);
    QCOMPARE(answerer.endingAsked, 2);
}

void TstLongJobs::jobRunsAgainAfterAStop_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("new backup") << int(Job::newBackup);
    QTest::newRow("restore from history") << int(Job::restoreFromHistory);
    QTest::newRow("restore from a file") << int(Job::restoreFromFile);
    QTest::newRow("spreadsheet import") << int(Job::migration);
    QTest::newRow("close the period") << int(Job::closePeriod);
    QTest::newRow("open a period") << int(Job::openPeriod);
    QTest::newRow("carry balances forward") << int(Job::carryForward);
}

// Stopped, then sent again when the user says so: the job goes out on the
// same path and runs to its end, and so does the one after.
void TstLongJobs::jobRunsAgainAfterAStop()
{
    QFETCH(int, job);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    const AppLocalizations &t = AppLocalizations::of();
    DoubtAnswerer answerer(true);
    FakeHold held = server.hold("POST", path);
    QWidget *page = start(Job(job));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *writes = writesOf(page);
    QTRY_VERIFY(writes->stoppable());
    WriteStatus *status = shownStatus(page);
    QVERIFY(status);
    QTest::mouseClick(status->stopButton(), Qt::LeftButton);
    QTRY_COMPARE(answerer.stopAsked, 1);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(writes->inDoubt());
    QTRY_VERIFY(snacks().contains(t.writeStoppedUnknown()));

    m_snacks->clear();
    QVERIFY(press(page, Job(job)));
    QTRY_COMPARE(answerer.doubtAsked, 1);
    QTRY_COMPARE(server.count("POST", path), 2);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(!writes->inDoubt());
    QVERIFY(!status->doubtBanner()->isVisibleTo(page));
    QVERIFY(!snacks().contains(t.writeStoppedUnknown()));

    // The next one goes at once.
    QVERIFY(press(page, Job(job)));
    QTRY_COMPARE(server.count("POST", path), 3);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(!writes->inDoubt());
    QCOMPARE(answerer.doubtAsked, 1);
    QCOMPARE(answerer.stopAsked, 1);
    held.release();
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), 3);
}

void TstLongJobs::twoKindsRunAtOnce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("a new backup while a period closes") << int(Job::closePeriod) << int(Job::newBackup);
    QTest::newRow("a period close while a restore runs") << int(Job::restoreFromHistory) << int(Job::closePeriod);
    QTest::newRow("balances carried forward while the import runs") << int(Job::migration) << int(Job::carryForward);
}

// A running job holds back its own kind only: the other kind's page starts
// its job, which runs to its end while the first one still runs.
void TstLongJobs::twoKindsRunAtOnce()
{
    QFETCH(int, first);
    QFETCH(int, second);
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", pathOf(Job(first)));
    QWidget *page = start(Job(first));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *running = writesOf(page);
    QVERIFY(running->busy());

    QWidget *other = start(Job(second));
    QVERIFY(other);
    WritePath *writes = writesOf(other);
    QVERIFY(writes && writes != running);
    QTRY_COMPARE(server.count("POST", pathOf(Job(second))), 1);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(!writes->inDoubt());
    QVERIFY(running->busy());
    QCOMPARE(held.waiting(), 1);

    held.release();
    QTRY_VERIFY(!running->busy());
    QVERIFY(!running->inDoubt());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", pathOf(Job(first))), 1);
    QCOMPARE(server.count("POST", pathOf(Job(second))), 1);
    QCOMPARE(answerer.doubtAsked, 0);
}

void TstLongJobs::stopQuestionClosesWhenTheJobEnds_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("new backup") << int(Job::newBackup);
    QTest::newRow("close the period") << int(Job::closePeriod);
}

// The answer comes while Stop's question is open: the question goes, the job
// ended as the server said, and nothing is in doubt.
void TstLongJobs::stopQuestionClosesWhenTheJobEnds()
{
    QFETCH(int, job);
    const QString path = pathOf(Job(job));
    FakeServer &server = m_app->server;
    FakeHold held = server.hold("POST", path);
    // The job's own question is answered; Stop's is left open.
    auto answerer = std::make_unique<DoubtAnswerer>();
    QWidget *page = start(Job(job));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    answerer.reset();
    WritePath *writes = writesOf(page);
    QTRY_VERIFY(writes->stoppable());
    QTest::mouseClick(shownStatus(page)->stopButton(), Qt::LeftButton);
    QPointer<ConfirmDialog> question = sheet_test::waitFor<ConfirmDialog>();
    QVERIFY(question);
    QCOMPARE(question->objectName(), QStringLiteral("writeStopDialog"));

    held.release();
    QTRY_VERIFY(!writes->busy());
    QTRY_VERIFY(!question || !question->isVisible());
    QVERIFY(!writes->inDoubt());
    QVERIFY(!snacks().contains(AppLocalizations::of().writeStoppedUnknown()));
    QCOMPARE(server.count("POST", path), 1);
}

void TstLongJobs::stoppedJobStaysWithItsUserAndServer_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("lookUp");
    QTest::addColumn<bool>("otherUser");
    QTest::addColumn<bool>("otherServer");
    QTest::newRow("restore; another user, same server") << int(Job::restoreFromHistory) << kHistory << true << false;
    QTest::newRow("restore; same user, another server") << int(Job::restoreFromHistory) << kHistory << false << true;
    QTest::newRow("restore; another user, another server") << int(Job::restoreFromHistory) << kHistory << true << true;
    QTest::newRow("close; another user, same server") << int(Job::closePeriod) << kPeriods << true << false;
    QTest::newRow("close; same user, another server") << int(Job::closePeriod) << kPeriods << false << true;
}

// A job stopped, then signed out: whoever signs in next, on this server or
// another, sees nothing of it, is asked nothing and starts their own at
// once. Back on its server, its user finds its unknown outcome and looks it
// up there.
void TstLongJobs::stoppedJobStaysWithItsUserAndServer()
{
    QFETCH(int, job);
    QFETCH(QString, lookUp);
    QFETCH(bool, otherUser);
    QFETCH(bool, otherServer);
    const QString path = pathOf(Job(job));
    const AppLocalizations &t = AppLocalizations::of();
    FakeServer &server = m_app->server;
    FakeServer elsewhere;
    QVERIFY(elsewhere.listenLocal());
    serveJobs(elsewhere);
    Router &router = Router::instance();
    DoubtAnswerer answerer;
    FakeHold held = server.hold("POST", path);
    QWidget *page = start(Job(job));
    QVERIFY(page);
    QTRY_COMPARE(held.caught(), 1);
    WritePath *stopped = writesOf(page);
    QTRY_VERIFY(stopped->stoppable());
    QTest::mouseClick(shownStatus(page)->stopButton(), Qt::LeftButton);
    QTRY_VERIFY(!stopped->busy());
    QVERIFY(stopped->inDoubt());
    QTRY_VERIFY(snacks().contains(t.writeStoppedUnknown()));
    QVERIFY(pressSignOut());
    QTRY_COMPARE(router.currentRoute(), ShellRoutes::login);
    // Nothing ran: the plain question, not the jobs'.
    QCOMPARE(answerer.endingAsked, 0);

    FakeServer &next = otherServer ? elsewhere : server;
    const SessionUser user = otherUser ? SessionUser{8, QStringLiteral("sara"), {}, 3} : SessionUser{7, QStringLiteral("ali"), {}, 3};
    m_app->run(m_app->session()->saveSession(QStringLiteral("A2"), next.baseUrl().toString() + api(""),
                                             QStringLiteral("R2"), user));
    QWidget *theirs = openPageOf(Job(job));
    QVERIFY(theirs);
    WritePath *writes = writesOf(theirs);
    QVERIFY(!writes->inDoubt());
    QVERIFY(!writes->busy());
    QVERIFY(!shownStatus(theirs));
    m_snacks->clear();
    QVERIFY(press(theirs, Job(job)));
    QTRY_COMPARE(next.count("POST", path), otherServer ? 1 : 2);
    QTRY_VERIFY(!writes->busy());
    QVERIFY(!writes->inDoubt());
    QCOMPARE(answerer.doubtAsked, 0);
    QVERIFY(!snacks().contains(t.writeStoppedUnknown()));
    QVERIFY(!snacks().contains(t.postUnanswered()));
    QCOMPARE(server.count("POST", path), otherServer ? 1 : 2);

    // Back as the first user on the first server.
    QVERIFY(pressSignOut());
    QTRY_COMPARE(router.currentRoute(), ShellRoutes::login);
    m_app->signIn();
    QWidget *back = openPageOf(Job(job));
    QVERIFY(back);
    WriteStatus *status = shownStatus(back);
    QVERIFY(status);
    QVERIFY(status->doubtBanner()->isVisibleTo(back));
    QCOMPARE(status->doubtBanner()->message(), t.writeStoppedUnknown());
    QCOMPARE(writesOf(back), stopped);
    const int before = server.count("GET", lookUp);
    const int beforeElsewhere = elsewhere.count("GET", lookUp);
    auto *look = status->findChild<QPushButton *>(QStringLiteral("postInDoubtLookUp"));
    QVERIFY(look && look->isVisibleTo(back));
    QTest::mouseClick(look, Qt::LeftButton);
    QTRY_VERIFY(!stopped->inDoubt());
    QVERIFY(server.count("GET", lookUp) > before);
    QCOMPARE(elsewhere.count("GET", lookUp), beforeElsewhere);
    QCOMPARE(answerer.doubtAsked, 0);
    held.release();
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", path), otherServer ? 1 : 2);
}

void TstLongJobs::largeDumpIsStreamedFromDisk()
{
    const qint64 size = qint64(30) * 1024 * 1024;
    const QString path = dump(QStringLiteral("big.dump"), size);
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    file.close();
    QCOMPARE(QFileInfo(path).size(), size);

    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    BackupPage *page = nullptr;
    QVERIFY(Router::instance().offAllNamed(SystemRoutes::backup));
    page = qobject_cast<BackupPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->controller()->loading());
    WritePath *writes = page->controller()->jobs();
    QList<qint64> progress;
    QVERIFY(resetPeak());
    const qint64 before = peakMemory();
    // The peak when the first bytes went: a client that read the file in
    // before sending holds all of it by then.
    qint64 grownAtStart = -1;
    QMetaObject::Connection watch = connect(writes, &WritePath::changed, this, [&] {
        if (writes->uploadTotal() <= 0)
            return;
        progress << writes->uploadSent();
        if (grownAtStart < 0)
            grownAtStart = peakMemory() - before;
    });
    m_app->plugins.filePicker->nextAnswer = {path};
    QTest::mouseClick(page->restoreFileButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(server.count("POST", kUpload), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!writes->busy(), 60000);
    const qint64 grown = peakMemory() - before;
    disconnect(watch);
    // A snack bar shows after the current frame.
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysBkRestoreSuccess()));

    // The question named the file and its size before anything went.
    QCOMPARE(answerer.questions.size(), 1);
    QVERIFY2(answerer.questions.first().contains(QStringLiteral("\u00ABbig.dump\u00BB (30.0 MB)")),
             qPrintable(answerer.questions.first()));
    // One upload, its bytes whole.
    const RecordedRequest upload = server.requests("POST", kUpload).first();
    const QByteArray head = "filename=\"big.dump\"";
    const qsizetype at = upload.body.indexOf(head);
    QVERIFY(at > 0);
    const qsizetype start = upload.body.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = upload.body.indexOf("\r\n--", start + size - 1);
    QCOMPARE(end - start, size);
    QCOMPARE(QCryptographicHash::hash(upload.body.mid(start, end - start), QCryptographicHash::Sha256), digest);
    // Its progress was shown on the way.
    QVERIFY(progress.size() >= 2);
    // Read from disk as it went: nothing of it was held before it went, and
    // no copy of it after. The fake server in this process holds it three
    // times over: Qt's server keeps what it read until the request is whole,
    // then the body, then the recorded copy.
    QVERIFY2(grownAtStart >= 0 && grownAtStart < size / 4,
             qPrintable(QStringLiteral("peak grew by %1 bytes before the upload").arg(grownAtStart)));
    QVERIFY2(grown < 4 * size, qPrintable(QStringLiteral("peak grew by %1 bytes").arg(grown)));
}

QTEST_MAIN(TstLongJobs)
#include "tst_long_jobs.moc"
