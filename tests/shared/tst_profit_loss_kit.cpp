// The profit and loss kit: the common report query, the money texts and
// colours, and the net-profit chart's geometry, labels and repaints.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/pl_money_text.h"
#include "presentation/shared/profit_loss/pl_net_profit_chart.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <memory>

// Both types are columns in the data tables below, and QTest stores and fetches a column through
// its metatype.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ReportQueryOptions)

namespace {
using Points = QList<QPointF>;
// The insets leave 200 by 124 to draw in, so expected points stay whole: three values fall 100
// apart, and a value midway in the range lands on 132 - 62 = 70.
const QSizeF kBox(216, 140);
} // namespace

class TstProfitLossKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void commonQuery_data();
    void commonQuery();
    void commonQueryUsesTheCachedPeriod();
    void money_data();
    void money();
    void moneyText_data();
    void moneyText();
    void chartGeometry_data();
    void chartGeometry();
    void axisLabels_data();
    void axisLabels();
    void chartWidget();
    void repaintsOnlyForAnotherList();

private:
    std::unique_ptr<TestApp> app;
};

void TstProfitLossKit::initTestCase()
{
    // One TestApp serves the whole class, unlike a fixture built per test, so a test that needs
    // its own routes resets the server first.
    app = std::make_unique<TestApp>();
}

// Runs after each data row as well as each plain test. The period cache, the scope's locale and
// the default QLocale outlive a single test, so a cached period 9 or Persian digits would
// otherwise carry over into rows that expect period 1 or "-12.5".
void TstProfitLossKit::cleanup()
{
    ReportKit::periodCache().resetForTest();
    LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TstProfitLossKit::commonQuery_data()
{
    QTest::addColumn<ReportQueryOptions>("options");
    QTest::addColumn<QVariantMap>("extra");

    // Unset options must add no key at all, so the query is left with its four base entries.
    QTest::newRow("no options") << ReportQueryOptions{} << QVariantMap{};
    // Options are filled by position: base currency, sold profit flag, grouping, format. An
    // explicit false differs from an unset flag and has to reach the query.
    QTest::newRow("sold profit off is sent")
        << ReportQueryOptions{std::nullopt, false, std::nullopt, std::nullopt}
        << QVariantMap{{"includeSoldCurrenciesProfit", "false"}};
    // 0 is a value that was set, so presence decides whether the key is sent, not whether the
    // number is nonzero. The format of 0 in the last row checks the same rule.
    QTest::newRow("base currency 0 is sent")
        << ReportQueryOptions{0, std::nullopt, std::nullopt, std::nullopt} << QVariantMap{{"baseCurrencyId", 0}};
    QTest::newRow("every option")
        << ReportQueryOptions{77, true, QStringLiteral("monthly"), 0}
        << QVariantMap{{"baseCurrencyId", 77}, {"includeSoldCurrenciesProfit", "true"},
                       {"groupingType", "monthly"}, {"format", 0}};
}

void TstProfitLossKit::commonQuery()
{
    QFETCH(ReportQueryOptions, options);
    QFETCH(QVariantMap, extra);
    app->signIn();
    const QVariantMap query = ReportKit::commonQuery(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"), options);
    QVariantMap expected{{"branchId", 3}, {"periodId", 1}, {"fromDate", "2024-01-01"}, {"toDate", "2024-01-31"}};
    expected.insert(extra);
    // Comparing the keys catches an extra entry, which the loop below would miss because it walks
    // only the expected ones.
    QCOMPARE(query.keys(), expected.keys());
    // Values are compared as text, so an id may be held in any integer type. That also hides the
    // difference between "true" and a boolean, hence the separate type check.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(query.value(it.key()).toString(), it.value().toString());
    // The flag goes as text, not as a boolean.
    if (query.contains("includeSoldCurrenciesProfit"))
        QCOMPARE(query.value("includeSoldCurrenciesProfit").typeId(), QMetaType::QString);
}

void TstProfitLossKit::commonQueryUsesTheCachedPeriod()
{
    app->server.reset();
    // The wanted period is second in the list and has status 0. Neither taking the first entry nor
    // keeping period 1 from the plain sign-in would give 9.
    app->server.setRoute("GET", api("/periods"),
                         FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}},
                                                    QJsonObject{{"id", 9}, {"status", 0}}}));
    app->signIn();
    // The refresh has to finish first: commonQuery returns its map directly, without waiting on a
    // request, and so can only use a period that is already cached.
    QCOMPARE(TestApp::run(ReportKit::refreshPeriodId()), 9);
    QCOMPARE(ReportKit::commonQuery("2024-01-01", "2024-01-02").value("periodId").toLongLong(), 9);
}

