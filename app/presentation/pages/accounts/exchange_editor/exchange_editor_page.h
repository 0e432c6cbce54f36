/*
 * Declares the page that draws an ExchangeEditorController and keeps pointers to the widgets it
 * must update. The constructor calls buildEditor() once and then render(), which runs again on
 * each change of the controller. The accessors hand out those same widgets, which belong to the Qt
 * widget tree, so a caller must not delete them.
 */
#pragma once

#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"

#include <QPointer>
#include <QWidget>

class AccountEditorActions;
class AccountHeaderCard;
class CustomerOpeningBalanceRailSlot;
class LookupSelect;
class QLabel;
class QStackedWidget;
class SystemDropdown;
class SystemErrorBody;
class SystemSwitchTile;
class SystemTextField;

// The exchange company editor. It shows its controller's state and hands it
// every action.
class ExchangeEditorPage : public QWidget
{
    Q_OBJECT
public:
    explicit ExchangeEditorPage(ExchangeEditorController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, since the page only watches it.
    ExchangeEditorController *controller() const { return m_controller; }
    QStackedWidget *stack() const { return m_stack; }
    SystemErrorBody *errorBody() const { return m_errorBody; }
    QWidget *editor() const { return m_editor; }
    AccountHeaderCard *header() const { return m_header; }
    QLabel *errorLabel() const { return m_error; }
    AccountEditorActions *actions() const { return m_actions; }
    // Null for an index outside the list, such as fieldCount.
    SystemTextField *field(ExchangeEditorController::Field which) const { return m_fields.value(which); }
    LookupSelect *countrySelect() const { return m_country; }
    LookupSelect *citySelect() const { return m_city; }
    LookupSelect *baseCurrencySelect() const { return m_baseCurrency; }
    SystemDropdown *remittModeDropdown() const { return m_remittMode; }
    SystemDropdown *sumModeDropdown() const { return m_sumMode; }
    SystemSwitchTile *activeSmsSwitch() const { return m_activeSms; }
    CustomerOpeningBalanceRailSlot *railSlot() const { return m_rail; }

private:
    QWidget *buildEditor();
    void render();

    // Not owned. render() returns at once when this has become null, and the callbacks keep
    // guarded pointers of their own.
    QPointer<ExchangeEditorController> m_controller;
    // Set in the constructor before the bodies are added; render() changes only its current index.
    QStackedWidget *m_stack;
    SystemErrorBody *m_errorBody = nullptr;
    QWidget *m_editor = nullptr;
    // The part of the editor in which the first focus is sought; the error line and the actions
    // lie outside it.
    QWidget *m_formContent = nullptr;
    AccountHeaderCard *m_header = nullptr;
    // Indexed by ExchangeEditorController::Field, not by position on the form.
    QList<SystemTextField *> m_fields;
    LookupSelect *m_country = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_baseCurrency = nullptr;
    SystemDropdown *m_remittMode = nullptr;
    SystemDropdown *m_sumMode = nullptr;
    SystemSwitchTile *m_activeSms = nullptr;
    CustomerOpeningBalanceRailSlot *m_rail = nullptr;
    QLabel *m_error = nullptr;
    AccountEditorActions *m_actions = nullptr;
    // Set when the editor first appears and not reset, so that later redraws leave the focus
    // alone.
    bool m_focused = false;
};
