/*
 * Builds the opening balance panel of an account editor and keeps it in step with its controller.
 * The constructor makes the fixed widgets once, connects them, draws the first state and then
 * starts the load. Control runs in a circle: a press or a choice calls the controller, its changed
 * signal or the row model's signals call render(), and render() repaints from the controller's
 * state. The slot at the end holds one rail at a time and swaps it when the account key changes.
 */
#include "presentation/shared/customers/customer_opening_balance_rail.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_opening_balance_rail_controller.h"
#include "presentation/shared/debtors/debtors_filter_card.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/write/write_status.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One balance: the currency, then the amount and its side, left to right.
// A press selects it.
class OpeningBalanceRow : public QPushButton
{
public:
    // Only the frame of the row is made here. Both labels stay empty until render() calls
    // showBalance().
    explicit OpeningBalanceRow(QWidget *parent = nullptr)
        : QPushButton(parent)
        , m_title(new PlainLabel(this))
        , m_amount(new PlainLabel(this))
    {
        setObjectName(QStringLiteral("openingBalanceRow"));
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(34);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 10, 4);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        row->addWidget(m_title);
        row->addStretch(1);
        row->addWidget(m_amount);
        // Mouse events pass through the labels, so a press on the text counts as a press on the
        // button beneath.
        for (QLabel *label : {m_title, m_amount})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void showBalance(const QString &title, const QString &amount, const QString &side, bool creditor, bool selected)
    {
        m_title->setText(title);
        // Only the amount is isolated, so its digits and signs keep their order in right-to-left
        // text. The side is a translated word and stays outside.
        m_amount->setText(ltrIsolate(amount) + QLatin1Char(' ') + side);
        const QColor tone = creditor ? dcCreditColor : dcDebitColor;
        m_amount->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
        setProperty("selected", selected);
        // The selector matches the object name set in the constructor, so the two must change
        // together. Naming the row also keeps the background off the labels inside it. An empty
        // sheet takes the highlight away again.
        setStyleSheet(selected ? QStringLiteral("#openingBalanceRow { background: %1; border-radius: 8px; }")
                                     .arg(AppColors::css(AppColors::selection))
                               : QString());
    }

private:
    QLabel *m_title;
    QLabel *m_amount;
};
} // namespace

CustomerOpeningBalanceRail::CustomerOpeningBalanceRail(qint64 aId, bool saved, std::optional<QString> hint,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(new CustomerOpeningBalanceRailController(aId, saved, this))
    , m_hintText(std::move(hint))
{
    setObjectName(QStringLiteral("customerOpeningBalanceRail"));
    const AppLocalizations &loc = AppLocalizations::of();
    CustomerOpeningBalanceRailController *c = m_controller;

    // The hint and the editor below are made without a parent. The layout of the filter card
    // adopts them when the card is built further down.
    m_hint = new PlainLabel(m_hintText.value_or(loc.cuSaveFirstForBalance()));
    m_hint->setObjectName(QStringLiteral("openingBalanceHint"));
    m_hint->setWordWrap(true);

    m_editor = new QWidget;
    auto *editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(10);
    m_rowsSpinner = new ActivityIndicator(12, m_editor);
    editor->addWidget(m_rowsSpinner, 0, Qt::AlignHCenter);
    // The callbacks hold a guarded pointer because the controller is a child of the rail like the
    // widgets are, and can be deleted before them. A late call then does nothing.
    const QPointer<CustomerOpeningBalanceRailController> guard(c);
    // The column makes one button for each model row. Its update callback is empty on purpose,
    // since render() fills in the texts, the colour and the selection.
    m_rows = new ModelRowsColumn(
        c->rows(),
        [guard](const QModelIndex &index) -> QWidget * {
            auto *row = new OpeningBalanceRow;
            // A persistent index follows its row when others are inserted or removed, and turns
            // invalid when the row goes or the model resets. The key is read at the time of the
            // press, so it belongs to the row's present place.
            QObject::connect(row, &QPushButton::clicked, row, [guard, index = QPersistentModelIndex(index)] {
                if (guard && index.isValid())
                    guard->select(CustomerOpeningBalanceRailController::rowKey(guard->rows()->rows().value(index.row())));
            });
            return row;
        },
        [](QWidget *, const QModelIndex &) {}, m_editor);
    m_rows->setSpacing(2);
    editor->addWidget(m_rows);
    m_noRows = new PlainLabel(QStringLiteral("\u2014"), m_editor);
    m_noRows->setObjectName(QStringLiteral("openingBalanceNoRows"));
    editor->addWidget(m_noRows);

    m_currency = new LookupSelect(loc.homeCurrency(), [guard](std::optional<qint64> id) {
        if (guard)
            guard->setChosenCurrency(id);
    }, SystemSearchSelectOptions{true, true});
    m_currency->setObjectName(QStringLiteral("openingBalanceCurrency"));
    editor->addWidget(m_currency);
    // Both fields work on the controller's own text objects. That is why render() never writes the
    // amounts, and why add() can read and reset them without knowing the fields.
    m_debit = new AmountField(loc.dcDebitBalance(), c->debtorAmount(), {});
    m_debit->setObjectName(QStringLiteral("openingBalanceDebit"));
    m_credit = new AmountField(loc.dcCreditBalance(), c->creditorAmount(), {});
    m_credit->setObjectName(QStringLiteral("openingBalanceCredit"));
    editor->addWidget(m_debit);
    editor->addWidget(m_credit);

    auto *status = new WriteStatus(c->writes(), m_editor);
    status->setObjectName(QStringLiteral("openingBalanceWriteStatus"));
    editor->addWidget(status);
    m_actionsSpinner = new ActivityIndicator(12, m_editor);
    editor->addWidget(m_actionsSpinner, 0, Qt::AlignHCenter);
    // The click starts the coroutine and does not wait for it. Its progress comes back through
    // changed.
    m_add = new CustomButton(ButtonType::greenFill, loc.sysBrObAdd(), [guard] {
        if (guard)
            fireAndForget(guard->add());
    });
    m_add->setObjectName(QStringLiteral("openingBalanceAdd"));
    m_delete = new CustomButton(ButtonType::redOutline, loc.sysDelete(), [guard] {
        if (guard)
            fireAndForget(guard->removeSelected());
    });
    m_delete->setObjectName(QStringLiteral("openingBalanceDelete"));
    editor->addWidget(m_add);
    editor->addWidget(m_delete);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new DebtorsFilterCard({new SystemSectionHeader(loc.sysBrInitialBalance()), m_hint, m_editor}));

    connect(c, &CustomerOpeningBalanceRailController::changed, this, &CustomerOpeningBalanceRail::render);
    // Row changes need a repaint of their own because new buttons start blank. Qt calls slots in
    // the order they were connected, so these connections belong after the making of the column,
    // which works on the same model.
    connect(c->rows(), &QAbstractItemModel::modelReset, this, &CustomerOpeningBalanceRail::render);
    connect(c->rows(), &QAbstractItemModel::rowsInserted, this, &CustomerOpeningBalanceRail::render);
    connect(c->rows(), &QAbstractItemModel::rowsRemoved, this, &CustomerOpeningBalanceRail::render);
    // The first state is drawn before the load starts, so the hint or the editor is already right
    // while the answers are awaited.
    render();
    fireAndForget(c->start());
}

