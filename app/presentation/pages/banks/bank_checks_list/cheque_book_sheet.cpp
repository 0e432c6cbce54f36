/*
 * Builds the form for one cheque book and saves it through the controller. The number fields edit
 * the draft's text controllers directly, while the account and the date reach the draft through
 * callbacks. A change in the draft or the controller runs render(), which copies the accounts, the
 * chosen one and the busy state back to the widgets. The sheet closes only after a successful
 * save, so a refused one keeps what was typed.
 */
#include "presentation/pages/banks/bank_checks_list/cheque_book_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/cheque_book_draft.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"

#include <QVBoxLayout>

// The draft must not be null: the title reads it before the body runs.
ChequeBookSheet::ChequeBookSheet(BankChecksListController *controller, ChequeBookDraft *draft, QWidget *parent)
    : TitledSheet(draft->isNew() ? AppLocalizations::of().bkCreateCheckbook() : AppLocalizations::of().bkEditCheckbook(),
                  0.7, parent)
    , m_controller(controller)
    , m_draft(draft)
{
    setObjectName(QStringLiteral("chequeBookSheet"));
    // Takes ownership, so the draft lives exactly as long as the sheet unless it is deleted
    // earlier.
    draft->setParent(this);
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<ChequeBookDraft> state = draft;

    SystemSearchSelectOptions notClearable;
    notClearable.allowClear = false;
    const QString accountLabel = draft->isNew() ? loc.homeBankAccount() + QStringLiteral(" *") : loc.homeBankAccount();
    // The account can be replaced but not emptied: clearing is switched off, and a callback
    // without an id is ignored.
    m_account = new LookupSelect(accountLabel, [state](std::optional<qint64> id) {
        if (state && id)
            state->setBankAid(id);
    }, notClearable, this);
    m_account->setObjectName(QStringLiteral("chequeBookAccount"));
    content()->addWidget(m_account);

    SystemTextField::Options number;
    number.keyboardType = SystemTextField::KeyboardType::number;
    m_startFrom = new SystemTextField(loc.bkStartFrom(), draft->startFrom(), number, this);
    m_startFrom->setObjectName(QStringLiteral("chequeBookStartFrom"));
    m_pageCount = new SystemTextField(loc.bkPageCount(), draft->pageCount(), number, this);
    m_pageCount->setObjectName(QStringLiteral("chequeBookPageCount"));
    content()->addWidget(m_startFrom);
    content()->addWidget(m_pageCount);
    // When editing, m_openDate stays null, so users of openDateField() must check it. The date
    // callback sets the draft without signalling, so it causes no render.
    if (draft->isNew()) {
        m_openDate = new SystemDateField(loc.dcOpeningDate(), draft->openDate, [state](const QString &date) {
            if (state)
                state->openDate = date;
        }, true, this);
        m_openDate->setObjectName(QStringLiteral("chequeBookOpenDate"));
        content()->addWidget(m_openDate);
    }
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [this] { save(); });
    m_save->setObjectName(QStringLiteral("chequeBookSave"));
    content()->addWidget(m_save);
    content()->addStretch(1);

    connect(draft, &ChequeBookDraft::changed, this, &ChequeBookSheet::render);
    if (controller)
        connect(controller, &BankChecksListController::changed, this, &ChequeBookSheet::render);
    // Fills the select at once, since the controller may have loaded the accounts before this
    // sheet connected.
    render();
    chainTabOrder(this);
    m_startFrom->editor()->setFocus(Qt::OtherFocusReason);
}

void ChequeBookSheet::render()
{
    m_account->setLookup(m_controller ? m_controller->bankAccounts() : QList<LookupItem>(), m_draft->bankAid);
    m_save->setBusy(m_controller && m_controller->saving());
}

void ChequeBookSheet::save()
{
    const QPointer<BankChecksListController> controller = m_controller;
    const QPointer<ChequeBookSheet> self(this);
    if (!controller)
        return;
    // The pointers are parameters, not captures: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the end of the statement.
    fireAndForget([](QPointer<BankChecksListController> c, QPointer<ChequeBookSheet> sheet) -> QCoro::Task<void> {
        QCoro::Task<bool> saving = c->saveDraft(sheet->draft());
        const bool saved = co_await std::move(saving);
        // The sheet may have been destroyed during the wait, so the pointer is tested again.
        if (saved && sheet)
            sheet->accept();
    }(controller, self));
}
