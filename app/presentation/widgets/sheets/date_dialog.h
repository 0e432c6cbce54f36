#pragma once

#include "presentation/widgets/fields/custom_date_picker_mode.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

// The state of the Gregorian date dialog.
struct DateDialogState
{
    QDate displayedMonth;          // always the first day of a month
    std::optional<QDate> selected;
    CustomDatePickerMode mode = CustomDatePickerMode::single;
};

// The Gregorian dialog: year and month chips, weekday letters, the month grid
// and a footer with the chosen date.
class DateDialog : public QDialog
{
    Q_OBJECT
public:
    static const QDate kFirstSelectable;
    static const QDate kLastSelectable;

    explicit DateDialog(const QDate &initial, QWidget *parent = nullptr);

    const DateDialogState &state() const { return m_state; }
    // Eleven years counted from today: three back, seven ahead.
    static QList<int> yearChoices(const QDate &today = QDate::currentDate());

    void showYear(int year);
    void showMonth(int month);
    void select(const QDate &date);
    void clear();
    void apply();

    QCalendarWidget *grid() const { return m_grid; }
    QToolButton *yearChip() const { return m_yearChip; }
    QToolButton *monthChip() const { return m_monthChip; }
    QLabel *footerLabel() const { return m_footer; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *applyButton() const { return m_apply; }

private:
    void showMonthOf(const QDate &firstOfMonth);
    void refresh();

    DateDialogState m_state;
    QCalendarWidget *m_grid;
    QToolButton *m_yearChip;
    QToolButton *m_monthChip;
    QLabel *m_footer;
    QPushButton *m_clear;
    QPushButton *m_cancel;
    QPushButton *m_apply;
};
