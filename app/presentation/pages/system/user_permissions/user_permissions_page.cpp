/*
 * Shows a user's permission catalogue with a search field, and beside it a list of the rows that
 * differ from the group. The constructor builds the widgets once, connects the controller's
 * changed signal to render(), and calls render() for the first picture. From then on clicks and
 * typing go to the controller, and its signal brings the new state back through render(), so the
 * widgets keep no permission state of their own. The controller is held by QPointer and may be
 * null, in which case render() does nothing and the buttons have no effect.
 */
#include "presentation/pages/system/user_permissions/user_permissions_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/permission_catalogue_model.h"
#include "presentation/pages/system/common/permission_catalogue_view.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Trimming serves the test alone: a text of spaces becomes a dash, while other text comes back
// unchanged, outer spaces included.
QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("\u2014") : text;
}
} // namespace

UserPermissionsPage::UserPermissionsPage(UserPermissionsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("userPermissionsPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks below capture this QPointer by value, so one that fires after the controller
    // is destroyed finds null instead of a dangling pointer.
    const QPointer<UserPermissionsController> c = controller;

    // Who and the search.
    m_userName = new PlainLabel;
    m_userName->setObjectName(QStringLiteral("userPermissionsUserName"));
    m_userName->setWordWrap(true);
    QFont bold = m_userName->font();
    bold.setBold(true);
    m_userName->setFont(bold);
    m_userGroup = new PlainLabel;
    m_userGroup->setObjectName(QStringLiteral("userPermissionsUserGroup"));
    m_userGroup->setWordWrap(true);
    m_searchText = new TextController(this);
    SystemTextField::Options searchOptions;
    // Typing goes to the controller, whose changed signal runs render(); there the texts already
    // match, so the field is not written again.
    searchOptions.onChanged = [c](const QString &text) {
        if (c)
            c->setSearchText(text);
    };
    m_search = new SystemTextField(loc.sysUsPermissionName(), m_searchText, searchOptions);
    m_search->setObjectName(QStringLiteral("userPermissionsSearch"));
    m_search->lineEdit()->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::darkGrey),
                                    QLineEdit::LeadingPosition);
    auto *who = new OpsFormSection(loc.sysUserPermissions(), {m_userName, m_userGroup, m_search});

    // The whole catalogue.
    m_noRecords = new PlainLabel(loc.sysNoRecords());
    m_noRecords->setObjectName(QStringLiteral("userPermissionsNoRecords"));
    m_noRecords->setAlignment(Qt::AlignCenter);
    m_noRecords->hide();
    // The view needs the controller's model, so without a controller there is no view. Later uses
    // of m_catalogue test for that.
    m_catalogue = controller ? new PermissionCatalogueView(controller->catalogue()) : nullptr;
    QList<QWidget *> catalogueParts{m_noRecords};
    if (m_catalogue) {
        m_catalogue->setMinimumHeight(360);
        catalogueParts << m_catalogue;
    }
    auto *catalogue = new OpsFormSection(loc.sysUsAllGroupPermissions(), catalogueParts);

    auto *note = new PlainLabel(loc.sysUsChangesNextLogin());
    note->setObjectName(QStringLiteral("userPermissionsNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(AppColors::css(AppColors::mutedGrey)));

    // The personal grants and revocations, beside the catalogue.
    m_overrides = new QTreeWidget;
    LineTextDelegate::install(m_overrides);
    m_overrides->setObjectName(QStringLiteral("userPermissionsOverrides"));
    m_overrides->setColumnCount(2);
    m_overrides->setHeaderHidden(true);
    m_overrides->setRootIsDecorated(false);
    m_overrides->setSelectionMode(QAbstractItemView::NoSelection);
    m_overrides->setFocusPolicy(Qt::NoFocus);
    // The last column would otherwise take the spare width. With this off, the permission name in
    // column 0 stretches and the state in column 1 stays as wide as its text.
    m_overrides->header()->setStretchLastSection(false);
    m_overrides->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_overrides->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_overrides->setMinimumHeight(160);
    m_noOverrides = new PlainLabel(loc.sysUsNoOverrides());
    m_noOverrides->setObjectName(QStringLiteral("userPermissionsNoOverrides"));
    m_noOverrides->setWordWrap(true);
    auto *overrides = new OpsFormSection(loc.sysUsExtraOrRevoked(), {m_noOverrides, m_overrides});
    // The section's title label is looked up by object name so that render() can add the count.
    // findChild() gives null if there is no such label, which is why render() tests it.
    m_overridesTitle = overrides->findChild<QLabel *>(QStringLiteral("sectionTitle"));

    // buildActions() creates the toolbar buttons during this call, so their members are null
    // before it.
    m_shell = new OpsFormShell({who, catalogue, note}, buildActions());
    m_shell->setSidePanel(overrides);
    // The frame is put together from the inside out: the shell goes into the state stack, and the
    // stack into the scaffold.
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));
    m_scaffold = systemContentFrame(this, loc.sysUserPermissions(), m_stack, m_shell, systemReload(controller));

    // With this page as the receiver, Qt drops the connection when either side is destroyed.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &UserPermissionsPage::render);
    // Must come after the widgets are built, since render() uses them without null tests, apart
    // from m_catalogue and m_overridesTitle. The direct call shows the present state without
    // waiting for a signal.
    render();
}

