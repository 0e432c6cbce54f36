// The daily receipts and payments report opened through its route against
// the fake server: the query, the filter checks, the split into sides and
// their totals, the cards, print and the export of each side.

#include "api_path.h"
#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"
#include "presentation/pages/reports/reports_routes.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/fields/debtors_action_chip.h"
#include "presentation/shared/fields/debtors_filter_toolbar.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QString kDaily = api(QStringLiteral("/reports/treasuries/daily"));
const QString kExport = api(QStringLiteral("/exports/treasuries/daily"));
const QString kPrint = api(QStringLiteral("/reports/render-tabular"));

QJsonObject line(const QString &type, const QJsonValue &currency, const QJsonValue &amount, const QString &createdAt,
                 const QString &reference)
{
    QJsonObject row{{"report_type", type}, {"amount", amount}, {"created_at", createdAt}, {"referenceId", reference},
                    {"remark", "note " + reference}, {"receivePayFrom", "Ali"}, {"receivePayPlace", ""}};
    if (!currency.isUndefined())
        row.insert("currencyId", currency);
    return row;
}

QJsonArray dayRows()
{
    return QJsonArray{line("receive_cash", 3, "1,250", "2025-03-04T10:15:30Z", "11"),
                      line("pay_bank", 1, -20, "2025-03-04T11:00:00Z", "12"),
                      line("receive_cheque", 1, 5.5, "2025-03-04", "13"),
                      line("transfer", 1, 99, "2025-03-04T12:00:00Z", "14"),
                      line("receive_bank", QJsonValue::Undefined, 7, "2025-03-04T13:00:00Z", "15"),
                      line("receive_cash", 1, 2, "2025-03-04T14:00:00Z", "16")};
}
} // namespace

class TstDailyReceiptsPayments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void defaultsAskForEveryType();
    void typeChips_data();
    void typeChips();
    void currencyFilter_data();
    void currencyFilter();
    void sidesSplitAndTotal();
    void cardsShowTheTimeWhenThereIsOne();
    void failedLoadShowsItsMessage();
    void printBothSidesAsOneTable();
    void exportEachSide_data();
    void exportEachSide();
    void resetRestoresTheFilters();
    void keysPressTheToolbar_data();
    void keysPressTheToolbar();

private:
    DailyReceiptsPaymentsPage *open();
    DailyReceiptsPaymentsPage *page() const;
    DailyReceiptsPaymentsController *controller() const { return page() ? page()->controller() : nullptr; }
    QStringList snacks() const;
    bool waitIdle() const;
    QWidget *openSheet();
    void pressShowInSheet();

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QSignalSpy> m_snacks;
    QWidget m_root;
};

void TstDailyReceiptsPayments::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

void TstDailyReceiptsPayments::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_snacks.reset();
    m_app.reset();
}

void TstDailyReceiptsPayments::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    PlScope::periodCache().resetForTest();
    m_snacks->clear();
    m_app->plugins.shareSheet->calls.clear();
    FakeServer &s = m_app->server;
    s.setRoute("GET", api(QStringLiteral("/periods")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}}, QJsonObject{{"id", 9}, {"status", 0}}}));
    s.setRoute("GET", api(QStringLiteral("/currencies")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}},
                                          QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
    s.setRoute("GET", kDaily, FakeReply::json(dayRows()));
    s.setRoute("GET", kExport, FakeReply::raw("PK\x03\x04", 200, "application/octet-stream"));
    s.setRoute("POST", kPrint, FakeReply::raw("<html><body>table</body></html>", 200, "text/html"));
}

void TstDailyReceiptsPayments::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DailyReceiptsPaymentsPage *TstDailyReceiptsPayments::open()
{
    if (!Router::instance().offAllNamed(ReportsRoutes::dailyReceiptsPayments))
        return nullptr;
    if (!QTest::qWaitFor([this] { return controller() && !controller()->starting() && !controller()->loading(); }))
        return nullptr;
    return page();
}

DailyReceiptsPaymentsPage *TstDailyReceiptsPayments::page() const
{
    return qobject_cast<DailyReceiptsPaymentsPage *>(Router::instance().currentPage());
}

bool TstDailyReceiptsPayments::waitIdle() const
{
    return QTest::qWaitFor([this] { return controller() && !controller()->loading(); });
}

QStringList TstDailyReceiptsPayments::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

