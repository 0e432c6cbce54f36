// Server text never reads as markup: the sheets and cards of the trading,
// remittance and cash & cheque areas are fed records whose every text field
// carries markup, and each label and card must show it as typed.

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_history_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/remittances/ready_faxes_sheet.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

namespace {
// What a hostile record might carry: a weight change, a local file, a link
// and a restyle.
const QStringList kMarkup{QStringLiteral("<b>x</b>"), QStringLiteral("<img src=file:///etc/passwd>"),
                          QStringLiteral("<a href=https://example.invalid/>link</a>"),
                          QStringLiteral("<span style='font-size:40px;color:red'>big</span>")};

bool keepsItsShape(const QString &text)
{
    // Numbers, dates and blanks stay as they are, so the record still reads.
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    bool number = false;
    text.trimmed().toDouble(&number);
    return number || text.trimmed().isEmpty() || date.match(text).hasMatch();
}

// The value with a piece of markup after every text field, the pieces taken in turn.
QJsonValue withMarkup(const QJsonValue &value, int &next)
{
    // next runs on through the whole payload, nested lists and objects included. With four pieces
    // the fifth marked text gets the first piece again. Texts that keep their shape do not use up
    // a turn.
    if (value.isString()) {
        const QString text = value.toString();
        return keepsItsShape(text) ? value : QJsonValue(text + kMarkup.at(next++ % kMarkup.size()));
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(withMarkup(item, next));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        // QJsonObject goes through its keys in sorted order, so the piece a field gets depends on
        // the key names and not on the order in which the test writes them. Keys themselves are
        // never marked.
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), withMarkup(it.value(), next));
        return out;
    }
    return value;
}

QJsonValue withMarkup(const QJsonValue &value)
{
    // The count starts anew for each payload, so the same value comes out the same each time:
    // "Karim" alone becomes "Karim<b>x</b>".
    int next = 0;
    return withMarkup(value, next);
}

FakeReply hostile(const QJsonValue &value, int status = 200)
{
    return FakeReply::json(withMarkup(value), status);
}

// The pieces of markup that text holds.
int markupIn(const QString &text)
{
    // Only a whole piece counts. A text that was cut short or had its tags removed adds nothing,
    // and a case that shows no whole piece fails in the end.
    int found = 0;
    for (const QString &piece : kMarkup)
        found += text.count(piece);
    return found;
}

// What the tool tip machinery would show for text: it takes what might be
// markup as markup.
QString shownAsToolTip(const QString &text)
{
    // Follows the choice Qt makes for a tool tip: a text that does not look like markup is shown
    // as it is, and other text is laid out as HTML. So a tip that escapes "<" as "&lt;" comes back
    // here with its tags readable, while an unescaped "<b>x</b>" comes back as "x".
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

// Fails on a label under root that would render markup; gives how many
// pieces of markup its labels show as typed.
int plainLabels(QWidget *root)
{
    int shown = 0;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QString text = label->text();
        if (!text.contains(u'<'))
            continue;
        // Any format but plain text fails, the default Qt::AutoText too, because it guesses from
        // the content and would render these pieces. Labels without a "<" were skipped above,
        // since their format makes no difference here.
        if (label->textFormat() != Qt::PlainText) {
            // qFail() is called directly because QVERIFY2 leaves the function with a bare return,
            // which does not fit one that returns an int. The -1 carries the failure on to the
            // caller.
            QTest::qFail(qPrintable(QStringLiteral("label %1 reads markup: %2").arg(label->objectName(), text)),
                         __FILE__, __LINE__);
            return -1;
        }
        shown += markupIn(text);
    }
    return shown;
}

