/*
 * Assembles a cheque register screen from a controller and a spec: header buttons, total chips and
 * a list of row cards. The controller holds the data. Its changed signal leads to render(), which
 * redraws the totals and lets the subclass refresh its filter fields. User actions go the other
 * way, to the subclass for new vouchers and rows, or to the controller for searches. The filter
 * sheet runs as a coroutine whose outcome decides whether a search follows. The controller is held
 * weakly, so handlers check it before use.
 */
#include "presentation/pages/cash_cheque/common/cc_register_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"
#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/shared/money/totals_chip.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

CcRegisterPage::CcRegisterPage(CcChequeRegisterController *controller, CcRegisterPageSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_spec(std::move(spec))
{
    const AppLocalizations &loc = AppLocalizations::of();
    QList<QWidget *> actions;
    if (m_spec.canCreate) {
        m_new = registerHeaderButton(QStringLiteral("add"), m_spec.newTooltip, QStringLiteral("ccRegisterNew"), true);
        connect(m_new, &QToolButton::clicked, this, [this] { newVoucher(); });
        actions << m_new;
    }
    m_filter = registerHeaderButton(QStringLiteral("filter_list"), loc.dcFilters(), QStringLiteral("ccRegisterFilter"), true);
    connect(m_filter, &QToolButton::clicked, this, [this] { openFilterSheet(); });
    actions << m_filter;
    m_export = registerHeaderButton(QStringLiteral("file_download"), loc.ccExport(), QStringLiteral("ccRegisterExport"),
                                    true);
    m_exportMenu = addRegisterExportMenu(m_export, m_controller, loc.dcExportExcel(), loc.dcExportPdf());
    // The retry and refresh handlers capture this weak pointer, so they do nothing once the
    // controller is gone.
    QPointer<CcChequeRegisterController> guard(m_controller);
    actions << m_export;

    m_balancesBox = new QWidget;
    m_balancesBox->setObjectName(QStringLiteral("ccRegisterBalances"));
    new FlowLayout(8, 8, m_balancesBox);
    m_balancesBox->hide();

    m_cards = new RecordCardsModel(
        m_controller->rowsModel(),
        [this](int row) {
            // value() yields an empty map for a row out of range, so the spec's card function must
            // cope with one.
            return m_controller ? m_spec.card(m_controller->rows().value(row)) : RecordCard{};
        },
        this);
    m_list = new RecordListArea(m_controller->rowsModel(), m_cards, loc.emptyList());
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_controller && row >= 0 && row < m_controller->rows().size())
            openRow(m_controller->rows().at(row));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [guard] {
        if (guard)
            fireAndForget(guard->search());
    });

    // The filter sheet opens from the header.
    RegisterFrame::Parts parts;
    parts.display = m_balancesBox;
    parts.listArea = m_list;
    parts.actionBar = false;
    m_frame = new RegisterFrame(m_controller, std::move(parts));

    m_scaffold = new SystemPageScaffold(m_spec.title, m_frame, actions, [guard]() -> QCoro::Task<void> {
        if (guard)
            co_await guard->search();
    });
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_scaffold);

    // The signal covers later changes only, hence the direct call below. During this constructor
    // the virtual renderFilterFields() resolves to the empty base version, so a subclass's
    // override first runs on a later change.
    connect(m_controller, &CcChequeRegisterController::changed, this, &CcRegisterPage::render);
    render();
}

QList<QLabel *> CcRegisterPage::balanceChips() const
{
    // Only direct children count, so a label nested inside a chip is neither listed here nor
    // deleted by renderBalances().
    return m_balancesBox->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

bool CcRegisterPage::isShowingLoadingBody() const
{
    return m_frame->showsStartLoading();
}

void CcRegisterPage::render()
{
    if (!m_controller)
        return;
    renderBalances();
    renderFilterFields();
}

void CcRegisterPage::renderBalances()
{
    const QList<QVariantMap> &balances = m_controller->balances();
    // Chips are rebuilt only when the totals differ. Both lists start empty for a register without
    // totals, so the box then stays hidden as the constructor left it.
    if (balances == m_shownBalances)
        return;
    m_shownBalances = balances;
    // Deleted at once rather than later, so the old chips leave the layout before the new ones are
    // added and balanceChips() never returns both sets.
    for (QLabel *chip : balanceChips())
        delete chip;
    for (const QVariantMap &balance : balances) {
        auto *chip = new TotalsChip(AppColors::withOpacity(AppColors::primaryBlue, 0.1),
                                    AppColors::color(AppColors::primaryBlue), m_balancesBox);
        chip->setObjectName(QStringLiteral("ccBalanceChip"));
        chip->setLayoutDirection(Qt::LeftToRight);
        QFont bold = chip->font();
        bold.setBold(true);
        chip->setFont(bold);
        chip->setFigure(m_spec.balanceFigure(balance));
        m_balancesBox->layout()->addWidget(chip);
    }
    m_balancesBox->setVisible(!balances.isEmpty());
}

CcRegisterFilterSheet *CcRegisterPage::openFilterSheet()
{
    // At most one sheet is open. The weak pointer empties by itself when the sheet is destroyed,
    // and the next call then builds a new one.
    if (m_sheet)
        return m_sheet;
    // A page whose window is not visible cannot host the sheet, so the kit's context window takes
    // over.
    QWidget *host = window() && window()->isVisible() ? window() : kitContextWindow();
    auto *fields = new QWidget;
    auto *sheet = new CcRegisterFilterSheet(fields, host);
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // m_sheet is not set yet at this point, so an override of filterFields() must use the sheet it
    // is given and not filterSheet().
    column->addWidget(filterFields(sheet));
    column->addStretch(1);
    m_sheet = sheet;
    fireAndForget(runFilterSheet(sheet));
    return sheet;
}

// Waits for the sheet to close, then carries out its choice. The page, the sheet or the controller
// may be destroyed during the wait, so each is checked before anything is read.
QCoro::Task<void> CcRegisterPage::runFilterSheet(CcRegisterFilterSheet *sheet)
{
    QPointer<CcRegisterPage> self(this);
    QPointer<CcRegisterFilterSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    if (!self || !guard || !m_controller)
        co_return;
    const CcRegisterFilterSheet::Choice choice = guard->choice();
    QPointer<CcChequeRegisterController> controller = m_controller;
    switch (choice) {
    case CcRegisterFilterSheet::Choice::none:
        // Closed without a button: the edited values stay in the controller but no search runs.
        co_return;
    case CcRegisterFilterSheet::Choice::dueToday:
        controller->setDueToday();
        break;
    case CcRegisterFilterSheet::Choice::clearFilters:
        controller->clearFilters();
        break;
    case CcRegisterFilterSheet::Choice::show:
        // The fields have already written their values to the controller, so the search below is
        // all that is left to do.
        break;
    }
    co_await controller->search();
}
