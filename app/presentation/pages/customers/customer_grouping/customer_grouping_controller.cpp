/*
 * Loads the customer groups, filters them in memory and sends the form's saves and the deletes to
 * the server. prepareNew() or prepareEdit() fills the form state and sets m_editingId, from which
 * save() chooses between creating and updating. A successful write reloads the list, and changed()
 * tells the views to read the state again. The coroutines that wait on the server hold a QPointer
 * to the controller and test it after each wait, because the page can be closed meanwhile.
 */
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "core/network/api_result.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcCustomerGrouping, "norvalt.customers.grouping")

namespace {
const QString kCustomerGroupsPath = QStringLiteral("/discounts");
} // namespace

CustomerGroupingController::CustomerGroupingController(bool openCreate, QObject *parent)
    : PageController(parent)
    , m_openCreate(openCreate)
    , m_searchField(new TextController(this))
    , m_nameField(new TextController(this))
    , m_percentageField(new TextController(this))
    , m_writes(new WritePath(this))
{
    // saving() reads the write path's busy state, so its changes have to be passed on for the
    // views to notice them.
    connect(m_writes, &WritePath::changed, this, &CustomerGroupingController::changed);
}

void CustomerGroupingController::onInit()
{
    connect(m_searchField, &TextController::textChanged, this, [this](const QString &text) {
        // The trimmed texts are compared, so typing a space after "gold" does not redraw the list.
        if (text.trimmed() == m_search)
            return;
        m_search = text.trimmed();
        emit changed();
    });
    QPointer<CustomerGroupingController> self(this);
    // self is a parameter and not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the first suspension.
    fireAndForget([](QPointer<CustomerGroupingController> self) -> QCoro::Task<void> {
        co_await self->load();
        // load() reports a failure through m_error and still completes, so the form is requested
        // after a failed load too.
        if (!self || !self->m_openCreate)
            co_return;
        // After the list has been drawn.
        QTimer::singleShot(0, self, [self] {
            if (self)
                emit self->editorRequested();
        });
    }(self));
}

void CustomerGroupingController::onClose()
{
    m_searchField->disconnect(this);
}

QCoro::Task<void> CustomerGroupingController::load()
{
    QPointer<CustomerGroupingController> self(this);
    const LatestAnswer::Ticket ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(kCustomerGroupsPath);
    const ApiResult<QVariant> result = co_await std::move(request);
    // Loads can overlap, for example a retry during a reload after a save. Only the newest ticket
    // may write its answer; an older one leaves quietly and must not clear m_loading, which now
    // belongs to the newer load.
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        // The old rows are dropped on failure, which is what lets the page show the error in place
        // of the list.
        m_rows.clear();
        qCDebug(lcCustomerGrouping).noquote() << "CustomerGrouping bootstrap failed: " << m_error;
    } else {
        m_rows = systemNormalizeMapList(result.value());
    }
    m_loading = false;
    emit changed();
}

QString CustomerGroupingController::labelOf(const QVariantMap &group)
{
    const QString display = systemStr(group.value(QStringLiteral("displayName")));
    return display.isEmpty() ? systemStr(group.value(QStringLiteral("name"))) : display;
}

double CustomerGroupingController::percentageOf(const QVariantMap &group)
{
    const QVariant number = systemNum(group.value(QStringLiteral("percentage")));
    return number.isValid() ? number.toDouble() : 0.0;
}

bool CustomerGroupingController::activeOf(const QVariantMap &group)
{
    const QVariant value = group.value(QStringLiteral("isActive"));
    // A null value counts as missing, so a group without a usable flag is active.
    if (!group.contains(QStringLiteral("isActive")) || value.isNull())
        return true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Text that cannot be read gives an empty optional, which never equals 1, so such a group is
    // inactive.
    return systemInt(value) == 1;
}

QList<QVariantMap> CustomerGroupingController::filtered() const
{
    const QString needle = m_search.toLower();
    if (needle.isEmpty())
        return m_rows;
    QList<QVariantMap> out;
    for (const QVariantMap &group : m_rows) {
        // The id is matched as text, so searching for "1" finds groups 1, 10 and 21 as well as
        // names that contain a 1.
        const QString id = QString::number(systemInt(group.value(QStringLiteral("id"))).value_or(0));
        if (labelOf(group).toLower().contains(needle) || id.contains(needle))
            out.append(group);
    }
    return out;
}

void CustomerGroupingController::setIsActive(bool on)
{
    // An unchanged value emits nothing. The form's render() sets the switch from this state, so a
    // switch that reported the value back would not start another round.
    if (m_isActive == on)
        return;
    m_isActive = on;
    emit changed();
}

