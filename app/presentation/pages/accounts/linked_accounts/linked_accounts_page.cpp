/*
 * Shows the linked-account groups as searchable cards and opens a sheet to add or edit one. The
 * search field writes to the controller's text controller, the controller answers with changed(),
 * and render() puts the filtered groups into m_shown, from which the cards are made. Taps and
 * button presses come back as row numbers of m_shown. Opening the editor first fills the
 * controller's draft, and the sheet then works on that same controller.
 */
#include "presentation/pages/accounts/linked_accounts/linked_accounts_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/linked_accounts/linked_group_sheet.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Set on the card's button in cardFor() and compared in the rowButton handler, so both must use
// this constant.
const QString kDeleteGroupButton = QStringLiteral("delete");
// Account lines on a card before the rest is summed up: a group of 6 shows 4 lines and then "+2".
constexpr int kMembersShown = 4;
} // namespace

LinkedAccountsPage::LinkedAccountsPage(LinkedAccountsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("linkedAccountsPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<LinkedAccountsController> c = controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(8);
    m_search = new SystemTextField(QString(), controller->searchCtrl());
    m_search->label()->hide();
    QLineEdit *line = m_search->lineEdit();
    line->setPlaceholderText(loc.search());
    line->setAccessibleName(loc.search());
    line->setClearButtonEnabled(true);
    line->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    // The groups shown: the loaded ones through the search.
    m_shown = new ServerListModel(this);
    m_cards = new RecordCardsModel(m_shown, &LinkedAccountsPage::cardFor, this);
    m_area = new RecordListArea(nullptr, m_cards, loc.abLinkedEmpty());
    m_area->setColumnHeadings(AppLocalizations::of().abName(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("linkedGroups"));
    m_area->attachSearchBox(line, {});
    // Rows are looked up in m_shown rather than in the controller's groups(), because a search
    // shifts the positions.
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        fireAndForget(openEditor(m_shown->rowAt(row)));
    });
    connect(m_area, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (m_controller && id == kDeleteGroupButton)
            fireAndForget(m_controller->deleteGroup(m_shown->rowAt(row)));
    });
    connect(m_area, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->load());
    });
    column->addWidget(m_area, 1);
    // Created with a count of 0; render() sets the real text and hides the chip while nothing is
    // listed.
    m_count = qobject_cast<QLabel *>(plCountChip(loc, 0));
    column->addWidget(m_count, 0, Qt::AlignLeading);
    column->addSpacing(8);

    m_add = new QToolButton;
    m_add->setObjectName(QStringLiteral("addLinkedGroup"));
    m_add->setIcon(AppIcons::icon(QStringLiteral("add"), AppColors::white));
    m_add->setIconSize(QSize(22, 22));
    m_add->setMinimumSize(40, 40);
    m_add->setToolTip(loc.abAddLinkedGroup());
    m_add->setAccessibleName(loc.abAddLinkedGroup());
    m_add->setAutoRaise(true);
    // The platform's usual key for a new document, so the editor can be opened without the mouse;
    // a shortcut works only while its button is visible and enabled.
    m_add->setShortcut(QKeySequence::New);
    connect(m_add, &QToolButton::clicked, this, [this] { fireAndForget(openEditor()); });
    // The add button is placed inside a gate for the create permission on linked accounts, and the
    // last argument is the scaffold's reload action.
    auto *scaffold = new SystemPageScaffold(loc.homeLinkedAccounts(), body,
                                            {new PermissionGate(QStringLiteral("linkedAccounts"),
                                                                QStringLiteral("create"), m_add)},
                                            [c]() -> QCoro::Task<void> {
                                                // The captured pointer is used only before the wait.
                                                // Captures live in the lambda object, not in the
                                                // coroutine's frame, so reading c after the wait
                                                // would need the lambda to be still alive.
                                                if (!c)
                                                    co_return;
                                                QCoro::Task<void> reload = c->load();
                                                co_await std::move(reload);
                                            });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    connect(controller, &PageController::changed, this, &LinkedAccountsPage::render);
    render();
    // Set last, when the field already has its place in the page, so that the user can type a
    // search straight away.
    line->setFocus();
}

