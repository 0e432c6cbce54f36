/*
 * Opens the pickers and forms for identities and cheque leaves and hands back what the user chose,
 * as a coroutine result. Each flow shows a sheet through TitledSheet::run(), waits for it to
 * close, then reads the choice from it; an empty optional means nothing was chosen.
 * pickChequeLeaf() builds on pickBookLeaf(), which chains two sheets, first the book and then one
 * of its leaves. The title and number helpers keep the wording and the key order the same for both
 * steps.
 */
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/cash_cheque/identity_form_sheet.h"
#include "presentation/shared/cash_cheque/identity_picker_controller.h"
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

QCoro::Task<std::optional<QVariantMap>> CashChequeChrome::pickIdentity(const AppLocalizations &loc, QWidget *parent)
{
    auto *sheet = new IdentityPickerSheet(loc, parent ? parent : kitContextWindow());
    // The list is filled once before the user types.
    fireAndForget(sheet->controller()->search());
    // The sheet may be destroyed by the time run() returns; the guard is then null and the result
    // is empty, not a read from a dead object.
    QPointer<IdentityPickerSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}

// Works like pickIdentity(), but returns the record made in the form, and there is no list to fill
// first.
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

// A book without a name is shown by its id: id 7 gives "#7", in the locale's digits. An id that is
// not an integer is shown as its text.
QString CashChequeChrome::chequeBookTitle(const QVariantMap &book)
{
    const QString name = systemStr(book.value(QStringLiteral("name")));
    if (!name.isEmpty())
        return name;
    const QVariant id = book.value(QStringLiteral("id"));
    const std::optional<qint64> number = systemInt(id);
    return figureInLocaleDigits(QStringLiteral("#") + (number ? QString::number(*number) : systemStr(id)));
}

// chequeNumber comes before id in the key list, so id serves only when no chequeNumber is present.
std::optional<qint64> CashChequeChrome::chequeLeafNumber(const QVariantMap &leaf)
{
    static const QStringList numberKeys{QStringLiteral("chequeNumber"), QStringLiteral("id")};
    return systemInt(systemFirstPresent(leaf, numberKeys));
}

// Uses the same keys as chequeLeafNumber(), so a value that is not an integer still shows as text
// after the label. Keep both lists equal, or title and returned number could come from different
// fields.
QString CashChequeChrome::chequeLeafTitle(const QString &numberLabel, const QVariantMap &leaf)
{
    static const QStringList numberKeys{QStringLiteral("chequeNumber"), QStringLiteral("id")};
    const std::optional<qint64> number = chequeLeafNumber(leaf);
    return number ? labelledNumber(numberLabel, *number)
                  : numberLabel + QStringLiteral(": ")
                        + figureInLocaleDigits(systemStr(systemFirstPresent(leaf, numberKeys)));
}

// The row formatters are the caller's, so each caller decides how books and leaves look. The
// result is empty when either sheet is dismissed, the book has no usable id or no leaf is free.
QCoro::Task<std::optional<ChequeBookLeaf>> CashChequeChrome::pickBookLeaf(const AppLocalizations &loc,
                                                                          RecordCardsModel::RowFormatter bookRow,
                                                                          RecordCardsModel::RowFormatter leafRow,
                                                                          QWidget *parent)
{
    QWidget *host = parent ? parent : kitContextWindow();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/cheque-books/search");
    const QVariantMap body{{QStringLiteral("bankAid"), QVariant()}};
    auto request = repository->postRows(path, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    QList<QVariantMap> books;
    QString error;
    if (result.isFailure())
        error = result.error().messageOr(QStringLiteral("Error"));
    else
        books = systemNormalizeMapList(result.value());

    // The sheet opens after a failed request too, with no books and the error text, so the user
    // sees why the list is empty.
    auto *bookSheet = new CcRowPickerSheet(loc.ccSelectChequeBook(), 0.65, std::move(bookRow), books, error, host);
    auto bookChoice = ccPickRow(bookSheet);
    const std::optional<QVariantMap> book = co_await std::move(bookChoice);
    if (!book)
        co_return std::nullopt;
    // A missing or unreadable id becomes 0, which is treated as no book at all.
    const qint64 bookId = systemInt(book->value(QStringLiteral("id"))).value_or(0);
    if (bookId == 0)
        co_return std::nullopt;

    // Only leaves not issued yet; a leaf without a status counts as such.
    QList<QVariantMap> leaves;
    // The leaves come nested in the chosen book, so no second request is needed. For example,
    // statuses 0, 1 and none keep the first and third leaf.
    for (const QVariantMap &leaf : systemNormalizeMapList(book->value(QStringLiteral("cheques")))) {
        if (systemInt(leaf.value(QStringLiteral("issuedStatus"))).value_or(0) == 0)
            leaves << leaf;
    }
    // Tells the user why no second sheet appears, since the caller gets the same empty result as
    // for a dismissal.
    if (leaves.isEmpty()) {
        Utils::showSnackBar(loc.ccNoAvailableLeaves(), SnackBarType::info);
        co_return std::nullopt;
    }
    auto *leafSheet = new CcRowPickerSheet(loc.ccPickChequeLeaf(), 0.55, std::move(leafRow), leaves, QString(), host);
    auto leafChoice = ccPickRow(leafSheet);
    const std::optional<QVariantMap> leaf = co_await std::move(leafChoice);
    if (!leaf)
        co_return std::nullopt;
    co_return ChequeBookLeaf{*book, bookId, *leaf};
}

QCoro::Task<std::optional<CcChequeLeafChoice>> CashChequeChrome::pickChequeLeaf(const AppLocalizations &loc,
                                                                              QWidget *parent)
{
    const QString sheetsLabel = loc.ccSheets();
    // The label is captured by value, because the formatter is handed on to a sheet and must not
    // depend on this function's locals.
    auto bookRow = [sheetsLabel](const QVariantMap &book) {
        RecordCard row;
        row.title = chequeBookTitle(book);
        // A book without a readable sumIssued shows 0.
        row.subtitle = labelledNumber(sheetsLabel, systemInt(book.value(QStringLiteral("sumIssued"))).value_or(0));
        return row;
    };
    const QString numberLabel = loc.homeChequeNumber();
    auto leafRow = [numberLabel](const QVariantMap &leaf) {
        RecordCard row;
        // The label and its number, in the page's reading order.
        row.title = chequeLeafTitle(numberLabel, leaf);
        return row;
    };
    auto picking = pickBookLeaf(loc, bookRow, leafRow, parent);
    const std::optional<ChequeBookLeaf> chosen = co_await std::move(picking);
    if (!chosen)
        co_return std::nullopt;
    // A leaf can be listed with a number that is only text, but the result carries an integer, so
    // picking such a leaf returns nothing.
    const std::optional<qint64> number = chequeLeafNumber(chosen->leaf);
    if (!number)
        co_return std::nullopt;
    co_return CcChequeLeafChoice{chosen->bookId, systemStr(chosen->book.value(QStringLiteral("name"))), *number};
}
