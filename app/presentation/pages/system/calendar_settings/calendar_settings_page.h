/*
 * Passes a press on a row to choose(), which hands the new type to the controller. The
 * controller's changed signal then runs render(), which marks the row again from the controller's
 * type, so the controller holds the state.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CalendarSettingsController;
class QButtonGroup;
class QRadioButton;

// Two rows, Jalali and Gregorian; choosing the unmarked one switches the calendar.
class CalendarSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarSettingsPage(CalendarSettingsController *controller, QWidget *parent = nullptr);

    CalendarSettingsController *controller() const { return m_controller; }
    QRadioButton *jalaliRow() const { return m_jalali; }
    QRadioButton *gregorianRow() const { return m_gregorian; }

private:
    void choose(int type);
    void render();

    QPointer<CalendarSettingsController> m_controller;
    QButtonGroup *m_group = nullptr;
    QRadioButton *m_jalali = nullptr;
    QRadioButton *m_gregorian = nullptr;
};
