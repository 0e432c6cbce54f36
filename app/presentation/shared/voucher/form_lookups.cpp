/*
 * Runs a form's look-up loader and passes its failure message to an error banner. load() stores
 * the message and emits changed(), while reload(), which the banner's retry calls, clears the
 * message first and emits reloaded() last.
 */
#include "presentation/shared/voucher/form_lookups.h"

#include "core/error_hooks.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/widgets/page/system_error_banner.h"

#include <QPointer>

FormLookups::FormLookups(Load load, QObject *parent)
    : QObject(parent)
    , m_load(std::move(load))
{
}

QCoro::Task<void> FormLookups::load()
{
    QPointer<FormLookups> self(this);
    const LookupFailureWatch watch;
    QCoro::Task<void> loading = watch.starting(m_load);
    co_await std::move(loading);
    if (!self)
        co_return;
    m_error = watch.message();
    emit changed();
}

QCoro::Task<void> FormLookups::reload()
{
    QPointer<FormLookups> self(this);
    m_error.clear();
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    if (!self)
        co_return;
    emit reloaded();
}

void FormLookups::showIn(SystemErrorBanner *banner)
{
    // The banner may outlive this object, so its retry holds a guarded pointer and then does
    // nothing.
    banner->setOnRetry([self = QPointer<FormLookups>(this)] {
        if (self)
            fireAndForget(self->reload());
    });
    connect(this, &FormLookups::changed, banner, [this, banner] { banner->setMessage(m_error); });
    banner->setMessage(m_error);
}
