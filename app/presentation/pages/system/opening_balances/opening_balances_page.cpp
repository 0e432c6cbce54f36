/*
 * Builds the opening-balance screen's widgets once and refills them from the controller each time
 * it signals a change. The constructor assembles the header, the summary table, the account
 * section and the action row, wraps them in a state stack and a frame, connects the signal and
 * renders for the first time. Presses and picks go to the controller, mostly as coroutines nobody
 * waits for, and their outcome comes back through render(), which calls renderMatrix() and
 * renderBalances(). The widgets must therefore exist before render() runs. The helpers at the top
 * format figures and size each table to its full height, because the page does the vertical
 * scrolling.
 */
#include "presentation/pages/system/opening_balances/opening_balances_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/server_text.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QBoxLayout>
#include <cmath>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString kObResource = OpeningBalancesController::kResource;
// The role under which column 0 of a balance row keeps the row's whole map. renderBalances()
// writes it and the click handler in buildAccount() reads it, so both must use the same role.
constexpr int kObRowRole = Qt::UserRole + 1;

// Stands in an em dash for an empty text, so a missing document number or currency symbol does not
// leave a gap.
QString obDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// "#,##0.###" in the app's number locale.
QString obFigure(double value)
{
    return moneyText(value, 3);
}

// An account's figure; a total (a group's, the residual) is one the server
// sent: one it cannot be read shows the dash marked, its note in the tool tip.
QStandardItem *obNumberCell(std::optional<double> value, bool total)
{
    // The 0.0 is just a filler for an absent value; the next line tests the optional itself, so a
    // missing figure gives an empty cell and never a zero.
    const FigureTotal sent = FigureTotal::sent(value.value_or(0.0));
    // Three cases: no value gives an empty text, a total goes through figureTotalText(), and an
    // account's figure is formatted directly. A value of 0.0 counts as present and is formatted.
    const QString text = !value ? QString() : total ? figureTotalText(sent, 3) : obFigure(*value);
    // An empty text is not wrapped, so a blank cell really holds an empty string.
    auto *item = new QStandardItem(text.isEmpty() ? text : ltrIsolate(text));
    if (value && total)
        item->setToolTip(figureTotalNote(sent));
    item->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    item->setEditable(false);
    // Strictly below zero: a zero or a blank cell keeps the normal colour.
    if (value && *value < 0)
        item->setForeground(QColor(AppColors::red));
    return item;
}

// Each column as wide as its widest text, measured once the rows are in
// rather than by the header on every change (each measure shapes every
// cell's text); a column of a fixed width keeps it.
void obFitColumns(QTableView *view)
{
    QHeaderView *header = view->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        // Fixed columns are passed over, which is how the side column of the balances table keeps
        // the 72 pixels renderBalances() gives it.
        if (header->sectionResizeMode(column) != QHeaderView::Fixed)
            view->resizeColumnToContents(column);
    }
}

// The table as tall as its rows: the page scrolls, not the table.
void obFitHeight(QTableView *view)
{
    // isHidden, not isVisible: a table measured on a hidden page keeps its header.
    int height = view->horizontalHeader()->isHidden() ? 0 : view->horizontalHeader()->sizeHint().height();
    // Adds the rows' real heights instead of multiplying one height, since a row's height can
    // differ with its font and content. With a header of 28, three rows of 30, a frame of 1 and a
    // scroll bar of 14, the result is 28 + 90 + 2 + 14 + 4 = 138.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        height += view->rowHeight(row);
    // Room for the sideways scroll bar, whether it shows yet or not.
    height += 2 * view->frameWidth() + view->horizontalScrollBar()->sizeHint().height() + 4;
    // Fixing the height stops the layout from squeezing the table. Its vertical scroll bar is off,
    // so rows beyond the height would have no bar to reach them by.
    view->setFixedHeight(height);
}

