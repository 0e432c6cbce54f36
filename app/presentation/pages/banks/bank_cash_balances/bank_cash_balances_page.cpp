/*
 * Builds the page for the bank and cash balances and keeps it in step with its controller. Taps,
 * the switch and the buttons call the controller, which answers with changed(); render() then
 * reads its whole state again. Rows pass through two models: the entries model holds headers and
 * accounts, and the cards model turns each entry into a card through balanceEntryCard. The
 * controller is held through guarded pointers, as it may go before the page does.
 */
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_model.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Without a controller the card still forms, showing the currency's id in place of its symbol.
RecordCard balanceEntryCard(const BankCashBalanceEntry &entry, const BankCashBalancesController *c)
{
    RecordCard card;
    if (entry.kind == BankCashBalanceEntry::Kind::header) {
        card.kind = RecordCard::Kind::header;
        card.title = entry.groupName;
        card.tappable = false;
        return card;
    }
    const AppLocalizations &loc = AppLocalizations::of();
    const BankCashBalanceDetail &detail = entry.detail;
    card.title = detail.name;
    // Follows the rule of openDetail(), which does nothing for id 0, so a card that leads nowhere
    // does not look tappable.
    card.tappable = detail.accountId != 0;
    for (const QPair<qint64, double> &pair : detail.balances) {
        const QString symbol = c ? c->currencySymbol(pair.first) : QString::number(pair.first);
        const QString amount = ltrIsolate(BankCashBalancesController::formatAmount(pair.second));
        // One table column for the balances: the currency goes into the cell.
        card.lines << RecordCardLine{symbol, amount, true, CardTone::neutral, loc.bankCashBalanceLabel(),
                                     symbol + QLatin1Char(' ') + amount};
    }
    // Keeps an account without currency entries from showing as a bare title.
    if (detail.balances.isEmpty())
        card.lines << RecordCardLine{loc.bankCashBalanceLabel(), QStringLiteral("\u2014"), true};
    // Empty for a base balance of 0, in which case the line is left out.
    const QString base = BankCashBalancesController::baseTotalText(detail.baseBalance);
    if (!base.isEmpty())
        card.lines << RecordCardLine{loc.dcBaseTotal(), ltrIsolate(base), true};
    return card;
}

// The button comes back without a parent; the constructor passes it on to the scaffold. It shows
// only an icon, so the tip also serves as its accessible name.
QToolButton *balancesAction(const QString &objectName, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}
} // namespace

BankCashBalancesPage::BankCashBalancesPage(BankCashBalancesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankCashBalancesPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas below capture this guarded copy and test it when they run, not when they are
    // connected.
    const QPointer<BankCashBalancesController> c = controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);

    m_hideZero = new SystemSwitchTile(loc.bkHideZero(), controller->hideZero(), [c](bool on) {
        if (c)
            c->setHideZero(on);
    }, body);
    m_hideZero->setObjectName(QStringLiteral("bankCashBalancesHideZero"));
    column->addWidget(m_hideZero);

    m_entries = new BankCashBalancesModel(this);
    BankCashBalancesModel *entries = m_entries;
    // Cards are made from the entry at the same row, so row numbers of the list, the cards and the
    // entries agree. The tap handler below relies on that.
    m_cards = new RecordCardsModel(entries, [entries, c](int row) {
        return balanceEntryCard(entries->rowAt(row), c);
    }, this);
    m_list = new RecordListArea(nullptr, m_cards, loc.emptyList(), body);
    m_list->setColumnHeadings(AppLocalizations::of().homeAccount(), AppLocalizations::of().dcDetails());
    m_list->setObjectName(QStringLiteral("bankCashBalancesList"));
    column->addWidget(m_list, 1);
    connect(m_list, &RecordListArea::rowTapped, this, [c, entries](int row) {
        // The row is checked against the present count, since the entries may have been replaced
        // since the list was drawn.
        if (!c || row < 0 || row >= entries->rowCount())
            return;
        // Held by value, so the detail stays valid even if the rows are rebuilt while the
        // statement opens.
        const BankCashBalanceEntry entry = entries->rowAt(row);
        if (entry.kind == BankCashBalanceEntry::Kind::account)
            c->openDetail(entry.detail);
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->load());
    });

    m_export = balancesAction(QStringLiteral("bankCashBalancesExport"), QStringLiteral("download"), loc.dcExportExcel());
    connect(m_export, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->exportExcel());
    });
    m_share = balancesAction(QStringLiteral("bankCashBalancesShare"), QStringLiteral("share"), loc.bkShareReport());
    connect(m_share, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->shareReport());
    });
    m_scaffold = new SystemPageScaffold(loc.homeBankCashBalances(), body, {m_export, m_share},
                                        [c]() -> QCoro::Task<void> {
                                            if (c)
                                                co_await c->load();
                                        },
                                        this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    chainTabOrder(this);

    // Connected before the first render() below, which picks up whatever state the controller
    // already has; later states arrive through the signal.
    connect(controller, &PageController::changed, this, &BankCashBalancesPage::render);
    render();
}

void BankCashBalancesPage::render()
{
    BankCashBalancesController *c = m_controller;
    if (!c)
        return;
    // Should the switch report this value back, setHideZero() finds it unchanged and stops there.
    m_hideZero->setValue(c->hideZero());
    m_entries->showGroups(c->visibleGroups());
    // Card texts contain currency symbols, which come from the controller's currencies and not
    // from the entries. When that list arrives the cards must be formatted again, even if the
    // entries are the same. The stored count starts at -1, so the first render always does this,
    // also with 0 currencies.
    if (c->currencies().size() != m_currencyCount) {
        m_currencyCount = c->currencies().size();
        m_cards->reformat();
    }
    // The order matters: loading hides an earlier result, an error comes before the row count, and
    // only a finished load without error may be called empty. With hide zero on, a report of
    // nothing but zero balances also counts as empty, because the entries hold the visible groups
    // only.
    if (c->loading())
        m_list->showState(ServerListModel::State::loading);
    else if (!c->error().isEmpty())
        m_list->showState(ServerListModel::State::error, c->error());
    else
        m_list->showState(m_entries->rowCount() > 0 ? ServerListModel::State::rows : ServerListModel::State::empty);
}
