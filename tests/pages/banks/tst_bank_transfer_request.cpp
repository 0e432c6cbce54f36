// The bank transfer request through its route: the request number it opens
// with, the status block, the account's banks, the checks, the save that
// loads the request again, Done, a new allocation and the transactions, over
// the real HTTP stack and the fake server.

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_page.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"
#include "presentation/shared/voucher/voucher_transactions_sheet.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"
#include "bank_form_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QScopeGuard>
#include <QToolButton>

using namespace bank_test;

// Lets the optional request number travel as a test data column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
const QString kCollection = QStringLiteral("/bank-pay-requests");
const QString kCustomerBanks = QStringLiteral("/customer-banks");

// Takes out the left-to-right isolate (U+2066) and its closing mark (U+2069). They are invisible
// but count in a comparison, so figures wrapped in them would not equal "1,000".
QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    return text;
}
} // namespace

// Opens the request form through Router, as the app does, above a blank base page, so that closing
// it and handing back a result can be observed. The pay-for-us order is replaced by an empty page
// that only records its arguments. Each test sets its server answers first, then calls open(),
// then works through m_page and m_controller.
class TstBankTransferRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void opensTheRequestItsRouteNames_data();
    void opensTheRequestItsRouteNames();
    void statusBlock_data();
    void statusBlock();
    void unreadableTotalsShowTheMarkedDash_data();
    void unreadableTotalsShowTheMarkedDash();
    void statusFiguresStandBesideTheirLabels_data();
    void statusFiguresStandBesideTheirLabels();
    void accountBringsItsPreferredBank();
    void bankPickerNeedsAccountThenAsksAgain();
    void checksInOrder_data();
    void checksInOrder();
    void newRequestLoadsAgainAfterSave_data();
    void newRequestLoadsAgainAfterSave();
    void doneClosesOnlyWhenSaved();
    void doneStandsBehindSaveGate_data();
    void doneStandsBehindSaveGate();
    void newAllocationOpensPayForUs();
    void transactionsLoadedOnceWhenNone();

private:
    // Opens the form by its route and waits for its start.
    bool open(const QVariant &arguments = {});
    // Enters a request that passes the checks, apart from the field named by skip.
    void fill(const QString &skip = QString());
    // This member hides the helper of the same name in bank_test, so its body has to name the
    // namespace.
    void pressSave();
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return m_app->server.requests(method, api(path)).last().json().toObject();
    }
    // Has to be called before the form opens request id, since open() loads it straight away.
    void serveRequest(qint64 id, const QByteArray &record)
    {
        m_app->server.setRoute("GET", api(kCollection + u'/' + QString::number(id)), jsonText(record));
    }
    // The first argument of each recorded signal is the text that was shown.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    // The page and controller may be deleted when the route closes. As QPointers both turn null
    // then, and the tests can check them instead of reading a dead object.
    QPointer<BankTransferRequestFormController> m_controller;
    QPointer<BankTransferRequestFormPage> m_page;
    // One entry for each time the pay-for-us route was opened, holding the arguments it was given.
    QList<QVariantMap> m_allocations;
    // What the request's route handed back on closing; it stays empty as long as the form is open.
    QList<QVariant> m_results;
};

void TstBankTransferRequest::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    new QVBoxLayout(&m_root);
    m_root.resize(1200, 1600);
    // The blank page below the form gives it something to return to when it closes.
    QList<RouteEntry> routes{RouteEntry{QStringLiteral("/base"), []() -> QWidget * { return new QWidget; }}};
    // Only the request's own entry is taken from the real table, so its page and binding are the
    // app's.
    for (const RouteEntry &entry : BanksRoutes::entries()) {
        if (entry.name == BanksRoutes::bankTransferRequest)
            routes << entry;
    }
    // The pay-for-us order records how it was opened.
    routes << RouteEntry{TransfersRoutes::transferPayForUs, [this]() -> QWidget * {
                             // Runs when the route builds its page, while Router still holds the
                             // arguments of that opening. The lambda keeps this object, so the
                             // routes must not be used after it is gone.
                             m_allocations << Router::instance().arguments();
                             return new QWidget;
                         }};
    Router::instance().setRoutes(routes);
    Router::instance().attach(&m_root);
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstBankTransferRequest::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // A new spy for each test, so that the messages of an earlier one are not counted.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    m_allocations.clear();
    m_results.clear();
    serveBankLookups(m_app->server);
    // The two banks of account 1001 use different key names, bname and bnumber against bankName
    // and accountNumber, and both must be read. "selected" marks the second as preferred, and its
    // name is padded to show the trimming. Sara's account, 2002, has no row.
    m_app->server.setRoute("GET", api(kCustomerBanks), FakeReply::json(QJsonArray{
        QJsonObject{{"aid", 1001}, {"bname", "Melli"}, {"bnumber", "IR-1"}},
        QJsonObject{{"aid", 1001}, {"bankName", " Saderat "}, {"accountNumber", "IR-2"}, {"selected", "1"}},
        QJsonObject{{"aid", 3003}, {"bname", "Other"}, {"bnumber", "IR-3"}}}));
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/base")));
}

