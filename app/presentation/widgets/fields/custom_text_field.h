#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QPointer>

class TextController;

// A field without a label: the search box of list pages.
class CustomTextField : public QLineEdit
{
    Q_OBJECT
public:
    CustomTextField(TextController *controller, const QString &hint, const QIcon &suffixIcon = {},
                    QWidget *parent = nullptr);

private:
    QPointer<TextController> m_controller;
};
