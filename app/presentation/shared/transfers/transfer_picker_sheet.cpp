/*
 * Lays out a search row above a result list and closes with the row the user taps. The
 * controller's kind decides the title, the height, the label of the query field and whether an
 * amount field is present. The search button and the text fields share one action that starts the
 * controller's search, and the list area shows the controller's model through its row formatter.
 * The constructor starts no search, so whoever opens the sheet has to load the first rows.
 */
#include "presentation/shared/transfers/transfer_picker_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/transfers/transfer_picker_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString titleOf(TransferPickerController::Kind kind)
{
    const AppLocalizations &l = AppLocalizations::of();
    return kind == TransferPickerController::Kind::unknownDeposit ? l.tfSelectUnknownDeposit() : l.bkTransactionNumber();
}

double heightOf(TransferPickerController::Kind kind)
{
    return kind == TransferPickerController::Kind::unknownDeposit ? 0.78 : 0.72;
}
} // namespace

TransferPickerSheet::TransferPickerSheet(TransferPickerController *controller, QWidget *parent)
    : TitledSheet(titleOf(controller->kind()), heightOf(controller->kind()), parent)
    , m_controller(controller)
{
    // The sheet takes ownership: the controller, with the text controllers and list model it
    // parents, is deleted along with the sheet. It must not be null, as the base class
    // initializers have already read its kind.
    controller->setParent(this);
    const bool deposit = controller->kind() == TransferPickerController::Kind::unknownDeposit;
    setProperty("sheet", deposit ? QStringLiteral("unknownDeposit") : QStringLiteral("transactionNumber"));
    const AppLocalizations &l = AppLocalizations::of();
    auto runSearch = [this] { fireAndForget(m_controller->search()); };

    auto *filter = new QHBoxLayout;
    // A bank voucher or a transaction number.
    m_query = new SystemTextField(deposit ? l.bkBankVoucher() : l.search(), controller->query(),
                                  SystemTextField::Options::code(), this);
    m_query->setObjectName(QStringLiteral("pickerQueryField"));
    filter->addWidget(m_query, 1);
    // For transaction numbers amountFrom() is null, so the field is built for deposits only and
    // m_amount otherwise stays null.
    if (deposit) {
        m_amount = new AmountField(l.bkAmountFrom(), controller->amountFrom(), {}, true, this);
        m_amount->setObjectName(QStringLiteral("pickerAmountField"));
        connect(m_amount->lineEdit(), &QLineEdit::returnPressed, this, runSearch);
        filter->addWidget(m_amount, 1);
    }
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("pickerSearchButton"));
    m_search->setIcon(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue));
    m_search->setToolTip(l.search());
    m_search->setAccessibleName(l.search());
    m_search->setAutoRaise(true);
    filter->addWidget(m_search, 0, Qt::AlignBottom);
    content()->addLayout(filter);
    connect(m_search, &QToolButton::clicked, this, runSearch);

    m_list = new RecordListArea(controller->model(), controller->rowFormatter(), l.emptyList(), false, this);
    content()->addWidget(m_list, 1);
    m_list->attachSearchBox(m_query->lineEdit(), runSearch);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        // The row is stored before accept(), so chosen() is already filled for the code that waits
        // for the sheet to close. Closing any other way leaves it empty.
        m_chosen = m_list->rowAt(index);
        accept();
    });
    chainTabOrder(this);
    m_query->lineEdit()->setFocus();
}