QWidget *TstDailyReceiptsPayments::openSheet()
{
    DebtorsFilterToolbar *toolbar = page()->frame()->toolbar();
    QTest::mouseClick(toolbar->filterBox(), Qt::LeftButton);
    if (!QTest::qWaitFor([toolbar] { return toolbar->sheet() && toolbar->sheet()->isVisible(); }))
        return nullptr;
    return toolbar->sheet();
}

void TstDailyReceiptsPayments::pressShowInSheet()
{
    QTest::mouseClick(page()->frame()->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
}

void TstDailyReceiptsPayments::defaultsAskForEveryType()
{
    QVERIFY(open());
    const QList<RecordedRequest> sent = m_app->server.requests("GET", kDaily);
    QCOMPARE(sent.size(), qsizetype(1));
    const QUrlQuery q = sent.first().query;
    QCOMPARE(q.queryItemValue("date"), CalendarPrefs::toApiDate(QDate::currentDate()));
    QCOMPARE(q.queryItemValue("branchId"), QString::number(ExchangeScope::brid()));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("9"));
    QCOMPARE(q.queryItemValue("receiveTypes", QUrl::FullyDecoded),
             QStringLiteral("receive_cash,receive_bank,receive_cheque"));
    QCOMPARE(q.queryItemValue("payTypes", QUrl::FullyDecoded), QStringLiteral("pay_cash,pay_bank,pay_cheque"));
    QVERIFY(!q.hasQueryItem("CurrencyIds"));
    // The period is asked for anew before the report.
    QCOMPARE(m_app->server.requests().last().path, kDaily);
    QCOMPARE(m_app->server.count("GET", api(QStringLiteral("/periods"))), 1);
}

void TstDailyReceiptsPayments::typeChips_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("receiveTypes");
    QTest::addColumn<QString>("payTypes");
    QTest::newRow("all payment types off") << QStringList{"pay_cash", "pay_bank", "pay_cheque"}
                                           << "receive_cash,receive_bank,receive_cheque" << "";
    QTest::newRow("one off, then the order of choosing") << QStringList{"receive_cash"} << "receive_bank,receive_cheque"
                                                       << "pay_cash,pay_bank,pay_cheque";
    QTest::newRow("every type off") << QStringList{"receive_cash", "receive_bank", "receive_cheque", "pay_cash",
                                                   "pay_bank", "pay_cheque"}
                                    << QString() << QString();
}

void TstDailyReceiptsPayments::typeChips()
{
    QFETCH(QStringList, off);
    QFETCH(QString, receiveTypes);
    QFETCH(QString, payTypes);
    QVERIFY(open());
    QWidget *sheet = openSheet();
    QVERIFY(sheet);
    for (const QString &type : off) {
        auto *chip = sheet->findChild<QPushButton *>(QStringLiteral("drpType_") + type);
        QVERIFY(chip);
        QVERIFY(chip->isChecked());
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    pressShowInSheet();
    if (receiveTypes.isEmpty() && payTypes.isEmpty()) {
        QTRY_COMPARE(snacks(), QStringList{AppLocalizations::of().rptSelectType()});
        QCOMPARE(m_app->server.count("GET", kDaily), 1);
        QCOMPARE(controller()->receipts().size(), qsizetype(4));
        return;
    }
    QTRY_COMPARE(m_app->server.count("GET", kDaily), 2);
    QVERIFY(waitIdle());
    const QUrlQuery q = m_app->server.requests("GET", kDaily).last().query;
    QVERIFY(q.hasQueryItem("payTypes"));
    QCOMPARE(q.queryItemValue("receiveTypes", QUrl::FullyDecoded), receiveTypes);
    QCOMPARE(q.queryItemValue("payTypes", QUrl::FullyDecoded), payTypes);
}

void TstDailyReceiptsPayments::currencyFilter_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("export_");
    QTest::newRow("none chosen, load") << "" << false;
    QTest::newRow("none chosen, export") << "" << true;
    QTest::newRow("EUR chosen") << "EUR" << false;
}

