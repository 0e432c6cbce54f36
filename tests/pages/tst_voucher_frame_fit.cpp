// Every voucher form, opened through its route against the dev server's data,
// in English and in Persian, on a large and a small window, new and with a
// voucher loaded (which shows more actions): its toolbar is one row of at most
// 56 px, and every action in it lies wholly inside it. The forms with account
// balances keep them in the frame's side panel: beside the form, at the end of
// the reading direction, on a wide window; below it on a narrow one. No
// figure in them is cut: every label of the side panel shows its whole text,
// and every balance line draws its figures at their full width. Every form
// shows its amount, the amount's currency and its rate without a scroll, and
// keeps a readable width on a wide screen. The journal voucher keeps its
// totals in view under its rows.

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/pages/journal/journal_voucher/journal_lines_list.h"
#include "presentation/pages/journal/journal_voucher/journal_totals.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_page.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/server_text.h"
#include "dev_fixtures_window.h"
#include "drawn_text.h"
#include "keyboard_driver.h"
#include "reading_order.h"
#include "voucher_form_routes.h"
#include "app_language.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QtTest>

using namespace keyboard_test;

namespace {
// A voucher the fixtures do not hold is answered with this number.
constexpr qint64 kPlainVoucher = 7;

QString describeOverflow(QWidget *toolbar)
{
    QStringList out;
    for (QAbstractButton *button : toolbar->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect box(button->mapTo(toolbar, QPoint(0, 0)), button->size());
        if (!toolbar->rect().contains(box))
            out << QStringLiteral("%1 at %2,%3 %4x%5")
                       .arg(button->objectName())
                       .arg(box.x())
                       .arg(box.y())
                       .arg(box.width())
                       .arg(box.height());
    }
    return out.join(QStringLiteral("; "));
}

// A widget's box in the shell's coordinates.
QRect boxIn(QWidget *widget, QWidget *shell)
{
    return QRect(widget->mapTo(shell, QPoint(0, 0)), widget->size());
}

// The labels under root whose one line of text is wider than their room.
// A label that wraps is never cut.
QString describeElided(QWidget *root)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->wordWrap())
            continue;
        const int advance = label->fontMetrics().horizontalAdvance(label->text());
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (advance > room)
            out << QStringLiteral("\"%1\" %2 px in %3").arg(label->text()).arg(advance).arg(room);
    }
    return out.join(QStringLiteral("; "));
}

// The shown field under page captioned one of captions (required or not)
// that stands highest in the form: the voucher's own, above the same caption
// in a later section.
QWidget *topmostCaptioned(QWidget *page, const QStringList &captions)
{
    QWidget *best = nullptr;
    int bestTop = 0;
    const auto consider = [&](QWidget *field) {
        if (!field->isVisibleTo(page))
            return;
        for (QLabel *label : field->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            QString caption = label->text();
            if (caption.endsWith(QLatin1String(" *")))
                caption.chop(2);
            if (!captions.contains(caption))
                continue;
            const int top = unscrolledRect(field, page).top();
            if (!best || top < bestTop) {
                best = field;
                bestTop = top;
            }
            return;
        }
    };
    for (QWidget *field : page->findChildren<SystemTextField *>())
        consider(field);
    for (QWidget *field : page->findChildren<SystemSearchSelect *>())
        consider(field);
    return best;
}

// Empty when widget shows whole in the form's scroll area, not scrolled;
// else where it stands.
QString offFirstScreen(OpsFormShell *shell, QWidget *widget)
{
    QScrollArea *scroll = shell->scrollArea();
    QWidget *viewport = scroll->viewport();
    const QRect box(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    if (widget->isVisible() && scroll->verticalScrollBar()->value() == 0 && viewport->rect().contains(box))
        return {};
    return QStringLiteral("%1 at %2,%3 %4x%5 in a viewport of %6x%7, scrolled %8")
        .arg(describe(widget))
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .arg(viewport->width())
        .arg(viewport->height())
        .arg(scroll->verticalScrollBar()->value());
}

// The form's selects in reading order.
QList<SystemSearchSelect *> selectsOf(QWidget *page)
{
    QList<SystemSearchSelect *> out;
    for (QWidget *w : readingOrder(page)) {
        auto *select = qobject_cast<SystemSearchSelect *>(w->parentWidget());
        if (select && select->box() == w)
            out << select;
    }
    return out;
}
// The program's face, palette and style for the language, whatever the
// machine's own fonts (a Persian machine locale picks another default face);
// the guard puts the plain look back.
[[nodiscard]] auto programLook(const QString &language)
{
    const QFont font = QApplication::font();
    const QPalette palette = QApplication::palette();
    AppThemes::appTheme(QLocale(language)).applyTo(*qApp);
    return qScopeGuard([font, palette] {
        qApp->setStyleSheet(QString());
        QApplication::setFont(font);
        QApplication::setPalette(palette);
    });
}
} // namespace

class TstVoucherFrameFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program's own faces, as it registers them at start.
        AppThemes::registerFonts();
        QVERIFY(window.open());
    }
    void init()
    {
        // Any voucher asked for by the plain number: a bare record, enough to show it loaded.
        const QString error = window.reset([](const RecordedRequest &request) -> std::optional<FakeReply> {
            if (request.method == "GET" && request.path.endsWith(QStringLiteral("/%1").arg(kPlainVoucher)))
                return FakeReply::json(QJsonObject{{"id", kPlainVoucher}});
            return std::nullopt;
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanup() { window.cleanup(); }
    void cleanupTestCase() { window.close(); }

    void toolbarIsOneRow_data();
    void toolbarIsOneRow();
    void barRefitsOnEveryResize_data();
    void barRefitsOnEveryResize();
    void numberHintWhole_data();
    void numberHintWhole();
    void balancesInTheSidePanel_data();
    void balancesInTheSidePanel();
    void noFigureInTheRailElided_data() { balancesInTheSidePanel_data(); }
    void noFigureInTheRailElided();
    void accountNamesWhole_data();
    void accountNamesWhole();
    void loadedTransferRequestAmountOnTheFirstScreen_data();
    void loadedTransferRequestAmountOnTheFirstScreen();
    void moneyOnTheFirstScreen_data();
    void moneyOnTheFirstScreen();
    void journalTotalsInView_data();
    void journalTotalsInView();

private:
    // Opens the route in the language at the size, the voucher loaded when one
    // is given (as a clerk loads it: its number, then Load); its frame's bar.
    VoucherFrameBar *openBar(const QString &route, qint64 voucher, QSize size);
    // Opens the route in the language at the size; the side panel once an account is chosen.
    QWidget *openWithBalances(const QString &route, const QString &language, QSize size);
    DevFixturesWindow window;
};

void TstVoucherFrameFit::toolbarIsOneRow_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<qint64>("voucher"); // 0: a new voucher
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    // The voucher the dev server's fixtures hold for the form, or the plain one.
    const QList<std::pair<QString, qint64>> forms{{TradingRoutes::buySell, kPlainVoucher},
                                                  {TradingRoutes::cashBuySell, kPlainVoucher},
                                                  {TradingRoutes::doubleBuySell, kPlainVoucher},
                                                  {RemittancesRoutes::sendRemittance, kPlainVoucher},
                                                  {RemittancesRoutes::receiveRemittance, kPlainVoucher},
                                                  {RemittancesRoutes::sendRemittanceTt, kPlainVoucher},
                                                  {CashChequeRoutes::receiveCash, kPlainVoucher},
                                                  {CashChequeRoutes::payCash, kPlainVoucher},
                                                  {CashChequeRoutes::receiveCheque, kPlainVoucher},
                                                  {CashChequeRoutes::payCheque, kPlainVoucher},
                                                  {BanksRoutes::bankDeposit, 25},
                                                  {BanksRoutes::bankPay, 40},
                                                  {BanksRoutes::bankInter, 74},
                                                  {TransfersRoutes::transferToAccount, 41},
                                                  {TransfersRoutes::transferPayForUs, 12},
                                                  {OrdersRoutes::paymentOrder, 12},
                                                  {OrdersRoutes::receiveOrder, 21},
                                                  {CustomersRoutes::partnerCommission, 15},
                                                  {JournalRoutes::journalVoucher, 12}};
    for (const auto &[route, number] : forms) {
        for (const qint64 voucher : {qint64(0), number}) {
            for (const char *language : {"en", "fa"}) {
                for (const QSize size : {QSize(1280, 800), QSize(1024, 640)}) {
                    QTest::addRow("%s %s %s %dx%d", qPrintable(route), voucher ? "loaded" : "new", language,
                                  size.width(), size.height())
                        << route << voucher << QString::fromLatin1(language) << size;
                }
            }
        }
    }
}

void TstVoucherFrameFit::toolbarIsOneRow()
{
    QFETCH(QString, route);
    QFETCH(qint64, voucher);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    // As the program sets it: texts, direction, the number format and the look.
    const auto shownIn = app_language::scoped(language);
    const auto look = programLook(language);
    window.root().resize(size);
    QVERIFY(Router::instance().offAllNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // The form is built once its lookups are in.
    QTRY_VERIFY(hasFocusIn(page));
    QVERIFY(window.app().requestBarrier());
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell);

    if (voucher) {
        // Loaded as a clerk loads one: its number, then Load.
        QAbstractButton *load = nullptr;
        QLineEdit *number = nullptr;
        if (auto *bar = page->findChild<VoucherFrameBar *>()) {
            load = bar->loadButton();
            number = bar->numberField()->lineEdit();
        }
        QVERIFY(load && number);
        QVERIFY(fill(number, QString::number(voucher)));
        QVERIFY(pressButton(load));
        // Once the voucher is in, the toolbar shows a loaded voucher's actions.
        const QString asked = QStringLiteral("/%1").arg(voucher);
        const auto answered = [this, &asked] {
            const QList<RecordedRequest> requests = window.app().server.requests();
            return std::any_of(requests.cbegin(), requests.cend(), [&asked](const RecordedRequest &request) {
                return request.method == "GET" && request.path.endsWith(asked);
            });
        };
        QTRY_VERIFY(answered());
        QVERIFY(window.app().requestBarrier());
    }

    QWidget *toolbar = shell->toolbar();
    QTRY_VERIFY(toolbar->height() > 0);
    QTRY_VERIFY2(toolbar->height() <= 56, qPrintable(QString::number(toolbar->height())));
    QTRY_VERIFY2(describeOverflow(toolbar).isEmpty(), qPrintable(describeOverflow(toolbar)));
    // Where the row has room, the save switch's words read on one line.
    if (size.width() >= 1280) {
        for (SystemSwitchTile *tile : toolbar->findChildren<SystemSwitchTile *>()) {
            if (tile->isVisible() && tile->objectName().endsWith(QLatin1String("OpenNewSwitch")))
                QVERIFY2(!tile->titleLabel()->wordWrap(), qPrintable(tile->titleLabel()->text()));
        }
    }
}

VoucherFrameBar *TstVoucherFrameFit::openBar(const QString &route, qint64 voucher, QSize size)
{
    window.root().resize(size);
    if (!Router::instance().offAllNamed(route))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    if (!page || !QTest::qWaitFor([page] { return hasFocusIn(page); }) || !window.app().requestBarrier())
        return nullptr;
    auto *bar = page->findChild<VoucherFrameBar *>();
    if (!bar || !voucher)
        return bar;
    if (!fill(bar->numberField()->lineEdit(), QString::number(voucher)) || !pressButton(bar->loadButton()))
        return nullptr;
    const QString asked = QStringLiteral("/%1").arg(voucher);
    const auto answered = [this, &asked] {
        const QList<RecordedRequest> requests = window.app().server.requests();
        return std::any_of(requests.cbegin(), requests.cend(), [&asked](const RecordedRequest &request) {
            return request.method == "GET" && request.path.endsWith(asked);
        });
    };
    if (!QTest::qWaitFor(answered) || !window.app().requestBarrier())
        return nullptr;
    return bar;
}

// The bar fits itself on every resize, both ways: opened small it shows its
// actions by their icons, widened its words come back (New, Edit, the
// read-only hint on one line, the number on screen), narrowed again it is
// one row once more.
void TstVoucherFrameFit::barRefitsOnEveryResize_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<qint64>("voucher");
    QTest::addColumn<QString>("language");
    const QList<std::pair<QString, qint64>> forms{{TradingRoutes::buySell, kPlainVoucher},
                                                  {CashChequeRoutes::payCash, kPlainVoucher},
                                                  {OrdersRoutes::paymentOrder, 12},
                                                  {JournalRoutes::journalVoucher, 12}};
    for (const auto &[route, number] : forms) {
        for (const char *language : {"en", "fa"}) {
            QTest::addRow("%s %s", qPrintable(route), language)
                << route << number << QString::fromLatin1(language);
        }
    }
}

