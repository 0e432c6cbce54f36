#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <functional>
#include <optional>

class QWidget;

// Asks for a date in the user's calendar: the Jalali lists for type 0, the
// Gregorian dialog otherwise. None when the user cancels.
QCoro::Task<std::optional<QDate>> pickPreferredDate(QWidget *context, const QDate &initial);

// The Gregorian dialog; picked receives the date when one is applied.
QCoro::Task<void> showDateDialog(QWidget *context, const QDate &initial,
                                 std::function<void(const QDate &)> picked);
