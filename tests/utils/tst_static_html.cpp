// Print pages written for the system browser: scripts in them are removed,
// and those that slip through never run.
#include "utils/static_html.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {
// Tests StaticHtml::withoutScripts() in two ways: byte for byte against expected output, and by
// loading pages in a real web engine to see whether a script renames the title. The expected bytes
// are put together from the byte order mark, the two tags of metas() and the row's own markup, so
// a change to what the cleaner writes ahead of the content has to be made here too. The loading
// test goes through load() and evaluate(), which run the event loop until the engine answers and
// hand the outcome back as plain values.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// Compared byte for byte, so the order of the two tags and their quoting matter. The text of the
// policy is taken from StaticHtml itself.
QByteArray metas()
{
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"" + StaticHtml::policy()
        + "\"><meta charset=\"utf-8\">";
}

// A cleaned page whose first token is content of its own: the policy leads.
QByteArray cleanedPage(const QByteArray &body)
{
    return kBom + metas() + body;
}

// runJavaScript() answers through a callback, so the event loop runs here until that sets done or
// 20 seconds pass. The text given on a timeout equals neither "ran" nor "print", so a title read
// that way fails the comparison; read as a number it gives 0.
QVariant evaluate(QWebEnginePage &page, const QString &script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("<no answer>");
    return result;
}

struct Loaded
{
    QString title;          // after load and a click on every link: a script that ran renames it
    QString firstHeadChild; // the head's first element, as "meta:<http-equiv>" or its tag
};

// The title carries the outcome, failures included: a page that does not finish loading in 20
// seconds gives "<not loaded>" and an empty firstHeadChild.
Loaded load(const QByteArray &html)
{
    // Declared before the page, so that the page is destroyed first; a profile has to outlive its
    // pages.
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    // The spy has to exist before setContent(), or an early loadFinished could be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setContent(html, QStringLiteral("text/html"), QUrl(QStringLiteral("file:///print/page.html")));
    if (!loaded.wait(20000))
        return {QStringLiteral("<not loaded>"), {}};
    // Read before any link is clicked. A policy tag gives "meta:Content-Security-Policy", a
    // charset tag in its place would give "meta:", and a missing or empty head gives an empty
    // string.
    const QString first = evaluate(page, QStringLiteral(
        "(function(){ var e = document.head && document.head.firstElementChild;"
        " return !e ? '' : e.tagName === 'META' ? 'meta:' + (e.getAttribute('http-equiv') || '') : e.tagName; })()"))
                              .toString();
    // A javascript: link runs when followed; the click comes from outside
    // the page's own scripts.
    const int clicked =
        evaluate(page, QStringLiteral("var n = 0; for (const a of document.links) { a.click(); ++n; } n")).toInt();
    // Enough for scripts that run during loading. A cleaned link has lost its href and is not in
    // document.links, so clicked is 0 and the wait below is skipped.
    QString title = evaluate(page, QStringLiteral("document.title")).toString();
    if (clicked > 0) {
        // A followed link runs a moment later.
        QTest::qWaitFor([&] {
            title = evaluate(page, QStringLiteral("document.title")).toString();
            return title == QLatin1String("ran");
        }, 5000);
    }
    return {title, first};
}
} // namespace

// Qt Test runs the private slots as tests and pairs each with the _data slot of the same name, so
// the two must be renamed together.
class TestStaticHtml : public QObject
{
    Q_OBJECT
private slots:
    void policyGoesFirst_data();
    void policyGoesFirst();
    void cleans_data();
    void cleans();
    void encodings_data();
    void encodings();
    void scriptsDoNotRun_data();
    void scriptsDoNotRun();
};

// A policy in a meta tag counts only inside the head. The rows therefore fix how far the cleaner
// may copy a page's opening tags before it has to write the policy.
void TestStaticHtml::policyGoesFirst_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("before"); // what stays ahead of the policy, after the byte order mark
    QTest::addColumn<QByteArray>("after");  // what follows it
    QTest::newRow("html and head") << QByteArray("<html><head><title>t</title></head></html>")
                                   << QByteArray("<html><head>") << QByteArray("<title>t</title></head></html>");
    // Tags are written anew: names in lower case, values in double quotes. The doctype keeps its
    // spelling.
    QTest::newRow("doctype, attributes") << QByteArray("<!DOCTYPE html><html lang=fa dir='rtl'><HEAD><style>p{}</style>")
                                         << QByteArray("<!DOCTYPE html><html lang=\"fa\" dir=\"rtl\"><head>")
                                         << QByteArray("<style>p{}</style>");
    // The page's own mark is not repeated: the output has one, at the very start, and the blanks
    // after it stay.
    QTest::newRow("bom, blank, doctype") << QByteArray("\xEF\xBB\xBF \n<!doctype html><p>")
                                       << QByteArray(" \n<!doctype html>") << QByteArray("<p>");
    QTest::newRow("no head") << QByteArray("<html><body>x") << QByteArray("<html>") << QByteArray("<body>x");
    // Text opens the body, so a policy put after this late head tag would come too late. It goes
    // ahead of the text instead.
    QTest::newRow("text first") << QByteArray("x<head>") << QByteArray() << QByteArray("x<head>");
    // What is removed does not count as content: with the script gone, the doctype still leads and
    // the policy follows it. The comment in the next row is passed over likewise.
    QTest::newRow("script first") << QByteArray("<script>x()</script><!DOCTYPE html><p>")
                                  << QByteArray("<!DOCTYPE html>") << QByteArray("<p>");
    QTest::newRow("comment first") << QByteArray("<!-- x --><head><title>t</title>")
                                   << QByteArray("<head>") << QByteArray("<title>t</title>");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
}

