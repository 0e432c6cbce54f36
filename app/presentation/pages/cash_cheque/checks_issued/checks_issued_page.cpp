/*
 * Builds the issued cheques screen once and afterwards redraws only the totals; the rows reach the
 * list through the controller's own model. The filter fields, refresh, retry and header buttons
 * are wired with callbacks that hold a guarded pointer to the controller and do nothing once it is
 * gone. A tapped row runs a chain of waits: the action sheet first, then either the history sheet,
 * which the page shows itself, or the controller's runAction().
 */
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_history_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/theme/app_colors.h"
#include "presentation/shared/money/totals_chip.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/bottom_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Auto-raise leaves the button without a frame until the pointer is over it. The caller adds the
// tooltip, click or menu.
QToolButton *issuedHeaderButton(const QString &objectName, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

// build() must come first, since render() uses the balances box it creates. The closing render()
// shows totals the controller already holds, for which no further signal need come. With a null
// controller the page is still built, but stays empty.
ChecksIssuedPage::ChecksIssuedPage(ChecksIssuedController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("checksIssuedPage"));
    build();
    if (m_controller)
        connect(m_controller, &ChecksIssuedController::changed, this, &ChecksIssuedPage::render);
    render();
}

void ChecksIssuedPage::build()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QPointer<ChecksIssuedController> c = m_controller;

    m_balancesBox = new QWidget;
    m_balancesBox->setObjectName(QStringLiteral("checksIssuedBalances"));
    // Fixed left to right, so the chips keep their order in a right-to-left language too.
    m_balancesBox->setLayoutDirection(Qt::LeftToRight);
    new FlowLayout(8, 8, m_balancesBox);
    m_balancesBox->layout()->setContentsMargins(0, 0, 0, 0);
    // Hidden here because renderBalances() returns early while the totals are still empty and so
    // would not hide the box itself.
    m_balancesBox->hide();

    // Without a controller an empty model owned by the page stands in, so the list and its cards
    // have a source in both cases.
    ServerListModel *rows = c ? c->list() : new ServerListModel(this);
    auto *cards = new RecordCardsModel(rows, [rows](int row) {
        const QVariantMap data = rows->rowAt(row);
        RecordCard card;
        card.title = ChecksIssuedController::cardTitle(data);
        // Number, amount and symbol keep this order even when the interface runs right to left.
        card.titleLeftToRight = true;
        card.subtitle = ChecksIssuedController::cardSubtitle(data);
        card.chips << RecordCardChip{CashChequeScope::payPassStatusLabel(AppLocalizations::of(),
                                                                         ChecksIssuedController::passStatusOf(data)),
                                     CardTone::info, {}, {}, false};
        return card;
    }, this);
    m_list = new RecordListArea(rows, cards, loc.emptyList());
    m_list->setColumnHeadings(AppLocalizations::of().bkCheque(), AppLocalizations::of().homeAccount());
    m_list->setObjectName(QStringLiteral("checksIssuedList"));
    // The slot cannot wait, so the coroutine is started and left to run by itself.
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) { fireAndForget(openActions(row)); });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->search());
    });

    RegisterFrame::Parts parts;
    parts.summary = [c] { return c ? c->filterSummary() : QString(); };
    parts.filters = [this] { return buildFilterFields(); };
    parts.sheetHeight = 0.9;
    parts.display = m_balancesBox;
    parts.listArea = m_list;
    parts.actionBar = false;
    m_frame = new RegisterFrame(c, std::move(parts));

    QList<QWidget *> actions;
    // The right is read once, while the page is built. Without it m_add stays null, so users of
    // addButton() must check it.
    if (permissionAllows(QStringLiteral("checksIssued"), QStringLiteral("newCheck"))) {
        m_add = issuedHeaderButton(QStringLiteral("checksIssuedAdd"), QStringLiteral("add"), this);
        m_add->setToolTip(loc.ccNewPayCheque());
        connect(m_add, &QToolButton::clicked, this, [c] {
            if (c)
                c->openNewCheque();
        });
        actions << m_add;
    }
    m_export = issuedHeaderButton(QStringLiteral("checksIssuedExport"), QStringLiteral("download"), this);
    addRegisterExportMenu(m_export, c, loc.dcExportExcel(), loc.dcExportPdf());
    actions << m_export;

    // The search is awaited rather than fired off, so the task given to the scaffold ends only
    // when the search has ended.
    m_scaffold = new SystemPageScaffold(loc.homeChecksIssued(), m_frame, actions, [c]() -> QCoro::Task<void> {
        if (c)
            co_await c->search();
    }, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

// Makes a new set of fields on each call, starting from the controller's present values, and each
// change is written straight back through its setters. That way a later call shows the filters in
// force without any state kept in the widgets. It reads m_frame, so it must not be called before
// build() has stored the frame there. Without a controller the result is an empty widget.
QWidget *ChecksIssuedPage::buildFilterFields()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QPointer<ChecksIssuedController> c = m_controller;
    auto *fields = new QWidget;
    if (!c)
        return fields;
    auto *column = new QVBoxLayout(fields);
    column->setSpacing(10);
    // This field needs no change callback: it edits the controller's own text controller, so the
    // typed text outlives the field.
    auto *number = new SystemTextField(loc.homeChequeNumber(), c->chequeNumberController(),
                                       SystemTextField::Options::code(), fields);
    number->setObjectName(QStringLiteral("checksIssuedChequeNumber"));
    column->addWidget(number);
    column->addWidget(new SystemDateField(loc.dcFromDate(), c->fromDate(), [c](const QString &d) {
        if (c)
            c->setFromDate(d);
    }, true, fields));
    column->addWidget(new SystemDateField(loc.dcToDate(), c->toDate(), [c](const QString &d) {
        if (c)
            c->setToDate(d);
    }, true, fields));
    column->addWidget(ccLookupSelect(loc.homeDebitAccount(), c->debitAid(), c->accounts(), [c](std::optional<qint64> id) {
        if (c)
            c->setDebitAid(id);
    }));
    column->addWidget(ccLookupSelect(loc.homeCurrency(), c->cry(), c->currencies(), [c](std::optional<qint64> id) {
        if (c)
            c->setCry(id);
    }));
    column->addWidget(ccLookupSelect(loc.ccSelectChequeBook(), c->chequeBookId(), c->chequeBooks(),
                                     [c](std::optional<qint64> id) {
                                         if (c)
                                             c->setChequeBookId(id);
                                     }));
    // The invalid variant means no filter and is shown as "All". Since 0 is a real status, the
    // callbacks test whether the value is valid, not whether it is zero: choosing 0 filters by
    // status 0, choosing the first entry resets the filter.
    const QVariantList statuses{QVariant(), 0, 1, 2, 3};
    auto *status = new SystemDropdown(
        loc.ccPassStatus(), c->passStatus() ? QVariant(int(*c->passStatus())) : QVariant(), statuses,
        [c](const QVariant &v) {
            if (c)
                c->setPassStatus(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt);
        },
        [](const QVariant &v) {
            const AppLocalizations &l = AppLocalizations::of();
            return v.isValid() ? CashChequeScope::payPassStatusLabel(l, v.toLongLong()) : l.ccAll();
        },
        fields);
    status->setObjectName(QStringLiteral("checksIssuedPassStatus"));
    column->addWidget(status);
    column->addWidget(new SystemDateField(loc.ccDueBefore(), c->passDateBefore(), [c](const QString &d) {
        if (c)
            c->setPassDateBefore(d);
    }, true, fields));

    QPointer<FilterToolbar> bar = m_frame->toolbar();
    // The sheet is looked up at the click, not while the fields are being built, and both the
    // toolbar and its sheet may be missing by then.
    const auto closeSheet = [bar] {
        if (bar && bar->sheet())
            bar->sheet()->close();
    };
    // The sheet closes before the controller is checked, so the button closes it in any case. The
    // search is started explicitly because changing filters does not search.
    auto *dueToday = new CustomButton(ButtonType::greenOutline, loc.ccDueToday(), [c, closeSheet] {
        closeSheet();
        if (!c)
            return;
        c->setDueToday();
        fireAndForget(c->search());
    });
    dueToday->setObjectName(QStringLiteral("checksIssuedDueToday"));
    column->addWidget(dueToday);
    auto *clear = new CustomButton(ButtonType::redOutline, loc.ccClearFilters(), [c, closeSheet] {
        closeSheet();
        if (!c)
            return;
        c->clearFilters();
        fireAndForget(c->search());
    });
    clear->setObjectName(QStringLiteral("checksIssuedClearFilters"));
    column->addWidget(clear);
    column->addStretch(1);
    return fields;
}

