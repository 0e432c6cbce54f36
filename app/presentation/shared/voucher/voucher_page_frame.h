#pragma once

#include "core/error_hooks.h"
#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class VoucherFrameBar;
class VoucherSaveBar;
class OpsFormShell;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class SystemPageScaffold;
class SystemSwitchTile;
class VoucherFormController;

// What sets one form's frame apart: its bar, the open-new switch's text and
// whether the form prints.
struct VoucherPageFrameOptions
{
    // Empty: the common text.
    QString openNewLabel;
    // None: no Print. Offered while a saved voucher is on screen.
    std::function<void()> onPrint;
    QString printLabel;
    VoucherFrameBarOptions bar;

    // Print runs the form's printVoucher() while the form lives.
    template<typename Form>
    static std::function<void()> printsVoucher(Form *form)
    {
        return [f = QPointer<Form>(form)] {
            if (f)
                fireAndForget(f->printVoucher());
        };
    }
};

// What every voucher form page holds around its own fields: the loading body
// until the form has started, the voucher frame bar heading the form, the
// error line under it, and in the toolbar the open-new switch, the form's
// tools, Print and the save bar. The toolbar's keys work wherever the focus
// is on the form.
class VoucherPageFrame
{
public:
    // prefix starts the parts' object names ("jv": "jvErrorLine", "jvOpenNewSwitch",
    // "jvPrint"); resource is the voucher's permission.
    VoucherPageFrame(VoucherFormController *form, const QString &resource, const QString &prefix,
                     const VoucherFrameBarParams &params, VoucherPageFrameOptions options = {});
    // Deletes the parts no page holds yet (a page closed while its form started).
    ~VoucherPageFrame();
    VoucherPageFrame(const VoucherPageFrame &) = delete;
    VoucherPageFrame &operator=(const VoucherPageFrame &) = delete;

    VoucherFrameBar *bar() const { return m_bar; }
    QLabel *errorLine() const { return m_error; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    VoucherSaveBar *actions() const { return m_actions; }
    // None when the form does not print.
    QPushButton *printButton() const { return m_print; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    OpsFormShell *shell() const { return m_shell; }
    bool showsLoading() const;

    // Fills page under title: content over the toolbar's tools, then the
    // switch, Print and Save/Delete; the side panel beside the form on a wide
    // window; the title bar's own actions. The form's lookups banner and tab
    // order follow content. Returns the shell.
    OpsFormShell *build(QWidget *page, const QString &title, QWidget *content, const QList<QWidget *> &tools,
                        QWidget *sidePanel = nullptr, const QList<QWidget *> &titleActions = {});
    // The same in two steps, for a form whose fields are built once it has
    // started: the page under its title with the loading body, then the content.
    void buildLoading(QWidget *page, const QString &title, const QList<QWidget *> &titleActions = {});
    OpsFormShell *setContent(QWidget *content, const QList<QWidget *> &tools, QWidget *sidePanel = nullptr);
    // Several parts (two parties' balances) stacked in the side panel.
    OpsFormShell *setContent(QWidget *content, const QList<QWidget *> &tools, const QList<QWidget *> &sideParts);
    bool hasContent() const { return m_shell != nullptr; }

    // The form's state: loading or not, the frame, the error, the switch,
    // Print and the actions (Delete only where canDelete); the number box
    // takes the focus once the form has started.
    void render(const VoucherFormController &form, const VoucherFrameBarParams &params, bool canDelete = true);

    // A top-aligned column of a form's parts.
    static QWidget *column(const QList<QWidget *> &items);
    // A wrapping line in the error colour.
    static QLabel *redLine(const QString &name);

private:
    VoucherFormController *m_form;
    QStackedWidget *m_stack = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    OpsFormShell *m_shell = nullptr;
    VoucherFrameBar *m_bar;
    QLabel *m_error;
    SystemSwitchTile *m_openNew;
    QPushButton *m_print = nullptr;
    VoucherSaveBar *m_actions;
    bool m_focused = false;
};