// No render() is needed here: when the value really changes, the controller emits changed, and
// that repaints.
void CustomerOpeningBalanceRail::setSaved(bool saved)
{
    m_controller->setSaved(saved);
}

QPushButton *CustomerOpeningBalanceRail::rowButton(int row) const
{
    return qobject_cast<QPushButton *>(m_rows->rowWidget(row));
}

// Repaints everything that can change from the controller's state. It keeps nothing between calls,
// so it can run as often as signals arrive.
void CustomerOpeningBalanceRail::render()
{
    const AppLocalizations &loc = AppLocalizations::of();
    CustomerOpeningBalanceRailController *c = m_controller;
    const bool saved = c->saved();
    // Exactly one of the two is visible: the hint before the record is saved, the editor after.
    m_hint->setVisible(!saved);
    m_editor->setVisible(saved);
    const QList<QVariantMap> &rows = c->rows()->rows();
    // With no rows, the spinner shows while something runs and the dash shows when nothing does.
    // With rows present both are hidden, so a reload leaves the old rows on screen.
    m_rowsSpinner->setVisible(c->busy() && rows.isEmpty());
    m_noRows->setVisible(!c->busy() && rows.isEmpty());
    // Both counts bound the loop, because the column's widgets and the model's rows may differ in
    // number while a change is being passed on.
    for (int i = 0; i < m_rows->count() && i < rows.size(); ++i) {
        const QVariantMap &row = rows.at(i);
        const bool creditor = CustomerOpeningBalanceRailController::rowIsCreditor(row);
        // The static cast holds because the builder in the constructor makes nothing but
        // OpeningBalanceRow. Another kind of row widget there would need a change here.
        if (auto *shown = static_cast<OpeningBalanceRow *>(m_rows->rowWidget(i))) {
            shown->showBalance(c->rowTitle(row), c->rowAmount(row), creditor ? loc.dcCreditBalance() : loc.dcDebitBalance(),
                        creditor, c->selectedKey() == CustomerOpeningBalanceRailController::rowKey(row));
        }
    }
    // The list and the choice are set together, so a choice the controller has reset after an add
    // is cleared in the field as well.
    m_currency->setLookup(c->currencies(), c->chosenCurrencyId());
    const bool busy = c->busy();
    // The spinner takes the place of both buttons, so no second add or delete can be started from
    // here while one runs or the rows load.
    m_actionsSpinner->setVisible(busy);
    m_add->setVisible(!busy);
    m_delete->setVisible(!busy);
}

// The slot starts empty. A rail exists only after the first showAccount().
CustomerOpeningBalanceRailSlot::CustomerOpeningBalanceRailSlot(QString prefix, std::optional<QString> hint,
                                                               QWidget *parent)
    : QWidget(parent)
    , m_prefix(std::move(prefix))
    , m_hint(std::move(hint))
{
    setObjectName(QStringLiteral("openingBalanceRailSlot"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

// With the prefix "ob-", account 57 gives the key "ob-57". A second call for 57 only passes on the
// saved flag and keeps what was typed, while a call for 58 builds a new rail with fresh state.
void CustomerOpeningBalanceRailSlot::showAccount(qint64 aId, bool saved)
{
    const QString key = m_prefix + QString::number(aId);
    // The rail is tested as well as the key: the guarded pointer is null before the first call and
    // after the rail was deleted elsewhere.
    if (m_rail && key == m_key) {
        m_rail->setSaved(saved);
        return;
    }
    m_key = key;
    if (m_rail) {
        // deleteLater() waits for the event loop, so the old rail is hidden at once or both would
        // show for a moment. The delay also lets a running handler of the old rail finish.
        m_rail->hide();
        m_rail->deleteLater();
    }
    m_rail = new CustomerOpeningBalanceRail(aId, saved, m_hint, this);
    layout()->addWidget(m_rail);
    m_rail->show();
}
