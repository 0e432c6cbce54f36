#pragma once

// The fixed clock of the register and remittance tests: registers and
// remittance forms read 2024-05-10 11:12:13 unless a test gives its own time.

#include "presentation/shared/register/register_controller.h"
#include "presentation/shared/remittances/remittances_shared.h"

#include <QDateTime>

namespace fixed_clock {
inline QDateTime defaultNow()
{
    return QDateTime(QDate(2024, 5, 10), QTime(11, 12, 13));
}

inline void set(const QDateTime &now = defaultNow())
{
    remSetClock([now] { return now; });
    RegisterController::setClock([now] { return now.date(); });
}

inline void clear()
{
    remSetClock({});
    RegisterController::setClock({});
}
} // namespace fixed_clock
