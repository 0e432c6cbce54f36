#pragma once

class QWidget;

// The window dialogs and sheets open over when no page is at hand: the
// active window, else the window holding the snack-bar host.
QWidget *kitContextWindow();
