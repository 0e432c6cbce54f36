// The writes of pages that are not a form's save (the record forms' uploads
// and switches beside their save, a voucher's attachments), pressed as a user presses them
// over the real HTTP stack and the fake server: a second press while the
// first is out sends nothing, and after a write whose answer was lost the
// next press asks before anything more is sent; looked up, the page shows
// what the server holds, taken or not, and says what was found.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/pages/accounts/common/account_header_card.h"
#include "presentation/pages/accounts/common/account_office_card.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_page.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_page.h"
#include "presentation/pages/accounts/linked_accounts/linked_group_sheet.h"
#include "presentation/pages/customers/customer_grouping/customer_group_editor_sheet.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_page.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/countries_cities/countries_cities_page.h"
#include "presentation/pages/system/countries_cities/place_add_sheet.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_page.h"
#include "presentation/pages/remittances/ready_faxes/ready_faxes_page.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/identity_form_controller.h"
#include "presentation/shared/cash_cheque/identity_form_sheet.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/shared/customers/customer_banks_sheet.h"
#include "presentation/shared/remittances/ready_faxes_sheet.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"
#include "presentation/pages/system/company_profile/company_profile_page.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/user_form/user_form_controller.h"
#include "presentation/pages/system/user_form/user_form_page.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/branch_settings/branch_settings_page.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"
#include "presentation/pages/system/opening_balances/opening_balances_page.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_page.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_page.h"
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"
#include "presentation/pages/debtors/debtors_list/debtors_list_page.h"
#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "presentation/pages/journal/document_review/document_review_model.h"
#include "presentation/pages/journal/document_review/document_review_page.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_page.h"
#include "presentation/pages/rates/default_rates/default_rate_edit_sheet.h"
#include "presentation/pages/rates/default_rates/default_rates_controller.h"
#include "presentation/pages/rates/default_rates/default_rates_page.h"
#include "presentation/pages/remittances/common/remitt_list_body.h"
#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/pages/orders/common/order_form_body.h"
#include "presentation/pages/orders/common/order_form_controller.h"
#include "presentation/pages/orders/common/order_form_page.h"
#include "presentation/pages/orders/common/order_scan_slot.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet_state.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_page.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_sheet.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_page.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/voucher/voucher_attachments_controller.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "doubt_answerer.h"
#include "lost_answer.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QBuffer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
// Parses a JSON literal into the value that FakeReply::json takes, keeping a top-level array an
// array and turning the rest into an object. Broken text gives a null document, which is not an
// array and whose object() is empty, so a typing slip in a literal shows up as an empty {} answer
// and not as a failure here.
QJsonValue json(const QByteArray &text)
{
    // The parse error is not asked for. A literal that fails to parse therefore comes out as {}
    // and is noticed later, when a page waits for rows that never come.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// One write as a user starts it on its page.
struct Subject
{
    // Opens the page ready for the press; false when it did not open.
    std::function<bool()> open;
    // Presses the write's control (choosing its row first where it needs one).
    std::function<void()> press;
    // Whether the write is still out. Each subject tests its QPointer first and answers false once
    // the page or sheet is gone, because a write that succeeds may close the sheet it was pressed
    // in while a test still polls this.
    std::function<bool()> busy;
    // The method and path together identify the write in the server's counts. The path alone would
    // not do: the rate center's options are written with POST and looked up with GET on one path,
    // and the currency flag's Save also sends a PUT for the record.
    QByteArray method;
    QString path;
    // What the look-up reads.
    QString lookUp;
    // The registers that list through a search endpoint override this with POST. The tests count
    // look-ups by this method and path, so a subject that keeps GET for a POST search would wait
    // for a read that is never counted.
    QByteArray lookUpMethod = "GET";
    // Makes the server hold the record as after the write, for the look-up to find.
    std::function<void()> doneOnServer;
    // The page shows what the server holds: the write done, or not. None:
    // the row is not in the look-up's table.
    std::function<bool(bool done)> shows;
    // The look-up judges the record (found taken or not); else it shows the
    // rows read again for the user to judge.
    bool judged = false;
    // The page said the outcome is unknown; none: in a snack bar.
    std::function<bool()> toldUnknown;
    // Text the request's body carries: what the press typed (none: not read).
    QByteArray sentHas;
};

// Paths that init() gives default answers to. They are shared by the subjects below, so a test row
// that needs another starting state sets the route again inside its open().
const QString kCurrencies = api("/currencies");
const QString kCenter = api("/exchange/rates/center");
const QString kCenterOptions = api("/exchange/rates/center-options");
const QString kBindings = api("/exchange/rates/tradingview");
const QString kBindingOptions = api("/exchange/rates/tradingview/options");
const QString kDocument = api("/trans/opening-balances");
// The 5 here is the id that branch() answers with, and the 91 in kBranchLines below is its aid.
// The page builds these addresses from the record it has read, so changing either number in
// branch() means changing the paths too.
const QString kBranchFull = api("/branches/5/full");
const QString kBranchStatus = api("/branches/5/account-status");
const QString kBranchLines = api("/trans/opening-balances/91");
const QString kRailLines = api("/trans/opening-balances/57");

// A template and not a finished answer: %1 stands for the bare word true or false, without quotes,
// so that "locked" becomes a JSON boolean. It is const, so the callers copy it into a new
// QByteArray before replace(), which changes its object in place.
const QByteArray kDocumentAnswer = R"({"document": {"locked": %1, "genSanad": "12", "lastDate": "2025-03-21", "lines": 4},
  "currencies": [{"id": 5, "symbol": "USD"}], "groups": [], "residual": {}})";

// The branch record as both /branches/current and /branches/5/full give it. One builder serves the
// state before and after a status write, so the two answers differ in "active" alone and a change
// seen on the page can come from nothing else.
QJsonObject branch(bool active)
{
    return QJsonObject{{"id", 5},
                       {"aid", 91},
                       {"name", "Main"},
                       {"account", QJsonObject{{"number", "1101"}, {"active", active}, {"openDate", "2025-03-21"}}}};
}

// Each entry is both the test row's label and the key that chooses its subject: the start of the
// text picks the page, and the ending picks the write on it. Renaming an entry means changing the
// startsWith and endsWith comparisons with it; a name that no comparison knows leaves open empty,
// and the row then fails at its first check.
const char *const kWrites[] = {"rate center: Save options", "rate center: Enable", "chart rates: default rate",
                               "opening balances: Lock", "opening balances: Unlock",
                               "opening balances: Delete document", "branch: Confirm balances",
                               "branch: delete a line", "branch: Active", "branch: Inactive",
                               "account rail: Add", "account rail: Delete", "user: photo", "user: remove photo",
                               "currency: flag after Save", "customer: picture", "customer: ID scan", "customer: Deactivate",
                               "fund box: Activate", "company: logo", "company: remove logo",
                               "bank account: Deactivate", "voucher attachments: attach",
                               "voucher attachments: remove", "remittance attachments: attach",
                               "remittance attachments: remove", "pending vouchers: Apply",
                               "document review: mark reviewed", "bank numbers: confirm", "bank numbers: ignore",
                               "sent remittances: reject", "debtors: OK mark", "default rates: Save",
                               "order scans: upload", "order scans: remove", "statement: Mark OK",
                               "cheque books: mark finished", "cheque books: edit",
                               "issuing remittances: apply rates", "issued cheques: Mark canceled",
                               "rate batches: delete", "branch users: assign",
                               "payment order: undo settlement", "local banks: add",
                               "customer grouping: Save", "linked accounts: Save", "countries: Add",
                               "ready faxes: Issue", "identity form: Save", "customer banks: Save",
                               "new fiscal year: Close period", "received remittances: delete payment",
                               "receive order: business card upload", "receive order: business card delete"};

// A record form's writes beside its save: the record, the route that opens
// it on, and the path a lost write is looked up by.
const QString kUserFull = api("/users/12/full");
// The upload and the removal of a photo share this path and differ in method, POST against DELETE.
// The look-up reads the whole user record from kUserFull instead, where the photo is the "pic"
// field.
const QString kUserPhoto = api("/users/12/photo");
// The list of flags is what a lost flag upload is looked up by, while kCurrencyFlag is where
// currency 7's flag is sent. Two different paths, so a read of the list never counts as an upload.
const QString kCurrencyFlags = api("/allcurrencies/flags");
const QString kCurrencyFlag = api("/allcurrencies/7/flag");
const QString kCustomer = api("/customers/by-account/57");
const QString kCustomerPicture = api("/customers/1203/pic");
const QString kCustomerIdScan = api("/customers/1203/id-scan");
const QString kFundBox = api("/cashes/by-account/60");
const QString kProfile = api("/company/profile");
const QString kLogo = api("/company/logo");
const QString kBankAccount = api("/banks/by-account/54");

// A voucher's attachments.
const QString kAttachments = api("/cdn/list");
const QString kAttach = api("/cdn/attach");
// a1 is the id of the one file that attachmentSubject() puts in the list, so removing the first
// row has to arrive here.
const QString kAttachment = api("/cdn/a1");

// The registers' and lists' writes on a row, and what their look-ups read again.
const QString kPending = api("/vouchers/search/pending");
const QString kPendingApply = api("/vouchers/pending/apply");
const QString kReviewSearch = api("/vouchers/search/review");
const QString kReview = api("/vouchers/review");
const QString kNumbers = api("/account-transfer-orders/search/numbers");
const QString kSentSearch = api("/remitt-sends/search");
// 41 is the id of the single row that the sent list answers with. The same number appears in
// kReceivedPayment and kReceivedPay for the received list, whose row has that id as well.
const QString kReject = api("/remitt-sends/41/reject");
const QString kDebtors = api("/reports/debtors-creditors");
const QString kIssuing = api("/remitt-sends/search/new-issuances");
const QString kIssuedSearch = api("/pay-cheques/search");
const QString kLocalBanks = api("/local-banks");
const QString kUsersGrid = api("/users/grid");
const QString kAssign = api("/branches/4/users");
const QString kBatches = api("/remitt-rates/search");
const QString kBatch = api("/remitt-rates/8");
const QString kCanceled = api("/pay-cheques/7/change-status/canceled");
const QString kApplyRates = api("/remitt-sends/apply-exchange-rate");
const QString kOkey = api("/accounts/57/okey");
const QString kDefaultRates = api("/default-rates");
// 840 is the "cry" of the row that defaultRate() builds; the edit sheet's Save is expected to put
// to the address made from it.
const QString kUsdRate = api("/default-rates/840");

const QString kGroups = api("/discounts");
const QString kLinked = api("/linked-accounts");
const QString kCountries = api("/counteries");
const QString kReadyFaxes = api("/remitt-faxs/ready");
const QString kIssueFax = api("/remitt-faxs/issue");
const QString kIdentities = api("/pay-receiv-identities");
const QString kCustomerBanks = api("/customer-banks");
const QString kPeriods = api("/periods");
const QString kReceiveRequest = api("/receive-requests/12");
// c1 is the id of the business card that the receive order opens with when the card is to be
// deleted. A card found after an upload is listed as c2, so the two cannot be mistaken for each
// other.
const QString kCard = api("/cdn/c1");
const QString kReceivedSearch = api("/remitt-receives/search");
const QString kReceivedPayment = api("/remitt-receives/41/payment");
const QString kReceivedPay = api("/remitt-receives/41/pay");

// Period 2025 closed; 2026 open, or closed as well.
QJsonArray periods(bool lastClosed)
{
    // Status 1 is a closed period and 0 an open one. periods(false) gives 2025 closed and 2026
    // open, so the current period is id 2; periods(true) gives both closed, which leaves the page
    // without a current period.
    return QJsonArray{QJsonObject{{"id", 1}, {"name", "2025"}, {"status", 1}},
                      QJsonObject{{"id", 2}, {"name", "2026"}, {"status", lastClosed ? 1 : 0}}};
}

const QString kPayRequest = api("/pay-requests/12");
const QString kScan = api("/pay-requests/12/scan/1");

const QString kSettlement = api("/pay-requests/12/pay");

// Pay request 12, with its first scan or without, paid out or not.
QJsonObject payRequest(bool scanned, bool settled = false)
{
    // The settled flag sets two fields together: settled gives payStatus 2 and payGenSanad 61, not
    // settled gives 0 and 0. "doc1" is what the form's first scan slot shows; "doc2" stays false,
    // so the scan tests see a change in slot 1 alone. The receive order reuses this record with
    // one field added.
    return QJsonObject{{"id", 12},         {"onAccoutAid", 44},    {"cry", 3},        {"amount", 1000.0},
                       {"beneficiary", "Ali"}, {"payStatus", settled ? 2 : 0}, {"payGenSanad", settled ? 61 : 0},
                       {"date", "2024-03-05T10:00:00"}, {"time", "10:00:00"}, {"doc1", scanned}, {"doc2", false}};
}

const QString kStatement = api("/trans/search");
const QString kMarkOk = api("/trans/ok");

// Two lines of one day.
QJsonArray statementLines()
{
    // Both lines carry the same date. The statement page makes three card rows out of these two
    // lines, and its open() waits for exactly three, so adding a line or moving one to another day
    // changes the count to wait for.
    return QJsonArray{QJsonObject{{"id", 1}, {"date", "2024-03-01"}, {"time", "09:00"}, {"description", "rent"}},
                      QJsonObject{{"id", 2}, {"date", "2024-03-01"}, {"time", "09:00"}, {"description", "fee"}}};
}

const QString kBooks = api("/cheque-books");
const QString kBook = api("/cheque-books/4");
const QString kBookFinished = api("/cheque-books/4/mark-as-finished");

QJsonObject chequeBook()
{
    // bankAid 54 is the aid of the one bank that the cheque book subject answers with, which ties
    // the book to that bank. The id 4 is the one in kBook and kBookFinished.
    return QJsonObject{{"id", 4},          {"bankAid", 54},   {"name", "Book 4"}, {"startFrom", "1001"},
                       {"pageCount", 50}, {"finished", 12}, {"openDate", "2024-05-01T08:30:00Z"}};
}

