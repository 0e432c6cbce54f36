// The countries, provinces and cities page through its route, over the fake
// server: the tabs and their counts, the cascade of the selections, adding,
// renaming and deleting place records.

#include "app_routes.h"
#include "permission_table.h"
#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/countries_cities/countries_cities_page.h"
#include "presentation/pages/system/countries_cities/place_add_sheet.h"
#include "presentation/pages/system/countries_cities/place_rename_dialog.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {
// Text that does not parse yields a null document and so an empty array. A typing error in one of
// the fixtures below therefore shows up as wrong counts in the tests, not as a parse error here.
QJsonArray rows(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

// Ids as numbers and as numeric text alike.
const QByteArray kCountries = R"([
  {"id":"7","faName":"افغانستان","enName":"Afghanistan","code":"AF"},
  {"id":8,"name":"Iran","enName":" Iran "},
  {"id":9}
])";
// Two provinces belong to country 7 and one to country 8. The parent id of 70 is text and that of
// 71 a number, so a count of two for country 7 holds only if both forms are read as the same id.
const QByteArray kProvinces = R"([
  {"id":70,"faName":"هرات","enName":"Herat","counteryId":"7"},
  {"id":"71","faName":"کابل","counteryId":7},
  {"id":80,"faName":"تهران","counteryId":8}
])";
// City 801 names country 9 but province 70, which itself belongs to country 7. It separates the
// two filters: country 7 gives 700, 701 and 710, while province 70 without a country gives 700,
// 701 and 801. Both make three, so take care when changing a row that the expected counts still
// tell the filters apart.
const QByteArray kCities = R"([
  {"id":700,"faName":"هرات","counteryId":7,"provincesId":"70"},
  {"id":701,"faName":"شیندند","counteryId":"7","provincesId":70},
  {"id":710,"faName":"کابل","counteryId":7,"provincesId":71},
  {"id":800,"faName":"تهران","counteryId":8,"provincesId":80},
  {"id":801,"faName":"جایی","counteryId":9,"provincesId":70}
])";
// These are built before main runs, so api() has to work without an application object. The
// spelling is part of the path and has to match what the page requests.
const QString kCountriesPath = api("/counteries");
const QString kProvincesPath = api("/countery-provinces");
const QString kCitiesPath = api("/countery-cities");
} // namespace

// One TestApp and one root window serve all the tests, while server routes, messages and
// permissions are set afresh in init(). A test changes routes or permissions first, then calls
// open(), acts through the widgets or the controller, and checks three things: the controller's
// state, the messages shown and the requests the fake server recorded. Input is handled
// asynchronously, so results are mostly awaited with the QTRY macros, and the absence of a request
// is mostly checked after requestBarrier().
class TstCountriesCities : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void emptyTablesShowNoRecords_data();
    void emptyTablesShowNoRecords();
    void numericTextIdsSelectFilterAndDelete();
    void provinceWithoutCountryFiltersCitiesAlone();
    void anotherCountryClearsTheProvince();
    void reloadDropsMissingSelections_data();
    void reloadDropsMissingSelections();
    void renameSendsOnlyAChange_data();
    void renameSendsOnlyAChange();
    void namelessRecordStartsEmpty();
    void emptyPersianAddKeepsOrClosesTheSheet();
    void countryIsAddedThroughTheSheet();
    void refusedDeleteKeepsTheLists();
    void createNeedsItsOwnAction();
    void deleteFollowsItsOwnRight_data();
    void deleteFollowsItsOwnRight();

private:
    CountriesCitiesPage *open();
    QStringList snacks() const;
    // Double-clicks the table row of the record with that id.
    bool tapRecord(CountriesCitiesPage *page, qint64 id);
    int rowOf(CountriesCitiesPage *page, qint64 id) const;
    void clickTab(CountriesCitiesPage *page, int tab);

    // Lives from initTestCase() to cleanupTestCase(); the tests share its server and differ only
    // in the routes they set.
    std::unique_ptr<TestApp> m_app;
    // A widget held by value is constructed together with the test object, which works because
    // QTEST_MAIN creates the application first.
    QWidget m_root;
    // Replaced before each test, so snacks() holds only the messages of the running test.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstCountriesCities::initTestCase()
{
    // Pins the default locale so that formatting does not depend on the machine running the tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    // The tests check isVisible() and send mouse events, and a widget counts as visible only when
    // its window is shown too.
    QVERIFY(QTest::qWaitForWindowExposed(&m_root));
    Utils::installSnackBarHost(&m_root);
}

