/*
 * Builds the bank accounts page once, in the constructor, and afterwards only switches what its
 * list shows. The rows live in the controller's model; a cards model turns each into a card, and
 * the list area draws the cards. Taps, card buttons, retry and refresh go back to the controller,
 * whose changed signal brings control to render. The handlers capture a QPointer to the controller
 * and test it, because the page does not own the controller and may outlive it.
 */
#include "presentation/pages/banks/banks_list/banks_list_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The same resource name that canCreate asks about, so the add button, the empty list's action and
// the click check follow one permission.
const QString kResource = QStringLiteral("createBankAccount");
const QString kDash = QStringLiteral("\u2014");

RecordCard accountCard(const BankAccountRow &row, const QString &currency)
{
    const AppLocalizations &loc = AppLocalizations::of();
    RecordCard card;
    // An empty name or branch shows a dash to keep the card's shape, while an empty account number
    // leaves its line out altogether.
    card.title = row.name.isEmpty() ? kDash : row.name;
    card.subtitle = row.branchName.isEmpty() ? kDash : row.branchName;
    card.chips << RecordCardChip{row.accountStatus ? loc.cgActive() : loc.cgInactive(),
                                 row.accountStatus ? CardTone::positive : CardTone::muted, {}, {}, false};
    card.chips << RecordCardChip{currency, CardTone::info, {}, {}, true};
    if (!row.accountNumber.isEmpty())
        card.lines << RecordCardLine{loc.bkAccountNumber(), ltrIsolate(row.accountNumber), true};
    // The ids "balance" and "statement" are matched as text in the rowButton handler of the page;
    // change them in both places, or the press does nothing.
    card.buttons << RecordCardButton{QStringLiteral("balance"), QString(), QStringLiteral("account_balance_wallet"),
                                     true, CardTone::info, loc.dcAccountBalance()};
    card.buttons << RecordCardButton{QStringLiteral("statement"), QString(), QStringLiteral("receipt"), true,
                                     CardTone::info, loc.dcDetails()};
    return card;
}
} // namespace

BanksListPage::BanksListPage(BanksListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("banksListPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BanksListController> c = controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);

    m_search = new SystemTextField(loc.bkSearchHint(), controller->searchField(), body);
    m_search->setObjectName(QStringLiteral("banksListSearch"));
    // A hint inside the box, no caption over it.
    m_search->label()->hide();
    m_search->lineEdit()->setPlaceholderText(loc.bkSearchHint());
    // With the caption hidden, the accessible name is what still tells a screen reader the purpose
    // of the box.
    m_search->lineEdit()->setAccessibleName(loc.bkSearchHint());
    m_search->lineEdit()->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey),
                                    QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    RowListModel<BankAccountRow> *rows = controller->shownRows();
    // The currency is looked up when a card is built, not stored in the row. That is why cards
    // built before the currencies arrive must be reformatted in render. Without a controller the
    // plain currency number is shown.
    m_cards = new RecordCardsModel(rows, [c, rows](int row) {
        const BankAccountRow account = rows->rowAt(row);
        return accountCard(account, c ? c->currencyLabel(account.currency) : QString::number(account.currency));
    }, this);
    m_list = new RecordListArea(nullptr, m_cards, loc.emptyList(), body);
    m_list->setColumnHeadings(AppLocalizations::of().rptBank(), AppLocalizations::of().sysBranch());
    m_list->setObjectName(QStringLiteral("banksList"));
    // Shown but inert at level 1, absent at level 2, as the add button.
    const int level = PermissionGate::levelOf(kResource, QStringLiteral("create"));
    m_list->setEmptyAction(level != 2 ? loc.homeCreateBank() : QString());
    // The button may be absent, as with the empty text given at level 2, so the pointer is tested
    // before it is enabled for level 0 only.
    if (QPushButton *action = m_list->emptyActionButton())
        action->setEnabled(level == 0);
    column->addWidget(m_list, 1);
    m_list->attachSearchBox(m_search->lineEdit(), [] {});
    connect(m_list, &RecordListArea::rowTapped, this, [c, rows](int row) {
        // The index is checked against the model as it is now, so a row number that no longer
        // exists is dropped rather than read.
        if (c && row >= 0 && row < rows->rowCount())
            c->openEdit(rows->rowAt(row));
    });
    connect(m_list, &RecordListArea::rowButton, this, [c, rows](int row, const QString &id) {
        if (!c || row < 0 || row >= rows->rowCount())
            return;
        if (id == QLatin1String("balance"))
            c->openBalance(rows->rowAt(row));
        else if (id == QLatin1String("statement"))
            c->openStatement(rows->rowAt(row));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->refreshList());
    });
    connect(m_list, &RecordListArea::emptyActionTriggered, this, [c] {
        // The permission is asked again at the click, because the level above was read only once,
        // when the page was built.
        if (c && BanksListController::canCreate())
            c->openCreate();
    });

    m_add = new QToolButton;
    m_add->setObjectName(QStringLiteral("banksListAdd"));
    m_add->setIcon(AppIcons::icon(QStringLiteral("add"), AppColors::white));
    m_add->setIconSize(QSize(22, 22));
    m_add->setAutoRaise(true);
    m_add->setToolTip(loc.homeCreateBank());
    m_add->setAccessibleName(loc.homeCreateBank());
    connect(m_add, &QToolButton::clicked, this, [c] {
        if (c)
            c->openCreate();
    });
    m_scaffold = new SystemPageScaffold(loc.banks(), body, {new PermissionGate(kResource, QStringLiteral("create"), m_add)},
                                        [c]() -> QCoro::Task<void> {
                                            if (c)
                                                co_await c->refreshList();
                                        },
                                        this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    chainTabOrder(this);
    m_search->lineEdit()->setFocus(Qt::OtherFocusReason);

    connect(controller, &PageController::changed, this, &BanksListPage::render);
    // The first drawing is done by hand, since the signal reports only changes that come after the
    // connection.
    render();
}

void BanksListPage::render()
{
    BanksListController *c = m_controller;
    if (!c)
        return;
    // Loading covers the bootstrap, and later a reload with no rows and no error. A reload over
    // visible rows keeps them on screen: with 5 rows and busy set, the last branch still shows
    // rows. Error is tested before the row count, so a failure is not taken for an empty list.
    if (c->loading() || (c->busy() && c->shownRows()->rowCount() == 0 && c->error().isEmpty()))
        m_list->showState(ServerListModel::State::loading);
    else if (!c->error().isEmpty())
        m_list->showState(ServerListModel::State::error, c->error());
    else
        m_list->showState(c->shownRows()->rowCount() > 0 ? ServerListModel::State::rows : ServerListModel::State::empty);
    // Currency labels arrive with the bootstrap.
    if (c->currencies().size() != m_currencyCount) {
        // Only the number of currencies is compared. It starts at 0, so the first non-empty list,
        // say 4 items, reformats the cards once, and later renders with 4 skip that work.
        m_currencyCount = c->currencies().size();
        m_cards->reformat();
    }
}
