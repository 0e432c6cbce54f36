#include "presentation/shared/remittances/remittance_chrome.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheet_list_area.h"
#include "presentation/widgets/titled_sheet.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

QCoro::Task<std::optional<QVariantMap>> RemittChrome::pickChequeBook(const AppLocalizations &t)
{
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()}};
    auto books = std::make_unique<ServerListModel>(
        [repository, body]() -> QCoro::Task<ListAnswer> {
            const QString path = QStringLiteral("/cheque-books/search");
            ApiResult<QVariant> result = co_await repository->post(path, body);
            co_return ServerListModel::answerOf(
                std::move(result), [repository](QVariant reply) { return repository->asMapList(std::move(reply)); });
        },
        QStringLiteral("Error"));
    // The sheet opens only once the answer is in.
    auto loaded = books->load();
    co_await std::move(loaded);

    auto *sheet = new TitledSheet(t.remChequeBook(), 0.6, kitContextWindow());
    sheet->setObjectName(QStringLiteral("chequeBookSheet"));
    books->setParent(sheet);
    auto *list = new SheetListArea(
        books.release(),
        [](const QVariantMap &row) {
            SheetRow shown;
            shown.title = systemPick(row, {QStringLiteral("name"), QStringLiteral("chequeBookName"),
                                           QStringLiteral("id")});
            shown.leftToRight = true;
            return shown;
        },
        t.emptyList(), true, sheet);
    sheet->content()->addWidget(list, 1);

    auto chosen = std::make_shared<std::optional<QVariantMap>>();
    QPointer<TitledSheet> guard(sheet);
    QObject::connect(list, &SheetListArea::rowTapped, sheet, [chosen, guard](int, const QVariantMap &row) {
        *chosen = row;
        if (guard)
            guard->accept();
    });
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
    co_return *chosen;
}
