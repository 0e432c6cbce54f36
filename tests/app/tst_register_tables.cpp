// Every register on a desktop window, through its route against the dev
// server's fixtures: a table that fills the window's width with a screen
// full of records, figures under headings at the column's end, each table
// column with a heading, a Persian register keeping the digit rules of every
// page, and a failed load showing the pages' one error body with the
// server's message and Retry.

#include "test_shard.h"
#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/net_worth_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "record_table_helpers.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {
// Digits of any script but ASCII.
bool hasOtherDigits(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Number_DecimalDigit && c.unicode() > 0x7F; });
}

const QStringList &registerRoutes()
{
    static const QStringList routes{
        RemittancesRoutes::remittancesSent, RemittancesRoutes::remittancesReceived, OrdersRoutes::paymentOrders,
        OrdersRoutes::receiveOrders, TransfersRoutes::payForUs, BanksRoutes::customerBankDeposits,
        BanksRoutes::bankTransferRequests, BanksRoutes::bankTransactionNumbers, BanksRoutes::bankConfirmations,
        BanksRoutes::bankChecks, AccountsRoutes::linkedAccounts, CustomersRoutes::customerGrouping,
        CustomersRoutes::customerSubsidiary, CashChequeRoutes::checksReceived, CashChequeRoutes::checksIssued,
        DebtorsRoutes::debtorsList, DebtorsRoutes::debtorsSummary, DebtorsRoutes::debtorsAllCurrencies,
        BanksRoutes::bankCashBalances, TradingRoutes::dailyTransactions, TradingRoutes::doubleTrades,
        JournalRoutes::documentReview, JournalRoutes::pendingVouchers, SystemRoutes::operationalCurrencies,
        StatementRoutes::accountStatement, ProfitLossRoutes::overallPl, ProfitLossRoutes::dailyPl,
        ProfitLossRoutes::profitLossPage, ProfitLossRoutes::monthlyPl, ReportsRoutes::trialBalance,
        ReportsRoutes::balanceSheet, ReportsRoutes::detailedBalanceSheet, ReportsRoutes::capital,
        ProfitLossRoutes::partnersPl, ProfitLossRoutes::dailySoldProfit, ProfitLossRoutes::economicTrades,
        ProfitLossRoutes::forexSummary, SystemRoutes::rateCenter, SystemRoutes::tradingView,
        SystemRoutes::countriesCities, SystemRoutes::branchUsers, SystemRoutes::confidentialAccounts,
        SystemRoutes::workSessions, SystemRoutes::backup, ReportsRoutes::accountBalanceChanges,
        ReportsRoutes::incomeExpense, ReportsRoutes::dailyReceiptsPayments};
    return routes;
}