// A hidden table is measured when it shows, with the style it shows in;
// restyled on screen, it fits its rows again so no row is ever cut.
class ObRefit : public QObject
{
public:
    // The view is the filter's parent, so the filter is destroyed with it and needs no other
    // owner.
    explicit ObRefit(QTableView *view)
        : QObject(view)
        , m_view(view)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            // A style or font change on a hidden table is passed over because the Show event that
            // follows later does the fitting. The model check matters since obFitHeight() uses the
            // model without testing it.
            if (watched == m_view && m_view->model() && (event->type() == QEvent::Show || m_view->isVisible())) {
                obFitColumns(m_view);
                obFitHeight(m_view);
            }
            break;
        default:
            break;
        }
        // The filter sees the event before the view does. The base class returns false, so the
        // view still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_view;
};

// Makes a read-only table with the settings both tables share. The view does not take ownership of
// the model, so callers pass one parented to the page; the view itself has no parent until a
// layout takes it.
QTableView *obTable(const QString &name, QStandardItemModel *model)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    LineTextDelegate::install(view);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own selection is off; the chosen balance row is marked by the tint and check icon
    // that renderBalances() sets from the controller's state.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setWordWrap(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No vertical bar is needed as long as obFitHeight() runs after the rows change; a new code
    // path that fills a table must call it too.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Interactive leaves the widths to obFitColumns(); with ResizeToContents the header would
    // measure the cells again by itself.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(false);
    new ObRefit(view);
    return view;
}


QLabel *obValueLabel(const QString &name)
{
    auto *label = new PlainLabel;
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(AppColors::css(AppColors::darkText)));
    return label;
}
} // namespace

