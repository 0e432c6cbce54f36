/*
 * Maps server rows to select items, tells whether an order is settled, and runs the two actions
 * that change that: settling through a sheet and reverting after a question. Both actions return a
 * bool that tells the caller to read the order again, which covers more than a plain success. The
 * revert runs on its owner's WritePath with lookUpUndone as the look-up for a lost answer, and
 * that look-up judges the order with orderIsSettled. The coroutines keep guarded pointers across
 * their waits, because a sheet or an owner may be gone when they resume.
 */
#include "presentation/shared/orders/orders_scope.h"

#include "core/json/system_map.h"
#include "core/calendar/calendar_prefs.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/orders/order_settle_form.h"
#include "presentation/shared/orders/order_settle_sheet.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "presentation/shared/system_labels.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QDate>
#include <QPointer>
#include <memory>

LookupItem OrdersScope::payStepItem(const QVariantMap &row)
{
    LookupItem item;
    // A missing or unreadable id becomes 0, the value that marks a row as unusable.
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString remark = systemStr(row.value(QStringLiteral("remark")));
    item.label = systemStr(row.value(QStringLiteral("name")));
    // The separator goes in only with a remark, so a bare name has nothing trailing.
    if (!remark.isEmpty())
        item.label += itemSeparator() + remark;
    return item;
}

LookupItem OrdersScope::userItem(const QVariantMap &row)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("userid")};
    LookupItem item;
    item.id = systemInt(systemFirstPresent(row, idKeys)).value_or(0);
    item.label = systemUserLabel(row);
    return item;
}

QCoro::Task<QList<LookupItem>> OrdersScope::loadPaySteps()
{
    return systemLoadLookups(QStringLiteral("/pay-requests/steps/list"), &OrdersScope::payStepItem);
}

QCoro::Task<QList<LookupItem>> OrdersScope::loadUsers()
{
    return systemLoadLookups(QStringLiteral("/branches/users"), &OrdersScope::userItem);
}

bool OrdersScope::can(const QString &resource)
{
    return permissionAllows(resource, QStringLiteral("viewDocument"));
}

bool OrdersScope::orderIsSettled(const QVariantMap &row)
{
    // A missing field counts as 0, and either field is enough: payStatus 1 with payGenSanad 1 is
    // settled, payStatus 1 with payGenSanad 0 is not.
    const qint64 status = systemInt(row.value(QStringLiteral("payStatus"))).value_or(0);
    const qint64 settling = systemInt(row.value(QStringLiteral("payGenSanad"))).value_or(0);
    return status >= 2 || settling >= 1;
}

QString OrdersScope::orderStatusLabel(const AppLocalizations &t, qint64 payStatus)
{
    // Goes by payStatus alone, unlike orderIsSettled: 1 reads as pending and 2 as paid, whatever
    // payGenSanad holds.
    return payStatus < 2 ? t.ordPending() : t.ordStatusPaid();
}

QCoro::Task<bool> OrdersScope::openOrderSettleSheet(bool isPay, qint64 orderId, std::optional<qint64> currencyId,
                                                    double amount, QList<LookupItem> currencies,
                                                    QList<LookupItem> accounts)
{
    // The lists were taken by value, so they can be moved on into the target; neither parameter
    // may be read after this line.
    OrderSettleTarget order{isPay, orderId, currencyId, amount, std::move(currencies), std::move(accounts)};
    auto *form = new OrderSettleForm(std::move(order), CalendarPrefs::toApiDate(QDate::currentDate()));
    auto *sheet = new OrderSettleSheet(form);
    // The form goes with the sheet, whichever way it closes.
    form->setParent(sheet);
    // As a child of the sheet the form may be destroyed with it, so it is reached through a
    // guarded pointer after the wait. If it is gone, only the dialog's result counts.
    const QPointer<OrderSettleForm> kept(form);
    QCoro::Task<int> shown = TitledSheet::run(sheet);
    const int result = co_await std::move(shown);
    // Closed with a settlement in doubt: the order is read again all the same,
    // so its row does not offer to settle it a second time.
    co_return result == QDialog::Accepted || (kept && kept->writes()->inDoubt());
}

QCoro::Task<bool> OrdersScope::undoOrderSettlement(QObject *owner, qint64 orderId, bool isPay)
{
    // The owner may be destroyed during either wait below, so self is tested after each one before
    // the owner is used again.
    const QPointer<QObject> self(owner);
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(t.confirm(), t.ordUnsettleConfirm());
    const bool yes = co_await std::move(asked);
    // Declining and losing the owner end alike: nothing has been sent, so there is nothing to read
    // again.
    if (!self || !yes)
        co_return false;
    const QString path = isPay ? ApiEndpoints::payRequestPay(orderId) : ApiEndpoints::receiveRequestReceive(orderId);
    WritePath::Write write;
    // The path is captured by value, so the request does not depend on this coroutine's locals.
    write.send = [path] { return ServerConnection::system()->delete_(path); };
    // Run to settle a lost answer; it reads the order by its own path, not by the one the revert
    // was sent to.
    write.lookUp = [orderId, isPay] { return lookUpUndone(orderId, isPay); };
    write.fallback = t.homeCreateFailed();
    WritePath *writes = WritePath::of(owner);
    // A lost answer looked up and found reverted: the order has changed as
    // after a success, so its owner reads it again.
    auto foundUndone = std::make_shared<bool>(false);
    // Connected before the write starts, so that a signal sent during the run is not missed. The
    // flag is shared with the lambda, which keeps it valid for as long as the connection lives.
    const QMetaObject::Connection found =
        QObject::connect(writes, &WritePath::taken, writes, [foundUndone] { *foundUndone = true; });
    QCoro::Task<std::optional<QVariant>> undoing = writes->runShown(std::move(write));
    const std::optional<QVariant> undone = co_await std::move(undoing);
    // The write path belongs to the owner and serves other writes too, so the connection ends with
    // this run. This comes before the test of self because disconnecting is harmless even when the
    // sender is already gone.
    QObject::disconnect(found);
    if (!self)
        co_return false;
    // With no answer in hand the flag decides: true if the path reported the write as taken during
    // this run, else false. The success message below is kept for a direct answer.
    if (!undone)
        co_return *foundUndone;
    Utils::showSnackBar(AppLocalizations::of().ordUnsettleSuccess(), SnackBarType::success);
    co_return true;
}

QCoro::Task<PostInDoubt::Found> OrdersScope::lookUpUndone(qint64 orderId, bool isPay)
{
    // The shared pointer is held across the wait because the repository is needed again to read
    // the result.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = isPay ? ApiEndpoints::payRequestById(orderId) : ApiEndpoints::receiveRequestById(orderId);
    QCoro::Task<ApiResult<QVariant>> request = repository->get(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A read that failed says nothing about the order, so the error is passed on instead of being
    // taken for either state.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    // The write looked for is a revert, so the test is turned round: an order still at payStatus 2
    // means notTaken, while payStatus 0 with payGenSanad 0 means taken.
    co_return orderIsSettled(repository->asMap(result.value())) ? PostInDoubt::Found::notTaken
                                                                : PostInDoubt::Found::taken;
}