// Builds a card from the group's map alone, without page state, so the model can call it for any
// row.
RecordCard LinkedAccountsPage::cardFor(const QVariantMap &group)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QList<QVariantMap> members = LinkedAccountsController::members(group);
    const std::optional<qint64> id = systemInt(group.value(QStringLiteral("id")));
    RecordCard card;
    card.title = systemStr(group.value(QStringLiteral("name")));
    // The count covers all members, not just those listed below. A group without an id still gets
    // the "#", with nothing after it.
    card.subtitle = labelledNumber(loc.sysCount(), members.size()) + itemSeparator() + QStringLiteral("#")
                    + (id ? wholeNumberText(*id) : QString());
    for (int i = 0; i < members.size() && i < kMembersShown; ++i) {
        const QVariantMap &member = members.at(i);
        RecordCardLine line;
        line.label = figureInLocaleDigits(systemStr(member.value(QStringLiteral("accountNumber"))));
        line.value = systemStr(member.value(QStringLiteral("detailName")));
        card.lines.append(line);
    }
    // Exactly 4 members give no extra line; from 5 on it shows how many were left out.
    if (members.size() > kMembersShown) {
        RecordCardLine more;
        more.label = QStringLiteral("+") + wholeNumberText(members.size() - kMembersShown);
        card.lines.append(more);
    }
    card.buttons.append(RecordCardButton{kDeleteGroupButton, loc.sysDelete(), QStringLiteral("delete"), true,
                                         CardTone::negative, loc.sysDelete()});
    return card;
}

// Takes the group to edit, or nothing for a new one. The optional is a copy, so a reload of the
// list cannot change it during the call.
QCoro::Task<void> LinkedAccountsPage::openEditor(std::optional<QVariantMap> group)
{
    // One sheet at a time: both sheets would share the controller's single draft, and a second
    // opening would overwrite what is being typed in the first.
    if (!m_controller || (m_editor && m_editor->isVisible()))
        co_return;
    if (group)
        m_controller->prepareEdit(*group);
    else
        m_controller->prepareNew();
    // Created after the draft is prepared, so the sheet starts with the right group's name and
    // members.
    auto *sheet = new LinkedGroupSheet(m_controller, kitContextWindow());
    m_editor = sheet;
    QCoro::Task<int> running = TitledSheet::run(sheet);
    co_await std::move(running);
}

void LinkedAccountsPage::render()
{
    const LinkedAccountsController *c = m_controller;
    if (!c)
        return;
    const QList<QVariantMap> shown = c->filtered();
    // changed() also fires for matters that leave the list alone, such as a write starting.
    // Comparing first avoids rebuilding the rows then.
    if (shown != m_shown->rows())
        m_shown->showRows(shown);
    // Uses all loaded groups, not the filtered ones, so a search without a match counts as empty
    // rather than as loading or failed.
    const bool none = c->groups().isEmpty();
    // With groups already loaded, a reload keeps the rows on screen instead of replacing them with
    // the loading state.
    const bool loadingBody = c->loading() && none;
    const bool errorBody = !loadingBody && !c->error().isEmpty() && none;
    if (loadingBody)
        m_area->showState(ServerListModel::State::loading);
    else if (errorBody)
        m_area->showState(ServerListModel::State::error, c->error());
    else
        m_area->showState(shown.isEmpty() ? ServerListModel::State::empty : ServerListModel::State::rows);
    // Hidden only while there is nothing to search in; with no match it stays, so that the user
    // can change the text.
    m_search->setVisible(!loadingBody && !errorBody);
    // Counts the groups after the search: with 3 of 10 matching, the chip shows 3.
    const int count = loadingBody || errorBody ? 0 : int(shown.size());
    m_count->setVisible(count > 0);
    m_count->setText(AppLocalizations::of().plRecordsCount(count));
}
