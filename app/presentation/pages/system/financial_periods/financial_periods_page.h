/*
 * Declares the widget that sets a form for the open period beside the list of periods, with the
 * controller passed in at construction. The build methods each return one part of the page, and
 * render takes no arguments, so what it shows has to come from state the page already holds. The
 * accessors hand out the page's own child widgets, not copies, so a caller that changes one
 * changes what is on screen.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class FinancialPeriodsController;
class OpsFormShell;
class QLabel;
class QPushButton;
class RecordCardsModel;
class RecordListArea;
class SystemDateField;
class SystemPageScaffold;
class SystemStateStack;
class SystemTextField;

// The financial periods: the open period's name and dates beside the list of
// every period; Save, Cancel and Refresh in the toolbar.
class FinancialPeriodsPage : public QWidget
{
    Q_OBJECT
public:
    explicit FinancialPeriodsPage(FinancialPeriodsController *controller, QWidget *parent = nullptr);

    FinancialPeriodsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    QLabel *noOpenPeriodLine() const { return m_noOpen; }
    SystemTextField *nameField() const { return m_name; }
    SystemDateField *openDateField() const { return m_openDate; }
    SystemDateField *closeDateField() const { return m_closeDate; }
    CustomButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *refreshButton() const { return m_refresh; }
    RecordListArea *periodsList() const { return m_list; }
    QLabel *countBadge() const { return m_count; }

private:
    QWidget *buildForm();
    QWidget *buildList();
    QWidget *buildActions();
    void render();

    // A QPointer turns null by itself when the controller is destroyed, so controller() can return
    // null while the page still stands.
    QPointer<FinancialPeriodsController> m_controller;
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    QLabel *m_noOpen = nullptr;
    SystemTextField *m_name = nullptr;
    SystemDateField *m_openDate = nullptr;
    SystemDateField *m_closeDate = nullptr;
    CustomButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_refresh = nullptr;
    RecordListArea *m_list = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QLabel *m_count = nullptr;
    bool m_focused = false;
};
