/*
 * Shows one account's lines as cards or as a table, and turns taps, holds, chips, menus and filter
 * fields into calls on the controller. The constructor builds the bars and the list first, because
 * render() writes to them, and then connects the controller's change signal to render(). From
 * there a change syncs the row model and refreshes the bars, while cardAt() makes a row's card on
 * request. A view's row is an index into the controller's entries, which may be replaced between
 * drawing and clicking, so the handlers check its range again.
 */
#include "presentation/pages/statement/account_statement/account_statement_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_model.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/sheets/titled_sheet.h"
#include "presentation/widgets/utils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/json/system_map.h"

namespace {
using Controller = AccountStatementController;

// A colour over white, opaque, so the table's alternate rows do not show through.
QColor tintOf(QRgb color, double opacity)
{
    const QColor c = QColor::fromRgba(color);
    // Adding 0.5 before the cut to int rounds to the nearest step. At opacity 0.12 a channel of
    // 100 gives 12 + 224.4 + 0.5 = 236.9, so 236, and a channel of 0 gives 224. The alpha inside
    // the given colour plays no part.
    const auto mix = [opacity](int channel) { return int(channel * opacity + 255 * (1.0 - opacity) + 0.5); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// A balance above 0 is on the debit side, so it takes the negative tone that cardAt() gives to
// debit figures, and one below 0 takes the positive tone of the credit figures. Exactly 0 stays
// neutral.
CardTone balanceTone(double value)
{
    return value > 0 ? CardTone::negative : value < 0 ? CardTone::positive : CardTone::neutral;
}

QImage swatch(const QColor &color)
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::color(AppColors::slate700), 1));
    painter.setBrush(color);
    // The half-pixel inset keeps the outline whole: a pen 1 wide centred on the edge from 0.5 to
    // 13.5 covers 0 to 14, exactly the image's width. Without the inset the outer half of the line
    // would be cut off.
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    return image;
}

QToolButton *headerAction(const QString &name, const QString &icon, const QString &tip, QWidget *parent = nullptr)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// The label is made without a parent; the layout it is added to gives it one, and with it an
// owner.
QLabel *boldLabel(const QString &text)
{
    auto *label = new PlainLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Reduces the accounts to the id and name that the select boxes take. The entity type is dropped
// here, so buildFilters() reads it from selectedAccount() instead.
QList<LookupItem> optionItems(const QList<StatementAccountOption> &options)
{
    QList<LookupItem> items;
    items.reserve(options.size());
    for (const StatementAccountOption &option : options)
        items.append(LookupItem{option.id, option.name});
    return items;
}
} // namespace

AccountStatementPage::AccountStatementPage(AccountStatementController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    Controller *c = m_controller;
    m_entries = new AccountStatementModel(c, this);
    // Cards are not stored on the page: the model asks cardAt() for a row, and that reads the
    // controller's present state. A change that leaves the entries alone therefore needs the
    // reformat() call in render() to become visible.
    m_cards = new RecordCardsModel(m_entries, [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.emptyList());
    m_area->setObjectName(QStringLiteral("statementList"));
    m_area->setColumnHeadings(t.stDocType(), t.bkTime());
    connect(m_area, &RecordListArea::rowTapped, this, &AccountStatementPage::tapRow);
    // The ids are the ones cardAt() puts on its buttons, "selectDay" on a day's header and
    // "select" on a line, and they must match on both sides. An id that does not fit the kind of
    // row is ignored.
    connect(m_area, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (!m_controller || row < 0 || row >= m_controller->entries().size())
            return;
        // Copied rather than referenced, because the toggles below may lead the controller to make
        // its entries again, which would leave a reference dangling.
        const StatementEntry entry = m_controller->entries().at(row);
        if (id == QLatin1String("selectDay") && entry.isHeader())
            m_controller->toggleGroupSelection(entry.group);
        else if (id == QLatin1String("select") && !entry.isHeader())
            m_controller->toggleSelection(entry.line);
    });
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->load());
    });

    RegisterFrame::Parts parts;
    parts.summary = [this] { return m_controller ? m_controller->filterSummary(AppLocalizations::of()) : QString(); };
    parts.filters = [this] { return buildFilters(); };
    // Runs here and not on demand like the filters: it creates the bars, the search field, the
    // prompt, the balance rail and the totals that render() uses without checking most of them for
    // null.
    parts.display = buildBars();
    parts.listArea = m_area;
    parts.actionBar = false;
    // Show runs the statement's own search: it warns without an account.
    parts.onShow = [this] {
        if (m_controller)
            fireAndForget(m_controller->load());
    };
    m_frame = new RegisterFrame(c, std::move(parts));

    m_searchAction = headerAction(QStringLiteral("statementSearchAction"), QStringLiteral("search"), t.stSearchHint());
    m_searchAction->setShortcut(QKeySequence::Find);
    connect(m_searchAction, &QToolButton::clicked, this, [this] {
        if (!m_controller)
            return;
        // Toggling comes first, since searchOpen() then tells which way the click went. The field
        // takes the focus when the search was opened and is left alone when it was closed.
        m_controller->toggleSearch();
        if (m_controller->searchOpen())
            m_search->setFocus();
    });
    m_secretAction = headerAction(QStringLiteral("statementSecretAction"), QStringLiteral("visibility"), t.stHideSecret());
    connect(m_secretAction, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->setShowSecret(!m_controller->showSecret());
    });
    m_printAction = headerAction(QStringLiteral("statementPrintAction"), QStringLiteral("print"), t.plPrint());
    m_printAction->setShortcut(QKeySequence::Print);
    connect(m_printAction, &QToolButton::clicked, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->printShare());
    });
    m_exportAction = headerAction(QStringLiteral("statementExportAction"), QStringLiteral("file_download"), t.dcExportExcel());
    m_exportMenu = new QMenu(m_exportAction);
    m_exportMenu->setObjectName(QStringLiteral("statementExportMenu"));
    // The first text of each pair is a key that runExport() compares by value. A new entry here
    // needs a branch there too, as an unknown key falls through and nothing happens.
    const QList<QPair<QString, QString>> exports{{QStringLiteral("xlsx"), t.dcExportExcel()},
                                                 {QStringLiteral("pdf"), t.dcExportPdf()},
                                                 {QStringLiteral("xlsx_secret"), t.stExportExcelSecret()},
                                                 {QStringLiteral("pdf_secret"), t.stExportPdfSecret()}};
    for (const auto &[value, label] : exports) {
        QAction *action = m_exportMenu->addAction(label);
        action->setData(value);
        action->setObjectName(QStringLiteral("statementExport_") + value);
        // The key is copied into the lambda by an init capture. The name alone is a structured
        // binding, which cannot be captured before C++20, and a reference would dangle once the
        // constructor's local list is gone.
        connect(action, &QAction::triggered, this, [this, value = value] { runExport(value); });
    }
    m_exportAction->setMenu(m_exportMenu);
    // The button has no action of its own, so a click opens the menu straight away.
    m_exportAction->setPopupMode(QToolButton::InstantPopup);
    m_exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    // The reload callback can be called after the page has gone, hence the guarded pointer instead
    // of this. The captures of a lambda coroutine live in the closure and not in the coroutine's
    // frame, so self is read before the co_await and not after it; keep it that way when adding
    // steps.
    QPointer<AccountStatementPage> self(this);
    m_scaffold = new SystemPageScaffold(t.statement(), m_frame,
                                        {m_searchAction, m_secretAction, m_printAction, m_exportAction},
                                        [self]() -> QCoro::Task<void> {
                                            if (!self || !self->m_controller)
                                                co_return;
                                            QCoro::Task<void> reload = self->m_controller->load();
                                            co_await std::move(reload);
                                        });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // Escape leaves selection mode.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is on the page or on a widget inside it. A separate window such
    // as a dialog or a sheet keeps its own Escape, so closing one does not also drop the
    // selection.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_controller && m_controller->selectionMode())
            m_controller->clearSelection();
    });

    // Times a press for the long-press gesture: eventFilter() starts it on a press and stops it on
    // the release or when the pointer leaves the row. Being single shot, it fires once for a press
    // however long the button stays down.
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(longPressMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (m_heldRow < 0)
            return;
        // The release that ends the hold must not count as a click as well. In the table with
        // selection mode on, the release branch of eventFilter() would toggle the line again and
        // undo what the hold had just done.
        m_swallowRelease = true;
        longPressRow(m_heldRow);
    });
    // The filter goes on the viewports because Qt delivers an item view's mouse events there and
    // not to the view itself. The table can be absent, so it is tested first.
    watchPresses(m_area->view()->viewport());
    if (m_area->table())
        watchPresses(m_area->table()->viewport());

    // Connected after the widgets exist, because a change signal arriving earlier would make
    // render() use pointers that are not set yet. The direct call below fills the page for the
    // state the controller already has.
    if (c)
        connect(c, &PageController::changed, this, &AccountStatementPage::render);
    render();
}

