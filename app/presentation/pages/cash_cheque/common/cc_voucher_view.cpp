/*
 * Small helpers that turn controller state into frame parameters, a comparison key and a switch
 * position for the voucher forms.
 */
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/fields/toggle_switch.h"

#include <QPointer>

VoucherFrameBarParams ccFrameParams(CcVoucherFormController *c)
{
    VoucherFrameBarParams params = voucherFrameParams(c);
    params.sanadId = c->sanad();
    return params;
}

// Value 7 with 3 items gives "7|3"; no value gives "-|3", so it never equals the key of a real 0.
QString ccSlotKey(std::optional<qint64> value, qsizetype items)
{
    return (value ? QString::number(*value) : QStringLiteral("-")) + QLatin1Char('|') + QString::number(items);
}

void ccSetSwitch(SystemSwitchTile *tile, bool on)
{
    if (!tile || tile->toggle()->isChecked() == on)
        return;
    // No slot on the toggle runs while its signals are blocked, so the repaint is requested
    // explicitly.
    const QSignalBlocker block(tile->toggle());
    tile->toggle()->setChecked(on);
    tile->toggle()->update();
}
