#include "presentation/shared/voucher/voucher_page_frame.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/banks_voucher_chrome_bar.h"
#include "presentation/shared/voucher/cc_form_actions.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

VoucherPageFrame::VoucherPageFrame(VoucherFormController *form, const QString &resource, const QString &prefix,
                                   const BanksVoucherChromeBarParams &params)
    : m_form(form)
    , m_bar(new BanksVoucherChromeBar(params))
    , m_error(redLine(prefix + QStringLiteral("ErrorLine")))
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<VoucherFormController> c = form;
    m_error->hide();
    m_openNew = new SystemSwitchTile(loc.trOpenNewAfterSave(), form->openNewAfterSave(), [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    });
    m_openNew->setObjectName(prefix + QStringLiteral("OpenNewSwitch"));
    m_actions = new CcFormActions(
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

OpsFormShell *VoucherPageFrame::build(QWidget *page, const QString &title, QWidget *content,
                                      const QList<QWidget *> &tools)
{
    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    QList<QWidget *> toolbar{m_openNew};
    toolbar << tools << m_actions;
    auto *shell = new OpsFormShell(m_bar, {content}, OpsFormShell::actionRow(toolbar));
    shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_form->lookups()->showIn(shell->errorBanner());
    m_stack->addWidget(shell);

    auto *scaffold = new SystemPageScaffold(title, m_stack, {}, {}, page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    keepTabOrderFromLayout(content);
    return shell;
}

bool VoucherPageFrame::showsLoading() const
{
    return m_stack->currentIndex() == 0;
}

void VoucherPageFrame::render(const VoucherFormController &form, const BanksVoucherChromeBarParams &params)
{
    m_stack->setCurrentIndex(form.loading() ? 0 : 1);
    m_bar->setParams(params);
    m_error->setText(form.errorText());
    m_error->setVisible(!form.errorText().isEmpty());
    m_openNew->setValue(form.openNewAfterSave());
    m_actions->setState(form, true);
    if (!m_focused && !form.loading()) {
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
    layout->addStretch(1);
    return column;
}

QLabel *VoucherPageFrame::redLine(const QString &name)
{
    auto *label = new PlainLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    return label;
}
