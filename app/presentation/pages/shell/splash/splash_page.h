#pragma once

#include <QWidget>

class ColorizeText;

// The first page of every run: the product name, swept by colour, while the
// controller decides where the user goes.
class SplashPage : public QWidget
{
    Q_OBJECT
public:
    explicit SplashPage(QWidget *parent = nullptr);

    // The product name in the script of the language: Persian script for "fa" only.
    static QString productName(const QString &languageCode);
    // The same for the language the client shows now.
    static QString productName();

    ColorizeText *title() const { return m_title; }

private:
    ColorizeText *m_title;
};