OpeningBalancesPage::OpeningBalancesPage(OpeningBalancesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("openingBalancesPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    // The build methods create the member widgets that render() uses without null checks, so they
    // must all have run before the first render.
    m_shell = new OpsFormShell({buildHeader(), buildMatrix(), buildAccount()}, buildActions());
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack = new SystemStateStack(m_shell, systemRetry(controller));

    m_scaffold = systemContentFrame(this, loc.sysOpeningBalances(), m_stack, m_shell, systemReload(controller));

    // The page accepts a null controller: nothing is connected, and render() returns at once.
    // Having this page as the receiver ends the connection when the page is destroyed.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &OpeningBalancesPage::render);
    // Shows what the controller already holds, without waiting for its next signal.
    render();
}

// Creates the toolbar buttons. The handlers that need the controller capture a QPointer copy, so a
// press after the controller is destroyed does nothing instead of reaching a dead object.
QWidget *OpeningBalancesPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<OpeningBalancesController> c = m_controller;
    m_refresh = OpsFormShell::textButton(QStringLiteral("refresh"), loc.sysRefresh(),
                                         QStringLiteral("openingBalancesRefresh"));
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    OpsFormShell::iconOnlyWhenNarrow(m_refresh);
    m_newAccount = OpsFormShell::outlinedButton(loc.sysAedNewAccount(), QStringLiteral("person_add"),
                                                QStringLiteral("openingBalancesNewAccount"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_newAccount, FrameShortcuts::Action::newVoucher);
    connect(m_newAccount, &QPushButton::clicked, this, [c] {
        if (c)
            c->openNewAccount();
    });
    m_cheques = OpsFormShell::outlinedButton(loc.sysAedCheques(), QStringLiteral("receipt_long"),
                                             QStringLiteral("openingBalancesCheques"), AppColors::primaryBlue);
    OpsFormShell::iconOnlyWhenNarrow(m_cheques);
    // This button does not involve the controller; it just tells the user that cheques are
    // unavailable.
    connect(m_cheques, &QPushButton::clicked, this,
            [] { Utils::showSnackBar(AppLocalizations::of().sysAedChequesUnavailable(), SnackBarType::info); });
    // busy() covers both a line being written and a running export, so a press here is dropped
    // during either, and the Add button likewise ignores presses during an export.
    m_export = new CustomButton(ButtonType::greenOutline, loc.sysAedExport(), [c] {
        if (c && !c->busy())
            fireAndForget(c->exportFile());
    });
    m_export->setObjectName(QStringLiteral("openingBalancesExport"));
    OpsFormShell::fitToToolbar(m_export);
    if (c)
        m_export->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_close = OpsFormShell::textButton(QStringLiteral("close"), loc.sysCcClose(), QStringLiteral("openingBalancesClose"));
    connect(m_close, &QPushButton::clicked, this, [] { Router::instance().back(); });
    return OpsFormShell::actionRow({m_refresh, m_cheques, m_newAccount, m_export, m_close});
}

// Lays out caption and value pairs, the lock chip and the two document buttons. The value labels
// and the chip stay empty here; render() fills them.
QWidget *OpeningBalancesPage::buildHeader()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<OpeningBalancesController> c = m_controller;
    m_date = obValueLabel(QStringLiteral("openingBalancesDate"));
    m_documentNo = obValueLabel(QStringLiteral("openingBalancesDocumentNo"));
    m_lines = obValueLabel(QStringLiteral("openingBalancesLines"));
    auto *facts = new QWidget;
    auto *row = new QHBoxLayout(facts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QList<std::pair<QString, QLabel *>> pairs{
        {loc.sysAedDate(), m_date}, {loc.sysAedDocumentNo(), m_documentNo}, {loc.sysAedLines(), m_lines}};
    for (const auto &[label, value] : pairs) {
        auto *caption = new PlainLabel(label + QLatin1Char(':'));
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkGrey)));
        row->addWidget(caption);
        row->addWidget(value);
        row->addSpacing(16);
    }
    m_lockChip = new PlainLabel;
    m_lockChip->setObjectName(QStringLiteral("openingBalancesLockChip"));
    row->addWidget(m_lockChip);
    row->addStretch(1);

    m_lock = OpsFormShell::outlinedButton(loc.sysAedLock(), QStringLiteral("lock"), QStringLiteral("openingBalancesLock"),
                                          AppColors::primaryBlue);
    connect(m_lock, &QPushButton::clicked, this, [c] {
        if (!c)
            return;
        // The lock state is read at the moment of the press, so one button serves both ways: a
        // locked document is unlocked, an open one is locked.
        fireAndForget(c->locked() ? c->unlock() : c->lock());
    });
    m_deleteDocument = OpsFormShell::outlinedButton(loc.sysAedDeleteVoucher(), QStringLiteral("delete_outline"),
                                                    QStringLiteral("openingBalancesDeleteDocument"), AppColors::red);
    connect(m_deleteDocument, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteDocument());
    });
    // The gates are keyed by the controller's resource name and an action. Unlocking uses the same
    // button as locking, so it falls under the same "lock" permission.
    row->addWidget(new PermissionGate(kObResource, QStringLiteral("lock"), m_lock));
    row->addWidget(new PermissionGate(kObResource, QStringLiteral("delete"), m_deleteDocument));
    return new OpsFormSection(loc.sysOpeningBalances(), {facts});
}

// Puts the "no records" label and the table in one section; renderMatrix() shows one of the two
// depending on whether there are groups.
QWidget *OpeningBalancesPage::buildMatrix()
{
    const AppLocalizations &loc = AppLocalizations::of();
    m_matrix = new QStandardItemModel(this);
    m_matrixView = obTable(QStringLiteral("openingBalancesMatrix"), m_matrix);
    m_matrixView->setFocusPolicy(Qt::NoFocus);
    m_matrixEmpty = new PlainLabel(loc.sysNoRecords());
    m_matrixEmpty->setObjectName(QStringLiteral("openingBalancesMatrixEmpty"));
    m_matrixEmpty->setAlignment(Qt::AlignCenter);
    return new OpsFormSection(loc.sysAedBalancesMatrix(), {m_matrixEmpty, m_matrixView});
}