void TstVoucherFrameFit::barRefitsOnEveryResize()
{
    QFETCH(QString, route);
    QFETCH(qint64, voucher);
    QFETCH(QString, language);
    const auto shownIn = app_language::scoped(language);
    const auto look = programLook(language);
    VoucherFrameBar *bar = openBar(route, voucher, QSize(1024, 640));
    QVERIFY(bar);
    auto *shell = Router::instance().currentPage()->findChild<OpsFormShell *>();
    QVERIFY(shell);
    QWidget *toolbar = shell->toolbar();
    const auto oneRow = [toolbar] { return toolbar->height() > 0 && toolbar->height() <= 56; };
    QTRY_VERIFY2(oneRow(), qPrintable(QString::number(toolbar->height())));
    QTRY_VERIFY2(describeOverflow(toolbar).isEmpty(), qPrintable(describeOverflow(toolbar)));
    QVERIFY(bar->readOnlyHint()->isVisibleTo(bar) || !bar->params().readOnly);
    QVERIFY(bar->params().readOnly);

    window.root().resize(1920, 1080);
    // The words back (New, Edit, the read-only hint on one line, the number
    // on screen), whole, the row one row.
    QTRY_VERIFY(!bar->newButton()->text().isEmpty());
    QTRY_VERIFY2(oneRow(), qPrintable(QString::number(toolbar->height())));
    QVERIFY(bar->editButton()->isVisible());
    QVERIFY(!bar->editButton()->text().isEmpty());
    QLabel *hint = bar->readOnlyHint();
    QVERIFY(hint->isVisible());
    QVERIFY(!hint->wordWrap());
    QTRY_VERIFY2(hint->width() >= hint->fontMetrics().horizontalAdvance(hint->text()),
                 qPrintable(QStringLiteral("\"%1\" in %2 px").arg(hint->text()).arg(hint->width())));
    QVERIFY(bar->currentIdLine()->isVisible());
    QTRY_VERIFY(bar->currentIdLine()->width() > 0);
    QTRY_VERIFY2(describeElided(toolbar).isEmpty(), qPrintable(describeElided(toolbar)));
    QTRY_VERIFY2(describeOverflow(toolbar).isEmpty(), qPrintable(describeOverflow(toolbar)));

    window.root().resize(1024, 640);
    QTRY_VERIFY2(oneRow(), qPrintable(QString::number(toolbar->height())));
    QTRY_VERIFY2(describeOverflow(toolbar).isEmpty(), qPrintable(describeOverflow(toolbar)));
}