// One pending trade; none once applied.
QJsonObject pendingAnswer(bool pending)
{
    // With pending false both lists are empty, which is how the server tells that the voucher was
    // applied. The id 1 is the one the press asks isSelected() about. The amounts agree with each
    // other: 1500 at a rate of 3.675 is 5512.5.
    QJsonArray trades;
    if (pending) {
        trades << QJsonObject{{"id", 1}, {"accountName", "Ali"}, {"dateTime", ""}, {"amount", 1500},
                              {"crySymbol", "USD"}, {"againstAmount", 5512.5}, {"againstCrySymbol", "AED"},
                              {"rate", 3.675}, {"tradeType", 1}, {"isPending", 1}};
    }
    return QJsonObject{{"saleBuys", trades}, {"accountTransfers", QJsonArray{}}};
}

// The one line of document 7.
QJsonObject reviewLine(bool reviewed)
{
    // A single line makes a single document, so the page is ready when it has one group, and that
    // group's reviewed flag follows this line's flag directly. With more lines the group's flag
    // would depend on all of them.
    return QJsonObject{{"id", 1},           {"genSanad", 7},          {"regSanad", 40},       {"regType", 12},
                       {"regTypeDesc", ""}, {"accountDetailName", "Ali"}, {"number", "1001"}, {"description", "Rent"},
                       {"debitAmount", 100}, {"creditAmount", 0},     {"crySymbol", "USD"},   {"date", "2024-05-08"},
                       {"time", "09:00:00"}, {"user", "admin"},       {"reviewed", reviewed}};
}

QJsonObject numberRow()
{
    // Neither confirmed nor ignored: "okey" and "ignored" both start at 0. The bank numbers
    // subject copies this row and sets one of the two to 1 for the state after the write; the id 9
    // is part of the path it builds.
    return QJsonObject{{"id", 9}, {"okey", 0}, {"ignored", 0}, {"transactionNumber", "TX-9"}, {"amount", 100},
                       {"crySymbol", "USD"}};
}

QJsonObject debtorRow(bool ok)
{
    // accountId 57 is the account in kOkey. The mark is a text and not a boolean, "ok" or empty,
    // and the page's okStatus is compared with just these two values.
    return QJsonObject{{"accountId", 57}, {"accountNumber", "C-57"}, {"accountName", "Ali Rahimi"}, {"ledgerId", 32},
                       {"okStatus", ok ? "ok" : ""},
                       {"currencies", QJsonArray{QJsonObject{{"currencyId", 3}, {"balance", -100}}}}};
}

QJsonObject defaultRate(double mid)
{
    // Only the mid rate is a parameter. The 840 must stay equal to the number in kUsdRate, since
    // the sheet's Save is waited for at that address.
    return QJsonObject{{"cry", 840}, {"brid", 3}, {"aid", 0}, {"cryName", "usd"}, {"midRate", mid},
                       {"buyRate", 1500}, {"sellRate", 1.25}};
}
} // namespace

// Three data-driven tests run every entry of kWrites, or those with a visible result, through the
// same steps; the differences between pages live in the Subject that subject() returns. Two
// further tests cover the bank account's create and a double click on a remove button. The window,
// the fake server and the application are shared by all rows, so init() and cleanup() must leave
// nothing of one row for the next.
class TstWritePathPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void secondPressSendsNothing_data();
    void secondPressSendsNothing();
    void lostAnswerAsksBeforeAnotherPress_data();
    void lostAnswerAsksBeforeAnotherPress();
    void lookUpShowsWhatTheServerHolds_data();
    void lookUpShowsWhatTheServerHolds();
    void bankAccountCreateAsksBeforeASecondPost_data();
    void bankAccountCreateAsksBeforeASecondPost();
    void doubleClickOnRemoveSendsOneDelete_data();
    void doubleClickOnRemoveSendsOneDelete();

private:
    // Builds the closures for one named write without opening a page or touching the server. That
    // lets lookUpShowsWhatTheServerHolds_data() call it for every name just to see whether shows
    // is set, before any row's init() has run.
    Subject subject(const QString &write);
    // A row's write on a register or list page.
    Subject registerSubject(const QString &write);
    // A record form's upload or switch beside its save.
    Subject recordFormSubject(const QString &write);
    // A voucher's attachments sheet: a file attached or removed.
    Subject attachmentSubject(const QString &write);
    // The short form for routes without arguments; it passes an empty map on. The page type has to
    // be given by the caller, because it cannot be deduced from a lambda.
    template<typename Page>
    Page *openRoute(const QString &route, std::function<bool(Page *)> ready)
    {
        return openRoute<Page>(route, {}, std::move(ready));
    }
    // Gives the opened page, or null when the route was refused, when the current page is of
    // another type, or when ready stayed false until the wait ran out. Callers turn the null into
    // a false from open(), which fails the row at once instead of letting a press reach a page
    // that is still loading.
    template<typename Page>
    Page *openRoute(const QString &route, const QVariantMap &arguments, std::function<bool(Page *)> ready);
    QStringList snacks() const;
    // Everything a record form reads besides its record answers an empty
    // list; routes set after this one are never reached.
    void answerTheRestEmpty();
    // A small picture the file picker hands the form at its next pick.
    void pickPicture();

    // Created in initTestCase() and destroyed in cleanupTestCase(), not by the destructor of the
    // test object, so that the controllers can be released while it still exists.
    std::unique_ptr<TestApp> m_app;
    // Holds the picture for the file picker. The directory lives as long as the test object, so
    // the file is written once and serves every later row.
    QTemporaryDir m_files;
    QWidget m_root;
    // Made anew in every init(), so a message shown in one row is not found by the next. A test
    // may also clear it midway to look at the messages of one press alone.
    std::unique_ptr<QSignalSpy> m_snacks;
    // The opening balance rail is a window of its own and not a page of the router, so clearing
    // the router does not remove it. It is kept here for cleanup() to delete, and is null in all
    // rows that show no rail.
    QPointer<QWidget> m_rail;
};

void TstWritePathPages::initTestCase()
{
    // Set before the application and its widgets exist, because QLocale::setDefault reaches the
    // objects made after it. The tests type numbers such as 25 and compare labels, which would
    // otherwise depend on the machine's settings.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    // The pages are placed in m_root at a fixed size. It has to be a real, exposed window, since
    // the presses are mouse events sent to visible widgets at positions taken from their layout.
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_root));
    // The host is installed once for the window. init() attaches its spy to
    // SnackBarHost::instance(), so this has to come before the first row.
    Utils::installSnackBarHost(&m_root);
}