// The same for the cards a list draws: the delegate paints their text as
// it is, and their tool tip must not turn it into markup.
int plainCards(RecordListArea *area)
{
    int shown = 0;
    RecordCardsModel *cards = area->cards();
    for (int row = 0; row < cards->rowCount(); ++row) {
        const RecordCard card = cards->card(row);
        QStringList texts{card.title, card.subtitle, card.amount};
        for (const RecordCardLine &line : card.lines)
            texts << line.label << line.value;
        for (const RecordCardChip &chip : card.chips)
            texts << chip.text;
        const QString tip = shownAsToolTip(cards->data(cards->index(row, 0), Qt::ToolTipRole).toString());
        for (const QString &text : std::as_const(texts)) {
            const int pieces = markupIn(text);
            shown += pieces;
            // Pieces in lines and chips are counted, but only the title, subtitle and amount are
            // looked for in the tool tip. The search is for the full text, markup included, so a
            // tip that rendered the tags away does not contain it and fails.
            if (pieces > 0 && (text == card.title || text == card.subtitle || text == card.amount)
                && !tip.contains(text)) {
                QTest::qFail(qPrintable(QStringLiteral("card %1 tool tip reads markup: %2").arg(row).arg(text)),
                             __FILE__, __LINE__);
                return -1;
            }
        }
    }
    return shown;
}
} // namespace

// Runs one check over many screens. Each data row holds a pointer to a member function that serves
// marked records, opens its screen and returns the count of pieces shown as typed. A new screen
// needs such a function and a row in markupReadsAsTyped_data(); the common test judges the number.
class TstPlainRecordText : public QObject
{
    Q_OBJECT
public:
    // Opens one sheet or card list and gives how many pieces of markup it
    // shows as typed (below 0 after a failure).
    using Case = int (TstPlainRecordText::*)();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void markupReadsAsTyped_data();
    void markupReadsAsTyped();

private:
    int dailyTransactionsDetails();
    int doubleTradesDetails();
    int sentRemittanceCards();
    int paymentView();
    int rateBatch();
    int readyFaxes();
    int issuedChequeCards();
    int issuedChequeHistory();
    int issuedChequeHistoryFailure();
    int customerBanks();

    QWidget *openRoute(const QString &route);
    RecordListArea *openList(const QString &route);

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

Q_DECLARE_METATYPE(TstPlainRecordText::Case)

void TstPlainRecordText::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 900));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // A fixed moment makes the dates the pages work with the same on whatever day the tests run.
    // The lambdas below copy it, because they are called long after this method has returned.
    const QDateTime now(QDate(2024, 5, 10), QTime(11, 12, 13));
    remSetClock([now] { return now; });
    RegisterController::setClock([now] { return now.date(); });
}

void TstPlainRecordText::init()
{
    // The reset also drops the routes, so the shared lookups are set again for each row. The
    // opening functions add their own search routes after this, before the page that needs them is
    // opened.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    FakeServer &s = m_app->server;
    // The lookups the pages start with carry markup too.
    s.setRoute("GET", api("/ac-tables"), hostile(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}}}));
    s.setRoute("GET", api("/branches/users"), hostile(QJsonArray{QJsonObject{{"id", 5}, {"fullName", "Sara"}}}));
    s.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}}}));
    s.setRoute("GET", api("/exchange-cos"), hostile(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}}));
    s.setRoute("GET", api("/discounts"), FakeReply::json(QJsonArray{}));
    s.setRoute("GET", api("/default-rates"), FakeReply::json(QJsonArray{}));
    s.setRoute("POST", api("/trans/search/account-balance"), FakeReply::json(QJsonArray{}));
}

