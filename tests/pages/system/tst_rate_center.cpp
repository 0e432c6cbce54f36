// The rate center through its route, over the fake server: the load order,
// the options and the interval rule, adding a mapping, the row editor and its
// untouched fields, deleting and fetching rates now, and the figures' format.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_edit_sheet.h"
#include "presentation/pages/system/rate_center/rate_center_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Text that does not parse gives an empty object and no error, so a slip in one of the literals
// below shows up only as missing data in a test.
QJsonValue json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Ids come in three forms: a number, a number as text, and text that is no number. loadsInOrder()
// expects the ids 1 and 5 from these rows, so "5" is read as a number and the "x" row is left out.
const QByteArray kCurrencyRows = R"([
  {"id":1,"name":"Dollar","symbol":"USD"},
  {"id":"5","name":"Toman","symbol":"IRT"},
  {"id":"x","name":"Broken","symbol":"BRK"}
])";
// The first row is complete and has distinct figures for the editor tests. The second has an empty
// symbol and a numeric ignored flag. The third has a final id that is not an integer: it is still
// listed, but cannot be deleted.
const QByteArray kMappings = R"([
  {"rateCryId":1,"rateSymbol":"USD","finalCryId":5,"finalSymbol":"IRT","rateUsd":1,"rateChange":-0.25,
   "baseSign":true,"baseRate":3.5,"finalRate":61000,"finalMultip":0.000000001,"finalPlus":200,"buyPoint":50,
   "sellPoint":80,"ignored":false},
  {"rateCryId":7,"rateSymbol":"","finalCryId":5,"finalSymbol":"IRT","finalRate":2,"ignored":1},
  {"rateCryId":8,"rateSymbol":"AED","finalCryId":"x","finalSymbol":"IRT"}
])";
// kCenter and kOptions each serve two purposes: GET loads, while POST adds a mapping or saves the
// options. Counts of requests must therefore name the method as well as the path.
const QString kCurrencies = api("/currencies");
const QString kCenter = api("/exchange/rates/center");
const QString kOptions = api("/exchange/rates/center-options");
const QString kUpdate = api("/exchange/rates/center/update");
const QString kDelete = api("/exchange/rates/center/delete");
const QString kRefresh = api("/exchange/rates/refresh");
} // namespace

class TstRateCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loadsInOrder();
    void optionsWithoutIntervalTakeThirty();
    void intervalRule_data();
    void intervalRule();
    void switchSendsTheWholeRecordSilently_data();
    void switchSendsTheWholeRecordSilently();
    void addWithOnlyTheRateCurrency();
    void duplicateKeepsThePicks();
    void formatNum_data();
    void formatNum();
    void baseRateLabel_data();
    void baseRateLabel();
    void cardsShowIdsAndIgnoredRows();
    void editorSends_data();
    void editorSends();
    void unreadableFigureIsRefused_data();
    void unreadableFigureIsRefused();
    void vanishedRowReloads();
    void deleteNeedsIntegerIds();
    void deleteAsksThenSends();
    void getRatesNowShowsDashes();
    void refusedSwitchKeepsItsValue_data();
    void refusedSwitchKeepsItsValue();

private:
    // QVERIFY leaves a function with a plain return, which a function with a result cannot use.
    // open() therefore reports failure as null, and each test checks the pointer before going on.
    RateCenterPage *open();
    QStringList snacks() const;
    RateCenterEditSheet *openEditor(RateCenterPage *page, int row);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Replaced in init(), so it holds just the snack bars shown since the current test began.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstRateCenter::initTestCase()
{
    // Labels and figures are compared as English text, such as "61,500", so the locale must not
    // follow the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstRateCenter::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // The host this spy listens to is installed once in initTestCase(), which must therefore have
    // run first.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // refusedSwitchKeepsItsValue() puts rights into this shared service; without the clearing they
    // would carry over to the next test.
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", kCurrencies, FakeReply::json(json(kCurrencyRows)));
    m_app->server.setRoute("GET", kCenter, FakeReply::json(json(kMappings)));
    // useDashboardRate is sent as the text "1" and useAsDefaultRate is left out, so the default
    // load covers both a flag given as text and a missing one, which are read as true and false.
    m_app->server.setRoute("GET", kOptions,
                           FakeReply::json(QJsonObject{{"enable", true}, {"useDashboardRate", "1"}, {"reqIntervalMin", 20}}));
    // Every write succeeds with an empty object unless a test sets another answer.
    // getRatesNowShowsDashes() depends on that emptiness for its dashes.
    for (const QString &path : {kOptions, kCenter, kUpdate, kDelete, kRefresh})
        m_app->server.setRoute("POST", path, FakeReply::json(QJsonObject{}));
}

