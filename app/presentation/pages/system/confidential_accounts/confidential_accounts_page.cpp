/*
 * Shows the hidden accounts as a selectable list, with one of two panels above it: a picker that
 * adds an account, or an editor that ticks the users permitted to see one. User actions go to the
 * controller, whose changed signal brings them back through render(); the controller holds the
 * selection, the search text and the ticks. render() runs on each change, so it compares with what
 * was last shown before rebuilding the user list or reformatting the cards. While it writes to the
 * search box and the user list their signals are blocked, so that drawing is not mistaken for
 * input.
 */
#include "presentation/pages/system/confidential_accounts/confidential_accounts_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/list_page/selectable_list.h"
#include "presentation/pages/system/common/list_page/system_list_toolbar.h"
#include "presentation/pages/system/common/list_page/system_list_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/shared/system_labels.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/app_icons.h"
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
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kHiddenResource = ConfidentialAccountsController::kResource;
// The item data role that holds a user's id, read back when a box is ticked and when the ticks are
// drawn.
constexpr int kHiddenUserIdRole = Qt::UserRole + 1;

// Puts an em dash where a card line would otherwise be blank.
QString hiddenDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Made without a parent; the layout it is added to gives it one.
QFrame *hiddenSectionCard(const QString &objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setProperty("kitCard", QStringLiteral("section"));
    return frame;
}
} // namespace

// All parts are built before the signal is connected, since render() uses them without null
// checks. Without a controller the page is still put together, but render() returns at once.
ConfidentialAccountsPage::ConfidentialAccountsPage(ConfidentialAccountsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("confidentialAccountsPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    QWidget *toolbar = buildToolbar();
    auto *sections = new QWidget;
    auto *sectionsColumn = new QVBoxLayout(sections);
    sectionsColumn->setContentsMargins(12, 0, 12, 8);
    sectionsColumn->setSpacing(0);
    sectionsColumn->addWidget(buildAddSection());
    sectionsColumn->addWidget(buildEditor());
    const SystemListFrame frame = systemListFrame(this, loc.sysConfidentialAccounts(), controller, toolbar, sections,
                                                  buildList(), {sections});
    m_stack = frame.stack;
    m_scaffold = frame.scaffold;

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &ConfidentialAccountsPage::render);
    render();
}

// Both buttons act on the selected row. When none is selected they stay clickable, and the
// controller answers by asking for a selection.
QWidget *ConfidentialAccountsPage::buildToolbar()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ConfidentialAccountsController> c = m_controller;
    // A table row shows no icons: the selected row's actions stand here.
    m_usersAction = OpsFormShell::outlinedButton(loc.sysCaUsers(), QStringLiteral("manage_accounts"),
                                                 QStringLiteral("confidentialAccountsUsersAction"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_usersAction, FrameShortcuts::Action::edit);
    connect(m_usersAction, &QPushButton::clicked, this, [c] {
        if (c)
            c->editUsersOfSelected();
    });
    m_deleteAction = OpsFormShell::outlinedButton(loc.sysCaDeleteFromList(), QStringLiteral("delete_outline"),
                                                  QStringLiteral("confidentialAccountsDeleteAction"), AppColors::red);
    FrameShortcuts::tag(m_deleteAction, FrameShortcuts::Action::remove);
    connect(m_deleteAction, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteSelected());
    });

    // The gates stand around the buttons, so the toolbar follows the delete and update permissions
    // separately.
    m_toolbar = new SystemListToolbar(QStringLiteral("confidentialAccounts"), loc.sysConfidentialAccounts(),
                                      {new PermissionGate(kHiddenResource, QStringLiteral("delete"), m_deleteAction),
                                       new PermissionGate(kHiddenResource, QStringLiteral("update"), m_usersAction)});
    return m_toolbar;
}

// Valid once buildToolbar() has run, which the constructor does first.
QLabel *ConfidentialAccountsPage::countLabel() const
{
    return m_toolbar->countLabel();
}