void TstProfitLossKit::money_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("dc");     // with "%1" for the amount
    QTest::addColumn<QString>("signedText");
    QTest::addColumn<QString>("size");  // the amount written in the locale
    QTest::addColumn<QColor>("profit");

    const QColor green = dcCreditColor;
    const QColor red = dcDebitColor;
    const QColor slate = AppColors::color(AppColors::mutedGrey);
    for (const char *locale : {"en", "fa"}) {
        // The QByteArray makes this a comparison of text; two const char pointers would be
        // compared by address.
        const bool fa = QByteArray(locale) == "fa";
        const QString cr = fa ? QStringLiteral("%1 بس") : QStringLiteral("%1 Cr");
        const QString dr = fa ? QStringLiteral("%1 بد") : QStringLiteral("%1 Dr");
        // Each row gives the size as bare digits, and money() turns them into the locale's own
        // form. Zero has no side, so it takes neither suffix nor minus and gets the neutral
        // colour.
        QTest::addRow("%s zero", locale) << locale << std::optional<double>(0.0) << "%1" << "%1" << "0" << slate;
        // A missing amount must look just like zero. The empty size marks it here and is read as
        // "0" in money().
        QTest::addRow("%s none", locale) << locale << std::optional<double>() << "%1" << "%1" << "" << slate;
        // Suffix and colour follow the sign separately. In English -1500 becomes "1,500 Cr" with
        // no minus, "-1,500" when signed, and red as a business profit; 1500 becomes "1,500 Dr",
        // "1,500" and green.
        QTest::addRow("%s -1500", locale) << locale << std::optional<double>(-1500) << cr << "-%1" << "1500" << red;
        QTest::addRow("%s 1500", locale) << locale << std::optional<double>(1500) << dr << "%1" << "1500" << green;
        QTest::addRow("%s -5", locale) << locale << std::optional<double>(-5) << cr << "-%1" << "5" << red;
        QTest::addRow("%s 5", locale) << locale << std::optional<double>(5) << dr << "%1" << "5" << green;
    }
}

void TstProfitLossKit::money()
{
    QFETCH(QString, locale);
    QFETCH(std::optional<double>, value);
    QFETCH(QString, dc);
    QFETCH(QString, signedText);
    QFETCH(QString, size);
    QFETCH(QColor, profit);
    LocalizationScope::instance()->setLocale(locale);
    // Two settings are needed: the scope chooses the words, such as the suffix, while the default
    // QLocale chooses digits and separators. It affects only QLocale objects created afterwards.
    QLocale::setDefault(QLocale(locale == "fa" ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
    // The amount as the formatting locale writes it ("1,500", "۱٬۵۰۰"); none is "0".
    const QString amount = size.isEmpty() ? QStringLiteral("0") : QLocale().toString(size.toLongLong());
    // The expected amount is itself built by QLocale, so the English rows pin it to literal text.
    // Without this, a missing group separator could go unnoticed on both sides.
    if (locale == "en")
        QCOMPARE(amount, size == "1500" ? QStringLiteral("1,500") : size.isEmpty() ? QStringLiteral("0") : size);
    QCOMPARE(plMoneyDc(value, AppLocalizations::of()), dc.arg(amount));
    QCOMPARE(plMoneySigned(value), signedText.arg(amount));
    QCOMPARE(plBusinessProfitColor(value), profit);
}

void TstProfitLossKit::moneyText_data()
{
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<bool>("signedText");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    const QColor green = dcCreditColor;
    const QColor red = dcDebitColor;
    // As a business profit, a negative amount is red and keeps its minus.
    QTest::newRow("signed profit") << std::optional<double>(-12.5) << true << true << "-12.5" << red;
    // The same -12.5 without the sign shows only its size, and as a balance it turns green, the
    // opposite of the business colour.
    QTest::newRow("size of a balance") << std::optional<double>(-12.5) << false << false << "12.5" << green;
    QTest::newRow("none") << std::optional<double>() << true << false << "0"
                          << AppColors::color(AppColors::mutedGrey);
}

void TstProfitLossKit::moneyText()
{
    QFETCH(std::optional<double>, value);
    QFETCH(bool, signedText);
    QFETCH(bool, business);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QWidget page;
    // The label would inherit this direction from its parent. The left-to-right check below
    // therefore proves that the label sets its own, which keeps the minus in front of the digits.
    page.setLayoutDirection(Qt::RightToLeft);
    auto *label = new PlMoneyText(value, signedText, business, &page);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->color(), color);
    QCOMPARE(label->layoutDirection(), Qt::LeftToRight);
    QVERIFY(label->styleSheet().contains("font-weight: 600"));
}

void TstProfitLossKit::chartGeometry_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("zeroY"); // -1: no zero line

    // 216 x 140: x from 8 to 208, y from 8 (top) to 132 (bottom).
    QTest::newRow("two values, one segment inset to inset")
        << QList<double>{1, 2} << Points{{8, 132}, {208, 8}} << -1.0;
    // Equal values have no range to scale by, so dividing by it must be avoided and the points go
    // to the bottom. Zero lies outside 5 to 5, hence no line.
    QTest::newRow("equal values on the bottom inset, no zero line")
        << QList<double>{5, 5, 5} << Points{{8, 132}, {108, 132}, {208, 132}} << -1.0;
    QTest::newRow("zeros on the bottom inset, zero line there")
        << QList<double>{0, 0} << Points{{8, 132}, {208, 132}} << 132.0;
    // Zero is halfway between -3 and 3, so its line is at 132 - 3/6 * 124 = 70.
    QTest::newRow("rising through zero, zero line at mid-height")
        << QList<double>{-3, 3} << Points{{8, 132}, {208, 8}} << 70.0;
    // The range is 8, from -4 to 4. The last value, 0, lies at 132 - 4/8 * 124 = 70, exactly on
    // the zero line.
    QTest::newRow("a dip") << QList<double>{4, -4, 0} << Points{{8, 8}, {108, 132}, {208, 70}} << 70.0;
}

