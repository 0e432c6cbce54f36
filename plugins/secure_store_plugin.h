#pragma once

#include "plugin.h"

#include <QCoro/QCoroTask>

#include <optional>

// Secure key store for tokens and saved passwords.
class SecureStorePlugin : public Plugin
{
    NORVALT_PLUGIN(SecureStorePlugin)
public:
    enum class Status { Ok, NotFound, Unavailable };

    struct ReadResult
    {
        Status status = Status::Unavailable;
        QString value;
    };

    virtual QCoro::Task<ReadResult> read(const QString &key) = 0;
    // Ok when stored; Unavailable when no secure store answers.
    virtual QCoro::Task<Status> write(const QString &key, const QString &value) = 0;
    virtual QCoro::Task<Status> remove(const QString &key) = 0;
};