void TestStaticHtml::policyGoesFirst()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QCOMPARE(StaticHtml::withoutScripts(html), kBom + before + metas() + after);
    // metas() takes its text from policy(), so the comparison above would pass with any policy at
    // all. The rules that matter are checked by name here.
    for (const char *rule : {"default-src 'none'", "script-src 'none'", "object-src 'none'"})
        QVERIFY2(StaticHtml::policy().contains(rule), rule);
}

// No row opens with a doctype, html or head tag, so the policy comes first in every result and the
// column can leave it out.
void TestStaticHtml::cleans_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("cleaned"); // after the policy

    // Scripts, in every spelling, are left out with their content.
    QTest::newRow("inline script") << QByteArray("<p>a</p><script>alert(1)</script><p>b</p>")
                                   << QByteArray("<p>a</p><p>b</p>");
    QTest::newRow("script by address, upper case")
        << QByteArray("<SCRIPT src=\"x.js\"></SCRIPT >b") << QByteArray("b");
    QTest::newRow("end tag spelt in the script") << QByteArray("<script>s = \"</scrip\" + \"t>\";</script>b")
                                                 << QByteArray("b");
    // Without an end tag the script reaches to the end of the input, and all of that goes.
    QTest::newRow("script never closed") << QByteArray("<p>a</p><script>alert(1)") << QByteArray("<p>a</p>");
    QTest::newRow("script in svg") << QByteArray("<svg><script>alert(1)</script></svg>")
                                   << QByteArray("<svg></svg>");
    QTest::newRow("stray end tag") << QByteArray("a</script>b") << QByteArray("ab");

    // Handlers go, whatever their quoting; the rest of the tag stays.
    QTest::newRow("onload") << QByteArray("<body onload=\"alert(1)\" class=\"x\">")
                            << QByteArray("<body class=\"x\">");
    QTest::newRow("handlers in every quoting")
        << QByteArray("<img src=a.png onerror=alert(1) ONCLICK='x()' onmouseover = \"y()\">")
        << QByteArray("<img src=\"a.png\">");
    QTest::newRow("handler after a slash") << QByteArray("<img/onerror=alert(1)>") << QByteArray("<img>");
    QTest::newRow("svg animation handler") << QByteArray("<svg><animate onbegin=alert(1) dur=\"1s\"/></svg>")
                                           << QByteArray("<svg><animate dur=\"1s\"/></svg>");

    // Values that run as script, however they are spelt.
    QTest::newRow("javascript link") << QByteArray("<a href=\"javascript:alert(1)\">x</a>")
                                     << QByteArray("<a>x</a>");
    QTest::newRow("unquoted, mixed case") << QByteArray("<a HREF=JaVaScRiPt:alert(1)>x</a>")
                                          << QByteArray("<a>x</a>");
    QTest::newRow("blank and tab inside") << QByteArray("<a href=\" java\tscript:alert(1)\">x</a>")
                                          << QByteArray("<a>x</a>");
    // References have to be decoded before the scheme is judged: this value becomes "java", a tab,
    // "script:alert(1)", and browsers ignore a tab inside an address.
    QTest::newRow("named references") << QByteArray("<a href=\"java&Tab;script&colon;alert(1)\">x</a>")
                                      << QByteArray("<a>x</a>");
    // 106 is j, hex 53 is S and 58 is the colon, which gives "javaScript:alert(1)".
    QTest::newRow("numeric references") << QByteArray("<a href=\"&#106;ava&#x53;cript&#58;alert(1)\">x</a>")
                                        << QByteArray("<a>x</a>");
    QTest::newRow("references without semicolons")
        << QByteArray("<a href=\"&#0000106&#0000097vascript:alert(1)\">x</a>") << QByteArray("<a>x</a>");
    // A browser leaves the unknown reference as text, so this is no script address to it; the
    // value is dropped all the same.
    QTest::newRow("unknown reference") << QByteArray("<a href=\"javascript&unknown;alert(1)\">x</a>")
                                       << QByteArray("<a>x</a>");
    QTest::newRow("vbscript") << QByteArray("<a href='vbscript:msgbox(1)'>x</a>") << QByteArray("<a>x</a>");
    QTest::newRow("svg link") << QByteArray("<svg><a xlink:href=\"javascript:alert(1)\"><text>x</text></a></svg>")
                              << QByteArray("<svg><a><text>x</text></a></svg>");
    // The name comes out in lower case; an HTML parser restores attributeName inside svg.
    QTest::newRow("svg set") << QByteArray("<svg><set attributeName=\"href\" to=\"javascript:alert(1)\"/></svg>")
                             << QByteArray("<svg><set attributename=\"href\"/></svg>");
    QTest::newRow("form actions") << QByteArray("<form action=\"javascript:x()\"><button formaction=javascript:y()>go</button></form>")
                                  << QByteArray("<form><button>go</button></form>");
    // Browsers keep the first of two attributes with one name. Dropping the bad first value must
    // not bring the second into force, so the first link ends with no href.
    QTest::newRow("the first of two values wins")
        << QByteArray("<a href=\"javascript:x()\" href=\"ok.html\">x</a><a href=\"ok.html\" href=\"javascript:x()\">y</a>")
        << QByteArray("<a>x</a><a href=\"ok.html\">y</a>");

    // Frames, plug-ins, a base address and a refresh.
    QTest::newRow("frame with its own page") << QByteArray("<iframe srcdoc=\"<script>alert(1)</script>\"></iframe>b")
                                             << QByteArray("b");
    // Only the tags go; the content between them is what a reader would see without the plug-in.
    QTest::newRow("plug-ins keep their fallback") << QByteArray("<object data=\"x.swf\"><embed src=\"x.swf\">fallback</object>")
                                                  << QByteArray("fallback");
    QTest::newRow("base and refresh")
        << QByteArray("<base href=\"https://elsewhere/\"><meta http-equiv=\"Refresh\" content=\"0;url=javascript:alert(1)\">b")
        << QByteArray("b");
    // The output is UTF-8 and says so in metas(); a charset left over from the page would
    // contradict it.
    QTest::newRow("page charset") << QByteArray("<meta charset=\"windows-1256\"><meta http-equiv=content-type content=\"text/html\">b")
                                  << QByteArray("b");

    // Where a browser would read the page otherwise than a plain reading.
    QTest::newRow("noscript closed inside a value")
        << QByteArray("<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>b")
        << QByteArray("<img src=\"x\">\">b");
    // Inside svg a browser parses style as ordinary markup, so the image would become an element.
    // Escaping the less-than sign keeps it text, here and in the title row below.
    QTest::newRow("style in svg") << QByteArray("<svg><style><img src=x onerror=alert(1)></style></svg>")
                                  << QByteArray("<svg><style>&lt;img src=x onerror=alert(1)></style></svg>");
    QTest::newRow("title in svg") << QByteArray("<svg><title><img src=x onerror=alert(1)></title></svg>")
                                  << QByteArray("<svg><title>&lt;img src=x onerror=alert(1)></title></svg>");
    // Values are put in double quotes, so a double quote inside one has to be escaped or it would
    // end the value early.
    QTest::newRow("quote in a value") << QByteArray("<p title='say \"hi\"' class=a>x</p>")
                                      << QByteArray("<p title=\"say &quot;hi&quot;\" class=\"a\">x</p>");
    // Attribute names holding a quote, a less-than or an equals sign are dropped with their
    // values, and so is the whole tag named "a<b".
    QTest::newRow("odd names") << QByteArray("<p \"onclick=\"x()\" a<b=1 =c=2>x</p><a<b>y")
                               << QByteArray("<p>x</p>y");
    QTest::newRow("tag cut off at the end") << QByteArray("<p>x</p><img src=x onerror=alert(1)")
                                            << QByteArray("<p>x</p>");
    QTest::newRow("comments and instructions") << QByteArray("a<!-- <script>alert(1)</script> -->b<?x y?>c<!x>d")
                                               << QByteArray("abcd");
    QTest::newRow("text less-than") << QByteArray("a < b <3 c") << QByteArray("a &lt; b &lt;3 c");
    QTest::newRow("end tag of no name") << QByteArray("a</ c>b</>c") << QByteArray("abc");
    // QByteArrayLiteral keeps the bytes after the NUL; a QByteArray built from a plain char
    // pointer would stop at "<scr".
    QTest::newRow("NUL inside a name") << QByteArrayLiteral("<scr\0ipt>alert(1)</script>b") << QByteArray("b");

    // What a printed voucher needs stays as it was.
    QTest::newRow("table, styles, Persian")
        << QByteArray("<table class=\"t\" style=\"width:100%\"><tr><td dir='rtl'>\xDB\xB1\xDB\xB2</td></tr></table>")
        << QByteArray("<table class=\"t\" style=\"width:100%\"><tr><td dir=\"rtl\">\xDB\xB1\xDB\xB2</td></tr></table>");
    // The reference in the text must come out as it went in, not escaped a second time.
    QTest::newRow("embedded image, entities, line break")
        << QByteArray("<img src=\"data:image/png;base64,AAAA\" alt=\"logo\"><br/>a &amp; b")
        << QByteArray("<img src=\"data:image/png;base64,AAAA\" alt=\"logo\"><br/>a &amp; b");
    QTest::newRow("style sheet") << QByteArray("<style>td > p { color: red }</style>")
                                 << QByteArray("<style>td > p { color: red }</style>");
    QTest::newRow("plain link") << QByteArray("<a href=\"https://example.org/a?b=1&amp;c=2\">x</a>")
                                << QByteArray("<a href=\"https://example.org/a?b=1&amp;c=2\">x</a>");
}

