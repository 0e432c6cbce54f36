/*
 * Reads an account's status and switches it after a question. toggle sends the change through the
 * form's writeBeside, together with a check that reads the form's record if the answer is lost.
 * That check uses isActive, the same reading of the status that callers get.
 */
#include "presentation/shared/record/account_status_switch.h"

#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/record/record_form_controller.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QPointer>

bool AccountStatusSwitch::isActive(const QVariant &status)
{
    if (!status.isValid() || status.isNull())
        return true;
    // A real bool answers for itself; numbers and strings are compared as text below.
    if (status.typeId() == QMetaType::Bool)
        return status.toBool();
    return systemStr(status) != QLatin1String("0");
}

QCoro::Task<bool> AccountStatusSwitch::toggle(Change change)
{
    const QPointer<RecordFormController> form(change.form);
    // Tested before the question, so the user is not asked about a change that could not be sent.
    if (!form || form->writes()->busy() || change.account <= 0)
        co_return false;
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), change.active ? loc.dcDeactivate() : loc.dcActivate());
    const bool confirmed = co_await std::move(asked);
    // The form may have been closed while the question stood open.
    if (!form || !confirmed)
        co_return false;
    const QString path = change.active ? ApiEndpoints::acTableDeactivate(change.account)
                                       : ApiEndpoints::acTableActivate(change.account);
    const bool wanted = !change.active;
    QCoro::Task<bool> sending = form->writeBeside(
        [path] { return ServerConnection::system()->put(path, QVariantMap()); }, change.recordPath,
        [wanted, show = change.show](const QVariantMap &record) {
            // The status found is shown whether or not it is the wanted one, as long as a callback
            // was given. When deactivating, wanted is false, so a record with "accountStatus" 0
            // counts as taken and one with 1 as notTaken.
            const bool active = isActive(record.value(QStringLiteral("accountStatus")));
            if (show)
                show(active);
            return active == wanted ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
        },
        loc.homeCreateFailed());
    const bool answered = co_await std::move(sending);
    co_return answered;
}
