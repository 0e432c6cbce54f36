#pragma once

#include "core/navigation/binding.h"

#include <QVariant>

#include <optional>

// Registers a fresh received-cheques register with the route's "accountId".
class ChecksReceivedBinding : public Binding
{
public:
    void dependencies() override;

    // "accountId" when the arguments are a map holding a number (its
    // fraction dropped); none otherwise.
    static std::optional<qint64> accountIdOf(const QVariant &arguments);
};