void TstBankTransferRequest::cleanup()
{
    sheet_test::closeAll();
    // The lookup is shared by the whole process, so a level set by one test is removed before the
    // next form opens.
    PermissionGate::setLevelLookup({});
    Router::instance().offAllNamed(QStringLiteral("/base"));
    // Delivers the pending deletions now, as no event loop runs between the tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBankTransferRequest::cleanupTestCase()
{
    // The pages go first, then the controllers they use, then the app under both.
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

bool TstBankTransferRequest::open(const QVariant &arguments)
{
    // The callback runs when the route closes, so m_results records both that the form closed and
    // with what value.
    const bool pushed = Router::instance().toNamed(BanksRoutes::bankTransferRequest, arguments,
                                                   [this](const QVariant &result) { m_results << result; });
    if (!pushed)
        return false;
    m_page = qobject_cast<BankTransferRequestFormPage *>(Router::instance().currentPage());
    m_controller = ControllerRegistry::instance().find<BankTransferRequestFormController>();
    // The page must work on the very controller the registry hands out; otherwise the tests would
    // drive one and read another.
    if (!m_page || !m_controller || m_page->controller() != m_controller)
        return false;
    // Waits for the lookups, and for the request when a number was given. The null check makes a
    // controller deleted meanwhile end as a timeout, not a crash.
    return QTest::qWaitFor([this] { return m_controller && !m_controller->loading(); });
}

void TstBankTransferRequest::fill(const QString &skip)
{
    // Sara is chosen because she has no bank. Ali's preferred bank would already put IR-2 into the
    // account number, and the keys typed next would be added to it.
    if (skip != QLatin1String("account"))
        QVERIFY(sheet_test::choose(m_page->accountSelect(), QStringLiteral("Sara")));
    if (skip != QLatin1String("number"))
        QTest::keyClicks(m_page->accountNumberField()->lineEdit(), QStringLiteral(" IR-7 "));
    // A new request starts with currency 3, so leaving it out means clearing it.
    if (skip == QLatin1String("currency"))
        m_controller->setCry(std::nullopt);
    if (skip != QLatin1String("amount"))
        QTest::keyClicks(m_page->amountField()->lineEdit(), QStringLiteral("2500"));
}

void TstBankTransferRequest::pressSave()
{
    bank_test::pressSave(m_page);
}

void TstBankTransferRequest::opensTheRequestItsRouteNames_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<std::optional<qint64>>("number");
    QTest::newRow("requestId") << QVariant(QVariantMap{{"requestId", 15}}) << std::optional<qint64>(15);
    QTest::newRow("number") << QVariant(QVariantMap{{"number", 15}}) << std::optional<qint64>(15);
    // With both keys present requestId decides, so 8 is opened and not 4.
    QTest::newRow("requestId wins") << QVariant(QVariantMap{{"number", 4}, {"requestId", 8}})
                                    << std::optional<qint64>(8);
    QTest::newRow("none") << QVariant() << std::optional<qint64>();
}

void TstBankTransferRequest::opensTheRequestItsRouteNames()
{
    QFETCH(QVariant, arguments);
    QFETCH(std::optional<qint64>, number);
    // Any request number is answered, so the test rests on the path asked for and not on the
    // record.
    m_app->server.setRoute("GET", api(kCollection + QStringLiteral("/*")), jsonText(R"({"id":0})"));
    QVERIFY(open(arguments));
    QVERIFY(m_app->requestBarrier());
    QList<RecordedRequest> loads;
    for (const RecordedRequest &request : m_app->server.requests()) {
        // The slash at the end of the prefix keeps calls to the collection itself out of the list;
        // only loads of a single request count.
        if (request.path.startsWith(api(kCollection + u'/')))
            loads << request;
    }
    if (number) {
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().path, api(kCollection + u'/' + QString::number(*number)));
    } else {
        // Without a number nothing is fetched. The form starts with currency 3 and has no status
        // to show.
        QVERIFY(loads.isEmpty());
        QCOMPARE(m_controller->cry(), std::optional<qint64>(3));
        QVERIFY(!m_page->statusBlock()->isVisible());
    }
    // The first field takes the focus.
    QTRY_COMPARE(m_root.focusWidget(), static_cast<QWidget *>(m_page->bar()->numberField()->lineEdit()));
}

