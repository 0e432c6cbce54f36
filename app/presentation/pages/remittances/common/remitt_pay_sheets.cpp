/*
 * Decides what pressing the pay action on a remittance shows, and carries out the payment or its
 * deletion. remittPayOut() reads the payment record first: a paid record opens the view with the
 * delete button, any other opens the pay-out sheet over a new form. The sheet checks the form,
 * then hands its body and its own write path to the submit callback, which posts through the
 * register controller. The user can close things while a request runs, so coroutines hold guarded
 * pointers and test them after waiting.
 */
#include "presentation/pages/remittances/common/remitt_pay_sheets.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/pages/remittances/common/remitt_pay_form.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittance_settlements.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/utils.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QString remittSignLabel(const AppLocalizations &t, int sign)
{
    return sign == 1 ? t.remSignDivide() : t.remSignMultiply();
}

QVariantList remittLookupItems(const QList<LookupItem> &items)
{
    QVariantList out;
    for (const LookupItem &item : items)
        out << item.id;
    return out;
}

bool remittPaymentMade(const QVariantMap &record)
{
    // A missing or unreadable payGenSanad counts as 0, so the record is unpaid; any other number,
    // say 57, means paid.
    return systemInt(record.value(QStringLiteral("payGenSanad"))).value_or(0) != 0;
}

QCoro::Task<bool> remittSendPayment(QPointer<RemittListController> controller, WritePath *writes, QString path,
                                    QVariantMap body, QString paid, PostInDoubt::LookUp lookUp)
{
    // With the register gone nothing is posted, and the false keeps the sheet open with its
    // entries.
    if (!controller)
        co_return false;
    QCoro::Task<bool> sent =
        controller->sendAction(std::move(path), std::move(body), std::move(paid), writes, std::move(lookUp));
    co_return co_await std::move(sent);
}

// A payment in doubt is taken once the record reads as paid; the register
// then shows it so.
QCoro::Task<PostInDoubt::Found> remittLookUpPayment(QPointer<RemittListController> controller, QString paymentPath)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(paymentPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failed read says nothing about the payment, so the error is passed on instead of answering
    // notTaken, which would claim that the payment did not arrive.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    if (!remittPaymentMade(repository->asMap(result.value())))
        co_return PostInDoubt::Found::notTaken;
    // The search is started but not waited for, so the answer does not depend on it. Without a
    // controller only this refresh is skipped; the payment still counts as taken.
    if (controller)
        fireAndForget(controller->search());
    co_return PostInDoubt::Found::taken;
}
} // namespace

