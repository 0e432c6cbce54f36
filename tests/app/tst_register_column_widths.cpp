// Every table of records on every route (the registers, reports and lists),
// in English and Persian at 1024x640 and 1280x800 in the program's own look,
// against the dev server's fixtures: a figure, a date or a code reads whole; a
// text of words shows at least a dozen characters before it is cut (the rest
// in its tool tip); a heading is never clipped: it wraps at its words, each
// word within its column and every line within the header.

#include "app_language.h"
#include "app_routes.h"
#include "dev_fixtures_window.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "test_shard.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

namespace {
// The cells' and headings' inset on each side, as the table draws them.
constexpr int kInset = 6;
// What a text of words shows at least before it is cut.
constexpr int kFloorCharacters = 12;

QString withoutDirectionMarks(QString text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A code: one run without spaces that is an address, a login or a currency
// ("sara@example.com", "ali.r", "USD").
bool isCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^(\\S*[@._/:#]\\S*|[A-Z]{2,4})$"));
    return code.match(text).hasMatch();
}

// Words alone: letters, no digit, not a code.
bool isWords(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) && !hasDigit(text)
        && !isCode(text);
}

// The start-up's passage pages move on by themselves.
bool walked(const QString &route)
{
    return route != ShellRoutes::splash;
}
} // namespace

class TstRegisterColumnWidths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        AppThemes::registerFonts();
        QVERIFY(m_window.open(QSize(1280, 800)));
    }
    void init()
    {
        const QString error = m_window.reset();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanup()
    {
        m_window.cleanup();
        ControllerRegistry::instance().releaseAll();
    }
    void cleanupTestCase() { m_window.close(); }

    void everyColumnReadsAtItsNeed_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("window");
        const QList<RouteEntry> &pages = AppPages::pages();
        int row = 0;
        for (const RouteEntry &entry : pages) {
            if (!walked(entry.name))
                continue;
            for (const char *language : {"en", "fa"}) {
                for (const QSize window : {QSize(1024, 640), QSize(1280, 800)}) {
                    if (inTestShard(row++))
                        QTest::addRow("%s %s %dx%d", qPrintable(entry.name), language, window.width(), window.height())
                            << entry.name << QString::fromLatin1(language) << window;
                }
            }
        }
    }
    void everyColumnReadsAtItsNeed()
    {
        QFETCH(QString, route);
        QFETCH(QString, language);
        QFETCH(QSize, window);
        app_language::show(language);
        AppThemes::appTheme(QLocale(language)).applyTo(*qApp);
        m_window.root().resize(window);
        // What a page of one record opens with: the record of the fixtures.
        const QVariantMap arguments{{QStringLiteral("accountId"), 3101},
                                    {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")}};
        QVERIFY(Router::instance().toNamed(route, arguments));
        // Settled: every answer applied, each answer's next request too.
        for (int settled = 0; settled < 2; ++settled) {
            QVERIFY(m_window.app().requestBarrier());
            QVERIFY(QTest::qWaitFor([] { return !TestApp::requestsInFlight(); }, 8000));
            QCoreApplication::processEvents();
        }
        QWidget *page = Router::instance().currentPage();
        QVERIFY(page);
        QList<RecordListArea *> shown;
        for (RecordListArea *area : page->findChildren<RecordListArea *>()) {
            if (area->isVisibleTo(page) && area->isShowingTable() && area->tableModel()->rowCount() > 0)
                shown << area;
        }
        if (shown.isEmpty())
            QSKIP("no table of records on this route");
        QStringList faults;
        for (RecordListArea *area : shown) {
            faults << cutCells(area);
            faults << clippedHeadings(area);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
    }

private:
    // The cells in view that read less than they must: a figure, a date or a
    // code not whole, a text of words cut short of a dozen characters.
    static QStringList cutCells(RecordListArea *area)
    {
        QTreeView *table = area->table();
        QAbstractItemModel *model = table->model();
        QFont boldFont = table->font();
        boldFont.setBold(true);
        const QString separator = itemSeparator();
        QList<QModelIndex> rows;
        for (QModelIndex row = table->indexAt(QPoint(table->viewport()->width() / 2, 1)); row.isValid();
             row = table->indexBelow(row)) {
            if (table->visualRect(row).top() >= table->viewport()->height())
                break;
            rows << row;
        }
        // A column of words: some of its texts are words alone; a number in
        // one of them ("Deposit slip 4471") does not make it a figure.
        QList<bool> wordsColumn(model->columnCount(), false);
        for (const QModelIndex &row : rows) {
            for (int c = 0; c < model->columnCount(); ++c)
                wordsColumn[c] = wordsColumn.at(c)
                    || isWords(withoutDirectionMarks(row.siblingAtColumn(c).data().toString()).trimmed());
        }
        QStringList cut;
        for (const QModelIndex &row : rows) {
            // A group's row is bold; its title beside the group's mark is fitted apart.
            const bool group = area->tableModel()->isGroupRow(row);
            for (int c = group ? 1 : 0; c < model->columnCount(); ++c) {
                if (table->header()->isSectionHidden(c))
                    continue;
                QString text = row.siblingAtColumn(c).data().toString();
                text.replace(u'\n', QChar::LineSeparator);
                const QString plain = withoutDirectionMarks(text).trimmed();
                if (plain.isEmpty())
                    continue;
                const QFont face = faceForText(group ? boldFont : table->font(), text);
                const QFontMetrics metrics(face);
                const int room = table->visualRect(row.siblingAtColumn(c)).width() - 2 * kInset;
                const QString shownText = withoutDirectionMarks(metrics.elidedText(text, Qt::ElideRight, room));
                if (shownText.trimmed() == plain)
                    continue;
                const QString heading = model->headerData(c, Qt::Horizontal).toString();
                const QString where = QStringLiteral("%1: \"%2\" as \"%3\"").arg(heading, plain, shownText);
                if (wordsColumn.at(c)) {
                    // The ellipsis aside.
                    if (shownText.size() - 1 < kFloorCharacters)
                        cut << where;
                    continue;
                }
                // Names after a record's figures ("date \u00B7 account") may give way; the figures not.
                const qsizetype at = plain.indexOf(separator);
                const QString rest = at < 0 ? QString() : plain.mid(at + separator.size());
                if (at >= 0 && !hasDigit(rest) && shownText.startsWith(plain.left(at + separator.size())))
                    continue;
                cut << where;
            }
        }
        return cut;
    }

    // Headings cut: a word wider than its column, or more lines than the
    // header holds.
    static QStringList clippedHeadings(RecordListArea *area)
    {
        QTreeView *table = area->table();
        QHeaderView *header = table->header();
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        QStringList clipped;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString heading = table->model()->headerData(c, Qt::Horizontal).toString();
            if (heading.trimmed().isEmpty())
                continue;
            const int room = header->sectionSize(c) - 2 * kInset;
            int widest = 0;
            for (const QString &word : heading.split(u' ', Qt::SkipEmptyParts))
                widest = qMax(widest, metrics.horizontalAdvance(word));
            const int height = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, heading).height();
            if (widest > room || height > header->height())
                clipped << QStringLiteral("heading \"%1\": %2 px of words and %3 px of lines in %4x%5")
                               .arg(heading)
                               .arg(widest)
                               .arg(height)
                               .arg(room)
                               .arg(header->height());
        }
        return clipped;
    }

    ProgramLookWindow m_window;
};

QTEST_MAIN(TstRegisterColumnWidths)
#include "tst_register_column_widths.moc"