// A total the server sent that cannot be read shows the dash, marked, with
// the note as its tool tip; the readable ones beside it stay as they are.
void TstBankTransferRequest::unreadableTotalsShowTheMarkedDash_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // This is 2^53 + 1, the first whole number a double cannot hold: it would become
    // 9007199254740992, so showing it would show a wrong total.
    QTest::addRow("allocated beyond 2^53") << "allocateTotal" << "9007199254740993";
    // A double can hold this one, but it lies far beyond 2^53, where whole numbers are no longer
    // exact.
    QTest::addRow("paid 1e308") << "paidTotal" << "1e308";
    // JSON has no literal for infinity or nan, so these two values arrive as quoted text.
    QTest::addRow("waiting for allocation inf") << "waitingAllocation" << R"("inf")";
    QTest::addRow("waiting for payment nan") << "waitingForPayment" << R"("nan")";
}

void TstBankTransferRequest::unreadableTotalsShowTheMarkedDash()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QJsonObject totals{{"allocateTotal", 1000}, {"paidTotal", 250}, {"waitingAllocation", 750},
                       {"waitingForPayment", 5}};
    // The readable value is taken out first, so that the key does not stand in the body twice.
    totals.remove(key);
    QByteArray body = QJsonDocument(totals).toJson(QJsonDocument::Compact);
    // The value is spliced in as text so that its digits reach the client exactly as written. The
    // closing brace is cut off, the pair and the remaining fields are added, and the added text
    // closes the object again. Three totals are still in it, so the leading comma is valid.
    body.chop(1);
    body += ",\"" + key.toUtf8() + "\":" + value.toUtf8()
        + R"(,"id":15,"genSanad":880,"fromAid":1001,"cry":5,"amount":10,"status":1,"date":"2024-06-02T08:00:00"})";
    serveRequest(15, body);
    QVERIFY(open(QVariantMap{{"requestId", 15}}));
    QTRY_VERIFY(m_page->statusBlock()->isVisible());
    const AppLocalizations &loc = AppLocalizations::of();
    const QMap<QString, QString> labels{{"allocateTotal", loc.bkAllocateTotal()},
                                        {"paidTotal", loc.bkPaidTotal()},
                                        {"waitingAllocation", loc.bkWaitingAllocation()},
                                        {"waitingForPayment", loc.bkWaitingPayment()}};
    const QMap<QString, QString> readable{{"allocateTotal", "1,000"}, {"paidTotal", "250"},
                                          {"waitingAllocation", "750"}, {"waitingForPayment", "5"}};
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        const bool unreadable = it.key() == key;
        // Only the total under test becomes a dash; the other three keep their figures, such as
        // 1000 shown as "1,000".
        QCOMPARE(plain(m_page->metricValue(it.value())), unreadable ? QStringLiteral("\u2014 *") : readable.value(it.key()));
        // The note belongs to the marked figure alone, so the readable ones must have no tool tip.
        QCOMPARE(m_page->metricFigure(it.value())->toolTip(),
                 unreadable ? QStringLiteral("* This total is beyond what the client holds whole, so it is not shown.")
                            : QString());
    }
}

