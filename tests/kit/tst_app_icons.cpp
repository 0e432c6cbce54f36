/*
 * Checks icon glyphs and the dashboard menu that shows them. The glyph tests resolve names against
 * an embedded font and compare rendered images pixel by pixel, mostly through render(). The menu
 * tests build a DashboardMenuView from sampleSections(), whose tiles all raise one counter owned
 * by the test, and watch its model, filter and grid for resets. Where typing is tested, the text
 * goes round in a circle: the search field emits it, and the test, acting as the parent, hands it
 * back through setState. Tests that measure the layout or send keys show the window first.
 */
#include "presentation/pages/shell/home/home_menu_catalog.h"
#include "presentation/pages/shell/more/about_menu_catalog.h"
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"
#include "presentation/pages/shell/profile/system_menu_catalog.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"
#include "presentation/widgets/menu/dashboard_menu_filter.h"
#include "presentation/widgets/menu/dashboard_menu_grid.h"
#include "presentation/widgets/menu/dashboard_menu_model.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"
#include "presentation/widgets/menu/dashboard_tile_delegate.h"

#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Pixels the glyph covers.
int coveredPixels(const QImage &image)
{
    // Any alpha above zero counts, so the soft edge pixels of a glyph are included.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// The lightness of the darkest pixel in rect, as seen over white.
int darkest(const QImage &image, const QRect &rect)
{
    // The variable holds the lowest lightness found so far. It starts at 255, which is also the
    // result for an empty or fully transparent area. The rectangle has to lie inside the image.
    int lightest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            // Blends the pixel with white by its alpha: black at alpha 128 gives 0 plus 127, so
            // 127, while opaque black gives 0.
            lightest = qMin(lightest, qRound(alpha * QColor(pixel).lightness() + (1 - alpha) * 255));
        }
    }
    return lightest;
}

// How far two images of the same size are apart, summed over the alpha of every pixel.
qint64 difference(const QImage &a, const QImage &b)
{
    // The bounds come from the first image alone, which is why both must have the same size.
    // Colour is ignored: the shape of a glyph lies in its alpha.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    }
    return sum;
}

// The pixel ratio is fixed at 1, so size is the image size in pixels whatever the screen.
QImage render(const QString &name, int size, QIcon::Mode mode = QIcon::Normal,
              Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    return AppIcons::icon(name, AppColors::darkText, direction).pixmap(QSize(size, size), 1.0, mode).toImage();
}

// Two sections of three tiles, with "Net worth" disabled by its fourth value. "Logout" stands
// under "Banks" without the word bank in its own title, which shows whether a filter looks at tile
// titles or at section titles. Each tap callback keeps the pointer, so the counter must outlive
// the view.
QList<DashboardMenuSection> sampleSections(int *taps)
{
    auto tap = [taps] { ++*taps; };
    return {
        DashboardMenuSection{QStringLiteral("Watch"),
                             {{QStringLiteral("Trade desk"), QStringLiteral("storefront_outlined"), tap},
                              {QStringLiteral("Balance"), QStringLiteral("account_balance_wallet_outlined"), tap},
                              {QStringLiteral("Net worth"), QStringLiteral("pie_chart_outlined"), tap, false}}},
        DashboardMenuSection{QStringLiteral("Banks"),
                             {{QStringLiteral("Bank transfer"), QStringLiteral("swap_horiz"), tap},
                              {QStringLiteral("Bank list"), QStringLiteral("account_balance_outlined"), tap},
                              {QStringLiteral("Logout"), QStringLiteral("logout"), tap, true, true}}},
    };
}
} // namespace

