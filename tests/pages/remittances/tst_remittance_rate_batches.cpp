// Rate batches: applying rates to what the Issuing and Receiving registers
// list, and the batch detail of the Issued and Received-rates registers.

#include "core/calendar/calendar_prefs.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "remittance_register_harness.h"
#include "voucher_bar_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
using remitt_test::serveRegisterSearches;
} // namespace

// Checks how rates are applied to the rows a register lists, and how a stored batch is shown and
// deleted. For applying, a test serves rows, sets an agent, runs the search and only then starts
// the apply coroutine, because the sheet is built from the last search. For a batch, the detail
// sheet is opened directly by id. Sent and received remittances share the sheets but use different
// paths, so several tests run once for each. Requests and snacks are read after the coroutine has
// ended.
class TstRemittanceRateBatches : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void applyPutsOneLinePerCurrency();
    void applyStartsFromTheDefaultRates_data();
    void applyStartsFromTheDefaultRates();
    void applyRefusals_data();
    void applyRefusals();
    void applyTakesTheAgentOfTheListedSearch();
    void dismissedOrDeclinedApplySendsNothing_data();
    void dismissedOrDeclinedApplySendsNothing();
    void batchLines_data();
    void batchLines();
    void failedBatchOpensNothing_data();
    void failedBatchOpensNothing();
    void batchDetailAndDelete_data();
    void batchDetailAndDelete();

private:
    // Puts a register of the given type in place and waits for its loading and opening search, so
    // that a later search() or count does not mix with them.
    template<typename T>
    T *open()
    {
        auto *c = ControllerRegistry::instance().put(new T);
        // The lambda takes the bare return inside QTRY_VERIFY, which this function with its
        // pointer result could not contain.
        [&] { QTRY_VERIFY(!c->loading() && !c->searching()); }();
        return c;
    }
    // Counts PUT requests on every path. The tests that expect nothing to be sent use it, so a
    // request to an unexpected path is noticed as well.
    int putCount() const
    {
        int n = 0;
        for (const RecordedRequest &r : h.app->server.requests())
            n += r.method == "PUT" ? 1 : 0;
        return n;
    }
    // Replaces the empty answer that init sets for one search path. It has to be called before the
    // search that should list these rows.
    void serveRows(const QString &path, const QJsonArray &rows)
    {
        h.app->server.setRoute("POST", api(path), FakeReply::json(rows));
    }

    VoucherBarHarness h;
};

void TstRemittanceRateBatches::initTestCase()
{
    remitt_test::start(h);
}

void TstRemittanceRateBatches::init()
{
    h.reset();
    FakeServer &server = h.app->server;
    // These are the agents by aid. The batch tests depend on 5 being shown as "Sarraf".
    server.setRoute("GET", api(QStringLiteral("/exchange-cos")),
                    FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}},
                                               QJsonObject{{"aid", 6}, {"name", "Hawala"}}}));
    // The ids have gaps on purpose: 77, used in applyRefusals_data, is not a known currency.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "AFN"}},
                                               QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                               QJsonObject{{"id", 5}, {"symbol", "EUR"}}}));
    // No default rates, so the lines of the sheet start empty unless a test serves its own.
    server.setRoute("GET", api(QStringLiteral("/default-rates")), FakeReply::json(QJsonArray{}));
    serveRegisterSearches(server, QJsonArray{});
    // Takes a PUT on any path, so a wrong path does not fail by itself; the tests look for their
    // request under the exact path.
    server.setRoute("PUT", api(QStringLiteral("/*")), FakeReply::json(QJsonObject{{"ok", true}}));
}

void TstRemittanceRateBatches::cleanup()
{
    remitt_test::tidy();
}

void TstRemittanceRateBatches::cleanupTestCase()
{
    remitt_test::finish(h);
}