void TstBankTransferRequest::statusBlock_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("extraAllocated");
    QTest::addColumn<QString>("extraPaid");
    // Each row has one extra total above zero and the other at zero, so both the shown and the
    // hidden state are checked for each of them.
    QTest::newRow("completed, extra paid") << 2 << "Completed" << "0" << "12.5";
    // A status code without a name is shown with its number, here 7, instead of being left blank.
    QTest::newRow("unknown code, extra allocated") << 7 << "Unknown (7)" << "3" << "0";
}

void TstBankTransferRequest::statusBlock()
{
    QFETCH(int, status);
    QFETCH(QString, label);
    QFETCH(QString, extraAllocated);
    QFETCH(QString, extraPaid);
    // Numbers and text are mixed on purpose: the amount "1,250.5" and the paid total "250.75" are
    // strings, the allocated total is a number. waitingForPayment is left out altogether.
    serveRequest(15, QStringLiteral(R"({"id":15,"genSanad":880,"fromAid":1001,"payBank":"Melli","payBankNo":"IR-1",
        "cry":5,"amount":"1,250.5","status":%1,"allocateTotal":1000,"paidTotal":"250.75","waitingAllocation":250.5,
        "extraAllocated":%2,"extraPaid":%3,"date":"2024-06-02T08:00:00"})")
                         .arg(status)
                         .arg(extraAllocated, extraPaid)
                         .toUtf8());
    QVERIFY(open(QVariantMap{{"requestId", 15}}));
    QTRY_VERIFY(m_page->statusBlock()->isVisible());
    const AppLocalizations &loc = AppLocalizations::of();
    QCOMPARE(m_page->metricValue(loc.bkStatus()), label);
    QCOMPARE(plain(m_page->metricValue(loc.bkAllocateTotal())), QStringLiteral("1,000"));
    QCOMPARE(plain(m_page->metricValue(loc.bkPaidTotal())), QStringLiteral("250.75"));
    QCOMPARE(plain(m_page->metricValue(loc.bkWaitingAllocation())), QStringLiteral("250.5"));
    // A total the server did not send counts as zero. The marked dash is kept for one that was
    // sent but cannot be read.
    QCOMPARE(plain(m_page->metricValue(loc.bkWaitingPayment())), QStringLiteral("0"));
    // An extra total of zero is not worth a line, so its figure and its caption are hidden
    // together.
    QCOMPARE(m_page->metricFigure(loc.bkExtraAllocated())->isVisible(), extraAllocated != QLatin1String("0"));
    QCOMPARE(m_page->metricCaption(loc.bkExtraAllocated())->isVisible(), extraAllocated != QLatin1String("0"));
    QCOMPARE(m_page->metricFigure(loc.bkExtraPaid())->isVisible(), extraPaid != QLatin1String("0"));
    // The record has no "sanad", so genSanad, 880, is used. Where both are present sanad wins, as
    // the request loaded after a save shows with 900 against 1.
    QCOMPARE(m_controller->sanad(), std::optional<qint64>(880));
    QCOMPARE(m_controller->account(), std::optional<qint64>(1001));
    // The account number comes from payBankNo here; other records in these tests give it as
    // payBankAcc.
    QCOMPARE(m_page->accountNumberField()->lineEdit()->text(), QStringLiteral("IR-1"));
    QCOMPARE(m_controller->date(), QStringLiteral("2024-06-02"));
    // Read-only as the frame shows it, yet every field takes input.
    QVERIFY(m_controller->readOnly());
    QVERIFY(m_page->bar()->readOnlyHint()->isVisible());
    QVERIFY(m_page->entryBlock()->isEnabled());
    // The balance rail shows the requesting account.
    QCOMPARE(m_controller->railName(), std::optional<QString>(QStringLiteral("Ali")));
}

void TstBankTransferRequest::statusFiguresStandBesideTheirLabels_data()
{
    QTest::addColumn<bool>("persian");
    QTest::newRow("English") << false;
    QTest::newRow("Persian") << true;
}