void TestStaticHtml::cleans()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, cleaned);
    QCOMPARE(StaticHtml::withoutScripts(html), cleanedPage(cleaned));
}

void TestStaticHtml::encodings_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("cleaned"); // after the policy, always UTF-8
    const QByteArray persian("\xDA\xAF\xD8\xB2\xD8\xA7\xD8\xB1\xD8\xB4"); // a word, in UTF-8
    QTest::newRow("UTF-8 without a mark") << "<p>" + persian + "</p>" << "<p>" + persian + "</p>";
    QTest::newRow("UTF-8 with a mark") << kBom + "<p>" + persian + "</p>" << "<p>" + persian + "</p>";
    // Little-endian UTF-16: the bytes AF 06 are U+06AF, which is DA AF in UTF-8. The literal macro
    // is needed for the NUL bytes.
    QTest::newRow("UTF-16 with a mark")
        << QByteArrayLiteral("\xFF\xFE<\0p\0>\0" "\xAF\x06" "<\0/\0p\0>\0") << QByteArray("<p>\xDA\xAF</p>");
    // One byte a letter in the code page, two in UTF-8: E1 becomes D9 84 and C7 becomes D8 A7. The
    // meta tag that named the code page is gone.
    QTest::newRow("named Arabic code page") << QByteArray("<meta charset=\"windows-1256\"><p>\xE1\xC7</p>")
                                            << QByteArray("<p>\xD9\x84\xD8\xA7</p>");
    // A tag that can be read byte by byte cannot be in UTF-16, so the name is not believed and the
    // text passes unchanged.
    QTest::newRow("UTF-16 named without a mark") << QByteArray("<meta charset=\"utf-16\"><p>a</p>")
                                                 << QByteArray("<p>a</p>");
}

