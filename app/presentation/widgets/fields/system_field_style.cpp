/*
 * Gathers the colours, fonts, borders and spacing that fields share. The border, text and
 * decoration functions return plain values for the caller to apply, while makeLabel and
 * fieldColumn build the caption and layout of a field, and setError changes a live widget. The
 * border variants go through border(), so they share one radius.
 */
#include "presentation/widgets/fields/system_field_style.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

QColor SystemFieldStyle::primary()
{
    return AppColors::color(AppColors::primaryBlue);
}

SystemFieldStyle::Border SystemFieldStyle::border(const QColor &color, double width)
{
    // A default-constructed QColor is invalid, so calling without a colour gives light slate. The
    // radius is fixed at 12; only colour and width vary.
    return {color.isValid() ? color : AppColors::color(AppColors::lightSlate), width, 12};
}

SystemFieldStyle::Border SystemFieldStyle::disabledBorder()
{
    return border(AppColors::withOpacity(AppColors::lightSlate, 0.45), 1.25);
}

SystemFieldStyle::Border SystemFieldStyle::errorBorder()
{
    return border(AppColors::color(AppColors::red), 1.25);
}

SystemFieldStyle::Border SystemFieldStyle::focusedErrorBorder()
{
    return border(AppColors::color(AppColors::red), 1.8);
}

SystemFieldStyle::Decoration SystemFieldStyle::decoration(const QString &labelText, const QString &hintText,
                                                          const QString &counterText,
                                                          const QMargins &contentPadding,
                                                          bool alignLabelWithHint)
{
    return {labelText, hintText, counterText, contentPadding, alignLabelWithHint};
}

SystemFieldStyle::TextStyle SystemFieldStyle::inputText(double fontSize)
{
    QFont f;
    // Pixel sizes are whole numbers, so 14.6 becomes 15.
    f.setPixelSize(qRound(fontSize));
    f.setWeight(QFont::DemiBold);
    return {f, AppColors::color(AppColors::darkText)};
}

SystemFieldStyle::TextStyle SystemFieldStyle::selectValue(bool isEmpty)
{
    QFont f;
    f.setPixelSize(15);
    // An empty value is both lighter and greyer, so a placeholder does not read as a chosen value.
    f.setWeight(isEmpty ? QFont::Medium : QFont::Bold);
    return {f, AppColors::color(isEmpty ? AppColors::mutedGrey : AppColors::darkText)};
}

QLabel *SystemFieldStyle::makeLabel(const QString &text, bool required, QWidget *parent)
{
    auto *label = new PlainLabel(required ? text + QStringLiteral(" *") : text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setProperty("kitText", QStringLiteral("fieldLabel"));
    // A long caption breaks onto more lines instead of forcing the field wider.
    label->setWordWrap(true);
    return label;
}

QVBoxLayout *SystemFieldStyle::fieldColumn(QWidget *field)
{
    auto *column = new QVBoxLayout(field);
    // Dense, as on a desktop form: the next caption keeps the fields apart.
    column->setContentsMargins(0, 0, 0, qRound(AppDimens::current().space8));
    column->setSpacing(4);
    return column;
}

void SystemFieldStyle::setError(QWidget *box, bool error)
{
    box->setProperty("kitError", error);
    // Qt does not re-evaluate style-sheet rules when a dynamic property changes, so the box is
    // unpolished and polished to make the new state show.
    box->style()->unpolish(box);
    box->style()->polish(box);
}
