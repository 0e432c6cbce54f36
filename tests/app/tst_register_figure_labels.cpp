// Every register's labels of figures (its totals chips, counts and balances)
// drawn whole, in English and Persian at three window sizes, in the program's
// own look: the label as the page lays it out draws as many columns of ink
// as the same label given room. Its figures end in 0 and in 8, whose Persian
// digits are the narrowest and among the widest.

#include "app_language.h"
#include "app_routes.h"
#include "dev_fixtures_window.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "test_shard.h"

#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {
// The walk covers just the routes in this hand-kept list, so a register left out of it goes
// unmeasured. Each route costs twelve data rows: two languages by three window sizes by two last
// digits.
const QStringList &registerRoutes()
{
    static const QStringList routes{
        TransfersRoutes::payForUs, OrdersRoutes::paymentOrders, OrdersRoutes::receiveOrders,
        CashChequeRoutes::checksReceived, CashChequeRoutes::checksIssued, RemittancesRoutes::remittancesSent,
        RemittancesRoutes::remittancesReceived, BanksRoutes::customerBankDeposits, BanksRoutes::bankTransferRequests,
        BanksRoutes::bankTransactionNumbers, BanksRoutes::bankConfirmations, BanksRoutes::bankChecks,
        BanksRoutes::bankCashBalances, AccountsRoutes::linkedAccounts, CustomersRoutes::customerGrouping,
        CustomersRoutes::customerSubsidiary, DebtorsRoutes::debtorsList, DebtorsRoutes::debtorsSummary,
        DebtorsRoutes::debtorsAllCurrencies, TradingRoutes::dailyTransactions, TradingRoutes::doubleTrades,
        JournalRoutes::documentReview, JournalRoutes::pendingVouchers, SystemRoutes::operationalCurrencies,
        StatementRoutes::accountStatement, ProfitLossRoutes::overallPl, ProfitLossRoutes::dailyPl,
        ProfitLossRoutes::profitLossPage, ProfitLossRoutes::monthlyPl, ReportsRoutes::trialBalance,
        ReportsRoutes::balanceSheet, ReportsRoutes::detailedBalanceSheet, ProfitLossRoutes::partnersPl,
        ProfitLossRoutes::dailySoldProfit, ProfitLossRoutes::economicTrades, ProfitLossRoutes::forexSummary,
        ReportsRoutes::accountBalanceChanges, ReportsRoutes::incomeExpense, ReportsRoutes::dailyReceiptsPayments};
    return routes;
}

// Registers whose table stays without rows on the fixtures, and why.
const QMap<QString, QString> &withoutRows()
{
    // Empty, so each register walked has to show at least one row. A route entered here skips the
    // wait for rows in open() and must then really show none: the test fails on a listed route
    // whose table has rows.
    static const QMap<QString, QString> routes{};
    return routes;
}

// Registers that show no label of figures, and why: the walk reads them all
// the same, so one that starts to show one is measured.
const QMap<QString, QString> &withoutFigureLabels()
{
    // The text beside a route is printed when the entry goes stale, that is when the walk finds a
    // label with a digit on that route.
    static const QMap<QString, QString> routes{
        {BanksRoutes::bankTransactionNumbers,
         QStringLiteral("its amounts stand in its table only: it has no totals and no count line")},
        {BanksRoutes::bankConfirmations,
         QStringLiteral("its amounts stand in its table only: it has no totals and no count line")},
        {BanksRoutes::bankChecks, QStringLiteral("a cheque book's leaf numbers and counts stand in its table only")},
        {BanksRoutes::bankCashBalances,
         QStringLiteral("each account's balances stand in its table only: balances of currencies are not added up")},
        {SystemRoutes::operationalCurrencies,
         QStringLiteral("the currencies' rates and roundings stand in its two tables only")},
    };
    return routes;
}

