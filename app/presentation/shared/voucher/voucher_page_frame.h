#pragma once

#include <QList>
#include <QString>

class BanksVoucherChromeBar;
struct BanksVoucherChromeBarParams;
class CcFormActions;
class OpsFormShell;
class QLabel;
class QStackedWidget;
class QWidget;
class SystemSwitchTile;
class VoucherFormController;

// What every voucher form page holds around its own fields: the loading body
// until the form has started, the voucher frame heading the form, the error
// line under it, and in the toolbar the open-new switch and Save/Delete.
class VoucherPageFrame
{
public:
    // prefix starts the parts' object names ("jv": "jvErrorLine", "jvOpenNewSwitch");
    // resource is the voucher's permission.
    VoucherPageFrame(VoucherFormController *form, const QString &resource, const QString &prefix,
                     const BanksVoucherChromeBarParams &params);

    BanksVoucherChromeBar *bar() const { return m_bar; }
    QLabel *errorLine() const { return m_error; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    CcFormActions *actions() const { return m_actions; }
    bool showsLoading() const;

    // Fills page under title: content over the toolbar's tools, then the
    // switch and Save/Delete; the form's lookups banner and tab order follow
    // content. Returns the shell for a side panel.
    OpsFormShell *build(QWidget *page, const QString &title, QWidget *content, const QList<QWidget *> &tools);

    // The form's state: loading or not, the frame, the error, the switch and
    // the actions; the number box takes the focus once the form has started.
    void render(const VoucherFormController &form, const BanksVoucherChromeBarParams &params);

    // A top-aligned column of a form's parts.
    static QWidget *column(const QList<QWidget *> &items);
    // A wrapping line in the error colour.
    static QLabel *redLine(const QString &name);

private:
    VoucherFormController *m_form;
    QStackedWidget *m_stack = nullptr;
    BanksVoucherChromeBar *m_bar;
    QLabel *m_error;
    SystemSwitchTile *m_openNew;
    CcFormActions *m_actions;
    bool m_focused = false;
};