void AccountStatementPage::watchPresses(QWidget *viewport)
{
    viewport->installEventFilter(this);
}

// Gives the row as an index into the controller's entries whichever view was hit. The list's rows
// are that index already, while the table's index has to be mapped back through its model. Empty
// space and an unknown viewport give -1.
int AccountStatementPage::rowAt(QWidget *viewport, const QPoint &at) const
{
    if (viewport == m_area->view()->viewport()) {
        const QModelIndex index = m_area->view()->indexAt(at);
        return index.isValid() ? index.row() : -1;
    }
    if (m_area->table() && viewport == m_area->table()->viewport()) {
        const QModelIndex index = m_area->table()->indexAt(at);
        return index.isValid() ? m_area->tableModel()->sourceRow(index) : -1;
    }
    return -1;
}

// Adds holding, Ctrl+click and one-click picking to both views. A press remembers its row and
// starts the timer; then either the timer fires and the line is handled as held, or the release
// comes first and stops it. m_swallowRelease carries the word from a gesture already handled to
// the release that follows it. Returning true hides an event from the view, and the other events
// go on to the base class.
bool AccountStatementPage::eventFilter(QObject *watched, QEvent *event)
{
    auto *viewport = qobject_cast<QWidget *>(watched);
    const bool table = m_area->table() && viewport == m_area->table()->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const int row = rowAt(viewport, mouse->position().toPoint());
        if (row < 0)
            break;
        if (mouse->modifiers() & Qt::ControlModifier) {
            // Ctrl+click stands for holding the line.
            m_swallowRelease = true;
            // The gesture is done at the press, so neither the timer nor the view sees it. The
            // flag set above makes the matching release disappear too, or it would toggle the line
            // back in the table's selection mode.
            longPressRow(row);
            return true;
        }
        // The view still receives this press through the base class, so its own click handling
        // goes on working if the timer does not fire.
        m_heldRow = row;
        m_heldViewport = viewport;
        m_hold->start();
        break;
    }
    case QEvent::MouseMove:
        if (m_hold->isActive()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Small movements inside the row keep the hold alive. Reaching another row, or empty
            // space where rowAt() gives -1, ends it, so a drag is not taken for a long press.
            if (rowAt(viewport, mouse->position().toPoint()) != m_heldRow)
                m_hold->stop();
        }
        break;
    case QEvent::MouseButtonDblClick:
        // In selection mode a click already picked the line.
        if (table && m_controller && m_controller->selectionMode()) {
            // Qt sends press, release, double click, release. The first release has already
            // toggled the line, so the last one is swallowed along with the double click;
            // otherwise the second toggle would undo the first and the line would end up as it
            // began.
            m_swallowRelease = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        // The hold is cleared before the tests below, so that it ends on the early returns as well
        // and the timer cannot fire for a button that is no longer down.
        m_hold->stop();
        m_heldRow = -1;
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return true;
        }
        // The table opens a line on a double click; in selection mode one click picks it.
        if (table && m_controller && m_controller->selectionMode()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const int row = rowAt(viewport, mouse->position().toPoint());
            // Day headers are left out here and go on to the view.
            if (row >= 0 && row < m_controller->entries().size() && !m_controller->entries().at(row).isHeader()) {
                m_controller->toggleSelection(m_controller->entries().at(row).line);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A tap has three meanings: on a day's header it folds or unfolds the day, on a line in selection
// mode it ticks or unticks it, and on a line otherwise it opens the voucher.
void AccountStatementPage::tapRow(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries().size())
        return;
    const StatementEntry entry = m_controller->entries().at(row);
    if (entry.isHeader()) {
        m_controller->toggleGroupCollapsed(m_controller->groups().at(entry.group).day);
        return;
    }
    if (m_controller->selectionMode())
        m_controller->toggleSelection(entry.line);
    else
        fireAndForget(m_controller->openVoucher(entry.line));
}

// Shared by the hold timer and by Ctrl+click. The range check matters most for the timer, which
// fires some time after the press, when the list may already be shorter. On a line the first hold
// starts the selection with it, and further holds toggle.
void AccountStatementPage::longPressRow(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries().size())
        return;
    const StatementEntry entry = m_controller->entries().at(row);
    if (entry.isHeader())
        m_controller->toggleGroupSelection(entry.group);
    else if (m_controller->selectionMode())
        m_controller->toggleSelection(entry.line);
    else
        m_controller->startSelection(entry.line);
}

