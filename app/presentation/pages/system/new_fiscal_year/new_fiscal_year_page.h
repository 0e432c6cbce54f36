/*
 * Declares the year-end page, which holds its controller through a guarded pointer and its widgets
 * through plain ones. The three build methods assign the widgets once during construction, and
 * render() refreshes them from the controller afterwards. The accessors return those same
 * pointers, so callers share the live widgets.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class NewFiscalYearController;
class OpsFormShell;
class QLabel;
class QPushButton;
class RecordCardsModel;
class RecordListArea;
class SystemDateField;
class SystemPageScaffold;
class SystemStateStack;
class SystemTextField;

// The year-end: the periods, the three steps with their buttons, the notes on
// what to finish first.
class NewFiscalYearPage : public QWidget
{
    Q_OBJECT
public:
    explicit NewFiscalYearPage(NewFiscalYearController *controller, QWidget *parent = nullptr);

    NewFiscalYearController *controller() const { return m_controller; }
    // This and showsErrorBody() ask m_stack, which the constructor assigns, and not the
    // controller.
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    RecordListArea *periodsList() const { return m_list; }
    QLabel *currentPeriodBox() const { return m_current; }
    SystemTextField *nameField() const { return m_name; }
    SystemDateField *openDateField() const { return m_openDate; }
    SystemDateField *closeDateField() const { return m_closeDate; }
    CustomButton *closeButton() const { return m_close; }
    CustomButton *openButton() const { return m_open; }
    CustomButton *shiftButton() const { return m_shift; }
    QPushButton *refreshButton() const { return m_refresh; }

private:
    QWidget *buildList();
    QWidget *buildSteps();
    QWidget *buildNotes();
    // Does nothing once the controller is gone, leaving the last state in view.
    void render();

    // Turns null when the controller is destroyed; test it before each use.
    QPointer<NewFiscalYearController> m_controller;
    SystemStateStack *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    RecordListArea *m_list = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QLabel *m_current = nullptr;
    SystemTextField *m_name = nullptr;
    SystemDateField *m_openDate = nullptr;
    SystemDateField *m_closeDate = nullptr;
    CustomButton *m_close = nullptr;
    CustomButton *m_open = nullptr;
    CustomButton *m_shift = nullptr;
    QPushButton *m_refresh = nullptr;
    // Set when the name field has received its first focus and never reset, so later renders leave
    // the focus alone.
    bool m_focused = false;
};
