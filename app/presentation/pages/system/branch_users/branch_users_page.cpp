/*
 * Builds the user page from a toolbar, an assignment bar and a list of cards, and keeps it in step
 * with the controller. Clicks and choices only call the controller; it changes its state and emits
 * changed(), and render() copies that state back into the widgets. The list takes its rows
 * straight from the controller's model, with a formatter turning each row into a card. Handlers
 * hold the controller through a QPointer and test it, since it may be destroyed before the page.
 */
#include "presentation/pages/system/branch_users/branch_users_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/common/list_page/selectable_list.h"
#include "presentation/pages/system/common/list_page/system_list_toolbar.h"
#include "presentation/pages/system/common/list_page/system_list_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_date_time.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kUsersResource = BranchUsersController::kResource;

// Keeps an empty value visible as a dash, so a line on the card never looks cut off.
QString usersDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

QString usersPick(const QVariantMap &row, const QStringList &keys)
{
    // The empty fallback lets missing text reach usersDash() and come out as the dash.
    return usersDash(systemPick(row, keys, QString()));
}

// No choice and a choice that is not a number both become empty, which the controller's filter
// takes as all branches.
std::optional<qint64> usersBranchOf(const std::optional<QVariant> &choice)
{
    return choice ? systemInt(*choice) : std::nullopt;
}

// The way back for the pickers: 7 becomes QVariant(7), and an empty id an invalid QVariant, which
// stays distinct from an id of 0.
QVariant usersValue(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}
} // namespace

BranchUsersPage::BranchUsersPage(BranchUsersController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("branchUsersPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    // The three parts are built before the first render(), which uses the pickers, the toolbar and
    // the cards without null checks.
    QWidget *toolbar = buildToolbar();
    QWidget *assignment = buildAssignment();
    const SystemListFrame frame =
        systemListFrame(this, loc.sysBranchUsers(), controller, toolbar, assignment, buildList());
    // Needed before render() as well, which shows the loading and error states through the stack.
    m_stack = frame.stack;
    m_scaffold = frame.scaffold;

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &BranchUsersPage::render);
    // Shows what the controller already holds, as a changed() emitted before the connection above
    // would have been missed.
    render();
}

