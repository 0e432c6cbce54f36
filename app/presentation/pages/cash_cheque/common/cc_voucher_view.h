#pragma once

#include "presentation/shared/voucher/voucher_frame_bar_controller.h"

#include <QString>

#include <optional>

class CcVoucherFormController;
class SystemSwitchTile;

// What the voucher forms of this area show alike, built from their controller.

// The frame's parameters: load, new, the voucher on screen and edit-unlock
// while the voucher may be unlocked.
VoucherFrameBarParams ccFrameParams(CcVoucherFormController *controller);
// What a select shows: its value and how many items it offers.
QString ccSlotKey(std::optional<qint64> value, qsizetype items);
// Sets a switch without telling its handler.
void ccSetSwitch(SystemSwitchTile *tile, bool on);
