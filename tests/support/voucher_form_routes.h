/*
 * Drives voucher forms through simulated clicks and keystrokes, and holds the table of what to do
 * on each form. all() gives the table; fill() walks the steps of one row, finds the target of a
 * choose, type or press step among the visible widgets by caption or object name, and stops at the
 * first step that fails. Sheets open and close through the event loop, so the helpers wait for
 * them between clicks and need a running QApplication. A row may also carry a handler for requests
 * that its form makes while it is being filled.
 */
#pragma once

// Every voucher form route with what its create is sent to and how a clerk
// fills the least a save takes, by the captions on screen, against the dev
// server's fixtures (English). Header-only, as app_routes.h.

#include "api_path.h"
#include "fake_server.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/search_select_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>

namespace voucher_forms {

// One step of filling a form.
struct FillStep
{
    // The kind decides which members below are read. The makers that follow leave the others
    // empty, so steps are best built through them.
    enum Kind { choose, type, press, custom };
    Kind kind = type;
    // choose, type: the field's caption; press: the button's object name.
    QString target;
    // type: the text typed.
    QString text;
    // choose: the row of the select's sheet.
    int row = 0;
    // custom: the step itself; false when it could not be taken.
    std::function<bool(QWidget *page)> act;
};

// The makers fill FillStep by position, so their values have to stay in the order of its members:
// kind, target, text, row, act. Row 0 is the first row of the sheet.
inline FillStep chooseRow(const QString &caption, int row = 0)
{
    return {FillStep::choose, caption, {}, row, {}};
}

inline FillStep typeText(const QString &caption, const QString &text)
{
    return {FillStep::type, caption, text, 0, {}};
}

// Goes by object name and not by the text on the button, so the visible wording plays no part.
inline FillStep pressNamed(const QString &objectName)
{
    return {FillStep::press, objectName, {}, 0, {}};
}

// The description is kept in target, where its one use is to name the step in fill()'s failure
// message; finding the widget is up to the function passed in.
inline FillStep customStep(const QString &what, std::function<bool(QWidget *)> act)
{
    return {FillStep::custom, what, {}, 0, std::move(act)};
}

// The rows of all() initialise this by position. A member added anywhere but at the end shifts the
// values after it in every row.
struct VoucherFormRoute
{
    // Points at a string literal in the table, so nothing owns or frees it.
    const char *name;
    QString route;
    // The collection a create is posted to ("/sale-buys"); a saved voucher
    // is read and changed at "<collection>/<id>".
    QString collection;
    // The object name of the open-new-after-save switch; empty: the form has none.
    QString openNewSwitch;
    // Order matters: a button that adds a line, for example, comes after the fields of that line.
    QList<FillStep> fill;
    // The field whose typed text a draft must give back, and that text.
    QString typedCaption;
    // Both this and the caption are empty for the partner commission form, so a caller has to
    // check before looking the field up.
    QString typedText;
    // What the form needs beyond the dev server's fixtures, asked before them.
    FakeServer::Handler serve;
    // The request Print sends for a shown voucher ("%1" its id); none: the form does not print.
    QByteArray printMethod;
    // The rows that print by POST share one report path with no "%1" in it; the GET rows carry the
    // id in the path.
    QString printPath;
};

// The shown widget of type T under root whose caption reads caption.
template<typename T>
T *captioned(QWidget *root, const QString &caption)
{
    // The first match in the order of the widget tree wins when several shown fields have the same
    // caption.
    for (T *field : root->findChildren<T *>()) {
        // Visibility is judged relative to root, so a field on a hidden tab or section is passed
        // over even if its caption fits.
        if (!field->isVisibleTo(root))
            continue;
        // Only the field's own direct labels count; a label deeper inside would belong to some
        // nested widget. The template keyword is needed because the type of field depends on T.
        for (QLabel *label : field->template findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            // The whole text has to be equal, star included: "Amount" does not find a field
            // labelled "Amount *".
            if (label->text() == caption)
                return field;
        }
    }
    // A null result is passed straight on to chooseIn() or typeInto(), which turn it into a failed
    // step.
    return nullptr;
}

inline QAbstractButton *namedButton(QWidget *root, const QString &objectName)
{
    // Several buttons may share an object name, so the search goes on past hidden ones to the
    // first that is shown.
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>(objectName)) {
        if (button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

template<typename T>
T *shownTopLevel(std::function<bool(T *)> matches = {})
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // An empty function accepts the first visible window of the type. It is tested before the
        // call because calling an empty std::function throws.
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible() && (!matches || matches(found)))
            return found;
    }
    return nullptr;
}