// A new voucher's number field shows its hint whole wherever the row has room.
void TstVoucherFrameFit::numberHintWhole_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const QString &route : {TradingRoutes::buySell, CashChequeRoutes::payCash, OrdersRoutes::paymentOrder,
                                 JournalRoutes::journalVoucher}) {
        for (const char *language : {"en", "fa"}) {
            for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
                QTest::addRow("%s %s %dx%d", qPrintable(route), language, size.width(), size.height())
                    << route << QString::fromLatin1(language) << size;
            }
        }
    }
}

void TstVoucherFrameFit::numberHintWhole()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    const auto shownIn = app_language::scoped(language);
    const auto look = programLook(language);
    VoucherFrameBar *bar = openBar(route, 0, size);
    QVERIFY(bar);
    QLineEdit *number = bar->numberField()->lineEdit();
    QVERIFY(number->text().isEmpty());
    const QString placeholder = number->placeholderText();
    QVERIFY(!placeholder.isEmpty());
    // What the field draws of its hint, from a frame without the focus.
    number->clearFocus();
    QTRY_VERIFY(!number->hasFocus());
    QString drawn;
    for (const drawn_text::Run &run : drawn_text::read(number))
        drawn += run.text;
    QVERIFY2(!drawn.contains(QChar(0x2026)) && drawn.size() >= placeholder.size(),
             qPrintable(QStringLiteral("\"%1\" of \"%2\" in %3 px").arg(drawn, placeholder).arg(number->width())));
}

