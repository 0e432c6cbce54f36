/*
 * Shows the given bank rows in a picker sheet and returns the tapped one. The rows are passed by
 * value, so they live in the coroutine's frame for as long as the sheet is open.
 */
#include "presentation/pages/banks/bank_pay/beneficiary_bank_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/widgets/kit_context.h"

#include <QPointer>

QCoro::Task<std::optional<QVariantMap>> pickBeneficiaryBank(QList<QVariantMap> rows)
{
    auto *sheet = new CcRowPickerSheet(
        AppLocalizations::of().bkAccBank(), 0.5,
        [](const QVariantMap &row) {
            RecordCard card;
            card.title = systemStr(row.value(QStringLiteral("bname"))).trimmed();
            card.subtitle = systemStr(row.value(QStringLiteral("bnumber"))).trimmed();
            // Keeps the account number's digits in reading order when the interface runs right to
            // left.
            card.subtitleLeftToRight = true;
            return card;
        },
        rows, QString(), kitContextWindow());
    sheet->setObjectName(QStringLiteral("beneficiaryBankSheet"));
    // The sheet may already be deleted when run() completes; the guard then turns the result into
    // "nothing picked" instead of reading a dead object.
    QPointer<CcRowPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
