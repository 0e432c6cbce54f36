#pragma once

#include <QWidget>

// The product's web site, with a button that opens it in the browser.
class AboutWebsitePage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutWebsitePage(QWidget *parent = nullptr);
};