void TstDailyReceiptsPayments::currencyFilter()
{
    QFETCH(QString, currency);
    QFETCH(bool, export_);
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(open());
    QWidget *sheet = openSheet();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<SystemSwitchTile *>(QStringLiteral("drpAllCurrencies"))->toggle(),
                      Qt::LeftButton);
    QVERIFY(!controller()->allCurrencies());
    if (!currency.isEmpty())
        QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.homeCurrency()), currency));
    if (export_) {
        sheet_test::closeAll();
        QTest::mouseClick(page()->chip(QStringLiteral("exportReceive"))->button(), Qt::LeftButton);
        QTRY_COMPARE(snacks(), QStringList{t.rptSelectCurrency()});
        QCOMPARE(m_app->server.count("GET", kExport), 0);
        return;
    }
    pressShowInSheet();
    if (currency.isEmpty()) {
        QTRY_COMPARE(snacks(), QStringList{t.rptSelectCurrency()});
        QCOMPARE(m_app->server.count("GET", kDaily), 1);
        return;
    }
    QTRY_COMPARE(m_app->server.count("GET", kDaily), 2);
    QVERIFY(waitIdle());
    QCOMPARE(m_app->server.requests("GET", kDaily).last().query.queryItemValue("CurrencyIds"), QStringLiteral("3"));
    QCOMPARE(page()->frame()->toolbar()->summary(),
             CalendarPrefs::displayApiDate(controller()->date()) + QStringLiteral(" \u00B7 EUR"));
}

void TstDailyReceiptsPayments::sidesSplitAndTotal()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(open());
    DailyReceiptsPaymentsController *c = controller();
    // "transfer" is on neither side.
    QCOMPARE(c->receipts().size(), qsizetype(4));
    QCOMPARE(c->payments().size(), qsizetype(1));
    // "1,250" counts 1250; the row without a currency is listed, not totalled; ordered by id.
    const QList<DailyCurrencyTotal> receipts = c->receiptTotals();
    QVERIFY(receipts == (QList<DailyCurrencyTotal>{{1, 7.5}, {3, 1250}}));
    QVERIFY((c->paymentTotals() == QList<DailyCurrencyTotal>{{1, -20}}));
    QCOMPARE(page()->tabBar()->chips().at(0)->text(), t.rptReceipts() + QStringLiteral(" (4)"));
    QCOMPARE(page()->tabBar()->chips().at(1)->text(), t.rptPayments() + QStringLiteral(" (1)"));
    const QList<QLabel *> pills = page()->totals()->findChildren<QLabel *>(QStringLiteral("drpTotalPill"));
    QCOMPARE(pills.size(), qsizetype(2));
    QCOMPARE(sheet_test::shownText(pills.at(0)->text()), QStringLiteral("USD: 7.5"));
    QCOMPARE(sheet_test::shownText(pills.at(1)->text()), QStringLiteral("EUR: 1,250"));
    QCOMPARE(page()->cards()->rowCount(), 4);

    QTest::mouseClick(page()->tabBar()->chips().at(1), Qt::LeftButton);
    QCOMPARE(c->tabIndex(), int(DailyReceiptsPaymentsController::paymentsTab));
    QCOMPARE(page()->cards()->rowCount(), 1);
    QCOMPARE(page()->cards()->card(0).amount, QStringLiteral("20 USD"));
    QCOMPARE(page()->frame()->countLabel()->text(), t.sysCount() + QStringLiteral(": 1"));
    const QList<QLabel *> payPills = page()->totals()->findChildren<QLabel *>(QStringLiteral("drpTotalPill"));
    QCOMPARE(payPills.size(), qsizetype(1));
    QCOMPARE(sheet_test::shownText(payPills.first()->text()), QStringLiteral("USD: 20"));
}

void TstDailyReceiptsPayments::cardsShowTheTimeWhenThereIsOne()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(open());
    RecordCardsModel *cards = page()->cards();
    QCOMPARE(cards->card(0).title, t.remPayTypeCash());
    QCOMPARE(cards->card(0).subtitle, QStringLiteral("#11 \u00B7 10:15:30"));
    QCOMPARE(cards->card(0).amount, QStringLiteral("1,250 EUR"));
    // Shorter than a date and a time: no time.
    QCOMPARE(cards->card(1).subtitle, QStringLiteral("#13"));
    QCOMPARE(cards->card(1).title, t.remPayTypeCheque());
    // The row without a currency names it by its id.
    QCOMPARE(cards->card(2).amount, QStringLiteral("7 \u2014"));
    QStringList labels;
    for (const RecordCardLine &l : cards->card(0).lines)
        labels << l.label;
    // The empty location is left out.
    QCOMPARE(labels, (QStringList{t.homeAccount(), t.descriptionLabel()}));
    QVERIFY(!cards->card(0).tappable);
}

