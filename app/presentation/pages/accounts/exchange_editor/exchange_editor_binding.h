#pragma once

#include "core/navigation/binding.h"

// The exchange company editor for the route's accountId (0, a new company) and
// accountName (""): always a fresh controller.
class ExchangeEditorBinding : public Binding
{
public:
    void dependencies() override;
};