void TstVoucherFrameFit::balancesInTheSidePanel_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("rails");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    const QList<std::pair<QString, int>> forms{{TradingRoutes::buySell, 1},
                                               {TradingRoutes::cashBuySell, 1},
                                               {TradingRoutes::doubleBuySell, 2},
                                               {OrdersRoutes::paymentOrder, 1},
                                               {OrdersRoutes::receiveOrder, 1},
                                               {CustomersRoutes::partnerCommission, 1},
                                               // Two for the mode shown; another mode's come with it.
                                               {TransfersRoutes::transferToAccount, 2},
                                               {TransfersRoutes::transferPayForUs, 2},
                                               {BanksRoutes::bankDeposit, 1}};
    for (const auto &[route, rails] : forms) {
        for (const char *language : {"en", "fa"}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1280, 800), QSize(1024, 640)}) {
                QTest::addRow("%s %s %dx%d", qPrintable(route), language, size.width(), size.height())
                    << route << rails << QString::fromLatin1(language) << size;
            }
        }
    }
}

void TstVoucherFrameFit::balancesInTheSidePanel()
{
    QFETCH(QString, route);
    QFETCH(int, rails);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    const bool persian = language == QLatin1String("fa");
    // As the program sets it: texts, direction and the number format.
    const auto shownIn = app_language::scoped(language);
    window.root().resize(size);
    QVERIFY(Router::instance().offAllNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(hasFocusIn(page));
    QVERIFY(window.app().requestBarrier());
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell);

    // Every balance of the form is in the side panel, none among the sections.
    QWidget *side = shell->sidePanel();
    QVERIFY(side);
    const QList<BanksAccountBalanceRail *> found = page->findChildren<BanksAccountBalanceRail *>();
    QCOMPARE(found.size(), rails);
    for (BanksAccountBalanceRail *rail : found)
        QVERIFY(rail == side || side->isAncestorOf(rail));
    if (route == TransfersRoutes::transferToAccount) {
        // The next mode's two parties join the same panel when it first shows.
        QList<QPushButton *> modes = page->findChildren<QPushButton *>(QStringLiteral("choiceChip"));
        QVERIFY(modes.size() >= 2);
        QTest::mouseClick(modes.at(1), Qt::LeftButton);
        QTRY_COMPARE(page->findChildren<BanksAccountBalanceRail *>().size(), 4);
        for (BanksAccountBalanceRail *rail : page->findChildren<BanksAccountBalanceRail *>())
            QVERIFY(side->isAncestorOf(rail));
        QTest::mouseClick(modes.at(0), Qt::LeftButton);
    }
    const bool wide = size.width() >= 1100;
    QTRY_COMPARE(shell->sidePanelBeside(), wide);

    // Nothing to show until an account is chosen: choose in the selects as they read.
    const auto shown = [&found] {
        return std::any_of(found.cbegin(), found.cend(), [](QWidget *rail) { return rail->isVisible(); });
    };
    for (SystemSearchSelect *select : selectsOf(page)) {
        if (shown())
            break;
        QVERIFY(choose(select, QString()));
        QVERIFY(window.app().requestBarrier());
    }
    QVERIFY(shown());

    auto *sections = shell->findChild<QWidget *>(QStringLiteral("opsFormSections"));
    QVERIFY(sections);
    const QRect form = boxIn(sections, shell);
    const QRect panel = boxIn(side, shell);
    const QString where = QStringLiteral("panel %1..%2 x %3..%4, form %5..%6 x %7..%8")
                              .arg(panel.left()).arg(panel.right()).arg(panel.top()).arg(panel.bottom())
                              .arg(form.left()).arg(form.right()).arg(form.top()).arg(form.bottom());
    if (wide) {
        // Beside the form, at the end of the reading direction, from its top.
        QVERIFY2(persian ? panel.right() < form.left() : panel.left() > form.right(), qPrintable(where));
        QVERIFY2(panel.top() == form.top(), qPrintable(where));
        // The form keeps the room it needs for two columns.
        QVERIFY2(form.width() >= 600, qPrintable(where));
    } else {
        QVERIFY2(panel.top() > form.bottom(), qPrintable(where));
    }
}

QWidget *TstVoucherFrameFit::openWithBalances(const QString &route, const QString &language, QSize size)
{
    // As the program sets it, for the rest of the case: texts, direction and the number format.
    app_language::show(language);
    window.root().resize(size);
    if (!Router::instance().offAllNamed(route))
        return nullptr;
    QWidget *page = Router::instance().currentPage();
    if (!page || !QTest::qWaitFor([page] { return hasFocusIn(page); }) || !window.app().requestBarrier())
        return nullptr;
    auto *shell = page->findChild<OpsFormShell *>();
    QWidget *side = shell ? shell->sidePanel() : nullptr;
    if (!side)
        return nullptr;
    for (SystemSearchSelect *select : selectsOf(page)) {
        if (side->isVisible())
            break;
        if (!choose(select, QString()) || !window.app().requestBarrier())
            return nullptr;
    }
    return side->isVisible() ? side : nullptr;
}