void TstProfitLossKit::chartGeometry()
{
    QFETCH(QList<double>, values);
    QFETCH(Points, points);
    QFETCH(double, zeroY);
    const PlChartGeometry geometry = plChartGeometry(values, kBox);
    QCOMPARE(geometry.points, points);
    // Presence is compared before the value, so a line drawn where none is expected fails too.
    QCOMPARE(geometry.zeroY.has_value(), zeroY >= 0);
    if (geometry.zeroY)
        QCOMPARE(*geometry.zeroY, zeroY);
}

void TstProfitLossKit::axisLabels_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("values");
    QTest::addColumn<QList<int>>("kept");
    QTest::newRow("none") << 0 << 3 << QList<int>{};
    // Labels that can't be paired one to one with the values are all dropped rather than placed
    // under the wrong points.
    QTest::newRow("another length") << 4 << 5 << QList<int>{};
    QTest::newRow("eight, all") << 8 << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // The kept indexes fit a step of the count divided by 8, rounded up: 9 gives 2. Index 8 is
    // already on the step, so the last one isn't added twice.
    QTest::newRow("nine") << 9 << 9 << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("ten, with the last") << 10 << 10 << QList<int>{0, 2, 4, 6, 8, 9};
    // 17 gives a step of 3, which ends at 15. The last label is still added, even right beside its
    // neighbour.
    QTest::newRow("seventeen") << 17 << 17 << QList<int>{0, 3, 6, 9, 12, 15, 16};
    QTest::newRow("thirty") << 30 << 30 << QList<int>{0, 4, 8, 12, 16, 20, 24, 28, 29};
}

void TstProfitLossKit::axisLabels()
{
    QFETCH(int, labels);
    QFETCH(int, values);
    QFETCH(QList<int>, kept);
    QStringList texts;
    for (int i = 0; i < labels; ++i)
        texts << QString::number(i);
    QCOMPARE(plAxisLabelIndexes(texts, values), kept);
}

void TstProfitLossKit::chartWidget()
{
    // A single value can't form a line, so the dash stands in for both the painter and the label
    // row.
    PlNetProfitChart one({3.0}, {QStringLiteral("Jan")});
    one.resize(300, 200);
    one.show();
    // isVisible() is true only once the parent window is shown, so the visibility checks have to
    // wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(&one));
    QVERIFY(one.dash()->isVisible());
    QCOMPARE(one.dash()->text(), QStringLiteral("\u2014"));
    QCOMPARE(one.dash()->height(), 140);
    QVERIFY(!one.painter()->isVisible());
    QVERIFY(!one.labelRow()->isVisible());

    one.setSeries({1.0, -2.0, 4.0}, {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar")});
    QVERIFY(!one.dash()->isVisible());
    QVERIFY(one.painter()->isVisible());
    // The painter was hidden until now and gets its size from the layout, which may need the event
    // loop to run; hence the retrying compare.
    QTRY_COMPARE(one.painter()->height(), 140);
    QCOMPARE(one.shownLabels(), QStringList({"Jan", "Feb", "Mar"}));
    QVERIFY(one.labelRow()->isVisible());
    // grab() renders the widget, so the painting code runs here too.
    QCOMPARE(one.painter()->grab().size().height(), 140);

    // Labels of another length: no row.
    one.setSeries({1.0, 2.0}, {QStringLiteral("Jan")});
    QVERIFY(one.shownLabels().isEmpty());
    QVERIFY(!one.labelRow()->isVisible());
}

void TstProfitLossKit::repaintsOnlyForAnotherList()
{
    PlPolylinePainter box;
    // The list is const so that no access detaches it from the copy made below.
    const QList<double> values{1, 2, 3};
    QVERIFY(box.setValues(values));
    // A copy of the same list: nothing to paint again.
    const QList<double> copy = values;
    // QList copies share one buffer until one of them is changed. The expected answers follow that
    // identity, not the numbers, so equal contents in a separately built list count as new.
    QVERIFY(!box.setValues(copy));
    // Another list, even with the same numbers, is painted.
    const QList<double> other{1, 2, 3};
    QVERIFY(box.setValues(other));
    // The static check must give the same answers as setValues, without a painter holding an
    // earlier list.
    QVERIFY(PlPolylinePainter::shouldRepaint(values, other));
    QVERIFY(!PlPolylinePainter::shouldRepaint(other, QList<double>(other)));
}

// Creates the QApplication that the widget tests need. The moc output is included after it because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstProfitLossKit)
#include "tst_profit_loss_kit.moc"
