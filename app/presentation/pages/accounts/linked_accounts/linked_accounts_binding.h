#pragma once

#include "core/navigation/binding.h"

// A fresh linked accounts controller each time the route opens.
class LinkedAccountsBinding : public Binding
{
public:
    void dependencies() override;
};
