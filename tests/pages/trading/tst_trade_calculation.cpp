// The trade arithmetic without a server or a window: against amount and rate,
// the reference-currency figures and what the firm receives and pays.

#include "presentation/pages/trading/common/trade_calculators.h"

#include <QtTest>

// Registers the types with QVariant's type system so that addColumn() and QFETCH can carry them
// through the data tables. The macro has to stand outside any namespace or class and before the
// first use.
Q_DECLARE_METATYPE(TradeBaseSide)
Q_DECLARE_METATYPE(TradeFees)
Q_DECLARE_METATYPE(TradeReference)
Q_DECLARE_METATYPE(TradeSettlement)

class TstTradeCalculation : public QObject
{
    Q_OBJECT
private slots:
    // Sign 0 multiplies by the rate and 1 divides by it: 100 at 3.5 gives 350 or about 28.57,
    // which whole turns into 29. Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A
    // rate of 0 gives 0 instead of a division by zero.
    void againstAmount_data()
    {
        QTest::addColumn<int>("sign");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("against");
        QTest::newRow("multiply") << 0 << 100.0 << 3.5 << false << 350.0;
        QTest::newRow("divide") << 1 << 100.0 << 3.5 << false << 100.0 / 3.5;
        QTest::newRow("divide, whole") << 1 << 100.0 << 3.5 << true << 29.0;
        QTest::newRow("half rounds away") << 0 << 5.0 << 0.5 << true << 3.0;
        QTest::newRow("negative half rounds away") << 0 << -5.0 << 0.5 << true << -3.0;
        QTest::newRow("no rate") << 1 << 100.0 << 0.0 << false << 0.0;
        QTest::newRow("no amount") << 0 << 0.0 << 4.0 << true << 0.0;
    }
    void againstAmount()
    {
        QFETCH(int, sign);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(bool, whole);
        QFETCH(double, against);
        // QCOMPARE allows doubles a tiny relative difference, which takes up rounding in quotients
        // such as 100 / 3.5.
        QCOMPARE(tradeAgainstAmount(sign, amount, rate, whole), against);
    }

    // The inverse of againstAmount(): sign 0 gives 350 / 100 = 3.5 and sign 1 gives 100 / 25 = 4.
    // Whichever figure would be the divisor, a zero there gives a rate of 0.
    void rateOf_data()
    {
        QTest::addColumn<int>("sign");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("against");
        QTest::addColumn<double>("rate");
        QTest::newRow("multiply") << 0 << 100.0 << 350.0 << 3.5;
        QTest::newRow("divide") << 1 << 100.0 << 25.0 << 4.0;
        QTest::newRow("divide, no against") << 1 << 100.0 << 0.0 << 0.0;
        QTest::newRow("no amount") << 0 << 0.0 << 350.0 << 0.0;
    }
    void rateOf()
    {
        QFETCH(int, sign);
        QFETCH(double, amount);
        QFETCH(double, against);
        QFETCH(double, rate);
        QCOMPARE(tradeRateOf(sign, amount, against), rate);
    }

    // The first figure is the trade's worth in the reference currency, the second that worth per
    // unit of amount, the third its inverse. With neither side as base, 350 * 2 = 700, then 700 /
    // 100 = 7 and 1 / 7. A base rate of zero or less leaves all three empty, even when the
    // currency itself is the base.
    void reference_data()
    {
        QTest::addColumn<TradeBaseSide>("base");
        QTest::addColumn<double>("baseRate");
        QTest::addColumn<TradeReference>("reference");
        // amount 100, against amount 350
        QTest::newRow("no base rate") << TradeBaseSide::none << 0.0 << TradeReference{};
        QTest::newRow("negative base rate") << TradeBaseSide::currency << -1.0 << TradeReference{};
        QTest::newRow("base is the currency") << TradeBaseSide::currency << 3.5 << TradeReference{100, 1, 1};
        QTest::newRow("base is the against currency") << TradeBaseSide::against << 1.0 << TradeReference{350, 3.5, 1 / 3.5};
        QTest::newRow("neither") << TradeBaseSide::none << 2.0 << TradeReference{700, 7, 1 / 7.0};
    }
    void reference()
    {
        QFETCH(TradeBaseSide, base);
        QFETCH(double, baseRate);
        QFETCH(TradeReference, reference);
        QCOMPARE(tradeReference(base, baseRate, 100, 350), reference);
    }

    // The worth needs only the against amount, 350 * 2 = 700, so it stays; both rates would
    // involve the missing amount and are 0.
    void referenceWithoutAmount()
    {
        QCOMPARE(tradeReference(TradeBaseSide::none, 2, 0, 350), (TradeReference{700, 0, 0}));
    }

    // Type 0 sells: the firm receives the against amount and pays the amount; type 1 swaps them.
    // The first pair of fees is a charge and a discount on the received side, the second pair the
    // same on the paid side. A selling fee of 3.5 raises 350 to 353.5, and one of 2 lowers 100 to
    // 98.
    void settlement_data()
    {
        QTest::addColumn<int>("tradeType");
        QTest::addColumn<TradeFees>("fees");
        QTest::addColumn<TradeSettlement>("settlement");
        // amount 100, against amount 350
        QTest::newRow("sell, no fees") << 0 << TradeFees{} << TradeSettlement{350, 100};
        QTest::newRow("sell, fees") << 0 << TradeFees{3.5, 0, 2, 0} << TradeSettlement{353.5, 98};
        QTest::newRow("sell, discounts") << 0 << TradeFees{0, 3.5, 0, 2} << TradeSettlement{346.5, 102};
        QTest::newRow("buy, fees") << 1 << TradeFees{1, 0, 7, 0} << TradeSettlement{101, 343};
        QTest::newRow("buy, discounts") << 1 << TradeFees{0, 1, 0, 7} << TradeSettlement{99, 357};
    }
    void settlement()
    {
        QFETCH(int, tradeType);
        QFETCH(TradeFees, fees);
        QFETCH(TradeSettlement, settlement);
        QCOMPARE(tradeSettlement(tradeType, 100, 350, fees), settlement);
    }

    // The percentages feed the settlement as the form chains them.
    void feesThenSettlement_data()
    {
        QTest::addColumn<int>("tradeType");
        QTest::addColumn<double>("commissionPrcnt");
        QTest::addColumn<double>("chargePrcnt");
        QTest::addColumn<TradeSettlement>("settlement");
        // Commission falls on what is received and charge on what is paid: 1% of 350 is 3.5 and 2%
        // of 100 is 2. When buying, the same percentages give 1 and 7. Negative ones act as
        // discounts.
        QTest::newRow("sell") << 0 << 1.0 << 2.0 << TradeSettlement{353.5, 98};
        QTest::newRow("buy") << 1 << 1.0 << 2.0 << TradeSettlement{101, 343};
        QTest::newRow("sell, negative percentages") << 0 << -1.0 << -2.0 << TradeSettlement{346.5, 102};
    }
    void feesThenSettlement()
    {
        QFETCH(int, tradeType);
        QFETCH(double, commissionPrcnt);
        QFETCH(double, chargePrcnt);
        QFETCH(TradeSettlement, settlement);
        // The charge goes in before the commission, the reverse of the columns above. Both are
        // doubles, so the compiler would not notice a swap.
        const TradeFees fees = calcTradeFees(tradeType, 100, chargePrcnt, commissionPrcnt, 350);
        QCOMPARE(tradeSettlement(tradeType, 100, 350, fees), settlement);
    }
};

// Runs on a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TstTradeCalculation)
#include "tst_trade_calculation.moc"