QWidget *OpeningBalancesPage::buildAccount()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<OpeningBalancesController> c = m_controller;
    // The picker holds bare account ids. Their labels are looked up through the controller when
    // asked for, so they follow the accounts it has loaded.
    m_account = new SystemSearchSelect(
        loc.sysAedAccount(), QVariant(), {},
        [c](const QVariant &id) { return c ? c->accountLabel(id.toLongLong()) : id.toString(); },
        [c](const std::optional<QVariant> &id) {
            // A cleared pick is not passed on: the controller keeps its chosen account, and the
            // next render() puts that value back in the box.
            if (c && id)
                fireAndForget(c->selectAccount(id->toLongLong()));
        });
    m_account->setObjectName(QStringLiteral("openingBalancesAccount"));
    m_selectFirst = new PlainLabel(loc.sysAedSelectAccountFirst());
    m_selectFirst->setObjectName(QStringLiteral("openingBalancesSelectFirst"));
    m_selectFirst->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));

    m_balancesBusy = new ActivityIndicator(10);
    m_balances = new QStandardItemModel(this);
    // The third column has no heading; it holds the debtor or creditor word and the check icon of
    // the selected row.
    m_balances->setHorizontalHeaderLabels({loc.sysBrObCurrency(), loc.sysAedBalance(), QString()});
    m_balancesView = obTable(QStringLiteral("openingBalancesRows"), m_balances);
    // The currency column takes the width left over by the amount and the side.
    m_balancesView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_balancesView->setFocusPolicy(Qt::NoFocus);
    connect(m_balancesView, &QTableView::clicked, this, [this, c](const QModelIndex &index) {
        // Rows can be picked just while the form is enabled. With a locked document the balances
        // stay readable, but a click changes nothing.
        if (!c || !c->formEnabled())
            return;
        // Reads column 0 whichever cell was clicked, because that item alone carries the row's
        // map.
        const QVariant row = m_balances->item(index.row(), 0)->data(kObRowRole);
        c->selectBalance(row.toMap());
    });
    m_balancesEmpty = new PlainLabel(loc.sysNoRecords());
    m_balancesEmpty->setAlignment(Qt::AlignCenter);

    m_currency = new SystemSearchSelect(
        loc.sysBrObCurrency(), QVariant(), {},
        [c](const QVariant &id) { return c ? c->currencySymbol(id.toLongLong()) : id.toString(); },
        [c](const std::optional<QVariant> &id) {
            // Unlike the account picker, clearing this one does reach the controller, as no
            // currency.
            if (c)
                c->setNewCurrencyId(id ? std::optional<qint64>(id->toLongLong()) : std::nullopt);
        });
    m_currency->setObjectName(QStringLiteral("openingBalancesCurrency"));
    SystemTextField::Options amount;
    amount.keyboardType = SystemTextField::KeyboardType::number;
    amount.textDirection = Qt::LeftToRight;
    // The debit and credit boxes are attached to the controller's own text controllers, so the
    // typed amounts are shared with it and the page keeps no copy.
    m_debit = new SystemTextField(loc.sysBrDebtorBalance(), c ? c->debtorField() : nullptr, amount);
    m_debit->setObjectName(QStringLiteral("openingBalancesDebit"));
    // The line edit does not take ownership of a validator, so it is given as the validator's
    // parent.
    m_debit->lineEdit()->setValidator(new AmountValidator(m_debit->lineEdit()));
    m_credit = new SystemTextField(loc.sysBrCreditorBalance(), c ? c->creditorField() : nullptr, amount);
    m_credit->setObjectName(QStringLiteral("openingBalancesCredit"));
    m_credit->lineEdit()->setValidator(new AmountValidator(m_credit->lineEdit()));
    m_add = new CustomButton(ButtonType::greenOutline, loc.sysBrObAdd(), [c] {
        // A press while a write or an export is running is dropped, which keeps a double click
        // from starting a second add.
        if (c && !c->busy())
            fireAndForget(c->addBalance());
    });
    m_add->setObjectName(QStringLiteral("openingBalancesAdd"));
    OpsFormShell::fitToToolbar(m_add);
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    m_deleteBalance = OpsFormShell::outlinedButton(loc.sysDelete(), QStringLiteral("delete_outline"),
                                                   QStringLiteral("openingBalancesDeleteRow"), AppColors::red);
    connect(m_deleteBalance, &QPushButton::clicked, this, [c] {
        if (c && !c->busy())
            fireAndForget(c->deleteBalanceRow());
    });

    m_entry = new QWidget;
    m_entry->setObjectName(QStringLiteral("openingBalancesEntry"));
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 8, 0, 0);
    entry->setSpacing(6);
    entry->addWidget(m_currency);
    auto *amounts = new QWidget;
    auto *amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(m_debit, 1);
    amountRow->addWidget(m_credit, 1);
    entry->addWidget(amounts);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_deleteBalance);
    buttons->addStretch(1);
    entry->addLayout(buttons);
    // The widget takes ownership of the effect. render() casts it back to QGraphicsOpacityEffect
    // without a check, so it must stay this type and must not be removed.
    m_entry->setGraphicsEffect(new QGraphicsOpacityEffect(m_entry));

    // Groups all that makes sense once an account is chosen, so render() can show or hide it with
    // a single call.
    m_accountPart = new QWidget;
    auto *part = new QVBoxLayout(m_accountPart);
    part->setContentsMargins(0, 6, 0, 0);
    part->addWidget(m_balancesBusy, 0, Qt::AlignHCenter);
    part->addWidget(m_balancesView);
    part->addWidget(m_balancesEmpty);
    part->addWidget(m_entry);
    return new OpsFormSection(loc.sysAedSetOpening(), {m_account, m_selectFirst, m_accountPart});
}

