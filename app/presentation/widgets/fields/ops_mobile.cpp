/*
 * Turns the space16 dimension, rounded to whole pixels, into four equal margins.
 */
#include "presentation/widgets/fields/ops_mobile.h"

#include "presentation/resource/app_dimens.h"

QMargins OpsMobile::scrollPadding()
{
    const int m = qRound(AppDimens::current().space16);
    return {m, m, m, m};
}
