/*
 * Lays out the settle fields once and binds them to a form that holds the state. Text boxes write
 * straight into the form's controllers, the other controls call its setters, and the form's
 * changed() then brings render(), which puts the form's values back into the widgets. The save
 * button and the identity button start coroutines that may outlast the sheet, so each checks that
 * the sheet is still there before touching it. The sheet closes as accepted either from save() or
 * from the write path's taken signal.
 */
#include "presentation/shared/orders/order_settle_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/orders/order_settle_form.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The form must not be null, as the title is already read from it here. It is not owned: the sheet
// only holds a guarded pointer, so the form can go first.
OrderSettleSheet::OrderSettleSheet(OrderSettleForm *form, QWidget *parent)
    : TitledSheet(form->order().isPay ? AppLocalizations::of().ordSettlePayment()
                                      : AppLocalizations::of().ordSettleReceive(),
                  0.9, parent)
    , m_form(form)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("orderSettleSheet"));
    // The callbacks below capture this guarded pointer by value, so a control used after the form
    // is gone does nothing.
    const QPointer<OrderSettleForm> f(form);

    m_close = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppColors::darkText), QString(), this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_close->setProperty("kitButton", QStringLiteral("text"));
    // In a dialog a push button is auto-default, so Enter in a field could press it and close the
    // sheet.
    m_close->setAutoDefault(false);
    headerRow()->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *scroll = new QScrollArea(this);
    // Lets the column follow the width and height of the scroll area instead of keeping its own
    // size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    m_date = new SystemDateField(t.ordSettleDate(), form->payDate(), [f](const QString &date) {
        if (f)
            f->setPayDate(date);
    });
    m_date->setObjectName(QStringLiteral("orderSettleDate"));
    column->addWidget(m_date);

    auto *fees = new QHBoxLayout;
    fees->setSpacing(10);
    // The field works on the form's own controller, so no callback is needed: typing reaches the
    // form, which emits changed().
    m_commission = new AmountField(t.ordSettleCommission(), form->commission(), {});
    m_commission->setObjectName(QStringLiteral("orderSettleCommission"));
    m_vat = new AmountField(t.ordVat(), form->vat(), {});
    m_vat->setObjectName(QStringLiteral("orderSettleVat"));
    fees->addWidget(m_commission, 1);
    fees->addWidget(m_vat, 1);
    column->addLayout(fees);

    m_convert = new SystemSwitchTile(t.ordConvertCurrency(), false, [f](bool on) {
        if (f)
            f->setConvert(on);
    });
    m_convert->setObjectName(QStringLiteral("orderSettleConvert"));
    column->addWidget(m_convert);

    // The conversion fields share one widget, so render() can show or hide them together.
    m_conversion = new QWidget(inner);
    auto *conversion = new QVBoxLayout(m_conversion);
    conversion->setContentsMargins(0, 0, 0, 0);
    conversion->setSpacing(10);
    m_againstCry = new LookupSelect(t.homeAgainstCurrency(), [f](std::optional<qint64> id) {
        // A cleared choice is not passed on: the form keeps the currency picked before, until the
        // conversion is switched off.
        if (f && id)
            f->setAgainstCry(id);
    });
    m_againstCry->setObjectName(QStringLiteral("orderSettleAgainstCry"));
    conversion->addWidget(m_againstCry);
    auto *rateRow = new QHBoxLayout;
    rateRow->setSpacing(10);
    m_rate = new AmountField(t.ordRate(), form->rate(), {});
    m_rate->setObjectName(QStringLiteral("orderSettleRate"));
    rateRow->addWidget(m_rate, 1);
    // The values must match the form's sign: 0 multiplies the amount by the rate, 1 divides it.
    m_sign = new OpsChoiceBar({{QStringLiteral("\u00D7"), 0}, {QStringLiteral("\u00F7"), 1}}, form->sign(),
                              [f](const QVariant &value) {
                                  if (f)
                                      f->setSign(value.toInt());
                              });
    m_sign->setObjectName(QStringLiteral("orderSettleSign"));
    rateRow->addWidget(m_sign, 0, Qt::AlignBottom);
    conversion->addLayout(rateRow);
    column->addWidget(m_conversion);

    m_identity = new QPushButton(AppIcons::icon(QStringLiteral("badge"), AppColors::primaryBlue), QString(), inner);
    m_identity->setObjectName(QStringLiteral("orderSettleIdentity"));
    m_identity->setProperty("kitButton", QStringLiteral("outlined"));
    m_identity->setAutoDefault(false);
    // A slot cannot wait for a coroutine, so the task is started and left to finish by itself.
    connect(m_identity, &QPushButton::clicked, this, [this] { fireAndForget(pickIdentity()); });
    column->addWidget(m_identity);

    SystemTextFieldOptions twoLines;
    twoLines.maxLines = 2;
    m_note = new SystemTextField(t.ordSettleNote(), form->note(), twoLines);
    m_note->setObjectName(QStringLiteral("orderSettleNote"));
    column->addWidget(m_note);

    const OrderSettleTarget &order = form->order();
    // The section gets the form's own detail object, the one submit() counts lines in and
    // payload() reads. Target and currency are only starting values here, renewed by each
    // render().
    m_section = new RemittSettlementsSection(form->detail(), order.currencies, order.isPay, form->settleTarget(),
                                             form->settleCry(), order.accounts, true);
    column->addWidget(m_section);
    column->addStretch(1);
    // The scroll area takes ownership of the column widget, which was made without a parent.
    scroll->setWidget(inner);
    content()->addWidget(scroll, 1);

    // The save area stays under the list.
    auto *saveArea = new QWidget(this);
    auto *saveRow = new QVBoxLayout(saveArea);
    saveRow->setContentsMargins(16, 4, 16, 12);
    saveRow->addWidget(form->writes()->doubt()->makeBanner(saveArea));
    // Closes the sheet even when submit() did not return true, as when the write path finds by
    // itself that the settlement was taken.
    connect(form->writes(), &WritePath::taken, this, &QDialog::accept);
    m_save = new CustomButton(ButtonType::greenFill, t.homeSave(), [this] { fireAndForget(save()); });
    m_save->setObjectName(QStringLiteral("orderSettleSave"));
    saveRow->addWidget(m_save);
    m_spinner = new ActivityIndicator(12, saveArea);
    m_spinner->setObjectName(QStringLiteral("orderSettleSaving"));
    saveRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    content()->addWidget(saveArea);

    // Connected and first run only now, because render() uses nearly all the widget pointers and
    // these have no value until the code above sets them.
    connect(form, &OrderSettleForm::changed, this, &OrderSettleSheet::render);
    render();
    // Runs after every field has been added, so the chain can take them all in.
    chainTabOrder(this);
    focusFirstIn(inner);
}