void TstPlainRecordText::cleanup()
{
    // Several cases leave their sheet open or return early, so sheets are closed here for all of
    // them. They go first, while the pages and controllers behind them still exist, and then the
    // pages and the controllers follow.
    sheet_test::closeAll();
    PermissionGate::setLevelLookup({});
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Objects given to deleteLater() otherwise wait for an event loop to delete them. Sending
    // those events now keeps old pages from living on into the next row and reacting to its
    // server.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstPlainRecordText::cleanupTestCase()
{
    // The clocks are set for the whole process, so they are given back here. The pages are cleared
    // before the application object that serves them is destroyed.
    remSetClock({});
    RegisterController::setClock({});
    Router::instance().clear();
    m_app.reset();
}

void TstPlainRecordText::markupReadsAsTyped_data()
{
    QTest::addColumn<Case>("open");
    QTest::newRow("trading: daily transactions details") << &TstPlainRecordText::dailyTransactionsDetails;
    QTest::newRow("trading: double trades details and sellers") << &TstPlainRecordText::doubleTradesDetails;
    QTest::newRow("remittances: sent register cards") << &TstPlainRecordText::sentRemittanceCards;
    QTest::newRow("remittances: payment view") << &TstPlainRecordText::paymentView;
    QTest::newRow("remittances: rate batch") << &TstPlainRecordText::rateBatch;
    QTest::newRow("remittances: ready faxes") << &TstPlainRecordText::readyFaxes;
    QTest::newRow("cash & cheque: issued cheque cards") << &TstPlainRecordText::issuedChequeCards;
    QTest::newRow("cash & cheque: issued cheque history") << &TstPlainRecordText::issuedChequeHistory;
    QTest::newRow("cash & cheque: failed history") << &TstPlainRecordText::issuedChequeHistoryFailure;
    QTest::newRow("cash & cheque: customer banks") << &TstPlainRecordText::customerBanks;
}

void TstPlainRecordText::markupReadsAsTyped()
{
    QFETCH(Case, open);
    const int shown = (this->*open)();
    // qFail() records a failure without stopping the function, so without this check the same row
    // would fail a second time with a misleading message. A case that returned -1 only because its
    // page or sheet never came has recorded nothing yet, and fails at the check below.
    if (QTest::currentTestFailed())
        return;
    // Something was fed in and came out as typed.
    QVERIFY2(shown > 0, "no markup reached a label or card");
}

QWidget *TstPlainRecordText::openRoute(const QString &route)
{
    if (!Router::instance().toNamed(route))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    if (!page)
        return nullptr;
    // The first search has answered once the fake server has sent it.
    QTest::qWaitFor([this] { return m_app->server.requests().size() > 0; });
    QCoreApplication::processEvents();
    return page;
}

RecordListArea *TstPlainRecordText::openList(const QString &route)
{
    QWidget *page = openRoute(route);
    auto *area = page ? page->findChild<RecordListArea *>() : nullptr;
    // Gives null when the route did not open, the page has no list, or no card arrived within the
    // default wait of qWaitFor(). The callers can thus use row 0 without looking first.
    if (!area || !QTest::qWaitFor([area] { return area->cards()->rowCount() > 0; }))
        return nullptr;
    return area;
}

int TstPlainRecordText::dailyTransactionsDetails()
{
    // The route must be set before the list is opened, because the page sends its search as it
    // opens.
    m_app->server.setRoute(
        "POST", api("/sale-buys/search/daily-transactions"),
        hostile(QJsonArray{QJsonObject{
            {"id", 11}, {"tradeType", 1}, {"crySymbol", "USD"}, {"amount", 100}, {"againstCry", "IRR"},
            {"againstAmount", 5000}, {"rate", 1.5}, {"dateTime", "2024-05-01T09:30:15"},
            {"onAccountDetailName", "Karim"}, {"onAccountId", 31}, {"payType", 1}, {"user", "Sara"},
            {"description", "Paid in cash"}, {"category", "Retail"}}}));
    RecordListArea *area = openList(TradingRoutes::dailyTransactions);
    if (!area)
        return -1;
    int cards = plainCards(area);
    // The first trade card (after its group header).
    QListView *view = area->view();
    // Row 0 is a group header here and does not stand for a trade, so the loop looks for the first
    // row of the card kind. It stops after one click, as one details sheet is enough.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (area->cards()->card(row).kind != RecordCard::Kind::card)
            continue;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, area->cardRect(row).center());
        break;
    }
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    if (!sheet)
        return -1;
    const int labels = plainLabels(sheet);
    // A failure on either side must stay negative. Simply adding up would hide it: -1 from the
    // cards and 5 from the labels would read as 4 pieces shown.
    return cards < 0 || labels < 0 ? -1 : cards + labels;
}

