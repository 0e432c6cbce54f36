#pragma once

#include "core/navigation/binding.h"

// Registers the calendar controller lazily with its use case from the container.
class CalendarSettingsBinding : public Binding
{
public:
    void dependencies() override;
};
