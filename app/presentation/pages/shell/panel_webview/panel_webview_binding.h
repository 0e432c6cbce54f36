#pragma once

#include "core/navigation/binding.h"

// Every visit of the web panel starts with a fresh controller.
class PanelWebViewBinding : public Binding
{
public:
    void dependencies() override;
};