void TstDailyReceiptsPayments::failedLoadShowsItsMessage()
{
    m_app->server.setRoute("GET", kDaily, FakeReply::json(QJsonObject{{"message", "day down"}}, 500));
    QVERIFY(open());
    QCOMPARE(controller()->error(), QStringLiteral("day down"));
    QTRY_COMPARE(page()->listArea()->errorLabel()->text(), QStringLiteral("day down"));
    QVERIFY(snacks().isEmpty());
    m_app->server.setRoute("GET", kDaily, FakeReply::json(dayRows()));
    QTest::mouseClick(page()->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(controller()->receipts().size(), qsizetype(4));
}

void TstDailyReceiptsPayments::printBothSidesAsOneTable()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(open());
    QTest::mouseClick(page()->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject body = m_app->server.requests("POST", kPrint).first().json().toObject();
    QCOMPARE(body.value("title").toString(), t.homeDailyReceiptsPayments());
    QCOMPARE(body.value("columns").toArray().size(), qsizetype(9));
    const QJsonArray rows = body.value("rows").toArray();
    QCOMPARE(rows.size(), qsizetype(5));
    QStringList sections;
    for (const QJsonValue &row : rows)
        sections << row.toObject().value(QString()).toString();
    QCOMPARE(sections, (QStringList{t.rptReceipts(), t.rptReceipts(), t.rptReceipts(), t.rptReceipts(), t.rptPayments()}));
    QCOMPARE(rows.at(0).toObject().value(t.bkTime()).toString(), QStringLiteral("10:15:30"));
    // A short "createdAt" is printed whole.
    QCOMPARE(rows.at(1).toObject().value(t.bkTime()).toString(), QStringLiteral("2025-03-04"));
    QCOMPARE(rows.at(0).toObject().value(t.homeAmount()).toInteger(), qint64(1250));
    QCOMPARE(rows.at(4).toObject().value(t.homeAmount()).toInteger(), qint64(20));
    QCOMPARE(rows.at(0).toObject().value(t.homeCurrency()).toString(), QStringLiteral("EUR"));
}

void TstDailyReceiptsPayments::exportEachSide_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("side");
    QTest::newRow("receipts") << "exportReceive" << "receive";
    QTest::newRow("payments") << "exportPay" << "pay";
}

void TstDailyReceiptsPayments::exportEachSide()
{
    QFETCH(QString, chip);
    QFETCH(QString, side);
    QVERIFY(open());
    QTest::mouseClick(page()->chip(chip)->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = m_app->server.requests("GET", kExport);
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(sent.first().query.queryItemValue("side"), side);
    QCOMPARE(sent.first().query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(sent.first().query.queryItemValue("periodId"), QStringLiteral("9"));
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    const QString pattern = QStringLiteral("^daily_%1_%2_\\d+\\.xlsx$").arg(side, controller()->date());
    QVERIFY2(QRegularExpression(pattern).match(file).hasMatch(), qPrintable(file));
}

void TstDailyReceiptsPayments::resetRestoresTheFilters()
{
    QVERIFY(open());
    DailyReceiptsPaymentsController *c = controller();
    c->setDate(QStringLiteral("2025-01-02"));
    c->setTypeChosen(QStringLiteral("receive_cash"), false);
    c->setTypeChosen(QStringLiteral("receive_cash"), true);
    QCOMPARE(c->receiveTypes(), (QStringList{"receive_bank", "receive_cheque", "receive_cash"}));
    QTest::mouseClick(page()->chip(QStringLiteral("reset"))->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kDaily), 2);
    QVERIFY(waitIdle());
    QCOMPARE(c->date(), CalendarPrefs::toApiDate(QDate::currentDate()));
    QCOMPARE(c->receiveTypes(), DailyReceiptsPaymentsController::receiveValues());
    QCOMPARE(m_app->server.requests("GET", kDaily).last().query.queryItemValue("receiveTypes", QUrl::FullyDecoded),
             QStringLiteral("receive_cash,receive_bank,receive_cheque"));
}

void TstDailyReceiptsPayments::keysPressTheToolbar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("side");
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << int(Qt::ControlModifier) << kPrint << "";
    QTest::newRow("Ctrl+E exports the receipts") << int(Qt::Key_E) << int(Qt::ControlModifier) << kExport << "receive";
    QTest::newRow("Ctrl+Shift+E exports the payments")
        << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::ShiftModifier) << kExport << "pay";
}

void TstDailyReceiptsPayments::keysPressTheToolbar()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, path);
    QFETCH(QString, side);
    QVERIFY(open());
    m_root.activateWindow();
    page()->listArea()->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && page()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = m_app->server.requests(side.isEmpty() ? "POST" : "GET", path);
    QCOMPARE(sent.size(), qsizetype(1));
    if (!side.isEmpty())
        QCOMPARE(sent.first().query.queryItemValue("side"), side);
}

QTEST_MAIN(TstDailyReceiptsPayments)
#include "tst_daily_receipts_payments.moc"