// The account statement is opened for one given account; the other routes get an invalid QVariant,
// that is no arguments.
QVariant routeArguments(const QString &route)
{
    if (route == StatementRoutes::accountStatement)
        return QVariantMap{{QStringLiteral("accountId"), 3101}, {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")}};
    return {};
}

// A figure of the fixtures made to end in the digit: its whole part and the digit after it.
QJsonValue endingIn(const QJsonValue &value, int digit)
{
    // The pattern is not anchored and ignores case, so a key matches when it holds one of these
    // words anywhere: "totalAmount" and "summary" both do. Identifiers, counts and rates under
    // other keys keep their values.
    static const QRegularExpression figureKey(
        QStringLiteral("amount|total|balance|paid|remain|sum|debit|credit|profit|price|fee|value"),
        QRegularExpression::CaseInsensitiveOption);
    // Arrays are walked for the objects inside them. A bare number in an array has no key to judge
    // it by and comes back unchanged.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(endingIn(item, digit));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out = value.toObject();
    for (auto it = out.begin(); it != out.end(); ++it) {
        // Only JSON numbers are changed; a figure sent as a string stays as the fixture has it.
        if (it.value().isDouble() && figureKey.match(it.key()).hasMatch()) {
            const double v = it.value().toDouble();
            // Rounded, moved one place left and the digit put in the units: with digit 8, 12.6
            // becomes 13, then 138, and -250 becomes -2508. Working on the absolute value keeps
            // the digit last for negative figures too. A zero stays 0 with digit 0 and becomes 8
            // with digit 8.
            const double ended = std::round(std::abs(v)) * 10 + digit;
            it.value() = v < 0 ? -ended : ended;
        } else if (it.value().isArray() || it.value().isObject()) {
            it.value() = endingIn(it.value(), digit);
        }
    }
    return out;
}

// The fixtures again, their figures ending in the digit.
void serveFiguresEndingIn(FakeServer &server, int digit)
{
    // Needs the environment variable to name the fixtures' folder. The files are read again for
    // each data row, so the digit is always put on the original figures, never on figures already
    // changed.
    const QDir dir(qEnvironmentVariable("NORVALT_DEV_FIXTURES"));
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray routes = QJsonDocument::fromJson(file.readAll()).object().value("routes").toArray();
        for (const QJsonValue &value : routes) {
            const QJsonObject route = value.toObject();
            const QJsonValue body = route.value("body");
            // Routes without a JSON array or object as body hold no keyed figures, so they are not
            // set again here.
            if (!body.isArray() && !body.isObject())
                continue;
            // A missing status counts as 200. Fixtures that answer with another status are passed
            // over, since the reply set below carries no status of its own.
            if (route.contains("status") && route.value("status").toInt(200) != 200)
                continue;
            server.setRoute(route.value("method").toString("GET").toUtf8(), route.value("path").toString(),
                            FakeReply::json(endingIn(body, digit)));
        }
    }
}

// Draws the widget at its present size onto a transparent image. DrawChildren without
// DrawWindowBackground leaves the window's background out, so what is compared is mostly the
// label's own drawing.
QImage painted(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The columns where the label drawn with its text differs from it drawn
// without: its text's ink, however wide the label stands.
int inkColumns(QLabel *label)
{
    const QImage with = painted(label);
    const QString text = label->text();
    // The tool tip is kept and put back after the text, so whatever the change of text did to it
    // is undone and the label leaves as it came.
    const QString tip = label->toolTip();
    // Clearing the text does not resize the label at once, as no events run between the two
    // paintings. Both images therefore have the same size and can be compared pixel by pixel.
    label->setText(QString());
    const QImage without = painted(label);
    label->setText(text);
    label->setToolTip(tip);
    int columns = 0;
    for (int x = 0; x < with.width(); ++x) {
        for (int y = 0; y < with.height(); ++y) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            const int difference = qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
                + qAbs(qAlpha(a) - qAlpha(b));
            // The four channel differences are added up, so faint edges of smoothed glyphs do not
            // count: 24 in each channel makes 96 and is ignored, 30 in each makes 120 and is ink.
            // One such pixel is enough for the column.
            if (difference > 96) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

bool hasDigit(const QString &text)
{
    // QChar::isDigit() holds for decimal digits of any script, so labels in Persian digits are
    // found as well as those in Latin ones.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}
} // namespace

// Each data row resets the window, serves the changed fixtures, opens one register and compares
// each figure label's ink at its laid-out width with its ink when widened. Only the number of
// inked columns is compared, not their place, so a label that is centred or right-aligned may
// shift its text as it grows.
class TstRegisterFigureLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // Registered before the window opens, because the widths measured depend on the fonts in
        // use.
        AppThemes::registerFonts();
        QVERIFY(m_window.open(QSize(1280, 800)));
    }
    void init()
    {
        // Qt Test calls this before each data row, so no row starts with the figures or the page
        // of the row before it.
        const QString error = m_window.reset();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanup()
    {
        m_window.cleanup();
    }
    void cleanupTestCase() { m_window.close(); }

    void figureLabelsDrawWhole_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("lastDigit");
        const QStringList routes = registerRoutes();
        int row = 0;
        for (const QString &route : routes) {
            for (const char *language : {"en", "fa"}) {
                for (const QSize window : {QSize(1024, 640), QSize(1280, 800), QSize(1920, 1080)}) {
                    for (int digit : {0, 8}) {
                        // The counter moves on for each combination, taken or not, so a row has
                        // the same number in every shard.
                        if (inTestShard(row++))
                            QTest::addRow("%s %s %dx%d ending in %d", qPrintable(route), language, window.width(),
                                          window.height(), digit)
                                << route << QString::fromLatin1(language) << window << digit;
                    }
                }
            }
        }
    }
    void figureLabelsDrawWhole()
    {
        QFETCH(QString, route);
        QFETCH(QString, language);
        QFETCH(QSize, window);
        QFETCH(int, lastDigit);
        app_language::show(language);
        AppThemes::appTheme(QLocale(language)).applyTo(*qApp);
        // Has to come after the reset in init() and before open(), or the page would ask for its
        // figures before the changed ones are served.
        serveFiguresEndingIn(m_window.app().server, lastDigit);
        m_window.root().resize(window);
        const Opened opened = open(route);
        QWidget *page = opened.page;
        QVERIFY(page);
        // The page measured is the one its answers filled.
        QVERIFY2(opened.settled, "answers still out");
        // These checks come before the measuring so that a page still loading, or one showing an
        // error, cannot pass for a register whose labels fit.
        QVERIFY2(opened.answered > 0, "no answer came");
        QVERIFY2(opened.failed.isEmpty(), qPrintable(opened.failed.join(QStringLiteral(", "))));
        QVERIFY2(opened.rows || withoutRows().contains(route), "its table got no rows");
        QVERIFY2(!opened.rows || !withoutRows().contains(route), "its table has rows now: take it off the list");
        QStringList cut;
        int read = 0;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            // Wrapping labels are left out because widening one would rearrange its lines and
            // change its columns of ink without anything having been cut.
            if (!label->isVisibleTo(&m_window.root()) || label->width() <= 0 || label->height() <= 0 || label->wordWrap()
                || !hasDigit(label->text()))
                continue;
            // The table's own cells are read by the table's tests.
            if (qobject_cast<QAbstractItemView *>(label->parentWidget()))
                continue;
            ++read;
            const QRect laidOut = label->geometry();
            const int asLaidOut = inkColumns(label);
            // Resized directly, past the layout, to well beyond what the text asks for: a label
            // 120 wide with a hint of 150 is drawn at 550. The height stays, so only the width can
            // change the result.
            label->resize(qMax(laidOut.width(), label->sizeHint().width()) + 400, laidOut.height());
            const int givenRoom = inkColumns(label);
            // The laid-out geometry is put back before the next label is measured.
            label->setGeometry(laidOut);
            if (asLaidOut != givenRoom)
                cut << QStringLiteral("\"%1\" (%2 of %3 columns)").arg(label->text()).arg(asLaidOut).arg(givenRoom);
        }
        // Layout requests queued by the changes of text are handled here, after the last label is
        // measured. Run inside the loop, they could move labels still to be read.
        QCoreApplication::processEvents();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        if (withoutFigureLabels().contains(route))
            QVERIFY2(read == 0, qPrintable(QStringLiteral("it shows labels of figures now, though \"%1\": "
                                                          "take it off the list")
                                               .arg(withoutFigureLabels().value(route))));
        else
            QVERIFY2(read > 0, "no label of figures on this register");
    }

private:
    // A register opened and what came for it.
    struct Opened
    {
        // Stays null when the route cannot be opened or no page comes up; the caller checks it
        // before the other fields.
        QWidget *page = nullptr;
        bool rows = false;    // its table shows rows
        bool settled = false; // no answer is still out
        int answered = 0;     // answers with a record, list or figure
        QStringList failed;   // answers that were not
    };

    Opened open(const QString &route)
    {
        Opened opened;
        // Set up before the navigation so that the page's first replies are recorded too.
        QSignalSpy replies(&m_window.app().server, &FakeServer::replySent);
        if (!Router::instance().toNamed(route, routeArguments(route)))
            return opened;
        QWidget *page = Router::instance().currentPage();
        if (!page)
            return opened;
        opened.page = page;
        // One table with a row is enough, even on a page with several.
        const auto hasRows = [page] {
            for (RecordListArea *area : page->findChildren<RecordListArea *>()) {
                if (area->tableModel() && area->isShowingTable() && area->tableModel()->rowCount() > 0)
                    return true;
            }
            return false;
        };
        // The result is dropped on purpose: rows are looked for again once the answers are in, and
        // the caller reports a table without any.
        if (!withoutRows().contains(route))
            (void)QTest::qWaitFor(hasRows, 8000);
        // Totals and balances come with answers of their own.
        opened.settled = true;
        // Two rounds, because applying an answer can make the page ask for something more.
        for (int settled = 0; settled < 2; ++settled) {
            // The wait stands left of the && so that it runs in the second round even if the first
            // timed out. A timeout in either round leaves settled false.
            opened.settled = QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 8000) && opened.settled;
            QCoreApplication::processEvents();
        }
        opened.rows = hasRows();
        for (const QList<QVariant> &reply : std::as_const(replies)) {
            const int status = reply.at(2).toInt();
            // Anything but exactly 200 goes to failed, a 204 as much as a 404, and a single entry
            // there fails the test.
            if (status == 200)
                ++opened.answered;
            else
                opened.failed << QStringLiteral("%1 %2: %3")
                                     .arg(reply.at(0).toString(), reply.at(1).toString()).arg(status);
        }
        return opened;
    }

    ProgramLookWindow m_window;
};

QTEST_MAIN(TstRegisterFigureLabels)
#include "tst_register_figure_labels.moc"
