/*
 * Draws the page from the controller and sends the user's input back to it. Each change signal
 * leads to a render, which refreshes the dates, the switches, the currency chips and the grand
 * total from the controller's state. The list goes another way: the cards model wraps the
 * controller's entries and asks for the card of a row, which is built afresh from the group data
 * each time. The page keeps a few last shown values, so that costly steps run only when they
 * differ. Input handlers hold a guarded pointer, as the controller may be gone before the widgets
 * are.
 */
#include "presentation/pages/reports/balance_sheet/balance_sheet_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_model.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// An account's figure comes as a plain number, so this form has no mark for a figure left out. The
// number and the symbol are isolated as one run, which keeps their order in right-to-left text.
QString totalText(double total, const QString &symbol)
{
    return ltrIsolate(plMoney(total) + QLatin1Char(' ') + symbol);
}

// A sum's size, marked where it left a figure out.
QString totalText(const FigureTotal &total, const QString &symbol)
{
    return ltrIsolate(figureTotalText(total.magnitude()) + QLatin1Char(' ') + symbol);
}

// A balance per shown currency, each in a column of its own.
QList<RecordCardLine> currencyLines(const QList<LookupItem> &currencies,
                                    const std::function<double(qint64)> &balanceOf)
{
    // The callback is used only before this returns, so a caller may pass a lambda that captures
    // its own locals by reference.
    QList<RecordCardLine> lines;
    for (const LookupItem &currency : currencies) {
        const double balance = balanceOf(currency.id);
        lines << RecordCardLine{currency.label, ltrIsolate(plMoney(balance)), true, reportAmountTone(balance)};
    }
    return lines;
}

// The sums' counterpart of currencyLines. The text takes the sum's size and the tone takes its
// signed value, so a sum of -1200 is written by its size, 1200, and toned as -1200.
QList<RecordCardLine> currencyTotalLines(const QList<LookupItem> &currencies,
                                         const std::function<FigureTotal(qint64)> &totalOf)
{
    QList<RecordCardLine> lines;
    for (const LookupItem &currency : currencies) {
        const FigureTotal total = totalOf(currency.id);
        lines << RecordCardLine{currency.label, ltrIsolate(figureTotalText(total.magnitude())), true,
                                reportAmountTone(total.value())};
    }
    return lines;
}
} // namespace