void TstRateCenter::cleanup()
{
    // A save's reload still on its way would outlive the client at the end.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Sheets close before the router drops the page they were opened from, and the flush then
    // deletes what both left to deleteLater().
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstRateCenter::cleanupTestCase()
{
    // Controllers are released before the app they worked with is destroyed.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns the page only once its first load is over, so a test can read the controller at once and
// can clear the recorded requests without the load adding more. Null stands for a failed
// navigation, another page type or a load that outlasted the wait.
RateCenterPage *TstRateCenter::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::rateCenter))
        return nullptr;
    auto *page = qobject_cast<RateCenterPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// The text is the first argument of each signal the spy caught, in the order shown. Texts stay in
// the list after their bar is gone, so a test can look for one late.
QStringList TstRateCenter::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// Emits the list's own signal in place of a click on a card, so the row need not be scrolled into
// view. The row is the index in the list, counted from 0.
RateCenterEditSheet *TstRateCenter::openEditor(RateCenterPage *page, int row)
{
    emit page->rowsList()->rowButton(row, RateCenterPage::editButton);
    return sheet_test::waitFor<RateCenterEditSheet>();
}

void TstRateCenter::loadsInOrder()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    QStringList paths;
    // Only the page's own reads are kept, since signing in or opening the app may record others.
    // The exact comparison below then catches a wrong order, a missing read and a repeated one.
    for (const RecordedRequest &request : m_app->server.requests()) {
        if (request.path.startsWith(api("/currencies")) || request.path.startsWith(api("/exchange/")))
            paths << request.path;
    }
    QCOMPARE(paths, (QStringList{kCurrencies, kCenter, kOptions}));
    RateCenterController *c = page->controller();
    QCOMPARE(c->currencyIds(), (QList<qint64>{1, 5}));
    // The third mapping has an unusable final id and still counts: bad ids are dropped from the
    // currencies, not from the mappings.
    QCOMPARE(c->rows().size(), 3);
    QVERIFY(c->enabled());
    QVERIFY(!c->useAsDefaultRate());
    QVERIFY(c->useDashboardRate());
    QCOMPARE(c->intervalMin(), 20);
    QCOMPARE(page->intervalField()->lineEdit()->text(), QStringLiteral("20"));
    QVERIFY(page->enableSwitch()->toggle()->isChecked());
    QVERIFY(page->countLabel()->text().endsWith(QStringLiteral(": 3")));
}

void TstRateCenter::optionsWithoutIntervalTakeThirty()
{
    // Replaces the options route before open(), as the page reads it only while loading.
    m_app->server.setRoute("GET", kOptions, FakeReply::json(QJsonObject{{"enable", false}}));
    RateCenterPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->intervalMin(), 30);
    QCOMPARE(page->intervalField()->lineEdit()->text(), QStringLiteral("30"));
}

// The loaded interval is 20 and the accepted range is 1 to 1440 minutes. Anything else, such as 0,
// 1441 or "12a", is not sent: the 20 goes out again and returns to the box.
void TstRateCenter::intervalRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << "0" << 20 << "20";
    QTest::newRow("above a day") << "1441" << 20 << "20";
    QTest::newRow("not a number") << "12a" << 20 << "20";
    QTest::newRow("empty") << "" << 20 << "20";
    // The blanks are ignored for the value, so 15 is sent, but the box keeps the text as typed.
    // Only a refused entry is overwritten.
    QTest::newRow("blanks around") << " 15 " << 15 << " 15 ";
    // The upper limit itself is allowed; with the 1441 row it fixes both sides of the boundary.
    QTest::newRow("a whole day") << "1440" << 1440 << "1440";
}

