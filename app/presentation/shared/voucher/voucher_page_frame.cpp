/*
 * Builds the surroundings of a voucher form and keeps them in step with it. The constructor makes
 * the parts without parents, buildLoading fills the page with a stack that starts on the loading
 * body, and setContent adds the real form as the stack's second page. After that, render chooses
 * between the two and passes the form's state to each part. buildLoading has to come first,
 * because setContent, showsLoading and render use the stack it creates.
 */
#include "presentation/shared/voucher/voucher_page_frame.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

VoucherPageFrame::VoucherPageFrame(VoucherFormController *form, const QString &resource, const QString &prefix,
                                   const VoucherFrameBarParams &params, VoucherPageFrameOptions options)
    : m_form(form)
    , m_bar(new VoucherFrameBar(params, nullptr, options.bar))
    , m_error(redLine(prefix + QStringLiteral("ErrorLine")))
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<VoucherFormController> c = form;
    // An explicit hide survives the showing of the parent, so the empty line stays out of sight
    // until render has a text for it.
    m_error->hide();
    const QString openNewLabel = options.openNewLabel.isEmpty() ? loc.trOpenNewAfterSave() : options.openNewLabel;
    m_openNew = new SystemSwitchTile(openNewLabel, form->openNewAfterSave(), [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    });
    m_openNew->setObjectName(prefix + QStringLiteral("OpenNewSwitch"));
    OpsFormShell::wrapWhenNarrow(m_openNew->titleLabel());
    // Shown with the page; hidden for good where a create has no such choice.
    if (!form->kind().offersOpenNew)
        m_openNew->hide();
    if (options.onPrint) {
        const QString printLabel = options.printLabel.isEmpty() ? loc.plPrint() : options.printLabel;
        m_print = OpsFormShell::outlinedButton(printLabel, QStringLiteral("print"), prefix + QStringLiteral("Print"),
                                               AppColors::primaryBlue);
        FrameShortcuts::tag(m_print, FrameShortcuts::Action::print, printLabel);
        OpsFormShell::iconOnlyWhenNarrow(m_print);
        // The button is also the connection's context, so the callback goes with it. options was
        // taken by value, and onPrint is not read again after this move.
        QObject::connect(m_print, &QPushButton::clicked, m_print, std::move(options.onPrint));
    }
    // The final true is only the starting value for Delete; each render passes its own canDelete.
    m_actions = new VoucherSaveBar(
        loc, resource, form->saving(), form->isEdit(),
        [c] {
            if (c)
                fireAndForget(c->save());
        },
        [c] {
            if (c)
                fireAndForget(c->deleteRecord());
        },
        true);
}

VoucherPageFrame::~VoucherPageFrame()
{
    // The parts are made before the page places them; once placed, the page
    // deletes them.
    const QList<QWidget *> parts{m_bar, m_error, m_openNew, m_print, m_actions};
    // A part without a parent was never placed and is still the frame's to delete. The pointers
    // are plain, so the frame must be destroyed before the page deletes its children, as happens
    // when it is a member of the page.
    for (QWidget *part : parts) {
        if (part && !part->parent())
            delete part;
    }
}

OpsFormShell *VoucherPageFrame::build(QWidget *page, const QString &title, QWidget *content,
                                      const QList<QWidget *> &tools, QWidget *sidePanel,
                                      const QList<QWidget *> &titleActions)
{
    buildLoading(page, title, titleActions);
    return setContent(content, tools, sidePanel);
}

void VoucherPageFrame::buildLoading(QWidget *page, const QString &title, const QList<QWidget *> &titleActions)
{
    m_stack = new QStackedWidget;
    // The loading body must be added first: showsLoading and render take index 0 to mean loading.
    m_stack->addWidget(new SystemLoadingBody);
    m_scaffold = new SystemPageScaffold(title, m_stack, titleActions, {}, page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
}

OpsFormShell *VoucherPageFrame::setContent(QWidget *content, const QList<QWidget *> &tools,
                                           const QList<QWidget *> &sideParts)
{
    // With two arguments this picks the overload whose side panel defaults to none, so the panel
    // is set only once, below.
    OpsFormShell *shell = setContent(content, tools);
    shell->setSidePanel(sideParts);
    return shell;
}

OpsFormShell *VoucherPageFrame::setContent(QWidget *content, const QList<QWidget *> &tools, QWidget *sidePanel)
{
    // The error line is not placed here. The form puts errorLine() into its own content; otherwise
    // it stays hidden and without a parent.
    QList<QWidget *> toolbar{m_openNew};
    toolbar << tools;
    if (m_print)
        toolbar << m_print;
    toolbar << m_actions;
    m_shell = new OpsFormShell(m_bar, {content}, OpsFormShell::actionRow(toolbar));
    // A scroll area accepts focus by default and would be an extra stop between the fields when
    // tabbing.
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_form->lookups()->showIn(m_shell->errorBanner());
    if (sidePanel)
        m_shell->setSidePanel(sidePanel);
    // Becomes index 1 without being shown: the stack stays on the loading body until the next
    // render.
    m_stack->addWidget(m_shell);
    keepTabOrderFromLayout(content);
    return m_shell;
}

bool VoucherPageFrame::showsLoading() const
{
    return m_stack->currentIndex() == 0;
}

void VoucherPageFrame::render(const VoucherFormController &form, const VoucherFrameBarParams &params,
                              bool canDelete)
{
    // The loading body stays while either condition holds, so a form that has finished loading but
    // has no content yet never selects a missing page.
    m_stack->setCurrentIndex(form.loading() || !m_shell ? 0 : 1);
    m_bar->setParams(params);
    // The error line and Print only once the page holds them: shown without
    // a parent they would open as windows of their own and take the
    // activation (and so every key) from the main window.
    m_error->setText(form.errorText());
    if (m_error->parentWidget())
        m_error->setVisible(!form.errorText().isEmpty());
    m_openNew->setValue(form.openNewAfterSave());
    // A voucher not yet saved has nothing to print, and the button also goes away while a save
    // runs.
    if (m_print && m_print->parentWidget())
        m_print->setVisible(form.isEdit() && !form.saving());
    m_actions->setState(form, canDelete);
    // Happens once in the frame's life, so later renders leave the focus where the user put it. A
    // render that comes while loading or before the content does not use up the chance.
    if (!m_focused && !form.loading() && m_shell) {
        m_focused = true;
        m_bar->numberField()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *VoucherPageFrame::column(const QList<QWidget *> &items)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *item : items)
        layout->addWidget(item);
    // The stretch takes the spare height; without it the items would be spread over the column.
    layout->addStretch(1);
    return column;
}

// The label has no parent yet; the layout that receives it takes it over.
QLabel *VoucherPageFrame::redLine(const QString &name)
{
    auto *label = new PlainLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    return label;
}