// Presses the select's box, then the row of its sheet; true once the sheet closed.
inline bool chooseIn(SystemSearchSelect *select, int row)
{
    if (!select)
        return false;
    // The click is delivered synchronously, so the wait below is reached only if the box opens its
    // sheet without running a nested event loop.
    QTest::mouseClick(select->box(), Qt::LeftButton);
    // Guards against the sheet being deleted when it closes: the pointer then turns null instead
    // of dangling, and the last wait takes that as closed too.
    QPointer<SearchSelectSheet> sheet;
    if (!QTest::qWaitFor([&sheet] { return (sheet = shownTopLevel<SearchSelectSheet>()) != nullptr; }))
        return false;
    QListWidget *list = sheet->list();
    // Item rows run from 0 to count() - 1, so a sheet with one entry has row 0 but not row 1. The
    // count is read once, without waiting, so the entries have to be there when the sheet appears.
    if (row >= list->count())
        return false;
    QListWidgetItem *item = list->item(row);
    // Scrolling comes before the rectangle is asked for, as visualItemRect() is in viewport
    // coordinates and the centre of a row out of view would lie outside the area being clicked.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return QTest::qWaitFor([&sheet] { return !sheet || !sheet->isVisible(); });
}

// Types into the field as the user does, over what it held.
inline bool typeInto(SystemTextField *field, const QString &text)
{
    // Covers a caption that was not found as well as a field without a line edit.
    if (!field || !field->lineEdit())
        return false;
    QLineEdit *edit = field->lineEdit();
    edit->setFocus();
    // Select and delete first, or the new text would be added to a default or earlier value:
    // "1234" typed after "0" would read "01234".
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key events go through the validator and emit textEdited as real typing does; setText() would
    // skip both.
    QTest::keyClicks(edit, text);
    // A field may reformat what it is given, say "1234" into "1,234", so any text left in it
    // counts as typed. The step fails when text was given and the field is still empty, as when a
    // validator refuses it.
    return edit->text() == text || !edit->text().isEmpty();
}

// Takes the steps in order; empty when every one was taken, else what failed.
inline QString fill(QWidget *page, const QList<FillStep> &steps)
{
    for (const FillStep &step : steps) {
        // Starts as false for each step, so a branch that finds nothing to act on counts as a
        // failure without saying so.
        bool done = false;
        switch (step.kind) {
        case FillStep::choose:
            // Widgets are looked up when their step comes, not beforehand, because an earlier step
            // may add, show or replace fields.
            done = chooseIn(captioned<SystemSearchSelect>(page, step.target), step.row);
            break;
        case FillStep::type:
            done = typeInto(captioned<SystemTextField>(page, step.target), step.text);
            break;
        case FillStep::press:
            if (QAbstractButton *button = namedButton(page, step.target)) {
                QTest::mouseClick(button, Qt::LeftButton);
                done = true;
            }
            break;
        case FillStep::custom:
            // The function is checked first, so a custom step without one fails instead of
            // throwing.
            done = step.act && step.act(page);
            break;
        }
        // Stops here because later steps may depend on this one. The steps already taken are not
        // undone, so the form is left partly filled.
        if (!done)
            return QStringLiteral("could not fill \"%1\"").arg(step.target);
    }
    return {};
}