void TstCountriesCities::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // createNeedsItsOwnAction() writes its own map into this shared service; without the clearing
    // it would carry over into the next test.
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", kCountriesPath, FakeReply::json(rows(kCountries)));
    m_app->server.setRoute("GET", kProvincesPath, FakeReply::json(rows(kProvinces)));
    m_app->server.setRoute("GET", kCitiesPath, FakeReply::json(rows(kCities)));
    for (const QString &path : {kCountriesPath, kProvincesPath, kCitiesPath}) {
        m_app->server.setRoute("POST", path, FakeReply::json(QJsonObject{{"id", 1}}));
        // Answers the PUT and DELETE of single records, such as /counteries/7, with success. A
        // test that wants a refusal queues its own reply for the exact path.
        m_app->server.setRoute("*", path + QStringLiteral("/*"), FakeReply::json(QJsonObject{}));
    }
}

// The order matters: open sheets go first, then the pages beneath them. Objects handed to
// deleteLater() are not destroyed by ordinary event processing outside an event loop, so the
// deferred deletes are sent explicitly and no old page lives on into the next test.
void TstCountriesCities::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstCountriesCities::cleanupTestCase()
{
    // Controllers are released while TestApp still exists, so that none of them outlives what it
    // was built on.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Goes to the page by its route and waits for the first load to end. The result is null when the
// route is refused, when another page is on top, or when loading does not finish within the
// default wait, so each caller verifies the pointer before using it.
CountriesCitiesPage *TstCountriesCities::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::countriesCities))
        return nullptr;
    auto *page = qobject_cast<CountriesCitiesPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Collects the first argument of each recorded signal, oldest first. The list is built anew on
// each call, which lets QTRY_VERIFY(snacks().contains(...)) notice a message that arrives while it
// waits.
QStringList TstCountriesCities::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Returns the row in the list's own order, which is also what rowButton() takes; the table's
// position can differ and is looked up in tapRecord(). The id goes through systemInt(), so the
// country stored as "7" is found under 7. An id that is not listed, for instance one the current
// selection filters out, gives -1.
int TstCountriesCities::rowOf(CountriesCitiesPage *page, qint64 id) const
{
    RecordCardsModel *cards = page->list()->cards();
    for (int row = 0; row < cards->rowCount(); ++row) {
        if (systemInt(page->list()->rowAt(row).value(QStringLiteral("id"))) == id)
            return row;
    }
    return -1;
}

// Selects the record with a click and opens it with the Return key. True means only that the input
// was sent, so callers still wait for the tab to change. False means the record is not listed, the
// list is not showing its table, or the table was not laid out in time.
bool TstCountriesCities::tapRecord(CountriesCitiesPage *page, qint64 id)
{
    const int row = rowOf(page, id);
    RecordListArea *list = page->list();
    if (row < 0 || !list->isShowingTable())
        return false;
    // After a change of tab the table may not have its size yet, and a click computed from
    // visualRect() would then miss the row.
    if (!QTest::qWaitFor([list] { return list->table()->isVisible() && list->table()->viewport()->height() > 40; }))
        return false;
    const QModelIndex index = list->tableModel()->indexOfSource(row);
    // visualRect() is relative to the viewport and changes with scrolling, so the row is brought
    // into view before its centre is taken.
    list->table()->scrollTo(index);
    const QPoint at = list->table()->visualRect(index).center();
    QTest::mouseClick(list->table()->viewport(), Qt::LeftButton, {}, at);
    // The click has made the row current, and the key sent to the table acts on that current row.
    QTest::keyClick(list->table(), Qt::Key_Return);
    return true;
}

