/*
 * Builds a bank account picker above a list of cards and keeps both in step with the controller.
 * The list model reads the controller's entries directly, so new rows reach it without render();
 * render() refreshes the picker and reformats the cards when a different book is open. Taps and
 * card buttons go back to the controller with the book or leaf of that row. The widgets are built
 * once, before the first render(), and can also be built without a controller, in which case they
 * show empty models.
 */
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
using BookEntry = CheckbookStatusController::Entry;

// Turns one entry into its card. Only the open book carries an action button, and a leaf card
// carries none, since its actions are offered in a sheet after a tap.
RecordCard bookEntryCard(const BookEntry &entry, std::optional<qint64> expanded)
{
    RecordCard card;
    if (entry.kind == BookEntry::Kind::book) {
        card.title = systemStr(entry.book.value(QStringLiteral("name")));
        card.subtitle = CheckbookStatusController::bookSubtitle(entry.book);
        if (CheckbookStatusController::isFinished(entry.book))
            card.chips << RecordCardChip{AppLocalizations::of().ccBookFinished(), CardTone::info, {}, {}, false};
        const std::optional<qint64> id = CheckbookStatusController::bookId(entry.book);
        // A missing id must not match: it would equal an empty expanded value and give the card a
        // button while no book is open.
        if (id && id == expanded) {
            if (const std::optional<CcSheetAction> action = CheckbookStatusController::bookAction(entry.book))
                card.buttons << RecordCardButton{action->id, action->label, action->icon, true, CardTone::info, {}};
        }
        return card;
    }
    card.title = CheckbookStatusController::leafTitle(entry.leaf);
    card.subtitle = systemStr(entry.leaf.value(QStringLiteral("accountName")));
    card.chips << RecordCardChip{CheckbookStatusController::leafLabel(CheckbookStatusController::leafState(entry.leaf)),
                                 CardTone::info, {}, {}, false};
    return card;
}
} // namespace

CheckbookStatusPage::CheckbookStatusPage(CheckbookStatusController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("checkbookStatusPage"));
    build();
    if (m_controller)
        connect(m_controller, &CheckbookStatusController::changed, this, &CheckbookStatusPage::render);
    // Shows the state the controller already holds; the connection above covers later changes
    // only.
    render();
}

void CheckbookStatusPage::build()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks below capture this guarded copy, so each can tell that the controller is gone
    // and do nothing.
    QPointer<CheckbookStatusController> c = m_controller;

    m_account = new LookupSelect(loc.homeBankAccount(), [c](std::optional<qint64> id) {
        // A cleared selection is ignored, so the controller keeps its account and no search
        // without one is started from here.
        if (c && id)
            c->chooseBankAccount(id);
    });
    m_account->setObjectName(QStringLiteral("checkbookStatusAccount"));

    // Without a controller, empty models owned by the page stand in, so the rest of the layout
    // needs no special case.
    ServerListModel *state = c ? c->list() : new ServerListModel(this);
    auto *entries = c ? c->entries() : new RowListModel<BookEntry>(this);
    // The open book is looked up each time a card is formatted, not captured once. The same row
    // can therefore give a different card later, which is why render() has to ask for a reformat.
    m_cards = new RecordCardsModel(entries, [this, entries](int row) {
        return bookEntryCard(entries->rowAt(row), m_controller ? m_controller->expandedBookId() : std::nullopt);
    }, this);
    m_list = new RecordListArea(state, m_cards, loc.emptyList());
    m_list->setColumnHeadings(AppLocalizations::of().remChequeBook(), AppLocalizations::of().dcDetails());
    m_list->setObjectName(QStringLiteral("checkbookStatusList"));
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) { fireAndForget(tapRow(row)); });
    connect(m_list, &RecordListArea::rowButton, this, [this, entries](int row, const QString &id) {
        // The row index comes from the view and is checked against the current rows before it is
        // used.
        if (m_controller && row >= 0 && row < entries->rowCount())
            fireAndForget(m_controller->runBookAction(entries->rowAt(row).book, id));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->search());
    });

    // The bank account over the books; no filter sheet or exports.
    RegisterFrame::Parts parts;
    parts.display = m_account;
    parts.listArea = m_list;
    parts.actionBar = false;
    m_frame = new RegisterFrame(c, std::move(parts));

    QList<QWidget *> actions;
    if (CheckbookStatusController::canOpenBankChecks()) {
        m_bankChecks = new QToolButton(this);
        m_bankChecks->setObjectName(QStringLiteral("checkbookStatusBankChecks"));
        m_bankChecks->setIcon(AppIcons::icon(QStringLiteral("menu_book"), AppColors::white));
        m_bankChecks->setIconSize(QSize(22, 22));
        m_bankChecks->setAutoRaise(true);
        m_bankChecks->setToolTip(loc.homeBankChecksList());
        connect(m_bankChecks, &QToolButton::clicked, this, [c] {
            if (c)
                c->openBankChecks();
        });
        actions << m_bankChecks;
    }
    m_scaffold = new SystemPageScaffold(loc.homeCheckbookStatus(), m_frame, actions, [c]() -> QCoro::Task<void> {
        if (c)
            co_await c->search();
    }, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

void CheckbookStatusPage::render()
{
    if (!m_controller)
        return;
    CheckbookStatusController &c = *m_controller;
    m_account->setLookup(c.bankAccounts(), c.bankAid());
    // The open book's card shows its action; the others lose theirs.
    if (c.expandedBookId() != m_shownExpanded) {
        // Remembering the id last shown avoids a reformat on changed signals that leave the open
        // book as it was, such as the choice of another account.
        m_shownExpanded = c.expandedBookId();
        m_cards->reformat();
    }
}

QCoro::Task<void> CheckbookStatusPage::tapRow(int row)
{
    QPointer<CheckbookStatusController> c = m_controller;
    if (!c || row < 0 || row >= c->entries()->rowCount())
        co_return;
    // The entry is copied because the rows can be replaced while the action sheet is open; the
    // chosen action then still applies to the leaf that was tapped.
    const BookEntry entry = c->entries()->rowAt(row);
    switch (entry.kind) {
    case BookEntry::Kind::book:
        c->toggleBook(entry.book);
        break;
    case BookEntry::Kind::leaf: {
        const QString header = CheckbookStatusController::leafHeader(entry.leaf);
        const QString amount = CheckbookStatusController::leafAmount(entry.leaf);
        const QList<CcSheetAction> actions = CheckbookStatusController::leafActions(entry.leaf);
        const std::optional<QString> chosen = co_await CcActionSheet::choose(header, amount, actions);
        // An empty choice means that no action was picked. The controller is tested again because
        // it may have been destroyed while the sheet was open.
        if (chosen && c)
            co_await c->runLeafAction(entry.book, entry.leaf, *chosen);
        break;
    }
    }
}