// Four rows give two rate lines. Currency 2 appears as a number and as text and is counted once,
// currency 5 gives the second line, and row 40 has no currency and adds none. Its id is sent all
// the same.
void TstRemittanceRateBatches::applyPutsOneLinePerCurrency()
{
    FakeServer &server = h.app->server;
    serveRows(QStringLiteral("/remitt-sends/search/new-issuances"),
              QJsonArray{QJsonObject{{"id", 31}, {"cry", 2}}, QJsonObject{{"id", 17}, {"cry", 5}},
                         QJsonObject{{"id", 24}, {"cry", "2"}}, QJsonObject{{"id", 40}}});
    auto *c = open<IssuingRemittancesController>();
    c->setAgentAid(5);
    TestApp::run(c->search());
    // Counted after the search made by hand, so that the last check sees only the one that follows
    // a successful apply.
    const int searches = server.count("POST", api(QStringLiteral("/remitt-sends/search/new-issuances")));
    QCoro::Task<void> running = c->applyRates();
    auto *sheet = sheet_test::waitFor<RemittApplyRatesSheet>();
    QVERIFY(sheet);
    RemittApplyRatesForm *form = sheet->form();
    QCOMPARE(form->lines().size(), 2);
    QCOMPARE(form->lines().at(0).currency.id, 2);
    QCOMPARE(form->lines().at(1).currency.id, 5);
    // Only the second line, currency 5, is filled in. The first stays empty and must be posted
    // with rate 0 and sign 0, not skipped.
    form->lines()[1].rate->setText(QStringLiteral("1,250.5"));
    form->setSign(1, 1);
    // Applying asks for confirmation after the button is pressed, so the answer has to be ready
    // before the click.
    sheet_test::answerConfirm(true);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    const QList<RecordedRequest> puts = server.requests("PUT", api(QStringLiteral("/remitt-sends/apply-exchange-rate")));
    QCOMPARE(puts.size(), 1);
    const QJsonObject body = puts.first().json().toObject();
    // The whole body is compared: "1,250.5" has become 1250.5, the fields not touched go out with
    // their starting values, and the ids keep the order of the listed rows, 31, 17, 24, 40.
    QCOMPARE(body, (QJsonObject{{"agentId", 5}, {"buyRate", 0},
                                {"saleRate", QJsonArray{QJsonObject{{"currencyId", 2}, {"rate", 0}, {"sign", 0}},
                                                        QJsonObject{{"currencyId", 5}, {"rate", 1250.5}, {"sign", 1}}}},
                                {"cry", 1}, {"commission", 0}, {"description", ""},
                                {"remittSendIds", QJsonArray{31, 17, 24, 40}}}));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Rates applied")));
    QTRY_COMPARE(server.count("POST", api(QStringLiteral("/remitt-sends/search/new-issuances"))), searches + 1);
}

// The direction picks the rate. A received remittance takes buyRate and falls back to midRate when
// that is 0, so the first row shows 41.5. A sent one takes sellRate and has no such fallback: 0
// leaves the field empty, though the sign is still taken over.
void TstRemittanceRateBatches::applyStartsFromTheDefaultRates_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QJsonObject>("rate");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sign");
    const QJsonObject row{{"cry", 2}, {"aid", 5}, {"buyRate", 0}, {"midRate", 41.5}, {"sellRate", 0}, {"sign", 1}};
    QTest::newRow("received: mid when no buy") << true << row << "41.5" << 1;
    QTest::newRow("sent: no sell, empty") << false << row << "" << 1;
    // This rate has aid 0, yet it is used for agent 5. The whole number 70 is shown with one
    // decimal, and a missing sign counts as 0.
    QTest::newRow("sent: whole sell") << false << QJsonObject{{"cry", 2}, {"aid", 0}, {"sellRate", 70}} << "70.0" << 0;
}