// Maps a menu key to the controller's format number, 0 for Excel and 1 for PDF. Whether the secret
// descriptions go along is decided by the chosen entry alone; the page's show or hide switch is
// not looked at here.
void AccountStatementPage::runExport(const QString &value)
{
    if (!m_controller)
        return;
    if (value == QLatin1String("xlsx"))
        fireAndForget(m_controller->exportServer(0));
    else if (value == QLatin1String("pdf"))
        fireAndForget(m_controller->exportServer(1));
    else if (value == QLatin1String("xlsx_secret"))
        fireAndForget(m_controller->exportServer(0, true));
    else if (value == QLatin1String("pdf_secret"))
        fireAndForget(m_controller->exportServer(1, true));
}

// Builds the card of one row, either a day's header or a line, for both the list and the table. It
// changes nothing and may be called repeatedly. A row outside the present entries gives an empty
// card, which covers a view asking before the next sync.
RecordCard AccountStatementPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller || row < 0 || row >= m_controller->entries().size())
        return card;
    const Controller *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const StatementEntry entry = c->entries().at(row);
    if (entry.isHeader()) {
        const StatementGroup &group = c->groups().at(entry.group);
        const bool ticked = c->isGroupSelected(group);
        card.kind = RecordCard::Kind::header;
        // The day's check box leads its title: a tap folds the day, a hold
        // (or Ctrl+click, or its button) ticks it.
        card.title = (ticked ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 "))
            + CalendarPrefs::displayApiDate(group.day) + itemSeparator() + wholeNumberText(group.lines.size());
        card.collapsed = c->collapsedDays().contains(group.day);
        card.selected = ticked;
        card.tappable = true;
        // This button gives the table and the list a direct way to tick the day; its id leads to
        // toggleGroupSelection() through the handler in the constructor.
        card.buttons.append(RecordCardButton{QStringLiteral("selectDay"), QString(),
                                             ticked ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank"),
                                             true, CardTone::info, ticked ? t.stClearSelection() : t.stSelectAll()});
        // The table's columns, the figures first so they stay on the first
        // screen, whichever line comes first (a header's card draws no lines).
        QStringList columns{t.homeCurrency(), t.dcDebit(), t.dcCredit(), t.stBalanceLabel(), t.stOkBalance()};
        if (c->againstCry())
            columns << t.dcAgainstCurrency();
        // The texts in this list are the same labels that the line cards use further down. They
        // name columns and carry no value, so a label changed in one place has to be changed in
        // the other.
        columns << t.homeDescription();
        if (c->showSecret())
            columns << t.stSecretDescription();
        for (const QString &column : columns)
            card.lines.append(RecordCardLine{column, QString()});
        return card;
    }
    const StatementLine &line = c->lines().at(entry.line);
    const qint64 currency = line.currencyId();
    const bool selected = c->isSelected(entry.line);
    card.kind = RecordCard::Kind::card;
    const QString type = line.regTypeDesc().isEmpty() ? t.stDocType() : line.regTypeDesc();
    // The tick box is part of the title only in selection mode. An empty type falls back to the
    // general word for a document, so the number never stands alone.
    card.title = (c->selectionMode() ? (selected ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ")) : QString())
        + type + QStringLiteral(" #") + recordNumberText(line.row().value(QStringLiteral("regSanad")));
    // A line always stands under its day's header, which carries the date.
    card.subtitle = CalendarPrefs::localeDigits(line.time()).trimmed();
    // The time reads left to right even where the page's language runs the other way.
    card.subtitleLeftToRight = true;
    card.selected = selected;
    card.tappable = true;
    const CardTone textTone = line.isBuySell() ? CardTone::info : CardTone::neutral;
    if (!line.description().isEmpty()) {
        RecordCardLine description{t.homeDescription(), line.description(), false, textTone};
        description.yields = true;
        card.lines.append(description);
    }
    if (c->showSecret() && !line.secretDesc().isEmpty()) {
        RecordCardLine secret{t.stSecretDescription(), line.secretDesc(), false,
                              line.isBuySell() ? CardTone::info : CardTone::muted};
        secret.yields = true;
        card.lines.append(secret);
    }
    // Parts without content are left out of the card instead of being shown blank. A line with a
    // debit of 500 and a credit of 0 gets a debit figure and no credit figure.
    const QString symbol = line.crySymbol();
    if (!symbol.isEmpty())
        card.lines.append(RecordCardLine{t.homeCurrency(), symbol, true, CardTone::neutral});
    if (line.debitAmount() != 0)
        card.lines.append(RecordCardLine{t.dcDebit(), c->formatMoney(line.debitAmount(), currency), true,
                                         CardTone::negative});
    if (line.creditAmount() != 0)
        card.lines.append(RecordCardLine{t.dcCredit(), c->formatMoney(line.creditAmount(), currency), true,
                                         CardTone::positive});
    // Unlike debit and credit, the balance is shown at 0 too, since a settled account is
    // information in itself.
    card.lines.append(RecordCardLine{t.stBalanceLabel(), c->balanceText(t, line.balance(), currency), true,
                                     balanceTone(line.balance())});
    // The test asks whether the line has this figure, not whether it differs from 0: a balance of
    // 0 is shown, a missing one is not. The figure in the other currency below follows the same
    // rule.
    if (const std::optional<double> okBalance = line.okBalance())
        card.lines.append(RecordCardLine{t.stOkBalance(), c->balanceText(t, *okBalance, currency), true,
                                         balanceTone(*okBalance)});
    if (const std::optional<double> against = line.balanceInAgainstCry())
        card.lines.append(RecordCardLine{t.dcAgainstCurrency(), c->balanceText(t, *against, currency), true,
                                         CardTone::muted});
    // Only the value 1 counts as reviewed; 0 and every other number read as not reviewed.
    card.chips.append(line.ok() == 1 ? RecordCardChip{t.stReviewed(), CardTone::positive}
                                     : RecordCardChip{t.stNotReviewed(), CardTone::info});
    if (line.audited())
        card.chips.append(RecordCardChip{t.stApproved(), CardTone::info});
    if (!line.number().isEmpty())
        card.chips.append(RecordCardChip{t.stGenSanad() + QLatin1Char(' ') + line.number(), CardTone::muted});
    const std::optional<QColor> mark = statementRowColor(line.color());
    if (mark) {
        RecordCardChip chip{statementColorLabel(t, line.color()), CardTone::neutral};
        chip.image = swatch(*mark);
        card.chips.append(chip);
    }
    // The tint of a selected line wins over its colour mark, so the selection stays visible on
    // marked lines. The mark is not lost meanwhile, as its chip with the swatch has been added
    // above.
    if (selected)
        card.background = tintOf(AppColors::primaryBlue, 0.12);
    else if (mark)
        card.background = *mark;
    if (c->selectionMode()) {
        card.buttons.append(RecordCardButton{QStringLiteral("select"), QString(),
                                             selected ? QStringLiteral("check_box")
                                                      : QStringLiteral("check_box_outline_blank"),
                                             true, CardTone::info, selected ? t.stClearSelection() : t.stSelectAll()});
    }
    return card;
}

// Brings the whole page in line with the controller and runs on each of its change signals. It has
// to give the same result when nothing changed, and a setter that signals back must not be called
// needlessly, or the page would render in a loop.
void AccountStatementPage::render()
{
    if (!m_controller)
        return;
    const Controller *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // A model reset already makes the views read their rows again. The reformat() below is
    // therefore kept for changes that leave the entries as they were, such as hiding the secret
    // texts.
    const bool rebuilt = m_entries->sync();
    // Selection, the secret texts and the currencies' digits change how lines read.
    if (!rebuilt
        && (m_shownSelected != c->selectedIds() || m_shownMode != c->selectionMode()
            || m_shownSecret != c->showSecret() || m_shownCurrencies != c->currencies().size()))
        m_cards->reformat();
    // Stored after the comparison above, as the state the next call compares with. The currencies
    // are remembered by number, so the step from 0 to 4 when their list arrives counts as a
    // change.
    m_shownSelected = c->selectedIds();
    m_shownMode = c->selectionMode();
    m_shownSecret = c->showSecret();
    m_shownCurrencies = c->currencies().size();

    // The box also stays open while it holds text, so a filter cannot be at work without the field
    // that shows it.
    const bool searching = c->searchOpen() || !c->query().isEmpty();
    m_searchAction->setIcon(AppIcons::icon(searching ? QStringLiteral("search_off") : QStringLiteral("search"),
                                           AppColors::white));
    m_secretAction->setIcon(AppIcons::icon(c->showSecret() ? QStringLiteral("visibility")
                                                           : QStringLiteral("visibility_off"),
                                           AppColors::white));
    m_secretAction->setToolTip(c->showSecret() ? t.stHideSecret() : t.stShowSecret());
    m_searchBox->setVisible(searching);
    // Writing the text back unconditionally would move the cursor to the end while the user types,
    // and textChanged would call setQuery() again. The comparison ends that circle: once both
    // texts agree, nothing is set.
    if (m_search->text() != c->query())
        m_search->setText(c->query());
    m_busy->setVisible(c->busy());

    m_shortcuts->setVisible(!c->selectionMode());
    m_selectionBar->setVisible(c->selectionMode());
    if (m_shortcutsTitle)
        m_shortcutsTitle->setText(wholeNumberText(c->filtered().size()));
    if (m_selectionTitle)
        m_selectionTitle->setText(t.stSelectedCount(int(c->selectedIds().size())));
    const bool all = c->allSelected();
    // Select all and clear selection are two chips for the same toggle, and just one of them is
    // shown. They are found by the object names given in buildBars(), so renaming one there
    // without changing it here leaves it permanently as it is.
    for (ActionChip *chip : m_selectionBar->chips()) {
        if (chip->objectName() == QLatin1String("statementSelectAll"))
            chip->setVisible(!all);
        else if (chip->objectName() == QLatin1String("statementClearSelection"))
            chip->setVisible(all);
    }

    // No account counts as 0 from here on, and the tests ask for an id above 0.
    const qint64 account = c->accountId().value_or(0);
    m_rail->setVisible(account > 0);
    if (account > 0)
        m_rail->setAccount(account, c->accountName(), c->balanceReloadToken());
    const bool prompt = account <= 0 && !c->lockAccount();
    m_prompt->setVisible(prompt);
    m_promptSelect->setLookup(optionItems(c->accountOptions()), c->accountId());
    // With an account an empty list says so. Without one the text is blank while the prompt is on
    // screen, because the prompt already asks for an account; a locked statement has no prompt, so
    // the request is made in the list itself.
    m_area->setEmptyText(account > 0 ? t.emptyList() : prompt ? QString() : t.dcSelectAccount());
    // The search text can hide every line the server sent.
    if (c->entries().isEmpty() && !c->rows().isEmpty())
        m_area->showState(ServerListModel::State::empty);
    renderTotals();
}

// Makes the currency chips anew on each call instead of updating them, so no chip can keep a
// figure from an earlier selection. The whole strip is hidden when there are no totals.
void AccountStatementPage::renderTotals()
{
    const Controller *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const QList<QPair<QString, StatementTotal>> &totals = c->totalsByCurrency();
    m_totals->setVisible(!totals.isEmpty());
    m_totalsLabel->setText(c->selectedIds().isEmpty() ? t.stTotalsAll()
                                                      : t.stTotalsSelected(int(c->selectedIds().size())));
    // Direct children only: deleting a chip deletes its labels too, so a recursive search would
    // delete them twice. They are deleted at once and not later, so old chips do not stand beside
    // the new ones. The layout is not a widget and survives.
    qDeleteAll(m_totalsChips->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    QLayout *row = m_totalsChips->layout();
    for (const auto &[key, total] : totals) {
        auto *chip = new QWidget(m_totalsChips);
        chip->setObjectName(QStringLiteral("statementTotalsChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(QStringLiteral("#statementTotalsChip { border: 1px solid %1; border-radius: 8px;"
                                           " background: white; }")
                                .arg(AppColors::css(AppColors::lightSlate)));
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        // Returns the label so that the caller can hang a tooltip on it. The reference captures
        // are fine because the lambda is used within the same turn of the loop and is not kept.
        const auto add = [&](const QString &text, const QColor &color, bool bold) {
            auto *label = new PlainLabel(text, chip);
            QFont font = label->font();
            font.setBold(bold);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, color);
            label->setPalette(palette);
            line->addWidget(label);
            return label;
        };
        // The isolation keeps a currency name or a figure in its own reading order inside
        // right-to-left text.
        add(ltrIsolate(key), AppColors::color(AppColors::darkText), true);
        add(t.dcDebit() + QLatin1Char(' ') + ltrIsolate(c->formatTotal(total.debit, total.currencyId)), dcDebitColor,
            false)
            ->setToolTip(figureTotalNote(total.debit));
        add(t.dcCredit() + QLatin1Char(' ') + ltrIsolate(c->formatTotal(total.credit, total.currencyId)),
            dcCreditColor, false)
            ->setToolTip(figureTotalNote(total.credit));
        // Debit minus credit, with the sign shown by colour instead of a minus. Debit 700 and
        // credit 1000 give -300, shown as 300 in the credit colour; equal sides give 0 in grey.
        const FigureTotal net = total.net();
        add(t.stNet() + QLatin1Char(' ') + ltrIsolate(c->formatTotal(net.magnitude(), total.currencyId)),
            net.side() > 0   ? dcDebitColor
            : net.side() < 0 ? dcCreditColor
                             : AppColors::color(AppColors::slate700),
            false)
            ->setToolTip(figureTotalNote(net));
        row->addWidget(chip);
    }
}

// Builds the strip above the list once, from top to bottom: progress line, shortcuts, selection
// bar, search field, account prompt, balance rail and totals. Which of them can be seen is left to
// render(), so nothing is hidden here.
QWidget *AccountStatementPage::buildBars()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<Controller> c(m_controller);
    auto *bars = new QWidget;
    bars->setObjectName(QStringLiteral("statementBars"));
    auto *column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_busy = new QProgressBar(bars);
    m_busy->setObjectName(QStringLiteral("statementBusy"));
    // An empty range makes Qt draw a moving bar without a percentage, which fits work whose length
    // is not known.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(2);
    column->addWidget(m_busy);

    // The options come in by value, so forcing the compact form does not touch the caller's copy,
    // which is used again for the next chip.
    const auto chip = [](const QString &name, const QString &label, const QString &icon, std::function<void()> run,
                         ActionChipOptions options = {}) {
        options.compact = true;
        auto *made = new ActionChip(label, AppIcons::icon(icon), std::move(run), options);
        made->setObjectName(name);
        return made;
    };
    // Turns an action on the controller into the plain callback a chip takes. The guarded pointer
    // is copied into it, so a click after the controller has gone does nothing.
    const auto run = [c](auto action) {
        return [c, action] {
            if (c)
                action(c.data());
        };
    };
    ActionChipOptions checks;
    checks.resource = QStringLiteral("accountStatement");
    checks.action = QStringLiteral("checks");
    const QList<QWidget *> shortcuts{
        chip(QStringLiteral("statementBanks"), t.stViewBanks(), QStringLiteral("account_balance"),
             run([](Controller *x) { fireAndForget(x->openBanks()); })),
        chip(QStringLiteral("statementDetails"), t.dcDetails(), QStringLiteral("info"),
             run([](Controller *x) { x->openDetails(); })),
        chip(QStringLiteral("statementChecksReceived"), t.homeChecksReceived(), QStringLiteral("call_received"),
             run([](Controller *x) { x->openCheques(true); }), checks),
        chip(QStringLiteral("statementChecksIssued"), t.homeChecksIssued(), QStringLiteral("call_made"),
             run([](Controller *x) { x->openCheques(false); }), checks),
        chip(QStringLiteral("statementBalance"), t.dcAccountBalance(), QStringLiteral("account_balance_wallet"),
             run([](Controller *x) { x->openBalance(); })),
    };
    m_shortcuts = new PageActionBar(shortcuts, wholeNumberText(0), bars);
    m_shortcuts->setObjectName(QStringLiteral("statementShortcuts"));
    // The title is found by the name its label carries inside the action bar. findChild() gives
    // null when no such label exists, which is why render() tests this pointer and the one of the
    // selection bar before writing the count.
    m_shortcutsTitle = m_shortcuts->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
    column->addWidget(m_shortcuts);

    ActionChipOptions positive;
    positive.success = true;
    ActionChipOptions danger;
    danger.danger = true;
    // The colour sheet and the description dialog are opened by the page and not by the
    // controller, so these two chips hold a guarded pointer to the page instead of going through
    // run.
    QPointer<AccountStatementPage> self(this);
    const QList<QWidget *> marking{
        chip(QStringLiteral("statementMarkOk"), t.stMarkOk(), QStringLiteral("done"),
             run([](Controller *x) { fireAndForget(x->markOk()); }), positive),
        chip(QStringLiteral("statementMarkApproved"), t.stMarkApproved(), QStringLiteral("done_all"),
             run([](Controller *x) { fireAndForget(x->markOk(true)); }), positive),
        chip(QStringLiteral("statementClearOk"), t.stClearOk(), QStringLiteral("remove_done"),
             run([](Controller *x) { fireAndForget(x->clearOk()); }), danger),
        chip(QStringLiteral("statementSetColor"), t.stSetColor(), QStringLiteral("palette"),
             [self] {
                 if (self)
                     self->pickColor();
             }),
        chip(QStringLiteral("statementEditDescription"), t.stEditDescription(), QStringLiteral("edit_note"),
             [self] {
                 if (self)
                     self->editDescription();
             }),
        chip(QStringLiteral("statementSelectAll"), t.stSelectAll(), QStringLiteral("select_all"),
             run([](Controller *x) { x->toggleSelectAll(); })),
        chip(QStringLiteral("statementClearSelection"), t.stClearSelection(), QStringLiteral("deselect"),
             run([](Controller *x) { x->toggleSelectAll(); })),
        chip(QStringLiteral("statementCancelSelection"), t.cancel(), QStringLiteral("close"),
             run([](Controller *x) { x->clearSelection(); })),
    };
    m_selectionBar = new PageActionBar(marking, wholeNumberText(0), bars);
    m_selectionBar->setObjectName(QStringLiteral("statementSelectionBar"));
    m_selectionTitle = m_selectionBar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));
    column->addWidget(m_selectionBar);

    m_searchBox = new QWidget(bars);
    auto *searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(m_searchBox);
    m_search->setObjectName(QStringLiteral("statementSearchField"));
    m_search->setPlaceholderText(t.stSearchHint());
    m_search->setClearButtonEnabled(true);
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::slate700), QLineEdit::LeadingPosition);
    // Fires for typing, for the clear button and for setText() in render(). The text narrows the
    // lines already loaded; no request goes out from here.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_controller)
            m_controller->setQuery(text);
    });
    searchRow->addWidget(m_search);
    column->addWidget(m_searchBox);

    m_prompt = buildPrompt();
    column->addWidget(m_prompt);

    BanksAccountBalanceRailOptions options;
    options.title = QString();
    options.showStatement = false;
    options.collapsible = true;
    // The rail starts folded, and render() shows it once an account is chosen.
    options.initiallyExpanded = false;
    m_rail = new BanksAccountBalanceRail(options, bars);
    m_rail->setObjectName(QStringLiteral("statementBalanceRail"));
    column->addWidget(m_rail);

    m_totals = new QWidget(bars);
    m_totals->setObjectName(QStringLiteral("statementTotals"));
    auto *totalsRow = new QHBoxLayout(m_totals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    m_totalsLabel = boldLabel(QString());
    m_totalsLabel->setObjectName(QStringLiteral("statementTotalsLabel"));
    totalsRow->addWidget(m_totalsLabel);
    auto *scroll = new QScrollArea(m_totals);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalsChips = new QWidget;
    auto *chips = new QHBoxLayout(m_totalsChips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // Keeps the container at least as wide as its chips. Without it the resizable scroll area
    // could squeeze them into the visible width instead of letting the row scroll sideways.
    chips->setSizeConstraint(QLayout::SetMinimumSize);
    scroll->setWidget(m_totalsChips);
    // The height is fixed, so the strip takes the same room for one currency as for ten and the
    // list below does not jump.
    scroll->setFixedHeight(44);
    totalsRow->addWidget(scroll, 1);
    column->addWidget(m_totals);
    return bars;
}

QWidget *AccountStatementPage::buildPrompt()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *prompt = new QWidget;
    prompt->setObjectName(QStringLiteral("statementAccountPrompt"));
    prompt->setAttribute(Qt::WA_StyledBackground);
    prompt->setStyleSheet(QStringLiteral("#statementAccountPrompt { border: 1px solid %1; border-radius: 12px;"
                                         " background: white; }")
                              .arg(AppColors::css(AppColors::lightSlate)));
    auto *column = new QVBoxLayout(prompt);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(boldLabel(t.dcSelectAccount()));
    QPointer<Controller> c(m_controller);
    // Starts with no options and no choice; render() passes both in as soon as the controller has
    // them, so an account chosen in the filters shows here as well.
    m_promptSelect = new LookupSelect(
        t.dcAccountName(), {}, std::nullopt,
        [c](std::optional<qint64> id) {
            if (!c)
                return;
            // Has to come before load(), which searches for the account that is set. Clearing the
            // choice sets none and sends nothing.
            c->setAccountId(id);
            // Here a choice shows its statement at once.
            if (id)
                fireAndForget(c->load());
        },
        {.enabled = true, .allowClear = true});
    m_promptSelect->setObjectName(QStringLiteral("statementPromptSelect"));
    column->addWidget(m_promptSelect);
    auto *banks = new QPushButton(t.stViewBanks(), prompt);
    banks->setObjectName(QStringLiteral("statementPromptBanks"));
    banks->setFlat(true);
    connect(banks, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->openBanks());
    });
    column->addWidget(banks, 0, Qt::AlignLeading);
    return prompt;
}