QWidget *BranchUsersPage::buildToolbar()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchUsersController> c = m_controller;

    m_newUser = OpsFormShell::outlinedButton(loc.sysUsNewUser(), QStringLiteral("person_add"),
                                             QStringLiteral("branchUsersNewUser"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_newUser, FrameShortcuts::Action::newVoucher);
    // With the page as context object the connection ends with the page; the QPointer covers the
    // controller going first.
    connect(m_newUser, &QPushButton::clicked, this, [c] {
        if (c)
            c->openForm();
    });
    m_editUser = OpsFormShell::outlinedButton(loc.sysUsEditUser(), QStringLiteral("edit"),
                                              QStringLiteral("branchUsersEditUser"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_editUser, FrameShortcuts::Action::edit);
    // No picked user is needed for the click: editSelected() then shows a message instead of
    // opening the form.
    connect(m_editUser, &QPushButton::clicked, this, [c] {
        if (c)
            c->editSelected();
    });
    m_permissions = OpsFormShell::outlinedButton(loc.sysUsPermissions(), QStringLiteral("vpn_key"),
                                                 QStringLiteral("branchUsersPermissions"), AppColors::primaryBlue);
    connect(m_permissions, &QPushButton::clicked, this, [c] {
        if (c)
            c->permissionsOfSelected();
    });
    m_groupPermissions = OpsFormShell::outlinedButton(loc.sysGroupPermissions(), QStringLiteral("groups"),
                                                      QStringLiteral("branchUsersGroupPermissions"),
                                                      AppColors::primaryBlue);
    connect(m_groupPermissions, &QPushButton::clicked, this, [c] {
        if (c)
            c->openGroupPermissions();
    });
    // Only the new-user button is wrapped in a gate, for the create right; the others go in
    // directly.
    m_toolbar = new SystemListToolbar(QStringLiteral("branchUsers"), loc.sysUsListTitle(),
                                      {m_groupPermissions, m_permissions, m_editUser,
                                       new PermissionGate(kUsersResource, QStringLiteral("create"), m_newUser)});
    return m_toolbar;
}

QLabel *BranchUsersPage::countLabel() const
{
    // Valid from the constructor on, which creates the toolbar before anything else.
    return m_toolbar->countLabel();
}

QWidget *BranchUsersPage::buildAssignment()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchUsersController> c = m_controller;
    // The pickers hold bare ids and ask for the name through this function, so names follow the
    // controller's current branch list.
    const auto label = [c](const QVariant &id) {
        return c ? c->branchLabel(id.toLongLong()) : QStringLiteral("\u2014");
    };
    // Starts without items or value; render() supplies both. This picker decides which branch the
    // grid shows, while m_target decides where a user is sent.
    m_filter = new SystemSearchSelect(loc.sysUsBranch() + QStringLiteral(" (") + loc.sysUsFilterBranchHint()
                                          + QStringLiteral(")"),
                                      QVariant(), {}, label, [c](const std::optional<QVariant> &choice) {
                                          if (c)
                                              fireAndForget(c->onFilterChanged(usersBranchOf(choice)));
                                      });
    m_filter->setObjectName(QStringLiteral("branchUsersFilter"));
    m_clearFilter = OpsFormShell::textButton(QStringLiteral("filter_alt_off"), loc.sysUsClearFilter(),
                                             QStringLiteral("branchUsersClearFilter"));
    // Takes the same path as a choice in the picker, with an empty id, so the pick is dropped and
    // the grid reloads for all branches.
    connect(m_clearFilter, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->onFilterChanged(std::nullopt));
    });
    m_target = new SystemSearchSelect(loc.sysUsTargetBranch(), QVariant(), {}, label,
                                      [c](const std::optional<QVariant> &choice) {
                                          // Only stores the branch; nothing is sent until the
                                          // assign button is pressed.
                                          if (c)
                                              c->setTargetBranch(usersBranchOf(choice));
                                      });
    m_target->setObjectName(QStringLiteral("branchUsersTarget"));
    m_assign = new CustomButton(ButtonType::greenOutline, loc.sysUsAssignToBranch(), [c] {
        if (c)
            fireAndForget(c->assignSelected());
    });
    m_assign->setObjectName(QStringLiteral("branchUsersAssign"));
    OpsFormShell::fitToToolbar(m_assign);
    // Binding needs a live object to connect to, hence the check; the inner function tests again
    // because it runs later, and reports not busy once the controller is gone.
    if (c)
        m_assign->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_unassign = OpsFormShell::outlinedButton(loc.sysUsUnassign(), QStringLiteral("undo"),
                                              QStringLiteral("branchUsersUnassign"), AppColors::red);
    // The target picker plays no part here: the controller reads the branch from the picked user's
    // own row.
    connect(m_unassign, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->unassignSelected());
    });

    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("branchUsersAssignment"));
    frame->setProperty("kitCard", QStringLiteral("section"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 6, 12, 8);
    row->setSpacing(10);
    // The pickers share the spare width 3 to 2, so of 500 spare pixels the filter gets about 300
    // and the target 200, while the buttons keep their own width.
    row->addWidget(m_filter, 3);
    // Lines the button up with the lower edge of the pickers instead of centring it in the row.
    row->addWidget(m_clearFilter, 0, Qt::AlignBottom);
    row->addSpacing(12);
    row->addWidget(m_target, 2);
    row->addWidget(m_assign, 0, Qt::AlignBottom);
    row->addWidget(m_unassign, 0, Qt::AlignBottom);

    // The frame's own margins lie inside its border, so the space around the card has to come from
    // an outer widget. Adding the frame to this layout also gives it its parent.
    auto *holder = new QWidget;
    auto *margin = new QVBoxLayout(holder);
    margin->setContentsMargins(12, 0, 12, 8);
    margin->addWidget(frame);
    return holder;
}

