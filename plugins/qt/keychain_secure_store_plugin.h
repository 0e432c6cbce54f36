#pragma once

#include "../secure_store_plugin.h"

#include <thread>

// Secure store on the system keychain (Secret Service, KWallet or macOS Keychain).
class KeychainSecureStorePlugin : public SecureStorePlugin
{
public:
    explicit KeychainSecureStorePlugin(QString service = QStringLiteral("Norvalt"));
    ~KeychainSecureStorePlugin() override;

    QCoro::Task<ReadResult> read(const QString &key) override;
    QCoro::Task<Status> write(const QString &key, const QString &value) override;
    QCoro::Task<Status> remove(const QString &key) override;

private:
    QString m_service;
    std::thread m_busWarmUp;
};