// Builds a new set of fields whenever the frame asks for one. The fields are locals and not
// members, tied to the controller by the refresh function at the end, so a set that is closed and
// made again starts from the present values.
QWidget *AccountStatementPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<Controller> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("statementFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!c)
        return body;

    auto *accountRow = new QHBoxLayout();
    QLabel *locked = nullptr;
    LookupSelect *account = nullptr;
    // Exactly one of locked and account is set from here on, and refresh tests both. A locked
    // statement shows the name as text and offers no way to change it through this row.
    if (c->lockAccount()) {
        auto *field = new QWidget;
        auto *fieldColumn = new QVBoxLayout(field);
        fieldColumn->setContentsMargins(0, 0, 0, 0);
        fieldColumn->addWidget(new PlainLabel(t.dcAccountName()));
        locked = boldLabel(QString());
        locked->setObjectName(QStringLiteral("statementLockedAccount"));
        auto *lockLine = new QHBoxLayout();
        auto *lock = new QLabel;
        lock->setPixmap(AppIcons::icon(QStringLiteral("lock"), AppColors::slate700).pixmap(16, 16));
        lockLine->addWidget(lock);
        lockLine->addWidget(locked, 1);
        fieldColumn->addLayout(lockLine);
        accountRow->addWidget(field, 1);
    } else {
        account = new LookupSelect(
            t.dcAccountName(), optionItems(c->accountOptions()), c->accountId(),
            [c](std::optional<qint64> id) {
                if (c)
                    c->setAccountId(id);
            },
            {.enabled = true, .allowClear = true});
        account->setObjectName(QStringLiteral("statementAccountSelect"));
        accountRow->addWidget(account, 1);
    }
    auto *banks = new QToolButton;
    banks->setObjectName(QStringLiteral("statementFilterBanks"));
    banks->setIcon(AppIcons::icon(QStringLiteral("account_balance"), AppColors::primaryBlue));
    banks->setToolTip(t.stViewBanks());
    banks->setAutoRaise(true);
    connect(banks, &QToolButton::clicked, body, [c] {
        if (c)
            fireAndForget(c->openBanks());
    });
    accountRow->addWidget(banks);
    column->addLayout(accountRow);
    auto *entityType = new PlainLabel(QString());
    entityType->setObjectName(QStringLiteral("statementEntityType"));
    column->addWidget(entityType);

    LookupSelect *currency = registerSelect(t.homeCurrency(), c->currencies(), c->currencyId(),
                                            [c](std::optional<qint64> id) {
                                                if (c)
                                                    c->setCurrencyId(id);
                                            });
    LookupSelect *against = registerSelect(t.dcAgainstCurrency(), c->currencies(), c->againstCry(),
                                           [c](std::optional<qint64> id) {
                                               if (c)
                                                   c->setAgainstCry(id);
                                           });
    // The dropdown has no empty choice, so 0 stands for no limit and reads as using the date
    // range. Choosing 50 sets a limit of 50; choosing 0 sets none, which value_or(0) turns back
    // into 0 when the field is refreshed.
    auto *limit = new SystemDropdown(
        t.dcLimitRows(), QVariant(c->limit().value_or(0)), QVariantList{0, 20, 50, 100, 200, 500},
        [c](const QVariant &value) {
            if (!c)
                return;
            const qint64 chosen = value.toLongLong();
            c->setLimit(chosen == 0 ? std::nullopt : std::optional<qint64>(chosen));
        },
        [](const QVariant &value) {
            return value.toLongLong() == 0 ? AppLocalizations::of().stUseDateRange() : wholeNumberText(value.toLongLong());
        });
    limit->setObjectName(QStringLiteral("statementLimit"));
    auto *fromDate = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    auto *toDate = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    auto *secret = new SystemSwitchTile(t.stSecretDescription(), c->showSecret(), [c](bool on) {
        if (c)
            c->setShowSecret(on);
    });
    secret->setObjectName(QStringLiteral("statementSecretSwitch"));
    auto *clear = new QPushButton(t.dcClear());
    clear->setObjectName(QStringLiteral("statementClearFilters"));
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, body, [c] {
        if (c)
            c->clearFilters();
    });
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // order here is the order on screen.
    for (QWidget *w : {static_cast<QWidget *>(currency), static_cast<QWidget *>(against),
                       static_cast<QWidget *>(limit), static_cast<QWidget *>(fromDate),
                       static_cast<QWidget *>(toDate), static_cast<QWidget *>(secret)})
        column->addWidget(w);
    column->addWidget(clear, 0, Qt::AlignTrailing);
    column->addStretch(1);

    // Copies the field pointers and the guarded controller into the function. It carries changes
    // made elsewhere into the fields, such as clearing the filters, choosing an account in the
    // prompt or the late arrival of the account and currency lists.
    const auto refresh = [=]() {
        if (!c)
            return;
        const AppLocalizations &texts = AppLocalizations::of();
        if (locked)
            locked->setText(c->accountName().isEmpty()
                                ? QStringLiteral("#") + QString::number(c->accountId().value_or(0))
                                : c->accountName());
        if (account)
            account->setLookup(optionItems(c->accountOptions()), c->accountId());
        const std::optional<StatementAccountOption> selected = c->selectedAccount();
        // The type line is hidden when no account is selected or its type is empty, so a bare
        // heading is not left behind.
        const bool typed = selected && !selected->entityType.isEmpty();
        entityType->setVisible(typed);
        if (typed)
            entityType->setText(texts.dcAccountType() + QStringLiteral(": ") + selected->entityType);
        currency->setLookup(c->currencies(), c->currencyId());
        against->setLookup(c->currencies(), c->againstCry());
        limit->setValue(QVariant(c->limit().value_or(0)));
        fromDate->setValue(c->fromDate());
        toDate->setValue(c->toDate());
        secret->setValue(c->showSecret());
    };
    // Needed once by hand, since the locked name and the entity type were created empty and a
    // change signal may be a long time coming.
    refresh();
    // With body as the context object the connection ends when body is destroyed. That is what
    // keeps the raw field pointers inside refresh valid, as the fields are destroyed along with
    // it.
    connect(c, &PageController::changed, body, refresh);
    chainTabOrder(body);
    return body;
}

