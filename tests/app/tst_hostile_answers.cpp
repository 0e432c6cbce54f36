// Every route opened against answers a server should not give, made from the
// dev server's fixtures (hostile_answers.h): texts of 100,000 characters,
// texts that carry direction controls, figures no double shows whole, numbers
// as text, combining marks by the thousand. No page lays out more than its
// lines show (counted, not timed: a loaded machine shows slowly and still does
// the same work), and what it draws holds no figure turned round, no "inf" or
// "nan", no number longer than any figure and no direction embedding or
// override.

#include "app_routes.h"
#include "core/json/json_reply_decoder.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "drawn_text.h"
#include "hostile_answers.h"
#include "app_language.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "test_shard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QSize kWindow(1280, 800);

// The longest run of digits in a text, group and decimal marks between them
// counted as part of it.
int longestNumber(const QString &text)
{
    int longest = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit()) {
            longest = qMax(longest, ++digits);
        } else if (c != u',' && c != u'.' && c != QChar(0x066C) && c != QChar(0x066B) && c != QChar(0x2009)
                   && c != QChar(0x202F) && c != QChar(0x00A0)) {
            digits = 0;
        }
    }
    return longest;
}

// What is wrong in the runs of text the page drew; empty when nothing is.
QStringList drawnFaults(const QList<drawn_text::Run> &runs)
{
    static const QRegularExpression notFinite(QStringLiteral("\\b(inf|infinity|nan)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (const drawn_text::Run &run : runs) {
        const bool figure = std::any_of(run.text.cbegin(), run.text.cend(), [](QChar c) { return c.isDigit(); });
        if (figure && run.rightToLeft)
            faults << QStringLiteral("a figure turned round: \"%1\"").arg(run.text.left(60));
        if (notFinite.match(run.text).hasMatch())
            faults << QStringLiteral("drawn \"%1\"").arg(run.text.left(60));
        // No embedding or override of the server's reaches the screen.
        const bool control = std::any_of(run.text.cbegin(), run.text.cend(),
                                         [](QChar c) { return c >= QChar(0x202A) && c <= QChar(0x202E); });
        if (control)
            faults << QStringLiteral("a direction control drawn: \"%1\"").arg(run.text.left(60));
        // No figure of the client's has more digits than a double holds and
        // eight decimals (and no identifier on these pages is as long).
        if (const int digits = longestNumber(run.text); digits > 24)
            faults << QStringLiteral("a number of %1 digits: \"%2\"").arg(digits).arg(run.text.left(60));
    }
    faults.removeDuplicates();
    return faults;
}

// A field the user edits shows the server's text as it is, to be saved back
// as it is: what it draws is that text, not the page's.
bool isEditor(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    QWidget *owner = widget->parentWidget();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(owner); plain && plain->viewport() == widget)
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(owner); rich && rich->viewport() == widget)
        return !rich->isReadOnly();
    return false;
}

// The widgets that ask for more width than the window has, none of their
// children doing so: what pushes a page wider than its window.
QStringList widestParts(QWidget *root, int width = kWindow.width())
{
    QStringList parts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root) || widget->minimumSizeHint().width() <= width)
            continue;
        const QList<QWidget *> children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        const bool child = std::any_of(children.cbegin(), children.cend(), [root, width](QWidget *c) {
            return c->isVisibleTo(root) && c->minimumSizeHint().width() > width;
        });
        if (!child)
            parts << QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName();
    }
    parts.removeDuplicates();
    return parts;
}

// What a text costs to lay out beyond a line's worth: more characters than
// any line shows, or a cluster of more marks than any real text puts on one
// character (shaped whole, however the line is cut). Empty when it costs a line.
QString overlong(const QString &text, bool wholeLines)
{
    if (!wholeLines && text.size() > kLongestLine + 1)
        return QStringLiteral("%1 characters").arg(text.size());
    if (const int marks = longestMarkRun(text); marks > kLongestMarkRun)
        return QStringLiteral("%1 combining marks on one character").arg(marks);
    return {};
}

QString named(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()) + u'#' + object->objectName();
}