QWidget *ConfidentialAccountsPage::buildAddSection()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ConfidentialAccountsController> c = m_controller;
    // Starts with no items; render() supplies the ids. The control deals in ids alone and asks the
    // controller for the text of one, so an id whose account is not loaded shows as a number such
    // as "#42".
    m_account = new SystemSearchSelect(
        loc.sysCaAccountName(), QVariant(), {},
        [c](const QVariant &id) { return c ? c->accountPickerLabel(id.toLongLong()) : QString(); },
        [c](const std::optional<QVariant> &choice) {
            // A cleared choice becomes an empty id, which addAccount() later refuses with a
            // message.
            if (c)
                c->pickAccount(choice ? systemInt(*choice) : std::nullopt);
        });
    m_account->setObjectName(QStringLiteral("confidentialAccountsAccount"));
    m_add = new CustomButton(ButtonType::greenFill, loc.sysCaAddAccount(), [c] {
        if (c)
            fireAndForget(c->addAccount());
    });
    m_add->setObjectName(QStringLiteral("confidentialAccountsAdd"));
    OpsFormShell::fitToToolbar(m_add);
    FrameShortcuts::tag(m_add->button(), FrameShortcuts::Action::save);
    // Ties the button to the controller's busy state, which covers any write and not just adding.
    // The callback checks the pointer again because the controller may be deleted first.
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });

    QFrame *frame = hiddenSectionCard(QStringLiteral("confidentialAccountsAddSection"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 6, 12, 8);
    row->setSpacing(12);
    row->addWidget(new SystemSectionHeader(loc.sysCaAddAccount()), 0, Qt::AlignBottom);
    row->addWidget(m_account, 1);
    row->addWidget(new PermissionGate(kHiddenResource, QStringLiteral("create"), m_add), 0, Qt::AlignBottom);
    m_addSection = frame;
    return frame;
}

// Builds the panel once and keeps it; opening and closing the editor just shows or hides it.
QWidget *ConfidentialAccountsPage::buildEditor()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ConfidentialAccountsController> c = m_controller;
    m_editorTitle = new SystemSectionHeader(QString());
    m_editorTitle->setObjectName(QStringLiteral("confidentialAccountsEditorTitle"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("confidentialAccountsUserSearch"));
    m_search->setPlaceholderText(loc.search());
    m_search->setAccessibleName(loc.search());
    m_search->setClearButtonEnabled(true);
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::slate700), QLineEdit::LeadingPosition);
    // Typing goes to the controller, which filters the users and emits changed(); renderEditor()
    // then fills the list anew.
    connect(m_search, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setUserSearch(text);
    });
    auto *usersLabel = new QLabel(loc.sysCaUsers());
    usersLabel->setProperty("kitText", QStringLiteral("fieldLabel"));
    QFont semibold = usersLabel->font();
    semibold.setWeight(QFont::DemiBold);
    usersLabel->setFont(semibold);
    m_userList = new QListWidget;
    LineTextDelegate::install(m_userList);
    m_userList->setObjectName(QStringLiteral("confidentialAccountsUsers"));
    m_userList->setMaximumHeight(280);
    m_userList->setUniformItemSizes(false);
    // A ticked or unticked box reaches the controller's working copy at once, but nothing is sent
    // until Save. Drawing changes items too, so renderEditor() blocks this signal while it works.
    connect(m_userList, &QListWidget::itemChanged, this, [c](QListWidgetItem *item) {
        if (c && item)
            c->toggleUser(item->data(kHiddenUserIdRole).toLongLong(), item->checkState() == Qt::Checked);
    });
    // Stands in for the list when it has no entries.
    m_noUsers = new QLabel(QStringLiteral("\u2014"));
    m_noUsers->setAlignment(Qt::AlignCenter);
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->saveUsers());
    });
    m_save->setObjectName(QStringLiteral("confidentialAccountsSave"));
    OpsFormShell::fitToToolbar(m_save);
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_cancel = OpsFormShell::outlinedButton(loc.cancel(), QStringLiteral("close"),
                                            QStringLiteral("confidentialAccountsCancel"), AppColors::primaryBlue);
    connect(m_cancel, &QPushButton::clicked, this, [c] {
        if (c)
            c->cancelEditUsers();
    });

    QFrame *frame = hiddenSectionCard(QStringLiteral("confidentialAccountsEditor"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 6, 12, 8);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(m_editorTitle, 1);
    head->addWidget(m_search, 1);
    column->addLayout(head);
    column->addWidget(usersLabel);
    column->addWidget(m_userList);
    column->addWidget(m_noUsers);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);
    // Hidden until render() sees that users are being edited.
    frame->hide();
    m_editor = frame;
    return frame;
}

