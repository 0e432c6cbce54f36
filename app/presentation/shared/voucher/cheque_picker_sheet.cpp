/*
 * Shows the found cheques as cards and keeps the one tapped. The controller's kind decides at
 * construction which row builder is used and whether the number filter exists. The search button
 * and the filter's line edit both run the controller's search(), and the list area draws from the
 * controller's model. A tap stores the row and then accepts the sheet, so the caller reads
 * chosen() after it closes.
 */
#include "presentation/shared/voucher/cheque_picker_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/voucher/cheque_picker_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLineEdit>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the card of one of the firm's own cheques. The keys of the title are given in order of
// preference, with the row's id as the last resort.
RecordCard ChequePickerSheet::payChequeRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(row, {QStringLiteral("chequeNumber"), QStringLiteral("chequeId"), QStringLiteral("id")});
    shown.titleLeftToRight = true;
    shown.subtitleLeftToRight = true;
    // Only non-empty parts are joined, so no stray separator appears: a book "Main" and an amount
    // line "500" give both with the separator between them, and a row without a book shows "500"
    // alone.
    QStringList parts;
    const QString book = systemStr(row.value(QStringLiteral("chequeBookName")));
    if (!book.isEmpty())
        parts << book;
    const QString amount = VoucherFrameOps::amountLine(row);
    if (!amount.isEmpty())
        parts << amount;
    shown.subtitle = parts.join(itemSeparator());
    return shown;
}

// Unlike a pay cheque, a received one has no cheque book to show, so the amount line is the whole
// subtitle and may be empty.
RecordCard ChequePickerSheet::receiveChequeRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(row, {QStringLiteral("chequeNumber"), QStringLiteral("number"), QStringLiteral("id")});
    shown.titleLeftToRight = true;
    shown.subtitleLeftToRight = true;
    shown.subtitle = VoucherFrameOps::amountLine(row);
    return shown;
}

ChequePickerSheet::ChequePickerSheet(ChequePickerController *controller, QWidget *parent)
    : TitledSheet(AppLocalizations::of().bkSelectCheque(), 0.72, parent)
    , m_controller(controller)
{
    // The sheet takes ownership here, so the controller and its model are destroyed with it; a
    // caller must not delete the controller or use it after the sheet is gone.
    controller->setParent(this);
    const bool receive = controller->kind() == ChequePickerController::Kind::receive;
    setProperty("sheet", receive ? QStringLiteral("receiveCheque") : QStringLiteral("payCheque"));
    const AppLocalizations &l = AppLocalizations::of();

    // The filter is built for receive cheques only. In the pay picker m_number and m_search stay
    // null, so users of numberField() and searchButton() must check for that.
    if (receive) {
        auto *filter = new QHBoxLayout;
        m_number = new SystemTextField(l.bkVoucherNo(), controller->number(), SystemTextField::Options::code(), this);
        m_number->setObjectName(QStringLiteral("chequeNumberField"));
        filter->addWidget(m_number, 1);
        m_search = new QToolButton(this);
        m_search->setObjectName(QStringLiteral("chequeSearchButton"));
        m_search->setIcon(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue));
        m_search->setToolTip(l.search());
        m_search->setAutoRaise(true);
        filter->addWidget(m_search, 0, Qt::AlignBottom);
        content()->addLayout(filter);
        connect(m_search, &QToolButton::clicked, this, [this] { fireAndForget(m_controller->search()); });
    }

    m_list = new RecordListArea(controller->model(), receive ? &ChequePickerSheet::receiveChequeRow : &ChequePickerSheet::payChequeRow,
                               l.emptyList(), false, this);
    content()->addWidget(m_list, 1);
    // The list is made after the filter row, so the line edit can be attached only now; the null
    // check skips the pay picker.
    if (m_number)
        m_list->attachSearchBox(m_number->lineEdit(), [this] { fireAndForget(m_controller->search()); });
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        const QVariantMap row = m_list->rowAt(index);
        // The row is stored before accept(), so code that runs as the sheet closes already finds
        // it. If the sheet is closed without a tap, chosen() stays empty.
        m_chosen = row;
        accept();
    });
}