// QTest runs the private slots in the order declared here. A slot ending in _data is not a test
// but fills the rows for the slot of the same name.
class TstAppIcons : public QObject
{
    Q_OBJECT
private slots:
    void embeddedTableAndFaceLoad();
    void catalogueGlyphsResolve_data();
    void catalogueGlyphsResolve();
    void namesResolveByTheOutlinedRule_data();
    void namesResolveByTheOutlinedRule();
    void unknownNameDrawsNeutralGlyphAndLogsOnce();
    void tileIconRendersAtSize_data();
    void tileIconRendersAtSize();
    void iconIsSharpOnHighDensityScreens();
    void forwardAndBackMirrorInRightToLeft_data();
    void forwardAndBackMirrorInRightToLeft();
    void disabledTileIconIsLighter();
    void gridFiltersWithoutRebuilding();
    void newStateOfSameShapeUpdatesInPlace();
    void keyboardWalksAndTapsUsableTiles();
    void typingOverTheGridFiltersIt();
    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
};

void TstAppIcons::embeddedTableAndFaceLoad()
{
    // The font is looked up as a Qt resource, so this fails if the resource is not built into the
    // test program.
    QVERIFY(QFile::exists(QStringLiteral(":/kit/icons/MaterialIcons-Regular.ttf")));
    // A lower bound, not an exact count, so the table may grow without a change here.
    QVERIFY(AppIcons::tableSize() > 2000);
    QVERIFY(AppIcons::hasGlyph(QStringLiteral("home")));
}

// Gathers the icon names from the menus themselves, so a new entry whose icon has no glyph fails
// under the name of its catalogue without any change to this test.
void TstAppIcons::catalogueGlyphsResolve_data()
{
    QTest::addColumn<QString>("name");
    QSet<QString> seen;
    auto add = [&seen](const QString &catalogue, const QString &name) {
        // The catalogue is part of the tag. An icon used twice in one menu gives one row, while
        // the same icon in two menus gives two, so a failure names the menu at fault.
        const QString tag = catalogue + QStringLiteral(": ") + name;
        if (seen.contains(tag))
            return;
        seen.insert(tag);
        QTest::newRow(qPrintable(tag)) << name;
    };
    for (const HomeMenuSection &section : HomeMenuCatalog::allSections()) {
        for (const HomeMenuItem &item : section.items)
            add(QStringLiteral("home"), item.icon);
    }
    for (const SystemMenuSection &section : SystemMenuCatalog::allSections()) {
        for (const SystemMenuItem &item : section.items)
            add(QStringLiteral("system"), item.icon);
    }
    for (const AboutMenuSection &section : AboutMenuCatalog::sections()) {
        for (const AboutMenuItem &item : section.items)
            add(QStringLiteral("about"), item.icon);
    }
    for (const QList<OpsHubAction> &hub : {OpsHubPage::cashChequeActions(), OpsHubPage::bankOperationsActions(),
                                           OpsHubPage::receivePaymentOrdersActions()}) {
        for (const OpsHubAction &action : hub)
            add(QStringLiteral("hub"), action.icon);
    }
    for (const char *glyph : CustomBottomNav::kGlyphs)
        add(QStringLiteral("bottom bar"), QString::fromLatin1(glyph));
    // The aliased names are checked as well, so an alias that leads to no glyph shows up here even
    // if no menu uses it.
    for (const QString &name : AppIcons::aliasedNames())
        add(QStringLiteral("alias"), name);
}

void TstAppIcons::catalogueGlyphsResolve()
{
    QFETCH(QString, name);
    QVERIFY2(AppIcons::hasGlyph(name), qPrintable(name));
}

// The rows fix the order of preference. A name the font has is kept, as with
// insert_chart_outlined; info_outlined becomes info_outline and not plain info;
// storefront_outlined ends at storefront. For contract_outlined the suffix and the newer name are
// handled together, giving description.
void TstAppIcons::namesResolveByTheOutlinedRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("plain") << "swap_horiz" << "swap_horiz";
    QTest::newRow("outlined falls back to filled") << "storefront_outlined" << "storefront";
    QTest::newRow("outlined glyph of the face") << "insert_chart_outlined" << "insert_chart_outlined";
    QTest::newRow("outline spelling of the face") << "info_outlined" << "info_outline";
    QTest::newRow("newer name") << "person_cancel" << "person_off";
    QTest::newRow("newer name, outlined") << "contract_outlined" << "description";
    // An unknown name resolves to an empty string, with or without the suffix.
    QTest::newRow("unknown") << "no_such_glyph" << "";
    QTest::newRow("unknown, outlined") << "no_such_glyph_outlined" << "";
}

