// The sent-remittances register on a desktop window, through its route
// against the fake server: remittances as table rows, cards on a narrow
// window, right to left in Persian.

#include "app_routes.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "record_table_helpers.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QTreeView>
#include <QtTest>

namespace {
// More than the fifteen rows the desktop test wants in view, so that count is limited by the
// window and not by the data.
constexpr int kRemittances = 40;

// The factor spreads the amounts over 100 to 999 without a repeat: row 0 has 100, row 1 has 153,
// and row 17 wraps round to 101.
QJsonArray sentRows()
{
    QJsonArray rows;
    for (int i = 0; i < kRemittances; ++i) {
        rows.append(QJsonObject{{"id", 500 + i},
                                {"amount", 100 + (i * 53) % 900},
                                {"crySymbol", "USD"},
                                {"date", "2024-05-03T10:00"},
                                {"remitter", QStringLiteral("Remitter %1").arg(i)},
                                {"beneficiary", QStringLiteral("Beneficiary %1").arg(i)},
                                {"agentName", "Agent"}});
    }
    return rows;
}
} // namespace

// Each test sets the window and language first and then calls open(), so the page is built under
// those conditions. Window, router, locale and server are shared by the tests, which is why init()
// and cleanup() put them back.
class TstRemittanceRegisterTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1280, 800));
        m_root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_root));
        Utils::installSnackBarHost(&m_root);
        // Both clocks stand at the same moment. The lambdas copy it, since they are called long
        // after this function has returned.
        const QDateTime now(QDate(2024, 5, 10), QTime(11, 12, 13));
        remSetClock([now] { return now; });
        RegisterController::setClock([now] { return now.date(); });
    }
    void init()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        // The narrow-window test leaves the window at 880 wide.
        m_root.resize(1280, 800);
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        m_app->server.setRoute("GET", api(QStringLiteral("/exchange-cos")), FakeReply::json(QJsonArray{}));
        m_app->server.setRoute("POST", api(QStringLiteral("/remitt-sends/search")), FakeReply::json(sentRows()));
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        // Locale and direction hold for the whole process. Restoring them here also covers a
        // Persian test that stopped at a failed check.
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanupTestCase()
    {
        remSetClock({});
        RegisterController::setClock({});
        Router::instance().clear();
        m_app.reset();
    }

    void showsFifteenRecordsAtDesktopSize()
    {
        RecordListArea *area = open();
        QVERIFY(area);
        QVERIFY(area->isShowingTable());
        // The model holds the full answer; the next check counts just the rows that fit the
        // window.
        QCOMPARE(area->tableModel()->rowCount(), kRemittances);
        const int shown = table_test::recordsInView(area);
        QVERIFY2(shown >= 15, qPrintable(QString::number(shown)));
        // The card's lines as columns.
        const AppLocalizations &t = AppLocalizations::of();
        QStringList headings;
        for (int c = 0; c < area->tableModel()->columnCount(); ++c)
            headings << area->tableModel()->headerData(c, Qt::Horizontal).toString();
        for (const QString &line : {t.homeRemitter(), t.homeBeneficiary(), t.remAgent()})
            QVERIFY2(headings.contains(line), qPrintable(headings.join(", ")));
    }

    void cardsOnANarrowWindow()
    {
        // Resized before the page opens, so the list meets the narrow width from its first layout.
        m_root.resize(880, 800);
        RecordListArea *area = open();
        QVERIFY(area);
        QVERIFY(!area->isShowingTable());
        QVERIFY(area->view()->isVisible());
        QCOMPARE(area->view()->model()->rowCount(), kRemittances);
    }

    void readsRightToLeftInPersian()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        RecordListArea *area = open();
        QVERIFY(area);
        QVERIFY(area->isShowingTable());
        QTreeView *table = area->table();
        QCOMPARE(table->layoutDirection(), Qt::RightToLeft);
        QHeaderView *header = table->header();
        // Right to left, column 0 stands furthest right and positions fall as columns rise: three
        // columns of 100 in a 300 wide view start at 200, 100 and 0.
        for (int c = 1; c < area->tableModel()->columnCount(); ++c)
            QVERIFY(header->sectionViewportPosition(c - 1) > header->sectionViewportPosition(c));
        const QRect title = table_test::rowRect(area, 0);
        // QRect::right() is left plus width minus one, so a row flush with a 1000 wide viewport
        // ends at 999. The bound of 998 leaves one pixel of slack.
        QVERIFY(title.right() >= table->viewport()->width() - 2);
    }

private:
    // The register's list once its first search answered.
    RecordListArea *open()
    {
        if (!Router::instance().toNamed(RemittancesRoutes::remittancesSent))
            return nullptr;
        QWidget *page = Router::instance().currentPage();
        auto *area = page ? page->findChild<RecordListArea *>() : nullptr;
        // The same wait serves both window sizes, so this flag tells that records are shown, not
        // which layout shows them. A timeout gives null, which the callers check.
        if (!area || !QTest::qWaitFor([area] { return area->isShowingCards(); }))
            return nullptr;
        // Lets pending layout events run before a test reads positions.
        QCoreApplication::processEvents();
        return area;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

QTEST_MAIN(TstRemittanceRegisterTable)
#include "tst_remittance_register_table.moc"
