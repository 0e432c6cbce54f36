/*
 * Shows the accounts of one subsidiary as cards in a sheet, with a refresh button in its header.
 * The sheet creates its own controller as a child, puts a card model over the controller's list
 * and lets the list area display it. Retry, the button and F5 lead to the controller's load(),
 * while changed makes the cards format their rows again through cardFor().
 */
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_details_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/common/customer_page_parts.h"
#include "presentation/pages/customers/common/ledger_balances.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_details_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

CustomerSubsidiaryDetailsPage::CustomerSubsidiaryDetailsPage(qint64 subsidiaryId, const QString &name, QWidget *parent)
    : TitledSheet(name.isEmpty() ? AppLocalizations::of().clShowSubsidiary() : name, 0.9, parent)
    , m_controller(new CustomerSubsidiaryDetailsController(subsidiaryId, this))
{
    setObjectName(QStringLiteral("customerSubsidiaryDetails"));
    const AppLocalizations &t = AppLocalizations::of();
    // The controller's list serves both the card model and the area, so this page sets no loading
    // or error state itself.
    m_cards = new RecordCardsModel(m_controller->list(), [this](const QVariantMap &row) { return cardFor(row); }, this);
    m_area = new RecordListArea(m_controller->list(), m_cards, t.clEmpty());
    m_area->setColumnHeadings(AppLocalizations::of().abName(), AppLocalizations::of().cgCode());
    m_area->setObjectName(QStringLiteral("subsidiaryAccounts"));
    content()->addWidget(m_area, 1);
    connect(m_area, &RecordListArea::retryRequested, this, [this] { fireAndForget(m_controller->load()); });
    // The currencies name the lines: read again once they are in.
    connect(m_controller, &PageController::changed, m_cards, &RecordCardsModel::reformat);

    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("subsidiaryAccountsRefresh"));
    m_refresh->setIcon(AppIcons::icon(QStringLiteral("refresh")));
    m_refresh->setToolTip(t.sysRefresh());
    m_refresh->setAutoRaise(true);
    headerRow()->addWidget(m_refresh);
    connect(m_refresh, &QToolButton::clicked, this, [this] { fireAndForget(m_controller->load()); });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut clicks the button instead of loading directly, so both take the same path, and
    // a disabled button would also silence F5.
    connect(f5, &QShortcut::activated, m_refresh, &QToolButton::click);

    // Started here by hand, since the sheet makes its controller itself. It comes last so that the
    // models and connections exist before the first change is emitted.
    m_controller->onInit();
}

// Builds the card from the row and the loaded currencies, with one line per currency that has a
// balance, in the order of the currency list. Balances of -20 in A and 0 in B give a single line
// for A.
RecordCard CustomerSubsidiaryDetailsPage::cardFor(const QVariantMap &row) const
{
    RecordCard card;
    card.title = systemStr(row.value(QStringLiteral("name")));
    card.subtitle = systemStr(row.value(QStringLiteral("id")));
    card.subtitleLeftToRight = true;
    card.tappable = false;
    const QList<LedgerBalance> balances = LedgerBalances::read(row.value(QStringLiteral("currencySummaries")));
    for (const LookupItem &currency : m_controller->currencies()) {
        const double balance = LedgerBalances::balanceIn(balances, currency.id);
        // The text shows the size without a sign, so -20 is formatted as 20; the tone is picked
        // from the signed balance.
        if (balance != 0)
            card.lines.append(RecordCardLine{currency.label, moneyText(std::abs(balance)), true,
                                             customerAmountTone(balance)});
    }
    // An account without any line, whether its balances are zero or the currencies are not loaded
    // yet, gets one muted dash.
    if (card.lines.isEmpty())
        card.lines.append(RecordCardLine{AppLocalizations::of().homeCurrency(), QStringLiteral("\u2014"), false,
                                         CardTone::muted});
    return card;
}