void TstAppIcons::namesResolveByTheOutlinedRule()
{
    QFETCH(QString, name);
    QFETCH(QString, resolved);
    QCOMPARE(AppIcons::resolve(name).resolvedName, resolved);
    // hasGlyph must agree with resolve: true exactly when the resolved name is not empty.
    QCOMPARE(AppIcons::hasGlyph(name), !resolved.isEmpty());
}

void TstAppIcons::unknownNameDrawsNeutralGlyphAndLogsOnce()
{
    // The warning comes once per name, so this name must not be drawn earlier in the same run, or
    // the announced message would never arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown icon name.*zz_missing_glyph")));
    const QImage first = render(QStringLiteral("zz_missing_glyph"), 24);
    // From here on a warning with this name fails the test, which is how the second drawing is
    // shown to be silent.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("zz_missing_glyph")));
    const QImage again = render(QStringLiteral("zz_missing_glyph"), 24);
    QCOMPARE(again, first);
    // The image must equal that of the fallback name, and below it must not be blank, since two
    // empty images would also be equal.
    QCOMPARE(first, render(AppIcons::fallbackName(), 24));
    QVERIFY(coveredPixels(first) > 0);
}

void TstAppIcons::tileIconRendersAtSize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("24 px") << 24;
    QTest::newRow("48 px") << 48;
}

void TstAppIcons::tileIconRendersAtSize()
{
    QFETCH(int, size);
    // The sample is whatever tile comes first in the home catalogue, so the next check fails when
    // the catalogue is reordered.
    const HomeMenuItem tile = HomeMenuCatalog::allSections().first().items.first();
    QCOMPARE(tile.icon, QStringLiteral("storefront_outlined"));
    const QImage shop = render(tile.icon, size);
    const QImage swap = render(QStringLiteral("swap_horiz"), size);
    QCOMPARE(shop.size(), QSize(size, size));
    // A real glyph covers a good part of its box, not a dot or the whole square.
    const int area = size * size;
    // At 24 px the area is 576, so between 58 and 517 pixels must be covered; at 48 px it is 2304,
    // with 231 to 2072.
    QVERIFY2(coveredPixels(shop) > area / 10 && coveredPixels(shop) < area * 9 / 10,
             qPrintable(QString::number(coveredPixels(shop))));
    QVERIFY(coveredPixels(swap) > area / 10);
    QVERIFY(shop != swap);
}

void TstAppIcons::iconIsSharpOnHighDensityScreens()
{
    // 24 logical pixels at a ratio of 2 make an image of 48 by 48 pixels.
    const QPixmap pixmap = AppIcons::icon(QStringLiteral("apps")).pixmap(QSize(24, 24), 2.0);
    QCOMPARE(pixmap.size(), QSize(48, 48));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    // Drawn at 48 device pixels, not a 24 px glyph scaled up.
    QImage drawn = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The ratio and the format are brought in line with the reference image, so that the
    // comparison is about pixels alone.
    drawn.setDevicePixelRatio(1.0);
    QCOMPARE(drawn, render(QStringLiteral("apps"), 48).convertToFormat(QImage::Format_ARGB32));
}

void TstAppIcons::forwardAndBackMirrorInRightToLeft_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("mirrors");
    QTest::newRow("back arrow") << "arrow_back" << true;
    QTest::newRow("forward chevron") << "chevron_right" << true;
    QTest::newRow("swap") << "call_received" << false;
}

