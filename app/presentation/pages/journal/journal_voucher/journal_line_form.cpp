/*
 * Lets the user fill in one voucher row while the controller holds the values. The account choice
 * is written to the controller as it is made, and the amounts and description work on text
 * controllers that belong to it. render() brings the account list, the lock and the editing mode
 * back from the controller, so it has to run after those change. store() hands the row over and
 * moves the focus on, and place() lays the same widgets out again when the width crosses the
 * limit.
 */
#include "presentation/pages/journal/journal_voucher/journal_line_form.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_shell.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QGridLayout>

// The controller must not be null here, since its lock and text controllers are read at once. It
// may be destroyed before the form, though, which the later methods check for.
JournalLineForm::JournalLineForm(JournalVoucherController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("jvLineForm"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas capture this guarded pointer by value, so a signal that arrives after the
    // controller is destroyed does nothing.
    const QPointer<JournalVoucherController> c = controller;

    m_account = new LookupSelect(loc.homeAccount() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        if (c)
            c->setLineAid(id);
    });
    m_account->setObjectName(QStringLiteral("jvLineAccount"));
    m_lock = new TfLockButton(loc, controller->lockAccount());
    m_lock->setObjectName(QStringLiteral("jvLineAccountLock"));
    m_statement = new QPushButton(AppIcons::icon(QStringLiteral("receipt_long"), AppColors::primaryBlue), QString());
    m_statement->setObjectName(QStringLiteral("jvLineStatement"));
    m_statement->setProperty("kitButton", QStringLiteral("text"));
    m_statement->setToolTip(loc.trAccountStatement());
    m_statement->setAccessibleName(loc.trAccountStatement());
    connect(m_statement, &QPushButton::clicked, this, [c] {
        if (c)
            c->openLineAccountStatement();
    });
    // The account, its lock and its statement button share one container, so place() can move them
    // as a single cell. Like the other fields it is created without a parent, and adding it to the
    // grid makes the form its owner.
    m_accountGroup = new QWidget;
    auto *accountRow = new QHBoxLayout(m_accountGroup);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->setSpacing(4);
    accountRow->addWidget(m_account, 1);
    accountRow->addWidget(m_lock, 0, Qt::AlignBottom);
    accountRow->addWidget(m_statement, 0, Qt::AlignBottom);

    m_debit = new AmountField(loc.debitLabel(), controller->debitController(), {});
    m_debit->setObjectName(QStringLiteral("jvLineDebit"));
    m_credit = new AmountField(loc.creditLabel(), controller->creditController(), {});
    m_credit->setObjectName(QStringLiteral("jvLineCredit"));
    m_description = new SystemTextField(loc.homeDescription(), controller->lineDescController());
    m_description->setObjectName(QStringLiteral("jvLineDescription"));

    m_add = OpsFormShell::outlinedButton(loc.jvAddRow(), QStringLiteral("add"), QStringLiteral("jvAddRow"),
                                         AppColors::primaryBlue);
    connect(m_add, &QPushButton::clicked, this, &JournalLineForm::store);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    // Starts in the two-column layout, and the first resizeEvent() switches over if the form is
    // wide enough.
    place(false);
}

// Taking a widget out of the grid neither deletes it nor changes its parent, so typed text
// survives the move. On the first call nothing is in the grid yet and the removals have no effect.
void JournalLineForm::place(bool oneLine)
{
    m_oneLine = oneLine;
    for (QWidget *w : {m_accountGroup, static_cast<QWidget *>(m_debit), static_cast<QWidget *>(m_credit),
                       static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_add)})
        m_grid->removeWidget(w);
    // A grid keeps its column stretches after the widgets have gone. Without this reset, going
    // back to two columns would leave columns 2 and 3 with stretches 2 and 3, taking up width with
    // nothing in them.
    for (int column = 0; column < 6; ++column)
        m_grid->setColumnStretch(column, 0);
    if (oneLine) {
        // A ledger's entry line: account, debit, credit, description, Add row.
        m_grid->addWidget(m_accountGroup, 0, 0);
        m_grid->addWidget(m_debit, 0, 1);
        m_grid->addWidget(m_credit, 0, 2);
        m_grid->addWidget(m_description, 0, 3);
        m_grid->addWidget(m_add, 0, 4, Qt::AlignBottom);
        // The stretches add up to 10 and the button column has none, so it keeps its own width. Of
        // 600 pixels shared out, the columns get 180, 120, 120 and 180, as far as their minimum
        // widths allow.
        m_grid->setColumnStretch(0, 3);
        m_grid->setColumnStretch(1, 2);
        m_grid->setColumnStretch(2, 2);
        m_grid->setColumnStretch(3, 3);
    } else {
        m_grid->addWidget(m_accountGroup, 0, 0, 1, 2);
        m_grid->addWidget(m_debit, 1, 0);
        m_grid->addWidget(m_credit, 1, 1);
        m_grid->addWidget(m_description, 2, 0, 1, 2);
        m_grid->addWidget(m_add, 3, 0, Qt::AlignLeading);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
    }
}

void JournalLineForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 760 gives one line and 759 gives two columns. The grid is rebuilt only when the
    // answer changes, not on every resize.
    const bool oneLine = width() >= kOneLineWidth;
    if (oneLine != m_oneLine)
        place(oneLine);
}

void JournalLineForm::store()
{
    JournalVoucherController *c = m_controller;
    if (!c)
        return;
    // addOrUpdateLine() is judged by its effect: the rows and the editing state from before the
    // call are compared with those after it.
    const QList<JournalLine> before = c->lines();
    const bool wasEditing = c->editIndex().has_value();
    c->addOrUpdateLine();
    // The guarded pointer is tested again because the call may have led to the controller's
    // destruction, which would leave c dangling. Unchanged rows mean nothing was stored, with one
    // exception: updating a row to the values it already had leaves the list equal but ends the
    // editing, and that counts as stored.
    if (!m_controller || (c->lines() == before && !(wasEditing && !c->editIndex())))
        return;
    // Stored: the next row starts at its account (its debit while the account is locked).
    QWidget *next = m_account->box();
    if (!next->isEnabled() || !next->isVisible())
        next = m_debit->lineEdit();
    // With the Tab reason a QLineEdit selects its text, so typing replaces what is there.
    next->setFocus(Qt::TabFocusReason);
}

// The constructor does not call this, so the account field has no choices until the owner does.
void JournalLineForm::render()
{
    JournalVoucherController *c = m_controller;
    if (!c)
        return;
    const bool accountLocked = c->lockAccount()->value();
    m_account->setLookup(c->accounts(), c->lineAid());
    m_account->setOptions({!accountLocked, false});
    // A statement needs an account, so the button waits until one is chosen.
    m_statement->setEnabled(c->lineAid().has_value());
    const bool editing = c->editIndex().has_value();
    // The button is touched only when the mode flips. m_editing starts false, which matches the
    // Add row text and icon set in the constructor.
    if (editing != m_editing) {
        m_editing = editing;
        const AppLocalizations &loc = AppLocalizations::of();
        m_add->setText(ButtonText::literal(editing ? loc.jvUpdateRow() : loc.jvAddRow()));
        m_add->setIcon(AppIcons::icon(editing ? QStringLiteral("check") : QStringLiteral("add"), AppColors::primaryBlue));
    }
}
