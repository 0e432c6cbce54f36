/*
 * Runs a form's lookups, keeps the message of a failure and drives an error banner from it. Both
 * load and setLoadError store a message and emit changed, on which the banner is rendered again. A
 * lookup failure takes the banner before a load error does.
 */
#include "presentation/shared/record/form_lookups.h"

#include "core/error_hooks.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QPointer>
#include <QPushButton>

FormLookups::FormLookups(Load load, QObject *parent)
    : QObject(parent)
    , m_load(std::move(load))
{
}

QCoro::Task<void> FormLookups::load()
{
    QPointer<FormLookups> self(this);
    // Set up before the loading starts, since m_load runs under it and its message is read once
    // that has finished.
    const LookupFailureWatch watch;
    QCoro::Task<void> loading = watch.starting(m_load);
    co_await std::move(loading);
    if (!self)
        co_return;
    // Also overwrites an earlier failure: after a clean load the message is empty.
    m_error = watch.message();
    emit changed();
}

QCoro::Task<void> FormLookups::reload()
{
    QPointer<FormLookups> self(this);
    // Cleared and announced first, so the old failure leaves the banner while the lookups run
    // again.
    m_error.clear();
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    if (!self)
        co_return;
    // Follows the changed that load emits, so listeners find m_error already up to date. It is
    // emitted even when the lookups failed again.
    emit reloaded();
}

void FormLookups::setLoadError(const QString &message)
{
    if (m_loadError == message)
        return;
    m_loadError = message;
    emit changed();
}

void FormLookups::showIn(SystemErrorBanner *banner)
{
    // The banner keeps this callback and may outlive the lookups, hence the guarded pointer.
    banner->setOnRetry([self = QPointer<FormLookups>(this)] {
        if (self)
            fireAndForget(self->reload());
    });
    const auto render = [this, banner] {
        const bool lookupsFailed = !m_error.isEmpty();
        // Retry reloads the lookups; a voucher that did not load is asked for again by its number.
        banner->retryButton()->setVisible(lookupsFailed);
        banner->setMessage(lookupsFailed ? m_error : m_loadError);
    };
    // With the banner as context the connection ends when either object is destroyed, so the plain
    // pointers in render are not used after that.
    connect(this, &FormLookups::changed, banner, render);
    // The signal tells only of later changes, so the present state is shown once by hand.
    render();
}