void TstAppIcons::forwardAndBackMirrorInRightToLeft()
{
    QFETCH(QString, name);
    QFETCH(bool, mirrors);
    // The resolved entry itself carries the mirroring flag; the images below show that drawing
    // obeys it.
    QCOMPARE(AppIcons::resolve(name).mirrorsInRightToLeft, mirrors);
    const QImage ltr = render(name, 48, QIcon::Normal, Qt::LeftToRight);
    const QImage rtl = render(name, 48, QIcon::Normal, Qt::RightToLeft);
    const QImage flipped = ltr.mirrored(true, false);
    // The distance between the glyph and its own mirror image is the yardstick for the test. If it
    // were zero, a mirrored drawing could not be told from an unmirrored one.
    const qint64 asymmetry = difference(ltr, flipped);
    QVERIFY2(asymmetry > 0, "the glyph is not its own mirror image");
    // A mirrored glyph may differ slightly from a flipped image along its soft edges, so a
    // distance below a tenth of the yardstick passes: with 5000, 499 is accepted and 500 is not. A
    // glyph that does not mirror must match exactly.
    if (mirrors)
        QVERIFY2(difference(rtl, flipped) * 10 < asymmetry,
                 qPrintable(QStringLiteral("%1 of %2").arg(difference(rtl, flipped)).arg(asymmetry)));
    else
        QCOMPARE(rtl, ltr);

    // Without a direction of its own the icon follows the application's.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage followed = render(name, 48);
    // The direction is shared by the whole application, so it is put back before the check, which
    // returns at once on failure.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(followed, rtl);
}

void TstAppIcons::disabledTileIconIsLighter()
{
    // The icon alone: the disabled mode draws the glyph at 45 %.
    const QImage normal = render(QStringLiteral("storefront_outlined"), 24);
    const QImage disabled = render(QStringLiteral("storefront_outlined"), 24, QIcon::Disabled);
    // The strongest alpha of each image is compared, so thin edge pixels have no influence.
    int normalAlpha = 0;
    int disabledAlpha = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            normalAlpha = qMax(normalAlpha, qAlpha(normal.pixel(x, y)));
            disabledAlpha = qMax(disabledAlpha, qAlpha(disabled.pixel(x, y)));
        }
    }
    QCOMPARE(normalAlpha, 255);
    // 45 % of 255 is about 115, which leaves a small margin below 130.
    QVERIFY2(disabledAlpha < 130, qPrintable(QString::number(disabledAlpha)));

    // On screen: a dimmed tile's icon is lighter than a usable one's.
    int taps = 0;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"), {}, QString(), QStringLiteral("None"));
    view.resize(600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    DashboardMenuGrid *grid = view.grid();
    const QImage shot = view.grab().toImage();
    // Finds the icon of a tile within the grabbed picture. visualRect is relative to the grid's
    // viewport while the picture covers the whole view, hence the final shift. The inset cuts half
    // the difference between box and icon from each side, so the rest of the box is not measured.
    auto iconArea = [&](const QString &title) {
        const QModelIndex index = view.tileIndex(title);
        const QRect box = DashboardTileDelegate::iconBoxRect(grid->visualRect(index), grid->font(), title);
        const int inset = (DashboardTileDelegate::kIconBox - DashboardTileDelegate::kIconSize) / 2;
        return box.adjusted(inset, inset, -inset, -inset).translated(grid->viewport()->mapTo(&view, QPoint(0, 0)));
    };
    const int usable = darkest(shot, iconArea(QStringLiteral("Trade desk")));
    const int dimmed = darkest(shot, iconArea(QStringLiteral("Net worth")));
    QVERIFY2(usable < 80, qPrintable(QString::number(usable)));
    // A higher value means lighter. With 40 for the usable tile, the dimmed one must come out
    // above 100.
    QVERIFY2(dimmed > usable + 60, qPrintable(QStringLiteral("%1 %2").arg(usable).arg(dimmed)));
}

