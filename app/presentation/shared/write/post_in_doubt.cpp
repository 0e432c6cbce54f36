/*
 * Tracks a post whose outcome is unknown and holds back the next one until that is settled.
 * noteFailure() and noteStopped() start the doubt, mayPost() puts the choice to the user, and
 * lookUp() runs the owner's reading and ends the doubt unless the result is unknown. Views follow
 * the state through changed(). The owner gives its reading with setLookUp() beforehand; without
 * one, a look-up ends as unknown and the doubt stays.
 */
#include "presentation/shared/write/post_in_doubt.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/network/error_response.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>
#include <QPushButton>

bool PostInDoubt::leftUnanswered(const ErrorResponse &error)
{
    return error.outcomeUnknown();
}

PostInDoubt::Found PostInDoubt::lookUpFailed(const ErrorResponse &error)
{
    Utils::showSnackBar(error.messageOr(AppLocalizations::of().postUnanswered()), SnackBarType::error);
    return Found::unknown;
}

void PostInDoubt::setInDoubt(bool on)
{
    if (on == m_inDoubt)
        return;
    m_inDoubt = on;
    emit changed();
}

QString PostInDoubt::noteFailure(const ErrorResponse &error, const QString &fallback)
{
    if (!leftUnanswered(error))
        return error.messageOr(fallback);
    enterDoubt(AppLocalizations::of().postUnanswered());
    return m_why;
}

QString PostInDoubt::noteStopped()
{
    enterDoubt(AppLocalizations::of().writeStoppedUnknown());
    return m_why;
}

void PostInDoubt::enterDoubt(const QString &why)
{
    // Compared before the fields are overwritten; a second failure with the same text emits
    // nothing, while a new reason does, so the banner's words stay current.
    const bool changing = !m_inDoubt || why != m_why;
    m_why = why;
    m_inDoubt = true;
    if (changing)
        emit changed();
}

QCoro::Task<bool> PostInDoubt::mayPost()
{
    // A press during a look-up is refused without a question, since the answer being read may
    // settle the doubt.
    if (m_lookingUp)
        co_return false;
    if (!m_inDoubt)
        co_return true;
    const QPointer<PostInDoubt> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    auto *dialog = new ConfirmDialog(t.postSendAgainTitle(), t.postSendAgainQuestion());
    dialog->setObjectName(QStringLiteral("postInDoubtDialog"));
    dialog->confirmButton()->setText(t.postSendAgain());
    // Escape takes the safe way: looking, not sending.
    dialog->cancelButton()->setText(t.postLookUp());
    QCoro::Task<bool> asked = systemConfirm(dialog);
    const bool again = co_await std::move(asked);
    if (!self)
        co_return false;
    if (again) {
        // The doubt ends before the new post goes out; if that one also gets no answer,
        // noteFailure() starts it afresh.
        setInDoubt(false);
        co_return true;
    }
    QCoro::Task<Found> looking = lookUp();
    co_await std::move(looking);
    // Even a look-up that finds the post not taken sends nothing now; the user has to press again.
    co_return false;
}

QCoro::Task<PostInDoubt::Found> PostInDoubt::lookUp()
{
    const QPointer<PostInDoubt> self(this);
    if (!m_lookUp)
        co_return Found::unknown;
    auto lease = BusyLease::take(this, m_lookingUp, [this] { emit changed(); });
    if (!lease)
        co_return Found::unknown;
    QCoro::Task<Found> reading = m_lookUp();
    const Found found = co_await std::move(reading);
    if (!self)
        co_return found;
    // The flag is cleared without a signal here; the lease released next carries the callback that
    // emits changed().
    if (found != Found::unknown)
        m_inDoubt = false;
    // Released before taken() is emitted, so an owner reacting to it no longer finds a look-up
    // running and can start a new write.
    lease->release();
    const AppLocalizations &t = AppLocalizations::of();
    if (found == Found::taken) {
        Utils::showSnackBar(t.postFoundTaken(), SnackBarType::success);
        emit taken();
    } else if (found == Found::notTaken) {
        Utils::showSnackBar(t.postNotTaken(), SnackBarType::info);
    } else if (found == Found::shown) {
        Utils::showSnackBar(t.postLookedUp(), SnackBarType::info);
    }
    co_return found;
}

SystemErrorBanner *PostInDoubt::makeBanner(QWidget *parent)
{
    const QPointer<PostInDoubt> self(this);
    auto *banner = new SystemErrorBanner(
        [self] {
            if (self)
                fireAndForget(self->lookUp());
        },
        parent);
    QPushButton *look = banner->retryButton();
    look->setObjectName(QStringLiteral("postInDoubtLookUp"));
    look->setText(AppLocalizations::of().postLookUp());
    const auto show = [self, banner, look] {
        if (!self)
            return;
        banner->setMessage(self->inDoubt() ? self->why() : QString());
        look->setEnabled(!self->lookingUp());
    };
    // With the banner as context the connection ends when the banner is deleted, so show never
    // touches a dead banner; the self check covers the opposite order.
    connect(this, &PostInDoubt::changed, banner, show);
    show();
    return banner;
}
