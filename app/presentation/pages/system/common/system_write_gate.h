#pragma once

#include <QString>

#include <optional>

// The test every administration write passes before anything is sent: the
// write's own resource key and action, else the page's menu key with "menu"
// (none: the first test alone decides). A refusal shows "Forbidden" and
// nothing else changes.
bool systemWriteAllowed(const QString &resource, const QString &action,
                        const std::optional<QString> &menuKey);