void TstVoucherFrameFit::noFigureInTheRailElided()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QWidget *side = openWithBalances(route, language, size);
    QVERIFY(side);
    QList<BanksAccountBalanceRail *> rails = side->findChildren<BanksAccountBalanceRail *>();
    if (auto *own = qobject_cast<BanksAccountBalanceRail *>(side))
        rails << own;
    QVERIFY(!rails.isEmpty());
    bool anyFigure = false;
    for (BanksAccountBalanceRail *rail : rails) {
        QTRY_VERIFY(!rail->controller()->loading());
        // A folded card opens by its header, as a clerk opens it, to show its lines.
        if (rail->isVisible() && !rail->controller()->expanded())
            QTest::mouseClick(rail->header(), Qt::LeftButton);
        anyFigure = anyFigure || !rail->headerTotalText().isEmpty() || !rail->drawnRows().isEmpty();
    }
    // Something to measure: a balance came in.
    if (!anyFigure)
        QSKIP("the fixtures hold no balance for the account this form chooses first");
    QTRY_VERIFY2(describeElided(side).isEmpty(), qPrintable(describeElided(side)));
    for (BanksAccountBalanceRail *rail : rails)
        QTRY_VERIFY2(rail->cutFigures().isEmpty(), qPrintable(rail->cutFigures().join(QStringLiteral("; "))));
}

void TstVoucherFrameFit::accountNamesWhole_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("language");
    for (const QString &route : {TransfersRoutes::transferToAccount, TransfersRoutes::transferPayForUs,
                                 BanksRoutes::bankDeposit}) {
        for (const char *language : {"en", "fa"})
            QTest::addRow("%s %s", qPrintable(route), language) << route << QString::fromLatin1(language);
    }
}

// Each balance card names its account, whole where the panel has the room:
// on two lines before a name is cut.
void TstVoucherFrameFit::accountNamesWhole()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QWidget *side = openWithBalances(route, language, QSize(1280, 800));
    QVERIFY(side);
    QList<BanksAccountBalanceRail *> rails = side->findChildren<BanksAccountBalanceRail *>();
    if (auto *own = qobject_cast<BanksAccountBalanceRail *>(side))
        rails << own;
    const auto cardShown = [](BanksAccountBalanceRail *rail) {
        return rail->isVisible() && rail->findChild<QWidget *>(QStringLiteral("balanceCard"))->isVisible();
    };
    // A balance shows for the account chosen: choose in the selects as they read until one does.
    for (SystemSearchSelect *select : selectsOf(Router::instance().currentPage())) {
        if (std::any_of(rails.cbegin(), rails.cend(), cardShown))
            break;
        QVERIFY(choose(select, QString()));
        QVERIFY(window.app().requestBarrier());
    }
    int named = 0;
    for (BanksAccountBalanceRail *rail : rails) {
        if (!cardShown(rail))
            continue;
        QTRY_VERIFY(!rail->controller()->loading());
        QCoreApplication::processEvents();
        const QString name = rail->controller()->accountName().value_or(QString());
        QVERIFY2(!name.isEmpty(), "a card without its account's name");
        QLabel *label = rail->accountNameLabel();
        QVERIFY2(label->isVisible(), qPrintable(name));
        QVERIFY2(!label->text().contains(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY2(label->text().contains(withoutDirectionControls(name)) || label->text().contains(name), qPrintable(label->text()));
        ++named;
    }
    QVERIFY(named > 0);
}

void TstVoucherFrameFit::loadedTransferRequestAmountOnTheFirstScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("fa") << QStringLiteral("fa");
}