// On a wide window each figure still stands by its label, after it in the
// reading direction, not at the far side of the form.
void TstBankTransferRequest::statusFiguresStandBesideTheirLabels()
{
    QFETCH(bool, persian);
    // Language and direction are changed before the form opens, so the page is built with them
    // from the start.
    if (persian) {
        LocalizationScope::instance()->setLocale(QStringLiteral("fa"));
        qApp->setLayoutDirection(Qt::RightToLeft);
    }
    const QSize before = m_root.size();
    // A failed check returns from the middle of the test; the guard still puts back the language,
    // direction and size that the later tests expect.
    const auto restore = qScopeGuard([this, before] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
        m_root.resize(before);
    });
    m_root.resize(1920, 1080);
    // Every label in the loop below has a value here. extraAllocated is missing, so its line is
    // hidden and the loop leaves it out.
    serveRequest(15, QByteArrayLiteral(R"({"id":15,"fromAid":1001,"cry":5,"amount":"10","status":1,
        "allocateTotal":1000,"paidTotal":250.75,"waitingAllocation":250.5,"waitingForPayment":5,"allWaiting":12,
        "extraPaid":3})"));
    QVERIFY(open(QVariantMap{{"requestId", 15}}));
    QTRY_VERIFY(m_page->statusBlock()->isVisible());
    const AppLocalizations &loc = AppLocalizations::of();
    QCOMPARE(m_page->layoutDirection(), persian ? Qt::RightToLeft : Qt::LeftToRight);
    // The check means little on a narrow block, so the test waits until the layout has really
    // spread it beyond 900 pixels.
    QTRY_VERIFY(m_page->statusBlock()->width() > 900);
    for (const QString &label : {loc.bkStatus(), loc.bkAllocateTotal(), loc.bkWaitingAllocation(), loc.bkPaidTotal(),
                                 loc.bkWaitingPayment(), loc.bkAllWaiting(), loc.bkExtraPaid()}) {
        QLabel *caption = m_page->metricCaption(label);
        QLabel *figure = m_page->metricFigure(label);
        QVERIFY2(caption->isVisible() && figure->isVisible(), qPrintable(label));
        // Caption and figure may have different parents, so both are mapped to the root before
        // their positions are compared.
        const QRect named(caption->mapTo(&m_root, QPoint(0, 0)), caption->size());
        const QRect shown(figure->mapTo(&m_root, QPoint(0, 0)), figure->size());
        // Side by side on one line.
        QVERIFY2(qAbs(named.center().y() - shown.center().y()) <= 2, qPrintable(label));
        // The figure after its label, a short step away: the text of each, not the cells.
        const int captionEnd = persian ? named.right() - caption->fontMetrics().horizontalAdvance(caption->text())
                                       : named.left() + caption->fontMetrics().horizontalAdvance(caption->text());
        // In Persian a figure starts at its right edge, in English at its left.
        const int figureStart = persian ? shown.left() + shown.width() : shown.left();
        // The distance is positive when the figure follows its label in the reading direction. In
        // English a label text ending at 140 and a figure starting at 160 give 20; in Persian a
        // text ending at 700 and a figure starting at 680 give 20 as well.
        const int gap = persian ? captionEnd - figureStart : figureStart - captionEnd;
        QVERIFY2(gap > 0 && gap < 240, qPrintable(QStringLiteral("%1: %2 px").arg(label).arg(gap)));
    }
}

void TstBankTransferRequest::accountBringsItsPreferredBank()
{
    QVERIFY(open());
    // The banks are fetched as the form starts, before an account is chosen, so choosing one can
    // fill the fields from the list already held.
    QCOMPARE(m_app->server.count("GET", api(kCustomerBanks)), 1);
    QVERIFY(sheet_test::choose(m_page->accountSelect(), QStringLiteral("Ali")));
    // Ali's first bank is Melli, but the one marked as selected wins, and its padded name arrives
    // trimmed.
    QTRY_COMPARE(m_page->beneficiaryBankField()->lineEdit()->text(), QStringLiteral("Saderat"));
    QCOMPARE(m_page->accountNumberField()->lineEdit()->text(), QStringLiteral("IR-2"));
    // An account without banks leaves the fields as typed.
    m_page->beneficiaryBankField()->lineEdit()->clear();
    QTest::keyClicks(m_page->beneficiaryBankField()->lineEdit(), QStringLiteral("Typed"));
    QVERIFY(sheet_test::choose(m_page->accountSelect(), QStringLiteral("Sara")));
    // The account has to change first. Checked any earlier, the fields would be unchanged simply
    // because nothing had happened yet.
    QTRY_COMPARE(m_controller->account(), std::optional<qint64>(2002));
    QCOMPARE(m_page->beneficiaryBankField()->lineEdit()->text(), QStringLiteral("Typed"));
    // The number is still the one Ali's bank brought: an account without banks does not clear it.
    QCOMPARE(m_page->accountNumberField()->lineEdit()->text(), QStringLiteral("IR-2"));
}

