#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class BankChecksListController;
class ChequeBookDraft;
class CustomButton;
class LookupSelect;
class SystemDateField;
class SystemTextField;

// The create or edit sheet of one cheque book. Save hands the sheet's state to
// the controller; the sheet closes when the server took it.
class ChequeBookSheet : public TitledSheet
{
    Q_OBJECT
public:
    // The sheet owns the draft.
    ChequeBookSheet(BankChecksListController *controller, ChequeBookDraft *draft, QWidget *parent = nullptr);

    ChequeBookDraft *draft() const { return m_draft; }
    LookupSelect *accountSelect() const { return m_account; }
    SystemTextField *startFromField() const { return m_startFrom; }
    SystemTextField *pageCountField() const { return m_pageCount; }
    // None when editing: the opening date is not changed.
    SystemDateField *openDateField() const { return m_openDate; }
    CustomButton *saveButton() const { return m_save; }

private:
    void render();
    void save();

    QPointer<BankChecksListController> m_controller;
    ChequeBookDraft *m_draft;
    LookupSelect *m_account;
    SystemTextField *m_startFrom;
    SystemTextField *m_pageCount;
    SystemDateField *m_openDate = nullptr;
    CustomButton *m_save;
};
