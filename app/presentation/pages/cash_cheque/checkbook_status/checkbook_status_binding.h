#pragma once

#include "core/navigation/binding.h"

// Registers a fresh cheque-book status controller; the route takes no arguments.
class CheckbookStatusBinding : public Binding
{
public:
    void dependencies() override;
};
