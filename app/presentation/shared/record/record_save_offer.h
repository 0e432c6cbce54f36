#pragma once

class QAbstractButton;
class QLabel;
class QWidget;
class RecordFormController;

// The hint a form's toolbar shows beside a Save that takes no press: the
// record on screen is read-only. One line, the toolbar's height; the form
// marks how it gives way in a full toolbar (OpsFormShell).
QLabel *recordReadOnlyHint(QWidget *parent = nullptr);

// Save as the record form offers it (RecordFormController::saveOffered):
// dimmed where the record takes no save, the hint shown while it is read-only.
// Follows the form from now on; every record form's toolbar binds its Save here.
void followRecordSave(RecordFormController *form, QAbstractButton *save, QWidget *hint);
