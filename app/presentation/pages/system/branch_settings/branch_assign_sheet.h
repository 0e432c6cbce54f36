#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class BranchSettingsController;
class CustomButton;
class QLabel;
class QListWidget;
class QStackedWidget;

// The users of the firm, ticked when they work in this branch: ticking others
// and saving assigns them here. The sheet stays open after a save.
class BranchAssignSheet : public TitledSheet
{
    Q_OBJECT
public:
    BranchAssignSheet(BranchSettingsController *controller, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    CustomButton *saveButton() const { return m_save; }
    bool showsLoading() const;
    bool showsEmpty() const;

private:
    void render();

    QPointer<BranchSettingsController> m_controller;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_list = nullptr;
    CustomButton *m_save = nullptr;
    bool m_filling = false;
};
