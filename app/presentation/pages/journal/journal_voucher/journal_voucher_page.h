/*
 * Holds one journal voucher's page together: a VoucherPageFrame kept by value supplies the bar,
 * error line, open-new switch, print button and save actions, while the page keeps its own
 * pointers to the header fields, row form, ledger and totals. The getters hand out these widgets
 * without passing ownership. The controller is only observed, and the page keeps no voucher data
 * of its own in the members here.
 */
#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class VoucherFrameBar;
class VoucherSaveBar;
class JournalLineForm;
class JournalLinesList;
class JournalTotals;
class JournalVoucherController;
class LookupSelect;
class QLabel;
class QPushButton;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;
class TfLockButton;
class TfTimeField;

// The journal voucher: the voucher frame, the lock line, the header fields,
// the row form (while the voucher may change), the rows as a ledger with the
// totals in view under them, the error line, and in the toolbar the open-new
// switch, copy, print, save and delete.
class JournalVoucherPage : public QWidget
{
    Q_OBJECT
public:
    explicit JournalVoucherPage(JournalVoucherController *controller, QWidget *parent = nullptr);

    // Gives null once the controller has been deleted, because m_controller is a QPointer.
    JournalVoucherController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    VoucherFrameBar *bar() const { return m_frame.bar(); }
    QLabel *lockedLabel() const { return m_locked; }
    QWidget *formBlock() const { return m_form; }
    SystemTextField *subjectField() const { return m_subject; }
    LookupSelect *currencySelect() const { return m_currency; }
    TfLockButton *currencyLock() const { return m_cryLock; }
    SystemTextField *descriptionField() const { return m_description; }
    SystemSwitchTile *singleDescSwitch() const { return m_singleDesc; }
    SystemSwitchTile *hiddenSwitch() const { return m_hidden; }
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    JournalLinesList *linesList() const { return m_lines; }
    JournalLineForm *lineForm() const { return m_lineForm; }
    JournalTotals *totals() const { return m_totals; }
    QLabel *errorLabel() const { return m_frame.errorLine(); }
    SystemSwitchTile *openNewSwitch() const { return m_frame.openNewSwitch(); }
    QPushButton *printButton() const { return m_frame.printButton(); }
    QPushButton *copyButton() const { return m_copy; }
    VoucherSaveBar *formActions() const { return m_frame.actions(); }

private:
    QWidget *buildHeaderSection();
    QWidget *buildRowsSection();
    void render();

    // Does not keep the controller alive; it turns null when the controller is destroyed, so test
    // it before use.
    QPointer<JournalVoucherController> m_controller;
    VoucherPageFrame m_frame;
    // m_locked, m_form and m_copy have no default value, unlike the other widget pointers, so the
    // constructor must set them before a getter is called.
    QLabel *m_locked;
    QWidget *m_form;
    SystemTextField *m_subject = nullptr;
    LookupSelect *m_currency = nullptr;
    TfLockButton *m_cryLock = nullptr;
    SystemTextField *m_description = nullptr;
    SystemSwitchTile *m_singleDesc = nullptr;
    SystemSwitchTile *m_hidden = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
    JournalLinesList *m_lines = nullptr;
    JournalLineForm *m_lineForm = nullptr;
    JournalTotals *m_totals = nullptr;
    QPushButton *m_copy;
    // Starts at -1, which no real count can equal.
    int m_accountCount = -1;
};