void TstRemittanceRateBatches::applyStartsFromTheDefaultRates()
{
    QFETCH(bool, receive);
    QFETCH(QJsonObject, rate);
    QFETCH(QString, shown);
    QFETCH(int, sign);
    h.app->server.setRoute("GET", api(QStringLiteral("/default-rates")), FakeReply::json(QJsonArray{rate}));
    // One row in currency 2, the currency of the served default rate, so exactly one line is
    // expected to be filled from it.
    const QJsonArray rows{QJsonObject{{"id", 31}, {"cry", 2}}};
    serveRows(QStringLiteral("/remitt-sends/search/new-issuances"), rows);
    serveRows(QStringLiteral("/remitt-receives/search/new-issuances"), rows);
    // One branch is cast to the shared base, since the two register types have no conversion
    // between them.
    RemittListController *c = receive ? static_cast<RemittListController *>(open<ReceivingRemittancesController>())
                                      : open<IssuingRemittancesController>();
    c->setAgentAid(5);
    TestApp::run(c->search());
    // Called directly with the direction flag, where the other tests go through the controller's
    // applyRates().
    QCoro::Task<void> running = openApplyExchangeRatesSheet(c, receive);
    auto *sheet = sheet_test::waitFor<RemittApplyRatesSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->form()->lines().value(0).rate->text(), shown);
    QCOMPARE(sheet->form()->lines().value(0).sign, sign);
    // The filled line is all that matters here; rejecting the sheet lets the coroutine end without
    // applying.
    sheet->reject();
    TestApp::run(std::move(running));
}

// Each row ends in a message instead of a sheet. Currency 0 and the unknown 77 give no rate line,
// so a listed row in one of them counts as nothing to apply. In applyPutsOneLinePerCurrency a row
// without currency does go along, because other rows supply the lines.
void TstRemittanceRateBatches::applyRefusals_data()
{
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<bool>("agent");
    QTest::addColumn<QString>("message");
    QTest::newRow("no agent") << QJsonArray{QJsonObject{{"id", 1}, {"cry", 2}}} << false << "Select an agent first";
    QTest::newRow("no rows") << QJsonArray{} << true << "No remittances to apply";
    QTest::newRow("no currency") << QJsonArray{QJsonObject{{"id", 1}, {"cry", 0}}} << true << "No remittances to apply";
    QTest::newRow("unknown currency") << QJsonArray{QJsonObject{{"id", 1}, {"cry", 77}}} << true
                                      << "No remittances to apply";
}

void TstRemittanceRateBatches::applyRefusals()
{
    QFETCH(QJsonArray, rows);
    QFETCH(bool, agent);
    QFETCH(QString, message);
    serveRows(QStringLiteral("/remitt-receives/search/new-issuances"), rows);
    auto *c = open<ReceivingRemittancesController>();
    // Without an agent the test makes no search of its own and goes straight to applying.
    if (agent) {
        c->setAgentAid(5);
        TestApp::run(c->search());
    }
    // A refusal opens no sheet, so the coroutine can be run to its end at once.
    TestApp::run(c->applyRates());
    QVERIFY(!sheet_test::isOpen<RemittApplyRatesSheet>());
    QTRY_VERIFY(h.snacks().contains(message));
    QCOMPARE(putCount(), 0);
}

// The rates belong to the rows on screen, so the agent must come from the search that listed them
// and not from the current filter.
void TstRemittanceRateBatches::applyTakesTheAgentOfTheListedSearch()
{
    FakeServer &server = h.app->server;
    serveRows(QStringLiteral("/remitt-receives/search/new-issuances"),
              QJsonArray{QJsonObject{{"id", 8}, {"cry", 2}}, QJsonObject{{"id", 9}, {"cry", 2}}});
    auto *c = open<ReceivingRemittancesController>();
    c->setAgentAid(5);
    TestApp::run(c->search());
    // The filter moves on without a search: the listed rows are still agent 5's.
    c->setAgentAid(6);
    QCoro::Task<void> running = c->applyRates();
    auto *sheet = sheet_test::waitFor<RemittApplyRatesSheet>();
    QVERIFY(sheet);
    sheet_test::answerConfirm(true);
    // Accepts the sheet without its button; the confirmation prepared above is still needed before
    // anything is sent.
    sheet->accept();
    TestApp::run(std::move(running));
    const QJsonObject body =
        server.requests("PUT", api(QStringLiteral("/remitt-receives/apply-exchange-rate"))).value(0).json().toObject();
    QCOMPARE(body.value("agentId").toInt(), 5);
    // The received register sends its ids under remittReceiveIds, where the sent one uses
    // remittSendIds. Both rows share currency 2, so two ids go with a single rate line.
    QCOMPARE(body.value("remittReceiveIds").toArray(), (QJsonArray{8, 9}));
}

