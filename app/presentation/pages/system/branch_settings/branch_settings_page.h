/*
 * Declares a Qt widget that edits one branch's settings and gives callers read access to its
 * parts. The controller comes from outside and is held weakly, while the field widgets are kept as
 * plain pointers or in maps by key. The private build methods return the sections as widgets, the
 * make methods produce single fields, and the two render methods take no arguments, so they work
 * from state the page can already reach. The accessors hand out the live widgets themselves, so a
 * change made through one shows on the page at once.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

// Names alone are enough for the pointers below; code that calls into a returned widget must
// include that widget's own header.
class BranchSettingsController;
class CustomButton;
class OpsChoiceBar;
class OpsFormShell;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class SystemDropdown;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
class SystemSwitchTile;
class SystemTextField;

// The branch's settings: its details and the settings by tab in two
// columns, the ledger account and its initial balance below them; Save,
// Cancel and Assign users in the toolbar.
class BranchSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit BranchSettingsPage(BranchSettingsController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, because m_controller is a QPointer, so test the
    // result before use.
    BranchSettingsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    OpsFormShell *shell() const { return m_shell; }
    // QMap::value() gives a null pointer for an unknown key and adds no entry. The three maps are
    // separate: a key held only in m_numberFields yields null here.
    SystemTextField *textField(const QString &key) const { return m_textFields.value(key); }
    SystemTextField *numberField(const QString &key) const { return m_numberFields.value(key); }
    SystemSwitchTile *switchTile(const QString &key) const { return m_switchTiles.value(key); }
    QLabel *branchCode() const { return m_code; }
    SystemSearchSelect *countrySelect() const { return m_country; }
    SystemSearchSelect *citySelect() const { return m_city; }
    SystemSearchSelect *baseCurrencySelect() const { return m_baseCurrency; }
    SystemSearchSelect *timeZoneSelect() const { return m_timeZone; }
    SystemDropdown *calendarField() const { return m_calendar; }
    SystemDropdown *payLimitModeField() const { return m_payLimitMode; }
    OpsChoiceBar *settingsTabs() const { return m_tabs; }
    QLabel *accountNumberLabel() const { return m_accountNumber; }
    QLabel *accountStatusChip() const { return m_accountStatus; }
    QLabel *accountOpenDateLabel() const { return m_accountOpenDate; }
    QPushButton *activateButton() const { return m_activate; }
    QPushButton *deactivateButton() const { return m_deactivate; }
    QLabel *balanceHint() const { return m_balanceHint; }
    QTreeWidget *balanceLines() const { return m_lines; }
    SystemSearchSelect *balanceCurrencySelect() const { return m_balanceCurrency; }
    SystemTextField *debitField() const { return m_debit; }
    SystemTextField *creditField() const { return m_credit; }
    QPushButton *addBalanceButton() const { return m_addLine; }
    QPushButton *deleteBalanceButton() const { return m_deleteLine; }
    QPushButton *confirmBalanceButton() const { return m_confirmLines; }
    CustomButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *assignButton() const { return m_assign; }

    // Asks for the user list, then opens the assignment sheet.
    QCoro::Task<void> openAssignSheet();

private:
    QWidget *buildDetails();
    QWidget *buildSettings();
    QWidget *buildLedger();
    QWidget *buildBalances();
    QWidget *buildActions();
    SystemTextField *makeText(const QString &key, const QString &label, bool leftToRight, bool number = false);
    SystemSwitchTile *makeSwitch(const QString &key, const QString &label);
    // The choice arrives as an optional id, so a handler has to deal with an empty one as well.
    SystemSearchSelect *makeSelect(const QString &label, std::function<QString(const QVariant &)> itemLabel,
                                   std::function<void(std::optional<qint64>)> choose);
    void render();
    void renderBalances();

    // Neither owns the controller nor keeps it alive; it turns null when the controller is
    // deleted.
    QPointer<BranchSettingsController> m_controller;
    // The widget pointers start as null, so an accessor returns null until its widget has been
    // created.
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    OpsFormShell *m_shell = nullptr;
    // The maps only index the fields by key; removing an entry would not delete its widget.
    QMap<QString, SystemTextField *> m_textFields;
    QMap<QString, SystemTextField *> m_numberFields;
    QMap<QString, SystemSwitchTile *> m_switchTiles;
    QLabel *m_code = nullptr;
    SystemSearchSelect *m_country = nullptr;
    SystemSearchSelect *m_city = nullptr;
    SystemSearchSelect *m_baseCurrency = nullptr;
    SystemSearchSelect *m_timeZone = nullptr;
    SystemDropdown *m_calendar = nullptr;
    SystemDropdown *m_payLimitMode = nullptr;
    OpsChoiceBar *m_tabs = nullptr;
    // A QStackedWidget shows one of its pages at a time.
    QStackedWidget *m_tabPages = nullptr;
    QLabel *m_accountNumber = nullptr;
    QLabel *m_accountStatus = nullptr;
    QLabel *m_accountOpenDate = nullptr;
    QPushButton *m_activate = nullptr;
    QPushButton *m_deactivate = nullptr;
    QStackedWidget *m_balanceStack = nullptr;
    QLabel *m_balanceHint = nullptr;
    QTreeWidget *m_lines = nullptr;
    QLabel *m_linesEmpty = nullptr;
    QLabel *m_linesBusy = nullptr;
    SystemSearchSelect *m_balanceCurrency = nullptr;
    SystemTextField *m_debit = nullptr;
    SystemTextField *m_credit = nullptr;
    QPushButton *m_addLine = nullptr;
    QPushButton *m_deleteLine = nullptr;
    QPushButton *m_confirmLines = nullptr;
    CustomButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_assign = nullptr;
    QLabel *m_error = nullptr;
    bool m_focused = false;
};
