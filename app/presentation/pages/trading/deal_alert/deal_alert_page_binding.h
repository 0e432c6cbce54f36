#pragma once

#include "core/navigation/binding.h"

// Registers the trade desk's controller, made when the page first asks for it.
class DealAlertPageBinding : public Binding
{
public:
    void dependencies() override;
};
