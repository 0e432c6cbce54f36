#include "presentation/pages/cash_cheque/checks_received/checks_received_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/shared/debtors/debtors_number_field.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
CcRegisterPageSpec checksReceivedSpec()
{
    const AppLocalizations &loc = AppLocalizations::of();
    CcRegisterPageSpec spec;
    spec.title = loc.homeChecksReceived();
    spec.newTooltip = loc.ccNewCheque();
    spec.canCreate = permissionAllows(QLatin1String(ChecksReceivedController::kResource), QStringLiteral("newCheck"));
    spec.balanceText = &ChecksReceivedController::balanceText;
    spec.card = &ChecksReceivedPage::cardOf;
    return spec;
}

QString checksReceivedIdKey(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}
} // namespace

ChecksReceivedPage::ChecksReceivedPage(ChecksReceivedController *controller, QWidget *parent)
    : CcRegisterPage(controller, checksReceivedSpec(), parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("checksReceivedPage"));
}

RecordCard ChecksReceivedPage::cardOf(const QVariantMap &row)
{
    const ChecksReceivedRowText text = ChecksReceivedController::rowText(AppLocalizations::of(), row);
    RecordCard card;
    card.title = text.title;
    card.titleLeftToRight = true;
    card.subtitle = text.subtitle;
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
    if (m_controller)
        fireAndForget(m_controller->showActions(row, window()));
}

QWidget *ChecksReceivedPage::filterFields(CcRegisterFilterSheet *sheet)
{
    const AppLocalizations &loc = AppLocalizations::of();
    ChecksReceivedController *c = m_controller;
    auto *fields = new QWidget;
    m_fields = fields;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *number = new SystemTextField(loc.homeChequeNumber(), c->numberCtrl(), fields);
    number->setObjectName(QStringLiteral("ccFilterNumber"));
    column->addWidget(number);
    sheet->setFirstField(number->lineEdit());

    m_fromSlot = new CcWidgetSlot(fields);
    m_toSlot = new CcWidgetSlot(fields);
    m_dueSlot = new CcWidgetSlot(fields);
    m_creditSlot = new CcWidgetSlot(fields);
    m_bankSlot = new CcWidgetSlot(fields);
    m_currencySlot = new CcWidgetSlot(fields);
    for (CcWidgetSlot *slot : {m_fromSlot.data(), m_toSlot.data(), m_dueSlot.data(), m_creditSlot.data(),
                               m_bankSlot.data(), m_currencySlot.data()})
        column->addWidget(slot);

    SystemTextFieldOptions plain;
    auto *owner = new SystemTextField(loc.ccAccountOwner(), c->accountNameCtrl(), plain, fields);
    auto *bank = new SystemTextField(loc.ccBankName(), c->bankNameCtrl(), plain, fields);
    auto *issuedFor = new SystemTextField(loc.ccIssuedFor(), c->issuedForCtrl(), plain, fields);
    auto *minAmount = new DebtorsNumberField(loc.ccMinAmount(), c->minAmountCtrl(), {}, true, fields);
    minAmount->setObjectName(QStringLiteral("ccFilterMinAmount"));
    auto *maxAmount = new DebtorsNumberField(loc.ccMaxAmount(), c->maxAmountCtrl(), {}, true, fields);
    maxAmount->setObjectName(QStringLiteral("ccFilterMaxAmount"));
    for (QWidget *w : {static_cast<QWidget *>(owner), static_cast<QWidget *>(bank),
                       static_cast<QWidget *>(issuedFor), static_cast<QWidget *>(minAmount),
                       static_cast<QWidget *>(maxAmount)})
        column->addWidget(w);

    m_pendingSlot = new CcWidgetSlot(fields);
    column->addWidget(m_pendingSlot);
    renderFilterFields();
    return fields;
}

void ChecksReceivedPage::renderFilterFields()
{
    if (!m_fields || !m_controller)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    QPointer<ChecksReceivedController> c = m_controller;
    bool rebuilt = false;
    const auto dateSlot = [&](CcWidgetSlot *slot, const QString &label, const QString &value,
                              void (CcChequeRegisterController::*set)(const QString &)) {
        rebuilt |= slot->present(value, [label, value, c, set] {
            return new SystemDateField(label, value, [c, set](const QString &date) {
                if (c)
                    (c.data()->*set)(date);
            });
        });
    };
    dateSlot(m_fromSlot, loc.dcFromDate(), c->fromDate(), &CcChequeRegisterController::setFromDate);
    dateSlot(m_toSlot, loc.dcToDate(), c->toDate(), &CcChequeRegisterController::setToDate);
    dateSlot(m_dueSlot, loc.ccDueBefore(), c->passDateBefore(), &CcChequeRegisterController::setPassDateBefore);

    const auto selectSlot = [&](CcWidgetSlot *slot, const QString &label, std::optional<qint64> value,
                                const QList<DebtorsLookupItem> &items,
                                void (ChecksReceivedController::*set)(std::optional<qint64>)) {
        rebuilt |= slot->present(checksReceivedIdKey(value) + QLatin1Char('/') + QString::number(items.size()),
                                 [label, value, items, c, set] {
                                     return ccLookupSelect(label, value, items, [c, set](std::optional<qint64> id) {
                                         if (c && id)
                                             (c.data()->*set)(id);
                                     });
                                 });
    };
    selectSlot(m_creditSlot, loc.homeCreditAccount(), c->creditAid(), c->accounts(),
               &ChecksReceivedController::setCreditAid);
    selectSlot(m_bankSlot, loc.bkLocalBanks(), c->localBankId(), c->localBanks(),
               &ChecksReceivedController::setLocalBankId);
    selectSlot(m_currencySlot, loc.homeCurrency(), c->cry(), c->currencies(), &ChecksReceivedController::setCry);

    const bool pending = c->onlyPending();
    rebuilt |= m_pendingSlot->present(pending ? QStringLiteral("on") : QStringLiteral("off"), [&loc, pending, c] {
        return new SystemSwitchTile(loc.ccOnlyNotPassed(), pending, [c](bool on) {
            if (c)
                c->setOnlyPending(on);
        });
    });
    if (rebuilt)
        chainTabOrder(m_fields);
}
