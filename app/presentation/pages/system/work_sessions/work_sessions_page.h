/*
 * Declares the page that puts a toolbar over the list of sign-in sessions and redraws itself from
 * its controller's state. The two builders run during construction and fill the widget pointers
 * that render() writes to, so render() must not run before them.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CustomButton;
class QLabel;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemStateStack;
class SystemSwitchTile;
class WorkSessionsController;

// The users' sign-in sessions: Show, the active-only switch and the count
// in a toolbar, the sessions as a table (cards in a narrow window).
class WorkSessionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit WorkSessionsPage(WorkSessionsController *controller, QWidget *parent = nullptr);

    // Null after the controller is destroyed, since the page does not own it.
    WorkSessionsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RecordListArea *sessionsList() const { return m_sessions; }
    CustomButton *showButton() const { return m_show; }
    SystemSwitchTile *activeOnlySwitch() const { return m_activeOnly; }
    QLabel *countLabel() const { return m_count; }

private:
    QWidget *buildToolbar();
    QWidget *buildList();
    void render();

    QPointer<WorkSessionsController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    RecordListArea *m_sessions = nullptr;
    // Makes the cards out of the model's rows; the page is its parent and deletes it.
    RecordCardsModel *m_cards = nullptr;
    CustomButton *m_show = nullptr;
    SystemSwitchTile *m_activeOnly = nullptr;
    QLabel *m_count = nullptr;
};
