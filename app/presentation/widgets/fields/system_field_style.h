#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QLabel;
class QWidget;
class QVBoxLayout;

// The shared look of every outlined field.
class SystemFieldStyle
{
public:
    struct Border
    {
        QColor color;
        double width = 1.25;
        double radius = 12;
    };
    struct TextStyle
    {
        QFont font;
        QColor color;
    };
    struct Decoration
    {
        QString labelText;
        QString hintText;
        QString counterText;
        QMargins contentPadding{14, 14, 14, 14};
        bool alignLabelWithHint = false;
    };

    // Light slate, width 1.25, radius 12 unless given.
    static Border border(const QColor &color = {}, double width = 1.25);
    static Border focusedBorder() { return border(primary(), 1.8); }
    static Border disabledBorder();
    static Border errorBorder();
    static Border focusedErrorBorder();

    static Decoration decoration(const QString &labelText = {}, const QString &hintText = {},
                                 const QString &counterText = {},
                                 const QMargins &contentPadding = {14, 14, 14, 14},
                                 bool alignLabelWithHint = false);
    static TextStyle inputText(double fontSize = 15);
    static TextStyle selectValue(bool isEmpty);

    // The caption above a field, with " *" when required.
    static QLabel *makeLabel(const QString &text, bool required, QWidget *parent);
    // The column of a field that leaves the medium spacing below itself.
    static QVBoxLayout *fieldColumn(QWidget *field);
    // Marks a field box as failing its check (red frame) or not.
    static void setError(QWidget *box, bool error);

private:
    static QColor primary();
};
