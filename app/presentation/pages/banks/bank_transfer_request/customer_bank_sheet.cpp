/*
 * Shows the customer's recorded banks in a picker sheet and hands back the chosen row. The two
 * readers at the top accept either of two key spellings and also supply the text of the cards.
 */
#include "presentation/pages/banks/bank_transfer_request/customer_bank_sheet.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/widgets/kit_context.h"

#include <QPointer>

QString customerBankName(const QVariantMap &row)
{
    static const QStringList keys{QStringLiteral("bname"), QStringLiteral("bankName")};
    return systemStr(systemFirstPresent(row, keys));
}

QString customerBankNumber(const QVariantMap &row)
{
    static const QStringList keys{QStringLiteral("bnumber"), QStringLiteral("accountNumber")};
    return systemStr(systemFirstPresent(row, keys));
}

QCoro::Task<std::optional<QVariantMap>> pickRequestCustomerBank(QList<QVariantMap> rows)
{
    auto *sheet = new CcRowPickerSheet(
        AppLocalizations::of().bkAccBank(), 0.5,
        [](const QVariantMap &row) {
            RecordCard card;
            card.title = customerBankName(row);
            card.subtitle = customerBankNumber(row);
            // Keeps the account number reading left to right when the interface runs right to
            // left.
            card.subtitleLeftToRight = true;
            if (systemBool(row.value(QStringLiteral("selected")))) {
                card.selected = true;
                card.leadingIcon = QStringLiteral("check_circle");
            }
            return card;
        },
        rows, QString(), kitContextWindow());
    sheet->setObjectName(QStringLiteral("requestCustomerBankSheet"));
    // The sheet may be destroyed while the coroutine waits. The guard then reads as null and the
    // result is none, instead of picked() being called on a dead object.
    QPointer<CcRowPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