int TstPlainRecordText::doubleTradesDetails()
{
    m_app->server.setRoute(
        "POST", api("/sale-buys/search/dual-transactions"),
        hostile(QJsonArray{QJsonObject{
            {"id", 21}, {"saleCrySymbol", "EUR"}, {"profitCry", "USD"}, {"ttNetProfit", 12.5}, {"ttProfit", 20},
            {"dateTime", "2024-05-01T09:30:15"}, {"user", "Sara"}, {"buyToDetailName", "Karim"}, {"buyAmount", 100},
            {"buyRate", 1.1}, {"saleToDetailName", "Lale"}, {"saleAmount", 100}, {"saleRate", 1.2},
            {"description", "Swap"}, {"currencySeller1DetailName", "First broker"}, {"rateCurrencySeller1", 1.12},
            {"profitCurrencySeller1", 2}, {"currencySeller2DetailName", "Broker"}, {"rateCurrencySeller2", 1.15},
            {"profitCurrencySeller2", 3}}}));
    RecordListArea *area = openList(TradingRoutes::doubleTrades);
    if (!area)
        return -1;
    const int cards = plainCards(area);
    // This list has no group header, so row 0 is the trade itself.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(0).center());
    auto *sheet = sheet_test::waitFor<RegisterDetailsSheet>();
    if (!sheet)
        return -1;
    // The sheet shows marked text outside the seller blocks too, so the count alone would still
    // pass without them. Their presence is therefore checked by object name.
    if (sheet->findChildren<QFrame *>(QStringLiteral("ldbSellerBlock")).isEmpty()) {
        QTest::qFail("the seller blocks are missing", __FILE__, __LINE__);
        return -1;
    }
    const int labels = plainLabels(sheet);
    return cards < 0 || labels < 0 ? -1 : cards + labels;
}

int TstPlainRecordText::sentRemittanceCards()
{
    m_app->server.setRoute(
        "POST", api("/remitt-sends/search"),
        hostile(QJsonArray{QJsonObject{{"id", 41}, {"amount", 900}, {"crySymbol", "USD"},
                                       {"datetime", "2024-05-03T10:00:00"}, {"remitter", "Karim"},
                                       {"beneficiary", "Lale"}, {"agentName", "Sarraf"}, {"description", "Rent"},
                                       {"payStatusDesc", "Waiting"}, {"remittNo", "A-41"}}}));
    RecordListArea *area = openList(RemittancesRoutes::remittancesSent);
    return area ? plainCards(area) : -1;
}

int TstPlainRecordText::paymentView()
{
    m_app->server.setRoute("POST", api("/remitt-receives/search"), FakeReply::json(QJsonArray{}));
    m_app->server.setRoute("GET", api("/remitt-receives/41/payment"),
                           hostile(QJsonObject{{"payGenSanad", 3}, {"amount", 900}, {"rate", "Spot"},
                                               {"payDate", "2024-05-03"}, {"payStatusDesc", "Handed over"}}));
    auto *c = ControllerRegistry::instance().put(new ReceivedRemittancesController);
    // The controller starts loading and searching by itself. Waiting for both to end keeps that
    // traffic out of the action below.
    if (!QTest::qWaitFor([c] { return !c->loading() && !c->searching(); }))
        return -1;
    // The action stays unfinished while its sheet is open, so it is not run to its end here. The
    // task is kept and the sheet is read in the meantime.
    QCoro::Task<void> running = c->runRowAction(QStringLiteral("pay"), QVariantMap{{"id", 41}});
    auto *sheet = sheet_test::waitFor<RemittPaymentViewSheet>();
    const int labels = sheet ? plainLabels(sheet) : -1;
    // Closing the sheet lets the waiting action go on, and run() then sees it through. This
    // happens even when no sheet was found, so the task is not dropped half way; that is why the
    // lines above do not return early.
    sheet_test::closeAll();
    TestApp::run(std::move(running));
    return labels;
}

