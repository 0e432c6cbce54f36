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

QCoro::Task<std::optional<QVariantMap>> RemittChrome::pickChequeBook(const AppLocalizations &t)
{
    // The sheet opens only once the answer is in.
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()}};
    const QString path = QStringLiteral("/cheque-books/search");
    auto request = repository->post(path, body);
    ApiResult<QVariant> result = co_await std::move(request);
    QString error;
    QList<QVariantMap> rows;
    if (result.isFailure())
        error = result.error().messageOr(QStringLiteral("Error"));
    else
        rows = repository->asMapList(std::move(result.value()));

    auto *sheet = new TitledSheet(t.remChequeBook(), 0.6, kitContextWindow());
    sheet->setObjectName(QStringLiteral("chequeBookSheet"));
    auto *list = new SheetListArea(
        [](const QVariantMap &row) {
            SheetRow shown;
            shown.title = systemPick(row, {QStringLiteral("name"), QStringLiteral("chequeBookName"),
                                           QStringLiteral("id")});
            shown.leftToRight = true;
            return shown;
        },
        t.emptyList(), true, sheet);
    sheet->content()->addWidget(list, 1);
    list->present(rows, false, error);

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
