/*
 * Builds a sheet for one allocation row, checks what was typed and hands it to the controller to
 * store. The three text controllers, m_date and m_time hold the row being typed: the widgets write
 * to them and save() reads them back. The save button and Enter both start save(), which runs
 * check() first and closes the sheet only once the controller reports the row stored. save() and
 * pickNumber() are coroutines that can outlive the sheet, so each keeps a guarded pointer to it
 * and tests that after waiting, before touching a member.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_sheet.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/typed_number.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Without an editIndex the sheet adds a row; with one it fills the fields from that row. The
// controller is read here, so it must not be null at construction, although later steps allow for
// it having gone. The localizations are kept by reference and must outlive the sheet.
AllocationSheet::AllocationSheet(const AppLocalizations &loc, TransferPayForUsController *controller,
                                 std::optional<int> editIndex, QWidget *parent)
    : TitledSheet(editIndex ? loc.sysEditRow() : loc.tfAddRow(), 0.6, parent)
    , m_loc(loc)
    , m_controller(controller)
    , m_editIndex(editIndex)
    , m_amount(new TextController(this))
    , m_transNo(new TextController(this))
    , m_remark(new TextController(this))
{
    setProperty("sheet", QStringLiteral("allocation"));
    // The index is tested against the current rows before at() is called, since at() requires a
    // valid position.
    const bool editing = editIndex && *editIndex >= 0 && *editIndex < controller->rows().size();
    const TfAllocationRow row = editing ? controller->rows().at(*editIndex) : TfAllocationRow{};
    if (editing) {
        m_amount->setText(plainNumber(row.amount));
        m_transNo->setText(row.transNo);
        m_remark->setText(row.remark);
    }
    // The opening moment is kept apart from the chosen date and time so that save() can tell
    // whether the user left them alone. A row that lacks a date or time also starts from these
    // values.
    m_openingDate = CalendarPrefs::toApiDate(QDate::currentDate());
    m_openingTime = tradeNowApiTime();
    m_date = row.date.isEmpty() ? m_openingDate : row.date;
    m_time = row.time.isEmpty() ? m_openingTime : row.time;

    m_amountField = new AmountField(loc.homeAmount(), m_amount, {}, true, this);
    m_amountField->setObjectName(QStringLiteral("allocationAmount"));
    content()->addWidget(m_amountField);

    auto *numberRow = new QHBoxLayout;
    SystemTextField::Options numberOptions = SystemTextField::Options::code();
    numberOptions.required = true;
    m_transNoField = new SystemTextField(loc.bkTransactionNumber(), m_transNo, numberOptions, this);
    m_transNoField->setObjectName(QStringLiteral("allocationTransNo"));
    numberRow->addWidget(m_transNoField, 1);
    m_pick = new QToolButton(this);
    m_pick->setObjectName(QStringLiteral("allocationPickNumber"));
    m_pick->setIcon(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue));
    m_pick->setToolTip(loc.tfPickTxnNumber());
    m_pick->setAccessibleName(loc.tfPickTxnNumber());
    connect(m_pick, &QToolButton::clicked, this, [this] { fireAndForget(pickNumber()); });
    numberRow->addWidget(m_pick, 0, Qt::AlignBottom);
    content()->addLayout(numberRow);

    SystemTextField::Options remarkOptions;
    remarkOptions.required = true;
    m_remarkField = new SystemTextField(loc.homeRemark(), m_remark, remarkOptions, this);
    m_remarkField->setObjectName(QStringLiteral("allocationRemark"));
    content()->addWidget(m_remarkField);

    m_dateField = new SystemDateField(loc.homeDate(), m_date, [this](const QString &date) { m_date = date; });
    m_dateField->setObjectName(QStringLiteral("allocationDate"));
    // The callback reads m_timeField when it runs, not when it is created, so it may refer to the
    // field still being constructed. It also writes the chosen time back into the field, which the
    // date callback does not do.
    m_timeField = new TfTimeField(loc.bkTime(), m_time, [this](const QString &time) {
        m_time = time;
        m_timeField->setValue(time);
    });
    m_timeField->setObjectName(QStringLiteral("allocationTime"));
    content()->addWidget(new OpsFieldPair(m_dateField, m_timeField));

    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("allocationError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    m_error->hide();
    content()->addWidget(m_error);

    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [this] { fireAndForget(save()); });
    m_save->setObjectName(QStringLiteral("allocationSave"));
    content()->addWidget(m_save);
    content()->addStretch(1);
    // Enter in a one-line field saves the row.
    for (SystemTextField *field : {static_cast<SystemTextField *>(m_amountField), m_transNoField, m_remarkField})
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, [this] { fireAndForget(save()); });
    // The tab chain is built once the fields are in the layout, and typing then starts in the
    // amount.
    chainTabOrder(this);
    m_amountField->lineEdit()->setFocus();
}

// The sheet takes the given parent or, when that is null, the window from kitContextWindow(). The
// caller learns only that the sheet closed, not whether a row was stored.
QCoro::Task<void> AllocationSheet::run(const AppLocalizations &loc, TransferPayForUsController *controller,
                                       std::optional<int> editIndex, QWidget *parent)
{
    auto *sheet = new AllocationSheet(loc, controller, editIndex, parent ? parent : kitContextWindow());
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
}

// The checks run in the order of the fields and stop at the first failure. Apart from the
// unreadable-figure message, the result is just the label of the field at fault, which setError()
// shows as it stands.
std::optional<QString> AllocationSheet::check(const AppLocalizations &loc, const QString &amount,
                                              const QString &transNo, const QString &remark)
{
    // A figure that does not read is refused as such, never taken as 0.
    if (!amount.trimmed().isEmpty() && !readTypedNumber(amount))
        return loc.numberUnreadable(loc.homeAmount());
    // Zero and negative amounts are refused here, so "-5" reads as a number above yet still
    // returns the amount label.
    if (tradeParseDouble(amount.trimmed()) <= 0)
        return loc.homeAmount();
    if (transNo.trimmed().isEmpty())
        return loc.bkTransactionNumber();
    if (remark.trimmed().isEmpty())
        return loc.homeRemark();
    return std::nullopt;
}

// An empty text hides the line, so it takes no room in the layout while there is nothing to
// report.
void AllocationSheet::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

QCoro::Task<void> AllocationSheet::save()
{
    QPointer<AllocationSheet> self(this);
    // Enter in a field can call this again while a store is pending; m_saving turns that second
    // call away, so the same row is not sent twice.
    if (m_saving || !m_controller)
        co_return;
    if (const std::optional<QString> failure = check(m_loc, m_amount->text(), m_transNo->text(), m_remark->text())) {
        setError(*failure);
        co_return;
    }
    // An earlier failure is cleared before storing, so it does not stay beside a row that now
    // passes.
    setError(QString());
    m_saving = true;
    m_save->setBusy(true);
    // A new row left at the opening's date and time gets the moment of saving.
    const bool isNew = !m_editIndex;
    // Date and time are compared separately. A sheet opened at 10:15:00 and saved untouched at
    // 10:17:30 stores 10:17:30; if only the date was changed, the time still moves to the moment
    // of saving. An edited row keeps what its fields hold.
    const QString date = isNew && m_date == m_openingDate ? CalendarPrefs::toApiDate(QDate::currentDate()) : m_date;
    const QString time = isNew && m_time == m_openingTime ? tradeNowApiTime() : m_time;
    auto storing = m_controller->addOrUpdateRow(m_loc, tradeParseDouble(m_amount->text().trimmed()), date, m_editIndex,
                                                m_remark->text().trimmed(), time, m_transNo->text().trimmed());
    // The sheet may be destroyed during this wait, so self is tested before any member is used
    // again.
    const bool stored = co_await std::move(storing);
    if (!self)
        co_return;
    // The busy state ends on refusal as well as success; otherwise a corrected row could not be
    // saved from the same sheet.
    m_saving = false;
    m_save->setBusy(false);
    // A refused row stays for correction; the snack bar says why.
    if (stored)
        accept();
}

// The picker receives the order's payer and recipient and the number typed so far. Closing it
// without a choice leaves the field as it was.
QCoro::Task<void> AllocationSheet::pickNumber()
{
    QPointer<AllocationSheet> self(this);
    if (!m_controller)
        co_return;
    auto picking = TransfersChrome::pickTxnNumber(m_loc, m_controller->payer(), m_controller->recipient(),
                                                  m_transNo->text(), this);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!self || !row)
        co_return;
    // Only the transaction number is taken from the picked row; amount, remark, date and time keep
    // what was typed.
    m_transNo->setText(systemStr(row->value(QStringLiteral("transNo"))));
}
