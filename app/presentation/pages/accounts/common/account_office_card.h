#pragma once

#include "presentation/shared/debtors/debtors_filter_card.h"

#include <functional>

class QLabel;
class QPushButton;

// The summary at the head of an account editor: "not saved yet" for a new
// record, else the account number, status, opening date, creator and the
// activation button. The editor hands it its values at each render.
class AccountOfficeCard : public DebtorsFilterCard
{
    Q_OBJECT
public:
    explicit AccountOfficeCard(std::function<void()> onToggle, QWidget *parent = nullptr);

    void setValues(bool isNew, const QString &title, bool active, const QString &openedAt, const QString &createdBy);

    QLabel *notSavedLabel() const { return m_notSaved; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *numberLine() const { return m_number; }
    QLabel *statusLine() const { return m_status; }
    QLabel *openedLine() const { return m_opened; }
    QLabel *createdByLine() const { return m_createdBy; }
    QPushButton *toggleButton() const { return m_toggle; }

private:
    QLabel *m_notSaved;
    QLabel *m_title;
    QLabel *m_number;
    QLabel *m_status;
    QLabel *m_opened;
    QLabel *m_createdBy;
    QPushButton *m_toggle;
};