// Asks the stack instead of the controller, so the answer is what is on screen; showsErrorBody()
// does the same.
bool OpeningBalancesPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool OpeningBalancesPage::showsErrorBody() const
{
    return m_stack->showsError();
}

// Brings every part of the page in line with the controller. It runs on each change signal, so it
// must be repeatable and must not rely on which value changed.
void OpeningBalancesPage::render()
{
    OpeningBalancesController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // An error takes over the page just when there is nothing to show. With an error, no groups
    // and three accounts, this is false and the content stays up.
    const bool failed = !c->error().isEmpty() && c->groups().isEmpty() && c->accounts().isEmpty();
    m_stack->showState(c->loading(), failed, c->error());

    // The dash is chosen before the date is converted, so an empty date never reaches
    // displayApiDate().
    m_date->setText(ltrIsolate(c->lastDate().isEmpty() ? QStringLiteral("\u2014")
                                                       : CalendarPrefs::displayApiDate(c->lastDate())));
    m_documentNo->setText(ltrIsolate(figureInLocaleDigits(obDash(c->documentNo()))));
    m_lines->setText(ltrIsolate(QLocale().toString(c->lineCount())));
    const QRgb tone = c->locked() ? AppColors::red : AppColors::teal;
    m_lockChip->setText(c->locked() ? loc.sysAedLocked() : loc.sysAedOpen());
    // One arg() call replaces both %1 marks, so the text and the border get the same colour.
    m_lockChip->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 10px;")
                                  .arg(AppColors::css(tone)));
    // The chip names the present state and the button names the action: a locked document shows
    // the locked chip beside an unlock button with the open-lock icon.
    m_lock->setText(c->locked() ? loc.sysAedUnlock() : loc.sysAedLock());
    m_lock->setIcon(AppIcons::icon(c->locked() ? QStringLiteral("lock_open") : QStringLiteral("lock"),
                                   AppColors::primaryBlue));

    renderMatrix();

    QVariantList accounts;
    for (const qint64 id : c->accountIds())
        accounts << QVariant(id);
    // The list goes in before the value, so the chosen id is set against the current accounts; the
    // currency picker below keeps the same order.
    m_account->setItems(accounts);
    m_account->setValue(c->selectedAid() ? QVariant(*c->selectedAid()) : QVariant());
    // Tests whether an id is present, not its value, so an id of 0 would still count as chosen.
    const bool chosen = c->selectedAid().has_value();
    m_selectFirst->setVisible(!chosen);
    m_accountPart->setVisible(chosen);
    renderBalances();

    QVariantList currencies;
    for (const qint64 id : c->opCurrencyIds())
        currencies << QVariant(id);
    m_currency->setItems(currencies);
    m_currency->setValue(c->newCurrencyId() ? QVariant(*c->newCurrencyId()) : QVariant());
    const bool enabled = c->formEnabled();
    // Disabling the container disables the currency, both amounts and both buttons with it. The
    // effect below also dims them, since the opacity does not follow the enabled state by itself.
    m_entry->setEnabled(enabled);
    static_cast<QGraphicsOpacityEffect *>(m_entry->graphicsEffect())->setOpacity(enabled ? 1.0 : 0.55);
    // The button works when both this and the container's state allow it: in Qt, enabling a child
    // inside a disabled parent has no effect until the parent is enabled.
    m_deleteBalance->setEnabled(!c->busy());

    // Focus goes to the account box once, at the first render that shows content. Without the flag
    // each later change would pull the cursor out of the amount the user is typing.
    if (!m_focused && m_stack->showsContent()) {
        m_focused = true;
        m_account->box()->setFocus(Qt::OtherFocusReason);
    }
}

