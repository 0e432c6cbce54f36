#pragma once

#include "core/navigation/binding.h"

// Registers the language controller lazily with its use case from the container.
class LanguageSettingsBinding : public Binding
{
public:
    void dependencies() override;
};