// Offers the colour marks and a way to remove them, and writes the chosen one on the selected
// lines. Closing the sheet without a choice sends nothing.
TitledSheet *AccountStatementPage::pickColor()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *sheet = new TitledSheet(t.stSetColor(), 0.6, kitContextWindow());
    sheet->setObjectName(QStringLiteral("statementColorSheet"));
    QList<QPair<qint64, QString>> entries;
    for (qint64 value : statementColors())
        entries.append({value, statementColorLabel(t, value)});
    // Removing a mark is a write like the others, with noColor as its value. statementRowColor()
    // has no colour for it, so the button below gets the reset icon instead of a swatch.
    entries.append({Controller::noColor, t.stColorNone()});
    for (const auto &[value, label] : entries) {
        auto *button = new QPushButton(label, sheet);
        button->setObjectName(QStringLiteral("statementColor_") + QString::number(value));
        button->setFlat(true);
        const std::optional<QColor> color = statementRowColor(value);
        button->setIcon(color ? QIcon(QPixmap::fromImage(swatch(*color).scaled(24, 24)))
                              : AppIcons::icon(QStringLiteral("format_color_reset"), AppColors::slate700));
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 12px;"));
        QPointer<Controller> c(m_controller);
        connect(button, &QPushButton::clicked, sheet, [sheet, c, value = value] {
            // The sheet is closed before the write starts, so it does not stay open while the
            // server answers.
            sheet->accept();
            if (c)
                fireAndForget(c->setColor(value));
        });
        sheet->content()->addWidget(button);
    }
    sheet->content()->addStretch(1);
    // The sheet deletes itself when it closes, so the returned pointer is good only while it is
    // open. open() returns at once and does not wait for a choice.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void AccountStatementPage::editDescription()
{
    if (!m_controller)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const QList<int> rows = m_controller->selectedRows();
    // The dialog edits one text, so an empty selection and a selection of two or more both end in
    // the warning.
    if (rows.size() != 1) {
        Utils::showSnackBar(t.stSelectSingleRow(), SnackBarType::warning);
        return;
    }
    const int line = rows.first();
    auto *dialog = new ConfirmDialog(t.stEditDescription(), QString(), kitContextWindow());
    dialog->setObjectName(QStringLiteral("statementDescriptionDialog"));
    dialog->cancelButton()->setText(t.cancel());
    dialog->confirmButton()->setText(t.confirm());
    auto *field = new QPlainTextEdit(dialog);
    field->setObjectName(QStringLiteral("statementDescriptionField"));
    field->setPlaceholderText(t.homeDescription());
    field->setPlainText(m_controller->lines().at(line).description());
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 16);
    field->setTabChangesFocus(true);
    // Both widgets go in front of the layout's last item, which stays last. With 3 items the label
    // goes in at 2, the count becomes 4, and the field goes in at 3. qMax() covers an empty
    // layout, where the index would be -1.
    if (auto *layout = qobject_cast<QVBoxLayout *>(dialog->layout())) {
        layout->insertWidget(qMax(0, layout->count() - 1), new PlainLabel(t.homeDescription(), dialog));
        layout->insertWidget(qMax(0, layout->count() - 1), field);
    }
    // The text is mirrored outside the field because the dialog may be gone by the time the answer
    // is handled. It starts as the present description, so confirming without typing sends that
    // and not an empty text.
    auto typed = std::make_shared<QString>(field->toPlainText());
    connect(field, &QPlainTextEdit::textChanged, field, [field, typed] { *typed = field->toPlainText(); });
    // Waits for the next turn of the event loop, when the dialog has had the chance to be shown.
    // With the field as context the call is dropped if the field is deleted first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    QPointer<Controller> c(m_controller);
    // The values are passed as arguments because a coroutine copies its parameters into its own
    // frame. Captures would stay in this temporary lambda, which is gone before the user answers.
    fireAndForget([](ConfirmDialog *dialog, QPointer<Controller> c, int line,
                     std::shared_ptr<QString> typed) -> QCoro::Task<void> {
        QCoro::Task<bool> ask = systemConfirm(dialog);
        const bool yes = co_await std::move(ask);
        // The controller may have been destroyed while the dialog was open, so it is tested again
        // after the wait.
        if (!yes || !c)
            co_return;
        QCoro::Task<void> save = c->saveDescription(line, *typed);
        co_await std::move(save);
    }(dialog, c, line, typed));
}
