// The account menu, the save bar and the figure chip of the trade forms.

#include "app_routes.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/permission_gate.h"
#include "test_app.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Builds the widgets directly, without a trade page around them. The app and its routes are set up
// once, because triggering a menu action opens a page through the router, which needs a root
// widget to show it in.
class TstTradeFormParts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        m_app->signIn();
        attachAppRoutes(m_root, QSize(800, 600));
        m_root.show();
    }
    void cleanup()
    {
        // The gate, the account lookup and the router are shared by all tests. A lookup left
        // behind would point at a finished test's locals, and an account entry left behind would
        // turn account 31 into a known one for the rows after it.
        PermissionGate::setLevelLookup({});
        Lookups::accountMeta().clear();
        Router::instance().clear();
    }
    void cleanupTestCase() { m_app.reset(); }

    void accountMenu_data();
    void accountMenu();
    void createRunsAfterThePageCloses();
    void saveBar_data();
    void saveBar();
    void deleteFollowsItsLevel_data();
    void deleteFollowsItsLevel();
    void kpiChipColours();

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstTradeFormParts::accountMenu_data()
{
    QTest::addColumn<std::optional<qint64>>("aid");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("statementEnabled");
    QTest::addColumn<QVariantMap>("statementArgs");
    const AppLocalizations &l = AppLocalizations::of();
    // The three rows are the states the menu tells apart. Without an account the statement entry
    // is listed but disabled. With an account whose details are not cached it works, passing 0 for
    // ledger and subsidiary. With cached details those ids are passed on and the edit entry
    // appears.
    QTest::newRow("no account") << std::optional<qint64>() << false
                                << QStringList{l.trAccountStatement(), l.trCreateAccount()} << false << QVariantMap();
    QTest::newRow("unknown account")
        << std::optional<qint64>(31) << false << QStringList{l.trAccountStatement(), l.trCreateAccount()} << true
        << QVariantMap{{"accountId", 31}, {"ledgerId", 0}, {"subsidiaryId", 0}, {"accountName", "Karim"}};
    QTest::newRow("known account")
        << std::optional<qint64>(31) << true
        << QStringList{l.trAccountStatement(), l.trEditAccount(), l.trCreateAccount()} << true
        << QVariantMap{{"accountId", 31}, {"ledgerId", 32}, {"subsidiaryId", 1}, {"accountName", "Karim"}};
}

void TstTradeFormParts::accountMenu()
{
    QFETCH(std::optional<qint64>, aid);
    QFETCH(bool, known);
    QFETCH(QStringList, entries);
    QFETCH(bool, statementEnabled);
    QFETCH(QVariantMap, statementArgs);
    // The details go in before the tools are built, so the menu can take them into account. The
    // pair 32 and 1 comes back as ledgerId and subsidiaryId in the route's arguments.
    if (known)
        Lookups::accountMeta().insert(31, {32, 1});
    TradeAccountTools tools(aid, QStringLiteral("Karim"), {});
    QStringList shown;
    for (QAction *action : tools.actionsMenu()->actions())
        shown << action->text();
    QCOMPARE(shown, entries);
    QCOMPARE(tools.statementAction()->isEnabled(), statementEnabled);
    QCOMPARE(tools.editAction() != nullptr, known);
    // Triggering a disabled action does nothing, so without an account there is no route to check.
    if (!statementEnabled)
        return;
    tools.statementAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    QCOMPARE(Router::instance().arguments(), statementArgs);
}

void TstTradeFormParts::createRunsAfterThePageCloses()
{
    int created = 0;
    // The tools get no account and no name, as creating a customer needs neither. The callback
    // must wait until the opened page is closed, here by clearing the router, and then run once;
    // calling it on opening would be too early for the new account to exist.
    TradeAccountTools tools(std::nullopt, std::nullopt, [&created] { ++created; });
    tools.createAction()->trigger();
    QCOMPARE(Router::instance().currentRoute(), AccountsRoutes::createCustomer);
    QCOMPARE(created, 0);
    Router::instance().clear();
    QCOMPARE(created, 1);
}

void TstTradeFormParts::saveBar_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<QString>("saveAction");
    QTest::addColumn<bool>("deleteShown");
    // Delete needs all three conditions: not busy, editing, and deletion allowed. Each row with no
    // delete button breaks one of them. The busy row has no save action because Save itself is
    // replaced by the indicator.
    QTest::newRow("busy") << true << true << true << QString() << false;
    QTest::newRow("new voucher") << false << false << true << "create" << false;
    QTest::newRow("editing") << false << true << true << "update" << true;
    QTest::newRow("editing a leg") << false << true << false << "update" << false;
}

