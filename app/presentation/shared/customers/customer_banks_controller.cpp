/*
 * Loads all bank records once, filters them down to one account, and writes changes back. fetch()
 * fills m_list, whose model signals run applyFilter() to rebuild m_shown. The form's state lives
 * in m_fields, m_editingId and m_isDefault; prepareNew() or prepareEdit() must set it before
 * save() turns it into a request. Writes go through m_writes, and each successful one ends by
 * loading the list again, so the rows are not patched locally.
 */
#include "presentation/shared/customers/customer_banks_controller.h"

#include "core/async/busy_lease.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

namespace {
// The record keys of the form's fields, in the form's order.
const QStringList &bankKeys()
{
    // The position links three places: m_fields, formBody() and the labels in the sheet's form.
    // Index 0 is the bank name, which save() requires. A key added or moved here must be added or
    // moved in the labels too.
    static const QStringList keys{QStringLiteral("bname"),  QStringLiteral("bnumber"), QStringLiteral("bcard"),
                                  QStringLiteral("owner"),  QStringLiteral("branch"),  QStringLiteral("branchNo"),
                                  QStringLiteral("swift")};
    return keys;
}

qint64 bankRowId(const QVariantMap &row)
{
    // A missing or unreadable id becomes 0, which callers treat as a record the server does not
    // know.
    return systemInt(row.value(QStringLiteral("id"))).value_or(0);
}
} // namespace

CustomerBanksController::CustomerBanksController(qint64 aid, QObject *parent)
    : QObject(parent)
    , m_aid(aid)
    , m_list(new ServerListModel([this] { return fetch(); }, QStringLiteral("Error"), this))
    , m_shown(new RowListModel<QVariantMap>(this))
{
    m_writes = new WritePath(this);
    connect(m_writes, &WritePath::changed, this, &CustomerBanksController::changed);
    for (int i = 0; i < bankKeys().size(); ++i)
        m_fields << QPointer<TextController>(new TextController(this));
    // These two signals share one signature and fit in a loop; dataChanged and modelReset have
    // others and are connected on their own. Together they keep m_shown in step with every kind of
    // change in m_list.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_list, signal, this, &CustomerBanksController::applyFilter);
    connect(m_list, &QAbstractItemModel::dataChanged, this, &CustomerBanksController::applyFilter);
    connect(m_list, &QAbstractItemModel::modelReset, this, &CustomerBanksController::applyFilter);
}

QCoro::Task<ListAnswer> CustomerBanksController::fetch() const
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/customer-banks");
    // The repository and the path are locals of the coroutine, so both stay alive until the answer
    // arrives.
    ApiResult<QVariant> result = co_await repository->getRows(path);
    co_return ServerListModel::answerOf(std::move(result), [](QVariant body) {
        return systemNormalizeMapList(std::move(body));
    });
}

void CustomerBanksController::setAid(qint64 aid)
{
    if (aid == m_aid)
        return;
    m_aid = aid;
    applyFilter();
}

void CustomerBanksController::setSavedOnly(bool savedOnly)
{
    m_savedOnly = savedOnly;
    applyFilter();
}

// Rebuilds the shown rows from the loaded ones, keeping their order. With account 7 and rows whose
// "aid" is 7, 9 and missing, only the first stays, since a missing one counts as 0. shownChanged
// is emitted even when the result is the same.
void CustomerBanksController::applyFilter()
{
    QList<QVariantMap> mine;
    for (const QVariantMap &row : m_list->rows()) {
        if (systemInt(row.value(QStringLiteral("aid"))).value_or(0) != m_aid)
            continue;
        if (m_savedOnly && bankRowId(row) <= 0)
            continue;
        mine << row;
    }
    m_shown->setRows(std::move(mine));
    emit shownChanged();
}

bool CustomerBanksController::isDefaultBank(const QVariantMap &row)
{
    const QVariant selected = row.value(QStringLiteral("selected"));
    return (selected.typeId() == QMetaType::Bool && selected.toBool()) || systemInt(selected) == 1;
}

void CustomerBanksController::setFormOpen(bool open)
{
    m_formOpen = open;
    emit changed();
}

void CustomerBanksController::setDefaultSwitch(bool on)
{
    m_isDefault = on;
    emit changed();
}

void CustomerBanksController::prepareNew()
{
    // An empty editing id is what makes sendForm() add a record. All form state is set before
    // setFormOpen(), because its changed signal makes the sheet read that state at once.
    m_editingId.reset();
    for (TextController *field : std::as_const(m_fields)) {
        if (field)
            field->clear();
    }
    m_isDefault = false;
    setFormOpen(true);
}