QPushButton *OrderSettleSheet::saveButton() const
{
    // Tests the explicit hiding done by render(). isVisible() would also be false before the sheet
    // itself is shown, and the button would then be missing.
    return m_save->isHidden() ? nullptr : m_save->button();
}

void OrderSettleSheet::render()
{
    // A change can no longer be drawn once the form is gone; the widgets keep what they last
    // showed.
    OrderSettleForm *f = m_form;
    if (!f)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const OrderSettleTarget &order = f->order();
    m_date->setValue(f->payDate());
    m_convert->setValue(f->convert());
    m_conversion->setVisible(f->convert());
    m_againstCry->setLookup(order.currencies, f->againstCry());
    m_sign->setSelected(f->sign());
    m_identity->setText(f->identityLabel().isEmpty() ? t.ordSettleIdentity() : f->identityLabel());
    // The target is worked out anew on each change: for a pay order of 500, typing a commission of
    // 20 hands the section 480.
    m_section->setContext(order.currencies, f->settleTarget(), f->settleCry(), order.accounts, true);
    // Save and the spinner swap places on the same flag, so one of them is shown at a time and
    // Save cannot be pressed twice during a write.
    m_save->setVisible(!f->submitting());
    m_spinner->setVisible(f->submitting());
}

QCoro::Task<void> OrderSettleSheet::pickIdentity()
{
    QPointer<OrderSettleSheet> self(this);
    QCoro::Task<std::optional<QVariantMap>> picking = CashChequeChrome::pickIdentity(AppLocalizations::of());
    const std::optional<QVariantMap> identity = co_await std::move(picking);
    // The sheet or the form may go while the picker is open. The sheet is tested first, since
    // m_form is its member and can only be read while it lives. A picker left without a choice
    // changes nothing.
    if (!self || !identity || !m_form)
        co_return;
    m_form->applyIdentity(*identity);
}

// submit() shows its own messages, so a false result needs nothing more here and the sheet stays
// open with its input. The visibility test also keeps accept() from running a second time on a
// sheet that the taken signal or the close button has already closed.
QCoro::Task<void> OrderSettleSheet::save()
{
    QPointer<OrderSettleSheet> self(this);
    if (!m_form)
        co_return;
    QCoro::Task<bool> sent = m_form->submit();
    const bool done = co_await std::move(sent);
    // Closed meanwhile: the answer goes nowhere.
    if (self && done && isVisible())
        accept();
}
