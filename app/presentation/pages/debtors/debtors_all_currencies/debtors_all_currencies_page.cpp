/*
 * Builds the all-currencies report page and keeps it in step with its controller. User input goes
 * one way, from list taps, chips and filter fields into the controller; the controller's changed
 * signal comes back to render(), which refreshes the frame, the list state and, when needed, the
 * cards. The model asks cardAt() for each card, which reads the controller's current rows and
 * selection. The controller is held weakly, so callbacks check it before use.
 */
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/common/debtors_account_card.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/pages/debtors/common/debtors_row_actions.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kAllCurrenciesResource = QStringLiteral("allCurrenciesDebtorsAndCreditors");
} // namespace

DebtorsAllCurrenciesPage::DebtorsAllCurrenciesPage(DebtorsAllCurrenciesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DebtorsAllCurrenciesController *c = m_controller;
    // The model holds no cards of its own making: it calls back into cardAt() with a row number. A
    // page built without a controller passes a null source model.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->rowsModel()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.emptyList());
    m_area->setColumnHeadings(AppLocalizations::of().dcAccountName(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("debtorsAllCurrenciesList"));
    // The tap only changes the controller; the highlight appears when its changed signal reaches
    // render().
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_controller)
            m_controller->select(row);
    });
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });

    const auto onTap = [this](const QString &id) { runAction(id); };
    // Row actions and output chips share one handler, and runAction() tells them apart by id. The
    // OK pair is not requested, and runAction() has no branch for it.
    m_chips = debtorsActionChips(kAllCurrenciesResource, debtorsRowActions(false), onTap) + debtorsOutputChips(onTap);
    ReportFrame::Parts parts;
    parts.filters = [this] { return buildFilters(); };
    // The filter setters do not search by themselves, so this callback is what applies newly
    // chosen filters to the rows.
    parts.onShow = [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    };
    parts.content = m_area;
    for (ActionChip *chip : std::as_const(m_chips))
        parts.chips.append(chip);
    // The parts are moved away here, so callbacks, content and chips all have to be filled in
    // before this point.
    m_frame = new ReportFrame(std::move(parts));

    // The callback below can be called late, so it holds a guarded pointer and tests the page
    // before reaching through it to the controller. Nothing of the page is used after the wait.
    QPointer<DebtorsAllCurrenciesPage> self(this);
    m_scaffold = new SystemPageScaffold(t.homeDebtorsAllCurrencies(), m_frame, {}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->search();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (c)
        connect(c, &PageController::changed, this, &DebtorsAllCurrenciesPage::render);
    // The controller may have changed before the page was connected, so its present state is drawn
    // once without waiting for a signal.
    render();
}

// Searches by the object name given when the chip was made; an id without a chip gives null, which
// callers have to expect.
ActionChip *DebtorsAllCurrenciesPage::chip(const QString &id) const
{
    for (ActionChip *chip : m_chips) {
        if (chip->objectName() == QStringLiteral("debtorsChip_") + id)
            return chip;
    }
    return nullptr;
}

RecordCard DebtorsAllCurrenciesPage::cardAt(int row) const
{
    // The model may ask for a row that is already gone, or after the controller was destroyed; it
    // then gets an empty card and no out-of-range read.
    if (!m_controller || row < 0 || row >= m_controller->rows().size())
        return {};
    const DebtorsAccountRow &account = m_controller->rows().at(row);
    DebtorsAccountCardLook look;
    // The selected mark is worked out each time a card is made, which is why a change of selection
    // has to rebuild the cards.
    look.selected = m_controller->isSelected(account);
    look.showGroup = true;
    return debtorsAccountCard(account, m_controller->currencies(), look);
}

void DebtorsAllCurrenciesPage::runAction(const QString &id)
{
    DebtorsAllCurrenciesController *c = m_controller;
    if (!c)
        return;
    // The ids must match those in debtorsRowActions() and debtorsOutputChips(); an unknown one is
    // ignored. The three open methods check the selection themselves, while print and export need
    // none.
    if (id == QLatin1String("details"))
        c->openSelectedDetails();
    else if (id == QLatin1String("accountBalance"))
        c->openSelectedBalance();
    else if (id == QLatin1String("statement"))
        c->openSelectedStatement();
    else if (id == QLatin1String("print"))
        fireAndForget(c->printShare());
    else if (id == QLatin1String("export"))
        fireAndForget(c->exportExcel());
}

void DebtorsAllCurrenciesPage::render()
{
    if (!m_controller)
        return;
    const DebtorsAllCurrenciesController *c = m_controller;
    m_frame->render(c->loading(), c->searching(), c->filterSummary(), int(c->rows().size()));
    // The list area gets the error, the searching flag and whether rows exist together, since old
    // rows can still be present while a search runs.
    ReportFrame::showListState(m_area, c->error(), c->searching(), !c->rows().isEmpty());
    const std::optional<qint64> selected = c->selected() ? std::optional<qint64>(c->selected()->accountId)
                                                         : std::nullopt;
    // Selecting an account changes no row in the model, so the cards would keep their old
    // highlight without this. Moving from account 7 to 12 reformats them, while a keystroke in the
    // name filter also lands here but leaves the id equal and skips the work.
    if (selected != m_shownSelection) {
        m_shownSelection = selected;
        m_cards->reformat();
    }
}

QWidget *DebtorsAllCurrenciesPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    // The field callbacks copy this guarded pointer and not the page, so a filter panel that
    // outlives the controller does nothing when used.
    QPointer<DebtorsAllCurrenciesController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("debtorsAllCurrenciesFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    // Without a controller there are no values to bind, but the caller still gets a valid, empty
    // panel.
    if (!c)
        return body;
    // The values are the side codes themselves, with 2 standing for both; the last callback turns
    // each one into its label.
    auto *side = new SystemDropdown(t.sysBrAccountStatus(), c->side(), {0, 1, 2}, [c](const QVariant &v) {
        if (c && v.isValid())
            c->setSide(v.toInt());
    }, [](const QVariant &v) { return DebtorsAccountsController::sideLabel(AppLocalizations::of(), v.toInt()); });
    side->setObjectName(QStringLiteral("debtorsSideField"));
    // The field edits the controller's own text object, so the typed name outlives this panel and
    // is there when the panel is built again.
    auto *name = new SystemTextField(t.dcAccountName(), c->nameFilter());
    name->setObjectName(QStringLiteral("debtorsNameField"));
    auto *group = new LookupSelect(t.sysUsGroup(), c->groups(), c->groupId(),
                                   [c](std::optional<qint64> id) {
                                       // An empty choice is ignored, so the group chosen earlier
                                       // stays in force.
                                       if (c && id)
                                           c->setGroupId(id);
                                   },
                                   {.enabled = true, .allowClear = false});
    group->setObjectName(QStringLiteral("debtorsGroupField"));
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(side, 1);
    row->addWidget(name, 1);
    column->addLayout(row);
    auto *second = new QHBoxLayout();
    second->addWidget(group, 1);
    second->addStretch(1);
    column->addLayout(second);
    column->addStretch(1);
    // Comes last because it is given only the body, so the fields have to be in it by now.
    chainTabOrder(body);
    return body;
}
