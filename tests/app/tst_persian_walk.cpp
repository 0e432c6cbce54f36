// Every route opened in Persian under a Jalali profile against the dev
// server's fixtures: what a reader meets on the page (labels, fields,
// buttons, drop-downs, tabs, the headings and first rows of its lists) is in
// one digit system and one calendar. Technical identifiers (IP addresses,
// file names, URLs, codes with letters) stay as they are.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "test_shard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QHeaderView>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {
// A run of Latin script the page isolates left to right (a name, a file
// name, a device, a note as the server keeps it) is shown as written. A run
// whose only letters are currency codes ("1,250.00 USD") is a figure: its
// codes go and its digits are read.
QString withoutLatinRuns(QString text)
{
    static const QRegularExpression latinRun(
        QStringLiteral("\\x{2066}[^\\x{2066}\\x{2069}]*[A-Za-z][^\\x{2066}\\x{2069}]*\\x{2069}"));
    static const QRegularExpression currencyCode(QStringLiteral("(^|(?<=\\s))[A-Z]{3}(?=\\s|$)"));
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = latinRun.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        out += text.mid(from, run.capturedStart() - from);
        QString figure = run.captured();
        figure.replace(currencyCode, QStringLiteral(" "));
        if (!figure.contains(latinLetter))
            out += figure;
        from = run.capturedEnd();
    }
    return out + text.mid(from);
}

QString withoutDirectionMarks(QString text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

// A text a reader meets and the widget that shows it (its class and name).
struct ShownText
{
    QString text;
    QString where;
};

// Every text a reader meets on the page: labels, fields, buttons, tabs,
// drop-downs, and the headings and cells of its lists' first rows.
QList<ShownText> readableTexts(QWidget *page)
{
    QList<ShownText> texts;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page))
            continue;
        const QString where = QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName();
        const auto add = [&texts, &where](const QString &text) { texts.append(ShownText{text, where}); };
        if (auto *label = qobject_cast<QLabel *>(w)) {
            add(Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            add(edit->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(button->text());
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            add(box->currentText());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w);
                   view && view->model() && !qobject_cast<QHeaderView *>(w)) {
            const QAbstractItemModel *model = view->model();
            // Headings where the view shows them (a model's own are its column numbers).
            QHeaderView *header = nullptr;
            if (auto *tree = qobject_cast<QTreeView *>(w))
                header = tree->header();
            else if (auto *table = qobject_cast<QTableView *>(w))
                header = table->horizontalHeader();
            for (int c = 0; header && !header->isHidden() && c < model->columnCount(); ++c)
                add(model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < qMin(model->rowCount(), 20); ++r) {
                for (int c = 0; c < model->columnCount(); ++c)
                    add(model->data(model->index(r, c), Qt::DisplayRole).toString());
            }
        }
    }
    return texts;
}

// A word with a Latin digit that is no technical identifier: a Latin letter
// in it (a code, a name, a file name, a URL), a dotted run of numbers (an IP
// address) or a telephone number in its international form excuses it.
QString latinDigitWord(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression latinDigit(QStringLiteral("[0-9]"));
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z@/\\\\]"));
    static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+){2,}(:[0-9]+)?$"));
    static const QRegularExpression telephone(QStringLiteral("^\\+[0-9]+( [0-9]+)*$"));
    const QString plain = withoutDirectionMarks(withoutLatinRuns(text));
    if (telephone.match(plain.trimmed()).hasMatch())
        return {};
    for (const QString &word : plain.split(space, Qt::SkipEmptyParts)) {
        if (!word.contains(latinDigit) || word.contains(latinLetter) || dotted.match(word).hasMatch())
            continue;
        return word;
    }
    return {};
}

// A Gregorian date, in any digits: a year of 1900 to 2099 beside a month and
// a day.
bool hasGregorianDate(const QString &text)
{
    static const QRegularExpression gregorian(
        QStringLiteral("(^|[^0-9])(19|20)[0-9]{2}[-/.](0?[1-9]|1[0-2])[-/.][0-9]{1,2}($|[^0-9])"
                       "|(^|[^0-9])[0-9]{1,2}[-/.][0-9]{1,2}[-/.](19|20)[0-9]{2}($|[^0-9])"));
    // A date in a file name or a code is part of that name.
    static const QRegularExpression namedWord(QStringLiteral("\\S*[A-Za-z]\\S*"));
    const QString plain = withoutDirectionMarks(text).replace(namedWord, QStringLiteral(" "));
    return gregorian.match(CalendarPrefs::latinDigits(plain)).hasMatch();
}