void TstAppIcons::gridFiltersWithoutRebuilding()
{
    int taps = 0;
    QString stored;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"),
                           [&stored](const QString &text) { stored = text; }, QString(), QStringLiteral("None"));
    view.resize(600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    DashboardMenuGrid *grid = view.grid();
    DashboardMenuModel *model = view.model();
    DashboardMenuFilter *filter = view.filterModel();
    // Both models are watched, because the filter could reset on its own while the source model
    // stays as it is.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy filterResets(filter, &QAbstractItemModel::modelReset);
    // The top-level rows are sections, so this counts 2, while the grid counts the 6 tiles inside
    // them.
    QCOMPARE(filter->rowCount(), 2);
    QCOMPARE(grid->tileIndexes().size(), 6);

    // The parent stores each text and hands it back, as the tabs do.
    QObject::connect(view.searchField(), &QLineEdit::textEdited, &view,
                     [&view, &taps](const QString &text) { view.setState(sampleSections(&taps), text); });
    // Each letter emits textEdited and so calls setState, which makes four rounds for this word.
    // The pointers and reset counts checked below cover all of them.
    QTest::keyClicks(view.searchField(), QStringLiteral("bank"));
    QCOMPARE(stored, QStringLiteral("bank"));
    QCOMPARE(view.grid(), grid);
    QCOMPARE(view.model(), model);
    QCOMPARE(grid->model(), filter);
    // No title under "Watch" contains the word, so the section goes away together with its tiles.
    // "Banks" keeps two of three, because "Logout" does not match.
    QCOMPARE(filter->rowCount(), 1);
    QCOMPARE(view.shownTitles(), (QStringList{"Bank transfer", "Bank list"}));
    QCOMPARE(grid->tileIndexes().size(), 2);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(filterResets.size(), 0);
    // The grid lays out what is left: the first tile moved up under its section.
    QVERIFY(grid->visualRect(view.tileIndex(QStringLiteral("Bank transfer"))).top() < 80);

    // The letters are added to the text already there, so the search is now "bankzz" and nothing
    // matches.
    QTest::keyClicks(view.searchField(), QStringLiteral("zz"));
    QVERIFY(view.noMatchLabel()->isVisible());
    QCOMPARE(filter->rowCount(), 0);
    // Clearing brings both sections back through the filter, again without a reset of the model.
    view.clearAction()->trigger();
    QCOMPARE(filter->rowCount(), 2);
    QVERIFY(grid->isVisible());
    QCOMPARE(view.grid(), grid);
    QCOMPARE(resets.size(), 0);
}

void TstAppIcons::newStateOfSameShapeUpdatesInPlace()
{
    int taps = 0;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"), {}, QString(), QStringLiteral("None"));
    // The spies are attached after construction, so the first filling of the model is not counted.
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(view.model(), &QAbstractItemModel::dataChanged);
    // The sections are built afresh, with new tap callbacks, yet equal contents must send neither
    // a reset nor a change.
    view.setState(sampleSections(&taps), QString());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 0);

    QList<DashboardMenuSection> dimmed = sampleSections(&taps);
    // One tile differs while the sections and tile counts stay the same, so a single dataChanged
    // is enough and the grid keeps its indexes.
    dimmed[0].items[0].enabled = false;
    view.setState(dimmed, QString());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!view.tileIndex(QStringLiteral("Trade desk")).flags().testFlag(Qt::ItemIsEnabled));

    // Removing "Logout" changes the shape, and that does lead to a reset. Five tiles are left, the
    // two disabled ones included.
    dimmed[1].items.removeLast();
    view.setState(dimmed, QString());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(view.shownItems().size(), 5);
}

