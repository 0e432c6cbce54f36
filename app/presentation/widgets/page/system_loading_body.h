#pragma once

#include <QWidget>

// The body of a page while it loads for the first time.
class SystemLoadingBody : public QWidget
{
    Q_OBJECT
public:
    explicit SystemLoadingBody(QWidget *parent = nullptr);
};