QWidget *ConfidentialAccountsPage::buildList()
{
    const QPointer<ConfidentialAccountsController> c = m_controller;
    // Without a controller an empty model owned by the page takes its place, so that the list area
    // and the cards still have something to read.
    ServerListModel *rows = c ? c->rowsModel() : new ServerListModel(this);
    // Runs for a row whenever its card is formatted, so it reads the permissions and the selection
    // afresh. The card keeps the outcome until the next formatting, which is why render() calls
    // reformat() when the selection moves.
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        const std::optional<qint64> id = ConfidentialAccountsController::rowAccountId(row);
        RecordCard card;
        card.title = ConfidentialAccountsController::rowTitle(row);
        card.titleBold = true;
        const bool active = systemBool(row.value(QStringLiteral("status")));
        card.chips << (active ? RecordCardChip{l.sysBrActive(), CardTone::positive, QStringLiteral("check")}
                              : RecordCardChip{l.sysBrInactive(), CardTone::muted, QStringLiteral("pause")});
        card.lines = {
            {l.sysCaAccountGroup(), hiddenDash(systemStr(row.value(QStringLiteral("subsidiaryName"))))},
            {l.sysCaAccountNumber(), hiddenDash(systemStr(row.value(QStringLiteral("accountNumber")))), true},
            {l.sysCaPermittedUsers(), hiddenDash(ConfidentialAccountsController::usersLabel(row))},
        };
        // Level 0 gives a working button, level 2 leaves the button out, and another level shows
        // it disabled.
        const int update = PermissionGate::levelOf(kHiddenResource, QStringLiteral("update"));
        if (update != 2) {
            RecordCardButton users;
            users.id = ConfidentialAccountsPage::usersButton;
            users.icon = QStringLiteral("manage_accounts");
            users.tooltip = l.sysCaUsers();
            users.enabled = update == 0;
            card.buttons << users;
        }
        const int remove = PermissionGate::levelOf(kHiddenResource, QStringLiteral("delete"));
        if (remove != 2) {
            RecordCardButton drop;
            drop.id = ConfidentialAccountsPage::deleteButton;
            drop.icon = QStringLiteral("delete_outline");
            drop.tooltip = l.sysCaDeleteFromList();
            drop.tone = CardTone::negative;
            drop.enabled = remove == 0;
            card.buttons << drop;
        }
        // A row without an account id can't be selected, because the selection is kept as that id.
        card.tappable = id.has_value();
        card.selected = c && id && c->selectedRowId() == id;
        return card;
    }, this);
    m_rows = new RecordListArea(rows, m_cards, QStringLiteral("\u2014"));
    m_rows->setObjectName(QStringLiteral("confidentialAccountsList"));
    m_rows->setColumnHeadings(AppLocalizations::of().sysCaAccountName(), QString());
    connect(m_rows, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    // Pressing a row without an account id leaves the current selection as it is.
    const auto selectRow = [this, c](int row) {
        if (!c)
            return;
        if (const std::optional<qint64> id = ConfidentialAccountsController::rowAccountId(m_rows->rowAt(row)))
            c->selectRow(id);
    };
    selectRowOnPress(m_rows, this, selectRow);
    // Checks the permission level again at the press, since the card shows the level from when it
    // was formatted. The row data is fetched by position at that moment and passed on as a copy.
    connect(m_rows, &RecordListArea::rowButton, this, [this, c](int row, const QString &button) {
        if (!c)
            return;
        const QVariantMap item = m_rows->rowAt(row);
        if (button == usersButton && PermissionGate::levelOf(kHiddenResource, QStringLiteral("update")) == 0)
            c->editUsersFor(item);
        else if (button == deleteButton && PermissionGate::levelOf(kHiddenResource, QStringLiteral("delete")) == 0)
            fireAndForget(c->deleteRow(item));
    });
    return systemListHolder(m_rows);
}

