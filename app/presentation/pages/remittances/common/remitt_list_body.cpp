/*
 * Builds the page of a remittance register: header buttons, filter sheet and a list of record
 * cards, all driven by one RemittListController. The rows stay in the controller's list model, and
 * a callback turns a row into a card through remittRecordCard. Taps, card buttons, retry and the
 * empty list's button go back to the controller as coroutines started with fireAndForget. The
 * controller is held by QPointer, so these handlers test it before use. Filter fields write their
 * values into the controller, whose next search reads them.
 */
#include "presentation/pages/remittances/common/remitt_list_body.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString remittCardDate(const QVariantMap &row)
{
    // The keys are tried in order, as registers name their date differently. Only the first ten
    // characters are kept, so "2024-05-17T09:30:00" is shown as the day 2024-05-17 in the user's
    // calendar; a row without a date gets a dash.
    const QString date = systemStr(systemFirstPresent(
        row, {QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("valueDate"), QStringLiteral("remittDate")}));
    if (date.isEmpty())
        return QStringLiteral("\u2014");
    return CalendarPrefs::displayApiDate(date.left(10));
}

// Takes the guarded pointer by value, so a refresh asked for after the controller is gone ends at
// once instead of searching.
QCoro::Task<void> remittRefresh(QPointer<RemittListController> controller)
{
    if (controller)
        co_await controller->search();
}

// The first key that reads as a number wins: a row with no amount, a saleAmount of 250 and a
// buyAmount of 240 gives 250. With none of the three the result is empty, not zero, and moneyText
// decides how that looks.
std::optional<double> remittCardAmount(const QVariantMap &row)
{
    for (const QString &key : {QStringLiteral("amount"), QStringLiteral("saleAmount"), QStringLiteral("buyAmount")}) {
        const QVariant value = systemNum(row.value(key));
        if (value.isValid())
            return value.toDouble();
    }
    return std::nullopt;
}
} // namespace

// Builds the whole card from one row, without changing the controller. The amount and currency
// form the title, voucher number and date the subtitle, then come the status chip, the three
// parties and the buttons the controller offers for this row.
RecordCard remittRecordCard(const RemittListController &controller, const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    // The symbol is preferred; cry is the fallback when crySymbol is empty, and with neither the
    // title is the bare amount.
    QString currency = systemStr(row.value(QStringLiteral("crySymbol")));
    if (currency.isEmpty())
        currency = systemStr(row.value(QStringLiteral("cry")));
    card.title = moneyText(remittCardAmount(row));
    if (!currency.isEmpty())
        card.title += QLatin1Char(' ') + currency;
    // Keeps the amount before its currency when the interface language runs right to left.
    card.titleLeftToRight = true;
    QStringList subtitle;
    // A row without any voucher id shows the date alone, so no lone "#" appears.
    if (const auto id = RemittListController::voucherIdOf(row))
        subtitle << QStringLiteral("#") + QString::number(*id);
    subtitle << remittCardDate(row);
    card.subtitle = subtitle.join(itemSeparator());
    RecordCardChip status;
    status.text = RemittScope::statusLabel(t, row);
    status.tone = RemittScope::statusTone(row);
    card.chips << status;
    card.lines << RecordCardLine{t.homeRemitter(), systemPick(row, {QStringLiteral("remitter"), QStringLiteral("remitterName")})}
               << RecordCardLine{t.homeBeneficiary(),
                                 systemPick(row, {QStringLiteral("beneficiary"), QStringLiteral("benefName"),
                                                  QStringLiteral("onAccountDetailName")})}
               << RecordCardLine{t.remAgent(), systemPick(row, {QStringLiteral("agentName"), QStringLiteral("agentDetailName"),
                                                                QStringLiteral("exchangeName")})};
    for (const RemittRowAction &action : controller.rowActions(row)) {
        // Level 0 gives a working button, 1 a disabled one, and 2 or more none at all. An action
        // that names no resource needs no permission and counts as 0. runRowAction checks the
        // level again when the button is pressed.
        const int level = action.resource.isEmpty() ? 0 : PermissionGate::levelOf(action.resource, action.action);
        if (level >= 2)
            continue;
        RecordCardButton button;
        button.id = action.id;
        button.text = action.text;
        button.enabled = level == 0;
        button.tone = action.danger ? CardTone::negative : CardTone::info;
        card.buttons << button;
    }
    return card;
}

