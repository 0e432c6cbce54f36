/*
 * Shows Save, with Delete beside it for an existing voucher, or a spinner in their place while a
 * save runs. setState compares the new state with the stored one and either switches the present
 * Save button on or off or empties the row and builds it again. build() reads only members, so
 * they must be stored before it is called.
 */
#include "presentation/shared/voucher/voucher_save_bar.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QHBoxLayout>

VoucherSaveBar::VoucherSaveBar(const AppLocalizations &loc, const QString &resource, bool saving, bool isEdit,
                             std::function<void()> onSave, std::function<void()> onDelete, bool canDelete,
                             QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_resource(resource)
    , m_onSave(std::move(onSave))
    , m_onDelete(std::move(onDelete))
    , m_saving(saving)
    , m_isEdit(isEdit)
    , m_canDelete(canDelete)
{
    setObjectName(QStringLiteral("voucherSaveBar"));
    // One row in the form's toolbar.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Comes last because it fills the layout installed just above.
    build();
}

void VoucherSaveBar::setState(const VoucherFormController &form, bool canDelete)
{
    setState(form.saving(), form.isEdit(), canDelete, form.saveOffered());
}

void VoucherSaveBar::setState(bool saving, bool isEdit, bool canDelete, bool saveOffered)
{
    if (saving == m_saving && isEdit == m_isEdit && canDelete == m_canDelete) {
        // Only Save's offer changed: the same button, enabled or not, so the
        // focus and the button a caller holds stay.
        if (saveOffered != m_saveOffered) {
            // During a save there is no button to switch; the stored value is applied when build()
            // next makes one.
            m_saveOffered = saveOffered;
            if (m_save)
                m_save->button()->setEnabled(saveOffered);
        }
        return;
    }
    // Saving a new voucher passes through here twice: first saving turns true and the spinner
    // replaces Save, then saving is false and isEdit true, which brings Save back under the
    // "update" permission with Delete beside it.
    m_saving = saving;
    m_isEdit = isEdit;
    m_canDelete = canDelete;
    m_saveOffered = saveOffered;
    // The old buttons may be the ones whose press led here: they go later,
    // but leave the row now, so no one finds them in it.
    for (QWidget *old : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        layout()->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        // Having left its parent, the widget would not be deleted by anyone else. Deferring it
        // lets a click handler still running on the old button finish.
        old->deleteLater();
    }
    build();
}

void VoucherSaveBar::build()
{
    // The one row made in the constructor.
    auto *row = static_cast<QBoxLayout *>(layout());
    const AppLocalizations &loc = m_loc;
    const QString &resource = m_resource;
    const bool isEdit = m_isEdit;
    // Copied, not moved, since the members must serve the next rebuild too.
    const std::function<void()> onSave = m_onSave;
    const std::function<void()> onDelete = m_onDelete;
    // Drops the pointer to the button just discarded. It stays null while the spinner shows, which
    // setState checks for.
    m_save = nullptr;
    if (m_saving) {
        auto *spinner = new ActivityIndicator(12, this);
        spinner->setObjectName(QStringLiteral("ccSaving"));
        row->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    auto *save = new CustomButton(ButtonType::greenFill, loc.homeSave(), onSave);
    // A bar made without a save callback shows Save disabled, whatever the form offers.
    save->button()->setEnabled(m_saveOffered && bool(onSave));
    m_save = save;
    save->setObjectName(QStringLiteral("ccSave"));
    OpsFormShell::fitToToolbar(save);
    FrameShortcuts::tag(save->button(), FrameShortcuts::Action::save, loc.homeSave());
    // The right asked for follows the voucher: "create" for a new one, "update" for one that
    // exists.
    row->addWidget(new PermissionGate(resource, isEdit ? QStringLiteral("update") : QStringLiteral("create"),
                                         save, this));
    if (isEdit && m_canDelete) {
        auto *remove = new CustomButton(ButtonType::redOutline, loc.bkDeleteVoucher(), onDelete);
        // The icon is needed for narrow windows, where iconOnlyWhenNarrow below leaves the button
        // without its text.
        remove->button()->setIcon(AppIcons::icon(QStringLiteral("delete_outline"), AppColors::red));
        remove->setObjectName(QStringLiteral("ccDelete"));
        OpsFormShell::fitToToolbar(remove);
        FrameShortcuts::tag(remove->button(), FrameShortcuts::Action::remove, loc.bkDeleteVoucher());
        row->addWidget(new PermissionGate(resource, QStringLiteral("delete"), remove, this));
        OpsFormShell::iconOnlyWhenNarrow(remove->button());
    }
}
