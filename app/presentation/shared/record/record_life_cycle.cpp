/*
 * Decides which voucher a form opens on and steers a create whose answer was lost. noteSaveFailure
 * raises m_createInDoubt, which makes the next confirmCreate ask before anything is sent again.
 * mayCreate wraps that question for a running save and turns a "no" into opening the voucher found
 * by the search. Both coroutines watch the owner through a QPointer, because the members die with
 * it.
 */
#include "presentation/shared/record/record_life_cycle.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "core/network/error_response.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/write/post_in_doubt.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QPointer>
#include <QPushButton>

VoucherStart RecordLifeCycle::startNumber(std::optional<qint64> given, const QStringList &keys, TextArgument text)
{
    if (given)
        return {given, {}};
    const QVariant arguments = Router::instance().rawArguments();
    if (text == TextArgument::skipped)
        return {RouteArgs(arguments).integer(keys), {}};
    // Keys are tried in order and an absent one is passed over, but the first failure ends the
    // loop even if a later key holds a number.
    for (const QString &key : keys) {
        VoucherStart read = numberArgument(arguments, key);
        if (read.failed() || read.number)
            return read;
    }
    return {};
}

VoucherStart RecordLifeCycle::numberArgument(const QVariant &arguments, const QString &key)
{
    RouteArgs::Strict<qint64> read = RouteArgs(arguments).strictInteger(key);
    return {read.value, std::move(read.failure)};
}

bool RecordLifeCycle::noteSaveFailure(bool created, const ErrorResponse &error)
{
    // Doubt is only ever raised here: a later failure with a clear answer leaves it standing, so
    // the result can be true for that failure too.
    if (created && PostInDoubt::leftUnanswered(error))
        m_createInDoubt = true;
    return m_createInDoubt;
}

QCoro::Task<UnansweredCreateAnswer> RecordLifeCycle::confirmCreate(QObject *owner, int regType)
{
    UnansweredCreateAnswer answer;
    answer.saveAgain = true;
    if (!m_createInDoubt)
        co_return answer;
    // The life cycle lives in its owner: touched again only while it does.
    const QPointer<QObject> guard(owner);
    const AppLocalizations &loc = AppLocalizations::of();
    auto *dialog = new ConfirmDialog(loc.voucherSaveAgainTitle(), loc.voucherSaveAgainQuestion());
    dialog->setObjectName(QStringLiteral("unansweredCreateDialog"));
    dialog->confirmButton()->setText(loc.voucherSaveAgain());
    dialog->cancelButton()->setText(loc.search());
    QCoro::Task<bool> asked = systemConfirm(dialog);
    answer.saveAgain = co_await std::move(asked);
    if (!guard)
        co_return answer;
    // Settled before the search opens, so leaving the search without a choice does not bring the
    // question back.
    m_createInDoubt = false;
    if (answer.saveAgain)
        co_return answer;
    QCoro::Task<std::optional<QVariantMap>> search = VoucherFrameOps::searchDocument(regType);
    const std::optional<QVariantMap> row = co_await std::move(search);
    if (row) {
        const std::optional<qint64> id = VoucherFrameOps::extractVoucherId(*row);
        if (id && *id >= 1)
            answer.found = id;
    }
    co_return answer;
}

QCoro::Task<bool> RecordLifeCycle::mayCreate(QObject *owner, int regType, BusyLease &lease,
                                              std::function<void(std::optional<qint64>)> openFound)
{
    const QPointer<QObject> guard(owner);
    QCoro::Task<UnansweredCreateAnswer> asked = confirmCreate(owner, regType);
    const UnansweredCreateAnswer answer = co_await std::move(asked);
    if (!guard)
        co_return false;
    if (answer.saveAgain)
        co_return true;
    // Given back before openFound, since a form that is still busy ignores a load. The caller's
    // lease must outlive this task, being held by reference.
    lease.release();
    openFound(answer.found);
    co_return false;
}
