// The font configuration and list read on a thread of their own, as the
// program starts (the configuration from before the application exists): text
// measured meanwhile on the GUI thread waits for the list and measures as it
// does once the list is read.
#include "presentation/theme/app_theme.h"
#include "presentation/theme/font_preloader.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

class TestFontPreloader : public QObject
{
    Q_OBJECT
public:
    explicit TestFontPreloader(const FontConfigPreloader *config)
        : m_config(config)
    {
    }

private slots:
    void guiThreadWaitsForTheConfigurationBeingRead();
    void textMeasuredWhileTheListIsRead_data();
    void textMeasuredWhileTheListIsRead();
    void theFacesDrawAsTheirAppName_data();
    void theFacesDrawAsTheirAppName();

private:
    const FontConfigPreloader *m_config;
};

void TestFontPreloader::guiThreadWaitsForTheConfigurationBeingRead()
{
    // Before the first text the GUI thread waits for the configuration read
    // beside it, so Qt does not read it a second time meanwhile.
    FontConfigPreloader::waitForRunning();
    QVERIFY(m_config->isRead());
    {
        // A preloader made later is the one waited for; gone, none is.
        const FontConfigPreloader later;
        FontConfigPreloader::waitForRunning();
        QVERIFY(later.isRead());
    }
    FontConfigPreloader::waitForRunning();
}

void TestFontPreloader::textMeasuredWhileTheListIsRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << QStringLiteral("en") << QStringLiteral("Norvalt");
    QTest::newRow("persian") << QStringLiteral("fa") << QStringLiteral("نوروالت");
}

void TestFontPreloader::textMeasuredWhileTheListIsRead()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    AppThemes::registerFonts();
    QFont font(AppThemes::fontFamilyFor(QLocale(language)));
    font.setPixelSize(40);
    font.setWeight(QFont::Black);

    int during = 0;
    QString familyDuring;
    {
        const FontPreloader preloader(m_config);
        during = QFontMetrics(font).horizontalAdvance(text);
        familyDuring = QFontInfo(font).family();
    }
    QVERIFY(during > 0);
    QVERIFY(!QFontDatabase::families().isEmpty());
    // A font made afresh resolves and measures the same once the list is read.
    QFont again(font.families().value(0));
    again.setPixelSize(40);
    again.setWeight(QFont::Black);
    QCOMPARE(QFontMetrics(again).horizontalAdvance(text), during);
    QCOMPARE(QFontInfo(again).family(), familyDuring);
    QVERIFY(QFontDatabase::hasFamily(familyDuring));
}

void TestFontPreloader::theFacesDrawAsTheirAppName_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("english, latin") << QStringLiteral("en") << QStringLiteral("Norvalt");
    QTest::newRow("persian, persian") << QStringLiteral("fa") << QStringLiteral("نوروالت");
    QTest::newRow("persian, latin") << QStringLiteral("fa") << QStringLiteral("Norvalt");
    QTest::newRow("english, persian") << QStringLiteral("en") << QStringLiteral("نوروالت 12");
    QTest::newRow("persian, mixed") << QStringLiteral("fa") << QStringLiteral("نوروالت Norvalt");
}

void TestFontPreloader::theFacesDrawAsTheirAppName()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    AppThemes::registerFonts();
    const QString name = AppThemes::fontFamilyFor(QLocale(language));
    QFont named(name);
    named.setPixelSize(70);
    named.setWeight(QFont::Black);

    QFont faces = named;
    faces.setFamilies(AppThemes::faceFamilies(named.families()));
    QCOMPARE(faces.families(), QFont::substitutes(name));

    QFont forText = named;
    const QStringList textFaces = AppThemes::faceFamilies(named.families(), text);
    forText.setFamilies(textFaces);
    QVERIFY(!textFaces.isEmpty());
    QCOMPARE(textFaces.first(), faces.families().first());
    QVERIFY(textFaces.size() == 1 || textFaces == faces.families());

    for (const QFont &font : {faces, forText}) {
        QCOMPARE(QFontInfo(font).family(), QFontInfo(named).family());
        QCOMPARE(QFontInfo(font).weight(), QFontInfo(named).weight());
        QCOMPARE(QFontMetrics(font).horizontalAdvance(text), QFontMetrics(named).horizontalAdvance(text));
        QCOMPARE(QFontMetrics(font).height(), QFontMetrics(named).height());
        // Drawn pixel for pixel as the app name draws it.
        QImage expected(QFontMetrics(named).horizontalAdvance(text) + 8, QFontMetrics(named).height() + 8,
                        QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QImage drawn = expected;
        for (auto [image, with] : {std::pair{&expected, named}, std::pair{&drawn, font}}) {
            QPainter painter(image);
            painter.setFont(with);
            painter.drawText(QPoint(4, 4 + QFontMetrics(with).ascent()), text);
        }
        QCOMPARE(drawn, expected);
    }
    // A family that stands for no faces stays as it is.
    QCOMPARE(AppThemes::faceFamilies({QStringLiteral("Some Family"), name}),
             QStringList{QStringLiteral("Some Family")} + QFont::substitutes(name));
}

int main(int argc, char *argv[])
{
    const FontConfigPreloader config;
    QApplication app(argc, argv);
    TestFontPreloader test(&config);
    return QTest::qExec(&test, argc, argv);
}
#include "tst_font_preloader.moc"
