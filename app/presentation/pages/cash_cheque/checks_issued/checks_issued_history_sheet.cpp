/*
 * Shows the outcome of one finished history request, settled once in the constructor: either the
 * entries or the failure's message fill the sheet. The answer is loaded before the sheet is built,
 * so nothing here asks the server or refreshes later.
 */
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_history_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

ChecksIssuedHistorySheet::ChecksIssuedHistorySheet(const ApiResult<QList<QVariantMap>> &answer, QWidget *parent)
    : TitledSheet(AppLocalizations::of().ccHistory(), 0.65, parent)
{
    setObjectName(QStringLiteral("checksIssuedHistorySheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    m_message = new PlainLabel(this);
    m_message->setObjectName(QStringLiteral("checksIssuedHistoryMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    // The card's amount place carries the status label, as an entry has no amount to show. The
    // lambda captures nothing and looks the language up for each card.
    m_list = new RecordListArea([](const QVariantMap &entry) {
        RecordCard shown;
        shown.title = systemStr(entry.value(QStringLiteral("remark")));
        shown.subtitle = ChecksIssuedController::historyDate(entry);
        shown.amount = CashChequeScope::payPassStatusLabel(AppLocalizations::of(),
                                                             systemInt(entry.value(QStringLiteral("chequeStatus"))));
        shown.tappable = false;
        return shown;
    }, loc.emptyList(), true, this);
    // Both widgets exist either way, so list() and messageLabel() are never null. The unused one
    // must be hidden: it is a child of the sheet outside the layout and would otherwise show at
    // the top corner.
    if (answer.isFailure()) {
        m_message->setText(answer.error().messageOr(QStringLiteral("Error")));
        m_list->hide();
        content()->addWidget(m_message, 1);
    } else {
        m_message->hide();
        m_list->setRows(answer.value());
        content()->addWidget(m_list, 1);
    }
}
