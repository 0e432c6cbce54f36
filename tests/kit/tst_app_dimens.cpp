/*
 * Checks the scaled dimension table and the theme: the device type a width selects, what the base
 * values become, the font family of a locale, and the colours in palette and style sheet.
 * AppDimens keeps its current table and device type in static state, so that state is reset before
 * each test, and the scaling tests call initAppDimen before they read current(). That call logs
 * the size, and the tests announce the message beforehand because QTest fails a test whose
 * announced message does not arrive. The theme tests build an AppTheme from a locale, and one of
 * them applies it to the whole application.
 */
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

class TstAppDimens : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before each test function and before each data row, so no row sees the
    // device type chosen by the one before it.
    void init() { AppDimens::resetForTest(); }

    void baseTable()
    {
        const AppDimens base;
        // fields() lists pointers to members, and the loop over all dimensions further down
        // reaches only what is listed there. A dimension added to the list changes this count.
        QCOMPARE(int(AppDimens::fields().size()), 45);
        QCOMPARE(base.space16, 16.0);
        QCOMPARE(base.box80, 80.0);
        // The device type stays empty until initAppDimen has run.
        QVERIFY(!AppDimens::currentDeviceType.has_value());
    }

    // The expected sizes fit the floor of base times a factor per device type: 1.2 for tablet, 1.5
    // for largeTablet, 1 for largePhone, 0.95 for mediumPhone and 0.8 for smallPhone. For 16 that
    // gives 19.2, 24, 16, 15.2 and 12.8, cut to 19, 24, 16, 15 and 12.
    void scaledTable_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("device");
        QTest::addColumn<double>("space16");
        QTest::addColumn<double>("space8");
        QTest::addColumn<double>("text14");
        QTest::addColumn<double>("text12");
        QTest::addColumn<double>("line1");
        QTest::addColumn<double>("box400");
        QTest::newRow("desktop 1024") << 1024.0 << int(DeviceType::tablet) << 19.0 << 9.0 << 16.0 << 14.0 << 1.0 << 480.0;
        QTest::newRow("769") << 769.0 << int(DeviceType::tablet) << 19.0 << 9.0 << 16.0 << 14.0 << 1.0 << 480.0;
        // The device types do not grow steadily with the width. Values between two whole-number
        // limits, such as 768.5 and 480.5, and also 391, end up as largeTablet with the biggest
        // factor.
        QTest::newRow("768.5 gap") << 768.5 << int(DeviceType::largeTablet) << 24.0 << 12.0 << 21.0 << 18.0 << 1.0 << 600.0;
        QTest::newRow("481") << 481.0 << int(DeviceType::tablet) << 19.0 << 9.0 << 16.0 << 14.0 << 1.0 << 480.0;
        QTest::newRow("480.5 gap") << 480.5 << int(DeviceType::largeTablet) << 24.0 << 12.0 << 21.0 << 18.0 << 1.0 << 600.0;
        QTest::newRow("480") << 480.0 << int(DeviceType::largePhone) << 16.0 << 8.0 << 14.0 << 12.0 << 1.0 << 400.0;
        QTest::newRow("391 gap") << 391.0 << int(DeviceType::largeTablet) << 24.0 << 12.0 << 21.0 << 18.0 << 1.0 << 600.0;
        // Cutting down turns a line of 1 into 0 here, since 0.95 has no whole part.
        QTest::newRow("390") << 390.0 << int(DeviceType::mediumPhone) << 15.0 << 7.0 << 13.0 << 11.0 << 0.0 << 380.0;
        QTest::newRow("360") << 360.0 << int(DeviceType::mediumPhone) << 15.0 << 7.0 << 13.0 << 11.0 << 0.0 << 380.0;
        QTest::newRow("359") << 359.0 << int(DeviceType::smallPhone) << 12.0 << 6.0 << 11.0 << 9.0 << 0.0 << 320.0;
    }

    void scaledTable()
    {
        QFETCH(double, width);
        QFETCH(int, device);
        QFETCH(double, space16);
        QFETCH(double, space8);
        QFETCH(double, text14);
        QFETCH(double, text12);
        QFETCH(double, line1);
        QFETCH(double, box400);
        // The message has to be announced before the call that logs it. The pattern fixes only the
        // start, because the width differs from row to row.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Device Size ==========> ")));
        AppDimens::initAppDimen(QSizeF(width, 700));
        const AppDimens &d = AppDimens::current();
        QCOMPARE(int(*AppDimens::currentDeviceType), device);
        QCOMPARE(d.space16, space16);
        QCOMPARE(d.space8, space8);
        QCOMPARE(d.text14, text14);
        QCOMPARE(d.text12, text12);
        QCOMPARE(d.line1, line1);
        QCOMPARE(d.box400, box400);
    }

    void desktopColumnIsFloorOfOnePointTwo()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Device Size")));
        AppDimens::initAppDimen(QSizeF(1280, 800));
        const AppDimens base;
        for (auto field : AppDimens::fields())
            QCOMPARE(AppDimens::current().*field, std::floor(base.*field * 1.2));
        // 70 times 1.2 comes out as 84 and is kept, while 3 times 1.2 is 3.6 and falls back to 3.
        QCOMPARE(AppDimens::current().text70, 84.0);
        QCOMPARE(AppDimens::current().icon3, 3.0);
    }

    void consoleLineHasLogicalSize()
    {
        // A plain string must match the whole message, so this also fixes the number format: 1024,
        // without decimals.
        QTest::ignoreMessage(QtInfoMsg, "Device Size ==========> 1024 x 700");
        AppDimens::initAppDimen(QSizeF(1024, 700));
    }

    void windowWidthIsMeasured()
    {
        QWidget window;
        window.resize(1024, 700);
        window.show();
        QTest::ignoreMessage(QtInfoMsg, "Device Size ==========> 1024 x 700");
        AppDimens::initAppDimen(&window);
        QCOMPARE(AppDimens::current().space16, 19.0);
    }

    // The row names are only labels: the row "af" passes fa_AF, and the bare code af has a test of
    // its own below.
    void fontFamily_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("family");
        QTest::newRow("fa") << "fa" << "peydaFa";
        QTest::newRow("af") << "fa_AF" << "peydaFa";
        QTest::newRow("ps") << "ps" << "peydaFa";
        QTest::newRow("ar") << "ar" << "peydaFa";
        QTest::newRow("en") << "en" << "peydaEn";
        QTest::newRow("tr") << "tr" << "peydaEn";
        QTest::newRow("de") << "de" << "peydaEn";
    }

    void fontFamily()
    {
        QFETCH(QString, locale);
        QFETCH(QString, family);
        QCOMPARE(AppThemes::appTheme(QLocale(locale)).fontFamily, family);
    }

    void afghanLanguageCode()
    {
        // Dari's code "af" is Afrikaans to Qt; the code alone decides.
        QCOMPARE(AppThemes::fontFamilyFor(QLocale(QStringLiteral("af"))), QStringLiteral("peydaFa"));
    }

    void familiesResolveToInstalledFonts()
    {
        // The fonts are registered before the lookup. QFontInfo reports the font that was really
        // matched, not the one asked for, so where the Noto files exist the family read back is
        // Noto's own name.
        AppThemes::registerFonts();
        const QFontInfo fa(QFont(QStringLiteral("peydaFa")));
        const QFontInfo en(QFont(QStringLiteral("peydaEn")));
        QVERIFY2(!fa.family().isEmpty(), "no font for peydaFa");
        QVERIFY2(!en.family().isEmpty(), "no font for peydaEn");
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")))
            QCOMPARE(en.family(), QStringLiteral("Noto Sans"));
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf")))
            QCOMPARE(fa.family(), QStringLiteral("Noto Naskh Arabic"));
    }

    void themeColours()
    {
        const AppTheme theme = AppThemes::appTheme(QLocale(QStringLiteral("en")));
        QCOMPARE(theme.palette.color(QPalette::Window).rgba(), AppColors::pageBackground);
        QCOMPARE(theme.palette.color(QPalette::Base).rgba(), 0xFFFFFFFFu);
        QCOMPARE(theme.palette.color(QPalette::Text).rgba(), 0xFF0F172Au);
        QCOMPARE(theme.palette.color(QPalette::Button).rgba(), 0xFFFFFFFFu);
        QCOMPARE(theme.palette.color(QPalette::ButtonText).rgba(), 0xFF0F172Au);
        // The expected text is made with the same css() helper, so this checks that the colour is
        // used, not how it is written.
        QVERIFY(theme.styleSheet.contains(AppColors::css(0xFF176089)));
        QVERIFY(theme.styleSheet.contains(AppColors::css(0xFF94A3B8)));
        QVERIFY(theme.styleSheet.contains(QStringLiteral("border-radius: 12px")));
    }

    void styleSheetParsesWithoutWarnings()
    {
        // A message handler is a plain function pointer, so its lambda cannot capture; a static
        // list is reachable without that. It outlives the call and is therefore cleared first.
        static QStringList warnings;
        warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
            if (type == QtWarningMsg)
                warnings << msg;
        });
        const AppTheme theme = AppThemes::appTheme(QLocale(QStringLiteral("fa")));
        theme.applyTo(*qApp);
        // Showing a real widget and processing events makes Qt apply the rules, so warnings from
        // that step are collected too.
        QLineEdit edit;
        edit.show();
        QCoreApplication::processEvents();
        // The old handler goes back before the checks, because a failing check returns at once and
        // would leave this one installed.
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QCOMPARE(QApplication::font().family(), QStringLiteral("peydaFa"));
        // The style sheet belongs to the application and would otherwise stay in force after this
        // test.
        qApp->setStyleSheet({});
    }
};

QTEST_MAIN(TstAppDimens)
#include "tst_app_dimens.moc"