void TstBankTransferRequest::bankPickerNeedsAccountThenAsksAgain()
{
    QVERIFY(open());
    QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
    // The picker has nothing to choose from without an account, so the press gives the same
    // message as the save check.
    QTRY_COMPARE(m_page->errorLabel()->text(), QStringLiteral("Account"));
    QVERIFY(!sheet_test::isOpen<CcRowPickerSheet>());

    // Sara has no bank: the banks are asked once more, then "No items found".
    QVERIFY(sheet_test::choose(m_page->accountSelect(), QStringLiteral("Sara")));
    QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("No items found")});
    // One request came from opening the form and one from this press, because the list held
    // nothing for Sara.
    QCOMPARE(m_app->server.count("GET", api(kCustomerBanks)), 2);
    QVERIFY(!sheet_test::isOpen<CcRowPickerSheet>());

    // Ali's two banks, the preferred one checked; a tap fills the fields.
    QVERIFY(sheet_test::choose(m_page->accountSelect(), QStringLiteral("Ali")));
    QTest::mouseClick(m_page->customerBankButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<CcRowPickerSheet>();
    QVERIFY(sheet);
    QAbstractItemModel *rows = sheet->listArea()->view()->model();
    QCOMPARE(rows->rowCount(), 2);
    // Row 0 is Melli, not the preferred Saderat that choosing Ali has already filled in, so the
    // change in the fields can only come from the tap.
    sheet_test::tapRow(sheet->listArea(), 0);
    QTRY_COMPARE(m_page->beneficiaryBankField()->lineEdit()->text(), QStringLiteral("Melli"));
    QCOMPARE(m_page->accountNumberField()->lineEdit()->text(), QStringLiteral("IR-1"));
    // Ali's banks were in the list already held, so opening the picker for him asked for nothing
    // more.
    QCOMPARE(m_app->server.count("GET", api(kCustomerBanks)), 2);
}

// One field is missing in each row, under the key fill() knows. A missing beneficiary bank has no
// row, because a request may be saved without it.
void TstBankTransferRequest::checksInOrder_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    QTest::newRow("account") << "account" << "Account";
    QTest::newRow("account number") << "number" << "Account number";
    QTest::newRow("currency") << "currency" << "Currency";
    QTest::newRow("amount") << "amount" << "Amount";
}

void TstBankTransferRequest::checksInOrder()
{
    QFETCH(QString, skip);
    QFETCH(QString, message);
    QVERIFY(open());
    fill(skip);
    pressSave();
    QTRY_COMPARE(m_page->errorLabel()->text(), message);
    // Lets a POST sent in spite of the message arrive before the count of zero is trusted.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 0);
}

void TstBankTransferRequest::newRequestLoadsAgainAfterSave_data()
{
    QTest::addColumn<QDate>("picked"); // none: the day New sets
    // The three date fields the body must carry. They differ between the rows, so they are merged
    // into the common part of the expected body.
    QTest::addColumn<QJsonObject>("dated");
    QTest::newRow("today, after New")
        << QDate() << jsonOf(R"({"date":"2024-05-10","time":"11:12:13","datetime":"2024-05-10T11:12:13"})");
    // A picked day replaces the day only; the time is still the clock's 11:12:13.
    QTest::newRow("a day picked")
        << QDate(2024, 3, 1) << jsonOf(R"({"date":"2024-03-01","time":"11:12:13","datetime":"2024-03-01T11:12:13"})");
}