// What a register opens with: the statement of one account of the fixtures.
QVariant routeArguments(const QString &route)
{
    if (route == StatementRoutes::accountStatement)
        return QVariantMap{{QStringLiteral("accountId"), 3101}, {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")}};
    return {};
}

// The pages whose own bars hold switches (a report's options), beside the registers.
const QStringList &switchRoutes()
{
    static const QStringList routes{ReportsRoutes::trialBalance, JournalRoutes::pendingVouchers,
                                    NetWorthRoutes::netWorthPage, BanksRoutes::bankCashBalances,
                                    ReportsRoutes::balanceSheet};
    return routes;
}

void useLanguage(const QString &language)
{
    const bool persian = language == QStringLiteral("fa");
    LocalizationScope::instance()->setLocale(language);
    QGuiApplication::setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
    QLocale::setDefault(QLocale(persian ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
}

// A column that reads whole on a small screen, by its route and heading.
struct NamedColumn
{
    QString route;
    std::function<QString(const AppLocalizations &)> heading;
};

// The user's name, the order's beneficiary, stage and way of payment, a
// profit division's date and description.
const QList<NamedColumn> &namedColumns()
{
    using T = const AppLocalizations &;
    static const QList<NamedColumn> columns{
        {SystemRoutes::branchUsers, [](T t) { return t.sysUserName(); }},
        {OrdersRoutes::paymentOrders, [](T t) { return t.homeBeneficiary(); }},
        {OrdersRoutes::paymentOrders, [](T t) { return t.ordStepName(); }},
        {OrdersRoutes::paymentOrders, [](T t) { return t.ordPreferredPayment(); }},
        {ProfitLossRoutes::partnersPl, [](T t) { return t.homeDate(); }},
        {ProfitLossRoutes::partnersPl, [](T t) { return t.plDescriptionLabel(); }},
    };
    return columns;
}

// A cell that is a figure: a number, maybe signed, maybe with its currency.
bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[-\\x{2212}]?[0-9][0-9,.]*( [A-Z]{3})?$"));
    return figure.match(text.trimmed()).hasMatch();
}

// The rows again and again up to count, each copy with ids of its own; lists in
// a row (a group's lines) longer too.
QJsonArray lengthened(const QJsonArray &rows, int count)
{
    QJsonArray longer;
    for (int copy = 0; longer.size() < count; ++copy) {
        for (const QJsonValue &row : rows) {
            QJsonObject o = row.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                const QJsonArray inner = it.value().toArray();
                if (!inner.isEmpty() && inner.first().isObject())
                    it.value() = lengthened(inner, 6);
            }
            for (const char *key : {"id", "number"}) {
                if (copy > 0 && o.value(key).isDouble())
                    o.insert(key, o.value(key).toDouble() + 1000 * copy);
            }
            longer.append(o);
        }
    }
    return longer;
}

// Every list the fixtures answer, served again long enough to fill a tall
// window.
void serveLongLists(FakeServer &server)
{
    const QDir dir(qEnvironmentVariable("NORVALT_DEV_FIXTURES"));
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray routes = QJsonDocument::fromJson(file.readAll()).object().value("routes").toArray();
        for (const QJsonValue &value : routes) {
            const QJsonObject route = value.toObject();
            const QJsonArray rows = route.value("body").toArray();
            // Totals stay one row a currency, as the firm has them.
            if (rows.isEmpty() || !rows.first().isObject() || route.value("path").toString().endsWith(u"/totals"))
                continue;
            server.setRoute(route.value("method").toString("GET").toUtf8(), route.value("path").toString(),
                            FakeReply::json(lengthened(rows, 40)));
        }
    }
}
} // namespace

Q_DECLARE_METATYPE(FakeReply)

class TstRegisterTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        AppThemes::registerFonts();
        m_font = QApplication::font();
        m_palette = QApplication::palette();
        attachAppRoutes(m_root, QSize(1280, 800));
        // The pages fill the window, as in the program's.
        m_root.layout()->setContentsMargins(0, 0, 0, 0);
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
        // The capital report reads its accounts in the profile's base currency.
        if (QString::fromLatin1(QTest::currentDataTag()).startsWith(ReportsRoutes::capital)) {
            UserProfileDto profile;
            profile.baseCurrency = QVariantMap{{"id", 1}, {"symbol", "USD"}};
            getIt.get<PermissionService>()->profile = profile;
        }
    }
    void cleanup()
    {
        getIt.get<PermissionService>()->profile.reset();
        sheet_test::closeAll();
        Router::instance().clear();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }
    void cleanupTestCase()
    {
        Router::instance().clear();
        m_app.reset();
    }

    void everyColumnHasAHeading_data()
    {
        QTest::addColumn<QString>("route");
        const QStringList routes = registerRoutes();
        for (int i = 0; i < routes.size(); ++i) {
            if (inTestShard(i))
                QTest::newRow(qPrintable(routes.at(i))) << routes.at(i);
        }
    }

    void tableFillsTheWindow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("records");
        const QStringList routes = registerRoutes();
        for (int i = 0; i < routes.size(); ++i) {
            if (!inTestShard(i))
                continue;
            const QString &route = routes.at(i);
            QTest::addRow("%s at 1000x640", qPrintable(route)) << route << QSize(1000, 640) << 10;
            QTest::addRow("%s at 1024x640", qPrintable(route)) << route << QSize(1024, 640) << 10;
            QTest::addRow("%s at 1280x800", qPrintable(route)) << route << QSize(1280, 800) << 15;
            QTest::addRow("%s at 1920x1080", qPrintable(route)) << route << QSize(1920, 1080) << 15;
        }
    }

    // A table from 900 px: as wide as the window (one column of words takes
    // what the others leave), a screen full of records, and figures with
    // their headings at the column's end.
    void tableFillsTheWindow()
    {
        QFETCH(QString, route);
        QFETCH(QSize, window);
        QFETCH(int, records);
        serveLongLists(m_app->server);
        m_root.resize(window);
        RecordListArea *area = openTable(route);
        QVERIFY(area);
        // The balance sheets open their first group only: all of them open fill the window.
        if (auto *expand = Router::instance().currentPage()->findChild<QPushButton *>(QStringLiteral("balanceSheetExpandAll")))
            QTest::mouseClick(expand, Qt::LeftButton);
        QTreeView *table = area->table();
        QHeaderView *header = table->header();
        QTRY_VERIFY(header->count() > 0);
        QCoreApplication::processEvents();
        QVERIFY2(table->width() >= window.width() - 48, qPrintable(QString::number(table->width())));
        verifyFitsTheWindow(area, window);
        if (QTest::currentTestFailed())
            return;
        const int shown = table_test::recordsInView(area);
        QVERIFY2(shown >= records, qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(table->viewport()->height())));

        RecordTableModel *model = area->tableModel();
        const int first = model->sourceRow(table->indexAt(QPoint(table->viewport()->width() / 2, 1)));
        QVERIFY(first >= 0);
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            const int headingAlign = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
            const int cellAlign = model->indexOfSource(first, c).data(Qt::TextAlignmentRole).toInt();
            const bool atEnd = headingAlign & Qt::AlignTrailing;
            QCOMPARE(bool(cellAlign & Qt::AlignTrailing), atEnd);
            if (isFigure(model->cellText(first, c))) {
                QVERIFY2(atEnd, qPrintable(heading + ": " + model->cellText(first, c)));
                // A figure is whole in its column.
                QVERIFY2(header->sectionSize(c) >= table->fontMetrics().horizontalAdvance(model->cellText(first, c)) + 12,
                         qPrintable(heading + ": " + model->cellText(first, c)));
            }
        }
    }

    // What a narrow window may cut is a description or a name (names after a
    // date too); a figure, a date, a number, a type or a reason is read whole,
    // in both directions.
    void typesDatesNumbersAndMoneyStayWhole_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("language");
        const QStringList routes = registerRoutes();
        for (int i = 0; i < routes.size(); ++i) {
            if (!inTestShard(i))
                continue;
            for (const char *language : {"en", "fa"})
                QTest::addRow("%s %s", qPrintable(routes.at(i)), language) << routes.at(i) << QString::fromLatin1(language);
        }
    }
    void typesDatesNumbersAndMoneyStayWhole()
    {
        QFETCH(QString, route);
        QFETCH(QString, language);
        useLanguage(language);
        // As the program shows it: its theme's fonts and style sheet too.
        AppThemes::appTheme(QLocale(language)).applyTo(*qApp);
        m_root.resize(1024, 640);
        RecordListArea *area = openTable(route);
        QVERIFY(area);
        if (auto *expand = Router::instance().currentPage()->findChild<QPushButton *>(QStringLiteral("balanceSheetExpandAll")))
            QTest::mouseClick(expand, Qt::LeftButton);
        QTreeView *table = area->table();
        QTRY_VERIFY(table->header()->count() > 0);
        QCoreApplication::processEvents();
        RecordTableModel *model = area->tableModel();
        // A figure, a date, a number, or the record's status.
        const QStringList cut = cutCells(area, [model](int column, const QString &text) {
            if (model->isYieldingColumn(column))
                return false;
            const bool figures = std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isDigit(); });
            return figures || model->isFigureColumn(column)
                || model->headerData(column, Qt::Horizontal).toString() == AppLocalizations::of().bkStatus();
        }, &figuresPart);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // Some names read whole on a small screen too: the user's name, the
    // order's beneficiary, a profit division's date and description.
    void namesStayWhole_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("language");
        const AppLocalizations &t = AppLocalizations::of();
        for (int i = 0; i < namedColumns().size(); ++i) {
            for (const char *language : {"en", "fa"})
                QTest::addRow("%s %s %s", qPrintable(namedColumns().at(i).route),
                              qPrintable(namedColumns().at(i).heading(t)), language)
                    << i << QString::fromLatin1(language);
        }
    }
    void namesStayWhole()
    {
        QFETCH(int, index);
        QFETCH(QString, language);
        const NamedColumn &named = namedColumns().at(index);
        useLanguage(language);
        m_root.resize(1024, 640);
        RecordListArea *area = openTable(named.route);
        QVERIFY(area);
        QTRY_VERIFY(area->table()->header()->count() > 0);
        QCoreApplication::processEvents();
        const QString heading = named.heading(AppLocalizations::of());
        const int column = columnHeaded(area->tableModel(), heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        const QStringList cut = cutCells(area, [column](int c, const QString &) { return c == column; });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // At 1280x800 the payment orders read in either language: the details'
    // date, banks and remarks get the width short figures do not need.
    void paymentOrdersReadWholeAt1280_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("fa") << QStringLiteral("fa");
    }
    void paymentOrdersReadWholeAt1280()
    {
        QFETCH(QString, language);
        useLanguage(language);
        AppThemes::appTheme(QLocale(language)).applyTo(*qApp);
        m_root.resize(1280, 800);
        RecordListArea *area = openTable(OrdersRoutes::paymentOrders);
        QVERIFY(area);
        QTRY_VERIFY(area->table()->header()->count() > 0);
        QCoreApplication::processEvents();
        // Every cell but the notes, which may give way (whole in their tool
        // tips), and the names after an order's date.
        RecordTableModel *model = area->tableModel();
        const QStringList cut = cutCells(area, [model](int column, const QString &) {
            return !model->isYieldingColumn(column) || model->isKeptWholeColumn(column);
        }, &figuresPart);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        QVERIFY(columnHeaded(model, AppLocalizations::of().dcDetails()) >= 0);
    }

    // A Persian register on a small screen still shows ten records: the
    // filters, totals and toolbar stay compact.
    void persianSmallScreenShowsTenRecords_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("payment orders") << OrdersRoutes::paymentOrders;
        QTest::newRow("document review") << JournalRoutes::documentReview;
    }
    void persianSmallScreenShowsTenRecords()
    {
        QFETCH(QString, route);
        // As the program shows it: its theme's fonts and style sheet too.
        useLanguage(QStringLiteral("fa"));
        AppThemes::appTheme(QLocale(QStringLiteral("fa"))).applyTo(*qApp);
        serveLongLists(m_app->server);
        m_root.resize(1024, 640);
        RecordListArea *area = openTable(route);
        QVERIFY(area);
        QCoreApplication::processEvents();
        const int shown = table_test::recordsInView(area);
        // A table wider than the window gives a row's height to its scroll bar.
        const int rows = area->table()->horizontalScrollBar()->maximum() > 0 ? 9 : 10;
        QVERIFY2(shown >= rows, qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(area->table()->viewport()->height())));
    }

    // Every switch stands right beside its words, whatever width its bar
    // gives it, and no nearer to another option's words.
    void everySwitchBesideItsLabel_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("window");
        QStringList routes = switchRoutes();
        for (int i = 0; i < routes.size(); ++i) {
            if (!inTestShard(i))
                continue;
            for (const QSize window : {QSize(1280, 800), QSize(1920, 1080)})
                QTest::addRow("%s at %dx%d", qPrintable(routes.at(i)), window.width(), window.height())
                    << routes.at(i) << window;
        }
    }
    void everySwitchBesideItsLabel()
    {
        QFETCH(QString, route);
        QFETCH(QSize, window);
        m_root.resize(window);
        QVERIFY(Router::instance().toNamed(route, routeArguments(route)));
        QWidget *page = Router::instance().currentPage();
        QVERIFY(page);
        QList<SystemSwitchTile *> tiles;
        QTRY_VERIFY((tiles = visibleTiles(page)).size() > 0);
        QCoreApplication::processEvents();
        for (SystemSwitchTile *tile : tiles) {
            const QRect toggle(tile->toggle()->mapTo(&m_root, QPoint(0, 0)), tile->toggle()->size());
            const QRect label(tile->titleLabel()->mapTo(&m_root, QPoint(0, 0)), tile->titleLabel()->size());
            const int gap = qMax(label.left() - toggle.right(), toggle.left() - label.right());
            QVERIFY2(gap >= 0 && gap <= 16, qPrintable(tile->titleLabel()->text() + QStringLiteral(": %1 px").arg(gap)));
            QVERIFY2(qAbs(toggle.center().y() - label.center().y()) <= 4, qPrintable(tile->titleLabel()->text()));
            // The words read whole beside it.
            QVERIFY2(tile->titleLabel()->width() >= tile->titleLabel()->sizeHint().width(),
                     qPrintable(tile->titleLabel()->text()));
            // No other switch closer to these words.
            for (SystemSwitchTile *other : tiles) {
                if (other == tile)
                    continue;
                const QRect near(other->toggle()->mapTo(&m_root, QPoint(0, 0)), other->toggle()->size());
                if (qAbs(near.center().y() - label.center().y()) > 8)
                    continue;
                const int otherGap = qMax(label.left() - near.right(), near.left() - label.right());
                QVERIFY2(otherGap > gap + 8, qPrintable(tile->titleLabel()->text() + QStringLiteral(" near ")
                                                        + other->titleLabel()->text()));
            }
        }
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
            // Two columns of one name would leave the reader to guess which is which.
            QVERIFY2(headings.count(heading) == 1, qPrintable(heading + QStringLiteral(" twice in: ") + headings.join(u'|')));
        }
    }

    // One digit system on a Persian page: the count in the digits of the
    // amounts, the formatting locale's; the table no wider than the window.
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
        QTRY_VERIFY(frame->countLabel()->text().contains(QRegularExpression(QStringLiteral("[\\x{06F1}-\\x{06F9}]"))));
        QVERIFY2(hasOtherDigits(frame->countLabel()->text()), qPrintable(frame->countLabel()->text()));
        RecordTableModel *model = area->tableModel();
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(0, c), Qt::DisplayRole).toString();
        QVERIFY2(std::any_of(cells.cbegin(), cells.cend(), hasOtherDigits), qPrintable(cells.join(u'|')));
        // Right to left, its texts in another script, still the window's width.
        for (const QSize window : {QSize(1280, 800), QSize(1024, 640)}) {
            m_root.resize(window);
            QCoreApplication::processEvents();
            verifyFitsTheWindow(area, window);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void failedLoadShowsTheErrorBodyAndRetryLoads_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server error") << FakeReply::json(QJsonObject{{"message", "Server is under maintenance"}}, 500)
                                      << QStringLiteral("Server is under maintenance");
        // A captive portal's page is no empty register.
        QTest::newRow("proxy page") << FakeReply::raw("<html><body>Sign in to the Wi-Fi</body></html>", 200, "text/html")
                                    << AppLocalizations::of().netMalformedReply();
    }
    // A register whose search fails shows why and Retry in the pages' one
    // error body, never "No records found"; Retry searches again and shows the rows.
    void failedLoadShowsTheErrorBodyAndRetryLoads()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, shown);
        const QString search = api(QStringLiteral("/remitt-sends/search"));
        m_app->server.setRoute("POST", search, reply);
        QVERIFY(Router::instance().toNamed(RemittancesRoutes::remittancesSent));
        auto *area = Router::instance().currentPage()->findChild<RecordListArea *>();
        QVERIFY(area);
        QTRY_VERIFY(area->errorLabel()->isVisible());
        QCOMPARE(area->errorLabel()->text(), shown);
        QVERIFY(!area->emptyLabel()->isVisible());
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
    static QList<SystemSwitchTile *> visibleTiles(QWidget *page)
    {
        QList<SystemSwitchTile *> shown;
        for (SystemSwitchTile *tile : page->findChildren<SystemSwitchTile *>()) {
            if (tile->isVisible())
                shown << tile;
        }
        return shown;
    }

    // The cells in view that a column checked by checks() draws narrower
    // than their text, as "heading: text".
    // The part of a cell that must read whole: all of it, but for names
    // after its figures ("date \u00B7 account \u00B7 user"), which may give way.
    static QString figuresPart(const QString &text)
    {
        const QString separator = itemSeparator();
        const qsizetype at = text.indexOf(separator);
        if (at < 0)
            return text;
        const QString rest = text.mid(at + separator.size());
        if (std::any_of(rest.cbegin(), rest.cend(), [](QChar ch) { return ch.isDigit(); }))
            return text;
        return text.left(at + separator.size()) + QChar(0x2026);
    }

    static QStringList cutCells(RecordListArea *area, const std::function<bool(int, const QString &)> &checks,
                                const std::function<QString(const QString &)> &read = {})
    {
        QTreeView *table = area->table();
        RecordTableModel *model = area->tableModel();
        const QFontMetrics metrics(table->font());
        QFont boldFont = table->font();
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        QStringList cut;
        for (QModelIndex row = table->indexAt(QPoint(table->viewport()->width() / 2, 1)); row.isValid();
             row = table->indexBelow(row)) {
            if (table->visualRect(row).top() >= table->viewport()->height())
                break;
            // A group's row is bold; its title beside the group's mark is fitted apart.
            const bool group = model->isGroupRow(row);
            for (int c = group ? 1 : 0; c < model->columnCount(); ++c) {
                if (table->header()->isSectionHidden(c))
                    continue;
                const QString text = row.siblingAtColumn(c).data().toString();
                if (text.isEmpty() || !checks(c, text))
                    continue;
                // A record under a group header stands indented in the first column.
                if ((group ? bold : metrics).horizontalAdvance(read ? read(text) : text) + 12
                    > table->visualRect(row.siblingAtColumn(c)).width())
                    cut << model->headerData(c, Qt::Horizontal).toString() + QStringLiteral(": ") + text;
            }
        }
        return cut;
    }

    static int columnHeaded(RecordTableModel *model, const QString &heading)
    {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == heading)
                return c;
        }
        return -1;
    }

    // No blank beside the columns and no wider than the window: nothing holds
    // the window wider and no page scrolls; columns that need more than the
    // window (each text of words down to a dozen characters) scroll in the
    // table alone.
    void verifyFitsTheWindow(RecordListArea *area, const QSize &window)
    {
        QTreeView *table = area->table();
        QHeaderView *header = table->header();
        QCOMPARE(m_root.size(), window);
        QWidget *page = Router::instance().currentPage();
        QVERIFY2(page->width() <= window.width(), qPrintable(QString::number(page->width())));
        const QRect onWindow(area->mapTo(&m_root, QPoint(0, 0)), area->size());
        QVERIFY2(onWindow.left() >= 0 && onWindow.right() < window.width(),
                 qPrintable(QStringLiteral("%1 to %2").arg(onWindow.left()).arg(onWindow.right())));
        QVERIFY2(header->length() >= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2 px").arg(header->length()).arg(table->viewport()->width())));
        QCOMPARE(table->horizontalScrollBar()->maximum(), header->length() - table->viewport()->width());
        for (QWidget *around = area->parentWidget(); around && around != &m_root; around = around->parentWidget()) {
            if (auto *scroll = qobject_cast<QAbstractScrollArea *>(around))
                QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0, qPrintable(scroll->objectName()));
        }
    }

    // The register's list as a table once its first rows came.
    RecordListArea *openTable(const QString &route)
    {
        if (!Router::instance().toNamed(route, routeArguments(route)))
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
        // The rest of the page (totals, a chosen box's balance) as it stands
        // once its answers are in, each answer's next request too.
        for (int settled = 0; settled < 2; ++settled) {
            QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 8000);
            QCoreApplication::processEvents();
        }
        return area;
    }

    std::unique_ptr<TestApp> m_app;
    QFont m_font;
    QPalette m_palette;
    QWidget m_root;
};

QTEST_MAIN(TstRegisterTables)
#include "tst_register_tables.moc"