FilterToolbar *ChecksIssuedPage::filterToolbar() const
{
    return m_frame->toolbar();
}

// Finds the chips by object name, so the name must match the one renderBalances() gives them;
// otherwise old chips would stay beside the new ones.
QList<QLabel *> ChecksIssuedPage::balanceChips() const
{
    return m_balancesBox->findChildren<QLabel *>(QStringLiteral("checksIssuedBalance"));
}

void ChecksIssuedPage::render()
{
    if (!m_controller)
        return;
    renderBalances();
}

void ChecksIssuedPage::renderBalances()
{
    const QList<QVariantMap> &balances = m_controller->balances();
    // The changed signal does not say what changed. Equal totals keep their chips, which avoids
    // rebuilding them for a change elsewhere.
    if (balances == m_shownBalances)
        return;
    m_shownBalances = balances;
    // Deleting a chip also takes it out of the layout, and doing it at once keeps balanceChips()
    // from finding old ones. The loop walks a separate list, so the deletions do not disturb it.
    for (QLabel *chip : balanceChips())
        delete chip;
    for (const QVariantMap &balance : balances) {
        auto *chip = new TotalsChip(AppColors::withOpacity(AppColors::primaryBlue, 0.10),
                                    AppColors::color(AppColors::primaryBlue), m_balancesBox);
        chip->setObjectName(QStringLiteral("checksIssuedBalance"));
        QFont bold = chip->font();
        bold.setWeight(QFont::DemiBold);
        chip->setFont(bold);
        chip->setFigure(ChecksIssuedController::balanceFigure(balance));
        m_balancesBox->layout()->addWidget(chip);
    }
    m_balancesBox->setVisible(!balances.isEmpty());
}

