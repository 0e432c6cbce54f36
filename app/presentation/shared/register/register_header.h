#pragma once

#include <QString>

class QMenu;
class QToolButton;
class RegisterController;

// An icon button of a register's header; large: the wider button with the
// keyboard focus and no menu arrow.
QToolButton *registerHeaderButton(const QString &glyph, const QString &tooltip, const QString &name,
                                  bool large = false);
// Gives the button its export menu: an "xlsx" and a "pdf" entry (object name
// and data) that export the controller's filter.
QMenu *addRegisterExportMenu(QToolButton *button, RegisterController *controller, const QString &excelText,
                             const QString &pdfText);