void TestStaticHtml::encodings()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, cleaned);
    QCOMPARE(StaticHtml::withoutScripts(html), cleanedPage(cleaned));
}

// Every page is titled "print" and carries one script that changes this to "ran";
// scriptsDoNotRun() relies on both words.
void TestStaticHtml::scriptsDoNotRun_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("inline script") << QByteArray("<!DOCTYPE html><html><head><title>print</title>"
                                                 "<script>document.title = 'ran';</script></head><body>t</body></html>");
    QTest::newRow("onload") << QByteArray("<html><head><title>print</title></head>"
                                          "<body onload=\"document.title = 'ran'\">t</body></html>");
    QTest::newRow("no head") << QByteArray("<title>print</title><img src=x onerror=\"document.title='ran'\">");
    // void keeps the link from returning a string, which a browser would show in place of the
    // page.
    QTest::newRow("javascript link") << QByteArray("<html><head><title>print</title></head>"
                                                   "<body><a href=\"javascript:void(document.title='ran')\">go</a></body></html>");
}

void TestStaticHtml::scriptsDoNotRun()
{
    QFETCH(QByteArray, html);
    // The same page as sent runs its script: the check can fail.
    QCOMPARE(load(html).title, QStringLiteral("ran"));
    const Loaded cleaned = load(StaticHtml::withoutScripts(html));
    // "print" shows more than a script that did not run: the page loaded, answered and kept its
    // title.
    QCOMPARE(cleaned.title, QStringLiteral("print"));
    // Asks the engine's own parser where the policy ended up, which also covers the row without a
    // head tag.
    QCOMPARE(cleaned.firstHeadChild, QStringLiteral("meta:Content-Security-Policy"));
}

QTEST_MAIN(TestStaticHtml)
#include "tst_static_html.moc"
