/*
 * Declares a page that owns widgets and layout but no account data, which stays in the controller.
 * The two build methods and mediaTile() fill the widget pointers during construction, and render()
 * relies on them from then on. The public getters only hand out those widgets; nothing here lets a
 * caller trigger a redraw except through the controller's changed signal.
 */
#pragma once

#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"

#include <QPointer>
#include <QWidget>

class AccountEditorActions;
class AccountHeaderCard;
class CustomerOpeningBalanceRailSlot;
class LookupSelect;
class QLabel;
class QPushButton;
class QStackedWidget;
class SystemDateField;
class SystemDropdown;
class SystemErrorBody;
class SystemPageScaffold;
class SystemSwitchTile;
class SystemTextField;

// The customer account editor (or, for another account kind, its balance and
// statement). It shows its controller's state and hands it every action.
class CustomerEditorPage : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerEditorPage(CustomerEditorController *controller, QWidget *parent = nullptr);

    CustomerEditorController *controller() const { return m_controller; }
    QString title() const;
    // Its current index is a value of the Page enum in the source file.
    QStackedWidget *stack() const { return m_stack; }
    SystemErrorBody *errorBody() const { return m_errorBody; }
    QWidget *editor() const { return m_editor; }
    QWidget *shortView() const { return m_shortView; }
    AccountHeaderCard *header() const { return m_header; }
    QLabel *errorLabel() const { return m_error; }
    AccountEditorActions *actions() const { return m_actions; }
    QPushButton *banksButton() const { return m_banks; }
    QPushButton *shortBalanceButton() const { return m_shortBalance; }
    QPushButton *shortStatementButton() const { return m_shortStatement; }
    SystemDropdown *custTypeDropdown() const { return m_custType; }
    SystemDropdown *payLimitModeDropdown() const { return m_payLimitMode; }
    SystemTextField *payLimitField() const { return m_payLimit; }
    LookupSelect *countrySelect() const { return m_country; }
    // The answer depends on the current customer type, so a pointer kept from an earlier call may
    // be the hidden select.
    LookupSelect *nationalitySelect() const;
    QPushButton *uploadPicButton() const { return m_uploadPic; }
    QLabel *picFrame() const { return m_picFrame; }
    CustomerOpeningBalanceRailSlot *railSlot() const { return m_rail; }

private:
    QWidget *buildEditor();
    QWidget *buildShortView();
    QWidget *mediaTile(const QString &title, bool photo);
    void render();
    void renderMedia(QLabel *frame, const QImage &image, bool has, bool failed);

    // Not owned. It turns null by itself when the controller is deleted, which render() and the
    // callbacks check.
    QPointer<CustomerEditorController> m_controller;
    SystemPageScaffold *m_scaffold;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack;
    SystemErrorBody *m_errorBody = nullptr;
    QWidget *m_editor = nullptr;
    QWidget *m_shortView = nullptr;
    QWidget *m_formContent = nullptr;
    AccountHeaderCard *m_header = nullptr;
    SystemDropdown *m_custType = nullptr;
    // Widgets shown for one customer type only; render() makes exactly one of the two lists
    // visible.
    QList<QWidget *> m_legalOnly;
    QList<QWidget *> m_individualOnly;
    LookupSelect *m_nationalityLegal = nullptr;
    LookupSelect *m_nationalityIndividual = nullptr;
    SystemDropdown *m_idType = nullptr;
    LookupSelect *m_idIssuedFrom = nullptr;
    SystemDateField *m_birthDate = nullptr;
    SystemDateField *m_idExpireDate = nullptr;
    SystemSwitchTile *m_activeSms = nullptr;
    LookupSelect *m_country = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_group = nullptr;
    SystemDropdown *m_payLimitMode = nullptr;
    SystemTextField *m_payLimit = nullptr;
    QLabel *m_picFrame = nullptr;
    QLabel *m_idScanFrame = nullptr;
    // One entry for each mediaTile() call, with the spinners below kept the same way.
    QList<QLabel *> m_mediaHints;
    QList<QWidget *> m_mediaSpinners;
    QPushButton *m_uploadPic = nullptr;
    QPushButton *m_uploadIdScan = nullptr;
    CustomerOpeningBalanceRailSlot *m_rail = nullptr;
    QLabel *m_error = nullptr;
    AccountEditorActions *m_actions = nullptr;
    QPushButton *m_banks = nullptr;
    QPushButton *m_shortBalance = nullptr;
    QPushButton *m_shortStatement = nullptr;
    QLabel *m_shortName = nullptr;
    // Set when the editor first appears and not reset, so later renders leave the user's focus
    // alone.
    bool m_focused = false;
};