BalanceSheetPage::BalanceSheetPage(BalanceSheetController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<BalanceSheetController> c(controller);
    const bool detailed = c && c->detailed();
    setObjectName(detailed ? QStringLiteral("detailedBalanceSheetPage") : QStringLiteral("balanceSheetPage"));
    // The cards model sits on the controller's own entries, so rows opened or closed there reach
    // the list without a step in this class. With no controller it has no source.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setColumnHeadings(t.homeAccount(), t.rptNumber());
    m_area->setObjectName(QStringLiteral("balanceSheetList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c.data()));
    connect(m_area, &RecordListArea::rowTapped, this, [c](int row) {
        // The row is checked against the entries as they are now, and the entry is then copied, so
        // the toggle may change the rows without touching what is read here.
        if (!c || row < 0 || row >= c->entries()->rowCount())
            return;
        const BalanceSheetEntry entry = c->entries()->rowAt(row);
        if (entry.kind == BalanceSheetEntry::Kind::header)
            c->toggleGroup(entry.group);
    });

    m_export = reportExportChip(c.data());

    ReportFrame::Parts parts;
    parts.content = m_area;
    // The toolbar must be built before the chips are listed: it also creates the switch and the
    // two expand buttons, which are still null until then.
    parts.above = {buildToolbar()};
    parts.chips = {m_export, m_showAll, m_expandAll, m_collapseAll};
    m_frame = new ReportFrame(std::move(parts));

    m_scaffold = reportScaffold(this, detailed ? t.homeDetailedBalanceSheet() : t.homeBalanceSheet(), m_frame,
                                reportReload(c.data()));
    chainTabOrder(this);
    if (c)
        connect(c, &PageController::changed, this, &BalanceSheetPage::render);
    // The first fill, since no change signal has come yet. It needs the frame, the toolbar and the
    // list in place, and does nothing without a controller.
    render();
}

// Returns the bar without a parent, for the frame to place. The show-all switch and the expand and
// collapse buttons are made here but not laid out in it; the constructor hands them to the frame
// as chips.
QWidget *BalanceSheetPage::buildToolbar()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<BalanceSheetController> c(m_controller);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("balanceSheetToolbar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // One row: the range with Show, then the target currency.
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    m_from = new SystemDateField(t.dcFromDate(), c ? c->fromDate() : QString(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    m_from->setObjectName(QStringLiteral("balanceSheetFromDate"));
    m_to = new SystemDateField(t.dcToDate(), c ? c->toDate() : QString(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    m_to->setObjectName(QStringLiteral("balanceSheetToDate"));
    // A click handler cannot await, so the load is started and left to run; its progress comes
    // back through the change signal and render.
    m_show = new ShowButton([c] {
        if (c)
            fireAndForget(c->load());
    }, false, ShowButton::Shape::compact);
    m_show->setObjectName(QStringLiteral("balanceSheetShow"));
    // The dates and the currency strip share the free width 2:2:3, so 700 pixels give about 200,
    // 200 and 300. Show has no stretch and keeps its own width, bottom aligned to stand level with
    // the fields.
    row->addWidget(m_from, 2);
    row->addWidget(m_to, 2);
    row->addWidget(m_show, 0, Qt::AlignBottom);

    auto *target = new QVBoxLayout();
    target->setSpacing(4);
    auto *caption = new PlainLabel(t.rptTargetCurrency());
    caption->setObjectName(QStringLiteral("balanceSheetTargetCaption"));
    target->addWidget(caption);
    m_targetScroll = new QScrollArea;
    m_targetScroll->setObjectName(QStringLiteral("balanceSheetTargetStrip"));
    m_targetScroll->setFrameShape(QFrame::NoFrame);
    // The strip must not resize its content: the bar gets a fixed size in rebuildTargets, and a
    // bar wider than the strip then scrolls instead of being squeezed.
    m_targetScroll->setWidgetResizable(false);
    m_targetScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_targetScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rule names the strip by its object name, so the transparent background is not inherited
    // by the chips inside. The two names must stay the same.
    m_targetScroll->setStyleSheet(QStringLiteral("QScrollArea#balanceSheetTargetStrip { background: transparent; }"));
    m_targetScroll->viewport()->setAutoFillBackground(false);
    // Its chips take the keys; the strip itself is no stop.
    m_targetScroll->setFocusPolicy(Qt::NoFocus);
    target->addWidget(m_targetScroll);
    row->addSpacing(12);
    row->addLayout(target, 3);
    column->addLayout(row);

    // The view's own switches stand with the actions.
    m_showAll = new SystemSwitchTile(t.rptShowAllCurrencies(), c && c->showAllCurrencies(), [c](bool on) {
        if (c)
            c->setShowAllCurrencies(on);
    });
    m_showAll->setObjectName(QStringLiteral("balanceSheetShowAll"));
    m_expandAll = new QPushButton(t.rptExpandAll());
    m_expandAll->setObjectName(QStringLiteral("balanceSheetExpandAll"));
    connect(m_expandAll, &QPushButton::clicked, this, [c] {
        if (c)
            c->expandAll();
    });
    m_collapseAll = new QPushButton(t.rptCollapseAll());
    m_collapseAll->setObjectName(QStringLiteral("balanceSheetCollapseAll"));
    connect(m_collapseAll, &QPushButton::clicked, this, [c] {
        if (c)
            c->collapseAll();
    });
    return bar;
}

// Replaces the whole currency bar with one made from the controller's present list. The controller
// must exist; render has checked that before calling.
void BalanceSheetPage::rebuildTargets()
{
    const BalanceSheetController *c = m_controller;
    // takeWidget gives up ownership, so the old bar has to be deleted here. On the first run it
    // returns null, which delete accepts. The member pointed to the same bar and is cleared with
    // it.
    delete m_targetScroll->takeWidget();
    m_targets = nullptr;
    QList<OpsChoiceBar::Option> options;
    for (const LookupItem &currency : c->currencies())
        options << OpsChoiceBar::Option{currency.label, currency.id};
    // The raw pointer serves only during this call. The chips' handler lives on with the bar, so
    // it takes a guarded one.
    const QPointer<BalanceSheetController> guard(m_controller);
    m_targets = new OpsChoiceBar(options, c->targetCurrencyId(), [guard](const QVariant &id) {
        if (guard)
            fireAndForget(guard->setTargetCurrency(id.toLongLong()));
    });
    m_targets->setObjectName(QStringLiteral("balanceSheetTargets"));
    // One line that scrolls sideways, however many currencies there are.
    int width = 0;
    // Each chip adds its preferred width plus 8: chips of 60, 70 and 80 make 68 + 78 + 88 = 234.
    for (QPushButton *chip : m_targets->chips())
        width += chip->sizeHint().width() + 8;
    // With no currencies the width is 0 and 1 is used in its place. A bar whose height does not
    // depend on its width reports no positive height here, and its size hint is taken.
    m_targets->setFixedSize(qMax(width, 1), m_targets->heightForWidth(qMax(width, 1)) > 0
                                                  ? m_targets->heightForWidth(qMax(width, 1))
                                                  : m_targets->sizeHint().height());
    m_targetScroll->setWidget(m_targets);
    // Room for the horizontal scroll bar is kept even while it is hidden, so the chips are not
    // covered when it appears and the row does not change height.
    m_targetScroll->setFixedHeight(m_targets->height() + m_targetScroll->horizontalScrollBar()->sizeHint().height());
    // The new chips are not in the tab chain made earlier, so it is made again.
    chainTabOrder(this);
}

// Builds the card from the entry's indices: the group first, then its ledger, then in the detailed
// sheet the subsidiary. A row out of range gives an empty card, and an index out of range gives an
// empty map, since value() falls back to a default.
RecordCard BalanceSheetPage::cardAt(int row) const
{
    RecordCard card;
    const BalanceSheetController *c = m_controller;
    if (!c || row < 0 || row >= c->entries()->rowCount())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const BalanceSheetEntry entry = c->entries()->rowAt(row);
    const QVariantMap group = c->groups().value(entry.group);
    const QString symbol = c->targetSymbol();
    const QList<LookupItem> currencies = c->filteredCurrencies();
    // Only a header takes presses; its case turns this on again.
    card.tappable = false;
    switch (entry.kind) {
    case BalanceSheetEntry::Kind::header: {
        const FigureTotal total = c->groupBaseTotal(group);
        card.kind = RecordCard::Kind::header;
        card.title = systemStr(group.value(QStringLiteral("groupName")));
        card.amount = totalText(total, symbol);
        card.amountTone = reportAmountTone(total.value());
        card.collapsed = !c->isExpanded(entry.group);
        card.tappable = true;
        break;
    }
    case BalanceSheetEntry::Kind::heading: {
        const QVariantMap ledger = BalanceSheetController::ledgersOf(group).value(entry.ledger);
        card.title = systemStr(ledger.value(QStringLiteral("ledgerName")));
        card.titleDot = CardTone::info;
        break;
    }
    case BalanceSheetEntry::Kind::account: {
        const QVariantMap ledger = BalanceSheetController::ledgersOf(group).value(entry.ledger);
        // In the plain sheet the ledger itself is the account. In the detailed one the subsidiary
        // takes its place, so the total and the currency lines below read from either in the same
        // way.
        QVariantMap account = ledger;
        if (c->detailed()) {
            account = BalanceSheetController::subsidiariesOf(ledger).value(entry.subsidiary);
            card.title = systemStr(account.value(QStringLiteral("subsidiaryName")));
            const QString id = systemStr(account.value(QStringLiteral("id")));
            // Without an id the subtitle stays empty, so the label does not stand alone.
            card.subtitle = id.isEmpty() ? QString() : t.rptNumber() + QStringLiteral(": ") + figureInLocaleDigits(id);
        } else {
            card.title = systemStr(ledger.value(QStringLiteral("ledgerName")));
            card.subtitle = systemStr(ledger.value(QStringLiteral("accountId")));
            card.subtitleLeftToRight = true;
        }
        const double total = BalanceSheetController::serverBaseTotal(account.value(QStringLiteral("baseTotal")));
        card.amount = totalText(total, symbol);
        card.amountTone = reportAmountTone(total);
        card.lines = currencyLines(currencies, [&account](qint64 id) {
            return BalanceSheetController::currencyBalance(account, id);
        });
        break;
    }
    case BalanceSheetEntry::Kind::footer: {
        // The same sum as in the group's header, here with the totals per currency below it.
        const FigureTotal total = c->groupBaseTotal(group);
        card.title = t.rptGroupTotal();
        card.titleDot = CardTone::info;
        card.amount = totalText(total, symbol);
        card.amountTone = reportAmountTone(total.value());
        card.lines = currencyTotalLines(currencies,
                                        [c, &group](qint64 id) { return c->groupCurrencyTotal(group, id); });
        break;
    }
    }
    return card;
}

// Brings every part in step with the controller. It runs on each change signal, so the rebuilding
// of chips, the reformatting of cards and the change of icon are each held behind a comparison
// with what was last shown.
void BalanceSheetPage::render()
{
    if (!m_controller)
        return;
    const BalanceSheetController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const bool any = !c->groups().isEmpty();
    // The count is of groups, not of accounts or listed lines.
    m_frame->render(c->starting(), c->loading(), QString(), t.plRecordsCount(int(c->groups().size())));
    m_from->setValue(c->fromDate());
    m_to->setValue(c->toDate());
    m_show->setLoading(c->loading());
    // The remembered count starts at -1, so the first render builds the bar even for an empty
    // list. Later a change in the number of currencies, say from 0 to 5, builds it again.
    if (m_targetsOf != int(c->currencies().size()) || !m_targets) {
        m_targetsOf = int(c->currencies().size());
        rebuildTargets();
    }
    // Comes after the rebuild, as it needs a bar; it also follows a target changed without one.
    m_targets->setSelected(c->targetCurrencyId());
    m_showAll->setValue(c->showAllCurrencies());
    m_expandAll->setEnabled(any);
    m_collapseAll->setEnabled(any);
    // Showing other currencies can leave the entries equal, so the model would have nothing to
    // report; the revision tells that the cards must be made again. It starts at -1 here and at 0
    // in the controller, so the first render always reformats.
    if (m_revision != c->revision()) {
        m_revision = c->revision();
        m_cards->reformat();
    }
    if (m_exportingShown != c->exporting()) {
        m_exportingShown = c->exporting();
        if (QAbstractButton *button = m_export->button())
            button->setIcon(AppIcons::icon(c->exporting() ? QStringLiteral("hourglass_empty") : QStringLiteral("download")));
    }
    QList<ReportTotalItem> totals;
    if (any) {
        const FigureTotal grand = c->grandTotal();
        totals << reportTotalItem(t.rptGrandTotal() + QStringLiteral(" (") + c->targetSymbol() + QLatin1Char(')'),
                                  grand, reportToneColor(reportAmountTone(grand.value())));
    }
    // Set even when there are no groups: the empty list then replaces a total shown before.
    m_frame->setTotals(totals);
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), any);
}