void CustomerBanksController::prepareEdit(const QVariantMap &row)
{
    m_editingId = systemInt(row.value(QStringLiteral("id")));
    for (int i = 0; i < m_fields.size(); ++i) {
        // The field controllers are held by guarded pointers, so one that has been destroyed is
        // skipped.
        if (m_fields.at(i))
            m_fields.at(i)->setText(systemStr(row.value(bankKeys().at(i))));
    }
    m_isDefault = isDefaultBank(row);
    setFormOpen(true);
}

void CustomerBanksController::cancelForm()
{
    setFormOpen(false);
}

QVariantMap CustomerBanksController::formBody() const
{
    QVariantMap body{{QStringLiteral("aid"), m_aid}};
    // A destroyed field still sends its key, with an empty text, so the body has the same keys
    // each time.
    for (int i = 0; i < m_fields.size(); ++i)
        body.insert(bankKeys().at(i), m_fields.at(i) ? m_fields.at(i)->text().trimmed() : QString());
    body.insert(QStringLiteral("selected"), m_isDefault);
    return body;
}

WritePath::Write CustomerBanksController::write(WritePath::Send send)
{
    WritePath::Write write;
    // Takes only the request; the failure text and the look-up are the same for save, default and
    // delete.
    write.send = std::move(send);
    write.fallback = AppLocalizations::of().homeCreateFailed();
    // The path lives in this controller: the look-up runs only while it does.
    write.lookUp = [this] { return WritePath::shownAfter(load()); };
    return write;
}

QCoro::Task<void> CustomerBanksController::save()
{
    // Stops a second press from sending the form twice while a write is still running.
    if (saving())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    // Only the bank name is required; a name of spaces counts as empty. The form stays open with
    // its texts.
    if (!m_fields.first() || m_fields.first()->text().trimmed().isEmpty()) {
        Utils::showSnackBar(loc.requiredField(), SnackBarType::error);
        co_return;
    }
    // The controller may be destroyed with its sheet while the request runs, so nothing of this is
    // used after the wait until self is checked.
    QPointer<CustomerBanksController> self(this);
    // The body is built when the write path calls the lambda, not when the lambda is made, so it
    // holds the form's texts of that moment.
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write([this] { return sendForm(); }));
    const WritePath::Outcome result = co_await std::move(request);
    // After a failure the form stays open with what was typed, ready for another press.
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.infoUpdated(), SnackBarType::success);
    setFormOpen(false);
    co_await load();
}

QCoro::Task<void> CustomerBanksController::setDefault(QVariantMap row)
{
    const qint64 id = bankRowId(row);
    if (id <= 0)
        co_return;
    QPointer<CustomerBanksController> self(this);
    // The lambda captures the id alone and calls a static request, so it does not depend on this
    // controller being alive.
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write([id] { return sendDefault(id); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.cuBankDefaultOk(), SnackBarType::success);
    // Only this record was sent; the reload shows which marks the server now holds for the others.
    co_await load();
}

QCoro::Task<void> CustomerBanksController::remove(QVariantMap row)
{
    // Checked before the question is asked, so a record without a server id brings up no dialog.
    const qint64 id = bankRowId(row);
    if (id <= 0)
        co_return;
    QPointer<CustomerBanksController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = CustomersScope::confirmDestructive(loc.sysDelete(), systemStr(row.value(QStringLiteral("bname"))));
    const bool confirmed = co_await std::move(asked);
    // The dialog may outlive the controller, so self is checked before m_writes is used.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<WritePath::Outcome> request = m_writes->run(write([id] { return sendDelete(id); }));
    const WritePath::Outcome result = co_await std::move(request);
    if (!self || WritePath::failed(result))
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    Utils::showSnackBar(texts.infoUpdated(), SnackBarType::success);
    co_await load();
}

QCoro::Task<ApiResult<QVariant>> CustomerBanksController::sendForm() const
{
    // Copied before the first wait, so later typing cannot change a request already under way.
    const QVariantMap body = formBody();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    if (m_editingId) {
        const QString path = ApiEndpoints::customerBankById(*m_editingId);
        co_return co_await repository->put(path, body);
    }
    const QString path = QStringLiteral("/customer-banks");
    co_return co_await repository->post(path, body);
}

QCoro::Task<ApiResult<QVariant>> CustomerBanksController::sendDefault(qint64 id)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::customerBankById(id);
    // Sends the mark alone; the record's other fields are left out of the body.
    const QVariantMap body{{QStringLiteral("selected"), true}};
    co_return co_await repository->put(path, body);
}

QCoro::Task<ApiResult<QVariant>> CustomerBanksController::sendDelete(qint64 id)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::customerBankById(id);
    co_return co_await repository->delete_(path);
}