void OpeningBalancesPage::renderMatrix()
{
    OpeningBalancesController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool empty = c->groups().isEmpty();
    m_matrixEmpty->setVisible(empty);
    m_matrixView->setVisible(!empty);
    if (empty) {
        m_matrix->clear();
        return;
    }
    // The label column comes first, then one heading per document currency. The cells of each row
    // must follow that same currency order to land under the right heading.
    QStringList headers{loc.sysAedAccount()};
    for (const QVariantMap &currency : c->docCurrencies())
        headers << lineText(obDash(systemStr(currency.value(QStringLiteral("symbol")))));
    const QList<OpeningBalancesController::MatrixRow> rows = c->matrix();
    // Rebuilt only when what it shows changed.
    QString shown = headers.join(QChar(1));
    // Control characters separate rows and cells, so that cells 1 and 23 do not read the same as
    // 12 and 3. Seventeen significant digits tell any two different finite doubles apart, and an
    // absent cell adds an empty text, which differs from "0".
    for (const OpeningBalancesController::MatrixRow &row : rows) {
        shown += QChar(2) + row.label;
        for (const std::optional<double> &cell : row.cells)
            shown += QChar(1) + (cell ? QString::number(*cell, 'g', 17) : QString());
    }
    if (shown == m_matrixShown)
        return;
    m_matrixShown = shown;
    // clear() drops the header labels along with the rows, so the headers are set again before any
    // row is added.
    m_matrix->clear();
    m_matrix->setHorizontalHeaderLabels(headers);
    const QColor groupTint = systemTint(AppColors::teal);
    const QColor residualTint = systemTint(AppColors::red);
    for (const OpeningBalancesController::MatrixRow &row : rows) {
        using Kind = OpeningBalancesController::MatrixRow::Kind;
        QList<QStandardItem *> items;
        // An em space indents an account under its group; group and residual labels start at the
        // edge.
        auto *label = new QStandardItem(row.kind == Kind::account ? QStringLiteral("\u2003") + row.label : row.label);
        label->setEditable(false);
        QFont font = m_matrixView->font();
        font.setBold(row.kind != Kind::account);
        label->setFont(font);
        if (row.kind == Kind::residual)
            label->setForeground(QColor(AppColors::red));
        items << label;
        // Group and residual rows pass their cells as totals, which brings the marked dash and the
        // tool tip for a figure that cannot be read.
        for (const std::optional<double> &cell : row.cells)
            items << obNumberCell(cell, row.kind != Kind::account);
        // Account rows get a default QColor, which is invalid, and so skip the tinting below.
        const QColor tint = row.kind == Kind::group ? groupTint : row.kind == Kind::residual ? residualTint : QColor();
        if (tint.isValid()) {
            for (QStandardItem *item : items)
                item->setBackground(tint);
        }
        m_matrix->appendRow(items);
    }
    // While the page is hidden the fitting is left to ObRefit at the next Show. On a visible page
    // it must happen here, because setVisible() above may have fired Show before the new rows were
    // in.
    if (m_matrixView->isVisible()) {
        obFitColumns(m_matrixView);
        obFitHeight(m_matrixView);
    }
}

