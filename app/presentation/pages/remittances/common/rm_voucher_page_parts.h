#pragma once

#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"

#include <QString>

class AppLocalizations;
class VoucherSaveBar;
class QLabel;
class OpsFormShell;
class QVBoxLayout;
class RemittVoucherController;
class SystemDateField;
class SystemSwitchTile;

// The frame the remittance vouchers are built in: the chrome in the voucher
// frame's toolbar, and a column with the banners, the title and the form. The
// form reads in three blocks: the fields before the money (formColumn), the
// money block (rmAddVoucherSection) and what follows it (afterColumn). From
// two columns on, the money block heads the second column, so the amount, its
// currency and its rate are on the first screen.
struct RmVoucherFrame
{
    QString namePrefix;
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
    RmFormChrome *chrome = nullptr;
    QWidget *form = nullptr;
    QVBoxLayout *formColumn = nullptr;
    QVBoxLayout *moneyColumn = nullptr;
    QVBoxLayout *afterColumn = nullptr;
};

// Object names start with namePrefix ("sendRemittance" gives "sendRemittanceForm").
RmVoucherFrame rmBuildVoucherFrame(const QString &namePrefix, const QString &title, TextController *number);
// The money block, bound to the controller's fields, in its own block of the form.
RmVoucherSection *rmAddVoucherSection(const RmVoucherFrame &frame, RemittVoucherController *c,
                                      const QString &againstBaseLabel = {});
// The "open new after save" switch, for the toolbar beside Save.
SystemSwitchTile *rmOpenNewSwitch(RemittVoucherController *c);
// The voucher date and the value date, side by side in the form.
void rmAddVoucherDates(const RmVoucherFrame &frame, RemittVoucherController *c, SystemDateField **date,
                       SystemDateField **valueDate);
// The identity line of the form.
QLabel *rmAddIdentityLine(const RmVoucherFrame &frame);
// Closes the frame: the form and the error line under it, the voucher form's
// shell with the chrome, the switch and the actions (behind the form's
// permission key) in its toolbar. Tab follows the shell's layout.
OpsFormShell *rmFinishVoucherFrame(const RmVoucherFrame &frame, RemittVoucherController *c, SystemSwitchTile *openNew,
                                   QLabel **error, VoucherSaveBar **actions);

// The header bar's state and actions; the caller adds its banners.
RmFormChromeParams rmVoucherChromeParams(RemittVoucherController *c);
// The money block's state and the controller's handlers for it.
RmVoucherSectionParams rmVoucherSectionParams(RemittVoucherController *c, const QString &againstBaseLabel = {});
void rmShowIdentityLine(QLabel *line, RemittVoucherController *c, const AppLocalizations &t);
void rmShowVoucherDates(SystemDateField *date, SystemDateField *valueDate, RemittVoucherController *c);
// Open-new switch, the read-only dimming of the form, the error line and the actions.
void rmShowVoucherFooter(QWidget *form, SystemSwitchTile *openNew, QLabel *error, VoucherSaveBar *actions,
                         RemittVoucherController *c);
