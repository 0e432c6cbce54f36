/*
 * Fetches the financial periods and edits the current one. load() stores the rows, feeds the list
 * model and calls resetForm(), which copies the current period into the form and remembers its id.
 * save() writes the form back under that id and then loads again, so the page shows what the
 * server kept. Without an id there is nothing to edit, and save() reports that instead of writing.
 */
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
const QString kFpPeriods = QStringLiteral("/periods");
}

FinancialPeriodsController::FinancialPeriodsController(QObject *parent)
    : SystemFeatureController(parent)
    , m_periodsModel(new ServerListModel(this))
    , m_nameField(new TextController(this))
{
}

std::optional<QVariantMap> FinancialPeriodsController::currentPeriod() const
{
    return SystemPeriods::current(m_periods);
}

void FinancialPeriodsController::setOpenDate(const QString &apiDate)
{
    // Stopping on an equal value means that a date field echoing what a render just set cannot
    // start another round of changed signals.
    if (m_openDate == apiDate)
        return;
    m_openDate = apiDate;
    emit changed();
}

void FinancialPeriodsController::setCloseDate(const QString &apiDate)
{
    if (m_closeDate == apiDate)
        return;
    m_closeDate = apiDate;
    emit changed();
}

QCoro::Task<void> FinancialPeriodsController::load()
{
    // The controller may be destroyed while the request is pending, so members are touched after
    // the wait only if this pointer is still set.
    QPointer<FinancialPeriodsController> self(this);
    setLoading(true);
    clearError();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(kFpPeriods);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // A failure keeps the list and the form as they were.
    if (result.isFailure()) {
        showError(result.error());
    } else {
        m_periods = systemNormalizeMapList(result.value());
        m_periodsModel->showRows(m_periods);
        // Reads m_periods, so it must follow the assignment above. Edits not yet saved are lost on
        // each successful load.
        resetForm();
    }
    setLoading(false);
    emit changed();
}

void FinancialPeriodsController::resetForm()
{
    const std::optional<QVariantMap> period = currentPeriod();
    if (!period) {
        m_selectedPeriodId.reset();
        m_nameField->clear();
        m_openDate.clear();
        m_closeDate.clear();
    } else {
        m_selectedPeriodId = systemInt(period->value(QStringLiteral("id")));
        // Taken as sent, blanks and all.
        m_nameField->setText(systemTextForm(period->value(QStringLiteral("name"))));
        m_openDate = SystemPeriods::openDate(*period);
        m_closeDate = SystemPeriods::closeDate(*period);
    }
    emit changed();
}

QCoro::Task<void> FinancialPeriodsController::save()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_selectedPeriodId) {
        showError(loc.sysNoOpenPeriod());
        co_return;
    }
    // Values are trimmed before the check, so a name of three spaces counts as missing and " Q1 "
    // is sent as "Q1".
    const QString name = m_nameField->text().trimmed();
    const QString open = m_openDate.trimmed();
    const QString close = m_closeDate.trimmed();
    if (name.isEmpty() || open.isEmpty() || close.isEmpty()) {
        showError(loc.requiredField());
        co_return;
    }
    QPointer<FinancialPeriodsController> self(this);
    const QVariantMap body{{QStringLiteral("name"), name},
                           {QStringLiteral("openDate"), open},
                           {QStringLiteral("closeDate"), close}};
    const QString path = ApiEndpoints::periodById(*m_selectedPeriodId);
    // The lambda holds its own copies of path and body, so the write does not depend on form
    // fields that may change meanwhile.
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([path, body] { return ServerConnection::system()->put(path, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    // An empty answer ends the save without the success message or a reload, which leaves the
    // user's edits in the form.
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(loc.sysFpUpdateSuccess(), SnackBarType::success);
    // The reload lands after the busy flag dropped.
    fireAndForget(load());
}