// Types text key by key, any script.
void typeText(QLineEdit *line, const QString &text)
{
    // The character travels only as the event's text, with an unknown key code, because Persian
    // letters have no key of their own to send. The line edit inserts that text as if it were
    // typed.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// tabRect() is in the bar's own coordinates, which is also what mouseClick() expects. Callers wait
// for the controller's tab() afterwards.
void TstCountriesCities::clickTab(CountriesCitiesPage *page, int tab)
{
    QTabBar *bar = page->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// The hint depends on the tab and on what is still unchosen: with nothing selected, provinces ask
// for a country and cities ask for a province.
void TstCountriesCities::emptyTablesShowNoRecords_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("hint");
    const AppLocalizations &loc = AppLocalizations::of();
    QTest::newRow("countries") << 0 << loc.sysCcTapCountry();
    QTest::newRow("provinces") << 1 << loc.sysCcNeedCountry();
    QTest::newRow("cities") << 2 << loc.sysCcNeedProvince();
}

void TstCountriesCities::emptyTablesShowNoRecords()
{
    QFETCH(int, tab);
    QFETCH(QString, hint);
    // The page fetches its lists when it opens, so the empty answers have to be in place before
    // open().
    for (const QString &path : {kCountriesPath, kProvincesPath, kCitiesPath})
        m_app->server.setRoute("GET", path, FakeReply::json(QJsonArray{}));
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    QVERIFY(!page->showsErrorBody());
    clickTab(page, tab);
    QTRY_COMPARE(page->controller()->tab(), tab);
    QTRY_VERIFY(page->list()->emptyLabel()->isVisible());
    QCOMPARE(page->list()->emptyLabel()->text(), AppLocalizations::of().sysNoRecords());
    // A tab's text ends with a line break and its count. All three are checked, not just the
    // active one, since each tab shows its count at all times.
    for (int each = 0; each < 3; ++each)
        QVERIFY2(page->tabBar()->tabText(each).endsWith(QStringLiteral("\n0")), qPrintable(page->tabBar()->tabText(each)));
    QCOMPARE(page->hintLabel()->text(), hint);
    QVERIFY(!page->countryChip()->isVisible());
}

void TstCountriesCities::numericTextIdsSelectFilterAndDelete()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    CountriesCitiesController *c = page->controller();
    QTRY_VERIFY(page->list()->isShowingTable());
    QVERIFY(tapRecord(page, 7));
    QTRY_COMPARE(c->tab(), 1);
    QCOMPARE(c->selectedCountryId(), std::optional<qint64>(7));
    // Country 7 is stored as "7". Provinces 70 and 71 match it, and so do cities 700, 701 and 710,
    // whose country ids mix text and numbers.
    QCOMPARE(c->visibleProvinces().size(), 2);
    QCOMPARE(c->visibleCities().size(), 3);
    QVERIFY(page->countryChip()->isVisible());
    QCOMPARE(page->hintLabel()->text(), AppLocalizations::of().sysCcTapProvince());
    QVERIFY(page->tabBar()->tabText(1).endsWith(QStringLiteral("\n2")));

    QVERIFY(tapRecord(page, 71));
    QTRY_COMPARE(c->tab(), 2);
    QCOMPARE(c->selectedProvinceId(), std::optional<qint64>(71));
    // Of the three cities in country 7 only 710 lies in province 71.
    QCOMPARE(c->visibleCities().size(), 1);
    QCOMPARE(page->hintLabel()->text(), AppLocalizations::of().sysCcCascadeHint());

    // The province given as text is deleted under its number.
    clickTab(page, 1);
    QTRY_COMPARE(c->tab(), 1);
    const int row = rowOf(page, 71);
    QVERIFY(row >= 0);
    // The answer is arranged before the delete is requested, so that it is ready when the confirm
    // dialog opens. The shared flag turns true once the dialog has been answered.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    emit page->list()->rowButton(row, CountriesCitiesPage::deleteButton);
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("DELETE", api("/countery-provinces/71")), 1);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysCcDeleteSuccess()));
    // The deleted province was the chosen one; the country stays.
    QTRY_VERIFY(!c->selectedProvinceId());
    QCOMPARE(c->selectedCountryId(), std::optional<qint64>(7));
}

