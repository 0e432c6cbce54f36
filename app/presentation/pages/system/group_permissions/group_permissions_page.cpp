/*
 * Builds the group permissions form once and afterwards redraws it from the controller. User input
 * goes one way, through callbacks that call the controller; the controller answers with its
 * changed signal, and render copies its state into the widgets. The callbacks hold a guarded
 * pointer, so they do nothing once the controller is gone. A page built without a controller still
 * gets its frame, but no catalogue view, and render returns early.
 */
#include "presentation/pages/system/group_permissions/group_permissions_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/permission_catalogue_model.h"
#include "presentation/pages/system/common/permission_catalogue_view.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>

GroupPermissionsPage::GroupPermissionsPage(GroupPermissionsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("groupPermissionsPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // Each callback below copies this guarded pointer instead of capturing the page or a raw
    // pointer, so a late call finds null and not a dead controller.
    const QPointer<GroupPermissionsController> c = controller;

    m_group = new SystemSearchSelect(
        loc.sysUsUserGroup(), QVariant(), {},
        [c](const QVariant &id) { return c ? c->groupLabel(id.toLongLong()) : QString(); },
        [c](const std::optional<QVariant> &id) {
            // A cleared field passes no id and is ignored: the controller keeps its group until
            // another one is chosen.
            if (c && id)
                fireAndForget(c->selectGroup(id->toLongLong()));
        });
    m_group->setObjectName(QStringLiteral("groupPermissionsGroup"));
    m_members = new PlainLabel;
    m_members->setObjectName(QStringLiteral("groupPermissionsMembers"));
    m_granted = new PlainLabel;
    m_granted->setObjectName(QStringLiteral("groupPermissionsGranted"));
    QFont semibold = m_granted->font();
    semibold.setWeight(QFont::DemiBold);
    m_granted->setFont(semibold);
    m_granted->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::teal)));
    m_searchText = new TextController(this);
    SystemTextField::Options searchOptions;
    searchOptions.onChanged = [c](const QString &text) {
        if (c)
            c->setSearchText(text);
    };
    m_search = new SystemTextField(loc.sysUsPermissionName(), m_searchText, searchOptions);
    m_search->setObjectName(QStringLiteral("groupPermissionsSearch"));
    m_search->lineEdit()->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::darkGrey),
                                    QLineEdit::LeadingPosition);
    auto *group = new OpsFormSection(loc.sysUsUserGroup(), {m_group, m_members, m_granted, m_search});

    m_empty = new PlainLabel;
    m_empty->setObjectName(QStringLiteral("groupPermissionsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    QList<QWidget *> catalogueParts{m_empty};
    // The view needs the controller's catalogue model, so without a controller it is not built and
    // m_catalogue stays null; render tests for that before using it.
    if (controller) {
        m_catalogue = new PermissionCatalogueView(controller->catalogue());
        m_catalogue->setMinimumHeight(360);
        catalogueParts << m_catalogue;
    }
    auto *catalogue = new OpsFormSection(loc.sysGroupPermissions(), catalogueParts);

    auto *note = new PlainLabel(loc.sysUsGroupChangesNextLogin());
    note->setObjectName(QStringLiteral("groupPermissionsNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(AppColors::css(AppColors::mutedGrey)));

    // The click cannot wait for the coroutine, so it is started and left to run; save does its own
    // checks for edits, a running write and permission.
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("groupPermissionsSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // The busy state is read again on each changed signal, and connecting to that signal needs a
    // live controller.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });

    m_shell = new OpsFormShell({group, catalogue, note}, OpsFormShell::actionRow({m_save}));
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));
    m_scaffold = systemContentFrame(this, loc.sysGroupPermissions(), m_stack, m_shell, systemReload(controller));

    // Connected before the first render below; that render is needed because the controller may
    // already hold state and need not signal again.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &GroupPermissionsPage::render);
    render();
}

bool GroupPermissionsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

void GroupPermissionsPage::render()
{
    GroupPermissionsController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // The stack gets the loading and failure state first; the form under it is filled in either
    // case, so it is current when it comes into view.
    m_stack->showState(c->loading(), c->loadFailed(), c->loadError());
    // Nothing is written before the chosen group's permissions are on screen.
    m_save->setEnabled(c->permissionsShown());
    // The ids are wrapped as variants for the select; the label callback given in the constructor
    // turns them into names.
    QVariantList ids;
    for (const qint64 id : c->groupIds())
        ids << QVariant(id);
    m_group->setItems(ids);
    // Set on each render, so a choice the controller took back after a failed load also goes back
    // in the field.
    m_group->setValue(c->selectedGroup() ? QVariant(*c->selectedGroup()) : QVariant());
    m_members->setText(labelledNumber(loc.sysUsMemberCount(), c->memberCount()));
    m_granted->setText(labelledNumber(loc.sysUsGrantedCount(), c->grantedCount()));
    // While the user types, the two texts already agree and the field is left alone; it is written
    // only when the controller's text differs.
    if (m_searchText->text() != c->searchText())
        m_searchText->setText(c->searchText());
    // Two cases leave the catalogue hidden: no group chosen, which asks for one, and a chosen
    // group with no rows to show, for example when the search matches nothing. The message and the
    // catalogue are never both set visible.
    const bool noGroup = !c->selectedGroup();
    const bool empty = noGroup || c->catalogue()->shownEmpty();
    m_empty->setText(noGroup ? loc.sysSelectGroupFirst() : loc.sysNoRecords());
    m_empty->setVisible(empty);
    if (m_catalogue)
        m_catalogue->setVisible(!empty);
    // Focus is taken once, at the first render that finds no load running. Later renders, such as
    // those after a tick or a typed letter, must not pull it away from where the user is working.
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_group->box()->setFocus(Qt::OtherFocusReason);
    }
}