// The pay cheque form's leaf: the first book's first free leaf, picked in its two sheets.
inline bool pickFirstLeaf(QWidget *page)
{
    QAbstractButton *leaf = namedButton(page, QStringLiteral("ccLeafButton"));
    if (!leaf)
        return false;
    QTest::mouseClick(leaf, Qt::LeftButton);
    // The first pass picks the book and the second the leaf. Both sheets show a RecordListArea, so
    // the same search and click serve for either.
    for (int sheetNumber = 0; sheetNumber < 2; ++sheetNumber) {
        QPointer<QDialog> sheet;
        RecordListArea *area = nullptr;
        // One wait covers the sheet opening, its rows arriving and the list being laid out; the
        // pointers are set only once all three hold for the same dialog.
        const bool shown = QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(w);
                // A visible dialog without a record list is passed over, so another open dialog
                // does not get in the way.
                RecordListArea *found = dialog && dialog->isVisible() ? dialog->findChild<RecordListArea *>() : nullptr;
                QAbstractItemModel *model = found ? found->view()->model() : nullptr;
                // A row can exist in the model before the view has given it a place. Its rectangle
                // is then empty, and a click on the centre would miss it.
                if (model && model->rowCount() > 0 && !found->view()->visualRect(model->index(0, 0)).isEmpty()) {
                    sheet = dialog;
                    area = found;
                    return true;
                }
            }
            return false;
        });
        if (!shown)
            return false;
        QListView *view = area->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        // The sheet has to be gone before the next pass, which would otherwise find this same one
        // again and click its first row a second time.
        if (!QTest::qWaitFor([&sheet] { return !sheet || !sheet->isVisible(); }))
            return false;
    }
    return true;
}

