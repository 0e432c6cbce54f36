#include "presentation/shared/customers/customer_banks_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QHBoxLayout>
#include <QLabel>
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
    , m_controller(new CustomerBanksController(aid, this))
    , m_pickMode(pickMode)
{
    setObjectName(QStringLiteral("customerBanksSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    if (!accountName.isEmpty()) {
        auto *name = new PlainLabel(accountName, this);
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
    m_list = new RecordListArea(
        m_controller->model(),
        [=](const QVariantMap &row) {
            RecordCard shown;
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
                shown.amount = useLabel;
            shown.tappable = pick;
            return shown;
        },
        loc.cuNoBanks(), true, this);
    m_list->setObjectName(QStringLiteral("customerBanksList"));
    content()->addWidget(m_list, 1);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        const QVariantMap row = m_list->rowAt(index);
        if (!m_pickMode)
            return;
        m_picked = row;
        accept();
    });
    connect(m_retry, &QPushButton::clicked, this, [this] { fireAndForget(load()); });
    connect(m_controller->model(), &ServerListModel::stateChanged, this, &CustomerBanksSheet::render);
    render();
}

const QList<QVariantMap> &CustomerBanksSheet::rows() const
{
    return m_controller->rows();
}

void CustomerBanksSheet::render()
{
    m_retry->setVisible(m_controller->model()->state() == ServerListModel::State::error);
}

QCoro::Task<void> CustomerBanksSheet::load()
{
    return m_controller->load();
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
