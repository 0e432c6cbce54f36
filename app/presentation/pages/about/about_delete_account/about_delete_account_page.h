#pragma once

#include <QWidget>

class CustomButton;

// What deleting an account means, and a button that opens a deletion request
// by mail. Nothing is sent to the server from here.
class AboutDeleteAccountPage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutDeleteAccountPage(QWidget *parent = nullptr);

    CustomButton *requestButton() const { return m_request; }

private:
    CustomButton *m_request;
};
