/*
 * Declares a Qt widget page that works from one OpeningBalancesController. Private build functions
 * each return a QWidget for one part of the page, and the render functions take no arguments, so
 * they work from what the page and its controller hold. The public accessors hand out the page's
 * own labels, buttons, fields, views and models as plain pointers. They are const, yet the objects
 * behind them can still be changed by the caller.
 */
#pragma once

#include <QPointer>
#include <QWidget>

// Forward declarations are enough here because the page keeps these types only by pointer. Code
// that calls into one of them must include that type's own header.
class ActivityIndicator;
class CustomButton;
class OpeningBalancesController;
class OpsFormShell;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
class SystemTextField;

// The opening-balance document: its header with the lock, the summary by
// account and currency, one account's balances with the entry of a new
// line; Refresh, Export, New account, Cheques and Close in the toolbar.
class OpeningBalancesPage : public QWidget
{
    Q_OBJECT
public:
    // The controller comes in from outside and is held by a QPointer, so the page does not own it.
    // The parent, when given, owns the page in the usual Qt way.
    explicit OpeningBalancesPage(OpeningBalancesController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, so check the result before using it.
    OpeningBalancesController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    QLabel *dateValue() const { return m_date; }
    QLabel *documentNoValue() const { return m_documentNo; }
    QLabel *linesValue() const { return m_lines; }
    QLabel *lockChip() const { return m_lockChip; }
    QPushButton *lockButton() const { return m_lock; }
    QPushButton *deleteDocumentButton() const { return m_deleteDocument; }
    QTableView *matrixView() const { return m_matrixView; }
    QStandardItemModel *matrixModel() const { return m_matrix; }
    QLabel *matrixEmpty() const { return m_matrixEmpty; }
    SystemSearchSelect *accountField() const { return m_account; }
    QLabel *selectAccountLine() const { return m_selectFirst; }
    QTableView *balancesView() const { return m_balancesView; }
    QStandardItemModel *balancesModel() const { return m_balances; }
    QWidget *entryForm() const { return m_entry; }
    SystemSearchSelect *currencyField() const { return m_currency; }
    SystemTextField *debitField() const { return m_debit; }
    SystemTextField *creditField() const { return m_credit; }
    CustomButton *addButton() const { return m_add; }
    QPushButton *deleteBalanceButton() const { return m_deleteBalance; }
    CustomButton *exportButton() const { return m_export; }
    QPushButton *chequesButton() const { return m_cheques; }
    QPushButton *newAccountButton() const { return m_newAccount; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *refreshButton() const { return m_refresh; }

private:
    QWidget *buildActions();
    QWidget *buildHeader();
    QWidget *buildMatrix();
    QWidget *buildAccount();
    void render();
    void renderMatrix();
    void renderBalances();

    // Turns null by itself when the controller is destroyed, unlike the plain pointers below.
    QPointer<OpeningBalancesController> m_controller;
    // This pointer and those after it start as null, so an accessor called before its member is
    // assigned returns null.
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_documentNo = nullptr;
    QLabel *m_lines = nullptr;
    QLabel *m_lockChip = nullptr;
    QPushButton *m_lock = nullptr;
    QPushButton *m_deleteDocument = nullptr;
    QTableView *m_matrixView = nullptr;
    QStandardItemModel *m_matrix = nullptr;
    QLabel *m_matrixEmpty = nullptr;
    SystemSearchSelect *m_account = nullptr;
    QLabel *m_selectFirst = nullptr;
    QWidget *m_accountPart = nullptr;
    ActivityIndicator *m_balancesBusy = nullptr;
    QTableView *m_balancesView = nullptr;
    QStandardItemModel *m_balances = nullptr;
    QLabel *m_balancesEmpty = nullptr;
    QWidget *m_entry = nullptr;
    SystemSearchSelect *m_currency = nullptr;
    SystemTextField *m_debit = nullptr;
    SystemTextField *m_credit = nullptr;
    CustomButton *m_add = nullptr;
    QPushButton *m_deleteBalance = nullptr;
    CustomButton *m_export = nullptr;
    QPushButton *m_cheques = nullptr;
    QPushButton *m_newAccount = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_refresh = nullptr;
    QString m_matrixShown;
    bool m_focused = false;
};
