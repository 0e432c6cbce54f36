#pragma once

#include <QWidget>

// Who publishes the product: story, mission, vision and common questions.
class AboutUsPage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutUsPage(QWidget *parent = nullptr);
};