QWidget *BranchUsersPage::buildList()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BranchUsersController> c = m_controller;
    // Without a controller an empty model stands in, so the list and the cards still have a
    // source.
    ServerListModel *rows = c ? c->usersModel() : new ServerListModel(this);
    // Runs for a row whenever its card is formatted. It also reads the rights and the picked id,
    // which are not part of the row, so a change in those does not reach the cards by itself.
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
        RecordCard card;
        card.title = systemPick(row, {QStringLiteral("fullName"), QStringLiteral("name")});
        card.titleBold = true;
        card.titleWhole = true;
        const bool enabled = systemBool(row.value(QStringLiteral("enabled")));
        card.chips << RecordCardChip{enabled ? l.sysYes() : l.sysNo(),
                                     enabled ? CardTone::positive : CardTone::negative};
        // Both helpers hold the row by reference and must not outlive this call; here they are
        // used only to fill the lines.
        const auto text = [&row](const char *key) { return usersPick(row, {QLatin1String(key)}); };
        const auto when = [&row](const char *key) { return systemDateTimeText(row.value(QLatin1String(key))); };
        card.lines = {
            {l.sysUsLoginName(), text("loginname"), true},
            {l.sysBrCurrentBranch(), text("branchName")},
            {l.sysUsLastAccess(), when("lastAccess"), true},
            {l.sysUsUserGroup(), usersPick(row, {QStringLiteral("groupName"), QStringLiteral("group")})},
            {l.sysUsAccountName(), text("accountName")},
            {l.sysUsJobTitle(), text("jobTitle")},
            {l.sysUsEmail(), text("email"), true},
            {l.sysUsCreatedDate(), when("createdDate"), true},
            {l.sysUsUpdatedDate(), when("updatedDate"), true},
            {l.sysUsUpdatedBy(), text("updatedByName")},
        };
        // Level 2 leaves the buttons out, 0 enables them, and any other value shows them greyed. A
        // row without a readable id has them greyed even at level 0.
        const int level = PermissionGate::levelOf(kUsersResource, QStringLiteral("update"));
        if (level != 2) {
            RecordCardButton edit;
            edit.id = BranchUsersPage::editButton;
            edit.icon = QStringLiteral("edit");
            edit.tooltip = l.sysUsEditUser();
            edit.enabled = level == 0 && id.has_value();
            RecordCardButton key;
            key.id = BranchUsersPage::permissionsButton;
            key.icon = QStringLiteral("vpn_key");
            key.tooltip = l.sysUsPermissions();
            // Permissions follow the same rule as editing: the update right and a readable id.
            key.enabled = edit.enabled;
            card.buttons << edit << key;
        }
        // Selection works by id, so a row without one cannot be picked.
        card.tappable = id.has_value();
        // The id is tested first; otherwise an empty id would equal an empty pick and mark the
        // card as selected.
        card.selected = c && id && c->selectedUserId() == id;
        return card;
    }, this);
    m_users = new RecordListArea(rows, m_cards, loc.sysNoRecords());
    m_users->setObjectName(QStringLiteral("branchUsersList"));
    m_users->setColumnHeadings(loc.sysUserName(), QString());

    // Shared by a press on the row and by its buttons. It returns the id it picked, or empty if
    // the controller is gone or the row has no readable id.
    const auto selectRow = [this, c](int row) {
        // Spelled out because all returns of this lambda must have the same type for it to be
        // deduced.
        if (!c)
            return std::optional<qint64>();
        const std::optional<qint64> id = systemInt(m_users->rowAt(row).value(QStringLiteral("id")));
        if (id)
            c->selectUser(*id);
        return id;
    };
    selectRowOnPress(m_users, this, [selectRow](int row) { selectRow(row); });
    connect(m_users, &RecordListArea::rowButton, this, [c, selectRow](int row, const QString &button) {
        // The right is read again at the press, as the card may have been drawn under an earlier
        // level.
        if (!c || PermissionGate::levelOf(kUsersResource, QStringLiteral("update")) != 0)
            return;
        // Picks the row before opening anything, so the card marked on the page is the user whose
        // form or permissions open.
        const std::optional<qint64> id = selectRow(row);
        if (!id)
            return;
        if (button == editButton)
            c->openForm(id);
        else if (button == permissionsButton)
            c->openPermissions(*id);
    });
    return systemListHolder(m_users);
}

bool BranchUsersPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Runs once from the constructor and again on each changed(). Without a controller it leaves the
// widgets as they are.
void BranchUsersPage::render()
{
    BranchUsersController *c = m_controller;
    if (!c)
        return;
    m_stack->showState(c->loading(), c->loadFailed(), c->loadError());
    const QVariantList ids = c->branchIds();
    // Both pickers offer the same branches; their values are set afterwards from two separate ids.
    m_filter->setItems(ids);
    m_target->setItems(ids);
    // The value can change without a choice by the user, as when load() sets the current branch as
    // the first filter.
    m_filter->setValue(usersValue(c->filterBranchId()));
    m_target->setValue(usersValue(c->targetBranchId()));
    m_toolbar->setCount(c->users().size());
    // The selected mark is worked out in the card formatter, so a new pick needs the cards
    // formatted again although the rows are the same. Going from user 4 to 9 does so; a new target
    // branch does not.
    if (m_selectedShown != c->selectedUserId()) {
        m_selectedShown = c->selectedUserId();
        m_cards->reformat();
    }
}