QCoro::Task<void> ChecksIssuedPage::openActions(int row)
{
    QPointer<ChecksIssuedController> c = m_controller;
    if (!c)
        co_return;
    // The row's data is copied before the wait, because a new search could put another cheque at
    // this index while the sheet is open.
    const QVariantMap data = c->list()->rowAt(row);
    const std::optional<QList<CcSheetAction>> actions = c->actionsFor(data);
    if (!actions)
        co_return;
    const QString header = c->actionsHeader(data);
    const QString noSubtitle;
    const std::optional<QString> chosen = co_await CcActionSheet::choose(header, noSubtitle, *actions);
    // Ends when the sheet was closed without a choice, or when the controller went away while it
    // was open.
    if (!chosen || !c)
        co_return;
    // The text must equal the id actionsFor() gives its history entry; any other id is left to the
    // controller.
    if (*chosen == QLatin1String("history"))
        co_await showHistory(data);
    else
        co_await c->runAction(data, *chosen);
}

// No answer means the row could not be asked about, and no sheet opens. A failed request is still
// an answer: the sheet opens and shows its message.
QCoro::Task<void> ChecksIssuedPage::showHistory(QVariantMap row)
{
    QPointer<ChecksIssuedController> c = m_controller;
    if (!c)
        co_return;
    const std::optional<ChecksIssuedController::HistoryAnswer> answer = co_await c->loadHistory(row);
    if (!answer)
        co_return;
    auto *sheet = new ChecksIssuedHistorySheet(*answer, kitContextWindow());
    co_await TitledSheet::run(sheet);
}