void CustomerGroupingController::prepareNew()
{
    // An empty id is what makes the next save() create a group instead of updating one.
    m_editingId.reset();
    m_nameField->clear();
    m_percentageField->clear();
    m_isActive = true;
    emit changed();
}

void CustomerGroupingController::prepareEdit(const QVariantMap &group)
{
    m_editingId = systemInt(group.value(QStringLiteral("id")));
    m_nameField->setText(systemStr(group.value(QStringLiteral("name"))));
    const double percentage = percentageOf(group);
    // A percentage of 0 is shown as an empty field, and groupBody() turns the empty field back
    // into 0, so the value survives an edit that leaves it alone.
    m_percentageField->setText(percentage == 0 ? QString() : plainNumber(percentage));
    m_isActive = activeOf(group);
    emit changed();
}

QVariantMap CustomerGroupingController::groupBody() const
{
    // Empty is 0; unreadable text never gets here (save checks it).
    const double percentage = readTypedNumber(m_percentageField->text()).value_or(0.0);
    return {
        {QStringLiteral("name"), m_nameField->text().trimmed()},
        {QStringLiteral("percentage"), percentage},
        {QStringLiteral("isActive"), m_isActive},
    };
}

QCoro::Task<bool> CustomerGroupingController::save(const AppLocalizations &t)
{
    if (saving())
        co_return false;
    if (m_nameField->text().trimmed().isEmpty()) {
        Utils::showSnackBar(t.cgNameRequired(), SnackBarType::error);
        co_return false;
    }
    const QString percentage = m_percentageField->text().trimmed();
    // Unreadable text has to stop here, because groupBody() would send it as 0. An empty field
    // passes and means 0.
    if (!percentage.isEmpty() && !readTypedNumber(percentage)) {
        Utils::showSnackBar(t.numberUnreadable(t.cgPercentage()), SnackBarType::error);
        co_return false;
    }
    const bool creating = !m_editingId.has_value();
    if (!permissionAllows(CustomerGroupingController::resourceKey(), creating ? QStringLiteral("create") : QStringLiteral("menu"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return false;
    }
    QPointer<CustomerGroupingController> self(this);
    if (saving())
        co_return false;
    // The body and path are built before the wait, so typing during the request cannot change what
    // is sent. The send lambda holds its own copies of them and of the repository pointer.
    const QVariantMap body = groupBody();
    const QString path = creating ? kCustomerGroupsPath : ApiEndpoints::discountById(*m_editingId);
    const auto repository = ServerConnection::system();
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write(
        [repository, creating, path, body] { return creating ? repository->post(path, body) : repository->put(path, body); },
        t.cgSaveFailed()));
    const WritePath::Outcome result = co_await std::move(request);
    // On failure the form state is left as it is, so the user can correct it and save again.
    if (!self || WritePath::failed(result))
        co_return false;
    Utils::showSnackBar(creating ? t.cgCreateOk() : t.cgUpdateOk(), SnackBarType::success);
    // The form is reset before saved() closes the sheet. The reload is started but not awaited, so
    // closing does not wait for the list.
    prepareNew();
    fireAndForget(load());
    emit saved();
    co_return true;
}

QCoro::Task<void> CustomerGroupingController::deleteGroup(const AppLocalizations &t, QVariantMap group)
{
    if (!permissionAllows(CustomerGroupingController::resourceKey(), QStringLiteral("delete"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        co_return;
    }
    const qint64 id = systemInt(group.value(QStringLiteral("id"))).value_or(0);
    // A missing or unreadable id became 0 above; the method ends before the user is asked about a
    // group that cannot be addressed.
    if (id <= 0)
        co_return;
    QPointer<CustomerGroupingController> self(this);
    QCoro::Task<bool> asking = CustomersScope::confirmDelete(t);
    const bool confirmed = co_await std::move(asking);
    // The page can be closed while the question is open, so the controller is tested before its
    // members are used again.
    if (!self || !confirmed)
        co_return;
    const QString path = ApiEndpoints::discountById(id);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<WritePath::Outcome> request =
        m_writes->run(write([repository, path] { return repository->delete_(path); }, t.cgDeleteFailed()));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    Utils::showSnackBar(t.cgDeleteOk(), SnackBarType::success);
    fireAndForget(load());
}

// Saving and deleting share this wrapper and differ only in the request and the fallback message;
// both use load() as their look-up.
WritePath::Write CustomerGroupingController::write(WritePath::Send send, const QString &failure)
{
    WritePath::Write write;
    write.send = std::move(send);
    write.fallback = failure;
    write.lookUp = [this] { return WritePath::shownAfter(load()); };
    return write;
}
