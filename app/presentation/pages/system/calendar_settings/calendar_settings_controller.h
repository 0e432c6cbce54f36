#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>

#include <memory>

class UpdateUserSettingsUseCase;

// The calendar dates are shown in (0 Jalali, 1 Gregorian): kept on this
// machine, in the user's settings in memory and on the server.
class CalendarSettingsController : public PageController
{
    Q_OBJECT
public:
    explicit CalendarSettingsController(std::shared_ptr<UpdateUserSettingsUseCase> updateSettings,
                                        QObject *parent = nullptr);

    void onInit() override;

    int calendarType() const { return m_calendarType; }
    // Takes effect at once on every open page, then goes to the server; a
    // refusal is reported and undoes nothing.
    QCoro::Task<void> setType(int type);

private:
    std::shared_ptr<UpdateUserSettingsUseCase> m_updateSettings;
    int m_calendarType = 0;
};
