// The parts the cash and cheque forms share: reading typed amounts, the net
// amount and its banner, and the voucher number a form opens with.

#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"
#include "presentation/route_names/shell_route_names.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// Runs the shared amount and voucher number helpers against tables of typed input. Qt Test calls
// each slot once for every row that its _data twin fills, so a new case is usually a new row. The
// amount cases go from text to number, then to the net of amount, expense and revenue, then to the
// text the banner draws. The voucher number cases go through the Router, because the lookup is not
// handed the arguments but finds them from the open route.
class TstCashChequeCommon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void readAmount_data();
    void readAmount();
    void netAmount_data();
    void netAmount();
    void bannerText_data();
    void bannerText();
    void initialVoucherArg_data();
    void initialVoucherArg();
};

// The value column fixes the type as well as the number: whole amounts are qlonglong, even when
// typed as 1250.0, and only a real fraction is a double. Empty or unreadable text gives a whole 0,
// not an invalid QVariant.
void TstCashChequeCommon::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("whole") << "1250" << QVariant(qlonglong(1250));
    QTest::newRow("fraction") << "1250.50" << QVariant(1250.5);
    QTest::newRow("separators and blanks") << " 1,250 " << QVariant(qlonglong(1250));
    QTest::newRow("whole with a point") << "1250.0" << QVariant(qlonglong(1250));
    QTest::newRow("empty") << "" << QVariant(qlonglong(0));
    QTest::newRow("letters") << "x" << QVariant(qlonglong(0));
    // Text that starts like a number is not read part of the way: 1.2.3 gives 0, not 1.2.
    QTest::newRow("two points") << "1.2.3" << QVariant(qlonglong(0));
}

void TstCashChequeCommon::readAmount()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const QVariant read = ccReadAmount(text);
    // QVariant compares numbers by value across types, so a double 1250.0 would equal a qlonglong
    // 1250. The type is therefore checked on its own.
    QCOMPARE(read.typeId(), value.typeId());
    QCOMPARE(read, value);
}

// Receiving adds the expense and takes off the revenue; paying does the reverse. With 1,000, no
// expense and 50 revenue that is 1000 - 50 = 950 to receive and 1000 + 50 = 1050 to pay.
void TstCashChequeCommon::netAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<double>("receive");
    QTest::addColumn<double>("pay");
    QTest::newRow("separator, empty expense") << "1,000" << "" << "50" << 950.0 << 1050.0;
    // An unreadable amount counts as 0 while the expense still applies, so paying gives 0 - 10 =
    // -10. The result is not held at zero.
    QTest::newRow("unreadable amount") << "x" << "10" << "0" << 10.0 << -10.0;
    QTest::newRow("fractions") << "100.25" << "0.5" << "0.25" << 100.5 << 100.0;
}

void TstCashChequeCommon::netAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, expense);
    QFETCH(QString, revenue);
    QFETCH(double, receive);
    QFETCH(double, pay);
    QCOMPARE(ccNetAmount(amount, expense, revenue, true), receive);
    QCOMPARE(ccNetAmount(amount, expense, revenue, false), pay);
}

// The expense is empty and the revenue 50 in every row; bannerText passes both itself.
void TstCashChequeCommon::bannerText_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("shown");
    QTest::newRow("receive with label") << "1,000" << true << "USD" << "950 USD";
    QTest::newRow("pay with label") << "1,000" << false << "USD" << "1,050 USD";
    // Without a currency the text ends at the number, with no trailing space.
    QTest::newRow("empty label") << "1,000" << true << "" << "950";
    QTest::newRow("its own decimals, never rounded") << "1.23456" << false << "" << "51.23456";
}

void TstCashChequeCommon::bannerText()
{
    QFETCH(QString, amount);
    QFETCH(bool, receive);
    QFETCH(QString, currency);
    QFETCH(QString, shown);
    QCOMPARE(CcNetAmountBanner::valueText(amount, QString(), QStringLiteral("50"), receive, currency), shown);
    // The banner draws the same text, isolated so it reads left to right.
    CcNetAmountBanner banner(amount, QString(), QStringLiteral("50"), receive, currency);
    QCOMPARE(banner.valueLabel()->text(), QChar(0x2066) + shown + QChar(0x2069));
    // All five inputs are replaced together. A leftover revenue of 50 would turn the 10 into -40,
    // and a leftover label would still read USD.
    banner.update(QStringLiteral("10"), QString(), QString(), true, QStringLiteral("EUR"));
    QCOMPARE(banner.valueLabel()->text(), QChar(0x2066) + QStringLiteral("10 EUR") + QChar(0x2069));
}

void TstCashChequeCommon::initialVoucherArg_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<qint64>("number"); // -1: a new voucher
    QTest::newRow("number") << QVariant(QVariantMap{{"number", 12}}) << qint64(12);
    QTest::newRow("voucherNo") << QVariant(QVariantMap{{"voucherNo", 5}}) << qint64(5);
    // A null number counts as absent, so the next key is tried instead of opening voucher 0.
    QTest::newRow("null number") << QVariant(QVariantMap{{"number", QVariant()}, {"voucherNo", 5}}) << qint64(5);
    QTest::newRow("number first") << QVariant(QVariantMap{{"number", 7}, {"voucherNo", 5}}) << qint64(7);
    QTest::newRow("fraction dropped") << QVariant(QVariantMap{{"number", 7.9}}) << qint64(7);
    QTest::newRow("not a map") << QVariant(12) << qint64(-1);
    QTest::newRow("none") << QVariant() << qint64(-1);
}

void TstCashChequeCommon::initialVoucherArg()
{
    QFETCH(QVariant, arguments);
    QFETCH(qint64, number);
    QWidget root;
    new QVBoxLayout(&root);
    // Starts at a value no row expects: if the page builder never ran, -2 fails the comparison,
    // while an empty start would pass as a new voucher.
    std::optional<qint64> seen = -2;
    Router &router = Router::instance();
    router.setRoutes({RouteEntry{ShellRoutes::splash, [] { return new QWidget; }},
                      RouteEntry{QStringLiteral("/form"), [&seen] {
                                     const VoucherFormKind kind =
                                         ccVoucherKind(0, QString(), QString(), {}, QString());
                                     // Read inside the page builder, while the route is being
                                     // opened, with no number given directly, so only the route
                                     // keys can supply one.
                                     seen = RecordLifeCycle::startNumber(std::nullopt, kind.routeKeys).number;
                                     return new QWidget;
                                 }}});
    router.attach(&root);
    QVERIFY(router.toNamed(QStringLiteral("/form"), arguments));
    QCOMPARE(seen.value_or(-1), number);
    // The router outlives this row but root does not, so it is cleared before root goes out of
    // scope.
    router.clear();
}

QTEST_MAIN(TstCashChequeCommon)
#include "tst_cash_cheque_common.moc"
