#pragma once

#include "core/navigation/binding.h"

// Registers a fresh customer-groups controller; on the create route it opens
// the form for a new group once the list has loaded.
class CustomerGroupingBinding : public Binding
{
public:
    explicit CustomerGroupingBinding(bool openCreate = false)
        : m_openCreate(openCreate)
    {
    }
    void dependencies() override;

private:
    bool m_openCreate;
};