void TstRateCenter::intervalRule()
{
    QFETCH(QString, typed);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    RateCenterPage *page = open();
    QVERIFY(page);
    QLineEdit *field = page->intervalField()->lineEdit();
    // Selecting the loaded "20" makes the typed text replace it; otherwise "0" would be added to
    // it and give another number.
    field->selectAll();
    // Typing an empty string sends no keys and would leave the 20 standing, so the empty case
    // deletes the selection instead.
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, typed);
    QTest::mouseClick(page->saveOptionsButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kOptions), 1);
    const QJsonObject body = m_app->server.requests("POST", kOptions).first().json().toObject();
    QCOMPARE(body.value("reqIntervalMin").toInt(), sent);
    QCOMPARE(field->text(), shown);
    // The controller must agree with what was sent, so a refused entry does not linger there to go
    // out with a later save.
    QCOMPARE(page->controller()->intervalMin(), sent);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Rate center options saved")));
}

void TstRateCenter::switchSendsTheWholeRecordSilently_data()
{
    QTest::addColumn<QJsonObject>("loaded");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QJsonObject>("sent");
    // No two flags alike in what is sent, across the rows: a flag sent under
    // another's name, or a switch wired to another's slot, shows.
    QTest::newRow("use as default on")
        << QJsonObject{{"enable", true}, {"useDashboardRate", "0"}, {"reqIntervalMin", 20}} << "useAsDefault"
        << QJsonObject{{"enable", true}, {"useAsDefaultRate", true}, {"useDashboardRate", false}, {"reqIntervalMin", 20}};
    // The flag is loaded as the text "1" but sent back as a boolean, whatever form the server
    // used.
    QTest::newRow("dashboard rate off")
        << QJsonObject{{"enable", true}, {"useDashboardRate", "1"}, {"reqIntervalMin", 20}} << "useDashboard"
        << QJsonObject{{"enable", true}, {"useAsDefaultRate", false}, {"useDashboardRate", false}, {"reqIntervalMin", 20}};
    QTest::newRow("enable off")
        << QJsonObject{{"enable", true}, {"useAsDefaultRate", true}, {"useDashboardRate", false}, {"reqIntervalMin", 20}}
        << "enable"
        << QJsonObject{{"enable", false}, {"useAsDefaultRate", true}, {"useDashboardRate", false}, {"reqIntervalMin", 20}};
}

void TstRateCenter::switchSendsTheWholeRecordSilently()
{
    QFETCH(QJsonObject, loaded);
    QFETCH(QString, pressed);
    QFETCH(QJsonObject, sent);
    // Set before open(), so the switches start from this row's record and not from the one in
    // init().
    m_app->server.setRoute("GET", kOptions, FakeReply::json(loaded));
    RateCenterPage *page = open();
    QVERIFY(page);
    RateCenterController *c = page->controller();
    const QList<std::pair<QString, SystemSwitchTile *>> switches{{QStringLiteral("enable"), page->enableSwitch()},
                                                                 {QStringLiteral("useAsDefault"), page->useAsDefaultSwitch()},
                                                                 {QStringLiteral("useDashboard"), page->useDashboardSwitch()}};
    // Each switch shows its own flag as loaded.
    const QList<bool> shown{true, loaded.value("useAsDefaultRate").toBool(), loaded.value("useDashboardRate") == QJsonValue("1")};
    // The expected state counts useDashboardRate as on only for the text "1", which suits these
    // rows: the others load "0" or a plain false.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(switches.at(i).second->toggle()->isChecked() == shown.at(i), qPrintable(switches.at(i).first));
    for (const auto &[name, tile] : switches) {
        if (name == pressed)
            QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    }
    QTRY_COMPARE(m_app->server.count("POST", kOptions), 1);
    QVERIFY(m_app->requestBarrier());
    // The whole object is compared, so a flag left out fails as surely as a wrong one, and the
    // interval has to go along unchanged.
    QCOMPARE(m_app->server.requests("POST", kOptions).first().json().toObject(), sent);
    // Gives a snack bar still waiting in the event queue its chance to appear; without it the
    // emptiness check could pass too early. The Save button, by contrast, does announce its
    // success.
    QCoreApplication::processEvents();
    QVERIFY(snacks().isEmpty());
    QCOMPARE(c->enabled(), sent.value("enable").toBool());
    QCOMPARE(c->useAsDefaultRate(), sent.value("useAsDefaultRate").toBool());
    QCOMPARE(c->useDashboardRate(), sent.value("useDashboardRate").toBool());
}