void OpeningBalancesPage::renderBalances()
{
    OpeningBalancesController *c = m_controller;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool loading = c->balancesLoading();
    m_balancesBusy->setVisible(loading);
    // While loading, the indicator stands alone; afterwards either the table or the "no records"
    // label shows, so exactly one of the three is visible.
    m_balancesView->setVisible(!loading && !c->balances().isEmpty());
    m_balancesEmpty->setVisible(!loading && c->balances().isEmpty());
    // removeRows() is used instead of clear() because it keeps the header labels and columns set
    // up in buildAccount().
    m_balances->removeRows(0, m_balances->rowCount());
    for (const QVariantMap &row : c->balances()) {
        const double amount = OpeningBalancesController::balanceAmount(row);
        const bool creditor = systemBool(row.value(QStringLiteral("isCreditor")));
        // A figure that cannot be read has no side.
        const bool sided = amount != 0 && systemIsReadableFigure(amount);
        // Slate marks an amount without a side, teal a creditor and red a debtor. An amount of 250
        // with isCreditor false is red and labelled debtor; an amount of 0 is slate with no label.
        const QColor tone = !sided ? QColor(AppColors::slate700)
                                        : creditor ? QColor(AppColors::teal) : QColor(AppColors::red);
        auto *currency = new QStandardItem(c->currencySymbol(systemInt(row.value(QStringLiteral("currencyId")))));
        // Keeping the whole map on the item lets a click hand the controller the row itself, with
        // no need to match a table index to its list.
        currency->setData(row, kObRowRole);
        QFont semibold = m_balancesView->font();
        semibold.setWeight(QFont::DemiBold);
        currency->setFont(semibold);
        // The sign is dropped because the side comes from isCreditor: -120.5 with isCreditor true
        // shows as 120.5 on the creditor side.
        auto *figure = new QStandardItem(ltrIsolate(obFigure(std::abs(amount))));
        QFont bold = m_balancesView->font();
        bold.setBold(true);
        figure->setFont(bold);
        figure->setForeground(tone);
        figure->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        auto *side = new QStandardItem(!sided ? QString() : creditor ? loc.creditor() : loc.debtor());
        side->setForeground(tone);
        side->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        // The selection is asked of the controller for each row, so it survives the rows being
        // rebuilt here.
        const bool selected = c->isBalanceSelected(row);
        if (selected) {
            side->setIcon(AppIcons::icon(QStringLiteral("check"), AppColors::teal));
            for (QStandardItem *item : {currency, figure, side})
                item->setBackground(systemTint(AppColors::teal));
        }
        for (QStandardItem *item : {currency, figure, side})
            item->setEditable(false);
        // The model takes ownership of the three items and deletes them when the rows are next
        // removed.
        m_balances->appendRow({currency, figure, side});
    }
    // Fixed mode makes obFitColumns() skip this column and stops the user from dragging it, so the
    // width set next holds.
    m_balancesView->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_balancesView->setColumnWidth(2, 72);
    // Measured after the last row is in, and just when on screen; a hidden table is fitted by
    // ObRefit when it shows.
    if (m_balancesView->isVisible()) {
        obFitColumns(m_balancesView);
        obFitHeight(m_balancesView);
    }
}
