#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class QPushButton;
class QScrollArea;

// The filter sheet of a cheque register: "Filters", the register's fields
// (which write its controller at once), then "Due today", "Clear filters"
// and "Show". A button closes the sheet with its choice; any other close
// keeps the edited values and chooses nothing.
class CcRegisterFilterSheet : public TitledSheet
{
    Q_OBJECT
public:
    enum class Choice { none, dueToday, clearFilters, show };
    Q_ENUM(Choice)

    explicit CcRegisterFilterSheet(QWidget *fields, QWidget *parent = nullptr);

    QWidget *fields() const { return m_fields; }
    QPushButton *dueTodayButton() const { return m_dueToday; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *showButton() const { return m_show; }
    Choice choice() const { return m_choice; }
    // The field that takes the keyboard when the sheet opens.
    void setFirstField(QWidget *field) { m_firstField = field; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(Choice choice);

    QWidget *m_fields;
    QPointer<QWidget> m_firstField;
    QScrollArea *m_scroll;
    QPushButton *m_dueToday;
    QPushButton *m_clear;
    QPushButton *m_show;
    Choice m_choice = Choice::none;
};
