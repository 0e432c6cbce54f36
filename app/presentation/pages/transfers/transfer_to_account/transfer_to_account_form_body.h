#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class AppLocalizations;
class VoucherFrameBar;
class VoucherPageFrame;
class VoucherSaveBar;
class OpsChoiceBar;
class QLabel;
class QStackedWidget;
class SystemDateField;
class SystemSwitchTile;
class TfTimeField;
class TransferFieldSet;
class TransferToAccountController;

// The transfer-to-account form in its page's voucher frame: the mode chips,
// date, time and flags, the current mode's fields and the frame's error line.
class TransferToAccountFormBody : public QWidget
{
    Q_OBJECT
public:
    TransferToAccountFormBody(const AppLocalizations &loc, TransferToAccountController *controller,
                              VoucherPageFrame *frame, QWidget *parent = nullptr);

    VoucherFrameBar *chromeBar() const;
    OpsChoiceBar *modeBar() const { return m_modeBar; }
    TransferFieldSet *currentFieldSet() const;
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    SystemSwitchTile *pendingSwitch() const { return m_pending; }
    SystemSwitchTile *hiddenSwitch() const { return m_hidden; }
    SystemSwitchTile *openNewSwitch() const;
    QLabel *lockedLine() const { return m_lockedLine; }
    QLabel *errorLine() const;
    VoucherSaveBar *actions() const;
    // The parties' balances of the modes built so far, for the frame's side panel.
    QList<QWidget *> sideParts() const;

private:
    void render();
    // A mode's fields, built the first time the mode shows.
    TransferFieldSet *ensureSet(int mode);
    void chooseMode(int mode);

    const AppLocalizations &m_loc;
    QPointer<TransferToAccountController> m_controller;
    VoucherPageFrame *m_frame;
    QLabel *m_lockedLine;
    OpsChoiceBar *m_modeBar;
    SystemDateField *m_date;
    TfTimeField *m_time;
    SystemSwitchTile *m_pending;
    SystemSwitchTile *m_hidden;
    QStackedWidget *m_setStack;
    std::array<TransferFieldSet *, 3> m_sets{}; // none until the mode shows
};
