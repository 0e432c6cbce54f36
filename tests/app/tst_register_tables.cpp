// Every register on a desktop window, through its route against the dev
// server's fixtures: each table column has a heading, a Persian register keeps
// the digit rules of every page, and a failed load shows the pages' one
// error body with the server's message and Retry.

#include "app_routes.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/customers/customers_routes.h"
#include "presentation/pages/debtors/debtors_routes.h"
#include "presentation/pages/orders/orders_routes.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Digits of any script but ASCII.
bool hasOtherDigits(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Number_DecimalDigit && c.unicode() > 0x7F; });
}
} // namespace

class TstRegisterTables : public QObject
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
    }
    void init()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        PermissionGate::setLevelLookup({});
        m_root.resize(1280, 800);
        m_app->server.reset();
        QString error;
        QVERIFY2(m_app->server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
        m_app->signIn();
        Utils::resetForTest();
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase()
    {
        Router::instance().clear();
        m_app.reset();
    }

    void everyColumnHasAHeading_data()
    {
        QTest::addColumn<QString>("route");
        for (const QString &route :
             {RemittancesRoutes::remittancesSent, RemittancesRoutes::remittancesReceived, OrdersRoutes::paymentOrders,
              OrdersRoutes::receiveOrders, TransfersRoutes::payForUs, BanksRoutes::customerBankDeposits,
              BanksRoutes::bankTransferRequests, BanksRoutes::bankTransactionNumbers, BanksRoutes::bankConfirmations,
              BanksRoutes::bankChecks, AccountsRoutes::linkedAccounts, CustomersRoutes::customerGrouping,
              CustomersRoutes::customerSubsidiary, CashChequeRoutes::checksReceived, CashChequeRoutes::checksIssued,
              DebtorsRoutes::debtorsList, DebtorsRoutes::debtorsSummary,
              DebtorsRoutes::debtorsAllCurrencies, BanksRoutes::bankCashBalances, TradingRoutes::dailyTransactions,
              TradingRoutes::doubleTrades})
            QTest::newRow(qPrintable(route)) << route;
    }

    void everyColumnHasAHeading()
    {
        QFETCH(QString, route);
        RecordListArea *area = openTable(route);
        QVERIFY(area);
        RecordTableModel *model = area->tableModel();
        QTRY_VERIFY(model->columnCount() > 0);
        QStringList headings;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            headings << heading;
            QVERIFY2(!heading.trimmed().isEmpty(), qPrintable(QStringLiteral("column %1 of: ").arg(c) + headings.join(u'|')));
        }
    }

    // The digit rules of every page: the count comes from the catalogue's
    // placeholders (ASCII digits), amounts from the formatting locale's digits.
    void persianRegisterKeepsTheDigitRules()
    {
        LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        RecordListArea *area = openTable(OrdersRoutes::paymentOrders);
        QVERIFY(area);
        QCOMPARE(area->table()->layoutDirection(), Qt::RightToLeft);
        auto *frame = Router::instance().currentPage()->findChild<RegisterFrame *>();
        QVERIFY(frame && frame->countLabel());
        QTRY_VERIFY(frame->countLabel()->text().contains(QRegularExpression(QStringLiteral("[1-9]"))));
        QVERIFY2(!hasOtherDigits(frame->countLabel()->text()), qPrintable(frame->countLabel()->text()));
        RecordTableModel *model = area->tableModel();
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(0, c), Qt::DisplayRole).toString();
        QVERIFY2(std::any_of(cells.cbegin(), cells.cend(), hasOtherDigits), qPrintable(cells.join(u'|')));
    }

    // A register whose search fails shows the server's message and Retry in
    // the pages' one error body; Retry searches again and shows the rows.
    void failedLoadShowsTheErrorBodyAndRetryLoads()
    {
        const QString search = api(QStringLiteral("/remitt-sends/search"));
        m_app->server.setRoute("POST", search,
                               FakeReply::json(QJsonObject{{"message", "Server is under maintenance"}}, 500));
        QVERIFY(Router::instance().toNamed(RemittancesRoutes::remittancesSent));
        auto *area = Router::instance().currentPage()->findChild<RecordListArea *>();
        QVERIFY(area);
        QTRY_VERIFY(area->errorLabel()->isVisible());
        QCOMPARE(area->errorLabel()->text(), QStringLiteral("Server is under maintenance"));
        auto *body = qobject_cast<SystemErrorBody *>(area->currentWidget());
        QVERIFY(body);
        QCOMPARE(body->retryButton(), area->retryButton());
        QVERIFY(area->retryButton()->isVisible());

        const int before = m_app->server.count("POST", search);
        QString error;
        QVERIFY(m_app->server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error));
        QTest::mouseClick(area->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(m_app->server.count("POST", search) > before);
        QTRY_VERIFY(area->isShowingTable());
        QVERIFY(area->tableModel()->rowCount() > 0);
    }

private:
    // The register's list as a table once its first rows came.
    RecordListArea *openTable(const QString &route)
    {
        if (!Router::instance().toNamed(route))
            return nullptr;
        QWidget *page = Router::instance().currentPage();
        if (!page)
            return nullptr;
        RecordListArea *area = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (RecordListArea *candidate : page->findChildren<RecordListArea *>()) {
                    if (candidate->tableModel() && candidate->isShowingTable()
                        && candidate->tableModel()->rowCount() > 0) {
                        area = candidate;
                        return true;
                    }
                }
                return false;
            },
            8000);
        if (!shown)
            qWarning("no table on %s", qPrintable(route));
        return area;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

QTEST_MAIN(TstRegisterTables)
#include "tst_register_tables.moc"
