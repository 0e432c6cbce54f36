/*
 * Registers the company profile controller lazily, keeping one that is already registered.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"

class CompanyProfileBinding : public SystemLazyBinding<CompanyProfileController>
{
};