// With no final currency picked, the rate currency is sent as both: choosing 5 alone posts 5 and
// 5. Success clears the pick and reads the list again.
void TstRateCenter::addWithOnlyTheRateCurrency()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    RateCenterController *c = page->controller();
    QVERIFY(sheet_test::choose(page->rateCurrencySelect(), c->currencyLabel(5)));
    QCOMPARE(c->rateCurrencyId(), std::optional<qint64>(5));
    // Drops the GET of the first load, so the count of 1 at the end can only be the reload after
    // adding.
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kCenter), 1);
    QCOMPARE(m_app->server.requests("POST", kCenter).first().json().toObject(),
             (QJsonObject{{"rateCryId", 5}, {"finalCryId", 5}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Rate mapping added properly")));
    QVERIFY(!c->rateCurrencyId());
    QTRY_COMPARE(m_app->server.count("GET", kCenter), 1);
}

// The server answers a duplicate with a normal success whose body says duplicated, so the status
// does not reveal it. The user keeps both picks to correct them, sees the error, and the list is
// not read again because nothing changed.
void TstRateCenter::duplicateKeepsThePicks()
{
    m_app->server.setRoute("POST", kCenter, FakeReply::json(QJsonObject{{"duplicated", true}}));
    RateCenterPage *page = open();
    QVERIFY(page);
    RateCenterController *c = page->controller();
    QVERIFY(sheet_test::choose(page->rateCurrencySelect(), c->currencyLabel(1)));
    QVERIFY(sheet_test::choose(page->finalCurrencySelect(), c->currencyLabel(5)));
    m_app->server.clearRequests();
    QTest::mouseClick(page->addButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This mapping already exists")));
    QCOMPARE(c->error(), QStringLiteral("This mapping already exists"));
    QCOMPARE(c->rateCurrencyId(), std::optional<qint64>(1));
    QCOMPARE(c->finalCurrencyId(), std::optional<qint64>(5));
    // The count of zero below is meaningful only once a reload, had one been started, would have
    // reached the server.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kCenter), 0);
}

// Shows a figure with at most maxFrac decimals and no trailing zeros, so the text "12.5000"
// becomes 12.5 and 0.000000001 at 8 decimals becomes 0. Text that is no number passes through as
// it is, while a missing or blank value becomes a dash.
void TstRateCenter::formatNum_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("maxFrac");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5") << QVariant(1.5) << 8 << "1.5";
    QTest::newRow("2") << QVariant(qlonglong(2)) << 8 << "2";
    QTest::newRow("tiny") << QVariant(0.000000001) << 8 << "0";
    QTest::newRow("text abc") << QVariant(QStringLiteral("abc")) << 8 << "abc";
    QTest::newRow("absent") << QVariant() << 8 << "\u2014";
    QTest::newRow("blank") << QVariant(QStringLiteral("  ")) << 8 << "\u2014";
    QTest::newRow("-0.25 at 4") << QVariant(-0.25) << 4 << "-0.25";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5000")) << 8 << "12.5";
}

void TstRateCenter::formatNum()
{
    QFETCH(QVariant, value);
    QFETCH(int, maxFrac);
    QFETCH(QString, text);
    QCOMPARE(RateCenterController::formatNum(value, maxFrac), text);
}

// The sign decides whether the base rate multiplies or divides: true and 1 give the multiplication
// sign, while false, 0 and a missing sign give the division sign.
void TstRateCenter::baseRateLabel_data()
{
    QTest::addColumn<QVariant>("sign");
    QTest::addColumn<QString>("text");
    QTest::newRow("true") << QVariant(true) << "\u00D7 3.5";
    QTest::newRow("1") << QVariant(qlonglong(1)) << "\u00D7 3.5";
    QTest::newRow("0") << QVariant(qlonglong(0)) << "\u00F7 3.5";
    QTest::newRow("false") << QVariant(false) << "\u00F7 3.5";
    QTest::newRow("absent") << QVariant() << "\u00F7 3.5";
}

void TstRateCenter::baseRateLabel()
{
    QFETCH(QVariant, sign);
    QFETCH(QString, text);
    QVariantMap row{{QStringLiteral("baseRate"), 3.5}};
    // An invalid QVariant stands for a key the server did not send, so the key is left out of the
    // row and not stored with an empty value.
    if (sign.isValid())
        row.insert(QStringLiteral("baseSign"), sign);
    QCOMPARE(RateCenterController::baseRateLabel(row), text);
}

void TstRateCenter::cardsShowIdsAndIgnoredRows()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->rowsList()->cards();
    QCOMPARE(cards->rowCount(), 3);
    QCOMPARE(sheet_test::shownText(cards->card(0).title), QStringLiteral("USD \u2192 IRT"));
    // With no symbol to show, the card falls back on the id, here 7, so that the row can still be
    // told from others.
    QCOMPARE(sheet_test::shownText(cards->card(1).title), QStringLiteral("#7 \u2192 IRT"));
    const RecordCard plain = cards->card(0);
    const RecordCard ignored = cards->card(1);
    QVERIFY(!plain.background.isValid());
    // The flag came as the number 1, not as true, and still marks the row. The plain row above has
    // no background at all, not merely a different one.
    QVERIFY(ignored.background.isValid());
    QCOMPARE(ignored.lines.last().value, QStringLiteral("\u2713"));
    QCOMPARE(plain.lines.last().value, QStringLiteral("\u2014"));
    // The tone follows the rate change of -0.25, the one negative figure in this row.
    QCOMPARE(plain.lines.at(1).tone, CardTone::negative);
    QCOMPARE(plain.lines.at(3).value, QStringLiteral("\u00D7 3.5"));
    // The sheet's title keeps an empty symbol empty.
    RateCenterEditSheet *sheet = openEditor(page, 1);
    QVERIFY(sheet);
    QCOMPARE(sheet_test::shownText(sheet->titleLabel()->text()), QStringLiteral(" \u2192 IRT"));
}

// Each row gives what is typed, the server's answer, the exact body expected and the card
// afterwards. The body always carries the full set of figures, changed or not.
void TstRateCenter::editorSends_data()
{
    // Typed into the four boxes; a null text leaves the box untouched.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QJsonObject>("sent");
    // The row's card afterwards: its final rate, the four figures and the flag.
    QTest::addColumn<QStringList>("card");
    // No two of the row's figures alike, nor two of the typed ones: a figure
    // sent under another's name, or a box read into another's field, shows.
    // The pre-fill reads "0" for 0.000000001: untouched, the row's own value goes.
    QTest::newRow("untouched")
        << QStringList{QString(), QString(), QString(), QString()} << false << QJsonObject{{"finalRate", 61500}}
        << QJsonObject{{"rateCryId", 1}, {"finalCryId", 5}, {"finalMultip", 0.000000001}, {"finalPlus", 200},
                       {"buyPoint", 50}, {"sellPoint", 80}, {"ignored", false}}
        << QStringList{"61,500", "0", "200", "50", "80", "\u2014"};
    // An empty string is not a null one: null skips the box, while this one clears it. A cleared
    // box counts as no change, so the old multiplier is sent, not 0.
    QTest::newRow("cleared keeps the old, an answer without a rate keeps the row's")
        << QStringList{u""_s, QString(), QString(), QString()} << false << QJsonObject{{"ok", true}}
        << QJsonObject{{"rateCryId", 1}, {"finalCryId", 5}, {"finalMultip", 0.000000001}, {"finalPlus", 200},
                       {"buyPoint", 50}, {"sellPoint", 80}, {"ignored", false}}
        << QStringList{"61,000", "0", "200", "50", "80", "\u2014"};
    // The answer's rate comes as text here and is still read as a number, since the card shows it
    // grouped as 62,250.5.
    QTest::newRow("typed")
        << QStringList{u"1.25"_s, u"7.5"_s, u"3"_s, u"4"_s} << true << QJsonObject{{"finalRate", "62250.5"}}
        << QJsonObject{{"rateCryId", 1}, {"finalCryId", 5}, {"finalMultip", 1.25}, {"finalPlus", 7.5},
                       {"buyPoint", 3}, {"sellPoint", 4}, {"ignored", true}}
        << QStringList{"62,250.5", "1.25", "7.5", "3", "4", "\u2713"};
}

void TstRateCenter::editorSends()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, ignore);
    QFETCH(QJsonObject, answer);
    QFETCH(QJsonObject, sent);
    QFETCH(QStringList, card);
    // Must stand before the save, because the row's new final rate is taken from this answer.
    m_app->server.setRoute("POST", kUpdate, FakeReply::json(answer));
    RateCenterPage *page = open();
    QVERIFY(page);
    RateCenterEditSheet *sheet = openEditor(page, 0);
    QVERIFY(sheet);
    // The order matches both the typed texts and the expected pre-fill: multiplier, plus, buy,
    // sell.
    const QList<SystemTextField *> boxes{sheet->multipField(), sheet->plusField(), sheet->buyField(),
                                         sheet->sellField()};
    QStringList prefilled;
    for (SystemTextField *box : boxes)
        prefilled << box->lineEdit()->text();
    // Shows the pitfall the first data row is about: the box reads "0" although the row holds
    // 0.000000001, so sending the box's text would lose the value.
    QCOMPARE(prefilled, (QStringList{"0", "200", "50", "80"}));
    for (int i = 0; i < boxes.size(); ++i) {
        // Not touching the box at all is the point of a null entry; even retyping the same text
        // would count as an edit.
        if (typed.at(i).isNull())
            continue;
        QLineEdit *edit = boxes.at(i)->lineEdit();
        edit->selectAll();
        if (typed.at(i).isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, typed.at(i));
    }
    if (ignore)
        QTest::mouseClick(sheet->ignoreField()->toggle(), Qt::LeftButton);
    // Clears the requests of the page's load, so a GET found at the end could only come from
    // saving.
    m_app->server.clearRequests();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kUpdate), 1);
    QCOMPARE(m_app->server.requests("POST", kUpdate).first().json().toObject(), sent);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Row changes saved")));
    // The row takes the answer's final rate in place, and the sent figures; no reload.
    RecordCardsModel *cards = page->rowsList()->cards();
    // Collected in the order of the labels here, whatever the order of the lines on the card. A
    // label missing from the card makes this list shorter, and the comparison fails.
    QStringList shown;
    for (const char *label : {"Rate", "Multiplied by", "Plus", "Buy (-down)", "Sell (+up)", "Ignore it"}) {
        for (const RecordCardLine &line : cards->card(0).lines) {
            if (line.label == QLatin1String(label))
                shown << sheet_test::shownText(line.value);
        }
    }
    QCOMPARE(shown, card);
    // The barrier gives a mistaken reload time to arrive before the check that there was none.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kCenter), 0);
}

