#pragma once

#include "core/navigation/controller_registry.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// What the remittance bindings share: each opening registers a fresh
// controller, replacing one left from an earlier opening.

template<typename T>
void remittReplace(std::function<T *()> make)
{
    ControllerRegistry::instance().replace<T>(std::move(make));
}

template<typename T>
void remittReplacePlain()
{
    remittReplace<T>([] { return new T(); });
}
