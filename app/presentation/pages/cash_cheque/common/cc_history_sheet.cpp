/*
 * Shows a cheque's status history, already loaded, as a read-only list in a sheet. Each entry
 * becomes a card with its remark, day and state label, and a failed load shows its error in place
 * of the rows.
 */
#include "presentation/pages/cash_cheque/common/cc_history_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

CcHistorySheet::CcHistorySheet(const QString &title, const CcHistoryAnswer &answer, StateLabel stateLabel,
                               QWidget *parent)
    : TitledSheet(title, 0.65, parent)
{
    setObjectName(QStringLiteral("ccHistorySheet"));
    m_list = new RecordListArea(
        [stateLabel](const QVariantMap &entry) {
            RecordCard row;
            row.title = systemStr(entry.value(QStringLiteral("remark")));
            row.subtitle = dayOf(entry);
            row.amount = stateLabel(systemInt(entry.value(QStringLiteral("chequeStatus"))));
            row.tappable = false;
            return row;
        },
        AppLocalizations::of().emptyList(), false, this);
    content()->addWidget(m_list, 1);
    // An error wins over the entries; an empty answer without one shows the empty-list text.
    if (answer.error.isEmpty())
        m_list->setRows(answer.entries);
    else
        m_list->source()->showError(answer.error);
}

QString CcHistorySheet::dayOf(const QVariantMap &entry)
{
    // Keeps the date part of an ISO timestamp: 2024-03-17T09:30:00 becomes 2024-03-17. Shorter
    // text is returned whole.
    return systemStr(entry.value(QStringLiteral("statusDatetime"))).left(10);
}

QCoro::Task<void> CcHistorySheet::show(const QString &title, CcHistoryAnswer answer, StateLabel stateLabel,
                                       QWidget *parent)
{
    // The title is a reference, so it is used only here, before the wait; the caller's string may
    // be gone afterwards.
    auto *sheet = new CcHistorySheet(title, answer, std::move(stateLabel), parent ? parent : kitContextWindow());
    co_await TitledSheet::run(sheet);
}