void TstRateCenter::unreadableFigureIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The amount box lets these stand on the way to a number; none reads as one.
    QTest::newRow("half a group") << "rateCenterEditMultip" << "1,5" << "Multiplied by is not a number.";
    QTest::newRow("a point alone") << "rateCenterEditSell" << "." << "Sell (+up) is not a number.";
}

// A figure that does not read keeps the sheet open with the field's message:
// nothing is sent and the row keeps its values.
void TstRateCenter::unreadableFigureIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    RateCenterPage *page = open();
    QVERIFY(page);
    // A copy taken before the sheet opens, so the last comparison covers every field of the row
    // and not just the one typed into.
    const QVariantMap before = page->controller()->rows().first();
    RateCenterEditSheet *sheet = openEditor(page, 0);
    QVERIFY(sheet);
    // Found by object name, which lets the data rows pick the box as text; renaming the object in
    // the sheet breaks this lookup.
    auto *box = sheet->findChild<SystemTextField *>(field);
    QVERIFY(box);
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), typed);
    // Makes sure the odd text really got into the box. If the input filter had stopped it, the
    // test would no longer be about the check made on saving.
    QCOMPARE(box->lineEdit()->text(), typed);
    // Letters never get in at all.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("x"));
    QCOMPARE(box->lineEdit()->text(), typed);
    m_app->server.clearRequests();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    QVERIFY(sheet->isVisible());
    // The sheet must not report an edit after a refusal, even though text was typed and Save was
    // pressed.
    QVERIFY(!sheet->edited());
    QVERIFY(m_app->requestBarrier());
    // Together with the barrier this shows that the refusal happens before any request, not in
    // response to one.
    QCOMPARE(m_app->server.count("POST", kUpdate), 0);
    QVERIFY(!snacks().contains(QStringLiteral("Row changes saved")));
    QCOMPARE(page->controller()->rows().first(), before);
    sheet->reject();
}

