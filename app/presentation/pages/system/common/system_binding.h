#pragma once

#include "core/navigation/binding.h"
#include "core/navigation/controller_registry.h"

// The two ways an administration route registers its page's controller.

// Made when the page first asks for it; one already registered is kept.
template<typename Controller>
class SystemLazyBinding : public Binding
{
public:
    void dependencies() override
    {
        ControllerRegistry::instance().lazyPut<Controller>([] { return new Controller(); });
    }
};

// Each opening starts with a fresh controller: one still registered is
// released first.
template<typename Controller>
class SystemFreshBinding : public Binding
{
public:
    void dependencies() override
    {
        ControllerRegistry::instance().replace<Controller>([] { return new Controller(); });
    }
};