int TstPlainRecordText::rateBatch()
{
    m_app->server.setRoute("POST", api("/remitt-rates/search"), FakeReply::json(QJsonArray{}));
    // Four texts are marked, one with each piece: agentName, description, and the symbols inside
    // remittances and saleRates, in the order of the sorted keys. The datetime stays as it is.
    // This case shows that markup reaches nested lists too.
    m_app->server.setRoute(
        "GET", api("/remitt-rates/8"),
        hostile(QJsonObject{{"agentAid", 9}, {"agentName", "Hawala"}, {"description", "Morning batch"},
                            {"saleRates", QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"rate", 71.5}, {"sign", 1}}}},
                            {"remittances", QJsonArray{QJsonObject{{"id", 31}, {"amount", 1200}, {"crySymbol", "USD"},
                                                                   {"datetime", "2024-05-03T10:00:00"}}}}}));
    auto *c = ControllerRegistry::instance().put(new IssuedRemittancesController);
    if (!QTest::qWaitFor([c] { return !c->loading() && !c->searching(); }))
        return -1;
    QCoro::Task<void> running = openRatesBatchDetailSheet(8, false, {});
    auto *sheet = sheet_test::waitFor<RemittRatesBatchSheet>();
    const int labels = sheet ? plainLabels(sheet) : -1;
    sheet_test::closeAll();
    TestApp::run(std::move(running));
    return labels;
}

int TstPlainRecordText::readyFaxes()
{
    m_app->server.setRoute("GET", api("/remitt-faxs/ready"),
                           hostile(QJsonArray{QJsonObject{{"agentAid", 5}, {"agentName", "Sarraf"}, {"count", 3}}}));
    QCoro::Task<std::optional<qint64>> running = RemittChrome::readyFaxesSheet(AppLocalizations::of());
    auto *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
    int shown = -1;
    // The sheet can be on the screen before its list has loaded, so the cards are waited for
    // separately. If they never come, shown stays -1.
    if (sheet && QTest::qWaitFor([sheet] { return sheet->listArea()->cards()->rowCount() > 0; })) {
        const int labels = plainLabels(sheet);
        const int cards = plainCards(sheet->listArea());
        shown = labels < 0 || cards < 0 ? -1 : labels + cards;
    }
    sheet_test::closeAll();
    TestApp::run(std::move(running));
    return shown;
}

namespace {
void serveIssuedCheques(FakeServer &s)
{
    // Shared by the three cheque cases. The history address they use, /pay-cheques/7/1203/history,
    // is built from the id and chequeNumber of the cheque served below, so those have to change
    // together.
    s.setRoute("POST", api("/cheque-books/search"), hostile(QJsonArray{QJsonObject{{"id", 4}, {"name", "Book A"}}}));
    // The amount is sent as the text "1,500" and not as a number. With its comma it counts as
    // words, so the balance carries markup in its amount as well as its symbol.
    s.setRoute("GET", api("/pay-cheques/balances"),
               hostile(QJsonArray{QJsonObject{{"crySymbol", "USD"}, {"amount", "1,500"}}}));
    s.setRoute("POST", api("/pay-cheques/search"),
               hostile(QJsonArray{QJsonObject{{"id", 7}, {"chequeNumber", 1203}, {"amount", 250}, {"crySymbol", "USD"},
                                              {"passStatus", 0}, {"detailName", "Karim"}, {"receiver", "Lale"},
                                              {"description", "Rent"}, {"bankName", "Melli"},
                                              {"dueDate", "2025-03-20"}}}));
}
} // namespace

int TstPlainRecordText::issuedChequeCards()
{
    serveIssuedCheques(m_app->server);
    RecordListArea *area = openList(CashChequeRoutes::checksIssued);
    if (!area)
        return -1;
    const int cards = plainCards(area);
    // The balance chips above the list.
    const int labels = plainLabels(Router::instance().currentPage());
    return cards < 0 || labels < 0 ? -1 : cards + labels;
}

