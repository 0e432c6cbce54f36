#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/cash_cheque/identity_form_sheet.h"
#include "presentation/shared/cash_cheque/identity_picker_controller.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

QCoro::Task<std::optional<QVariantMap>> CashChequeChrome::pickIdentity(const AppLocalizations &loc, QWidget *parent)
{
    auto *sheet = new IdentityPickerSheet(loc, parent ? parent : kitContextWindow());
    // The list is filled once before the user types.
    fireAndForget(sheet->controller()->search());
    QPointer<IdentityPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}

QCoro::Task<std::optional<QVariantMap>> CashChequeChrome::createIdentity(const AppLocalizations &loc, QWidget *parent)
{
    auto *sheet = new IdentityFormSheet(loc, parent ? parent : kitContextWindow());
    QPointer<IdentityFormSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->created() : std::nullopt;
}

namespace {
// The one choice a row sheet closed with; none when dismissed.
QCoro::Task<std::optional<QVariantMap>> ccPickRow(CcRowPickerSheet *sheet)
{
    QPointer<CcRowPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
} // namespace

QCoro::Task<std::optional<CcChequeLeafChoice>> CashChequeChrome::pickChequeLeaf(const AppLocalizations &loc,
                                                                              QWidget *parent)
{
    QWidget *host = parent ? parent : kitContextWindow();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/cheque-books/search");
    const QVariantMap body{{QStringLiteral("bankAid"), QVariant()}};
    const ApiResult<QVariant> result = co_await repository->postRows(path, body);
    QList<QVariantMap> books;
    QString error;
    if (result.isFailure())
        error = result.error().messageOr(QStringLiteral("Error"));
    else
        books = systemNormalizeMapList(result.value());

    const QString sheetsLabel = loc.ccSheets();
    auto *bookSheet = new CcRowPickerSheet(
        loc.ccSelectChequeBook(), 0.65,
        [sheetsLabel](const QVariantMap &book) {
            RecordCard row;
            const QString name = systemStr(book.value(QStringLiteral("name")));
            row.title = name.isEmpty() ? QStringLiteral("#") + systemStr(book.value(QStringLiteral("id"))) : name;
            row.subtitle = sheetsLabel + QStringLiteral(": ")
                + QString::number(systemInt(book.value(QStringLiteral("sumIssued"))).value_or(0));
            return row;
        },
        books, error, host);
    const std::optional<QVariantMap> book = co_await ccPickRow(bookSheet);
    if (!book)
        co_return std::nullopt;
    const qint64 bookId = systemInt(book->value(QStringLiteral("id"))).value_or(0);
    if (bookId == 0)
        co_return std::nullopt;
    const QString bookName = systemStr(book->value(QStringLiteral("name")));

    // Only leaves not issued yet; a leaf without a status counts as such.
    QList<QVariantMap> leaves;
    for (const QVariantMap &leaf : systemNormalizeMapList(book->value(QStringLiteral("cheques")))) {
        if (systemInt(leaf.value(QStringLiteral("issuedStatus"))).value_or(0) == 0)
            leaves << leaf;
    }
    if (leaves.isEmpty()) {
        Utils::showSnackBar(loc.ccNoAvailableLeaves(), SnackBarType::info);
        co_return std::nullopt;
    }
    static const QStringList numberKeys{QStringLiteral("chequeNumber"), QStringLiteral("id")};
    const QString numberLabel = loc.homeChequeNumber();
    auto *leafSheet = new CcRowPickerSheet(
        loc.ccPickChequeLeaf(), 0.55,
        [numberLabel](const QVariantMap &leaf) {
            RecordCard row;
            row.title = numberLabel + QStringLiteral(": ") + systemStr(systemFirstPresent(leaf, numberKeys));
            row.titleLeftToRight = true;
            row.subtitleLeftToRight = true;
            return row;
        },
        leaves, QString(), host);
    const std::optional<QVariantMap> leaf = co_await ccPickRow(leafSheet);
    if (!leaf)
        co_return std::nullopt;
    const std::optional<qint64> number = systemInt(systemFirstPresent(*leaf, numberKeys));
    if (!number)
        co_return std::nullopt;
    co_return CcChequeLeafChoice{bookId, bookName, *number};
}
