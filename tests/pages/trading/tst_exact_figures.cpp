// Figures on screen are exact: an amount shows its currency's digits (its
// roundTo) and a rate its own digits up to 8, never rounded to whole units,
// in English and in the Persian number format the app uses for Persian.
// Checked where the clerks read them: the trade desk's deal card, the daily
// register's rate and a balance line of the account balance rail.

#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/deal_alert/item_deal.h"
#include "presentation/shared/banks/banks_account_balance_rail_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/ltr_isolate.h"
#include "utils/format_number.h"

#include <QLocale>
#include <QTest>

#include <optional>

using OptDigits = std::optional<qint64>;
// Lets figureRows pass roundTo through a test column. An empty optional means the currency's
// digits are not known, which differs from 0, a currency shown without decimals.
Q_DECLARE_METATYPE(OptDigits)

namespace {
// The formatting locale the app sets for each language.
QString formattingLocale(const QString &language)
{
    // Every language other than "fa" falls back to en_US, so an unknown code gives English figures
    // rather than an error.
    return language == QLatin1String("fa") ? QStringLiteral("fa_IR") : QStringLiteral("en_US");
}

// An English figure written as the Persian locale writes it.
QString inLocale(const QString &english, const QString &language)
{
    // The expected text is translated one character at a time and never parsed as a number, so
    // this helper cannot round or regroup it. "1,250.5" keeps its seven characters, and only the
    // digits, the group separator and the decimal point change script.
    if (language != QLatin1String("fa"))
        return english;
    const QLocale fa(QStringLiteral("fa_IR"));
    QString out;
    for (const QChar c : english) {
        if (c.isDigit())
            out += fa.toString(c.digitValue());
        else if (c == u',')
            out += fa.groupSeparator();
        else if (c == u'.')
            out += fa.decimalPoint();
        else
            out += c;
    }
    // Characters that are neither digits nor separators, such as a minus sign, pass through
    // unchanged.
    return out;
}

// Returns the first line whose label matches exactly, colon included. A missing line gives an
// empty string, which fails the comparison because no expected figure here is empty.
QString valueOf(const RecordCard &card, const QString &label)
{
    for (const RecordCardLine &line : card.lines) {
        if (line.label == label)
            return line.value;
    }
    return {};
}
} // namespace

// Each test switches the language first and only then builds its card, controller or row, because
// labels and figures follow process-wide language settings. The _data slots give the rows, and Qt
// Test runs the slot of the same name once for each.
class TstExactFigures : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row, even a failed one, so a Persian row does not leave its number
    // format to the next. Only the default QLocale is put back; the app language stays as it was,
    // which is why each test calls useLanguage itself.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void deskCardAmount_data();
    void deskCardAmount();
    void registerRate_data();
    void registerRate();
    void railAmount_data();
    void railAmount();
    void tomanBalanceFigure_data();
    void tomanBalanceFigure();

private:
    void useLanguage(const QString &language)
    {
        // The app language and the default number locale are set one after the other, so a test
        // never reads Persian labels with English figures or the reverse.
        LocalizationScope::instance()->setLocale(language);
        QLocale::setDefault(QLocale(formattingLocale(language)));
    }
};

// (value, roundTo) -> text, once per language.
static void figureRows(const QList<std::tuple<const char *, QString, OptDigits, QString>> &rows)
{
    // The columns must be declared before any row is added, and the values streamed below must
    // keep this order and these types. Each entry becomes two rows, so a table of seven gives
    // fourteen, named like "four digits en" and "four digits fa".
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("value");
    QTest::addColumn<OptDigits>("roundTo");
    QTest::addColumn<QString>("english");
    for (const char *language : {"en", "fa"}) {
        for (const auto &[name, value, roundTo, english] : rows)
            QTest::addRow("%s %s", name, language) << QString::fromLatin1(language) << value << roundTo << english;
    }
}

void TstExactFigures::deskCardAmount_data()
{
    // roundTo is an upper limit, not a fixed width: 1250.5 with two digits stays "1,250.5" and
    // 1000 stays "1,000". Digits beyond it are rounded, so 10.125678 with three becomes "10.126".
    // With no roundTo the amount keeps the digits it has.
    figureRows({
        {"USD with two digits", QStringLiteral("1250.5"), OptDigits(2), QStringLiteral("1,250.5")},
        {"IRR with two digits", QStringLiteral("88160.25"), OptDigits(2), QStringLiteral("88,160.25")},
        {"currency digits unknown", QStringLiteral("88160.25"), OptDigits(), QStringLiteral("88,160.25")},
        {"four digits", QStringLiteral("0.1234"), OptDigits(4), QStringLiteral("0.1234")},
        {"rounded to the currency", QStringLiteral("10.125678"), OptDigits(3), QStringLiteral("10.126")},
        {"whole currency", QStringLiteral("7600"), OptDigits(0), QStringLiteral("7,600")},
        {"whole amount", QStringLiteral("1000"), OptDigits(2), QStringLiteral("1,000")},
    });
}

void TstExactFigures::deskCardAmount()
{
    QFETCH(QString, language);
    QFETCH(QString, value);
    QFETCH(OptDigits, roundTo);
    QFETCH(QString, english);
    useLanguage(language);
    const AppLocalizations &loc = AppLocalizations::of();
    DealsData deal;
    deal.currencySymbol = QStringLiteral("USD");
    deal.currencyAmount = value;
    deal.againstCurrencySymbol = QStringLiteral("IRR");
    deal.againstCurrencyAmount = value;
    // Both sides of the deal get the same value and the same digits, so one row checks both amount
    // lines; they differ only in label and symbol.
    const RecordCard card = ItemDeal::card(deal, loc, DealDigits{roundTo, roundTo});
    QCOMPARE(valueOf(card, loc.currencyAmount() + u':'), QStringLiteral("USD ") + inLocale(english, language));
    QCOMPARE(valueOf(card, loc.againstCurrencyAmount() + u':'), QStringLiteral("IRR ") + inLocale(english, language));
}