QWidget *UserPermissionsPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<UserPermissionsController> c = m_controller;
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        // save() returns a coroutine task and a click handler cannot await it, so the task is
        // handed to fireAndForget().
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("userPermissionsSave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // The busy state needs the controller as its signal source, so it is bound only if there is
    // one; the inner test covers a controller destroyed later.
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_grantAll = OpsFormShell::textButton(QStringLiteral("done_all"), loc.sysUsGrantAll(),
                                          QStringLiteral("userPermissionsGrantAll"));
    connect(m_grantAll, &QPushButton::clicked, this, [c] {
        if (c)
            c->grantAll();
    });
    m_revokeAll = OpsFormShell::outlinedButton(loc.sysUsRevokeAll(), QStringLiteral("remove_done"),
                                               QStringLiteral("userPermissionsRevokeAll"), AppColors::red);
    m_revokeAll->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    m_revokeAll->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    connect(m_revokeAll, &QPushButton::clicked, this, [c] {
        if (c)
            c->revokeAll();
    });
    m_reset = OpsFormShell::textButton(QStringLiteral("restart_alt"), loc.sysUsResetPermissions(),
                                       QStringLiteral("userPermissionsReset"));
    connect(m_reset, &QPushButton::clicked, this, [c] {
        // The confirmation question is asked inside resetToGroup(), so the click itself changes
        // nothing yet.
        if (c)
            fireAndForget(c->resetToGroup());
    });
    return OpsFormShell::actionRow({m_grantAll, m_revokeAll, m_reset, m_save});
}

bool UserPermissionsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

void UserPermissionsPage::render()
{
    UserPermissionsController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    m_stack->showState(c->loading(), c->loadFailed(), c->loadError());
    m_userName->setText(loc.sysUsUserName() + QStringLiteral(": ") + orDash(c->userFullName()));
    m_userGroup->setText(loc.sysUsUserGroup() + QStringLiteral(": ") + orDash(c->userGroupName()));
    // Written only when the texts differ, so that a render caused by typing does not set the field
    // again under the user's cursor.
    if (m_searchText->text() != c->searchText())
        m_searchText->setText(c->searchText());
    const bool empty = c->catalogue()->shownEmpty();
    // The message and the catalogue view take turns: exactly one of them is meant to show, decided
    // by the same flag.
    m_noRecords->setVisible(empty);
    if (m_catalogue)
        m_catalogue->setVisible(!empty);

    // Taken once per render, so the count in the title, the rows and the empty message agree. It
    // covers the whole catalogue, so a search does not shorten this list.
    const QList<UserPermissionsController::Override> overrides = c->overrides();
    // With three overrides the title ends in " (3)"; with none it still shows the zero.
    if (m_overridesTitle)
        m_overridesTitle->setText(loc.sysUsExtraOrRevoked() + QStringLiteral(" (") + wholeNumberText(overrides.size())
                                  + QLatin1Char(')'));
    // The list is rebuilt from nothing on each render. clear() deletes the old items, so no
    // pointer to an item may be kept between renders.
    m_overrides->clear();
    for (const UserPermissionsController::Override &change : overrides) {
        // Passing the tree as parent both appends the item and gives the tree ownership of it.
        auto *item = new QTreeWidgetItem(m_overrides);
        item->setText(0, PermissionCatalogueModel::label(change.row));
        const QRgb colour = change.revoked ? AppColors::red : AppColors::teal;
        item->setText(1, change.revoked ? loc.sysUsRevoked() : loc.sysUsExtraGranted());
        item->setForeground(1, QColor::fromRgba(colour));
        QColor pale = QColor::fromRgba(colour);
        // An alpha of 28 out of 255 is about 11 percent, so the background is a faint tint of the
        // same colour as the text, which keeps its full strength.
        pale.setAlpha(28);
        item->setBackground(1, pale);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    m_overrides->setVisible(!overrides.isEmpty());
    m_noOverrides->setVisible(overrides.isEmpty());
    // Focus moves to the search field once, at the first render that finds the controller not
    // loading. Without the flag, each later tick or reload would pull the focus back there.
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_search->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