// After a save the controller normally changes the row in place. No loaded mapping has the ids 99
// and 5, so there is nothing to change and the list is read again; the save still counts as a
// success.
void TstRateCenter::vanishedRowReloads()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    m_app->server.clearRequests();
    // Calls the controller directly, as no card on the page could open an editor for a row that is
    // not listed.
    TestApp::run(page->controller()->updateItem(
        QVariantMap{{QStringLiteral("rateCryId"), 99}, {QStringLiteral("finalCryId"), 5}}));
    QTRY_COMPARE(m_app->server.count("GET", kCenter), 1);
    QVERIFY(snacks().contains(QStringLiteral("Row changes saved")));
}

// Row 2 is the mapping whose final id is "x". Without two integer ids there is no mapping to name
// to the server, so the press ends before the question is even asked.
void TstRateCenter::deleteNeedsIntegerIds()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    m_app->server.clearRequests();
    emit page->rowsList()->rowButton(2, RateCenterPage::deleteButton);
    QVERIFY(m_app->requestBarrier());
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("POST", kDelete), 0);
}

void TstRateCenter::deleteAsksThenSends()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    m_app->server.clearRequests();
    // Arranged before the press, so the answer is ready when the question appears. The shared flag
    // turns true once it has been given, which proves that the deletion did ask.
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    emit page->rowsList()->rowButton(0, RateCenterPage::deleteButton);
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("POST", kDelete), 1);
    // Only the pair of ids is sent, as the two together identify a mapping.
    QCOMPARE(m_app->server.requests("POST", kDelete).first().json().toObject(),
             (QJsonObject{{"rateCryId", 1}, {"finalCryId", 5}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    QTRY_COMPARE(m_app->server.count("GET", kCenter), 1);
}

// The refresh answer is the empty object from init(), so each figure the message should quote is
// missing and appears as a dash; the message itself is still shown.
void TstRateCenter::getRatesNowShowsDashes()
{
    RateCenterPage *page = open();
    QVERIFY(page);
    m_app->server.clearRequests();
    QTest::mouseClick(page->getRatesButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Rates updated \u2014 \u2014 / Default rates: \u2014")));
    // The snack bar follows the reload.
    QCOMPARE(m_app->server.count("GET", kCenter), 1);
    // The busy state has to end along with the reload, even when the answer had nothing in it.
    QVERIFY(!page->controller()->working());
}

// The update level is 1 in both rows and only the menu level differs: at 2 the change is refused,
// at 0 it goes through.
void TstRateCenter::refusedSwitchKeepsItsValue_data()
{
    QTest::addColumn<int>("menuLevel");
    QTest::addColumn<bool>("sent");
    QTest::newRow("refused") << 2 << false;
    QTest::newRow("the menu key lets it through") << 0 << true;
}

void TstRateCenter::refusedSwitchKeepsItsValue()
{
    QFETCH(int, menuLevel);
    QFETCH(bool, sent);
    RateCenterPage *page = open();
    QVERIFY(page);
    // Set after the page has loaded, so these rights bear on the switch press alone and not on
    // opening the page.
    getIt.get<PermissionService>()->permissions = QVariantMap{
        {"norvaltRateCenter", QVariantMap{{"update", 1}, {"menu", menuLevel}}}};
    QTest::mouseClick(page->useAsDefaultSwitch()->toggle(), Qt::LeftButton);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kOptions), sent ? 1 : 0);
    // The options from init() leave this flag off, so one column serves for everything: a change
    // that was sent turns the flag on, and a refused one leaves it off.
    QCOMPARE(page->controller()->useAsDefaultRate(), sent);
    // The click may already have moved the toggle, so after a refusal it has to be back at the
    // controller's value.
    QCOMPARE(page->useAsDefaultSwitch()->toggle()->isChecked(), sent);
    // The message belongs to the refusal alone; the other row expects that it does not appear.
    QTRY_COMPARE(snacks().contains(QStringLiteral("Forbidden")), !sent);
}

QTEST_MAIN(TstRateCenter)
#include "tst_rate_center.moc"
