/*
 * Builds the widget tree for the transfer-to-account voucher form and keeps it in step with its
 * controller. User input goes from the widgets to the controller's setters, and the controller's
 * changed signal brings it back through render(), which copies the state into the widgets. The
 * field sets, one per mode, sit in a stack and are created by ensureSet() on demand, while their
 * balance rails go to the frame's side panel. The error line, the bar and the save actions belong
 * to the frame and are only placed or passed on here.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_form_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/common/transfer_voucher_view.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_field_set.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Returns a label with no parent; it gets one when the caller puts it into a layout that belongs
// to a widget.
QLabel *redLine(const QString &objectName)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    return label;
}
} // namespace

TransferToAccountFormBody::TransferToAccountFormBody(const AppLocalizations &loc,
                                                     TransferToAccountController *controller, VoucherPageFrame *frame,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("transferToAccountFormBody"));
    // The field callbacks hold this QPointer rather than the raw pointer, so a callback that fires
    // after the controller is destroyed does nothing.
    const QPointer<TransferToAccountController> guard(controller);
    m_lockedLine = redLine(QStringLiteral("transferLockedLine"));
    m_lockedLine->setText(loc.ccLockedVoucher());

    m_modeBar = new OpsChoiceBar({{loc.tfModePartners(), 0}, {loc.tfModeAssets(), 1}, {loc.tfModeUnknown(), 2}},
                                 controller->mode(), [this](const QVariant &value) { chooseMode(value.toInt()); });
    m_modeBar->setObjectName(QStringLiteral("transferModeBar"));
    m_date = new SystemDateField(loc.homeDate(), controller->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_time = new TfTimeField(loc.bkTime(), controller->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    m_pending = new SystemSwitchTile(loc.tfIsPendingVoucher(), controller->pending(), [guard](bool value) {
        if (guard)
            guard->setPending(value);
    });
    m_hidden = new SystemSwitchTile(loc.tfIsHidden(), controller->hidden(), [guard](bool value) {
        if (guard)
            guard->setHidden(value);
    });
    // A mode's fields are built when the mode is first shown: a voucher
    // opens in one mode, and most never leave it.
    m_setStack = new QStackedWidget;
    // The stack must exist before this call, because ensureSet() adds the new set to it.
    ensureSet(controller->mode());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget *part : QList<QWidget *>{m_lockedLine, m_modeBar,
                          static_cast<QWidget *>(new OpsFieldPair(m_date, m_time)),
                          static_cast<QWidget *>(new OpsFieldPair(m_pending, m_hidden)),
                          static_cast<QWidget *>(m_setStack), static_cast<QWidget *>(frame->errorLine())})
        column->addWidget(part);
    column->addStretch(1);

    // Connected last, since render() touches every widget created above. The direct call then
    // fills them for the first time without waiting for a change.
    connect(controller, &TransferToAccountController::changed, this, &TransferToAccountFormBody::render);
    render();
}

VoucherFrameBar *TransferToAccountFormBody::chromeBar() const
{
    return m_frame->bar();
}

SystemSwitchTile *TransferToAccountFormBody::openNewSwitch() const
{
    return m_frame->openNewSwitch();
}

QLabel *TransferToAccountFormBody::errorLine() const
{
    return m_frame->errorLine();
}

VoucherSaveBar *TransferToAccountFormBody::actions() const
{
    return m_frame->actions();
}

// Returns the rails of the sets built so far. A set built later is not in an earlier result;
// ensureSet() hands its rails to the shell itself.
QList<QWidget *> TransferToAccountFormBody::sideParts() const
{
    QList<QWidget *> rails;
    for (TransferFieldSet *set : m_sets) {
        if (set)
            rails << set->rails();
    }
    return rails;
}

// Returns the set for a mode, building it at most once. The mode indexes m_sets directly, so it
// must be 0, 1 or 2. A form opened in mode 1 builds only m_sets[1]; the first render in mode 2
// adds m_sets[2], and going back to mode 1 reuses the first set with its widgets.
TransferFieldSet *TransferToAccountFormBody::ensureSet(int mode)
{
    if (m_sets.at(mode))
        return m_sets.at(mode);
    TransferToAccountController *c = m_controller;
    auto *set = new TransferFieldSet(m_loc, c, mode);
    m_sets[mode] = set;
    // A QStackedWidget shows its first page by itself but does not switch to pages added later, so
    // render() has to select the set.
    m_setStack->addWidget(set);
    // Its parties' balances join the side panel once the form stands in the frame.
    if (OpsFormShell *shell = m_frame->shell()) {
        for (QWidget *rail : set->rails())
            shell->addSidePart(rail);
    }
    return set;
}

TransferFieldSet *TransferToAccountFormBody::currentFieldSet() const
{
    return qobject_cast<TransferFieldSet *>(m_setStack->currentWidget());
}

// Switches the mode at once, before any deposit is picked. Leaving the picker without a choice
// does not bring the previous mode back.
void TransferToAccountFormBody::chooseMode(int mode)
{
    TransferToAccountController *c = m_controller;
    if (!c)
        return;
    c->setMode(mode);
    if (mode != TransferToAccountController::unknown)
        return;
    // The unknown-deposit mode starts from a deposit.
    const QPointer<TransferToAccountController> guard(c);
    const AppLocalizations &loc = m_loc;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // its parameters into its frame, while captures would die with the temporary lambda at the
    // first suspension. The localizations are passed by reference, so that object must outlive the
    // picking.
    fireAndForget([](QPointer<TransferToAccountController> c, const AppLocalizations &l) -> QCoro::Task<void> {
        if (!c)
            co_return;
        auto picking = c->pickUnknownDeposit(l);
        co_await std::move(picking);
        // The controller may be gone by the time the picker ends, hence the second check. The
        // message depends on the deposit held now, so a cancelled picker stays silent if an
        // earlier deposit is still set.
        if (c && !c->depositId())
            Utils::showSnackBar(l.tfPickDepositFirst(), SnackBarType::error);
    }(guard, loc));
}

void TransferToAccountFormBody::render()
{
    TransferToAccountController *c = m_controller;
    if (!c)
        return;
    const bool frozen = c->frozen();
    m_lockedLine->setVisible(c->locked());
    m_modeBar->setSelected(c->mode());
    // The mode can be changed only while the voucher is new.
    m_modeBar->setEnabled(!c->isEdit());
    m_date->setValue(c->date());
    m_date->setEnabled(!frozen);
    m_time->setValue(c->time());
    m_time->setEnabled(!frozen);
    m_pending->setValue(c->pending());
    m_hidden->setValue(c->hidden());

    // Building comes first, as setCurrentWidget() accepts only a widget already in the stack.
    TransferFieldSet *set = ensureSet(c->mode());
    m_setStack->setCurrentWidget(set);
    // Only the shown mode's parties have their balances in the side panel.
    for (TransferFieldSet *other : m_sets) {
        // Rails handed to the shell live outside the stack, so changing the page does not hide
        // them. Going from mode 0 to mode 1 hides the rails of set 0 here.
        if (other && other != set) {
            for (QWidget *rail : other->rails())
                rail->hide();
        }
    }
    set->render();
    // Disabling the set disables all its child fields in one step; enabling it again leaves alone
    // those that were disabled on their own.
    set->setEnabled(!frozen);
}
