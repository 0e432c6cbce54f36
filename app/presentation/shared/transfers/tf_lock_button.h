#pragma once

#include <QPointer>
#include <QToolButton>

class AppLocalizations;
class FlagController;

// The lock beside a form field: shows and flips the form's lock; what a
// locked field refuses is the form's business.
class TfLockButton : public QToolButton
{
    Q_OBJECT
public:
    TfLockButton(const AppLocalizations &loc, FlagController *locked, QWidget *parent = nullptr);

private:
    void render();

    const AppLocalizations &m_loc;
    QPointer<FlagController> m_locked;
};