// Past eight digits the rate is rounded rather than truncated: 0.123456789 gives 0.12345679, not
// 0.12345678.
void TstExactFigures::registerRate_data()
{
    // A rate has no currency: its own digits, up to 8.
    figureRows({
        {"four digits", QStringLiteral("0.2857"), OptDigits(), QStringLiteral("0.2857")},
        {"eight digits", QStringLiteral("0.12345678"), OptDigits(), QStringLiteral("0.12345678")},
        {"cut at eight", QStringLiteral("0.123456789"), OptDigits(), QStringLiteral("0.12345679")},
        {"trailing zeros dropped", QStringLiteral("61500.50000"), OptDigits(), QStringLiteral("61,500.5")},
        {"whole rate", QStringLiteral("60000"), OptDigits(), QStringLiteral("60,000")},
    });
}

void TstExactFigures::registerRate()
{
    // roundTo is not fetched, since it is empty in every row of this table.
    QFETCH(QString, language);
    QFETCH(QString, value);
    QFETCH(QString, english);
    useLanguage(language);
    ListOfDailyTransactionsController controller;
    const std::optional<QString> shown = controller.displayRate(QVariantMap{{QStringLiteral("rate"), value}});
    // A failed QVERIFY leaves the test here, so the empty optional is never dereferenced below.
    QVERIFY(shown);
    QCOMPARE(*shown, inLocale(english, language));
    // The deal card reads a rate the same way.
    DealsData deal;
    deal.rate = value;
    // The card is built without any currency digits, so the rate line must come out right from the
    // rate alone.
    QCOMPARE(valueOf(ItemDeal::card(deal, AppLocalizations::of()), AppLocalizations::of().exchangeRate() + u':'),
             inLocale(english, language));
}

// The balance -2872020 is expected as "2,872,020": the rail's text carries no minus, and the side
// is held in the row's credit flag.
void TstExactFigures::railAmount_data()
{
    figureRows({
        {"80,600", QStringLiteral("80600"), OptDigits(2), QStringLiteral("80,600")},
        {"2,872,020", QStringLiteral("-2872020"), OptDigits(0), QStringLiteral("2,872,020")},
        {"cents", QStringLiteral("1250.75"), OptDigits(2), QStringLiteral("1,250.75")},
        {"rounded to the currency", QStringLiteral("3.14159"), OptDigits(3), QStringLiteral("3.142")},
        {"eight digits", QStringLiteral("0.00012345"), OptDigits(8), QStringLiteral("0.00012345")},
    });
}

void TstExactFigures::railAmount()
{
    QFETCH(QString, language);
    QFETCH(QString, value);
    QFETCH(OptDigits, roundTo);
    QFETCH(QString, english);
    useLanguage(language);
    BalanceRowData row;
    row.amount = value.toDouble();
    row.digits = int(roundTo.value_or(2));
    // A negative balance is a credit; zero and above are not.
    row.credit = row.amount < 0;
    QCOMPARE(row.amountText(), inLocale(english, language));
}

void TstExactFigures::tomanBalanceFigure_data()
{
    // The currency balance writes its figures whole, in the language's digits.
    QTest::addColumn<QString>("language");
    // These rows hold doubles and finished texts instead of going through figureRows, because the
    // sign and values produced by arithmetic matter here.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "en" << 1500.0 << QStringLiteral("1,500");
    QTest::newRow("fraction kept") << "en" << 88160.25 << QStringLiteral("88,160.25");
    QTest::newRow("negative fraction") << "en" << -1250.5 << QStringLiteral("-1,250.5");
    QTest::newRow("up to eight digits") << "en" << 0.123456789 << QStringLiteral("0.12345679");
    // At eight digits -0.000000001 rounds to zero, and the minus must go with it: "0", not "-0".
    QTest::newRow("a tiny negative is zero") << "en" << -0.000000001 << QStringLiteral("0");
    // In binary, 0.1 + 0.2 - 0.3 leaves about 5.6e-17 instead of 0. Negated, it is the kind of
    // remainder a sum of balances can leave.
    QTest::newRow("a sum of fractions is zero") << "en" << (0.1 + 0.2 - 0.3) * -1 << QStringLiteral("0");
    // The escapes spell 88,160.25 in Persian digits, with U+066C between the thousands and U+066B
    // as the decimal point.
    QTest::newRow("Persian, fraction kept")
        << "fa" << 88160.25 << QStringLiteral("\u06F8\u06F8\u066C\u06F1\u06F6\u06F0\u066B\u06F2\u06F5");
    QTest::newRow("Persian, a tiny negative is zero") << "fa" << -0.000000001 << QStringLiteral("\u06F0");
}

void TstExactFigures::tomanBalanceFigure()
{
    QFETCH(QString, language);
    QFETCH(double, value);
    QFETCH(QString, shown);
    useLanguage(language);
    // Eight is the most decimals shown; shorter figures are not padded, so 1500.0 gives "1,500".
    QCOMPARE(amountText(value, 8), shown);
}

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstExactFigures)
#include "tst_exact_figures.moc"
