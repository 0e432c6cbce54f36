/*
 * Draws the Save, Print and Delete row from one Params value. The constructor and setParams both
 * go through build, which throws away the old content and makes a new one, while setSaveOffered
 * only touches the present Save button. Pointers to parts that are not drawn are null, and those
 * to drawn parts end with the next setParams, so callers should fetch them afresh and check them.
 */
#include "presentation/pages/trading/common/trade_form_actions.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TradeFormActions::TradeFormActions(const AppLocalizations &loc, Params params, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("tradeFormActions"));
    // The layout must exist before build, which adds the content through layout().
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
}

void TradeFormActions::setParams(Params params)
{
    // The whole set is replaced, saveOffered included, so a state given earlier through
    // setSaveOffered lasts only if the new parameters carry it.
    m_params = std::move(params);
    build();
}

void TradeFormActions::setSaveOffered(bool offered)
{
    m_params.saveOffered = offered;
    // There is no Save button while the spinner shows. Without an onSave handler the button stays
    // disabled even when offered.
    if (m_save)
        m_save->button()->setEnabled(offered && bool(m_params.onSave));
}

void TradeFormActions::build()
{
    // Deletion is put off because build may run from a click on one of these very buttons; hiding
    // takes the old row off the screen until the event loop deletes it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // These pointed into the old content. They are cleared first because the early returns below
    // leave some of them unset.
    m_spinner = nullptr;
    m_save = m_print = m_delete = nullptr;
    m_saveGate = m_deleteGate = nullptr;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    // One row in the form's toolbar: Save, then Print and Delete when editing.
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // With no buttons drawn, a second save cannot be started from this row during a running one.
    if (m_params.busy) {
        auto *spinner = new ActivityIndicator(12, m_content);
        spinner->setObjectName(QStringLiteral("tradeSaving"));
        m_spinner = spinner;
        row->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    m_save = new CustomButton(ButtonType::greenFill, m_loc.homeSave(), m_params.onSave);
    m_save->button()->setEnabled(m_params.saveOffered && bool(m_params.onSave));
    m_save->setObjectName(QStringLiteral("tradeSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save, m_loc.homeSave());
    m_saveGate = new PermissionGate(m_params.resource,
                                    m_params.isEdit ? QStringLiteral("update") : QStringLiteral("create"), m_save,
                                    m_content);
    row->addWidget(m_saveGate);
    // A new voucher ends here, leaving the print and delete pointers null.
    if (!m_params.isEdit)
        return;
    m_print = new CustomButton(ButtonType::greenOutline, m_loc.print(), m_params.onPrint);
    // Print and Delete are given icons and passed to iconOnlyWhenNarrow below; Save is not passed
    // there.
    m_print->button()->setIcon(AppIcons::icon(QStringLiteral("print"), AppColors::primaryBlue));
    m_print->setObjectName(QStringLiteral("tradePrint"));
    OpsFormShell::fitToToolbar(m_print);
    FrameShortcuts::tag(m_print->button(), FrameShortcuts::Action::print, m_loc.print());
    row->addWidget(m_print);
    OpsFormShell::iconOnlyWhenNarrow(m_print->button());
    // When deletion is not offered the button is never made, so both it and its gate stay null.
    if (m_params.canDelete) {
        m_delete = new CustomButton(ButtonType::redOutline, m_loc.bkDeleteVoucher(), m_params.onDelete, std::nullopt,
                                    false, AppColors::color(AppColors::red));
        m_delete->button()->setIcon(AppIcons::icon(QStringLiteral("delete_outline"), AppColors::red));
        m_delete->setObjectName(QStringLiteral("tradeDelete"));
        OpsFormShell::fitToToolbar(m_delete);
        FrameShortcuts::tag(m_delete->button(), FrameShortcuts::Action::remove, m_loc.bkDeleteVoucher());
        // The gate wraps the button and it is the gate that joins the row, unlike Print, which is
        // added directly.
        m_deleteGate = new PermissionGate(m_params.resource, QStringLiteral("delete"), m_delete, m_content);
        row->addWidget(m_deleteGate);
        OpsFormShell::iconOnlyWhenNarrow(m_delete->button());
    }
}
