/*
 * Shows the voucher's rows as a table or as cards and reports what the user wants done with them.
 * setLines() fills the row model, and the cards model turns each row into a card through format().
 * Taps, row buttons and the Delete key all end in act(), which calls the owner's callbacks and
 * never changes the rows itself, so the owner has to pass the new rows to setLines(). fitHeight()
 * then sets the area's height to suit the content.
 */
#include "presentation/pages/journal/journal_voucher/journal_lines_list.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// These ids link the buttons made in format() to the branches in act(); a tap on a row sends the
// edit id as well.
const QString kEdit = QStringLiteral("edit");
const QString kRemove = QStringLiteral("remove");
} // namespace

JournalLinesList::JournalLinesList(AccountLabel accountLabel, std::function<void(int)> onEdit,
                                   std::function<void(int)> onRemove, QWidget *parent)
    : QWidget(parent)
    , m_accountLabel(std::move(accountLabel))
    , m_onEdit(std::move(onEdit))
    , m_onRemove(std::move(onRemove))
    , m_model(new RowListModel<JournalLine>(this))
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The row model already exists here, made in the initializer list, because format() reads from
    // it.
    m_cards = new RecordCardsModel(m_model, [this](int row) { return format(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, loc.jvNoLines(), this);
    m_area->setObjectName(QStringLiteral("jvLedger"));
    m_area->setColumnHeadings(loc.dcRow(), loc.homeAccount());
    m_area->emptyLabel()->setObjectName(QStringLiteral("jvNoLines"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_area);

    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) { act(row, kEdit); });
    connect(m_area, &RecordListArea::rowButton, this, &JournalLinesList::act);
    // The table, the cards and the empty text need different heights, so a switch between them
    // measures again.
    connect(m_area, &QStackedWidget::currentChanged, this, &JournalLinesList::fitHeight);
    m_area->installEventFilter(this);
    // The area may have no table, so the Delete key is watched only where there is one.
    if (QTreeView *table = m_area->table())
        table->installEventFilter(this);
    fitHeight();
}

QLabel *JournalLinesList::emptyLabel() const
{
    return m_area->emptyLabel();
}

RecordCard JournalLinesList::card(int row) const
{
    return m_cards->card(row);
}

void JournalLinesList::setLines(const QList<JournalLine> &lines, bool accountsChanged)
{
    // Must be compared before setRows(), after which the two counts would match.
    const bool renumber = lines.size() != m_model->rowCount();
    m_model->setRows(lines);
    // The row numbers in the buttons' names follow a removal.
    if (accountsChanged || renumber)
        m_cards->reformat();
    fitHeight();
}

void JournalLinesList::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    // format() copies the flag into the buttons and the tappable state, so existing cards would
    // stay as they were without this.
    m_cards->reformat();
}

RecordCard JournalLinesList::format(int row) const
{
    const AppLocalizations &loc = AppLocalizations::of();
    const JournalLine line = m_model->rowAt(row);
    RecordCard card;
    // Rows count from 0 in the model and from 1 on screen, here and in the button names.
    card.title = wholeNumberText(row + 1);
    card.titleLeftToRight = true;
    // Without a label function the bare account id is shown.
    card.subtitle = m_accountLabel ? m_accountLabel(line.aid) : QString::number(line.aid);
    // Both sides on every row, the empty one blank: the columns keep their
    // order. A figure that cannot be read shows the dash, never a blank.
    const auto side = [](double figure) {
        // A debit of 250 with a credit of 0 gives a figure and a blank. NaN fails the first test,
        // so the second is what keeps an unreadable figure from looking like an empty side.
        return figure > 0 || !systemIsReadableFigure(figure) ? moneyText(figure) : QString();
    };
    card.lines = {
        {loc.debitLabel(), side(line.debit), true, CardTone::negative},
        {loc.creditLabel(), side(line.credit), true, CardTone::positive},
        {loc.homeDescription(), line.description},
    };
    card.buttons = {
        {kEdit, {}, QStringLiteral("edit"), m_editable, CardTone::info, loc.jvEditRowNumber(row + 1)},
        {kRemove, {}, QStringLiteral("delete"), m_editable, CardTone::negative, loc.jvDeleteRowNumber(row + 1)},
    };
    card.tappable = m_editable;
    return card;
}

// The single gate for every edit or removal: a locked voucher or a row outside the model is
// ignored here, whichever way the request came.
void JournalLinesList::act(int row, const QString &id)
{
    if (!m_editable || row < 0 || row >= m_model->rowCount())
        return;
    if (id == kEdit && m_onEdit)
        m_onEdit(row);
    else if (id == kRemove && m_onRemove)
        m_onRemove(row);
}

bool JournalLinesList::eventFilter(QObject *watched, QEvent *event)
{
    QTreeView *table = m_area->table();
    if (table && watched == table
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Delete on a row removes the row, not the voucher.
        auto *key = static_cast<QKeyEvent *>(event);
        // The table's index is translated to a row of the source model, which is what act()
        // expects.
        const int row = m_area->tableModel()->sourceRow(table->currentIndex());
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && m_editable && row >= 0) {
            // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes the key
            // arrive as an ordinary KeyPress, and the removal happens on that second event, so one
            // press removes one row.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            act(row, kRemove);
            return true;
        }
    }
    // The resize is only observed; it still goes on to the area itself.
    if (watched == m_area && event->type() == QEvent::Resize)
        fitHeight();
    return QWidget::eventFilter(watched, event);
}

// Adds up the height of the visible page and fixes the area to it, so that the rows need no
// vertical scrolling of their own.
void JournalLinesList::fitHeight()
{
    int wanted = 0;
    const int rows = m_model->rowCount();
    if (m_area->isShowingTable()) {
        QTreeView *table = m_area->table();
        // With a header of 30, a frame of 1 and three rows of 28, this comes to 30 + 2 + 84 = 116.
        wanted = table->header()->sizeHint().height() + 2 * table->frameWidth();
        for (int row = 0; row < rows; ++row)
            wanted += table->sizeHintForRow(row);
        // A visible horizontal bar takes its height from the rows, so it is added on top.
        if (table->horizontalScrollBar()->isVisible())
            wanted += table->horizontalScrollBar()->height();
    } else if (m_area->isShowingCards()) {
        QListView *view = m_area->view();
        wanted = 2 * view->frameWidth();
        // Spacing is counted above and below each card: two cards of 80 with a spacing of 4 need 2
        // * (80 + 8) = 176, plus the frame.
        for (int row = 0; row < rows; ++row)
            wanted += view->sizeHintForRow(row) + 2 * view->spacing();
    } else if (QWidget *current = m_area->currentWidget()) {
        wanted = current->sizeHint().height();
    }
    // Setting the height resizes the area, which leads back here through eventFilter(). The
    // comparison ends that loop once the height is right.
    if (m_area->minimumHeight() != wanted || m_area->maximumHeight() != wanted)
        m_area->setFixedHeight(wanted);
}