bool ConfidentialAccountsPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Copies the controller's state into the widgets and is the sole place where the two upper panels
// are switched: the add panel and the editor are never shown together.
void ConfidentialAccountsPage::render()
{
    ConfidentialAccountsController *c = m_controller;
    if (!c)
        return;
    m_stack->showState(c->loading());
    m_deleteAction->setEnabled(!c->busy());
    m_account->setItems(c->accountIds());
    // Writes the controller's choice back, so the picker empties after a successful add has
    // cleared it.
    m_account->setValue(c->pickedAccountId() ? QVariant(*c->pickedAccountId()) : QVariant());
    m_toolbar->setCount(c->rows().size());
    m_addSection->setVisible(!c->editingUsers());
    m_editor->setVisible(c->editingUsers());
    renderEditor();
    // Reformats the cards only when the selected id differs from the one last drawn. Other
    // changes, such as a keystroke in the search, leave them alone.
    if (m_selectedShown != c->selectedRowId()) {
        m_selectedShown = c->selectedRowId();
        m_cards->reformat();
    }
}

// Called from render() after its null check and also while the editor is hidden, so the panel is
// up to date when it opens.
void ConfidentialAccountsPage::renderEditor()
{
    ConfidentialAccountsController *c = m_controller;
    // With no selected row the title ends in a dash instead of an account name.
    const std::optional<QVariantMap> row = c->selectedRow();
    m_editorTitle->setText(AppLocalizations::of().sysCaPermittedUsers() + QStringLiteral(" \u2014 ")
                           + (row ? ConfidentialAccountsController::rowTitle(*row) : QStringLiteral("\u2014")));
    // While the user types, the texts already agree and the box is left alone, since setText()
    // would move the cursor to the end. They differ when the controller has cleared the search, as
    // on opening, cancelling or reloading.
    if (m_search->text() != c->userSearch()) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(c->userSearch());
    }
    const QList<QVariantMap> users = c->filteredUsers();
    // The list is built again only when other users show; a tick changes its box alone.
    QString shown = QString::number(c->editingUsers()) + QChar(1) + c->userSearch() + QChar(1)
                    + QString::number(quintptr(c->users().constData())) + QChar(1)
                    + QString::number(c->users().size());
    // Without this, building an item would count as input: setting the flags of a new item reports
    // a change while its box is still unticked, and toggleUser() would take that user out of the
    // permitted ids.
    const QSignalBlocker quiet(m_userList);
    // The key joins the editing flag, the search text, and the address and length of the user
    // list. A tick alters none of these, so the items, and with them the scroll position, survive
    // it.
    if (shown != m_usersShown) {
        m_usersShown = shown;
        m_userList->clear();
        for (const QVariantMap &user : users) {
            const std::optional<qint64> id = ConfidentialAccountsController::userId(user);
            // A user without an id could be neither ticked nor saved.
            if (!id)
                continue;
            auto *item = new QListWidgetItem(m_userList);
            const QString login = systemStr(user.value(QStringLiteral("loginname")));
            // The login goes on a second line between Unicode isolate marks, which keep it left to
            // right inside right-to-left text. A user without a login gets the label alone.
            item->setText(login.isEmpty() ? systemUserLabel(user)
                                          : systemUserLabel(user) + QLatin1Char('\n') + QChar(0x2066) + login
                                                + QChar(0x2069));
            item->setData(kHiddenUserIdRole, *id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        }
    }
    // Runs on each call, even when the items were kept, so the boxes follow the controller's
    // permitted ids. A user hidden by the search keeps the tick there and shows it again when the
    // search is cleared.
    for (int i = 0; i < m_userList->count(); ++i) {
        QListWidgetItem *item = m_userList->item(i);
        const bool ticked = c->permittedUserIds().contains(item->data(kHiddenUserIdRole).toLongLong());
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Goes by the items and not by the filtered users, because users without an id were left out
    // above.
    m_userList->setVisible(m_userList->count() > 0);
    m_noUsers->setVisible(m_userList->count() == 0);
}