// The one list of a route that stays empty by design, against any data: the
// statement searches once an account is chosen, a new journal voucher has no
// line yet. Every other list the route shows must fill.
QString emptyByDesign(const QString &route)
{
    if (route == StatementRoutes::statementPage)
        return QStringLiteral("statementList");
    if (route == JournalRoutes::journalVoucher)
        return QStringLiteral("jvLedger");
    return {};
}

// Routes with no page of figures to read: the start-up's passage pages that
// move on by themselves.
bool walked(const QString &route)
{
    return route != ShellRoutes::splash;
}
} // namespace

class TstPersianWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_app = std::make_unique<TestApp>();
        attachAppRoutes(m_root, QSize(1280, 800));
        m_root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_root));
        Utils::installSnackBarHost(&m_root);
    }
    void init()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        m_app->server.reset();
        QString error;
        QVERIFY2(m_app->server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
        m_app->signIn();
        Utils::resetForTest();
        LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QLocale::setDefault(QLocale(QStringLiteral("fa_IR")));
        m_app->plugins.settings->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), 0);
    }
    void cleanup()
    {
        sheet_test::closeAll();
        Router::instance().clear();
        m_app->plugins.settings->remove(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey));
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase()
    {
        Router::instance().clear();
        ControllerRegistry::instance().releaseAll();
        m_app.reset();
    }

    void pageReadsInOneDigitSystemAndCalendar_data()
    {
        QTest::addColumn<QString>("route");
        const QList<RouteEntry> &pages = AppPages::pages();
        for (int i = 0; i < pages.size(); ++i) {
            if (inTestShard(i) && walked(pages.at(i).name))
                QTest::newRow(qPrintable(pages.at(i).name)) << pages.at(i).name;
        }
    }

    // No Latin digit outside a technical identifier and no Gregorian date,
    // in the page's fields, labels and lists alike.
    void pageReadsInOneDigitSystemAndCalendar()
    {
        QFETCH(QString, route);
        // What a page of one record opens with: the record of the fixtures.
        const QVariantMap arguments{{QStringLiteral("accountId"), 3101},
                                    {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")}};
        QVERIFY(Router::instance().toNamed(route, arguments));
        QWidget *page = Router::instance().currentPage();
        QVERIFY(page);
        // Settled: every request answered, and every list shown with its rows,
        // so their figures are read too. A list that never fills fails here.
        QVERIFY(m_app->requestBarrier());
        const auto unfilled = [page, empty = emptyByDesign(route)] {
            QStringList names;
            for (RecordListArea *area : page->findChildren<RecordListArea *>()) {
                if (area->isVisibleTo(page) && area->tableModel() && area->tableModel()->rowCount() == 0
                    && area->objectName() != empty)
                    names << area->objectName();
            }
            return names;
        };
        QVERIFY2(QTest::qWaitFor([&unfilled] { return unfilled().isEmpty(); }, 2000),
                 qPrintable(QStringLiteral("lists without rows: ") + unfilled().join(QStringLiteral(", "))));
        QVERIFY(m_app->requestBarrier());
        page = Router::instance().currentPage();
        QVERIFY(page);
        QStringList digits;
        QStringList dates;
        for (const ShownText &shown : readableTexts(page)) {
            const QString &text = shown.text;
            if (text.trimmed().isEmpty())
                continue;
            if (const QString word = latinDigitWord(text); !word.isEmpty())
                digits << QStringLiteral("\"%1\" in \"%2\" (%3)").arg(word, text.left(60), shown.where);
            if (hasGregorianDate(text))
                dates << QStringLiteral("\"%1\" (%2)").arg(text.left(60), shown.where);
        }
        digits.removeDuplicates();
        dates.removeDuplicates();
        QVERIFY2(digits.isEmpty(), qPrintable(QStringLiteral("Latin digits: ") + digits.join(QStringLiteral("; "))));
        QVERIFY2(dates.isEmpty(), qPrintable(QStringLiteral("Gregorian dates: ") + dates.join(QStringLiteral("; "))));
    }

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

QTEST_MAIN(TstPersianWalk)
#include "tst_persian_walk.moc"
