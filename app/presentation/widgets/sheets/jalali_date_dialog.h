/*
 * Declares a modal Jalali date picker whose chosen date can be read as a Jalali or a Gregorian
 * one. The choose methods do the same work as a pick in the lists, so code can drive the dialog
 * without them.
 */
#pragma once

#include "core/calendar/jalali_date.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QPushButton;

// Year, month and day of the Jalali calendar in three lists.
class JalaliDateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit JalaliDateDialog(const QDate &initial, QWidget *parent = nullptr);

    JalaliDate selection() const { return m_selection; }
    QDate selectedDate() const { return m_selection.toGregorian(); }

    void chooseYear(int year);
    void chooseMonth(int month);
    void chooseDay(int day);

    QComboBox *yearList() const { return m_year; }
    QComboBox *monthList() const { return m_month; }
    QComboBox *dayList() const { return m_day; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void rebuild();

    // Changed through the choose methods, each of which ends in rebuild() so that the lists agree
    // with it.
    JalaliDate m_selection;
    QComboBox *m_year;
    QComboBox *m_month;
    QComboBox *m_day;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};
