/*
 * Builds the dialog that edits settlement lines and hands back the edited copy. User actions go to
 * the RemittSettlementEditor, which changes its working copy; its changed signal makes the sheet
 * read all lines and totals again, so the widgets hold no line data of their own beyond display
 * texts. The tabs, pages, line models and add buttons are created in the order of the editor's
 * tabKinds, and a position in that list is the key to all of them. The static edit method shows
 * the sheet and returns the working copy if it was accepted.
 */
#include "presentation/shared/remittances/remittance_settlements_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittance_ops_forms.h"
#include "presentation/shared/remittances/rm_card.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// The cheque tab is the one kind whose title depends on payMode.
QString tabTitle(const AppLocalizations &t, RemittSettleTab tab, bool payMode)
{
    switch (tab) {
    case RemittSettleTab::cash: return t.homeCashAccount();
    case RemittSettleTab::bank: return t.homeBankAccount();
    case RemittSettleTab::cheque: return payMode ? t.remPayCheque() : t.homeCashCheque();
    case RemittSettleTab::transfer: return t.remAddTransfer();
    case RemittSettleTab::remittance: return t.remittances();
    case RemittSettleTab::payTransfer: return t.remAddTransfer();
    case RemittSettleTab::payRequest: return t.remPayOrder();
    }
    // The switch has no default, so a compiler can warn about a new kind that was not given a
    // title; a value outside the enum gets an empty text.
    return {};
}

// Serves both as the heading above a tab's input form and as the text of its add button, so the
// two stay alike.
QString addLabel(const AppLocalizations &t, RemittSettleTab tab)
{
    switch (tab) {
    case RemittSettleTab::cash: return t.remAddCash();
    case RemittSettleTab::bank: return t.remAddBank();
    case RemittSettleTab::cheque: return t.remAddCheque();
    case RemittSettleTab::transfer:
    case RemittSettleTab::payTransfer: return t.remAddTransfer();
    case RemittSettleTab::remittance: return t.remAddRemittance();
    case RemittSettleTab::payRequest: return t.remPayOrder();
    }
    return {};
}
} // namespace

QLabel *remSummaryChip(const QString &text, QWidget *parent)
{
    auto *chip = new PlainLabel(text, parent);
    chip->setObjectName(QStringLiteral("remSummaryChip"));
    // An explicit direction is not inherited from the parent, so the chip keeps its reading order
    // inside a right-to-left layout.
    chip->setLayoutDirection(Qt::LeftToRight);
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 4px 10px;"
                                       " font-size: 12px; font-weight: 700;")
                            .arg(AppColors::css(AppColors::primaryBlue, 0.12), AppColors::css(AppColors::primaryBlue)));
    return chip;
}

TotalsChip *remTotalsChip(QWidget *parent)
{
    auto *chip = new TotalsChip(AppColors::withOpacity(AppColors::primaryBlue, 0.12),
                                AppColors::color(AppColors::primaryBlue), parent);
    // The same object name as the plain chip's, so a search by name finds both kinds; tell them
    // apart by type.
    chip->setObjectName(QStringLiteral("remSummaryChip"));
    chip->setLayoutDirection(Qt::LeftToRight);
    QFont font = chip->font();
    font.setPixelSize(12);
    font.setBold(true);
    chip->setFont(font);
    return chip;
}

