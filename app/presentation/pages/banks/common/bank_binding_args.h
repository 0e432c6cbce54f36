#pragma once

#include <QVariant>

#include <optional>

// The voucher number a bank voucher form's binding reads from its route's
// arguments: "number", else "voucherNo"; only a number counts (cut to an
// integer), and only in a map.
std::optional<qint64> bankBindingVoucherNumber(const QVariant &arguments);

// The request a transfer request form's binding reads: "requestId", else
// "number", by the same rule.
std::optional<qint64> bankBindingRequestNumber(const QVariant &arguments);