// Builds each field from the form's current value and writes edits back to the form. The sheet
// does not own the form, and the field callbacks capture it as a plain pointer, so the form must
// outlive the fields; remittPayOut() deletes it only after the sheet has run.
RemittPaySheet::RemittPaySheet(const AppLocalizations &t, RemittPayForm *form, QWidget *parent)
    : TitledSheet(t.remPay(), 0.9, parent)
    , m_form(form)
    , m_writes(new WritePath(this))
{
    setObjectName(QStringLiteral("remittPaySheet"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    // All fields and the Pay button sit under this one widget, so showPaying() can disable them in
    // a single call.
    m_fields = inner;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    m_payDate = new SystemDateField(t.remPayDate(), form->payDate(),
                                    [form](const QString &date) { form->setPayDate(date); });
    column->addWidget(m_payDate);
    column->addWidget(new SystemDropdown(
        t.remSign(), form->sign(), QVariantList{0, 1}, [form](const QVariant &v) { form->setSign(v.toInt()); },
        [](const QVariant &v) { return remittSignLabel(AppLocalizations::of(), v.toInt()); }));
    column->addWidget(new AmountField(t.homeRate(), form->rate(), {}));
    const QList<LookupItem> currencies = form->currencies();
    column->addWidget(m_againstCry = new SystemSearchSelect(
        t.homeAgainstCurrency(), form->againstCry() ? QVariant(*form->againstCry()) : QVariant(),
        remittLookupItems(currencies),
        [currencies](const QVariant &v) {
            const auto item = RemittScope::findLookup(currencies, v.toLongLong());
            return item ? item->label : QString();
        },
        [form](const std::optional<QVariant> &v) {
            // A cleared selection is ignored, so the form keeps its last currency instead of
            // losing againstCry from the request.
            if (v)
                form->setAgainstCry(v->toLongLong());
        }));
    column->addWidget(new AmountField(t.remCommission(), form->commission(), {}));
    column->addWidget(new AmountField(t.remVat(), form->vat(), {}));
    // The chosen number itself is stored and sent as payType; the labels are for display only.
    column->addWidget(new SystemDropdown(
        t.remPayType(), form->payType(), QVariantList{0, 1, 2, 3, 4, 5, 6, 7},
        [form](const QVariant &v) { form->setPayType(v.toInt()); },
        [](const QVariant &v) { return remPayTypeLabel(AppLocalizations::of(), v.toInt()); }));
    m_identity = new QPushButton(inner);
    m_identity->setObjectName(QStringLiteral("remittPayIdentity"));
    m_identity->setIcon(AppIcons::icon(QStringLiteral("badge")));
    connect(m_identity, &QPushButton::clicked, this, [this] { fireAndForget(pickIdentity()); });
    column->addWidget(m_identity);
    column->addWidget(new SystemTextField(t.remPayStatusDesc(), form->statusNote()));
    m_section = new RemittSettlementsSection(form->settlement(), currencies, true, std::nullopt, form->againstCry(),
                                             form->accounts(), true);
    column->addWidget(m_section);
    column->addWidget(m_writes->doubt()->makeBanner(inner));
    // The write path can also settle a payment, so its taken signal closes the sheet just as a
    // true answer in submit() does.
    connect(m_writes, &WritePath::taken, this, &QDialog::accept);
    connect(m_writes, &WritePath::changed, this, &RemittPaySheet::showPaying);
    m_pay = new CustomButton(ButtonType::greenFill, t.remPay(), [this] { pay(); });
    m_pay->setObjectName(QStringLiteral("remittPayButton"));
    column->addWidget(m_pay);
    column->addStretch(1);
    scroll->setWidget(inner);
    content()->addWidget(scroll);
    // The form has not emitted changed yet, so the identity button gets its first text here.
    showIdentity();
    connect(form, &RemittPayForm::changed, this, &RemittPaySheet::showIdentity);
    connect(form, &RemittPayForm::changed, this, &RemittPaySheet::showChoices);
}

// Brings the date and currency fields back in line with the form after a change made outside them.
// The dropdowns and typed fields are not rewritten here.
void RemittPaySheet::showChoices()
{
    if (!m_form)
        return;
    m_payDate->setValue(m_form->payDate());
    m_againstCry->setValue(m_form->againstCry() ? QVariant(*m_form->againstCry()) : QVariant());
}

QPushButton *RemittPaySheet::payButton() const
{
    return m_pay->button();
}

void RemittPaySheet::showIdentity()
{
    if (!m_form)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const QString name = m_form->identityName();
    // Without a name the button invites a pick; with one it shows the identity label, a colon and
    // the name.
    m_identity->setText(name.isEmpty() ? t.remPickIdentity() : t.remIdentity() + QStringLiteral(": ") + name);
}

QCoro::Task<void> RemittPaySheet::pickIdentity()
{
    QPointer<RemittPaySheet> self(this);
    const std::optional<QVariantMap> row = co_await RemittChrome::pickIdentity(AppLocalizations::of());
    // The picker can outlast the sheet, so self is tested before the member m_form is touched. No
    // row means nothing was picked, and the earlier identity stays.
    if (!self || !row || !m_form)
        co_return;
    m_form->applyIdentity(*row);
}

// Checks run in order, and the first that fails shows its message and leaves the sheet open: a
// settlement line must exist, then the rate, commission and VAT must be readable. Only then is the
// payment sent.
void RemittPaySheet::pay()
{
    if (!m_form)
        return;
    // Refused here rather than after closing, so nothing typed is lost.
    if (m_form->settlement()->value.lineCount() == 0) {
        Utils::showSnackBar(AppLocalizations::of().remSettlementRequired(), SnackBarType::error);
        return;
    }
    if (const std::optional<QString> unreadable = m_form->unreadableNumber()) {
        Utils::showSnackBar(*unreadable, SnackBarType::error);
        return;
    }
    // Without a submit callback the sheet only reports Accepted, and sending is left to whoever
    // opened it.
    if (!m_submit) {
        accept();
        return;
    }
    fireAndForget(submit());
}

// Sends once and closes on success. A false answer leaves the sheet open, so the user can correct
// the form and press Pay again.
QCoro::Task<void> RemittPaySheet::submit()
{
    QPointer<RemittPaySheet> self(this);
    // A second press while the first payment is out ends here, so it does not post twice.
    if (m_writes->busy() || !m_form)
        co_return;
    // The body is built at this moment, so the request holds the values that pay() has just
    // checked.
    QCoro::Task<bool> sent = m_submit(m_writes, m_form->body());
    const bool done = co_await std::move(sent);
    if (self && done)
        accept();
}

bool RemittPaySheet::paying() const
{
    return m_writes->busy();
}

// Runs on each change the write path reports, so the fields come back as soon as it is no longer
// busy, after a refusal too.
void RemittPaySheet::showPaying()
{
    // Nothing typed changes, and nothing closes the sheet, while the payment is on its way.
    m_fields->setEnabled(!paying());
}

// Qt also routes Escape on a dialog through reject(), so this check holds the sheet open for that
// key as well.
void RemittPaySheet::reject()
{
    if (paying())
        return;
    TitledSheet::reject();
}

RemittPaymentViewSheet::RemittPaymentViewSheet(const AppLocalizations &t, RemittListController *controller,
                                               QString undoPath, qint64 id, const QVariantMap &record,
                                               QWidget *parent)
    : TitledSheet(t.remViewPayment() + QStringLiteral(" #") + QString::number(id), 0.6, parent)
    , m_controller(controller)
    , m_undoPath(std::move(undoPath))
{
    setObjectName(QStringLiteral("remittPaymentViewSheet"));
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);
    column->addWidget(remStatusBanner(t.remPaidBanner()));
    column->addWidget(remLine(t.remPayDate(), payDateText(record)));
    // An amount that is not a number is passed on as no value rather than as 0, which would read
    // as a real payment of nothing.
    const QVariant amount = systemNum(record.value(QStringLiteral("amount")));
    column->addWidget(remLine(t.homeAmount(),
                              moneyText(amount.isValid() ? std::optional<double>(amount.toDouble()) : std::nullopt),
                              Qt::LeftToRight));
    column->addWidget(remLine(t.homeRate(), systemStr(record.value(QStringLiteral("rate"))), Qt::LeftToRight));
    const QString note = systemStr(record.value(QStringLiteral("payStatusDesc")));
    if (!note.isEmpty())
        column->addWidget(remLine(t.remPayStatusDesc(), note));
    column->addSpacing(12);
    m_delete = new CustomButton(ButtonType::greenFill, t.remDeletePayment(), [this] { fireAndForget(deletePayment()); });
    m_delete->setObjectName(QStringLiteral("remittDeletePayment"));
    column->addWidget(m_delete);
    column->addStretch(1);
    content()->addWidget(inner);
}

QPushButton *RemittPaymentViewSheet::deleteButton() const
{
    return m_delete->button();
}

// Takes payDate, then date, and shows a dash when both are empty. Only the first ten characters
// are used, so "2024-05-01T08:30:00" is formatted as "2024-05-01".
QString RemittPaymentViewSheet::payDateText(const QVariantMap &record)
{
    QString date = systemStr(record.value(QStringLiteral("payDate")));
    if (date.isEmpty())
        date = systemStr(record.value(QStringLiteral("date")));
    if (date.isEmpty())
        return QStringLiteral("\u2014");
    return CalendarPrefs::displayApiDate(date.left(10));
}

QCoro::Task<void> RemittPaymentViewSheet::deletePayment()
{
    QPointer<RemittPaymentViewSheet> self(this);
    // The lease marks the deletion as running for as long as this coroutine holds it; a second
    // press gets none and stops here.
    auto lease = BusyLease::take(this, m_deleting);
    if (!lease)
        co_return;
    if (!m_controller)
        co_return;
    const bool deleted = co_await m_controller->deletePayment(m_undoPath);
    // A deletion that did not go through leaves the view open, so the button can be pressed again.
    if (self && deleted)
        accept();
}

// Both paths belong to the same remittance: paymentPath is read to learn its state, and payPath
// serves to post the payment and, handed to the view as its undo path, to delete it.
QCoro::Task<void> remittPayOut(RemittListController *controller, qint64 id, QString payPath, QString paymentPath)
{
    QPointer<RemittListController> self(controller);
    const AppLocalizations &t = AppLocalizations::of();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    ApiResult<QVariant> result = co_await repository->get(paymentPath);
    if (!self)
        co_return;
    // A record that cannot be read may be a paid one: offer nothing.
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.remLoadFailed()), SnackBarType::error);
        co_return;
    }
    const QVariantMap record = repository->asMap(result.value());
    // An empty record counts as unpaid and goes on to the pay-out sheet.
    if (!record.isEmpty() && remittPaymentMade(record)) {
        co_await TitledSheet::run(new RemittPaymentViewSheet(t, controller, payPath, id, record));
        co_return;
    }
    // Both lists are loaded before the form is made, because the form takes them over and
    // preselects the first currency. The register may close during either load, so it is tested
    // after each.
    QList<LookupItem> currencies = co_await RemittScope::loadCurrencies();
    if (!self)
        co_return;
    QList<LookupItem> accounts = co_await RemittScope::loadCustomers();
    if (!self)
        co_return;
    auto *form = new RemittPayForm(std::move(currencies), std::move(accounts), remToday());
    auto *sheet = new RemittPaySheet(t, form);
    // The callback keeps its own copies of the paths and the message, plus a guarded controller.
    // The same paymentPath read above is what the look-up reads again when a payment gets no
    // answer.
    sheet->setSubmit([self, payPath, paymentPath, paid = t.remPaid()](WritePath *writes, QVariantMap body) {
        return remittSendPayment(self, writes, payPath, std::move(body), paid,
                                 [self, paymentPath] { return remittLookUpPayment(self, paymentPath); });
    });
    QCoro::Task<int> shown = TitledSheet::run(sheet);
    co_await std::move(shown);
    // The form was made without a parent, so it is released here, once the sheet has finished.
    form->deleteLater();
}