void TstCountriesCities::provinceWithoutCountryFiltersCitiesAlone()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    CountriesCitiesController *c = page->controller();
    clickTab(page, 1);
    QTRY_COMPARE(c->visibleProvinces().size(), 3);
    QVERIFY(tapRecord(page, 70));
    QTRY_COMPARE(c->tab(), 2);
    QVERIFY(!c->selectedCountryId());
    // Province 70 alone: its two cities and the one filed under another country.
    QCOMPARE(c->visibleCities().size(), 3);
    // The hint is the same as with nothing chosen, because a province alone does not settle where
    // a new city belongs: its country is still missing.
    QCOMPARE(page->hintLabel()->text(), AppLocalizations::of().sysCcNeedProvince());
    QVERIFY(page->provinceChip()->isVisible());
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysCcSelectCountryAndProvinceFirst()));
    QVERIFY(!sheet_test::isOpen<PlaceAddSheet>());
    // The operation refuses too, with a name typed.
    c->cityFaField()->setText(QStringLiteral("شهر"));
    TestApp::run(c->addCity());
    // A count of zero proves little while a request may still be on its way, so the barrier comes
    // first.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kCitiesPath), 0);
    // The chip's remove button forgets the province.
    QTest::mouseClick(page->clearProvinceButton(), Qt::LeftButton);
    QTRY_VERIFY(!c->selectedProvinceId());
    // With no selection left, all five cities are listed again.
    QCOMPARE(c->visibleCities().size(), 5);
}

// Choosing a country clears the province only if the country really changes. Going back to 7 keeps
// province 70, while 8 drops it, since 70 does not belong there.
void TstCountriesCities::anotherCountryClearsTheProvince()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    CountriesCitiesController *c = page->controller();
    QVERIFY(tapRecord(page, 7));
    QTRY_COMPARE(c->tab(), 1);
    QVERIFY(tapRecord(page, 70));
    QTRY_COMPARE(c->tab(), 2);
    // The same country again: only the tab changes.
    clickTab(page, 0);
    QTRY_COMPARE(c->tab(), 0);
    QVERIFY(tapRecord(page, 7));
    QTRY_COMPARE(c->tab(), 1);
    QCOMPARE(c->selectedProvinceId(), std::optional<qint64>(70));
    // Another one clears the province.
    clickTab(page, 0);
    QTRY_COMPARE(c->tab(), 0);
    QVERIFY(tapRecord(page, 8));
    QTRY_COMPARE(c->tab(), 1);
    QCOMPARE(c->selectedCountryId(), std::optional<qint64>(8));
    QVERIFY(!c->selectedProvinceId());
    // Only province 80 belongs to country 8.
    QCOMPARE(c->visibleProvinces().size(), 1);
}

void TstCountriesCities::reloadDropsMissingSelections_data()
{
    QTest::addColumn<bool>("countryGone");
    QTest::newRow("country gone") << true;
    QTest::newRow("province gone") << false;
}

// After a reload a selection survives only if its record is still in the lists. Losing country 7
// also drops province 70, although the server still returns that province; losing province 70
// leaves country 7 chosen.
void TstCountriesCities::reloadDropsMissingSelections()
{
    QFETCH(bool, countryGone);
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    CountriesCitiesController *c = page->controller();
    c->selectCountry(7);
    c->selectProvince(70);
    if (countryGone)
        m_app->server.setRoute("GET", kCountriesPath, FakeReply::json(rows(R"([{"id":8,"faName":"ایران"}])")));
    else
        m_app->server.setRoute("GET", kProvincesPath, FakeReply::json(rows(R"([{"id":71,"counteryId":7}])")));
    // The checks below do not wait, so they rely on run() returning only when the reload is
    // complete.
    TestApp::run(c->reload());
    QVERIFY(!c->selectedProvinceId());
    QCOMPARE(c->selectedCountryId().has_value(), !countryGone);
}

// Names are compared after trimming, so added spaces are no change. An empty Persian name stops
// the update even when the English one differs.
void TstCountriesCities::renameSendsOnlyAChange_data()
{
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("sent");
    QTest::newRow("unchanged") << " افغانستان " << "Afghanistan " << false;
    QTest::newRow("empty persian") << "  " << "Other" << false;
    QTest::newRow("english changed") << "افغانستان" << " Afghan " << true;
}

