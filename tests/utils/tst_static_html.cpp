// Print pages written for the system browser: scripts in them never run.
#include "utils/static_html.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {
// The page's title once loaded: a script that ran renames it.
QString titleAfterLoad(const QByteArray &html)
{
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setContent(html, QStringLiteral("text/html"), QUrl(QStringLiteral("file:///print/page.html")));
    if (!loaded.wait(20000))
        return QStringLiteral("<not loaded>");
    QString title;
    bool done = false;
    page.runJavaScript(QStringLiteral("document.title"), [&](const QVariant &v) {
        title = v.toString();
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 20000);
    return title;
}
} // namespace

class TestStaticHtml : public QObject
{
    Q_OBJECT
private slots:
    void policyGoesFirst_data();
    void policyGoesFirst();
    void scriptsDoNotRun_data();
    void scriptsDoNotRun();
};

void TestStaticHtml::policyGoesFirst_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("before"); // what stays ahead of the policy
    QTest::newRow("plain") << QByteArray("<html><head><script>x()</script></head></html>") << QByteArray();
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE html><html>") << QByteArray("<!DOCTYPE html>");
    QTest::newRow("bom, blank, doctype") << QByteArray("\xEF\xBB\xBF \n<!doctype html><p>")
                                       << QByteArray("\xEF\xBB\xBF \n<!doctype html>");
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF<p>") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("script first") << QByteArray("<script>x()</script><!DOCTYPE html>") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestStaticHtml::policyGoesFirst()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, before);
    const QByteArray out = StaticHtml::withoutScripts(html);
    QVERIFY(out.startsWith(before + "<meta http-equiv=\"Content-Security-Policy\""));
    // The page itself is kept byte for byte.
    QVERIFY(out.endsWith(html.mid(before.size())));
    QVERIFY(StaticHtml::policy().contains("default-src 'none'"));
}

void TestStaticHtml::scriptsDoNotRun_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("inline script") << QByteArray("<!DOCTYPE html><html><head><title>print</title>"
                                                 "<script>document.title = 'ran';</script></head><body>t</body></html>");
    QTest::newRow("event handler") << QByteArray("<html><head><title>print</title></head>"
                                                 "<body onload=\"document.title = 'ran'\">t</body></html>");
    QTest::newRow("no head") << QByteArray("<title>print</title><img src=x onerror=\"document.title='ran'\">");
}

void TestStaticHtml::scriptsDoNotRun()
{
    QFETCH(QByteArray, html);
    // The same page without the policy runs its script: the check can fail.
    QCOMPARE(titleAfterLoad(html), QStringLiteral("ran"));
    QCOMPARE(titleAfterLoad(StaticHtml::withoutScripts(html)), QStringLiteral("print"));
}

QTEST_MAIN(TestStaticHtml)
#include "tst_static_html.moc"