void TstAppIcons::keyboardWalksAndTapsUsableTiles()
{
    int taps = 0;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"), {}, QString(), QStringLiteral("None"));
    view.resize(600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Focus and Tab handling depend on the active window, so being visible is not enough for this
    // test.
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.searchField()->setFocus();
    DashboardMenuGrid *grid = view.grid();
    auto currentTitle = [grid] { return grid->currentIndex().data().toString(); };

    // Tab moves from the search field into the grid, which makes its first usable tile the current
    // one.
    QTest::keyClick(view.searchField(), Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    QCOMPARE(currentTitle(), QStringLiteral("Trade desk"));
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(currentTitle(), QStringLiteral("Balance"));
    // The dimmed "Net worth" is passed over.
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(currentTitle(), QStringLiteral("Bank transfer"));
    // At this width the grid has two columns: "Trade desk" and "Balance" above "Net worth", then
    // "Bank transfer" and "Bank list" above "Logout". Going up from "Bank transfer" meets the
    // disabled "Net worth" first and passes on to "Trade desk".
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(currentTitle(), QStringLiteral("Trade desk"));
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(currentTitle(), QStringLiteral("Balance"));
    // The second row of "Watch" has no tile in the right column, so Down from "Balance" lands on
    // "Bank list" in the next section.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(currentTitle(), QStringLiteral("Bank list"));
    // Return and Space both tap the current tile, hence the count of two.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(taps, 2);
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(currentTitle(), QStringLiteral("Logout"));
    // Tab after the last tile leaves the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(!grid->hasFocus());
}

void TstAppIcons::typingOverTheGridFiltersIt()
{
    int taps = 0;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"), {}, QString(), QStringLiteral("None"));
    // The parent stores each text and hands it back, as the tabs do.
    QObject::connect(view.searchField(), &QLineEdit::textEdited, &view,
                     [&view, &taps](const QString &text) { view.setState(sampleSections(&taps), text); });
    view.resize(600, 900);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    DashboardMenuGrid *grid = view.grid();
    // Focus is given with the Tab reason, as if it came from the keyboard, and the grid answers by
    // choosing its first usable tile.
    grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("Trade desk"));

    // Letters typed over the grid land in the search field and filter.
    QTest::keyClicks(grid, QStringLiteral("list"));
    QVERIFY(view.searchField()->hasFocus());
    QCOMPARE(view.searchField()->text(), QStringLiteral("list"));
    QCOMPARE(view.shownTitles(), (QStringList{"Bank list"}));
    // Down goes back to the entries left; Enter taps the one there.
    QTest::keyClick(view.searchField(), Qt::Key_Down);
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("Bank list"));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(taps, 1);
    // Backspace edits the search too; a shortcut with Ctrl stays with the grid.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(view.searchField()->text(), QStringLiteral("lis"));
    // Backspace moved the focus away, so it is returned to the grid before the shortcut is tried.
    // Had Ctrl+C been taken for typing, the field would have gained a letter.
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(grid->hasFocus());
    QCOMPARE(view.searchField()->text(), QStringLiteral("lis"));
}

void TstAppIcons::columnsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("narrow") << 300 << 1;
    QTest::newRow("sheet") << 600 << 2;
    QTest::newRow("small window") << 860 << 3;
    QTest::newRow("wide window") << 1180 << 5;
    // The expected value is the cap itself, so a change of kMaxColumns carries over as long as
    // 2400 has room for that many columns.
    QTest::newRow("very wide") << 2400 << DashboardMenuGrid::kMaxColumns;
}

void TstAppIcons::columnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    int taps = 0;
    DashboardMenuView view(sampleSections(&taps), QStringLiteral("Search"), {}, QString(), QStringLiteral("None"));
    view.resize(width, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    DashboardMenuGrid *grid = view.grid();
    QCOMPARE(grid->columnCount(), columns);
    // Compact entries, one line of text each here.
    const QRect first = grid->visualRect(view.tileIndex(QStringLiteral("Trade desk")));
    QVERIFY2(first.height() <= 52, qPrintable(QString::number(first.height())));
    // Columns are never narrower than the minimum, with one exception: a single column takes
    // whatever width there is, however small.
    QVERIFY(first.width() >= grid->minimumColumnWidth() || columns == 1);
}

QTEST_MAIN(TstAppIcons)
#include "tst_app_icons.moc"