void TstBankTransferRequest::newRequestLoadsAgainAfterSave()
{
    QFETCH(QDate, picked);
    QFETCH(QJsonObject, dated);
    m_app->server.setRoute("POST", api(kCollection), jsonText(R"({"id":31})"));
    // The reloaded record holds what the POST answer lacks: the number 900, a status and the
    // transactions. The 5 among the transactions is not an object and must be skipped.
    serveRequest(31, R"({"id":31,"sanad":900,"genSanad":1,"fromAid":2002,"payBankAcc":"IR-7","cry":3,"amount":2500,
        "status":1,"transactions":[{"transactionType":"Order","amount":100},5]})");
    QVERIFY(open());
    // The request's day and the time of its save, at 2024-05-10 11:12:13.
    m_controller->setClock([] { return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13)); });
    // The form took its day when it opened, before the clock was replaced. New makes it take the
    // day again, now from the fixed clock.
    QTest::mouseClick(m_page->bar()->newButton(), Qt::LeftButton);
    QTRY_COMPARE(m_controller->date(), QStringLiteral("2024-05-10"));
    if (picked.isValid())
        QVERIFY(sheet_test::pickDate(m_page->dateField(), picked));
    // Filled only after New, which starts the request over.
    fill();
    pressSave();
    QTRY_COMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // No beneficiary bank: the request goes all the same.
    QJsonObject expected = jsonOf(R"({"brid":3,"period":1,"fromAid":2002,"payBank":"","payBankAcc":"IR-7","cry":3,
        "amount":2500,"remark":""})");
    for (auto it = dated.begin(); it != dated.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(lastBody("POST", kCollection), expected);
    // The POST answered with an id alone, so 900 can only have come from loading request 31 again.
    QTRY_COMPARE(m_controller->sanad(), std::optional<qint64>(900));
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/31"))), 1);
    QCOMPARE(m_controller->id(), std::optional<qint64>(31));
    QCOMPARE(m_page->bar()->numberField()->lineEdit()->text(), QStringLiteral("31"));
    QTRY_COMPARE(snacks(), QStringList{QStringLiteral("Saved successfully")});
    QTRY_VERIFY(m_page->statusBlock()->isVisible());
    QCOMPARE(m_page->metricValue(AppLocalizations::of().bkStatus()), QStringLiteral("Partial"));
    // Two entries were sent and one of them is a plain number, so a single transaction remains.
    QCOMPARE(m_controller->transactions().size(), 1);
    // An ordinary save leaves the form open, so the route has handed nothing back.
    QCOMPARE(m_results, QList<QVariant>{});

    // A saved request is changed in place, read-only or not.
    m_app->server.setRoute("PUT", api(kCollection + QStringLiteral("/31")), jsonText("{}"));
    // Unlike the pay voucher, this form still saves while it is read-only, so no Edit is pressed
    // before the update.
    QVERIFY(m_controller->readOnly());
    pressSave();
    QTRY_COMPARE(m_app->server.count("PUT", api(kCollection + QStringLiteral("/31"))), 1);
    // The stored request names no day: today's goes.
    QCOMPARE(lastBody("PUT", kCollection + QStringLiteral("/31")),
             jsonOf(R"({"brid":3,"period":1,"fromAid":2002,"payBank":"","payBankAcc":"IR-7","cry":3,"amount":2500,
        "date":"2024-05-10","time":"11:12:13","datetime":"2024-05-10T11:12:13","remark":""})"));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
}

void TstBankTransferRequest::doneClosesOnlyWhenSaved()
{
    // The answer names no id, and Done must still take the save as successful and close.
    m_app->server.setRoute("POST", api(kCollection), jsonText("{}"));
    QVERIFY(open());
    QTest::mouseClick(m_page->doneButton(false), Qt::LeftButton);
    // On an empty form Done runs the same checks as Save; the first message appears and the page
    // stays.
    QTRY_COMPARE(m_page->errorLabel()->text(), QStringLiteral("Account"));
    QCOMPARE(Router::instance().currentPage(), static_cast<QWidget *>(m_page.data()));
    QVERIFY(m_results.isEmpty());

    fill();
    QTest::mouseClick(m_page->doneButton(false), Qt::LeftButton);
    // The route closes with true, handed back exactly once, which tells the opener that something
    // was saved.
    QTRY_COMPARE(m_results, QList<QVariant>{QVariant(true)});
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 1);
    // Depending on when the deletion runs, the page is either gone already or just no longer the
    // current one; both are right.
    QVERIFY(!m_page || Router::instance().currentPage() != m_page.data());
}

void TstBankTransferRequest::doneStandsBehindSaveGate_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("hidden") << 2;
    QTest::newRow("inert") << 1;
}

