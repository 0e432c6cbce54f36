#include "presentation/shared/customers/customer_banks_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheet_list_area.h"
#include "presentation/widgets/utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
bool customerBankIsDefault(const QVariantMap &row)
{
    const QVariant selected = row.value(QStringLiteral("selected"));
    return (selected.typeId() == QMetaType::Bool && selected.toBool()) || systemInt(selected) == 1;
}
} // namespace

CustomerBanksSheet::CustomerBanksSheet(const QString &accountName, qint64 aid, bool pickMode, QWidget *parent)
    : TitledSheet(AppLocalizations::of().cuBankAccounts(), 0.92, parent)
    , m_aid(aid)
    , m_pickMode(pickMode)
{
    setObjectName(QStringLiteral("customerBanksSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    if (!accountName.isEmpty()) {
        auto *name = new QLabel(accountName, this);
        name->setObjectName(QStringLiteral("customerBanksAccount"));
        content()->addWidget(name);
    }
    m_retry = new QPushButton(loc.retry(), this);
    m_retry->setObjectName(QStringLiteral("customerBanksRetry"));
    m_retry->setProperty("kitButton", QStringLiteral("text"));
    headerRow()->addWidget(m_retry);
    const QString useLabel = loc.ccUseBank();
    const QString defaultLabel = loc.cuBankDefault();
    const QString numberLabel = loc.bkAccNumber();
    const QString ownerLabel = loc.cuBankOwner();
    const bool pick = pickMode;
    m_list = new SheetListArea(
        [=](const QVariantMap &row) {
            SheetRow shown;
            shown.title = systemStr(row.value(QStringLiteral("bname")));
            if (customerBankIsDefault(row))
                shown.title += QStringLiteral("  · ") + defaultLabel;
            shown.titleBold = true;
            QStringList lines;
            const QString number = systemStr(row.value(QStringLiteral("bnumber")));
            if (!number.isEmpty())
                lines << numberLabel + QStringLiteral(": ") + number;
            const QString owner = systemStr(row.value(QStringLiteral("owner")));
            if (!owner.isEmpty())
                lines << ownerLabel + QStringLiteral(": ") + owner;
            shown.subtitle = lines.join(QLatin1Char('\n'));
            if (pick)
                shown.trailing = QStringLiteral("✓ ") + useLabel;
            shown.tappable = pick;
            return shown;
        },
        loc.cuNoBanks(), true, this);
    m_list->setObjectName(QStringLiteral("customerBanksList"));
    content()->addWidget(m_list, 1);
    connect(m_list, &SheetListArea::rowTapped, this, [this](int, const QVariantMap &row) {
        if (!m_pickMode)
            return;
        m_picked = row;
        accept();
    });
    connect(m_retry, &QPushButton::clicked, this, [this] { fireAndForget(load()); });
    render();
}

void CustomerBanksSheet::render()
{
    m_list->present(m_rows, m_loading, m_error);
    m_retry->setVisible(!m_loading && !m_error.isEmpty());
}

QCoro::Task<void> CustomerBanksSheet::load()
{
    QPointer<CustomerBanksSheet> self(this);
    m_loading = true;
    m_error.clear();
    render();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/customer-banks");
    const ApiResult<QVariant> result = co_await repository->get(path);
    if (!self)
        co_return;
    m_rows.clear();
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
    } else {
        // The server answers with every account's banks.
        for (const QVariantMap &row : systemNormalizeMapList(result.value())) {
            if (systemInt(row.value(QStringLiteral("aid"))).value_or(0) == m_aid)
                m_rows << row;
        }
    }
    m_loading = false;
    render();
}

QCoro::Task<std::optional<QVariantMap>> showCustomerBanksSheet(std::optional<QString> accountName, qint64 aid,
                                                               QWidget *context, bool pickMode)
{
    if (aid < 1) {
        Utils::showSnackBar(AppLocalizations::of().cuSaveFirst(), SnackBarType::error);
        co_return std::nullopt;
    }
    auto *sheet = new CustomerBanksSheet(accountName.value_or(QString()), aid, pickMode,
                                         context ? context : kitContextWindow());
    QPointer<CustomerBanksSheet> guard(sheet);
    fireAndForget(sheet->load());
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
