#pragma once

#include "core/navigation/binding.h"

// The ready-faxes page needs no controller: nothing is registered.
class ReadyFaxesBinding : public Binding
{
public:
    void dependencies() override {}
};