// A loaded request shows its status and figures too; its amount stays on the
// first screen of a small window.
void TstVoucherFrameFit::loadedTransferRequestAmountOnTheFirstScreen()
{
    QFETCH(QString, language);
    const auto shownIn = app_language::scoped(language);
    const auto look = programLook(language);
    window.root().resize(1024, 640);
    QVERIFY(Router::instance().offAllNamed(BanksRoutes::bankTransferRequest));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(hasFocusIn(page));
    QVERIFY(window.app().requestBarrier());
    auto *shell = page->findChild<OpsFormShell *>();
    auto *bar = page->findChild<VoucherFrameBar *>();
    QVERIFY(shell && bar);
    QVERIFY(fill(bar->numberField()->lineEdit(), QStringLiteral("31")));
    QVERIFY(pressButton(bar->loadButton()));
    QWidget *status = page->findChild<QWidget *>(QStringLiteral("requestStatusBlock"));
    QVERIFY(status);
    QTRY_VERIFY(status->isVisibleTo(page));
    QVERIFY(window.app().requestBarrier());
    QWidget *amount = topmostCaptioned(page, {AppLocalizations::of().homeAmount()});
    QVERIFY2(amount, "no amount");
    QTRY_VERIFY2(offFirstScreen(shell, amount).isEmpty(), qPrintable(offFirstScreen(shell, amount)));
}

void TstVoucherFrameFit::moneyOnTheFirstScreen_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    // The forms that trade one currency for another: a rate beside the amount.
    const QStringList rated{TradingRoutes::buySell,          TradingRoutes::cashBuySell,
                            TradingRoutes::doubleBuySell,    RemittancesRoutes::sendRemittance,
                            RemittancesRoutes::receiveRemittance, RemittancesRoutes::sendRemittanceTt,
                            BanksRoutes::bankInter};
    for (const voucher_forms::VoucherFormRoute &form : voucher_forms::all()) {
        for (const char *language : {"en", "fa"}) {
            for (const QSize size : {QSize(1024, 640), QSize(1280, 800), QSize(1920, 1080)}) {
                QTest::addRow("%s %s %dx%d", qPrintable(form.route), language, size.width(), size.height())
                    << form.route << rated.contains(form.route) << QString::fromLatin1(language) << size;
            }
        }
    }
}

void TstVoucherFrameFit::moneyOnTheFirstScreen()
{
    QFETCH(QString, route);
    QFETCH(bool, rate);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    // As the program sets it: texts, direction and the number format.
    const auto shownIn = app_language::scoped(language);
    window.root().resize(size);
    QVERIFY(Router::instance().offAllNamed(route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(hasFocusIn(page));
    QVERIFY(window.app().requestBarrier());
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell);

    const AppLocalizations &t = AppLocalizations::of();
    // The journal voucher's money is its rows' debit and credit.
    QWidget *amount = topmostCaptioned(page, {t.homeAmount(), t.debitLabel()});
    QVERIFY2(amount, "no amount");
    QWidget *currency = topmostCaptioned(page, {t.homeCurrency()});
    QVERIFY2(currency, "no currency");
    QList<QWidget *> money{amount, currency};
    QWidget *rateField = topmostCaptioned(page, {t.homeRate(), t.trSaleRate()});
    QCOMPARE(rateField != nullptr, rate);
    if (rateField)
        money << rateField;
    for (QWidget *field : money)
        QTRY_VERIFY2(offFirstScreen(shell, field).isEmpty(), qPrintable(offFirstScreen(shell, field)));

    // A wide screen keeps the form readable, its side panel beside it.
    auto *sections = shell->findChild<QWidget *>(QStringLiteral("opsFormSections"));
    QVERIFY(sections);
    QTRY_VERIFY2(sections->width() <= OpsFormShell::kMaxSectionsWidth, qPrintable(QString::number(sections->width())));
    if (shell->sidePanel())
        QTRY_COMPARE(shell->sidePanelBeside(), size.width() >= OpsFormShell::kSidePanelBesideWidth);
}

void TstVoucherFrameFit::journalTotalsInView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const int rows : {3, 15}) {
        for (const char *language : {"en", "fa"}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1280, 800), QSize(1024, 640)}) {
                QTest::addRow("%d rows %s %dx%d", rows, language, size.width(), size.height())
                    << rows << QString::fromLatin1(language) << size;
            }
        }
    }
}

