#pragma once

#include <QWidget>

// A widget that floats over the root view (snack bars, download progress):
// it outlives page changes and keeps its place when the window is resized.
class RootOverlay : public QWidget
{
    Q_OBJECT
protected:
    explicit RootOverlay(QWidget *rootView);

    // Moves the overlay onto another root view.
    void attachTo(QWidget *rootView);
    // Sets the geometry within the root view.
    virtual void place() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
