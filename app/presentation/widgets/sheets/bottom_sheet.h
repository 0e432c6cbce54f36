#pragma once

#include <QDialog>

class QVBoxLayout;

// A modal sheet anchored to the bottom of the window, at a fraction of the
// window's height, with rounded top corners and a grab handle. Escape closes it.
class BottomSheet : public QDialog
{
    Q_OBJECT
public:
    explicit BottomSheet(double heightFactor, QWidget *parent = nullptr);

    double heightFactor() const { return m_heightFactor; }
    // Where the sheet's own content goes, under the grab handle.
    QVBoxLayout *body() const { return m_body; }

    // Places a sheet over the bottom of its parent's window, full width, at
    // heightFactor of the window's height.
    static void anchorToWindowBottom(QWidget *sheet, double heightFactor);

protected:
    void showEvent(QShowEvent *event) override;

private:
    double m_heightFactor;
    QVBoxLayout *m_body;
};