void TstWritePathPages::init()
{
    // The lists' rows show as cards narrower than this; a row's page narrows it.
    m_root.resize(1280, 800);
    // The server is reset before the sign-in and before the routes below are set, so every row
    // starts from the same answers, whatever the row before it had changed through doneOnServer.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // The spy is replaced and not cleared: assigning the new one destroys the old one, so no
    // second spy from an earlier row goes on listening.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    // A request left unanswered fails after a moment, not after the real minutes.
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 300ms);
    FakeServer &server = m_app->server;
    // Two currencies, USD with id 3 and EUR with id 5. The rail waits for both to be listed before
    // it chooses USD by its symbol, and the balance lines below are in currency 3.
    server.setRoute("GET", kCurrencies, FakeReply::json(json(R"([{"id":3,"symbol":"USD"},{"id":5,"symbol":"EUR"}])")));
    server.setRoute("GET", kCenter, FakeReply::json(QJsonArray{}));
    // The switch starts off, as does useAsDefaultRate of the chart rates below. Their presses
    // therefore turn them on, and doneOnServer answers true for a write that was taken.
    server.setRoute("GET", kCenterOptions, FakeReply::json(QJsonObject{{"enable", false}, {"reqIntervalMin", 20}}));
    server.setRoute("GET", kBindings + QStringLiteral("/exchanges"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", kBindings, FakeReply::json(QJsonObject{{"rows", QJsonArray{}}, {"useAsDefaultRate", false}}));
    server.setRoute("GET", kDocument, FakeReply::json(json(QByteArray(kDocumentAnswer).replace("%1", "false"))));
    server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/branches/time-zones"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/counteries"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/countery-cities"), FakeReply::json(QJsonArray{}));
    server.setRoute("GET", api("/branches/current"), FakeReply::json(branch(true)));
    server.setRoute("GET", kBranchFull, FakeReply::json(branch(true)));
    // One line with id 21 on the branch's account; deleting the first line shown must therefore
    // send DELETE to /trans/opening-balances/21, which is given an answer below. The rail's only
    // line has id 9 in the same way.
    server.setRoute("GET", kBranchLines,
                    FakeReply::json(json(R"([{"balances":[{"id":21,"currencyId":3,"amount":10,"isCreditor":false}]}])")));
    server.setRoute("GET", kRailLines,
                    FakeReply::json(json(R"([{"balances":[{"id":9,"currencyId":3,"amount":1500,"isCreditor":false}]}])")));
    // The success answers of the writes these pages make. The body is an empty object, as nothing
    // here depends on what a taken write returns. Without them a press that does go through, such
    // as the third one after a lost answer, would meet no route.
    for (const QString &path : {kCenterOptions, kBindingOptions, kDocument})
        server.setRoute("POST", path, FakeReply::json(QJsonObject{}));
    for (const QString &path : {kDocument + QStringLiteral("/lock"), kDocument + QStringLiteral("/unlock"), kBranchStatus})
        server.setRoute("PATCH", path, FakeReply::json(QJsonObject{}));
    for (const QString &path : {kDocument, api("/trans/opening-balances/21"), api("/trans/opening-balances/9")})
        server.setRoute("DELETE", path, FakeReply::json(QJsonObject{}));
}

void TstWritePathPages::cleanup()
{
    // Nothing is torn down while a request is out. An answer arriving later would reach a page of
    // the next row or be counted against it, so this wait comes before the sheets and pages are
    // closed.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    sheet_test::closeAll();
    // The rail has no parent, so the test owns it. After the delete the QPointer is null by
    // itself, and in rows without a rail this deletes null, which does nothing.
    delete m_rail;
    Router::instance().clear();
    // Puts the third limit back from init()'s 300 ms to 25 s, so the short one does not outlast
    // the row that relied on it.
    getIt.get<HttpClient>()->setTimeouts(15s, 20s, 25s);
    // Objects given to deleteLater() would wait for an event loop to take them, and none runs
    // between two rows. Sending the deferred deletes here ends the closed pages and sheets before
    // the next init() resets the server.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstWritePathPages::cleanupTestCase()
{
    // Controllers outlive their pages in the registry. They are released first, while the test
    // application they were created under is still there, and only then is the application
    // destroyed.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

void TstWritePathPages::answerTheRestEmpty()
{
    // Matches any method on any path below the API root, so it must come after the routes that a
    // page really needs. What doneOnServer changes later is a method and path that had a route
    // before this one; a new path set at that point would not be seen.
    m_app->server.setRoute("*", api("/*"), FakeReply::json(QJsonArray{}));
}

void TstWritePathPages::pickPicture()
{
    const QString path = m_files.filePath(QStringLiteral("face.png"));
    // The file is kept between calls, so it is drawn and saved once. The answer for the picker is
    // set on every call, since it serves one pick and a press may open the picker again.
    if (!QFile::exists(path)) {
        QImage image(4, 4, QImage::Format_RGB32);
        // The fill is needed because a new QImage has uninitialized pixels; the picture would
        // otherwise differ from run to run.
        image.fill(Qt::red);
        image.save(path);
    }
    m_app->plugins.filePicker->nextAnswer = {path};
}

QStringList TstWritePathPages::snacks() const
{
    // The texts in the order they were shown, taken from the first argument of each recorded
    // signal. Comparisons use contains(), so other messages shown in between do no harm.
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

template<typename Page>
Page *TstWritePathPages::openRoute(const QString &route, const QVariantMap &arguments,
                                   std::function<bool(Page *)> ready)
{
    // The whole stack is replaced and not added to, so a row's page is the only one and no page
    // from an earlier step stays beneath it, still reading from the server.
    if (!Router::instance().offAllNamed(route, arguments))
        return nullptr;
    auto *page = qobject_cast<Page *>(Router::instance().currentPage());
    // The page is captured as a plain pointer, which holds because nothing navigates during the
    // wait. A page that never becomes ready ends here as null once qWaitFor gives up.
    if (!page || !QTest::qWaitFor([page, ready] { return ready(page); }))
        return nullptr;
    return page;
}

// The closures of a Subject have to share the page, which does not exist until open() runs and may
// be deleted before the last call. A shared_ptr keeps the common slot alive after this function
// returns and when the Subject is copied; the QPointer inside turns null when the page is
// destroyed. Capturing a plain pointer here would copy a value that open() could no longer fill
// in.
Subject TstWritePathPages::subject(const QString &write)
{
    // The page of the row, once open.
    auto rate = std::make_shared<QPointer<RateCenterPage>>();
    auto chart = std::make_shared<QPointer<TradingViewRatesPage>>();
    auto document = std::make_shared<QPointer<OpeningBalancesPage>>();
    auto branchPage = std::make_shared<QPointer<BranchSettingsPage>>();
    Subject s;
    if (write.startsWith(QLatin1String("rate center"))) {
        // Loading has to be over before the press. The switch and the fields show what the server
        // answered only then, and a press on a page still loading would not be the user's press
        // that is meant.
        s.open = [this, rate] {
            *rate = openRoute<RateCenterPage>(SystemRoutes::rateCenter,
                                              [](RateCenterPage *p) { return !p->controller()->loading(); });
            return !rate->isNull();
        };
        s.busy = [rate] { return *rate && (*rate)->controller()->busy(); };
        s.method = "POST";
        s.path = kCenterOptions;
        // Written and looked up on one path. The counts stay apart because one is a POST and the
        // other a GET.
        s.lookUp = kCenterOptions;
        // Saving the options gets no shows, so it is tested for the second press and the question,
        // but not for what the look-up puts on the page. The switch changes a value that can be
        // compared, and so has both shows and doneOnServer.
        if (write.endsWith(QLatin1String("Save options"))) {
            s.press = [rate] { QTest::mouseClick((*rate)->saveOptionsButton(), Qt::LeftButton); };
        } else {
            s.press = [rate] { QTest::mouseClick((*rate)->enableSwitch()->toggle(), Qt::LeftButton); };
            s.doneOnServer = [this] {
                m_app->server.setRoute("GET", kCenterOptions,
                                       FakeReply::json(QJsonObject{{"enable", true}, {"reqIntervalMin", 20}}));
            };
            // The switch starts off, so after the look-up enabled() must equal done: true when the
            // server was changed to hold it, false when it still answers as in init().
            s.shows = [rate](bool done) { return *rate && (*rate)->controller()->enabled() == done; };
        }
    } else if (write.startsWith(QLatin1String("chart rates"))) {
        s.open = [this, chart] {
            *chart = openRoute<TradingViewRatesPage>(SystemRoutes::tradingView,
                                                     [](TradingViewRatesPage *p) { return !p->controller()->loading(); });
            return !chart->isNull();
        };
        s.busy = [chart] { return *chart && (*chart)->controller()->busy(); };
        s.press = [chart] { QTest::mouseClick((*chart)->useAsDefaultSwitch()->toggle(), Qt::LeftButton); };
        s.method = "POST";
        s.path = kBindingOptions;
        // The write goes to the options path but the state is part of the bindings' answer, so the
        // look-up is counted there.
        s.lookUp = kBindings;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kBindings,
                                   FakeReply::json(QJsonObject{{"rows", QJsonArray{}}, {"useAsDefaultRate", true}}));
        };
        s.shows = [chart](bool done) { return *chart && (*chart)->controller()->useAsDefaultRate() == done; };
    } else if (write.startsWith(QLatin1String("opening balances"))) {
        // The comparison is by case: "Unlock" matches while "Lock" does not. Lock and Delete
        // document therefore open an unlocked document and Unlock a locked one, so that the one
        // lock button offers the write the row is named after.
        const bool locked = write.endsWith(QLatin1String("Unlock"));
        s.open = [this, document, locked] {
            // Replaces the answer of init() before the page opens. The lock state is read while
            // loading, so setting it after openRoute would leave the button offering the other
            // action.
            m_app->server.setRoute("GET", kDocument,
                                   FakeReply::json(json(QByteArray(kDocumentAnswer).replace("%1", locked ? "true" : "false"))));
            *document = openRoute<OpeningBalancesPage>(SystemRoutes::openingBalances,
                                                       [](OpeningBalancesPage *p) { return !p->controller()->loading(); });
            return !document->isNull();
        };
        s.busy = [document] { return *document && (*document)->controller()->busy(); };
        s.lookUp = kDocument;
        if (write.endsWith(QLatin1String("Delete document"))) {
            s.press = [document] { QTest::mouseClick((*document)->deleteDocumentButton(), Qt::LeftButton); };
            s.method = "DELETE";
            s.path = kDocument;
        } else {
            s.press = [document] { QTest::mouseClick((*document)->lockButton(), Qt::LeftButton); };
            s.method = "PATCH";
            // The same button sends to /unlock when the document was opened locked and to /lock
            // otherwise, matching the state set in open().
            s.path = kDocument + (locked ? QStringLiteral("/unlock") : QStringLiteral("/lock"));
        }
    } else if (write.startsWith(QLatin1String("branch"))) {
        const bool activating = write.endsWith(QLatin1String(": Active"));
        s.open = [this, branchPage, activating] {
            // The account shows the other status, so that its button writes.
            m_app->server.setRoute("GET", api("/branches/current"), FakeReply::json(branch(!activating)));
            m_app->server.setRoute("GET", kBranchFull, FakeReply::json(branch(!activating)));
            *branchPage = openRoute<BranchSettingsPage>(SystemRoutes::branchSettings, [](BranchSettingsPage *p) {
                // The record and its balance lines are read separately, so both must be done. With
                // the record alone the line list could still be empty, and a press on "delete a
                // line" would find nothing to choose.
                return !p->controller()->showsLoading() && !p->controller()->balancesBusy();
            });
            return !branchPage->isNull();
        };
        s.busy = [branchPage] { return *branchPage && (*branchPage)->controller()->writes()->busy(); };
        // The look-up for the two balance writes, which change the lines. The status writes
        // replace it further down with the branch record, as the status is not part of the lines.
        s.lookUp = kBranchLines;
        if (write.endsWith(QLatin1String("Confirm balances"))) {
            s.press = [branchPage] { QTest::mouseClick((*branchPage)->confirmBalanceButton(), Qt::LeftButton); };
            s.method = "POST";
            s.path = kDocument;
        } else if (write.endsWith(QLatin1String("delete a line"))) {
            // The first line is chosen again at each press, because reading the lines again may
            // drop the selection. visualItemRect gives viewport coordinates, so the click goes to
            // the viewport and not to the tree. With no lines the choice is skipped and the button
            // alone is pressed.
            s.press = [branchPage] {
                QTreeWidget *tree = (*branchPage)->balanceLines();
                if (tree->topLevelItemCount() > 0)
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                      tree->visualItemRect(tree->topLevelItem(0)).center());
                QTest::mouseClick((*branchPage)->deleteBalanceButton(), Qt::LeftButton);
            };
            s.method = "DELETE";
            // 21 is the id of the only line that init() answers for this account, hence the first
            // and only one that can be chosen.
            s.path = api("/trans/opening-balances/21");
        } else {
            s.press = [branchPage, activating] {
                // Two buttons, one for each status; the one pressed is the status the account does
                // not have yet, as set up in open().
                QTest::mouseClick(activating ? (*branchPage)->activateButton() : (*branchPage)->deactivateButton(),
                                  Qt::LeftButton);
            };
            s.method = "PATCH";
            s.path = kBranchStatus;
            s.lookUp = kBranchFull;
            s.judged = true;
            s.doneOnServer = [this, activating] {
                m_app->server.setRoute("GET", kBranchFull, FakeReply::json(branch(activating)));
            };
            s.shows = [branchPage, activating](bool done) {
                // Reads as: the account is active if the write was taken and it activates, or was
                // not taken and it deactivates. For "Inactive" not taken, done and activating are
                // both false, the comparison gives true, and the account must still be active. For
                // "Inactive" taken it gives false.
                return *branchPage && (*branchPage)->controller()->accountActive() == (done == activating);
            };
        }
    } else if (write.startsWith(QLatin1String("account rail"))) {
        const bool adding = write.endsWith(QLatin1String("Add"));
        auto rail = std::make_shared<QPointer<CustomerOpeningBalanceRail>>();
        // The rail is built directly as a window, not through the router, and given to m_rail for
        // cleanup(). open() waits for both currencies and for the one existing line, since Add
        // needs the first and Delete the second.
        s.open = [this, rail, adding] {
            auto *shown = new CustomerOpeningBalanceRail(57, true, std::nullopt);
            shown->resize(420, 700);
            shown->show();
            m_rail = shown;
            *rail = shown;
            CustomerOpeningBalanceRailController *c = shown->controller();
            if (!QTest::qWaitFor([c, shown] { return c->currencies().size() == 2 && shown->rowsColumn()->count() == 1; }))
                return false;
            if (adding) {
                // The form is filled here once and not in press, because each press must send what
                // the user had entered before. The third press of the lost-answer test relies on
                // these entries still being there after the look-up.
                if (!sheet_test::choose(shown->currencySelect(), QStringLiteral("USD")))
                    return false;
                auto *debit = static_cast<SystemTextField *>(shown->debitField());
                // Everything in the field is selected first, so the typed 25 replaces a value such
                // as a preset zero and is not added to it.
                debit->lineEdit()->selectAll();
                QTest::keyClicks(debit->lineEdit(), QStringLiteral("25"));
            }
            return true;
        };
        s.busy = [rail] { return *rail && (*rail)->controller()->busy(); };
        s.lookUp = kRailLines;
        if (adding) {
            s.press = [rail] { QTest::mouseClick((*rail)->addButton()->button(), Qt::LeftButton); };
            s.method = "POST";
            s.path = kDocument;
        } else {
            // The line is chosen at every press, as the rows may have been rebuilt by a look-up.
            // An empty rail skips the choice, where rowButton(0) would have no row to give.
            s.press = [rail] {
                if ((*rail)->rowsColumn()->count() > 0)
                    QTest::mouseClick((*rail)->rowButton(0), Qt::LeftButton);
                QTest::mouseClick((*rail)->deleteButton()->button(), Qt::LeftButton);
            };
            s.method = "DELETE";
            s.path = api("/trans/opening-balances/9");
        }
    } else if (write.contains(QLatin1String("attachments"))) {
        s = attachmentSubject(write);
    } else if (write.startsWith(QLatin1String("bank account")) || write.startsWith(QLatin1String("user"))
               || write.startsWith(QLatin1String("currency")) || write.startsWith(QLatin1String("customer"))
               || write.startsWith(QLatin1String("fund box")) || write.startsWith(QLatin1String("company"))) {
        s = recordFormSubject(write);
    } else {
        s = registerSubject(write);
    }
    return s;
}

// Types text into an empty field; a field that kept its text is left alone.
static void typeOnce(SystemTextField *field, const QString &text)
{
    // A press is repeated up to three times in one row, and a sheet left open after a lost answer
    // keeps its text. Typing again would give "FamilyFamily" on the second press, a different
    // record from the one being looked up. A null field is passed over.
    if (field && field->lineEdit()->text().isEmpty())
        QTest::keyClicks(field->lineEdit(), text);
}

// The closures for the register and list pages, along with the sheets opened from them. Where the
// write is made in a sheet, press finds the open one or opens it, so the same closure works
// whether the page closed the sheet after a look-up or left it open.
Subject TstWritePathPages::registerSubject(const QString &write)
{
    Subject s;
    if (write.startsWith(QLatin1String("customer grouping"))) {
        auto page = std::make_shared<QPointer<CustomerGroupingPage>>();
        s.open = [this, page] {
            m_app->server.setRoute("GET", kGroups, FakeReply::json(QJsonArray{}));
            m_app->server.setRoute("POST", kGroups, FakeReply::json(QJsonObject{{"id", 1}}));
            answerTheRestEmpty();
            *page = openRoute<CustomerGroupingPage>(CustomersRoutes::customerGrouping,
                                                    [](CustomerGroupingPage *p) { return !p->controller()->loading(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->saving(); };
        // Save in the group's sheet, opened first from the page when it is not open.
        s.press = [page] {
            CustomerGroupEditorSheet *sheet = sheet_test::openNow<CustomerGroupEditorSheet>();
            if (!sheet) {
                QTest::mouseClick((*page)->addButton(), Qt::LeftButton);
                sheet = sheet_test::waitFor<CustomerGroupEditorSheet>();
            }
            if (!sheet)
                return;
            typeOnce(sheet->nameField(), QStringLiteral("Gold"));
            QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kGroups;
        s.sentHas = "Gold";
        s.lookUp = kGroups;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kGroups,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Gold"}, {"percentage", 5},
                                                                          {"isActive", true}}}));
        };
        s.shows = [page](bool done) { return *page && (*page)->controller()->filtered().size() == (done ? 1 : 0); };
    } else if (write.startsWith(QLatin1String("linked accounts"))) {
        auto page = std::make_shared<QPointer<LinkedAccountsPage>>();
        // The list starts empty, so one group in it can come from nothing but the write. The
        // routes for the list and its POST are set before answerTheRestEmpty(), which would
        // otherwise answer for them.
        s.open = [this, page] {
            m_app->server.setRoute("GET", kLinked, FakeReply::json(QJsonArray{}));
            m_app->server.setRoute("POST", kLinked, FakeReply::json(QJsonObject{{"id", 1}}));
            answerTheRestEmpty();
            *page = openRoute<LinkedAccountsPage>(AccountsRoutes::linkedAccounts,
                                                  [](LinkedAccountsPage *p) { return !p->controller()->loading(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->saving(); };
        // waitFor gives null when no sheet appears, and the press then ends without a click. The
        // test notices that through the request that is missing from the server's count.
        s.press = [page] {
            LinkedGroupSheet *sheet = sheet_test::openNow<LinkedGroupSheet>();
            if (!sheet) {
                QTest::mouseClick((*page)->addButton(), Qt::LeftButton);
                sheet = sheet_test::waitFor<LinkedGroupSheet>();
            }
            if (!sheet)
                return;
            typeOnce(sheet->nameField(), QStringLiteral("Family"));
            QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kLinked;
        s.lookUp = kLinked;
        // The group found by the look-up carries the name that the press typed, as the server
        // would hold it had the POST been taken.
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kLinked,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"name", "Family"},
                                                                          {"accountIds", QJsonArray{}}}}));
        };
        s.shows = [page](bool done) { return *page && (*page)->controller()->groups().size() == (done ? 1 : 0); };
    } else if (write.startsWith(QLatin1String("countries"))) {
        auto page = std::make_shared<QPointer<CountriesCitiesPage>>();
        // The route for the countries repeats what init() set, so the starting list is visibly
        // empty here; the POST is given its own answer, which an unset path would not have.
        s.open = [this, page] {
            m_app->server.setRoute("GET", kCountries, FakeReply::json(QJsonArray{}));
            m_app->server.setRoute("POST", kCountries, FakeReply::json(QJsonObject{{"id", 1}}));
            answerTheRestEmpty();
            *page = openRoute<CountriesCitiesPage>(SystemRoutes::countriesCities,
                                                   [](CountriesCitiesPage *p) { return !p->showsLoadingBody(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->busy(); };
        s.press = [page] {
            PlaceAddSheet *sheet = sheet_test::openNow<PlaceAddSheet>();
            if (!sheet) {
                QTest::mouseClick((*page)->addButton(), Qt::LeftButton);
                sheet = sheet_test::waitFor<PlaceAddSheet>();
            }
            if (!sheet)
                return;
            typeOnce(sheet->persianField(), QStringLiteral("Iran"));
            QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kCountries;
        s.lookUp = kCountries;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kCountries,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"faName", "Iran"}, {"enName", "Iran"}}}));
        };
        // One country after a write that was taken and none otherwise, read from the controller
        // and not from the drawn list.
        s.shows = [page](bool done) { return *page && (*page)->controller()->countries().size() == (done ? 1 : 0); };
    } else if (write.startsWith(QLatin1String("ready faxes"))) {
        auto sheet = std::make_shared<QPointer<ReadyFaxesSheet>>();
        s.open = [this, sheet] {
            m_app->server.setRoute("GET", kReadyFaxes,
                                   FakeReply::json(QJsonArray{QJsonObject{{"agentAid", 5}, {"agentName", "Sarraf"}, {"count", 3}}}));
            m_app->server.setRoute("POST", kIssueFax, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            // The page has nothing to wait for, it only carries the button that opens the sheet.
            // The wait that matters follows: the sheet's list must have finished loading with the
            // one agent in it.
            auto *page = openRoute<ReadyFaxesPage>(RemittancesRoutes::readyFaxes, [](ReadyFaxesPage *) { return true; });
            if (!page)
                return false;
            QTest::mouseClick(page->openButton(), Qt::LeftButton);
            *sheet = sheet_test::waitFor<ReadyFaxesSheet>();
            return *sheet && QTest::qWaitFor([sheet] {
                return *sheet && !(*sheet)->state()->list()->loading() && (*sheet)->state()->list()->rowCount() == 1;
            });
        };
        s.busy = [sheet] { return *sheet && (*sheet)->state()->writes()->busy(); };
        // The agent chosen first, where the list was read again.
        s.press = [sheet] {
            ReadyFaxesSheet *shown = *sheet;
            if (!shown)
                return;
            RecordListArea *list = shown->listArea();
            // The choice may be gone after the list was read again, and the button issues for the
            // chosen agent. The card is clicked only while nothing is chosen and there is a card,
            // so a repeated press does not touch a choice that still stands.
            if (shown->state()->selected().isEmpty() && shown->state()->list()->rowCount() > 0)
                QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
            QTest::mouseClick(shown->issueButton(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kIssueFax;
        s.lookUp = kReadyFaxes;
        // Issued, the agent's batch leaves the list.
        s.doneOnServer = [this] { m_app->server.setRoute("GET", kReadyFaxes, FakeReply::json(QJsonArray{})); };
        // Requires the list not to be loading, as a list that is empty just because it is being
        // read again would otherwise pass for an issued batch.
        s.shows = [sheet](bool done) {
            return *sheet && !(*sheet)->state()->list()->loading()
                && (*sheet)->state()->list()->rowCount() == (done ? 0 : 1);
        };
    } else if (write.startsWith(QLatin1String("identity form"))) {
        // The picker's New opens the form; what the picker ends with.
        auto picked = std::make_shared<std::optional<QVariantMap>>();
        auto ended = std::make_shared<bool>(false);
        auto form = std::make_shared<QPointer<IdentityFormSheet>>();
        s.open = [this, picked, ended, form] {
            m_app->server.setRoute("GET", kIdentities, FakeReply::json(QJsonArray{}));
            m_app->server.setRoute("POST", kIdentities, FakeReply::json(QJsonObject{{"id", 77}}));
            answerTheRestEmpty();
            // The lambda takes its values as parameters and captures nothing. A coroutine's
            // parameters are copied into its frame, while captures belong to the lambda object,
            // which is a temporary destroyed when this statement ends, long before the picker is
            // closed.
            fireAndForget([](std::shared_ptr<std::optional<QVariantMap>> picked, std::shared_ptr<bool> ended,
                             QWidget *root) -> QCoro::Task<void> {
                // The picking ends when the user has chosen or closed the picker, so it cannot be
                // waited for here; it is started and left to run while open() goes on to press
                // New.
                QCoro::Task<std::optional<QVariantMap>> picking = CashChequeChrome::pickIdentity(AppLocalizations::of(), root);
                *picked = co_await std::move(picking);
                *ended = true;
            }(picked, ended, &m_root));
            IdentityPickerSheet *picker = sheet_test::waitFor<IdentityPickerSheet>();
            if (!picker)
                return false;
            QTest::mouseClick(picker->newButton(), Qt::LeftButton);
            *form = sheet_test::waitFor<IdentityFormSheet>();
            if (!*form)
                return false;
            (*form)->controller()->fullName()->setText(QStringLiteral("Ali Rahimi"));
            (*form)->controller()->idCode()->setText(QStringLiteral("A-1001"));
            return true;
        };
        s.busy = [form] { return *form && (*form)->controller()->busy(); };
        // The form may be closed by a write that succeeded, so the pointer is tested before the
        // click. The entries were made in open() and are not typed again.
        s.press = [form] {
            if (*form)
                QTest::mouseClick((*form)->saveButton()->button(), Qt::LeftButton);
        };
        // The form says it under its fields, and stays open.
        s.toldUnknown = [form] {
            return *form && (*form)->errorLabel()->text() == AppLocalizations::of().postUnanswered()
                && (*form)->isVisible();
        };
        s.method = "POST";
        s.path = kIdentities;
        s.lookUp = kIdentities;
        // The look-up can tell whether the identity was taken, so the page says found or not found
        // and not merely that the list was read again.
        s.judged = true;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kIdentities,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 77}, {"fullname", "Ali Rahimi"},
                                                                          {"idCode", "A-1001"}}}));
        };
        // Found, the identity is the one picked; else the form stays for another try.
        s.shows = [picked, ended, form](bool done) {
            if (done)
                return *ended && picked->has_value() && (*picked)->value(QStringLiteral("id")).toInt() == 77;
            return !*ended && *form && (*form)->isVisible();
        };
    } else if (write.startsWith(QLatin1String("customer banks"))) {
        auto sheet = std::make_shared<QPointer<CustomerBanksSheet>>();
        s.open = [this, sheet] {
            m_app->server.setRoute("GET", kCustomerBanks, FakeReply::json(QJsonArray{}));
            m_app->server.setRoute("POST", kCustomerBanks, FakeReply::json(QJsonObject{{"id", 6}}));
            answerTheRestEmpty();
            fireAndForget([](QWidget *root) -> QCoro::Task<void> {
                QCoro::Task<std::optional<QVariantMap>> showing =
                    showCustomerBanksSheet(QStringLiteral("Ali Rahimi"), 57, root);
                co_await std::move(showing);
            }(&m_root));
            *sheet = sheet_test::waitFor<CustomerBanksSheet>();
            return *sheet && QTest::qWaitFor([sheet] { return *sheet && !(*sheet)->controller()->model()->loading(); });
        };
        s.busy = [sheet] { return *sheet && (*sheet)->controller()->saving(); };
        // Save in the bank's form, opened first by Add when it is not open.
        s.press = [sheet] {
            CustomerBanksSheet *shown = *sheet;
            if (!shown)
                return;
            if (!shown->controller()->formOpen())
                QTest::mouseClick(shown->addButton(), Qt::LeftButton);
            if (!shown->formFields().isEmpty())
                typeOnce(shown->formFields().first(), QStringLiteral("Kabul Bank"));
            QTest::mouseClick(shown->saveButton()->button(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kCustomerBanks;
        s.sentHas = "Kabul Bank";
        s.lookUp = kCustomerBanks;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kCustomerBanks,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 6}, {"aid", 57}, {"bankName", "Kabul Bank"}}}));
        };
        s.shows = [sheet](bool done) { return *sheet && (*sheet)->controller()->rows().size() == (done ? 1 : 0); };
    } else if (write.startsWith(QLatin1String("new fiscal year"))) {
        auto page = std::make_shared<QPointer<NewFiscalYearPage>>();
        // The page opens on periods(false), where 2026 is open. The wait asks for a current period
        // as well as for the end of loading, since closing has nothing to work on without one.
        s.open = [this, page] {
            m_app->server.setRoute("GET", kPeriods, FakeReply::json(periods(false)));
            m_app->server.setRoute("POST", kPeriods + QStringLiteral("/close"), FakeReply::json(QJsonObject{{"lockedLines", 4}}));
            answerTheRestEmpty();
            *page = openRoute<NewFiscalYearPage>(SystemRoutes::newFiscalYear, [](NewFiscalYearPage *p) {
                return !p->showsLoadingBody() && p->controller()->currentPeriod().has_value();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->busy(); };
        s.press = [page] { QTest::mouseClick((*page)->closeButton()->button(), Qt::LeftButton); };
        s.method = "POST";
        s.path = kPeriods + QStringLiteral("/close");
        s.lookUp = kPeriods;
        s.judged = true;
        // The look-up finds both periods closed, so the write is judged as taken. Left as it was,
        // the list still has 2026 open and the write is judged as not taken.
        s.doneOnServer = [this] { m_app->server.setRoute("GET", kPeriods, FakeReply::json(periods(true))); };
        // Closed, no period is open; else 2026 still is.
        s.shows = [page](bool done) {
            // After a write that was taken, currentPeriod() must be empty; otherwise it must be
            // the period with id 2. The optional is tested before its value is read, so a missing
            // period in the second case gives false and no access to an empty value.
            if (!*page)
                return false;
            const std::optional<QVariantMap> current = (*page)->controller()->currentPeriod();
            return done ? !current.has_value() : current && current->value(QStringLiteral("id")).toInt() == 2;
        };
    } else if (write.startsWith(QLatin1String("received remittances"))) {
        auto page = std::make_shared<QPointer<RemittListBody>>();
        // The window is made narrower than in init() so that the rows show as cards. The press
        // aims at a button inside a card, so the wait includes isShowingCards() as well as the row
        // itself.
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("POST", kReceivedSearch,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 41}, {"amount", 10}, {"payGenSanad", 61}}}));
            // The payment's sheet reads the payment by itself when it opens, so it needs an answer
            // of its own besides the row in the list. Both carry the same id and payGenSanad 61.
            m_app->server.setRoute("GET", kReceivedPayment,
                                   FakeReply::json(QJsonObject{{"id", 41}, {"amount", 10}, {"payGenSanad", 61},
                                                               {"payDate", "2024-03-05"}}));
            m_app->server.setRoute("DELETE", kReceivedPay, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<RemittListBody>(RemittancesRoutes::remittancesReceived, [](RemittListBody *p) {
                const RemittListController *c = p->controller();
                return !c->loading() && !c->searching() && c->list()->rowCount() == 1 && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && WritePath::of((*page)->controller())->busy(); };
        // Delete in the payment's sheet, opened first by the row's Pay when it is not open.
        s.press = [page] {
            RemittPaymentViewSheet *sheet = sheet_test::openNow<RemittPaymentViewSheet>();
            if (!sheet) {
                RecordListArea *list = (*page)->listArea();
                QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                                  list->buttonRect(0, QStringLiteral("pay")).center());
                sheet = sheet_test::waitFor<RemittPaymentViewSheet>();
            }
            if (sheet)
                QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
        };
        s.method = "DELETE";
        s.path = kReceivedPay;
        s.lookUpMethod = "POST";
        s.lookUp = kReceivedSearch;
        s.doneOnServer = [this] {
            m_app->server.setRoute("POST", kReceivedSearch,
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 41}, {"amount", 10}, {"payGenSanad", 0}}}));
        };
        // Deleting the payment does not remove the remittance. The row must still be there, and
        // its payGenSanad must have gone from 61 to 0 if the write was taken.
        s.shows = [page](bool done) {
            return *page && (*page)->controller()->list()->rowCount() == 1
                && (*page)->controller()->list()->rowAt(0).value(QStringLiteral("payGenSanad")).toInt() == (done ? 0 : 61);
        };
    } else if (write.startsWith(QLatin1String("pending vouchers"))) {
        auto page = std::make_shared<QPointer<PendingVouchersPage>>();
        // The sale and buy list is the one that has a row; the list of transfers is answered
        // empty. The wait therefore looks at that list alone, for its one row and for the card
        // layout.
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("POST", kPending, FakeReply::json(pendingAnswer(true)));
            m_app->server.setRoute("POST", kPendingApply, FakeReply::json(QJsonObject{{"ok", true}}));
            *page = openRoute<PendingVouchersPage>(JournalRoutes::pendingVouchers, [](PendingVouchersPage *p) {
                return !p->controller()->loading() && p->listArea(PendingKind::saleBuy)->source()->rowCount() == 1
                    && p->listArea(PendingKind::saleBuy)->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && WritePath::of((*page)->controller())->busy(); };
        // The row is tapped only while trade 1 is not selected, so pressing again does not act on
        // a selection that still stands. Once the list is empty the tap is left out and only Apply
        // is pressed.
        s.press = [page] {
            RecordListArea *area = (*page)->listArea(PendingKind::saleBuy);
            if (area->source()->rowCount() > 0 && !(*page)->controller()->isSelected(PendingKind::saleBuy, 1))
                sheet_test::tapRow(area, 0);
            QTest::mouseClick((*page)->applyChip()->button(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kPendingApply;
        s.lookUpMethod = "POST";
        s.lookUp = kPending;
        // Applied, the voucher leaves the pending list.
        s.doneOnServer = [this] { m_app->server.setRoute("POST", kPending, FakeReply::json(pendingAnswer(false))); };
        // Read from the list itself: no row when the voucher was applied, the one row when it was
        // not.
        s.shows = [page](bool done) {
            return *page && (*page)->listArea(PendingKind::saleBuy)->source()->rowCount() == (done ? 0 : 1);
        };
    } else if (write.startsWith(QLatin1String("document review"))) {
        auto page = std::make_shared<QPointer<DocumentReviewPage>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("POST", kReviewSearch, FakeReply::json(QJsonArray{reviewLine(false)}));
            m_app->server.setRoute("PATCH", kReview, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<DocumentReviewPage>(JournalRoutes::documentReview, [](DocumentReviewPage *p) {
                const DocumentReviewController *c = p->controller();
                return !c->loading() && !c->searching() && c->groups().size() == 1 && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        // A document is chosen only if none is, as the look-up may either keep or drop the choice.
        // rowOf translates the position of the first group into a row of the list, which is what
        // tapRow expects.
        s.press = [page] {
            DocumentReviewPage *p = *page;
            if (!p->controller()->groups().isEmpty() && !p->controller()->selectedGroup())
                sheet_test::tapRow(p->listArea(), p->entries()->rowOf(0, -1));
            QTest::mouseClick(p->markChip()->button(), Qt::LeftButton);
        };
        s.method = "PATCH";
        s.path = kReview;
        s.lookUpMethod = "POST";
        s.lookUp = kReviewSearch;
        // The document stays in the answer with its line marked as reviewed, so the look-up is
        // seen in the flag and not in the number of groups.
        s.doneOnServer = [this] { m_app->server.setRoute("POST", kReviewSearch, FakeReply::json(QJsonArray{reviewLine(true)})); };
        s.shows = [page](bool done) {
            return *page && (*page)->controller()->groups().size() == 1
                && (*page)->controller()->groups().first().reviewed == done;
        };
    } else if (write.startsWith(QLatin1String("bank numbers"))) {
        // The button's name is also the last part of the path: "confirm" presses okey and sends
        // PATCH to .../numbers/9/okey, "ignore" presses ignore and sends to .../numbers/9/ignore.
        const QString button = write.endsWith(QLatin1String("confirm")) ? QStringLiteral("okey") : QStringLiteral("ignore");
        const QString path = api(QStringLiteral("/account-transfer-orders/numbers/9/") + button);
        auto page = std::make_shared<QPointer<BankTransactionNumbersPage>>();
        s.open = [this, page, path] {
            m_root.resize(880, 900);
            m_app->server.setRoute("POST", kNumbers, FakeReply::json(QJsonArray{numberRow()}));
            m_app->server.setRoute("PATCH", path, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<BankTransactionNumbersPage>(BanksRoutes::bankTransactionNumbers,
                                                          [](BankTransactionNumbersPage *p) {
                const BankTransactionNumbersController *c = p->controller();
                return !c->loading() && !c->searching() && c->list()->rowCount() == 1
                    && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        s.press = [page, button] {
            RecordListArea *list = (*page)->listArea();
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->buttonRect(0, button).center());
        };
        s.method = "PATCH";
        s.path = path;
        s.lookUpMethod = "POST";
        s.lookUp = kNumbers;
        // The record's field is not in both cases named like the button: okey sets "okey", but
        // ignore sets "ignored". Using the button's name for the second would look at a field that
        // the row does not have.
        const QString field = button == QLatin1String("okey") ? QStringLiteral("okey") : QStringLiteral("ignored");
        s.doneOnServer = [this, field] {
            // A copy of the starting row with one field raised to 1. insert() replaces the value
            // that numberRow() gave that field, and the other mark stays 0.
            QJsonObject row = numberRow();
            row.insert(field, 1);
            m_app->server.setRoute("POST", kNumbers, FakeReply::json(QJsonArray{row}));
        };
        // The row stays in the list in both cases and only the chosen field tells them apart, 1
        // when taken and 0 when not.
        s.shows = [page, field](bool done) {
            return *page && (*page)->controller()->list()->rowCount() == 1
                && (*page)->controller()->list()->rowAt(0).value(field).toInt() == (done ? 1 : 0);
        };
    } else if (write.startsWith(QLatin1String("sent remittances"))) {
        auto page = std::make_shared<QPointer<RemittListBody>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("POST", kSentSearch, FakeReply::json(QJsonArray{QJsonObject{{"id", 41}, {"amount", 10}}}));
            m_app->server.setRoute("POST", kReject, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<RemittListBody>(RemittancesRoutes::remittancesSent, [](RemittListBody *p) {
                const RemittListController *c = p->controller();
                return !c->loading() && !c->searching() && c->list()->rowCount() == 1 && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        s.press = [page] {
            RecordListArea *list = (*page)->listArea();
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                              list->buttonRect(0, QStringLiteral("reject")).center());
        };
        // Rejecting has no shows: the row is tested for the repeated press and for the question
        // after a lost answer, not for what the list shows afterwards.
        s.method = "POST";
        s.path = kReject;
        s.lookUpMethod = "POST";
        s.lookUp = kSentSearch;
    } else if (write.startsWith(QLatin1String("issuing remittances"))) {
        auto page = std::make_shared<QPointer<RemittListBody>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            FakeServer &server = m_app->server;
            // The agent with aid 5, the one that open() chooses below. It is listed before
            // answerTheRestEmpty(), or the page would have no agents at all.
            server.setRoute("GET", api("/exchange-cos"), FakeReply::json(QJsonArray{QJsonObject{{"aid", 5}, {"name", "Sarraf"}}}));
            server.setRoute("GET", kDefaultRates, FakeReply::json(QJsonArray{}));
            server.setRoute("POST", kIssuing, FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"cry", 3}}}));
            server.setRoute("PUT", kApplyRates, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<RemittListBody>(RemittancesRoutes::remittancesIssuing, [](RemittListBody *p) {
                return !p->controller()->loading() && !p->controller()->searching();
            });
            if (page->isNull())
                return false;
            // The agent the rates are for, chosen and listed.
            RemittListController *c = (*page)->controller();
            // Set through the controller, and then searched for explicitly. TestApp::run drives
            // the search, so the row count on the next line is read after its answer and not
            // before it.
            c->setAgentAid(5);
            TestApp::run(c->search());
            return c->list()->rowCount() == 1;
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        // Apply in the rates sheet, opened first from the page when it is not open.
        s.press = [page] {
            RemittApplyRatesSheet *sheet = sheet_test::openNow<RemittApplyRatesSheet>();
            if (!sheet) {
                // The button has no accessor on the page, so it is found by its object name.
                // Renaming the object in the page makes this null.
                QTest::mouseClick((*page)->findChild<QToolButton *>(QStringLiteral("remittApplyRates")), Qt::LeftButton);
                sheet = sheet_test::waitFor<RemittApplyRatesSheet>();
            }
            if (sheet)
                QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
        };
        s.method = "PUT";
        s.path = kApplyRates;
        s.lookUpMethod = "POST";
        s.lookUp = kIssuing;
    } else if (write.startsWith(QLatin1String("local banks"))) {
        auto page = std::make_shared<QPointer<BankAccountFormPage>>();
        s.open = [this, page] {
            FakeServer &server = m_app->server;
            // Country 7 is the one that the bank Alpha refers to with counteryId 7, so the
            // existing bank belongs to a country that the form knows.
            server.setRoute("GET", api("/counteries"), FakeReply::json(json(R"([{"id":7,"name":"Iran"}])")));
            server.setRoute("GET", kLocalBanks, FakeReply::json(json(R"([{"id":5,"name":"Alpha","counteryId":7}])")));
            server.setRoute("POST", kLocalBanks, FakeReply::json(QJsonObject{{"id", 6}}));
            answerTheRestEmpty();
            *page = openRoute<BankAccountFormPage>(BanksRoutes::createBank,
                                                   [](BankAccountFormPage *p) { return !p->controller()->loading(); });
            return !page->isNull();
        };
        // The sheet is asked for anew at each call instead of being kept in a shared slot, since
        // it opens inside press. No open sheet means nothing is being saved.
        s.busy = [] {
            LocalBankSelectionSheet *sheet = sheet_test::openNow<LocalBankSelectionSheet>();
            return sheet && sheet->state()->saving();
        };
        // The sheet of local banks, opened from the form when it is not open,
        // a new bank's name typed and saved.
        s.press = [page] {
            LocalBankSelectionSheet *sheet = sheet_test::openNow<LocalBankSelectionSheet>();
            if (!sheet) {
                QTest::mouseClick((*page)->findChild<QToolButton *>(QStringLiteral("bankAccountManageBanks")),
                                  Qt::LeftButton);
                sheet = sheet_test::waitFor<LocalBankSelectionSheet>();
            }
            if (!sheet)
                return;
            // Typed only into an empty field, as the sheet may have stayed open with Beta in it
            // from the press before. The name stays the same over all presses, so each one asks
            // for the same bank.
            if (sheet->nameField()->lineEdit()->text().isEmpty())
                QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Beta"));
            QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kLocalBanks;
        s.lookUp = kLocalBanks;
    } else if (write.startsWith(QLatin1String("branch users"))) {
        auto page = std::make_shared<QPointer<BranchUsersPage>>();
        s.open = [this, page] {
            FakeServer &server = m_app->server;
            server.setRoute("GET", api("/branches/list"),
                            FakeReply::json(json(R"([{"id":3,"name":"Third"},{"id":4,"name":"Fourth"}])")));
            server.setRoute("GET", api("/branches/current"), FakeReply::json(QJsonObject{{"id", 3}}));
            server.setRoute("GET", kUsersGrid,
                            FakeReply::json(json(R"([{"id":7,"brid":3,"enabled":true,"full_name":"Reza Karimi","loginname":"reza"}])")));
            server.setRoute("PATCH", kAssign, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<BranchUsersPage>(SystemRoutes::branchUsers,
                                               [](BranchUsersPage *p) { return !p->controller()->loading(); });
            if (page->isNull())
                return false;
            (*page)->controller()->selectUser(7);
            return sheet_test::choose((*page)->targetSelect(), QStringLiteral("Fourth"));
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        s.press = [page] { QTest::mouseClick((*page)->assignButton()->button(), Qt::LeftButton); };
        s.method = "PATCH";
        s.path = kAssign;
        s.lookUp = kUsersGrid;
    } else if (write.startsWith(QLatin1String("rate batches"))) {
        auto page = std::make_shared<QPointer<RemittListBody>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            // 8 is the batch's id and the number in kBatch. The amount is just a value for the
            // card to show.
            m_app->server.setRoute("POST", kBatches, FakeReply::json(QJsonArray{QJsonObject{{"id", 8}, {"amount", 10}}}));
            m_app->server.setRoute("DELETE", kBatch, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<RemittListBody>(RemittancesRoutes::remittancesIssued, [](RemittListBody *p) {
                const RemittListController *c = p->controller();
                return !c->loading() && !c->searching() && c->list()->rowCount() == 1 && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        // The batch is deleted by a button in the card, so nothing has to be chosen first and the
        // same click serves all presses.
        s.press = [page] {
            RecordListArea *list = (*page)->listArea();
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                              list->buttonRect(0, QStringLiteral("deleteBatch")).center());
        };
        s.method = "DELETE";
        s.path = kBatch;
        s.lookUpMethod = "POST";
        s.lookUp = kBatches;
    } else if (write.startsWith(QLatin1String("issued cheques"))) {
        auto page = std::make_shared<QPointer<ChecksIssuedPage>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            FakeServer &server = m_app->server;
            // One cheque with id 7, the number in kCanceled. Its card opens the sheet of actions
            // that the press chooses from.
            server.setRoute("POST", kIssuedSearch,
                            FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"chequeNumber", 1203}, {"amount", 250},
                                                                   {"crySymbol", "USD"}, {"passStatus", 0}}}));
            server.setRoute("PATCH", kCanceled, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<ChecksIssuedPage>(CashChequeRoutes::checksIssued, [](ChecksIssuedPage *p) {
                const ChecksIssuedController *c = p->controller();
                return !c->loading() && !c->searching() && c->list()->rowCount() == 1 && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        // The cheque's sheet, opened from its card when it is not open, and its action.
        s.press = [page] {
            CcActionSheet *sheet = sheet_test::openNow<CcActionSheet>();
            if (!sheet) {
                RecordListArea *area = (*page)->listArea();
                QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->cardRect(0).center());
                sheet = sheet_test::waitFor<CcActionSheet>();
            }
            // The actions and their buttons are two lists in the same order, so the index of the
            // label is also the index of the button. The label is compared in English, which fits
            // the locale set in initTestCase(). The loop stops after the click, because the click
            // may change or close the sheet whose lists it runs through.
            for (int i = 0; sheet && i < sheet->actions().size(); ++i) {
                if (sheet->actions().at(i).label == QLatin1String("Mark canceled")) {
                    QTest::mouseClick(sheet->tileButtons().at(i), Qt::LeftButton);
                    break;
                }
            }
        };
        s.method = "PATCH";
        s.path = kCanceled;
        s.lookUpMethod = "POST";
        s.lookUp = kIssuedSearch;
    } else if (write.startsWith(QLatin1String("debtors"))) {
        auto page = std::make_shared<QPointer<DebtorsListPage>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("GET", kDebtors, FakeReply::json(QJsonArray{debtorRow(false)}));
            m_app->server.setRoute("PUT", kOkey, FakeReply::json(QJsonObject{{"ok", true}}));
            answerTheRestEmpty();
            *page = openRoute<DebtorsListPage>(DebtorsRoutes::debtorsList, [](DebtorsListPage *p) {
                const DebtorsCreditorsListController *c = p->controller();
                return c && !c->loading() && !c->searching() && c->rows().size() == 1;
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->busy(); };
        s.press = [page] {
            DebtorsListPage *p = *page;
            // Tapped only when no debtor is selected, so that a repeated press marks the same
            // debtor and does not change the selection. The chip acts on the selected one.
            if (!p->controller()->rows().isEmpty() && !p->controller()->selected())
                sheet_test::tapRow(p->listArea(), 0);
            QTest::mouseClick(p->chip(QStringLiteral("ok"))->button(), Qt::LeftButton);
        };
        s.method = "PUT";
        s.path = kOkey;
        s.lookUp = kDebtors;
        s.doneOnServer = [this] { m_app->server.setRoute("GET", kDebtors, FakeReply::json(QJsonArray{debtorRow(true)})); };
        // The debtor stays in the list. Taken, its okStatus is "ok"; not taken, it is the empty
        // text that debtorRow(false) gave it.
        s.shows = [page](bool done) {
            return *page && (*page)->controller()->rows().size() == 1
                && (*page)->controller()->rows().first().okStatus == (done ? QStringLiteral("ok") : QString());
        };
    } else if (write.startsWith(QLatin1String("default rates"))) {
        auto page = std::make_shared<QPointer<DefaultRatesPage>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("GET", kDefaultRates, FakeReply::json(QJsonArray{defaultRate(2.5)}));
            m_app->server.setRoute("PUT", kUsdRate, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<DefaultRatesPage>(RatesRoutes::ratesPage, [](DefaultRatesPage *p) {
                // The page has more than one list, and the wait as well as the press use the
                // current one, so both speak of the list that is on screen.
                return !p->controller()->loading() && p->currentList()->source()->rowCount() == 1
                    && p->currentList()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->saving(); };
        // Save in the row's sheet, opened first when it is not open.
        s.press = [page] {
            DefaultRateEditSheet *sheet = sheet_test::openNow<DefaultRateEditSheet>();
            if (!sheet) {
                // The edit button is drawn in the card and named by the page's own constant, so
                // the click follows if the button is renamed there. An open sheet is used as it
                // is, with the values the user left in it.
                RecordListArea *list = (*page)->currentList();
                QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                                  list->buttonRect(0, DefaultRatesPage::editButton).center());
                sheet = sheet_test::waitFor<DefaultRateEditSheet>();
            }
            if (sheet)
                QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        };
        s.method = "PUT";
        s.path = kUsdRate;
        s.lookUp = kDefaultRates;
    } else if (write.startsWith(QLatin1String("statement"))) {
        auto page = std::make_shared<QPointer<AccountStatementPage>>();
        s.open = [this, page] {
            m_root.resize(880, 900);
            // The account with id 7 replaces the empty answer of init(), since the route's
            // accountId 7 has to be found among the accounts before the page reads its lines.
            m_app->server.setRoute("GET", api("/ac-tables"),
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"detailName", "Cash"}, {"lagerId", 21}}}));
            m_app->server.setRoute("POST", kStatement, FakeReply::json(statementLines()));
            m_app->server.setRoute("PATCH", kMarkOk, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<AccountStatementPage>(StatementRoutes::accountStatement, QVariantMap{{"accountId", 7}},
                                                    [](AccountStatementPage *p) {
                // Three rows for the two lines of statementLines(). The controller is tested for
                // null first, because the page may not have one yet when the wait begins.
                return p->controller() && !p->controller()->isLoading() && p->cards()->rowCount() == 3;
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        // The first line chosen, when none is, and the selection bar's Mark OK.
        s.press = [page] {
            // The selection is started through the controller and only if nothing is selected, as
            // the bar with Mark OK belongs to a selection. A look-up may have cleared it, and then
            // the first row is selected again.
            AccountStatementController *c = (*page)->controller();
            if (c->selectedRows().isEmpty())
                c->startSelection(0);
            for (ActionChip *chip : (*page)->selectionBar()->chips()) {
                // The chip is pressed only when it is visible. A click on a hidden one would test
                // something that no user can do.
                if (chip->objectName() == QLatin1String("statementMarkOk") && chip->isVisible())
                    QTest::mouseClick(chip->button(), Qt::LeftButton);
            }
        };
        s.method = "PATCH";
        s.path = kMarkOk;
        s.lookUpMethod = "POST";
        s.lookUp = kStatement;
    } else if (write.startsWith(QLatin1String("cheque books"))) {
        const bool finishing = write.endsWith(QLatin1String("mark finished"));
        auto page = std::make_shared<QPointer<BankChecksListPage>>();
        // The bank's aid 54 is the bankAid of chequeBook(), so the book belongs to the only bank
        // there is. The banks and the books are read one after the other, and the wait asks the
        // page's controller and the list separately for the end of loading.
        s.open = [this, page] {
            m_root.resize(880, 900);
            m_app->server.setRoute("GET", api("/banks"),
                                   FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"aid", 54}, {"name", "Kabul Bank"},
                                                                          {"accountNumber", "0042"}}}));
            m_app->server.setRoute("GET", kBooks, FakeReply::json(QJsonArray{chequeBook()}));
            m_app->server.setRoute("PUT", kBook, FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("PATCH", kBookFinished, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<BankChecksListPage>(BanksRoutes::bankChecks, [](BankChecksListPage *p) {
                const BankChecksListController *c = p->controller();
                return !c->loading() && !c->list()->loading() && c->list()->rowCount() == 1
                    && p->listArea()->isShowingCards();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->saving(); };
        // Marking as finished is a button in the card itself, while editing needs the book's
        // sheet. Both go to book 4, one with PATCH and one with PUT, and both are looked up in the
        // list of books.
        if (finishing) {
            s.press = [page] {
                RecordListArea *list = (*page)->listArea();
                QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                                  list->buttonRect(0, BankChecksListPage::finishButton).center());
            };
            s.method = "PATCH";
            s.path = kBookFinished;
        } else {
            // Save in the book's sheet, opened first when it is not open.
            s.press = [page] {
                ChequeBookSheet *sheet = sheet_test::openNow<ChequeBookSheet>();
                if (!sheet) {
                    sheet_test::tapRow((*page)->listArea(), 0);
                    sheet = sheet_test::waitFor<ChequeBookSheet>();
                }
                if (sheet)
                    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
            };
            s.method = "PUT";
            s.path = kBook;
        }
        s.lookUp = kBooks;
    } else if (write.startsWith(QLatin1String("payment order"))) {
        auto page = std::make_shared<QPointer<OrderFormPage>>();
        s.open = [this, page] {
            FakeServer &server = m_app->server;
            // The request is opened without scans and already settled. The settle button then
            // takes the settlement back and sends a DELETE, which is why open() also waits for
            // isSettled() and for the button to be visible.
            server.setRoute("GET", kPayRequest, FakeReply::json(payRequest(false, true)));
            server.setRoute("DELETE", kSettlement, FakeReply::json(QJsonObject{}));
            server.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
            answerTheRestEmpty();
            *page = openRoute<OrderFormPage>(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}}, [](OrderFormPage *p) {
                return p->body() && !p->showsLoading() && p->controller()->isSettled()
                    && p->body()->settleButton()->isVisible();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && WritePath::of((*page)->controller())->busy(); };
        s.press = [page] { QTest::mouseClick((*page)->body()->settleButton()->button(), Qt::LeftButton); };
        s.method = "DELETE";
        s.path = kSettlement;
        s.lookUp = kPayRequest;
        s.judged = true;
        // payRequest(false, false) is the same request with payStatus and payGenSanad back at 0,
        // as after an undo that was taken.
        s.doneOnServer = [this] { m_app->server.setRoute("GET", kPayRequest, FakeReply::json(payRequest(false, false))); };
        // Settled until the server says it is not.
        s.shows = [page](bool done) { return *page && (*page)->controller()->isSettled() == !done; };
    } else if (write.startsWith(QLatin1String("receive order"))) {
        const bool removing = write.endsWith(QLatin1String("delete"));
        auto page = std::make_shared<QPointer<OrderFormPage>>();
        // The business card is a file in the attachments' list and not a field of the order. For
        // the deletion the list starts with card c1, for the upload it starts empty, so in both
        // cases the write has something to change.
        s.open = [this, page, removing] {
            FakeServer &server = m_app->server;
            QJsonObject order = payRequest(false);
            order.insert("vat", 0);
            server.setRoute("GET", kReceiveRequest, FakeReply::json(order));
            server.setRoute("GET", kAttachments,
                            FakeReply::json(removing ? QJsonArray{QJsonObject{{"id", "c1"}, {"name", "card.png"}}} : QJsonArray{}));
            server.setRoute("POST", kAttach, FakeReply::json(QJsonObject{{"id", "c2"}}));
            server.setRoute("DELETE", kCard, FakeReply::json(QJsonObject{}));
            server.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
            answerTheRestEmpty();
            *page = openRoute<OrderFormPage>(OrdersRoutes::receiveOrder, QVariantMap{{"number", 12}},
                                             [](OrderFormPage *p) { return p->body() && !p->showsLoading(); });
            if (page->isNull())
                return false;
            // The order opens for reading, and its card can be changed only after Edit. The wait
            // is for the button that the press will use, as it appears after the form has switched
            // over.
            QTest::mouseClick((*page)->body()->chromeBar()->editButton(), Qt::LeftButton);
            return QTest::qWaitFor([page, removing] {
                OrderScanSlot *slot = (*page)->body()->businessCardSlot();
                return (removing ? slot->deleteButton() : slot->uploadButton())->isVisible();
            });
        };
        s.busy = [page] { return *page && WritePath::of((*page)->controller())->busy(); };
        // The picture is offered to the picker at every press, because one answer serves one pick
        // and a press that is let through opens the picker anew.
        s.press = [this, page, removing] {
            pickPicture();
            OrderScanSlot *slot = (*page)->body()->businessCardSlot();
            QTest::mouseClick(removing ? slot->deleteButton() : slot->uploadButton(), Qt::LeftButton);
        };
        s.method = removing ? "DELETE" : "POST";
        s.path = removing ? kCard : kAttach;
        s.lookUp = kAttachments;
        s.judged = true;
        // After an upload the list holds a card, after a deletion it is empty: in each case the
        // opposite of the list that open() answered with.
        s.doneOnServer = [this, removing] {
            m_app->server.setRoute("GET", kAttachments,
                                   FakeReply::json(removing ? QJsonArray{}
                                                            : QJsonArray{QJsonObject{{"id", "c2"}, {"name", "card.png"}}}));
        };
        // The card is present if exactly one of done and removing is true. Upload taken: true and
        // false differ, so present. Deletion taken: both true, so absent. Deletion not taken:
        // false and true differ, so still present. Upload not taken: both false, so absent.
        s.shows = [page, removing](bool done) {
            return *page && (*page)->body()->businessCardSlot()->present() == (done != removing);
        };
    } else if (write.startsWith(QLatin1String("order scans"))) {
        const bool removing = write.endsWith(QLatin1String("remove"));
        auto page = std::make_shared<QPointer<OrderFormPage>>();
        s.open = [this, page, removing] {
            FakeServer &server = m_app->server;
            // A scan is there from the start exactly when it is to be removed. payRequest(true)
            // sets doc1, which fills the slot that the press empties.
            server.setRoute("GET", kPayRequest, FakeReply::json(payRequest(removing)));
            server.setRoute("POST", kScan, FakeReply::json(QJsonObject{}));
            server.setRoute("DELETE", kScan, FakeReply::json(QJsonObject{}));
            server.setRoute("GET", api("/document-creators/*"), FakeReply::json(QJsonObject{{"userName", "Sara"}}));
            answerTheRestEmpty();
            *page = openRoute<OrderFormPage>(OrdersRoutes::paymentOrder, QVariantMap{{"number", 12}},
                                             [](OrderFormPage *p) { return p->body() && !p->showsLoading(); });
            if (page->isNull())
                return false;
            QTest::mouseClick((*page)->body()->chromeBar()->editButton(), Qt::LeftButton);
            // The slot's buttons appear after Edit was pressed, so the one needed is waited for by
            // its visibility and not just by its existence.
            return QTest::qWaitFor([page, removing] {
                OrderScanSlot *slot = (*page)->body()->scanSlot(1);
                return (removing ? slot->deleteButton() : slot->uploadButton())->isVisible();
            });
        };
        s.busy = [page] { return *page && WritePath::of((*page)->controller())->busy(); };
        s.press = [this, page, removing] {
            pickPicture();
            OrderScanSlot *slot = (*page)->body()->scanSlot(1);
            QTest::mouseClick(removing ? slot->deleteButton() : slot->uploadButton(), Qt::LeftButton);
        };
        s.method = removing ? "DELETE" : "POST";
        s.path = kScan;
        s.lookUp = kPayRequest;
        s.judged = true;
        // payRequest(!removing) is the request after the write: with the scan after an upload,
        // without it after a removal. The order itself is read again, since the scans are fields
        // of it.
        s.doneOnServer = [this, removing] { m_app->server.setRoute("GET", kPayRequest, FakeReply::json(payRequest(!removing))); };
        s.shows = [page, removing](bool done) {
            return *page && (*page)->body()->scanSlot(1)->present() == (done != removing);
        };
    }
    return s;
}

// The closures for the sheet of a voucher's files, which two different callers open. Neither write
// has a shows, so these rows take part in the tests of the repeated press and of the question, and
// not in the one that compares the page with the server.
Subject TstWritePathPages::attachmentSubject(const QString &write)
{
    // The remittance vouchers' sheet removes without a question.
    const bool remittance = write.startsWith(QLatin1String("remittance"));
    auto sheet = std::make_shared<QPointer<VoucherAttachmentsSheet>>();
    Subject s;
    // Both ways of opening are coroutines that are started and not waited for; the sheet is then
    // found by its type. The file a1 must be listed before open() succeeds, because the removal
    // acts on the first row.
    s.open = [this, sheet, remittance] {
        m_app->server.setRoute("GET", kAttachments, FakeReply::json(json(R"([{"id":"a1","name":"scan.pdf"}])")));
        m_app->server.setRoute("POST", kAttach, FakeReply::json(QJsonObject{{"id", "n1"}}));
        m_app->server.setRoute("DELETE", kAttachment, FakeReply::json(QJsonObject{}));
        if (remittance)
            fireAndForget(RemittChrome::openAttachments(AppLocalizations::of(), 20, 1));
        else
            fireAndForget(VoucherFrameOps::openAttachments({}, 20, 1, std::nullopt));
        *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
        return *sheet && QTest::qWaitFor([sheet] { return (*sheet)->listArea()->cards()->rowCount() == 1; });
    };
    s.busy = [sheet] { return *sheet && (*sheet)->controller()->acting(); };
    s.lookUp = kAttachments;
    if (write.endsWith(QLatin1String("remove"))) {
        // The row's own end icon is tapped, so no file has to be chosen before. With no row left
        // the press does nothing, which also holds once the sheet is gone.
        s.press = [sheet] {
            if (*sheet && (*sheet)->listArea()->cards()->rowCount() > 0)
                sheet_test::tapRowAction((*sheet)->listArea(), 0);
        };
        s.method = "DELETE";
        s.path = kAttachment;
    } else {
        s.press = [this, sheet] {
            pickPicture();
            if (*sheet)
                QTest::mouseClick((*sheet)->attachButton(), Qt::LeftButton);
        };
        s.method = "POST";
        s.path = kAttach;
    }
    return s;
}

// The closures for forms that already have a record. These writes do not wait for the form's Save,
// except the currency's flag, which is sent as a part of it. Each open() gives the record in the
// state that the write will change.
Subject TstWritePathPages::recordFormSubject(const QString &write)
{
    Subject s;
    if (write.startsWith(QLatin1String("user"))) {
        const bool removing = write.endsWith(QLatin1String("remove photo"));
        auto page = std::make_shared<QPointer<UserFormPage>>();
        s.open = [this, page, removing] {
            // The photo is in the record only when the row removes it, so a form that is to upload
            // starts without one. Its text is the same in doneOnServer, where presence alone is
            // compared.
            QJsonObject user{{"id", 12}, {"fullName", "Sara Karimi"}, {"loginname", "sara.k"}};
            if (removing)
                user.insert("pic", "data:image/png;base64,iVBORw0KGgo=");
            m_app->server.setRoute("GET", kUserFull, FakeReply::json(user));
            m_app->server.setRoute("POST", kUserPhoto, FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("DELETE", kUserPhoto, FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<UserFormPage>(SystemRoutes::userForm, QVariantMap{{"userId", 12}}, [](UserFormPage *p) {
                // Two waits, for the form itself and for user 12's record. Before the second is
                // done the form has no photo even if the record does, and the remove press would
                // find nothing to remove.
                return !p->controller()->loading() && !p->controller()->loadingRecord();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->photoBusy(); };
        s.press = [this, page, removing] {
            pickPicture();
            QTest::mouseClick(removing ? (*page)->clearPhotoButton() : (*page)->selectPhotoButton(), Qt::LeftButton);
        };
        s.method = removing ? "DELETE" : "POST";
        s.path = kUserPhoto;
        s.lookUp = kUserFull;
        // The record after the write is the reverse of the one in open(): with "pic" after an
        // upload, without it after a removal.
        s.doneOnServer = [this, removing] {
            QJsonObject user{{"id", 12}, {"fullName", "Sara Karimi"}, {"loginname", "sara.k"}};
            if (!removing)
                user.insert("pic", "data:image/png;base64,iVBORw0KGgo=");
            m_app->server.setRoute("GET", kUserFull, FakeReply::json(user));
        };
        // A photo is on the form while the server holds one.
        s.shows = [page, removing](bool done) {
            return *page && (*page)->controller()->photo().has_value() == (done != removing);
        };
    } else if (write.startsWith(QLatin1String("currency"))) {
        auto page = std::make_shared<QPointer<CreateCurrencyPage>>();
        s.open = [this, page] {
            // The flags known to the server are 3 and 5, so currency 7 has none. The record itself
            // comes with the route's arguments and is not read from the server.
            m_app->server.setRoute("GET", kCurrencyFlags, FakeReply::json(QJsonArray{3, 5}));
            m_app->server.setRoute("PUT", api("/allcurrencies/7"), FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("POST", kCurrencyFlag, FakeReply::json(QJsonObject{}));
            const QVariantMap row{{"id", 7}, {"currencyFa", "Lira"}, {"symbol", "TRY"}, {"cryType", 0}};
            *page = openRoute<CreateCurrencyPage>(SystemRoutes::createCurrency, QVariantMap{{"currency", row}},
                                                  [](CreateCurrencyPage *p) { return !p->controller()->loading(); });
            if (page->isNull())
                return false;
            // The flag is picked once; each Save sends it after the record.
            pickPicture();
            // Choosing the file only keeps its path in the controller; no request is sent for it
            // yet. That path has to be there before the first Save, and a later Save relies on it
            // still being kept.
            QTest::mouseClick((*page)->uploadButton(), Qt::LeftButton);
            return QTest::qWaitFor([page] { return (*page)->controller()->pickedFlagPath().has_value(); });
        };
        // A Save has two parts, the record by PUT and then the flag by POST, and two states tell
        // of them. Asking for either covers the time between the parts, where one alone could
        // already be false.
        s.busy = [page] {
            return *page && ((*page)->controller()->busy() || (*page)->controller()->writes()->busy());
        };
        s.press = [page] { QTest::mouseClick((*page)->saveButton()->button(), Qt::LeftButton); };
        s.method = "POST";
        s.path = kCurrencyFlag;
        s.lookUp = kCurrencyFlags;
    } else if (write.startsWith(QLatin1String("customer"))) {
        const bool pictureWrite = write.endsWith(QLatin1String("picture"));
        const bool scanWrite = write.endsWith(QLatin1String("ID scan"));
        auto page = std::make_shared<QPointer<CustomerEditorPage>>();
        // One open() for the three customer writes, with answers for all of them. The record has
        // no accountStatus, and the page takes such a customer as active, so its button offers to
        // deactivate.
        s.open = [this, page] {
            m_app->server.setRoute("GET", kCustomer,
                                   FakeReply::json(QJsonObject{{"id", 1203}, {"aid", 57}, {"fullname", "Karim"}}));
            m_app->server.setRoute("POST", kCustomerPicture, FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("POST", kCustomerIdScan, FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("PUT", api("/ac-tables/57/deactivate"), FakeReply::json(QJsonObject{}));
            // The pictures the server holds, as a look-up reads them.
            QByteArray picture;
            // The picture is encoded in memory, since the server answers these paths with the raw
            // image and its content type and not with JSON. save() has filled the byte array by
            // the time it returns, so it can be handed to the routes at once.
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
            m_app->server.setRoute("GET", kCustomerPicture, FakeReply::raw(picture, 200, "image/png"));
            m_app->server.setRoute("GET", kCustomerIdScan, FakeReply::raw(picture, 200, "image/png"));
            answerTheRestEmpty();
            *page = openRoute<CustomerEditorPage>(AccountsRoutes::accountDetails, QVariantMap{{"accountId", 57}},
                                                  [](CustomerEditorPage *p) { return !p->controller()->loading(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        if (pictureWrite) {
            s.press = [this, page] {
                pickPicture();
                QTest::mouseClick((*page)->uploadPicButton(), Qt::LeftButton);
            };
            s.method = "POST";
            s.path = kCustomerPicture;
            // The upload and the look-up share the path here; a POST is the write and a GET the
            // look-up. The page may also have read the picture while opening, which is why the
            // tests compare with a count taken just before the press.
            s.lookUp = kCustomerPicture;
        } else if (scanWrite) {
            s.press = [this, page] {
                pickPicture();
                QTest::mouseClick((*page)->findChild<QAbstractButton *>(QStringLiteral("uploadIdScan")), Qt::LeftButton);
            };
            s.method = "POST";
            s.path = kCustomerIdScan;
            s.lookUp = kCustomerIdScan;
        } else {
            s.press = [page] { QTest::mouseClick((*page)->header()->activeButton(), Qt::LeftButton); };
            s.method = "PUT";
            s.path = api("/ac-tables/57/deactivate");
            s.lookUp = kCustomer;
            s.judged = true;
            // The same record with accountStatus 0, which makes the customer inactive. The route
            // was set in open() before the catch-all, so this new answer is the one the look-up
            // reads.
            s.doneOnServer = [this] {
                m_app->server.setRoute("GET", kCustomer,
                                       FakeReply::json(QJsonObject{
                                           {"id", 1203}, {"aid", 57}, {"fullname", "Karim"}, {"accountStatus", 0}}));
            };
            // The record's status, and the button that offers the other one.
            s.shows = [page](bool done) {
                // Checks the controller and the button together. After a deactivation that was
                // taken the button must offer Activate; if it was not taken it must still say
                // Deactivate.
                const AppLocalizations &t = AppLocalizations::of();
                return *page && (*page)->controller()->isActive() == !done
                    && (*page)->header()->activeButton()->text() == (done ? t.dcActivate() : t.dcDeactivate());
            };
        }
    } else if (write.startsWith(QLatin1String("fund box"))) {
        auto page = std::make_shared<QPointer<CreateCashSafePage>>();
        s.open = [this, page] {
            // accountStatus 0 opens the fund box as inactive, so the one toggle button activates
            // it. The aid 60 is the account in the route's argument and in the path of the write.
            m_app->server.setRoute("GET", kFundBox,
                                   FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}, {"name", "Box"}, {"accountStatus", 0}}));
            m_app->server.setRoute("PUT", api("/ac-tables/60/activate"), FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<CreateCashSafePage>(AccountsRoutes::createFundBox, QVariantMap{{"accountId", 60}},
                                                  [](CreateCashSafePage *p) { return !p->editorController()->loading(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->editorController()->writes()->busy(); };
        s.press = [page] { QTest::mouseClick((*page)->officeCard()->toggleButton(), Qt::LeftButton); };
        s.method = "PUT";
        s.path = api("/ac-tables/60/activate");
        s.lookUp = kFundBox;
        s.judged = true;
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kFundBox,
                                   FakeReply::json(QJsonObject{{"id", 4}, {"aid", 60}, {"name", "Box"}, {"accountStatus", 1}}));
        };
        s.shows = [page](bool done) { return *page && (*page)->editorController()->isActive() == done; };
    } else if (write.startsWith(QLatin1String("company"))) {
        const bool removing = write.endsWith(QLatin1String("remove logo"));
        auto page = std::make_shared<QPointer<CompanyProfilePage>>();
        s.open = [this, page, removing] {
            QJsonObject profile{{"faName", "Firm"}};
            if (removing)
                profile.insert("logo", "data:image/png;base64,iVBORw0KGgo=");
            m_app->server.setRoute("GET", kProfile, FakeReply::json(profile));
            m_app->server.setRoute("POST", kLogo, FakeReply::json(QJsonObject{}));
            m_app->server.setRoute("DELETE", kLogo, FakeReply::json(QJsonObject{}));
            *page = openRoute<CompanyProfilePage>(SystemRoutes::companyProfile, {}, [](CompanyProfilePage *p) {
                // loaded() is asked besides the end of loading, because loading also ends when the
                // read fails, and the logo buttons would then be pressed on a profile that is not
                // there.
                return !p->controller()->loading() && p->controller()->loaded();
            });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->logoUploading(); };
        s.press = [this, page, removing] {
            pickPicture();
            QTest::mouseClick(removing ? (*page)->clearImageButton() : (*page)->selectImageButton(), Qt::LeftButton);
        };
        s.method = removing ? "DELETE" : "POST";
        s.path = kLogo;
        s.lookUp = kProfile;
        // The profile with a logo after an upload and without one after a removal. The name stays
        // the same, so nothing but the logo can differ when the page reads it again.
        s.doneOnServer = [this, removing] {
            QJsonObject profile{{"faName", "Firm"}};
            if (!removing)
                profile.insert("logo", "data:image/png;base64,iVBORw0KGgo=");
            m_app->server.setRoute("GET", kProfile, FakeReply::json(profile));
        };
        // Same rule as for the user's photo: a logo is there when exactly one of done and removing
        // is true, so a removal that was not taken leaves it in place.
        s.shows = [page, removing](bool done) {
            return *page && (*page)->controller()->logo().has_value() == (done != removing);
        };
    } else if (write.startsWith(QLatin1String("bank account"))) {
        auto page = std::make_shared<QPointer<BankAccountFormPage>>();
        s.open = [this, page] {
            // One record under two addresses: the form opens it by its id 3, and the look-up after
            // the status write reads it by its account 54. It has no accountStatus, which the form
            // takes as active.
            const QJsonObject bank{{"id", 3}, {"aid", 54}, {"localBankId", 5}, {"accountNumber", "IR12"},
                                   {"ranchName", "Ali"}, {"accountNo", "1001"}};
            m_app->server.setRoute("GET", api("/banks/3"), FakeReply::json(bank));
            m_app->server.setRoute("GET", kBankAccount, FakeReply::json(bank));
            m_app->server.setRoute("PUT", api("/ac-tables/54/deactivate"), FakeReply::json(QJsonObject{}));
            answerTheRestEmpty();
            *page = openRoute<BankAccountFormPage>(BanksRoutes::createBank, QVariantMap{{"bankId", 3}},
                                                   [](BankAccountFormPage *p) { return !p->controller()->loading(); });
            return !page->isNull();
        };
        s.busy = [page] { return *page && (*page)->controller()->writes()->busy(); };
        s.press = [page] { QTest::mouseClick((*page)->deactivateButton(), Qt::LeftButton); };
        s.method = "PUT";
        s.path = api("/ac-tables/54/deactivate");
        s.lookUp = kBankAccount;
        s.judged = true;
        // The whole record is given again with accountStatus 0 added, since the look-up reads it
        // as a record and not as a bare status.
        s.doneOnServer = [this] {
            m_app->server.setRoute("GET", kBankAccount,
                                   FakeReply::json(QJsonObject{{"id", 3}, {"aid", 54}, {"localBankId", 5},
                                                               {"accountNumber", "IR12"}, {"ranchName", "Ali"},
                                                               {"accountNo", "1001"}, {"accountStatus", 0}}));
        };
        s.shows = [page](bool done) { return *page && (*page)->controller()->active() == !done; };
    }
    return s;
}

void TstWritePathPages::secondPressSendsNothing_data()
{
    QTest::addColumn<QString>("write");
    for (const char *write : kWrites)
        QTest::newRow(write) << QString::fromLatin1(write);
}

// Pressed again at once, and again while the first is out: one request.
void TstWritePathPages::secondPressSendsNothing()
{
    QFETCH(QString, write);
    const Subject s = subject(write);
    // An unknown name leaves open empty, and the first half of the condition then fails the row;
    // calling an empty std::function would throw instead.
    QVERIFY(s.open && s.open());
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    // The hold is in place before the first press, so the request is caught on arrival and stays
    // unanswered. That makes "while the first is out" a state the test controls and not a matter
    // of timing.
    FakeHold held = server.hold(s.method, s.path);
    // The second press follows without waiting for the first request to reach the server. It has
    // to be stopped by what the page set during the first click, not by anything that comes with
    // the request.
    s.press();
    s.press();
    // Waits for the request to arrive before busy is asked. Without this, a write that had not yet
    // been started would be compared too early.
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(s.busy());
    if (!s.sentHas.isEmpty()) {
        const QByteArray sent = server.requests(s.method, s.path).value(0).body;
        QVERIFY2(sent.contains(s.sentHas), sent.constData());
    }
    s.press();
    // A request that was wrongly sent needs time to arrive. The barrier comes before the count, so
    // that a second one would be seen and not just missed because it was still on its way.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count(s.method, s.path), 1);
    held.release();
    QTRY_VERIFY(!s.busy());
    // Checked again after the release: a press that was queued rather than dropped would send its
    // request only now, when the first has been answered.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count(s.method, s.path), 1);
    // The first write was answered, so its outcome is known and the page has no reason to ask. A
    // question here would mean that an ordinary repeated press is taken for a lost write.
    QCOMPARE(answerer.doubtAsked, 0);
}

void TstWritePathPages::lostAnswerAsksBeforeAnotherPress_data()
{
    QTest::addColumn<QString>("write");
    for (const char *write : kWrites)
        QTest::newRow(write) << QString::fromLatin1(write);
}

// Its answer lost (a dropped connection; a delete or a put, which the network
// may send again by itself, never answered): the page says the outcome is unknown, the
// next press asks and, looked up, sends nothing; the one after sends once.
void TstWritePathPages::lostAnswerAsksBeforeAnotherPress()
{
    QFETCH(QString, write);
    const Subject s = subject(write);
    QVERIFY(s.open && s.open());
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    // DELETE and PUT rows, such as "fund box: Activate", are left unanswered until the 300 ms of
    // init() run out. POST and PATCH rows lose their connection instead. Dropping the first kind
    // could lead to a second request from the network itself, and the count of one would no longer
    // say anything about the page.
    const Loss loss = s.method == "DELETE" || s.method == "PUT" ? Loss::neverAnswered : Loss::dropped;
    // Held by pointer so that it can be ended in the middle of the test. The loss must cover the
    // first write only; the last press of this test needs the ordinary answer of the route.
    auto lost = std::make_unique<FakeHold>(loseNext(server, s.method, s.path, loss));
    s.press();
    // The message is waited for before busy, since the page says that the outcome is unknown as
    // the result of the failure. A form that shows the text itself brings its own check; the
    // others use a snack bar.
    if (s.toldUnknown)
        QTRY_VERIFY(s.toldUnknown());
    else
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().postUnanswered()));
    QTRY_VERIFY(!s.busy());
    lost.reset();
    QVERIFY(m_app->requestBarrier());
    // Still one request after the failure: neither the page nor the network layer has repeated the
    // write by itself.
    QCOMPARE(server.count(s.method, s.path), 1);

    // The page already read this path when it opened, so the look-up shows as an increase over
    // this number. The comparison is "greater than" and not "one more", because a page may read it
    // more than once.
    const int looked = server.count(s.lookUpMethod, s.lookUp);
    s.press();
    QTRY_COMPARE(answerer.doubtAsked, 1);
    QTRY_VERIFY(server.count(s.lookUpMethod, s.lookUp) > looked);
    QTRY_VERIFY(!s.busy());
    QVERIFY(m_app->requestBarrier());
    // The second press was answered by a look-up in place of a write, so the count of writes has
    // not moved.
    QCOMPARE(server.count(s.method, s.path), 1);

    // The server's record was not changed in this test, so the look-up found the write not taken
    // and the same press makes sense again. It now goes out, and the question count stays at 1:
    // the look-up has settled the doubt, and the page must not ask about it a second time.
    s.press();
    QTRY_COMPARE(server.count(s.method, s.path), 2);
    QTRY_VERIFY(!s.busy());
    QCOMPARE(answerer.doubtAsked, 1);
}

void TstWritePathPages::lookUpShowsWhatTheServerHolds_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("done");
    for (const char *write : kWrites) {
        // Subjects without shows have no state to compare and would call an empty function in the
        // test, so they get no rows. Building the subject costs nothing here, since its closures
        // are not run.
        if (!subject(QString::fromLatin1(write)).shows)
            continue;
        // Two rows for each write, for example "fund box: Activate, taken" and "fund box:
        // Activate, not taken". They differ only in whether the server's answer is changed before
        // the look-up.
        QTest::addRow("%s, taken", write) << QString::fromLatin1(write) << true;
        QTest::addRow("%s, not taken", write) << QString::fromLatin1(write) << false;
    }
}

// Its answer lost, the write is looked up on the next press: the page shows
// what the server holds, taken or not, and says what was found; nothing more
// is sent.
void TstWritePathPages::lookUpShowsWhatTheServerHolds()
{
    QFETCH(QString, write);
    QFETCH(bool, done);
    const Subject s = subject(write);
    QVERIFY(s.open && s.open());
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    const Loss loss = s.method == "DELETE" || s.method == "PUT" ? Loss::neverAnswered : Loss::dropped;
    auto lost = std::make_unique<FakeHold>(loseNext(server, s.method, s.path, loss));
    s.press();
    if (s.toldUnknown)
        QTRY_VERIFY(s.toldUnknown());
    else
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().postUnanswered()));
    QTRY_VERIFY(!s.busy());
    lost.reset();
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count(s.method, s.path), 1);

    // The server's state is changed after the loss and before the next press, so the page can
    // learn of it through the look-up alone. A subject that sets shows must therefore also set
    // doneOnServer, as it is called here without a test.
    if (done)
        s.doneOnServer();
    // Clears the message about the unknown outcome and any before it, so what is found below was
    // said by this press.
    m_snacks->clear();
    const int looked = server.count(s.lookUpMethod, s.lookUp);
    s.press();
    QTRY_COMPARE(answerer.doubtAsked, 1);
    QTRY_VERIFY(server.count(s.lookUpMethod, s.lookUp) > looked);
    QTRY_VERIFY(!s.busy());
    QVERIFY(m_app->requestBarrier());
    const AppLocalizations &t = AppLocalizations::of();
    // Three possible messages. A subject that does not judge, such as the rate center's switch,
    // says that the data was looked up in both rows. One that judges, such as the fund box, says
    // found when done is true and not taken when it is false.
    const QString found = !s.judged ? t.postLookedUp() : done ? t.postFoundTaken() : t.postNotTaken();
    QTRY_VERIFY2(snacks().contains(found), qPrintable(snacks().join(QStringLiteral("; "))));
    // For a judged write the opposite message must be missing too; a page that showed both would
    // pass the check above. An unjudged one has a single message and needs no such test.
    if (s.judged)
        QVERIFY(!snacks().contains(done ? t.postNotTaken() : t.postFoundTaken()));
    // The message may come before the page has finished showing the new data, so the state is
    // waited for and not compared at once.
    QTRY_VERIFY(s.shows(done));
    // One write in all, whichever way the look-up ended: finding the write not taken does not send
    // it again by itself.
    QCOMPARE(server.count(s.method, s.path), 1);
}

void TstWritePathPages::bankAccountCreateAsksBeforeASecondPost_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("pressed again while the create is out") << false;
    QTest::newRow("pressed again after the create was dropped") << true;
}

// The bank account form saves on the record-form base, whose create asks
// before a second post once its answer was lost.
void TstWritePathPages::bankAccountCreateAsksBeforeASecondPost()
{
    QFETCH(bool, dropped);
    FakeServer &server = m_app->server;
    const QString banks = api("/banks");
    // Bank 5 is the one chosen below through setLocalBank(5), so the form has a valid bank to save
    // with.
    server.setRoute("GET", api("/local-banks"), FakeReply::json(json(R"([{"id":5,"name":"Alpha","counteryId":7}])")));
    server.setRoute("POST", banks, FakeReply::json(QJsonObject{{"id", 11}, {"accountId", 77}, {"accountNo", "2002"}}));
    // Everything else the form reads (its balance rail) answers empty.
    server.setRoute("*", api("/*"), FakeReply::json(QJsonArray{}));
    QVERIFY(Router::instance().toNamed(BanksRoutes::createBank));
    auto *page = qobject_cast<BankAccountFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->controller()->loading());
    page->controller()->setLocalBank(5);
    // The fields are cleared first, because the form may open with text in them. Both get IR55,
    // and the owner's field is read again later to see that nothing typed was lost.
    for (SystemTextField *field : {page->accountNumberField(), page->ownerField()}) {
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("IR55"));
    }
    // A question about the lost create is answered: not sent again, looked first.
    DoubtAnswerer answerer;
    // The two rows share the form and the final counts. This one keeps the create waiting and
    // presses in the meantime; the other loses its answer and presses afterwards.
    if (!dropped) {
        FakeHold held = server.hold("POST", banks);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(held.caught(), 1);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_app->requestBarrier());
        QCOMPARE(server.count("POST", banks), 1);
        held.release();
        QTRY_VERIFY(!page->controller()->saving());
    } else {
        // Kept in a named variable so that it lives until the end of the block. A temporary would
        // be destroyed at the end of this line, before the Save that it is meant for.
        const FakeHold none = loseNext(server, "POST", banks, Loss::dropped);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The request is waited for first and the end of saving second. In the other order a save
        // that had not started yet could pass for one that had ended.
        QTRY_COMPARE(server.count("POST", banks), 1);
        QTRY_VERIFY(!page->controller()->saving());
        // The form and what was typed stay.
        QCOMPARE(page->ownerField()->lineEdit()->text(), QStringLiteral("IR55"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The press after the loss must bring the question; the wait for saving to end then covers
        // the look-up that follows the answer.
        QTRY_COMPARE(answerer.doubtAsked, 1);
        QTRY_VERIFY(!page->controller()->saving());
    }
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("POST", banks), 1);
    // Asked once after a lost answer and not at all when the first create was merely still out. In
    // both rows the server has received a single POST.
    QCOMPARE(answerer.doubtAsked, dropped ? 1 : 0);
}

void TstWritePathPages::doubleClickOnRemoveSendsOneDelete_data()
{
    // The same removal with and without a confirmation in between. Without a question the first
    // click sends the request, so the later ones meet a write that is out; with it they meet a
    // question that is already open.
    QTest::addColumn<QString>("write");
    QTest::newRow("remittance, removed without a question") << QStringLiteral("remittance attachments: remove");
    QTest::newRow("voucher, removed after its question") << QStringLiteral("voucher attachments: remove");
}

// A double click on a file's remove button: one DELETE.
void TstWritePathPages::doubleClickOnRemoveSendsOneDelete()
{
    QFETCH(QString, write);
    const Subject s = subject(write);
    QVERIFY(s.open && s.open());
    // The subject keeps its pointer to the sheet inside its closures, so the test finds the open
    // sheet again by type in order to aim at the icon itself.
    auto *sheet = sheet_test::waitFor<VoucherAttachmentsSheet>();
    QVERIFY(sheet);
    FakeServer &server = m_app->server;
    DoubtAnswerer answerer;
    FakeHold held = server.hold("DELETE", kAttachment);
    RecordListArea *area = sheet->listArea();
    // The icon is drawn by the card's delegate and is no widget, so its place is computed from the
    // row's rectangle. The layout direction is needed because the end of a row is on the other
    // side in right-to-left languages. The rectangle is taken once, so all the clicks fall on the
    // same spot even if the row changes meanwhile.
    const QRect icon = RecordCardDelegate::endIconRect(sheet_test::rowRect(area, 0), area->view()->layoutDirection());
    // Two clicks as fast as the events go, then the double click's own events.
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, icon.center());
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, icon.center());
    // A real double click reaches the view as a different kind of event from two single ones, so
    // it is sent as well; a view that treated it as one more press would start a second removal.
    QTest::mouseDClick(area->view()->viewport(), Qt::LeftButton, {}, icon.center());
    // The first DELETE is held at the server while the count is taken, so the clicks are judged
    // during the write. The count is taken once more after the release, for a removal that had
    // been put off until then.
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("DELETE", kAttachment), 1);
    held.release();
    QTRY_VERIFY(!s.busy());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(server.count("DELETE", kAttachment), 1);
    QCOMPARE(answerer.doubtAsked, 0);
}

// The macro creates the QApplication before the test object. That order is needed because m_root
// is a QWidget member, and no widget may be built before the application exists. The .moc file is
// included below since the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstWritePathPages)
#include "tst_write_path_pages.moc"
