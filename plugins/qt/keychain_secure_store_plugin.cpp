#include "keychain_secure_store_plugin.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <qt6keychain/keychain.h>

namespace {
// A keyring that never answers (a locked wallet without a prompt, a stuck
// service) must not hold the caller: past this the store counts as absent.
constexpr std::chrono::seconds kKeychainLimit{10};
} // namespace

KeychainSecureStorePlugin::KeychainSecureStorePlugin(QString service)
    : m_service(std::move(service))
    // Without a libsecret keyring the store speaks over Qt's session bus, whose
    // first connection would hold the first read: it is opened meanwhile.
    , m_busWarmUp([] { QDBusConnection::sessionBus(); })
{
}

KeychainSecureStorePlugin::~KeychainSecureStorePlugin()
{
    m_busWarmUp.join();
}

QCoro::Task<SecureStorePlugin::ReadResult> KeychainSecureStorePlugin::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->start();
    if (!co_await qCoro(job, &QKeychain::Job::finished, kKeychainLimit))
        co_return ReadResult{Status::Unavailable, {}};
    ReadResult result;
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = Status::Ok;
        result.value = job->textData();
        break;
    case QKeychain::EntryNotFound:
        result.status = Status::NotFound;
        break;
    default:
        result.status = Status::Unavailable;
        break;
    }
    co_return result;
}

QCoro::Task<SecureStorePlugin::Status> KeychainSecureStorePlugin::write(const QString &key,
                                                                        const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    if (!co_await qCoro(job, &QKeychain::Job::finished, kKeychainLimit))
        co_return Status::Unavailable;
    co_return job->error() == QKeychain::NoError ? Status::Ok : Status::Unavailable;
}

QCoro::Task<SecureStorePlugin::Status> KeychainSecureStorePlugin::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->start();
    if (!co_await qCoro(job, &QKeychain::Job::finished, kKeychainLimit))
        co_return Status::Unavailable;
    switch (job->error()) {
    case QKeychain::NoError:
        co_return Status::Ok;
    case QKeychain::EntryNotFound:
        co_return Status::NotFound;
    default:
        co_return Status::Unavailable;
    }
}