// The trade forms' save bar, under a trade resource.
void TstTradeFormParts::saveBar()
{
    QFETCH(bool, busy);
    QFETCH(bool, isEdit);
    QFETCH(bool, canDelete);
    QFETCH(QString, saveAction);
    QFETCH(bool, deleteShown);
    QStringList asked;
    // Records each question as resource and action joined by a colon, such as "sell:create", and
    // allows everything, so only the constructor's flags decide which buttons exist.
    PermissionGate::setLevelLookup([&asked](const QString &resource, const QString &action) {
        asked << resource + ":" + action;
        return 0;
    });
    int saves = 0;
    // The delete callback is left empty, yet the editing row still expects the button: its
    // presence follows from the flags, not from the callback.
    VoucherSaveBar bar(AppLocalizations::of(), QStringLiteral("sell"), busy, isEdit, [&saves] { ++saves; }, {},
                       canDelete);
    auto *save = bar.findChild<CustomButton *>(QStringLiteral("ccSave"));
    QCOMPARE(bar.findChild<ActivityIndicator *>(QStringLiteral("ccSaving")) != nullptr, busy);
    QCOMPARE(save != nullptr, !busy);
    QCOMPARE(bar.findChild<CustomButton *>(QStringLiteral("ccDelete")) != nullptr, deleteShown);
    if (!busy) {
        QVERIFY(asked.contains("sell:" + saveAction));
        bar.show();
        QTest::mouseClick(save->button(), Qt::LeftButton);
        QCOMPARE(saves, 1);
    }
}

void TstTradeFormParts::deleteFollowsItsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("deleteVisible");
    QTest::addColumn<bool>("deleteWorks");
    QTest::newRow("allowed") << 0 << true << true;
    QTest::newRow("dimmed") << 1 << true << false;
    QTest::newRow("hidden") << 2 << false << false;
}

void TstTradeFormParts::deleteFollowsItsLevel()
{
    QFETCH(int, level);
    QFETCH(bool, deleteVisible);
    QFETCH(bool, deleteWorks);
    // The same level is returned for any resource and action, so the one under test reaches the
    // delete button whatever it asks for.
    PermissionGate::setLevelLookup([level](const QString &, const QString &) { return level; });
    int deletes = 0;
    VoucherSaveBar bar(AppLocalizations::of(), QStringLiteral("cashSell"), false, true, {}, [&deletes] { ++deletes; },
                       true);
    bar.resize(400, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // At level 2 the button still exists and is only hidden, so it must be found first and its
    // visibility checked apart. That differs from a bar without delete rights, where there is no
    // such button at all.
    auto *remove = bar.findChild<CustomButton *>(QStringLiteral("ccDelete"));
    QVERIFY(remove);
    QCOMPARE(remove->isVisibleTo(&bar), deleteVisible);
    if (deleteVisible)
        QTest::mouseClick(remove->button(), Qt::LeftButton);
    // A dimmed button takes the click without calling back, so the count stays 0 at level 1. At
    // level 2 no click is made.
    QCOMPARE(deletes, deleteWorks ? 1 : 0);
}

void TstTradeFormParts::kpiChipColours()
{
    TradeKpiChip neutral(QStringLiteral("Deals"), QStringLiteral("12"), std::nullopt);
    TradeKpiChip up(QStringLiteral("Profit"), QStringLiteral("1,250"), true);
    TradeKpiChip down(QStringLiteral("Loss"), QStringLiteral("-3"), false);
    // The value is wrapped in direction marks and starts with U+2066, so the figure is looked for
    // inside the text rather than compared whole.
    QVERIFY(neutral.valueText()->text().contains(QStringLiteral("12")));
    QVERIFY(neutral.valueText()->text().startsWith(QChar(0x2066)));
    // The optional flag picks the look: unset is neutral, true is up and false is down. Only a
    // difference between the style sheets is required, so the colours themselves can change
    // freely.
    QVERIFY(neutral.styleSheet() != up.styleSheet());
    QVERIFY(up.styleSheet() != down.styleSheet());
}

QTEST_MAIN(TstTradeFormParts)
#include "tst_trade_form_parts.moc"