int TstPlainRecordText::issuedChequeHistory()
{
    serveIssuedCheques(m_app->server);
    m_app->server.setRoute("GET", api("/pay-cheques/7/1203/history"),
                           hostile(QJsonArray{QJsonObject{{"remark", "Issued to the bank"},
                                                          {"statusDatetime", "2025-03-02T10:00:00"},
                                                          {"chequeStatus", 0}}}));
    RecordListArea *area = openList(CashChequeRoutes::checksIssued);
    if (!area)
        return -1;
    // A click on a cheque opens a sheet of actions first; the history is one step further on.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(0).center());
    auto *actions = sheet_test::waitFor<CcActionSheet>();
    if (!actions)
        return -1;
    const QString history = AppLocalizations::of().ccHistory();
    // The action is found by its translated label, so it may stand anywhere in the sheet. The
    // index found in actions() is used for tileButtons(), which relies on both lists having the
    // same order.
    for (int i = 0; i < actions->actions().size(); ++i) {
        if (actions->actions().at(i).label == history)
            QTest::mouseClick(actions->tileButtons().at(i), Qt::LeftButton);
    }
    auto *sheet = sheet_test::waitFor<ChecksIssuedHistorySheet>();
    if (!sheet || !QTest::qWaitFor([sheet] { return sheet->list()->cards()->rowCount() > 0; }))
        return -1;
    const int labels = plainLabels(sheet);
    const int cards = plainCards(sheet->list());
    return labels < 0 || cards < 0 ? -1 : labels + cards;
}

int TstPlainRecordText::issuedChequeHistoryFailure()
{
    serveIssuedCheques(m_app->server);
    // The error message is a text from the server as well and is marked like the rest: "History is
    // down" arrives with "<b>x</b>" behind it.
    m_app->server.setRoute("GET", api("/pay-cheques/7/1203/history"),
                           hostile(QJsonObject{{"message", "History is down"}}, 500));
    RecordListArea *area = openList(CashChequeRoutes::checksIssued);
    if (!area)
        return -1;
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(0).center());
    auto *actions = sheet_test::waitFor<CcActionSheet>();
    if (!actions)
        return -1;
    const QString history = AppLocalizations::of().ccHistory();
    for (int i = 0; i < actions->actions().size(); ++i) {
        if (actions->actions().at(i).label == history)
            QTest::mouseClick(actions->tileButtons().at(i), Qt::LeftButton);
    }
    auto *sheet = sheet_test::waitFor<ChecksIssuedHistorySheet>();
    // A failed load gives no cards to wait for, so only the labels are read.
    return sheet ? plainLabels(sheet) : -1;
}

int TstPlainRecordText::customerBanks()
{
    // The branch number "77" stays plain because it reads as a number, while "N-1" is marked.
    m_app->server.setRoute("GET", api("/customer-banks"),
                           hostile(QJsonArray{QJsonObject{{"id", 5}, {"aid", 1001}, {"bname", "Saderat Bank"},
                                                          {"bnumber", "N-1"}, {"owner", "Omid"}, {"branch", "Main"},
                                                          {"branchNo", "77"}}}));
    // The account's name comes from the server's account list.
    const QString account = withMarkup(QJsonValue(QStringLiteral("Karim"))).toString();
    // The marked account name is handed in by the caller and not read from the route above, so
    // this also covers text that reaches the sheet as an argument. The task finishes only once the
    // sheet is closed.
    QCoro::Task<std::optional<QVariantMap>> running = showCustomerBanksSheet(account, 1001, &m_root, true);
    auto *sheet = sheet_test::waitFor<CustomerBanksSheet>();
    int shown = -1;
    if (sheet && QTest::qWaitFor([sheet] { return sheet->listArea()->cards()->rowCount() > 0; })) {
        const int labels = plainLabels(sheet);
        const int cards = plainCards(sheet->listArea());
        shown = labels < 0 || cards < 0 ? -1 : labels + cards;
    }
    sheet_test::closeAll();
    TestApp::run(std::move(running));
    return shown;
}

QTEST_MAIN(TstPlainRecordText)
#include "tst_plain_record_text.moc"