// The journal voucher's totals stay on screen, however many rows it holds
// and however far the form is scrolled: the rows scroll, the totals do not.
// Drawn in the language's own face, as the program draws it; the ledger
// reads from the other side in Persian.
void TstVoucherFrameFit::journalTotalsInView()
{
    QFETCH(int, rows);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    const auto look = programLook(language);
    // The first row debits what the others credit, 100 each.
    QJsonArray lines{QJsonObject{{"aid", 44}, {"debit", 100.0 * (rows - 1)}, {"credit", 0}, {"description", "rent"}}};
    for (int row = 1; row < rows; ++row)
        lines.append(QJsonObject{{"aid", 45}, {"debit", 0}, {"credit", 100}, {"description", "office"}});
    const qint64 number = 900 + rows;
    // Served ahead of the fixtures, which hold journals of their own.
    const QJsonObject voucher{{"id", number}, {"subject", "Rent"}, {"cry", 3}, {"journalTrans", lines}};
    const QString path = api(QStringLiteral("/journals/%1").arg(number));
    const QString error = window.reset([voucher, path](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.method == "GET" && request.path == path)
            return FakeReply::json(voucher);
        return std::nullopt;
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // As the program sets it: texts, direction and the number format.
    const auto shownIn = app_language::scoped(language);
    window.root().resize(size);
    QVERIFY(Router::instance().offAllNamed(JournalRoutes::journalVoucher, QVariantMap{{"number", number}}));
    auto *page = qobject_cast<JournalVoucherPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_COMPARE(page->controller()->lines().size(), rows);
    QVERIFY(window.app().requestBarrier());
    auto *shell = page->findChild<OpsFormShell *>();
    QVERIFY(shell);
    JournalLinesList *ledger = page->linesList();
    QTRY_VERIFY(ledger->area()->isShowingTable());
    QWidget *totals = page->totals();
    QWidget *root = &window.root();
    const auto whereTotals = [totals, root] {
        const QRect box(totals->mapTo(root, QPoint(0, 0)), totals->size());
        const QRect shown = totals->visibleRegion().boundingRect();
        return QStringLiteral("totals at %1,%2 %3x%4, %5x%6 of it shown, in a window of %7x%8")
            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
            .arg(shown.width()).arg(shown.height()).arg(root->width()).arg(root->height());
    };
    const auto inView = [totals, root] {
        const QRect box(totals->mapTo(root, QPoint(0, 0)), totals->size());
        return totals->isVisible() && root->rect().contains(box) && totals->visibleRegion().boundingRect() == totals->rect();
    };
    QTRY_VERIFY2(inView(), qPrintable(whereTotals()));
    // Its figures whole inside it.
    for (QLabel *figure : totals->findChildren<QLabel *>()) {
        const QRect box(figure->mapTo(totals, QPoint(0, 0)), figure->size());
        QVERIFY2(totals->rect().contains(box) && figure->fontMetrics().horizontalAdvance(figure->text()) <= figure->width(),
                 qPrintable(figure->text()));
    }
    // While the form fits the window, right under the rows, not at its foot.
    QScrollBar *scrolled = shell->scrollArea()->verticalScrollBar();
    if (scrolled->maximum() == 0) {
        const int rowsEnd = ledger->mapTo(root, QPoint(0, ledger->height())).y();
        const int totalsTop = totals->mapTo(root, QPoint(0, 0)).y();
        QVERIFY2(totalsTop >= rowsEnd && totalsTop - rowsEnd <= 48,
                 qPrintable(QStringLiteral("rows end at %1, totals start at %2").arg(rowsEnd).arg(totalsTop)));
    }
    // Scrolled to the form's end and back, the totals stay where they are.
    QCoreApplication::processEvents();
    const QPoint at = totals->mapTo(root, QPoint(0, 0));
    QScrollBar *scroll = shell->scrollArea()->verticalScrollBar();
    for (const int value : {scroll->maximum(), scroll->minimum()}) {
        scroll->setValue(value);
        QTRY_COMPARE(totals->mapTo(root, QPoint(0, 0)), at);
        QVERIFY2(inView(), qPrintable(whereTotals()));
    }
    // The row number stands first in the reading direction.
    QHeaderView *header = ledger->area()->table()->header();
    const bool rowNumberFirst = language == QLatin1String("fa")
                                    ? header->sectionViewportPosition(0) > header->sectionViewportPosition(1)
                                    : header->sectionViewportPosition(0) < header->sectionViewportPosition(1);
    QVERIFY(rowNumberFirst);
}

QTEST_MAIN(TstVoucherFrameFit)
#include "tst_voucher_frame_fit.moc"
