#pragma once

#include <QString>

class QWidget;

// The theme's style sheet on the program's window rather than on the
// application. With a sheet on the application every widget is restyled each
// time a part it belongs to is placed in another (a page's parts are built
// apart, then placed one in the other), and a form of 500 widgets spent
// 300 ms on it before its first frame; on the window, a part is styled once,
// when it is placed in the window. A window of its own that shows without a
// parent (a sheet, a message) is placed under the program's window as it is
// first polished, so it is drawn with the sheet too and stays above it.
namespace WindowStyleSheet {
void apply(QWidget *window, const QString &styleSheet);
// The window the sheet is on; none before apply.
QWidget *window();
} // namespace WindowStyleSheet
