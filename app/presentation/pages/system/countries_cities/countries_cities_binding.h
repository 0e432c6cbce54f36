/*
 * Gives the countries and cities controller its lazy binding, adding nothing to the template.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"

class CountriesCitiesBinding : public SystemLazyBinding<CountriesCitiesController>
{
};