void TstRemittanceRateBatches::dismissedOrDeclinedApplySendsNothing_data()
{
    QTest::addColumn<bool>("dismiss");
    QTest::newRow("dismissed") << true;
    QTest::newRow("declined") << false;
}

// There are two points at which the user can still back out: Escape on the sheet, and No at the
// confirmation that follows the button. Neither may send a PUT.
void TstRemittanceRateBatches::dismissedOrDeclinedApplySendsNothing()
{
    QFETCH(bool, dismiss);
    serveRows(QStringLiteral("/remitt-sends/search/new-issuances"), QJsonArray{QJsonObject{{"id", 8}, {"cry", 2}}});
    auto *c = open<IssuingRemittancesController>();
    c->setAgentAid(5);
    TestApp::run(c->search());
    QCoro::Task<void> running = c->applyRates();
    auto *sheet = sheet_test::waitFor<RemittApplyRatesSheet>();
    QVERIFY(sheet);
    if (dismiss) {
        QTest::keyClick(sheet, Qt::Key_Escape);
    } else {
        sheet_test::answerConfirm(false);
        QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    }
    // This must come to an end in the declined case too, so a No at the confirmation ends the
    // whole apply.
    TestApp::run(std::move(running));
    QCOMPARE(putCount(), 0);
}

// The range is the smallest and largest id, not the first and last in the list: 31, 17, 24 gives
// 17 to 31. Given fromRemit and toRemit values win over the ids, and a given agentName is shown
// even though aid 9 is not among the agents.
void TstRemittanceRateBatches::batchLines_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    const QVariantList remittances{QVariantMap{{"id", 31}}, QVariantMap{{"id", 17}}, QVariantMap{{"id", 24}}};
    QTest::newRow("range from ids") << QVariantMap{{"agentAid", 5}, {"remittances", remittances}} << "Sarraf" << "17"
                                    << "31";
    QTest::newRow("range given") << QVariantMap{{"agentAid", 9}, {"agentName", "Other"}, {"fromRemit", 3}, {"toRemit", 4},
                                                {"remittances", remittances}}
                                 << "Other" << "3" << "4";
    QTest::newRow("nothing") << QVariantMap{} << "\u2014" << "" << "";
}

// agentLabel and range are static and work on a plain record, so no sheet is opened here.
void TstRemittanceRateBatches::batchLines()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, agent);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QList<LookupItem> agents{LookupItem{5, QStringLiteral("Sarraf")}};
    QCOMPARE(RemittRatesBatchSheet::agentLabel(record, agents), agent);
    const auto [from, to] = RemittRatesBatchSheet::range(record);
    // An end of the range can be missing. It is tested before it is read, and the table writes a
    // missing end as an empty text.
    QCOMPARE(from ? QString::number(*from) : QString(), first);
    QCOMPARE(to ? QString::number(*to) : QString(), last);
}

void TstRemittanceRateBatches::failedBatchOpensNothing_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("message") << QJsonObject{{"message", "Batch not found"}} << "Batch not found";
    // A bare failure is worded by the HTTP layer.
    QTest::newRow("none") << QJsonObject{} << QString();
}

void TstRemittanceRateBatches::failedBatchOpensNothing()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, message);
    h.app->server.setRoute("GET", api(QStringLiteral("/remitt-rates/8")), FakeReply::json(answer, 404));
    // The false flag selects the path for sent batches. The refresh callback is left empty,
    // because a batch that never opens has nothing to refresh.
    TestApp::run(openRatesBatchDetailSheet(8, false, {}));
    QVERIFY(!sheet_test::isOpen<RemittRatesBatchSheet>());
    // With no message from the server the exact wording is left open; the test only asks that the
    // user is told something.
    if (message.isEmpty())
        QTRY_VERIFY(!h.snacks().isEmpty());
    else
        QTRY_VERIFY(h.snacks().contains(message));
}

