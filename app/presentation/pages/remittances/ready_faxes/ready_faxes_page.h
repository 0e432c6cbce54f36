#pragma once

#include <QWidget>

class QPushButton;

// Opens the ready-faxes sheet, then the sent register filtered to the
// chosen agent's ready remittances. It has no state and no controller.
class ReadyFaxesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReadyFaxesPage(QWidget *parent = nullptr);

    QPushButton *openButton() const { return m_open; }

private:
    QPushButton *m_open;
    bool m_opening = false;
};