void TstCountriesCities::renameSendsOnlyAChange()
{
    QFETCH(QString, persian);
    QFETCH(QString, english);
    QFETCH(bool, sent);
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    emit page->list()->rowButton(rowOf(page, 7), CountriesCitiesPage::editButton);
    PlaceRenameDialog *dialog = sheet_test::waitFor<PlaceRenameDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->persianField()->lineEdit()->text(), QStringLiteral("افغانستان"));
    QCOMPARE(dialog->englishField()->lineEdit()->text(), QStringLiteral("Afghanistan"));
    // The dialog opens with the present names filled in, so each field is emptied before typing;
    // otherwise the new text would be added to the old.
    dialog->persianField()->lineEdit()->clear();
    typeText(dialog->persianField()->lineEdit(), persian);
    dialog->englishField()->lineEdit()->clear();
    typeText(dialog->englishField()->lineEdit(), english);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The dialog closes in all three cases, so its closing says nothing about whether a change was
    // sent.
    QTRY_VERIFY(!sheet_test::isOpen<PlaceRenameDialog>());
    // The change goes out after the dialog has closed.
    if (sent)
        QTRY_COMPARE(m_app->server.count("PUT", api("/counteries/7")), 1);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", api("/counteries/7")), sent ? 1 : 0);
    if (sent) {
        // Both names are sent though only the English one changed, and both are trimmed: " Afghan
        // " arrives as "Afghan".
        QCOMPARE(m_app->server.requests("PUT", api("/counteries/7")).last().json().toObject(),
                 (QJsonObject{{"faName", "افغانستان"}, {"enName", "Afghan"}}));
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysCcUpdateSuccess()));
    }
}

void TstCountriesCities::namelessRecordStartsEmpty()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    const int row = rowOf(page, 9);
    // The dash stands in for the missing name on the card. In the dialog it appears only as
    // placeholder text, so saving cannot store it as the name.
    QCOMPARE(page->list()->cards()->card(row).title, QStringLiteral("\u2014"));
    emit page->list()->rowButton(row, CountriesCitiesPage::editButton);
    PlaceRenameDialog *dialog = sheet_test::waitFor<PlaceRenameDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->persianField()->lineEdit()->text(), QString());
    QCOMPARE(dialog->persianField()->lineEdit()->placeholderText(), QStringLiteral("\u2014"));
    typeText(dialog->persianField()->lineEdit(), QStringLiteral("نو"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", api("/counteries/9")), 1);
    // The English name was never filled in and is still sent, as an empty string.
    QCOMPARE(m_app->server.requests("PUT", api("/counteries/9")).last().json().toObject(),
             (QJsonObject{{"faName", "نو"}, {"enName", ""}}));
}

// With no Persian name the two ways of confirming differ: the Add button leaves the sheet open,
// while Return in the English field closes it. Neither creates a country.
void TstCountriesCities::emptyPersianAddKeepsOrClosesTheSheet()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    PlaceAddSheet *sheet = sheet_test::waitFor<PlaceAddSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Add \u2014 Countries"));
    QTRY_VERIFY(sheet->persianField()->lineEdit()->hasFocus());
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(sheet->isVisible());
    sheet->englishField()->lineEdit()->setFocus();
    QTest::keyClick(sheet->englishField()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!sheet_test::isOpen<PlaceAddSheet>());
    QCOMPARE(m_app->server.count("POST", kCountriesPath), 0);
}

