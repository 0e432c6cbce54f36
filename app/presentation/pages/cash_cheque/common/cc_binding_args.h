#pragma once

#include <QVariant>

#include <optional>

// What the bindings of this area read from their route's arguments: only a
// map counts, and only a number (cut to an integer); any other value is absent.
// The account a register opens on: "accountId".
std::optional<qint64> ccBindingAccountId(const QVariant &arguments);
