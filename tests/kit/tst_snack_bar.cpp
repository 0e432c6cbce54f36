/*
 * Drives snack bars through the static calls on Utils and checks the result on the one
 * SnackBarHost, by its shown signal, current message, colour and geometry. A single root window
 * and host serve the whole run, so init clears what the previous test or data row left behind
 * before the next one starts. Utils reads its time from m_now, which lets the repeat tests step
 * through milliseconds without sleeping. A show is deferred to the event loop, so tests call
 * afterFrame before they look at the host. The plugin tests install a registry for Utils to use
 * and take it out again before they end.
 */
#include "core/container/app_plugins.h"
#include "core/container/get_it.h"
#include "fake_plugins.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/show_forbidden_snack.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "task_wait.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TstSnackBar : public QObject
{
    Q_OBJECT
private:
    QWidget *m_root = nullptr;
    SnackBarHost *m_host = nullptr;
    // Test time in milliseconds. The clock given to Utils reads this member on every call, so
    // adding to it moves time forward at once.
    qint64 m_now = 1'000'000;

    // Lets the deferred show run.
    void afterFrame() { QCoreApplication::processEvents(); }

private slots:
    // The host is fetched only after it has been installed on the root. The parent check matters
    // for geometry, since the later position tests measure the bar in the root's coordinates.
    void initTestCase()
    {
        m_root = new QWidget;
        m_root->resize(800, 600);
        m_root->show();
        Utils::installSnackBarHost(m_root);
        m_host = SnackBarHost::instance();
        QVERIFY(m_host);
        QCOMPARE(m_host->parentWidget(), m_root);
    }
    // The host is a child of the root, so Qt deletes it here too and m_host needs no delete of its
    // own.
    void cleanupTestCase() { delete m_root; }

    // Runs before each test and each data row. Several of them show the same text at the same
    // starting time, so without the reset a remembered "Saved" would make the next first call look
    // like a repeat. The clock is set after the reset, so m_now is the time in force.
    void init()
    {
        Utils::resetForTest();
        m_now = 1'000'000;
        Utils::setClock([this] { return m_now; });
        m_host->dismiss();
    }

    // The rows sit on both sides of the limit: a repeat is dropped up to 699 ms and shown again
    // from exactly 700 ms.
    void repeatWithinWindowIsDropped_data()
    {
        QTest::addColumn<int>("secondAfterMs");
        QTest::addColumn<int>("expectedShows");
        QTest::newRow("at once") << 0 << 1;
        QTest::newRow("699 ms") << 699 << 1;
        QTest::newRow("700 ms") << 700 << 2;
        QTest::newRow("800 ms") << 800 << 2;
    }

    void repeatWithinWindowIsDropped()
    {
        QFETCH(int, secondAfterMs);
        QFETCH(int, expectedShows);
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("Saved"), SnackBarType::success);
        afterFrame();
        // With the first call at 1,000,000, the 699 row repeats at 1,000,699 and leaves the count
        // at 1, while the 700 row repeats at 1,000,700 and brings it to 2.
        m_now += secondAfterMs;
        // Another kind does not make it a new message.
        Utils::showSnackBar(QStringLiteral("Saved"), SnackBarType::error);
        afterFrame();
        QCOMPARE(shown.size(), expectedShows);
    }

    void thirdCallAfterWindowShowsAgain()
    {
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("Saved"));
        m_now += 500;
        Utils::showSnackBar(QStringLiteral("Saved"));
        // The dropped call does not move the window: 800 ms after the first.
        m_now += 300;
        // The calls come at 1,000,000, 1,000,500 and 1,000,800. Had the dropped one restarted the
        // window, this call would be only 300 ms into it and the count would stay at 1.
        Utils::showSnackBar(QStringLiteral("Saved"));
        afterFrame();
        QCOMPARE(shown.size(), 2);
    }

    // The last call is a repeat only if two things hold: the blank text did not replace "Saved" as
    // the remembered message, and outer spaces are ignored in the comparison. If either failed,
    // the count would be 2.
    void blankMessageShowsNothingAndKeepsLast()
    {
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("Saved"));
        Utils::showSnackBar(QStringLiteral("   "));
        m_now += 100;
        Utils::showSnackBar(QStringLiteral(" Saved "));
        afterFrame();
        QCOMPARE(shown.size(), 1);
    }

    // The second call is only 100 ms after the first, well inside the repeat window, yet it shows
    // because its text differs.
    void differentMessageReplacesAtOnce()
    {
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("First"));
        afterFrame();
        m_now += 100;
        Utils::showSnackBar(QStringLiteral("Second"), SnackBarType::error);
        afterFrame();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(m_host->currentMessage(), QStringLiteral("Second"));
        QCOMPARE(m_host->currentBackground().rgba(), AppColors::snackError);
    }

    void shownAfterTheCurrentFrame()
    {
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("Later"));
        // Checked before the event loop runs, so a show made directly inside the call would fail
        // here.
        QCOMPARE(shown.size(), 0);
        afterFrame();
        QCOMPARE(shown.size(), 1);
        QVERIFY(m_host->isShowing());
    }

    void colours_data()
    {
        // QFETCH needs the exact column type, hence the casts to uint in the rows. Every row shows
        // the same text, which works because init runs between rows.
        QTest::addColumn<SnackBarType>("type");
        QTest::addColumn<uint>("colour");
        QTest::newRow("info") << SnackBarType::info << uint(AppColors::snackInfo);
        QTest::newRow("warning like info") << SnackBarType::warning << uint(AppColors::snackInfo);
        QTest::newRow("success") << SnackBarType::success << uint(AppColors::snackSuccess);
        QTest::newRow("error") << SnackBarType::error << uint(AppColors::snackError);
    }

    void colours()
    {
        QFETCH(SnackBarType, type);
        QFETCH(uint, colour);
        Utils::showSnackBar(QStringLiteral("Kind"), type);
        afterFrame();
        QCOMPARE(m_host->currentBackground().rgba(), colour);
    }

    void floatsAboveTheBottomEdge()
    {
        Utils::showSnackBar(QStringLiteral("Where"));
        afterFrame();
        const QRect g = m_host->geometry();
        QVERIFY(g.left() > 0);
        // QRect::right() is left + width - 1, so the free space needs the extra 1 taken off. In a
        // root 800 wide, a bar from 16 with width 768 has right() 783, and 800 - 783 - 1 gives 16
        // again. The bottom gap is worked out the same way and must equal the side gap.
        QCOMPARE(m_root->width() - g.right() - 1, g.left());
        QCOMPARE(m_root->height() - g.bottom() - 1, g.left());
    }

    void keepsClearOfTheNavigation()
    {
        auto *navigation = new QWidget(m_root);
        // The property is what marks this plain widget as navigation for the host. In a root 600
        // high its top is at 536, so the bar's last row may be 535 at most.
        navigation->setProperty(SnackBarHost::kNavigationProperty, true);
        navigation->setGeometry(0, m_root->height() - 64, m_root->width(), 64);
        navigation->show();
        Utils::showSnackBar(QStringLiteral("Above"));
        afterFrame();
        const QRect g = m_host->geometry();
        QVERIFY(g.bottom() < navigation->geometry().top());
        // The root is shared, so the strip is removed to give later tests a free bottom edge.
        delete navigation;
    }

    void goesAwayAfterItsTime()
    {
        Utils::showSnackBar(QStringLiteral("Brief"));
        afterFrame();
        QVERIFY(m_host->isShowing());
        // This runs on real time, not m_now: the macro keeps the event loop turning and passes as
        // soon as the bar is gone, within 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->isShowing(), 3000);
    }

    void shareContentHandsTextToSheet()
    {
        auto sheet = std::make_shared<FakeShareSheet>();
        PluginRegistry registry;
        registry.registerPlugin(sheet);
        // The registry is a local passed by address, so it is uninstalled before it goes out of
        // scope. The sheet is shared, which keeps its recorded calls readable afterwards.
        AppPlugins::install(&registry);
        task_wait::waitFor(Utils::shareContent(QStringLiteral("USD 1,200")));
        AppPlugins::install(nullptr);
        QCOMPARE(sheet->calls.size(), 1);
        QCOMPARE(sheet->calls.constFirst().text, QStringLiteral("USD 1,200"));
        QVERIFY(sheet->calls.constFirst().paths.isEmpty());
    }

    // Nothing is compared here; the point is that each task finishes. It covers no registry at
    // all, then a registry that holds only the package info plugin.
    void shareAndDeviceInfoWithoutPluginsComplete()
    {
        AppPlugins::install(nullptr);
        task_wait::waitFor(Utils::shareContent(QStringLiteral("text")));
        task_wait::waitFor(Utils::initDeviceInfo());
        PluginRegistry registry;
        registry.registerPlugin(std::make_shared<FakePackageInfo>());
        AppPlugins::install(&registry);
        task_wait::waitFor(Utils::initDeviceInfo());
        AppPlugins::install(nullptr);
    }

    void serverTextIsNeverMarkup()
    {
        const QString message = QStringLiteral("<b>Paid</b> <a href=\"https://x.example\">here</a><img src=x>");
        Utils::showSnackBar(message, SnackBarType::error);
        afterFrame();
        auto *label = m_host->findChild<QLabel *>();
        QVERIFY(label);
        // A QLabel guesses the format by default and would render these tags. Plain text shows
        // them literally, and the message must also come back unaltered.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(m_host->currentMessage(), message);
    }

    // Unlike showSnackBar with a new text, this message waits its turn. It becomes current
    // directly on dismiss, without another afterFrame, and the second shown signal confirms it.
    void forbiddenQueuesBehindCurrent()
    {
        QSignalSpy shown(m_host, &SnackBarHost::shown);
        Utils::showSnackBar(QStringLiteral("Busy"));
        afterFrame();
        showForbiddenSnack();
        QCOMPARE(m_host->currentMessage(), QStringLiteral("Busy"));
        m_host->dismiss();
        QCOMPARE(m_host->currentMessage(), QStringLiteral("Forbidden"));
        QCOMPARE(shown.size(), 2);
    }
};

QTEST_MAIN(TstSnackBar)
#include "tst_snack_bar.moc"