void TstCountriesCities::countryIsAddedThroughTheSheet()
{
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    PlaceAddSheet *sheet = sheet_test::waitFor<PlaceAddSheet>();
    QVERIFY(sheet);
    typeText(sheet->persianField()->lineEdit(), QStringLiteral(" ترکیه "));
    typeText(sheet->englishField()->lineEdit(), QStringLiteral("Turkey "));
    // Opening the page has already fetched the list, so the reload after the save is recognised by
    // a count above this one.
    const int loads = m_app->server.count("GET", kCountriesPath);
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<PlaceAddSheet>());
    QCOMPARE(m_app->server.requests("POST", kCountriesPath).last().json().toObject(),
             (QJsonObject{{"faName", "ترکیه"}, {"enName", "Turkey"}, {"isSelected", 0}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysCcCreateSuccess()));
    QTRY_VERIFY(m_app->server.count("GET", kCountriesPath) > loads);
    // The controller's fields outlive the sheet, so they have to be emptied after a save or the
    // next sheet would start with the old names.
    QCOMPARE(page->controller()->countryFaField()->text(), QString());
    QCOMPARE(page->controller()->countryEnField()->text(), QString());
}

void TstCountriesCities::refusedDeleteKeepsTheLists()
{
    // The queued reply is for this exact path and takes the place of the general success answer
    // from init().
    m_app->server.enqueue("DELETE", api("/counteries/8"), FakeReply::json(QJsonObject{{"message", "in use"}}, 409));
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    const int loads = m_app->server.count("GET", kCountriesPath);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    emit page->list()->rowButton(rowOf(page, 8), CountriesCitiesPage::deleteButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY2(snacks().contains(AppLocalizations::of().sysCcDeleteError()), qPrintable(snacks().join(u'|')));
    QCOMPARE(m_app->server.count("DELETE", api("/counteries/8")), 1);
    // A refused delete triggers no reload: the number of fetches is unchanged and the three
    // countries stay listed.
    QCOMPARE(m_app->server.count("GET", kCountriesPath), loads);
    QCOMPARE(page->controller()->countries().size(), 3);
    QVERIFY(!page->showsErrorBody());
}

void TstCountriesCities::createNeedsItsOwnAction()
{
    getIt.get<PermissionService>()->permissions = QVariantMap{
        {"countriesAndCities", QVariantMap{{"create", 1}, {"menu", 0}}}};
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    // With a name filled in, an empty field cannot be the reason why nothing is created.
    page->controller()->countryFaField()->setText(QStringLiteral("ترکیه"));
    // The gated button does nothing; the operation says why.
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    QVERIFY(!sheet_test::isOpen<PlaceAddSheet>());
    // Calls the operation directly, past the button, to show that the controller checks the
    // permission itself.
    TestApp::run(page->controller()->addCountry());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kCountriesPath), 0);
}

void TstCountriesCities::deleteFollowsItsOwnRight_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("delete refused, every other right given") << false;
    QTest::newRow("delete given, every other right refused") << true;
}

// Delete answers to its own action, never to another's.
void TstCountriesCities::deleteFollowsItsOwnRight()
{
    QFETCH(bool, given);
    // A failed QVERIFY returns from the test early. The guard still removes the installed lookup
    // then, which would otherwise rule over the following tests.
    const auto restore = qScopeGuard([] { PermissionGate::setLevelLookup({}); });
    const QString resource = QStringLiteral("countriesAndCities");
    (given ? PermissionTable::only(resource, QStringLiteral("delete"))
           : PermissionTable::allBut(resource, QStringLiteral("delete")))
        .install();
    CountriesCitiesPage *page = open();
    QVERIFY(page);
    const int row = rowOf(page, 8);
    QVERIFY(row >= 0);
    bool offered = false;
    // The card lists only the buttons on offer, so a missing right shows as a missing button, not
    // as a disabled one.
    for (const RecordCardButton &button : page->list()->cards()->card(row).buttons)
        offered = offered || button.id == CountriesCitiesPage::deleteButton;
    QCOMPARE(offered, given);

    if (given) {
        std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
        emit page->list()->rowButton(row, CountriesCitiesPage::deleteButton);
        QTRY_VERIFY(*answered);
        QTRY_COMPARE(m_app->server.count("DELETE", api("/counteries/8")), 1);
        return;
    }
    // The signal is sent although the card offers no such button. The page has to refuse by
    // itself, before any confirm dialog opens.
    emit page->list()->rowButton(row, CountriesCitiesPage::deleteButton);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("DELETE", api("/counteries/8")), 0);
}

// Creates the QApplication, then the test object, and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstCountriesCities)
#include "tst_countries_cities.moc"
