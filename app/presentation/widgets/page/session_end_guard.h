#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Ending the session while a long server job runs (RunningJobs) asks first:
// the job is stopped, its outcome unknown, only when the user says so.
enum class SessionEnding { signOut, closeWindow };

// True to go on ending the session: nothing runs, or the user agreed and the
// running jobs were stopped. No when the user keeps waiting.
QCoro::Task<bool> mayEndSession(SessionEnding ending);

// The window closes only after mayEndSession(closeWindow) said yes.
void guardSessionWindow(QWidget *window);
