#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class AppLocalizations;
class BanksVoucherChromeBar;
class CcFormActions;
class OpsChoiceBar;
class OpsFormShell;
class QLabel;
class QStackedWidget;
class SystemDateField;
class SystemSwitchTile;
class TfTimeField;
class TransferFieldSet;
class TransferToAccountController;

// The transfer-to-account form: the voucher frame, the mode chips, date,
// time and flags, the current mode's fields, the error line, and the save bar.
class TransferToAccountFormBody : public QWidget
{
    Q_OBJECT
public:
    TransferToAccountFormBody(const AppLocalizations &loc, TransferToAccountController *controller,
                              QWidget *parent = nullptr);

    BanksVoucherChromeBar *chromeBar() const { return m_bar; }
    OpsChoiceBar *modeBar() const { return m_modeBar; }
    TransferFieldSet *fieldSet(int mode) const { return m_sets.at(mode); }
    TransferFieldSet *currentFieldSet() const;
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    SystemSwitchTile *pendingSwitch() const { return m_pending; }
    SystemSwitchTile *hiddenSwitch() const { return m_hidden; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    QLabel *lockedLine() const { return m_lockedLine; }
    QLabel *errorLine() const { return m_error; }
    CcFormActions *actions() const { return m_actions; }

private:
    void render();
    void chooseMode(int mode);

    const AppLocalizations &m_loc;
    QPointer<TransferToAccountController> m_controller;
    BanksVoucherChromeBar *m_bar;
    QLabel *m_lockedLine;
    OpsChoiceBar *m_modeBar;
    SystemDateField *m_date;
    TfTimeField *m_time;
    SystemSwitchTile *m_pending;
    SystemSwitchTile *m_hidden;
    QStackedWidget *m_setStack;
    std::array<TransferFieldSet *, 3> m_sets{};
    QLabel *m_error;
    SystemSwitchTile *m_openNew;
    CcFormActions *m_actions;
    OpsFormShell *m_shell;
};
