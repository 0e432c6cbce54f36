#pragma once

#include "core/navigation/binding.h"

// Registers a fresh document-review controller each time the route opens.
class DocumentReviewBinding : public Binding
{
public:
    void dependencies() override;
};