// The base class is built before m_editor, so payMode is read for the title before params is moved
// into the editor. That order must hold.
RemittSettlementsSheet::RemittSettlementsSheet(const RemittSettlementDetail &source,
                                               RemittSettlementEditor::Params params, QWidget *parent)
    : TitledSheet(params.payMode ? AppLocalizations::of().remSettlements() : AppLocalizations::of().remReceipts(),
                  0.92, parent)
    , m_editor(new RemittSettlementEditor(source, std::move(params), this))
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("remittSettlementsSheet"));
    m_close = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppColors::darkText), QString(), this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_close->setProperty("kitButton", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press this one
    // and reject the sheet, dropping the edits.
    m_close->setAutoDefault(false);
    headerRow()->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *chipHolder = new QWidget(this);
    auto *chipMargins = new QVBoxLayout(chipHolder);
    chipMargins->setContentsMargins(0, 4, 0, 4);
    auto *chipRow = new QWidget(chipHolder);
    chipRow->setObjectName(QStringLiteral("settleChips"));
    auto *flow = new FlowLayout(8, 8, chipRow);
    flow->setContentsMargins(0, 0, 0, 0);
    m_settledChip = remTotalsChip(chipRow);
    flow->addWidget(m_settledChip);
    // The editor's params are const, so a target cannot appear later. refreshChips relies on this:
    // a non-null m_targetChip means that params.target has a value.
    if (m_editor->params.target) {
        m_targetChip = remTotalsChip(chipRow);
        flow->addWidget(m_targetChip);
    }
    chipMargins->addWidget(chipRow);
    content()->addWidget(chipHolder);

    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("settleTabs"));
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab:selected { color: %1; border-bottom: 2px solid %1; }")
                                .arg(AppColors::css(AppColors::primaryBlue)));
    for (RemittSettleTab tab : m_editor->tabKinds)
        m_tabBar->addTab(ButtonText::literal(tabTitle(t, tab, m_editor->params.payMode)));
    content()->addWidget(m_tabBar);

    m_stack = new QStackedWidget(this);
    m_loading = new QWidget(m_stack);
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(new ActivityIndicator(14, m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    m_pages = new QStackedWidget(m_stack);
    // Runs over the same list as the tabs above, so tab index and page index agree. buildPage also
    // appends one line model and one add button per call, which keeps those lists in step.
    for (RemittSettleTab tab : m_editor->tabKinds) {
        QWidget *page = buildPage(tab);
        m_pageWidgets << page;
        m_pages->addWidget(page);
    }
    m_stack->addWidget(m_pages);
    content()->addWidget(m_stack, 1);
    // Adding the first tab has already selected index 0, and a stacked widget starts on its first
    // page, so both sides agree before the signal is connected.
    connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    m_save = new CustomButton(ButtonType::greenFill, t.homeSave(), [this] { accept(); });
    m_save->setObjectName(QStringLiteral("settleSave"));
    m_save->setParent(this);
    content()->addWidget(m_save);

    connect(m_editor, &RemittSettlementEditor::changed, this, [this] {
        m_stack->setCurrentWidget(m_editor->loading ? m_loading : static_cast<QWidget *>(m_pages));
        refreshLines();
        refreshChips();
    });
    m_stack->setCurrentWidget(m_loading);
    refreshLines();
    refreshChips();
    // Comes last because a QCoro task starts at once and runs up to its first wait inside this
    // call; the widgets and the changed connection must exist by then.
    fireAndForget(m_editor->bootstrap());
}

QCoro::Task<std::optional<RemittSettlementDetail>> RemittSettlementsSheet::edit(RemittSettlementsSheet *sheet)
{
    QPointer<RemittSettlementsSheet> guard(sheet);
    // Copied before the sheet is released.
    auto saved = std::make_shared<std::optional<RemittSettlementDetail>>();
    // Connected before the sheet runs, so the accepted signal cannot be missed. The shared pointer
    // keeps the result alive in this coroutine even after the sheet and its connection are gone.
    connect(sheet, &QDialog::accepted, sheet, [guard, saved] {
        if (guard)
            *saved = guard->editor()->working;
    });
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
    // Rejecting the sheet does not emit accepted, so the optional is still empty then and the
    // caller sees that nothing was saved.
    co_return *saved;
}

QWidget *RemittSettlementsSheet::buildPage(RemittSettleTab tab)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Created without a parent: setWidget below hands the content to the scroll area, and the
    // caller's addWidget hands the scroll area to the page stack.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settlePage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);

    auto *lines = new RowListModel<RemittSettleLineText>(this);
    m_lineModels << lines;
    // Held weakly by the click handlers, which may outlive the editor while the sheet is being
    // torn down.
    QPointer<RemittSettlementEditor> editor(m_editor);
    auto *cards = new ModelRowsColumn(
        lines,
        [lines, editor, tab](const QModelIndex &index) -> QWidget * {
            const RemittSettleLineText text = lines->rowAt(index.row());
            auto *remove = new QPushButton(AppIcons::icon(QStringLiteral("delete_outline"), AppColors::red), QString());
            remove->setObjectName(QStringLiteral("lineDelete"));
            remove->setProperty("kitButton", QStringLiteral("text"));
            remove->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
            auto *card = new RmCard(text.title, text.subtitle, {}, remove);
            card->setObjectName(QStringLiteral("settleLineCard"));
            QObject::connect(remove, &QPushButton::clicked, card, [editor, tab, card] {
                // The card's place now: lines before it may have gone since it was made.
                auto *column = qobject_cast<ModelRowsColumn *>(card->parentWidget());
                // With three cards, deleting the first moves the third from row 2 to row 1; a row
                // stored when the card was made would still say 2. The row matches the index
                // removeAt expects, since refreshLines fills the model in the order of linesOf.
                const int row = column ? column->rowOf(card) : -1;
                if (editor && row >= 0)
                    editor->removeAt(tab, row);
            });
            return card;
        },
        [lines](QWidget *view, const QModelIndex &index) {
            const RemittSettleLineText text = lines->rowAt(index.row());
            // The cast holds because the factory above returns nothing but RmCard; change both
            // together.
            auto *card = static_cast<RmCard *>(view);
            card->setTitle(text.title);
            card->setSubtitle(text.subtitle);
        },
        content);
    cards->setObjectName(QStringLiteral("settleLines"));
    cards->setSpacing(8);
    column->addWidget(cards);

    column->addWidget(new SystemSectionHeader(addLabel(t, tab), content));
    column->addWidget(new RemittOpsForm(m_editor, tab, content));
    QPointer<QTabBar> tabs(m_tabBar);
    // Code that clicks this button must select its tab first, because the handler does not know
    // which page it sits on.
    auto *add = new CustomButton(ButtonType::greenFill, addLabel(t, tab), [editor, tabs] {
        // The add works on the tab selected in the tab bar.
        if (!editor || !tabs || tabs->currentIndex() < 0)
            return;
        editor->addLine(editor->tabKinds.value(tabs->currentIndex()));
    });
    add->setObjectName(QStringLiteral("settleAdd"));
    add->setParent(content);
    m_addButtons << add;
    column->addWidget(add);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Reads every tab again, hidden ones included, because the changed signal does not say which tab
// it concerns. It needs one model per tab kind, so it may run only after the pages are built.
void RemittSettlementsSheet::refreshLines()
{
    for (int index = 0; index < m_editor->tabKinds.size(); ++index) {
        const RemittSettleTab tab = m_editor->tabKinds.at(index);
        QList<RemittSettleLineText> texts;
        for (const QVariantMap &line : m_editor->linesOf(tab))
            texts.append({m_editor->lineTitle(line), m_editor->lineSubtitle(tab, line)});
        m_lineModels.at(index)->setRows(std::move(texts));
    }
}

void RemittSettlementsSheet::refreshChips()
{
    const AppLocalizations &t = AppLocalizations::of();
    // Taken from the working copy, so the chip counts edits that are not saved yet.
    const FigureTotal settled = m_editor->working.settledTotal();
    m_settledChip->setFigures({{t.remSettled(), settled}});
    if (m_targetChip)
        m_targetChip->setFigures({{t.remTarget(), FigureTotal::sent(*m_editor->params.target)}});
}

QPushButton *RemittSettlementsSheet::saveButton() const
{
    return m_save->button();
}

// Null when the kind is not among the editor's tabs.
QPushButton *RemittSettlementsSheet::addButton(RemittSettleTab tab) const
{
    const int index = int(m_editor->tabKinds.indexOf(tab));
    return index < 0 ? nullptr : m_addButtons.at(index)->button();
}

QWidget *RemittSettlementsSheet::page(RemittSettleTab tab) const
{
    const int index = int(m_editor->tabKinds.indexOf(tab));
    return index < 0 ? nullptr : m_pageWidgets.at(index);
}

RemittSettleTab RemittSettlementsSheet::currentTab() const
{
    // QList::value returns a default-made kind for an index out of range, such as -1 from an empty
    // tab bar, where at would assert.
    return m_editor->tabKinds.value(m_tabBar->currentIndex());
}

void RemittSettlementsSheet::selectTab(RemittSettleTab tab)
{
    // A kind that has no tab leaves the selection as it is. Otherwise the page follows through the
    // tab bar's currentChanged signal.
    const int index = int(m_editor->tabKinds.indexOf(tab));
    if (index >= 0)
        m_tabBar->setCurrentIndex(index);
}
