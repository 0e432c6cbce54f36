/*
 * Shows the customer groups as searchable cards with a count below them, and opens the form for
 * adding or editing. Each changed signal of the controller runs render(), which puts the filtered
 * groups into m_shown; the cards model turns those rows into cards through cardFor(). Taps and
 * button presses come back as row numbers, are looked up in m_shown, and lead to openEditor() or
 * to the controller. New and existing groups go through the same openEditor(), which prepares the
 * controller before it builds the sheet.
 */
#include "presentation/pages/customers/customer_grouping/customer_grouping_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/common/customer_page_parts.h"
#include "presentation/pages/customers/customer_grouping/customer_group_editor_sheet.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Without a controller from the caller, plCtrl supplies one; the factory given to it leaves
// openCreate off, so a controller made that way does not ask for the form by itself.
CustomerGroupingPage::CustomerGroupingPage(CustomerGroupingController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller ? controller
                              : plCtrl<CustomerGroupingController>([] { return new CustomerGroupingController(); }))
{
    const AppLocalizations &t = AppLocalizations::of();
    CustomerGroupingController *c = m_controller;
    QPointer<CustomerGroupingPage> self(this);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(8);
    m_search = customerSearchField(t.cgGroupName(), c->searchField());
    m_search->setObjectName(QStringLiteral("groupSearch"));
    column->addWidget(m_search);

    // The groups shown: the loaded rows through the search.
    m_shown = new ServerListModel(this);
    m_cards = new RecordCardsModel(m_shown, &CustomerGroupingPage::cardFor, this);
    m_area = new RecordListArea(nullptr, m_cards, t.cgEmpty());
    m_area->setColumnHeadings(AppLocalizations::of().dcGroup(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("customerGroups"));
    m_area->attachSearchBox(m_search->lineEdit(), {});
    // The row number counts the shown cards, not the controller's rows. If the search leaves only
    // the third group, that group is row 0, so it has to be looked up in m_shown.
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        fireAndForget(openEditor(m_shown->rowAt(row)));
    });
    connect(m_area, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        // The id is the one cardFor() gives its delete button; the two strings have to stay the
        // same.
        if (m_controller && id == QLatin1String("delete"))
            fireAndForget(m_controller->deleteGroup(AppLocalizations::of(), m_shown->rowAt(row)));
    });
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->load());
    });
    column->addWidget(m_area, 1);
    m_countSlot = new QWidget;
    m_countColumn = new QVBoxLayout(m_countSlot);
    m_countColumn->setContentsMargins(0, 0, 0, 8);
    column->addWidget(m_countSlot);

    m_add = customerHeaderButton(QStringLiteral("add"), t.cgAddGroup(), QStringLiteral("addGroup"));
    m_add->setShortcut(QKeySequence::New);
    connect(m_add, &QToolButton::clicked, this, [this] { fireAndForget(openEditor()); });
    m_scaffold = new SystemPageScaffold(t.homeCustomerGrouping(), body,
                                        {new PermissionGate(CustomerGroupingController::resourceKey(), QStringLiteral("create"), m_add)},
                                        [self]() -> QCoro::Task<void> {
                                            if (self && self->m_controller)
                                                co_await self->m_controller->load();
                                        });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    connect(c, &PageController::changed, this, &CustomerGroupingPage::render);
    connect(c, &CustomerGroupingController::editorRequested, this, [this] { fireAndForget(openEditor()); });
    // Draws the state the controller already has, since the signal connected above only reports
    // later changes.
    render();
    m_search->lineEdit()->setFocus();
}

void CustomerGroupingPage::render()
{
    if (!m_controller)
        return;
    const CustomerGroupingController *c = m_controller;
    const QList<QVariantMap> shown = c->filtered();
    // changed() also fires for things that leave the list alone, such as the form's switch or a
    // save starting. Comparing first spares the list a refill in those cases.
    if (shown != m_shown->rows())
        m_shown->showRows(shown);
    // This looks at the loaded rows, not the filtered ones, so a search without a match still
    // counts as a loaded list. During a reload of five groups the old cards stay visible; if it
    // fails, load() has cleared the rows and the error takes their place.
    const bool noRows = c->rows().isEmpty();
    const bool loadingBody = c->loading() && noRows;
    const bool errorBody = !loadingBody && !c->error().isEmpty() && noRows;
    if (loadingBody)
        m_area->showState(ServerListModel::State::loading);
    else if (errorBody)
        m_area->showState(ServerListModel::State::error, c->error());
    else
        m_area->showState(ServerListModel::State::rows);
    // The search box stays visible when a search finds nothing, so the user can still change the
    // text.
    m_search->setVisible(!loadingBody && !errorBody);

    const int count = loadingBody || errorBody ? 0 : int(shown.size());
    clearCustomerLayout(m_countColumn);
    // The old chip has just been scheduled for deletion, so the pointer is cleared before it can
    // dangle; a count of 0 leaves it null.
    m_count = nullptr;
    m_countSlot->setVisible(count > 0);
    if (count > 0) {
        m_count = plCountChip(AppLocalizations::of(), count);
        m_countColumn->addWidget(m_count, 0, Qt::AlignLeading);
    }
}

RecordCard CustomerGroupingPage::cardFor(const QVariantMap &group)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.title = CustomerGroupingController::labelOf(group);
    card.subtitle = t.cgCode() + QStringLiteral(": ")
        + CalendarPrefs::localeDigits(QString::number(systemInt(group.value(QStringLiteral("id"))).value_or(0)));
    card.tappable = true;
    const bool active = CustomerGroupingController::activeOf(group);
    card.chips.append(RecordCardChip{active ? t.cgActive() : t.cgInactive(),
                                     active ? CardTone::positive : CardTone::muted});
    const double percentage = CustomerGroupingController::percentageOf(group);
    // Only a percentage of exactly 0 leaves out the line; a negative one such as -5 is shown.
    if (percentage != 0)
        card.lines.append(RecordCardLine{t.cgPercentage(), rateText(percentage) + QLatin1Char('%'), true,
                                         CardTone::neutral});
    // Behind its permission: hidden at level 2, inert at 1.
    const int level = PermissionGate::levelOf(CustomerGroupingController::resourceKey(), QStringLiteral("delete"));
    if (level != 2) {
        RecordCardButton remove{QStringLiteral("delete"), t.cgDeleteGroup(), QStringLiteral("delete"),
                                level != 1, CardTone::negative};
        card.buttons.append(remove);
    }
    return card;
}

QCoro::Task<void> CustomerGroupingPage::openEditor(std::optional<QVariantMap> group)
{
    // One form at a time.
    if (!m_controller || (m_editor && m_editor->isVisible()))
        co_return;
    // This has to come before the sheet is built, because its constructor reads the active flag
    // and the editing id from the controller.
    if (group)
        m_controller->prepareEdit(*group);
    else
        m_controller->prepareNew();
    auto *sheet = new CustomerGroupEditorSheet(m_controller, kitContextWindow());
    m_editor = sheet;
    QPointer<CustomerGroupingPage> self(this);
    co_await TitledSheet::run(sheet);
    // The page may be gone once the sheet has closed. The comparison makes sure this call clears
    // only its own sheet and not one opened later.
    if (self && self->m_editor == sheet)
        self->m_editor = nullptr;
}