// The flag and the path belong together: received batches are read and deleted under
// /remitt-receive-rates, sent ones under /remitt-rates.
void TstRemittanceRateBatches::batchDetailAndDelete_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QString>("path");
    QTest::newRow("sent batches") << false << "/remitt-rates/8";
    QTest::newRow("received batches") << true << "/remitt-receive-rates/8";
}

// Shows one batch, checks every value line in order, then deletes it and expects the sheet closed
// and the caller refreshed once.
void TstRemittanceRateBatches::batchDetailAndDelete()
{
    QFETCH(bool, receive);
    QFETCH(QString, path);
    FakeServer &server = h.app->server;
    // The record mixes the forms the sheet has to cope with: a symbol with blanks around it, a
    // sign and a rate given as text, and a second rate that names its currency by id only.
    server.setRoute("GET", api(path),
                    FakeReply::json(QJsonObject{
                        {"agentAid", 5},
                        {"saleRates", QJsonArray{QJsonObject{{"crySymbol", " USD "}, {"rate", 71.5}, {"sign", "1"}},
                                                 QJsonObject{{"currencyId", 5}, {"rate", "2"}, {"sign", 2}}}},
                        {"remittances", QJsonArray{QJsonObject{{"id", 31}, {"amount", 1200}, {"crySymbol", "USD"},
                                                               {"datetime", "2024-05-03T10:00:00"}}}}}));
    server.setRoute("DELETE", api(path), FakeReply::json(QJsonObject{{"ok", true}}));
    int refreshed = 0;
    // A register opens the sheet from a tapped row, with its search as refresh.
    RemittListController *c = receive ? static_cast<RemittListController *>(open<ReceivedRatesRemittancesController>())
                                      : open<IssuedRemittancesController>();
    Q_UNUSED(c);
    QCoro::Task<void> running = openRatesBatchDetailSheet(8, receive, [&refreshed] { ++refreshed; });
    auto *sheet = sheet_test::waitFor<RemittRatesBatchSheet>();
    QVERIFY(sheet);
    QStringList lines;
    // The value labels are found by their object name, so the comparison fixes their number and
    // order as well as their text.
    for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("remLineValue")))
        lines << label->text();
    // The agent's name is looked up from aid 5. With a single remittance both ends of the range
    // are 31. Sign "1" reads as Divide and 2 as Multiply, and the rate given as text is shown as
    // "2", without a decimal added.
    QCOMPARE(lines, (QStringList{"#8", "Sarraf", "31", "31", "\u2014", "71.5 · ÷ Divide", "2 · × Multiply"}));
    // The time of day is dropped before the date is formatted, so 2024-05-03T10:00:00 shows the
    // same as 2024-05-03.
    QCOMPARE(RemittRatesBatchSheet::remittanceDate(QVariantMap{{"datetime", "2024-05-03T10:00:00"}}),
             CalendarPrefs::displayApiDate(QStringLiteral("2024-05-03")));
    // The sheet may be deleted once it closes; the guarded pointer lets the check below accept a
    // deleted sheet as well as a hidden one.
    QPointer<RemittRatesBatchSheet> guard(sheet);
    sheet_test::answerConfirm(true);
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    TestApp::run(std::move(running));
    QCOMPARE(server.count("DELETE", api(path)), 1);
    QVERIFY(!guard || !guard->isVisible());
    // Exactly one refresh after the delete: none would leave the deleted batch in the caller's
    // list, and two would repeat its search.
    QCOMPARE(refreshed, 1);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Batch deleted")));
}

QTEST_MAIN(TstRemittanceRateBatches)
#include "tst_remittance_rate_batches.moc"
