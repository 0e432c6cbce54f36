#pragma once

#include <QWidget>

// How the product protects data, with the way to the legal texts and the
// security contact.
class AboutSecurityPage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutSecurityPage(QWidget *parent = nullptr);
};
