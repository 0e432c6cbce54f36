/*
 * Shows the cheque books as cards and turns taps, card buttons and the add button into controller
 * calls. The controller's list model feeds both the cards model and the list area, while the
 * controller's changed signal drives render() for the busy state and the titles that depend on the
 * lookups. Creating and editing both end in runSheet(), which opens a sheet on a draft the
 * controller made. The callbacks hold the controller through a QPointer, so they do nothing once
 * it is gone.
 */
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_draft.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_sheet.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kChequeBooksResource = QStringLiteral("bankChecksList");

RecordCard chequeBookCard(const QVariantMap &row, const QString &title)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // A count that is missing or does not read shows as 0, so a card keeps the same lines for each
    // book.
    const auto count = [&row](const char *key) {
        return QString::number(systemInt(row.value(QLatin1String(key))).value_or(0));
    };
    RecordCard card;
    card.title = title;
    card.subtitle = systemPick(row, {QStringLiteral("name")});
    card.lines << RecordCardLine{loc.bkStartFrom(), systemStr(row.value(QStringLiteral("startFrom"))), true};
    card.lines << RecordCardLine{loc.bkPageCount(), count("pageCount"), true};
    card.lines << RecordCardLine{loc.bkIssuedCount(), count("finished"), true};
    // The difference is taken from the controller's helper and not worked out here, because it is
    // clamped: 25 pages with 30 finished gives 0, not -5.
    card.lines << RecordCardLine{loc.bkRemainingSheets(),
                                 QString::number(BankChecksListController::remainingSheets(row)), true};
    card.lines << RecordCardLine{loc.dcOpeningDate(), BankRegisters::displayDate(row.value(QStringLiteral("openDate"))),
                                 true};
    // The first value of each button is the id that the rowButton handler in the constructor
    // compares, so a new button needs a branch there as well.
    card.buttons << RecordCardButton{BankChecksListPage::editButton, QString(), QStringLiteral("edit"), true,
                                     CardTone::info, loc.bkEditCheckbook()};
    card.buttons << RecordCardButton{BankChecksListPage::finishButton, QString(), QStringLiteral("done_all"), true,
                                     CardTone::info, loc.bkMarkFinished()};
    card.buttons << RecordCardButton{BankChecksListPage::deleteButton, QString(), QStringLiteral("delete"), true,
                                     CardTone::negative, loc.bkDeleteVoucher()};
    return card;
}
} // namespace

BankChecksListPage::BankChecksListPage(BankChecksListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankChecksListPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BankChecksListController> c = controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);

    ServerListModel *rows = controller->list();
    // The title is worked out when a card is formatted, so cards made before the lookups arrive
    // need the reformat() in render(). Without a controller the title falls back to the row's own
    // names.
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        return chequeBookCard(row, c ? c->bankLabel(row) : systemPick(row, {QStringLiteral("name"), QStringLiteral("bankName")}));
    }, this);
    m_list = new RecordListArea(rows, m_cards, loc.emptyList(), body);
    m_list->setColumnHeadings(AppLocalizations::of().remChequeBook(), AppLocalizations::of().abName());
    m_list->setObjectName(QStringLiteral("bankChecksList"));
    // The empty body's action follows the add button: absent at level 2, inert at 1.
    const int level = PermissionGate::levelOf(kChequeBooksResource, QStringLiteral("create"));
    // Level 1 keeps the label but leaves the button disabled below; only level 0 enables it. The
    // button is fetched after the label is set, and may be null.
    m_list->setEmptyAction(level != 2 ? loc.bkCreateCheckbook() : QString());
    if (QPushButton *action = m_list->emptyActionButton())
        action->setEnabled(level == 0);
    column->addWidget(m_list, 1);
    connect(m_list, &RecordListArea::rowTapped, this, &BankChecksListPage::openEdit);
    connect(m_list, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        // The index comes from the view, so it is checked against the rows held now, which a
        // reload may have shortened.
        if (!c || row < 0 || row >= c->rows().size())
            return;
        // A copy, which the two writes also take by value: a reload can replace the rows while a
        // write is still waiting for the server.
        const QVariantMap record = c->rows().at(row);
        if (id == editButton)
            openEdit(row);
        else if (id == finishButton)
            fireAndForget(c->markFinished(record));
        else if (id == deleteButton)
            fireAndForget(c->deleteRow(record));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->search());
    });
    connect(m_list, &RecordListArea::emptyActionTriggered, this, [this] {
        // The level above was read once, when the page was built; this asks again at each click.
        if (BankChecksListController::canCreate())
            openCreate();
    });

    m_add = new QToolButton;
    m_add->setObjectName(QStringLiteral("bankChecksAdd"));
    m_add->setIcon(AppIcons::icon(QStringLiteral("add"), AppColors::white));
    m_add->setIconSize(QSize(22, 22));
    m_add->setAutoRaise(true);
    m_add->setToolTip(loc.bkCreateCheckbook());
    m_add->setAccessibleName(loc.bkCreateCheckbook());
    // The platform's "new" shortcut clicks the button, so it takes the same path as the mouse.
    m_add->setShortcut(QKeySequence::New);
    connect(m_add, &QToolButton::clicked, this, &BankChecksListPage::openCreate);
    m_addGate = new PermissionGate(kChequeBooksResource, QStringLiteral("create"), m_add);
    // The refresh lambda is itself a coroutine, and its capture lives in the lambda object, not in
    // the coroutine's frame. Reading c after the co_await would need that object to be still
    // alive.
    m_scaffold = new SystemPageScaffold(loc.homeBankChecksList(), body, {m_addGate},
                                        [c]() -> QCoro::Task<void> {
                                            if (c)
                                                co_await c->search();
                                        },
                                        this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    chainTabOrder(this);

    connect(controller, &PageController::changed, this, &BankChecksListPage::render);
    // Called once by hand, because a change signalled before the connection above would otherwise
    // not be shown.
    render();
}

void BankChecksListPage::render()
{
    BankChecksListController *c = m_controller;
    if (!c)
        return;
    m_list->setBusy(c->loading());
    // The titles read the lookups, which come with the bootstrap.
    const qsizetype lookups = c->bankAccounts().size() + c->localBanks().size();
    // The count starts at -1, so the first render reformats even with no lookups (0 against -1).
    // When 3 accounts and 2 banks arrive, 5 differs from 0 and the titles are made again; later
    // searches leave it at 5 and skip the work.
    if (lookups != m_lookupCount) {
        m_lookupCount = lookups;
        m_cards->reformat();
    }
}

void BankChecksListPage::openCreate()
{
    // The draft is made without an owner, as the sheet adopts it in its constructor.
    if (m_controller)
        fireAndForget(runSheet(m_controller->newDraft(nullptr)));
}

void BankChecksListPage::openEdit(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->rows().size())
        return;
    // A row whose id does not read gives no draft, and then no sheet opens.
    if (ChequeBookDraft *draft = m_controller->editDraft(m_controller->rows().at(row), nullptr))
        fireAndForget(runSheet(draft));
}

QCoro::Task<void> BankChecksListPage::runSheet(ChequeBookDraft *draft)
{
    // Nothing reads the page after the wait, so it may be destroyed while the sheet is open; code
    // added below the co_await would need a guard. No reload is needed here, since a successful
    // save already searches again.
    auto *sheet = new ChequeBookSheet(m_controller, draft, kitContextWindow());
    co_await TitledSheet::run(sheet);
}