RemittListBody::RemittListBody(RemittListBodyParams params, QWidget *parent)
    : QWidget(parent)
    , m_controller(params.controller)
    , m_params(std::move(params))
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListController *c = m_controller;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The order of this list is the order handed to the scaffold: the register's own actions, then
    // export, then create.
    QList<QWidget *> actions;
    if (m_params.toolbarActions)
        actions << m_params.toolbarActions(c);
    // Without an export endpoint no button is made and exportButton() stays null.
    if (c->exportEndpoint()) {
        m_export = registerHeaderButton(QStringLiteral("more_vert"), t.more(), QStringLiteral("remittExportMenu"));
        addRegisterExportMenu(m_export, c, t.remExportExcel(), t.remExportPdf());
        actions << m_export;
    }
    if (c->createRoute()) {
        QToolButton *add = registerHeaderButton(QStringLiteral("add"), m_params.createCaption, QStringLiteral("remittCreate"));
        connect(add, &QToolButton::clicked, this, [this] {
            if (m_controller)
                fireAndForget(m_controller->openCreate());
        });
        // The gate wraps the button and ties it to the register's create permission; createGate()
        // stays null where there is no create route.
        m_createGate = new PermissionGate(c->permissionKey(), QStringLiteral("create"), add);
        actions << m_createGate;
    }

    // The model asks by row number, so the row is looked up in the controller's list at that
    // moment. Once the controller is gone an empty card is returned.
    m_cards = new RecordCardsModel(c->list(), [this](int row) {
        return m_controller ? remittRecordCard(*m_controller, m_controller->list()->rowAt(row)) : RecordCard();
    }, this);
    m_list = new RecordListArea(c->list(), m_cards, t.emptyList());
    m_list->setColumnHeadings(AppLocalizations::of().homeAmount(), AppLocalizations::of().homeDate());
    // Offered under the same condition as the header's add button, since openCreate does nothing
    // without a route.
    if (c->createRoute())
        m_list->setEmptyAction(m_params.createCaption);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_controller)
            fireAndForget(m_controller->openRow(m_controller->list()->rowAt(row)));
    });
    // Only the button's id travels with the signal; the row is fetched anew, and runRowAction
    // decides whether that id is still allowed for it.
    connect(m_list, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (m_controller)
            fireAndForget(m_controller->runRowAction(id, m_controller->list()->rowAt(row)));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });
    connect(m_list, &RecordListArea::emptyActionTriggered, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->openCreate());
    });

    RegisterFrame::Parts parts;
    // Summary and filters are passed as functions, so the frame gets the controller's values as
    // they are when it asks, not those of construction time.
    parts.summary = [this] { return m_controller ? m_controller->filterSummary() : QString(); };
    parts.filters = [this] { return buildFilterSheet(); };
    parts.listArea = m_list;
    parts.actionBar = false;
    m_frame = new RegisterFrame(c, std::move(parts));

    // The refresh callback captures its own guarded pointer rather than this, so it depends on
    // neither the body nor the controller still being there.
    QPointer<RemittListController> guard(c);
    m_scaffold = new SystemPageScaffold(m_params.title, m_frame, actions, [guard] { return remittRefresh(guard); });
    layout->addWidget(m_scaffold);
}

FilterToolbar *RemittListBody::filterToolbar() const
{
    return m_frame->toolbar();
}

// Makes a new sheet on each call, filled from the controller's present values. The sheet has no
// parent, so the caller has to place it in a parent or delete it.
QWidget *RemittListBody::buildFilterSheet()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListController *c = m_controller;
    auto *sheet = new QWidget;
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // With the controller gone the sheet is still a valid widget, just without fields.
    if (!c)
        return sheet;
    if (c->usesDateRange()) {
        column->addWidget(new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &d) { c->setFromDate(d); }));
        column->addWidget(new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &d) { c->setToDate(d); }));
    }
    QVariantList agentIds;
    for (const LookupItem &agent : c->agents())
        agentIds << agent.id;
    // The label function below keeps its own copy of the agents, so it can name an id without
    // going back to the controller.
    const QList<LookupItem> agents = c->agents();
    SystemSearchSelect::Options clearable;
    clearable.allowClear = true;
    // The selector works on ids and asks for a label by id; an id not among the agents gets an
    // empty label. Clearing it hands over an empty optional, which removes the agent from the
    // search payload, while picking agent 7 stores 7.
    auto *agent = new SystemSearchSelect(
        t.remAgent(), c->agentAid() ? QVariant(*c->agentAid()) : QVariant(), agentIds,
        [agents](const QVariant &v) {
            const auto item = RemittScope::findLookup(agents, v.toLongLong());
            return item ? item->label : QString();
        },
        [c](const std::optional<QVariant> &v) { c->setAgentAid(v ? std::optional<qint64>(v->toLongLong()) : std::nullopt); },
        clearable);
    agent->setObjectName(QStringLiteral("remittAgentFilter"));
    column->addWidget(agent);
    // Registers whose search ignores these texts do not offer them.
    if (c->usesTextFilters()) {
        SystemTextField::Options number;
        number.keyboardType = SystemTextField::KeyboardType::number;
        number.textDirection = Qt::LeftToRight;
        column->addWidget(new SystemTextField(t.remDocNo(), c->docNoController(), number));
        column->addWidget(new SystemTextField(t.homeRemitter(), c->remitterController()));
        column->addWidget(new SystemTextField(t.homeBeneficiary(), c->beneficiaryController()));
        column->addWidget(new SystemTextField(t.remReference(), c->referenceController()));
    }
    if (m_params.extraFilters) {
        for (QWidget *field : m_params.extraFilters(c))
            column->addWidget(field);
    }
    // The stretch takes the spare height, which keeps the fields together at the top.
    column->addStretch(1);
    return sheet;
}