// The list is built on the first call and then shared; as the function is inline, the sources that
// include this header share one copy.
inline const QList<VoucherFormRoute> &all()
{
    // Some forms label the field "Amount" and others "Amount *". Captions are compared in full, so
    // a row has to use the one its form shows, both in its steps and as its typed caption.
    const QString amount = QStringLiteral("Amount");
    const QString amountRequired = QStringLiteral("Amount *");
    // Forms that take two accounts choose rows 0 and 1, so the sides differ: double buy/sell sells
    // from the first and buys for the second. The journal voucher enters two lines, a debit of
    // 1234 on account row 0 and a credit of 1234 on account row 1, pressing jvAddRow after each,
    // so that its sides balance.
    static const QList<VoucherFormRoute> routes{
        {"buy/sell", TradingRoutes::buySell, QStringLiteral("/sale-buys"), QStringLiteral("tradeOpenNew"),
         {chooseRow(QStringLiteral("Customer *")), typeText(amountRequired, QStringLiteral("1234")),
          typeText(QStringLiteral("Rate *"), QStringLiteral("4"))},
         amountRequired, QStringLiteral("1234"), {}, "POST", api("/reports/render-tabular")},
        {"cash buy/sell", TradingRoutes::cashBuySell, QStringLiteral("/sale-buys/cash"), QStringLiteral("tradeOpenNew"),
         {typeText(amountRequired, QStringLiteral("1234")), typeText(QStringLiteral("Rate *"), QStringLiteral("4"))},
         amountRequired, QStringLiteral("1234"), {}, "POST", api("/reports/render-tabular")},
        {"double buy/sell", TradingRoutes::doubleBuySell, QStringLiteral("/sale-buy-duals"), QStringLiteral("dualOpenNew"),
         {chooseRow(QStringLiteral("Sale account *"), 0), chooseRow(QStringLiteral("Buy account *"), 1),
          typeText(amountRequired, QStringLiteral("1234")), typeText(QStringLiteral("Sale rate *"), QStringLiteral("4")),
          typeText(QStringLiteral("Buy rate *"), QStringLiteral("5"))},
         amountRequired, QStringLiteral("1234"), {}, "POST", api("/reports/render-tabular")},
        {"send remittance", RemittancesRoutes::sendRemittance, QStringLiteral("/remitt-sends"), QStringLiteral("rmOpenNewSwitch"),
         {chooseRow(QStringLiteral("Agent *")), chooseRow(QStringLiteral("Customer *")),
          typeText(QStringLiteral("Beneficiary *"), QStringLiteral("Mina")), typeText(amountRequired, QStringLiteral("1234"))},
         amountRequired, QStringLiteral("1234"), {}, "GET", api("/remitt-sends/%1/print")},
        {"receive remittance", RemittancesRoutes::receiveRemittance, QStringLiteral("/remitt-receives"),
         QStringLiteral("rmOpenNewSwitch"),
         {chooseRow(QStringLiteral("Agent *")), typeText(QStringLiteral("Remit no. *"), QStringLiteral("42")),
          typeText(QStringLiteral("Remitter *"), QStringLiteral("Mina")), typeText(amountRequired, QStringLiteral("1234"))},
         amountRequired, QStringLiteral("1234"), {}, "GET", api("/remitt-receives/%1/print")},
        {"send remittance to account", RemittancesRoutes::sendRemittanceTt, QStringLiteral("/remitt-send-tts"),
         QStringLiteral("rmOpenNewSwitch"),
         {chooseRow(QStringLiteral("Customer *")), typeText(amountRequired, QStringLiteral("1234"))},
         amountRequired, QStringLiteral("1234"), {}, {}, {}},
        {"receive cash", CashChequeRoutes::receiveCash, QStringLiteral("/receive-cashes"), QStringLiteral("ccOpenNewSwitch"),
         {chooseRow(QStringLiteral("Credit account *")), chooseRow(QStringLiteral("Cash account *")),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"pay cash", CashChequeRoutes::payCash, QStringLiteral("/pay-cashes"), QStringLiteral("ccOpenNewSwitch"),
         {chooseRow(QStringLiteral("Debit account *")), chooseRow(QStringLiteral("Cash account *")),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"receive cheque", CashChequeRoutes::receiveCheque, QStringLiteral("/receive-cheques"),
         QStringLiteral("ccOpenNewSwitch"),
         {chooseRow(QStringLiteral("Credit account *")), typeText(QStringLiteral("Cheque number *"), QStringLiteral("778")),
          typeText(QStringLiteral("Cheque bank account number *"), QStringLiteral("IR-55")),
          typeText(QStringLiteral("Account owner name"), QStringLiteral("Ali R")),
          chooseRow(QStringLiteral("Local banks")), typeText(QStringLiteral("Branch name"), QStringLiteral("Central")),
          typeText(QStringLiteral("Branch code"), QStringLiteral("012")), chooseRow(QStringLiteral("Cheque location")),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"),
         [](const RecordedRequest &request) -> std::optional<FakeReply> {
             // Claims one verb on one path. The form's other requests get nullopt and go on to the
             // fixtures, so a handler that matched more loosely would hide them.
             if (request.method != "GET" || request.path != api("/receive-cheques/locations"))
                 return std::nullopt;
             // One location is enough, as the step for "Cheque location" takes row 0; with an
             // empty list chooseIn() would fail.
             return FakeReply::json(QJsonArray{QJsonObject{{"aId", 700}, {"name", "Safe"}, {"locationType", 2}}});
         },
         {}, {}},
        {"pay cheque", CashChequeRoutes::payCheque, QStringLiteral("/pay-cheques"), QStringLiteral("ccOpenNewSwitch"),
         {chooseRow(QStringLiteral("Debit account *")), customStep(QStringLiteral("cheque leaf"), pickFirstLeaf),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"),
         [](const RecordedRequest &request) -> std::optional<FakeReply> {
             // The search is a POST, so the verb is part of the match here too.
             if (request.method != "POST" || request.path != api("/cheque-books/search"))
                 return std::nullopt;
             // One book holding one leaf, number 120: pickFirstLeaf() clicks the first row of each
             // of its two sheets, so either list being empty would make it wait until it times
             // out.
             return FakeReply::json(QJsonArray{QJsonObject{
                 {"id", 4},
                 {"name", "Book A"},
                 {"cheques", QJsonArray{QJsonObject{{"id", 50}, {"chequeNumber", 120}, {"issuedStatus", 0}}}}}});
         },
         {}, {}},
        {"bank deposit", BanksRoutes::bankDeposit, QStringLiteral("/receive-banks"), QStringLiteral("bankOpenNewSwitch"),
         {chooseRow(QStringLiteral("Bank account *")), chooseRow(QStringLiteral("Credit account *")),
          typeText(QStringLiteral("Bank branch code *"), QStringLiteral("12")),
          typeText(QStringLiteral("Bank voucher *"), QStringLiteral("TX-1")), typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"),
         [](const RecordedRequest &request) -> std::optional<FakeReply> {
             // The bank voucher number is not in use yet.
             if (request.method != "POST" || request.path != api("/account-transfer-orders/search/numbers"))
                 return std::nullopt;
             // An empty array and not a null or an error: the search succeeds and finds no order
             // with the number "TX-1" that the steps type.
             return FakeReply::json(QJsonArray{});
         },
         {}, {}},
        {"bank pay", BanksRoutes::bankPay, QStringLiteral("/pay-banks"), QStringLiteral("bankOpenNewSwitch"),
         {chooseRow(QStringLiteral("Bank account *")), chooseRow(QStringLiteral("Debit account *")),
          typeText(QStringLiteral("Bank voucher *"), QStringLiteral("P-7")), typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"bank to bank", BanksRoutes::bankInter, QStringLiteral("/pay-banks/inter-bank-change"), QString(),
         {chooseRow(QStringLiteral("From bank *"), 0), chooseRow(QStringLiteral("To bank *"), 1),
          typeText(amount, QStringLiteral("1234")), typeText(QStringLiteral("Rate"), QStringLiteral("3")),
          typeText(QStringLiteral("Against base rate"), QStringLiteral("1.5")),
          typeText(QStringLiteral("Transaction number *"), QStringLiteral("T-9"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"transfer to account", TransfersRoutes::transferToAccount, QStringLiteral("/account-transfers/partners"),
         QStringLiteral("transferOpenNew"),
         {chooseRow(QStringLiteral("Credit account *"), 0), chooseRow(QStringLiteral("Debit account *"), 1),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"pay for us", TransfersRoutes::transferPayForUs, QStringLiteral("/account-transfer-orders"), QString(),
         {chooseRow(QStringLiteral("Credit account *"), 0), chooseRow(QStringLiteral("Debit account *"), 1),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"bank transfer request", BanksRoutes::bankTransferRequest, QStringLiteral("/bank-pay-requests"), QString(),
         {chooseRow(QStringLiteral("Account *")), typeText(QStringLiteral("Account number *"), QStringLiteral("IR-7")),
          typeText(amount, QStringLiteral("1234"))},
         amount, QStringLiteral("1234"), {}, {}, {}},
        {"payment order", OrdersRoutes::paymentOrder, QStringLiteral("/pay-requests"), QStringLiteral("orderOpenNew"),
         {chooseRow(QStringLiteral("Account *")), typeText(QStringLiteral("Beneficiary *"), QStringLiteral("Mina")),
          typeText(amountRequired, QStringLiteral("1234"))},
         amountRequired, QStringLiteral("1234"), {}, "GET", api("/pay-requests/%1/print")},
        {"receive order", OrdersRoutes::receiveOrder, QStringLiteral("/receive-requests"), QStringLiteral("orderOpenNew"),
         {chooseRow(QStringLiteral("Account *")), typeText(QStringLiteral("Beneficiary *"), QStringLiteral("Mina")),
          typeText(amountRequired, QStringLiteral("1234"))},
         amountRequired, QStringLiteral("1234"), {}, "GET", api("/receive-requests/%1/print")},
        {"partner commission", CustomersRoutes::partnerCommission, QStringLiteral("/party-commis"),
         QStringLiteral("commissionOpenNewSwitch"),
         {chooseRow(QStringLiteral("Account *")), typeText(amountRequired, QStringLiteral("1234")),
          pressNamed(QStringLiteral("commissionAddLine"))},
         QString(), QString(), {}, {}, {}},
        {"journal voucher", JournalRoutes::journalVoucher, QStringLiteral("/journals"), QStringLiteral("jvOpenNewSwitch"),
         {typeText(QStringLiteral("Subject *"), QStringLiteral("Rent 1234")), chooseRow(QStringLiteral("Currency *")),
          chooseRow(QStringLiteral("Account *"), 0), typeText(QStringLiteral("Debit"), QStringLiteral("1234")),
          pressNamed(QStringLiteral("jvAddRow")), chooseRow(QStringLiteral("Account *"), 1),
          typeText(QStringLiteral("Credit"), QStringLiteral("1234")), pressNamed(QStringLiteral("jvAddRow"))},
         QStringLiteral("Subject *"), QStringLiteral("Rent 1234"), {}, "POST", api("/reports/render-tabular")},
    };
    // The reference is to the static list, so it and its rows stay valid between calls and may be
    // kept by the caller.
    return routes;
}

} // namespace voucher_forms
