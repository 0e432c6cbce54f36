#include "presentation/pages/system/common/system_feature_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

SystemFeatureController::SystemFeatureController(QObject *parent)
    : PageController(parent)
{
}

void SystemFeatureController::onInit()
{
    PageController::onInit();
    fireAndForget(load());
}

QCoro::Task<void> SystemFeatureController::reload()
{
    return load();
}

bool SystemFeatureController::canAction(const QString &resource, const QString &action)
{
    return permissionAllows(resource, action);
}

QString SystemFeatureController::errorText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Error") : text;
}

QString SystemFeatureController::errorText(const ErrorResponse &failure)
{
    if (failure.error && failure.error->message && !failure.error->message->isEmpty())
        return *failure.error->message;
    return QStringLiteral("Error");
}

void SystemFeatureController::showError(const QString &text)
{
    m_error = errorText(text);
    emit changed();
    Utils::showSnackBar(m_error, SnackBarType::error);
}

void SystemFeatureController::showError(const ErrorResponse &failure)
{
    showError(errorText(failure));
}

void SystemFeatureController::setLoading(bool on)
{
    if (m_loading == on)
        return;
    m_loading = on;
    emit changed();
}

void SystemFeatureController::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit changed();
}

std::optional<BusyLease> SystemFeatureController::takeBusy()
{
    return BusyLease::take(this, m_busy, [this] { emit changed(); });
}

QString systemFieldText(const QVariant &value)
{
    return systemTextForm(value);
}