void TstBankTransferRequest::doneStandsBehindSaveGate()
{
    QFETCH(int, level);
    // Only creating a bank transfer request gets the level under test; every other permission
    // stays at 0. The lookup is set before the form opens, so the page is built under it.
    PermissionGate::setLevelLookup([level](const QString &resource, const QString &action) {
        return resource == QLatin1String("bankTransferRequest") && action == QLatin1String("create") ? level : 0;
    });
    m_app->server.setRoute("POST", api(kCollection), jsonText("{}"));
    QVERIFY(open());
    // A complete request is entered so that the gate, and not a failed check, is what stops the
    // save.
    fill();
    QPushButton *done = m_page->doneButton(false);
    // At level 2 the button cannot be seen, so there is nothing to click; at level 1 it is shown
    // but a click must do nothing.
    if (level == 2) {
        QVERIFY(!done->isVisible());
    } else {
        QVERIFY(done->isVisible());
        QTest::mouseClick(done, Qt::LeftButton);
    }
    QVERIFY(m_app->requestBarrier());
    QCoreApplication::processEvents();
    QCOMPARE(m_app->server.count("POST", api(kCollection)), 0);
    QVERIFY(m_results.isEmpty());
}

void TstBankTransferRequest::newAllocationOpensPayForUs()
{
    serveRequest(15, R"({"id":15,"sanad":880,"fromAid":1001,"payBankAcc":"IR-1","cry":5,"amount":"1,250.5",
        "remark":" rent ","status":0})");
    // Unsaved: nothing opens.
    QVERIFY(open());
    // The button is hidden for an unsaved request, so the controller is called directly to show
    // that it refuses by itself.
    m_controller->openNewAllocation();
    QVERIFY(m_allocations.isEmpty());
    QVERIFY(!m_page->newAllocationButton()->isVisible());

    // A second form opens above the first, and open() points m_page and m_controller at the new
    // one.
    QVERIFY(open(QVariantMap{{"requestId", 15}}));
    QTRY_VERIFY(m_page->newAllocationButton()->isVisible());
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/15"))), 1);
    QTest::mouseClick(m_page->newAllocationButton(), Qt::LeftButton);
    QTRY_COMPARE(m_allocations.size(), 1);
    // The request's number, 880, goes under two keys. The amount "1,250.5" has become the number
    // 1250.5 and the remark has lost its blanks.
    const QVariantMap expected{{"reqSanad", 880}, {"bankPayRequestSanadId", 880}, {"fromAid", 1001},
                               {"cry", 5}, {"amount", 1250.5}, {"remark", "rent"}};
    const QVariantMap &sent = m_allocations.first();
    // The key lists are compared first, so an extra argument fails as well as a missing one.
    QCOMPARE(sent.keys(), expected.keys());
    // Values are compared as text, so that it does not matter which integer type the form used for
    // them.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(sent.value(it.key()).toString(), it.value().toString());
    // Back from the order: the request is read again.
    QVERIFY(Router::instance().back());
    // Allocating may change the totals, so coming back must cause a second load on top of the one
    // from opening.
    QTRY_COMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/15"))), 2);
}

void TstBankTransferRequest::transactionsLoadedOnceWhenNone()
{
    // The list of transactions is present but empty, which the form must not take as final when
    // the sheet is asked for.
    serveRequest(15, R"({"id":15,"sanad":880,"fromAid":1001,"payBankAcc":"IR-1","cry":5,"amount":1,"transactions":[]})");
    QVERIFY(open(QVariantMap{{"requestId", 15}}));
    QTRY_VERIFY(m_page->viewTransactionsButton()->isVisible());
    QTest::mouseClick(m_page->viewTransactionsButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<VoucherTransactionsSheet>();
    QVERIFY(sheet);
    // The second load comes from the press: with no transactions held, the request is read again
    // before the sheet appears.
    QCOMPARE(m_app->server.count("GET", api(kCollection + QStringLiteral("/15"))), 2);
    // The second answer is empty too, so the sheet opens on its empty label instead of a list
    // without rows.
    QCOMPARE(sheet->listArea()->currentWidget(), static_cast<QWidget *>(sheet->listArea()->emptyLabel()));
    QCOMPARE(sheet->listArea()->emptyLabel()->text(), QStringLiteral("No items found"));
}

QTEST_MAIN(TstBankTransferRequest)
#include "tst_bank_transfer_request.moc"
