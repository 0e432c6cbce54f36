/*
 * Fits the shared cheque register page to the received cheques controller. The constructor hands
 * the base a spec holding the title, the create permission and two static functions that turn row
 * and balance maps into a card and a figure. Creating a cheque and opening a row are passed on to
 * the controller. The filter sheet is filled by filterFields, whose widgets write each change to
 * the controller, while renderFilterFields carries the controller's values back into them.
 * Controller and widgets are held in QPointers, since either may go away before the page does.
 */
#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
CcRegisterPageSpec checksReceivedSpec()
{
    // Runs while the base class is being constructed, before m_controller is set, so it relies on
    // static functions and the current localizations only. The permission is read here once, and
    // the spec keeps that answer.
    const AppLocalizations &loc = AppLocalizations::of();
    CcRegisterPageSpec spec;
    spec.title = loc.homeChecksReceived();
    spec.newTooltip = loc.ccNewCheque();
    spec.canCreate = permissionAllows(QLatin1String(ChecksReceivedController::kResource), QStringLiteral("newCheck"));
    spec.balanceFigure = &ChecksReceivedController::balanceFigure;
    spec.card = &ChecksReceivedPage::cardOf;
    return spec;
}
} // namespace

ChecksReceivedPage::ChecksReceivedPage(ChecksReceivedController *controller, QWidget *parent)
    : CcRegisterPage(controller, checksReceivedSpec(), parent)
    , m_controller(controller)
{
    listArea()->setColumnHeadings(AppLocalizations::of().bkCheque(), AppLocalizations::of().dcDetails());
    setObjectName(QStringLiteral("checksReceivedPage"));
}

RecordCard ChecksReceivedPage::cardOf(const QVariantMap &row)
{
    const ChecksReceivedRowText text = ChecksReceivedController::rowText(AppLocalizations::of(), row);
    RecordCard card;
    card.title = text.title;
    card.titleLeftToRight = true;
    card.subtitle = text.subtitle;
    // The chip has the info tone whatever the cheque's state; only its text tells the states
    // apart.
    card.chips << RecordCardChip{text.status, CardTone::info, QString(), QImage(), false};
    return card;
}

void ChecksReceivedPage::newVoucher()
{
    if (m_controller)
        m_controller->newCheque();
}

void ChecksReceivedPage::openRow(const QVariantMap &row)
{
    // The task is detached because this override cannot await it. showActions takes the row by
    // value, so the coroutine keeps its own copy after the caller's reference has ended.
    if (m_controller)
        fireAndForget(m_controller->showActions(row, window()));
}

QWidget *ChecksReceivedPage::filterFields(CcRegisterFilterSheet *sheet)
{
    const AppLocalizations &loc = AppLocalizations::of();
    ChecksReceivedController *c = m_controller;
    auto *fields = new QWidget;
    // The container starts without a parent and is returned to the caller. Its QPointer turns null
    // once the widget is destroyed, which is how renderFilterFields knows that there is nothing to
    // refresh.
    m_fields = fields;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *number = new SystemTextField(loc.homeChequeNumber(), c->numberCtrl(), SystemTextField::Options::code(), fields);
    number->setObjectName(QStringLiteral("ccFilterNumber"));
    column->addWidget(number);
    sheet->setFirstField(number->lineEdit());

    // The field callbacks run long after this function has returned, so they capture this guard
    // and the setter by value, not the local pointer c. A change reported after the controller is
    // gone is ignored.
    QPointer<ChecksReceivedController> guard = c;
    const auto date = [&](const QString &label, void (CcChequeRegisterController::*set)(const QString &)) {
        auto *field = new SystemDateField(label, {}, [guard, set](const QString &value) {
            if (guard)
                (guard.data()->*set)(value);
        }, true, fields);
        column->addWidget(field);
        return field;
    };
    m_fromDate = date(loc.dcFromDate(), &CcChequeRegisterController::setFromDate);
    m_toDate = date(loc.dcToDate(), &CcChequeRegisterController::setToDate);
    m_dueBefore = date(loc.ccDueBefore(), &CcChequeRegisterController::setPassDateBefore);

    const auto select = [&](const QString &label, void (ChecksReceivedController::*set)(std::optional<qint64>)) {
        // Only a real id is passed on; a report of no id leaves the controller's filter as it was.
        auto *field = new LookupSelect(label, [guard, set](std::optional<qint64> id) {
            if (guard && id)
                (guard.data()->*set)(id);
        }, {}, fields);
        column->addWidget(field);
        return field;
    };
    m_creditAccount = select(loc.homeCreditAccount(), &ChecksReceivedController::setCreditAid);
    m_localBank = select(loc.bkLocalBanks(), &ChecksReceivedController::setLocalBankId);
    m_currency = select(loc.homeCurrency(), &ChecksReceivedController::setCry);

    SystemTextFieldOptions plain;
    auto *owner = new SystemTextField(loc.ccAccountOwner(), c->accountNameCtrl(), plain, fields);
    auto *bank = new SystemTextField(loc.ccBankName(), c->bankNameCtrl(), plain, fields);
    auto *issuedFor = new SystemTextField(loc.ccIssuedFor(), c->issuedForCtrl(), plain, fields);
    auto *minAmount = new AmountField(loc.ccMinAmount(), c->minAmountCtrl(), {}, true, fields);
    minAmount->setObjectName(QStringLiteral("ccFilterMinAmount"));
    auto *maxAmount = new AmountField(loc.ccMaxAmount(), c->maxAmountCtrl(), {}, true, fields);
    maxAmount->setObjectName(QStringLiteral("ccFilterMaxAmount"));
    // The casts give the list a single element type, as text fields and amount fields are
    // different classes. The list order is the order on the sheet.
    for (QWidget *w : {static_cast<QWidget *>(owner), static_cast<QWidget *>(bank),
                       static_cast<QWidget *>(issuedFor), static_cast<QWidget *>(minAmount),
                       static_cast<QWidget *>(maxAmount)})
        column->addWidget(w);

    // The false given here is only a starting value; renderFilterFields below replaces it with the
    // controller's setting, which is true by default.
    m_onlyPending = new SystemSwitchTile(loc.ccOnlyNotPassed(), false, [guard](bool on) {
        if (guard)
            guard->setOnlyPending(on);
    }, fields);
    column->addWidget(m_onlyPending);
    // Must come after the last field is made, because it uses all seven date, select and switch
    // pointers without checking them one by one.
    renderFilterFields();
    chainTabOrder(fields);
    return fields;
}

void ChecksReceivedPage::renderFilterFields()
{
    // The seven widgets below are children of m_fields, so this one check covers them too. The
    // text and amount fields are not refreshed here, since they were built on the controller's own
    // text controllers.
    if (!m_fields || !m_controller)
        return;
    const ChecksReceivedController &c = *m_controller;
    m_fromDate->setValue(c.fromDate());
    m_toDate->setValue(c.toDate());
    m_dueBefore->setValue(c.passDateBefore());
    m_creditAccount->setLookup(c.accounts(), c.creditAid());
    m_localBank->setLookup(c.localBanks(), c.localBankId());
    m_currency->setLookup(c.currencies(), c.cry());
    m_onlyPending->setValue(c.onlyPending());
}