// The work a page lays out, counted where a widget lays its text out whole:
// every run it draws, every line edit's text (laid out whole at each paint),
// every label's that lays out its own, every button's, every choice of a
// combo box (measured whole for its width), every field of a few lines. Any
// other box of many lines lays out the lines it shows, however long its
// text, so only its clusters count.
QStringList overlongLayouts(QWidget *root, const QList<QPair<QWidget *, drawn_text::Run>> &runs)
{
    QStringList faults;
    const auto check = [&faults](const QObject *where, const QString &what, const QString &text, bool wholeLines) {
        if (const QString cost = overlong(text, wholeLines); !cost.isEmpty())
            faults << QStringLiteral("%1 lays out %2 (%3)").arg(what, cost, named(where));
    };
    for (const auto &[widget, run] : runs)
        check(widget, QStringLiteral("a drawn run"), run.text, false);
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root))
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            check(line, QStringLiteral("a line edit"), line->text(), false);
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            // The kit's label lays out a line's worth of a longer text; a
            // wrapped label lays out lines, as a box does.
            if (!qobject_cast<PlainLabel *>(label))
                check(label, QStringLiteral("a label"), label->text(), label->wordWrap());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            check(button, QStringLiteral("a button"), button->text(), false);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                check(combo, QStringLiteral("a choice"), combo->itemText(i), false);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
            // The kit's field of a few lines holds what its line edit holds.
            const bool field = qobject_cast<SystemTextField *>(plain->parentWidget()) != nullptr;
            check(plain, QStringLiteral("a text box"), plain->toPlainText(), !field);
        } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
            check(rich, QStringLiteral("a text box"), rich->toPlainText(), true);
        }
    }
    faults.removeDuplicates();
    return faults;
}

// Routes with no page of their own to read: the start-up's passage page, and
// the web panel, which shows the server's own pages.
bool walked(const QString &route)
{
    return route != ShellRoutes::splash && route != ShellRoutes::panelWebview;
}

// A name of markup as a server may hold it, run on to 2,000 characters:
// figures, marks and short words among its letters.
QString markupName(const QString &text)
{
    QString out;
    while (out.size() < 2000)
        out += QStringLiteral("<b style=\"color:#1a2b3c\">") + text + QStringLiteral("</b> ");
    out.truncate(2000);
    return out;
}

QJsonValue withMarkupNames(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withMarkupNames(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i] = withMarkupNames(list.at(i));
        return list;
    }
    const QString text = value.toString();
    const bool named = value.isString()
                       && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    return named ? QJsonValue(markupName(text)) : value;
}

struct Walk
{
    HostileAnswer kind;
    QString language;
};

const QList<Walk> &walks()
{
    static const QList<Walk> all{{HostileAnswer::longText, QStringLiteral("en")},
                                 {HostileAnswer::directionControls, QStringLiteral("en")},
                                 {HostileAnswer::directionControls, QStringLiteral("fa")},
                                 {HostileAnswer::outOfRange, QStringLiteral("en")},
                                 {HostileAnswer::numbersAsText, QStringLiteral("en")},
                                 {HostileAnswer::combiningMarks, QStringLiteral("en")},
                                 {HostileAnswer::combiningMarks, QStringLiteral("fa")}};
    return all;
}
} // namespace

class TstHostileAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, kWindow);
        m_root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_root));
        Utils::installSnackBarHost(&m_root);
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        m_root.resize(kWindow);
        // The closed page's objects and the heap its answers held go now (as
        // the router does shortly after a page closes), not in the next
        // page's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPixmapCache::clear();
        jsonReleaseFreedHeap();
        m_app->server.reset();
    }
    void cleanupTestCase()
    {
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        m_app.reset();
    }

    void pageShowsHostileAnswersWhole_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("language");
        const QList<RouteEntry> &pages = AppPages::pages();
        int row = 0;
        for (const Walk &walk : walks()) {
            for (const RouteEntry &page : pages) {
                if (!walked(page.name) || !inTestShard(row++))
                    continue;
                const QString name = hostileAnswerName(walk.kind) + u' ' + walk.language + u' ' + page.name;
                QTest::newRow(qPrintable(name)) << page.name << int(walk.kind) << walk.language;
            }
        }
    }

    void pageShowsHostileAnswersWhole()
    {
        QFETCH(QString, route);
        QFETCH(int, kind);
        QFETCH(QString, language);
        FakeServer &server = m_app->server;
        server.reset();
        QString error;
        QVERIFY2(server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
        server.setReplyFilter(hostileReplies(HostileAnswer(kind)));
        m_app->signIn();
        Utils::resetForTest();
        const auto shownIn = app_language::scoped(language);

        const QVariantMap arguments{{QStringLiteral("accountId"), 3101},
                                    {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")},
                                    {QStringLiteral("number"), 12}};
        QVERIFY(eventBarrier());
        QVERIFY(Router::instance().toNamed(route, arguments));
        // Settled: every request answered, the answers applied and laid out.
        for (int round = 0; round < 20; ++round) {
            QVERIFY(m_app->requestBarrier(10000));
            if (!TestApp::requestsInFlight())
                break;
        }
        QVERIFY(eventBarrier());
        // Shown: the window painted with the page as it stands.
        m_root.repaint();
        const QList<QPair<QWidget *, drawn_text::Run>> runs = drawn_text::readEach(&m_root);
        // No text pushes the page wider than its window.
        QVERIFY2(m_root.width() == kWindow.width(), qPrintable(QStringLiteral("the window grew to %1 px wide: %2")
                                                                  .arg(m_root.width())
                                                                  .arg(widestParts(&m_root).join(QStringLiteral(", ")))));
        // Nothing on it lays out more than its lines show.
        const QStringList overlong = overlongLayouts(&m_root, runs);
        QVERIFY2(overlong.isEmpty(), qPrintable(overlong.join(QStringLiteral("; "))));
        QStringList faults;
        for (const auto &[widget, run] : runs) {
            if (isEditor(widget))
                continue;
            for (const QString &fault : drawnFaults({run}))
                faults << fault + QStringLiteral(" (%1#%2)").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                                 widget->objectName());
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Every text of the answers a name of 2,000 characters of markup: the
    // window keeps the least width the program opens at, whatever the server
    // names (the cash box's name, a currency beside its totals).
    void longNamesNeverWidenTheWindow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("language");
        int row = 0;
        for (const QString &route : {OrdersRoutes::paymentOrders, OrdersRoutes::receiveOrders,
                                     OrdersRoutes::paymentOrder, OrdersRoutes::receiveOrder}) {
            for (const char *language : {"en", "fa"}) {
                if (inTestShard(row++))
                    QTest::addRow("%s %s", qPrintable(route), language) << route << QString::fromLatin1(language);
            }
        }
    }

    void longNamesNeverWidenTheWindow()
    {
        QFETCH(QString, route);
        QFETCH(QString, language);
        const QSize least(1024, 640);
        FakeServer &server = m_app->server;
        server.reset();
        QString error;
        QVERIFY2(server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
        server.setReplyFilter([](const RecordedRequest &request, FakeReply &reply) {
            if (request.path.contains(QLatin1String("/auth/")) || !reply.contentType.contains("json"))
                return;
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (document.isArray())
                reply.body = QJsonDocument(withMarkupNames(document.array()).toArray()).toJson(QJsonDocument::Compact);
            else if (document.isObject())
                reply.body = QJsonDocument(withMarkupNames(document.object()).toObject()).toJson(QJsonDocument::Compact);
        });
        m_app->signIn();
        Utils::resetForTest();
        const auto shownIn = app_language::scoped(language);
        QVERIFY(eventBarrier());
        QVERIFY(Router::instance().toNamed(route));
        for (int round = 0; round < 20; ++round) {
            QVERIFY(m_app->requestBarrier(10000));
            if (!TestApp::requestsInFlight())
                break;
        }
        QVERIFY(eventBarrier());
        // Narrowed as a user narrows the window: as far as the page lets it.
        m_root.setMinimumSize(0, 0);
        m_root.resize(least);
        QVERIFY(eventBarrier());
        m_root.repaint();
        const int minimum = m_root.minimumSizeHint().width();
        QVERIFY2(minimum <= least.width() && m_root.width() == least.width(),
                 qPrintable(QStringLiteral("the window needs %1 px, is %2 px: %3")
                                .arg(minimum)
                                .arg(m_root.width())
                                .arg(widestParts(&m_root, least.width()).join(QStringLiteral(", ")))));
    }

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

QTEST_MAIN(TstHostileAnswers)
#include "tst_hostile_answers.moc"
