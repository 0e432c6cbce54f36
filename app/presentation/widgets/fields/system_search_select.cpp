/*
 * Shows one chosen value as a captioned box and lets the user change it in a SearchSelectSheet. A
 * click, Space or Enter on the box reaches eventFilter, which calls openSheet; the sheet is built
 * from the items, value and label function held at that moment, and its result goes to
 * m_onChanged. A choice does not touch m_current: the owner applies it through setValue, which
 * redraws by showValue.
 */
#include "presentation/widgets/server_text.h"
#include "presentation/widgets/fields/system_search_select.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/fields/system_field_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// At most two lines, the rest elided.
QString twoLines(const QString &whole, const QFont &font, int width)
{
    const QString text = lineText(whole);
    const QFontMetrics fm(font);
    // The text is measured as one long line: with a width of 240, up to 480 pixels pass whole. A
    // width of zero or less turns eliding off.
    if (width <= 0 || fm.horizontalAdvance(text) <= 2 * width)
        return text;
    // Two average characters are held back, which leaves room for an uneven line break: with 240
    // and an average of 7, the text is cut to 466 pixels.
    return fm.elidedText(text, Qt::ElideRight, 2 * width - fm.averageCharWidth() * 2);
}
} // namespace

SystemSearchSelect::SystemSearchSelect(const QString &label, const QVariant &value, const QVariantList &items,
                                       ItemLabel itemLabel, OnChanged onChanged, Options options,
                                       QWidget *parent)
    : QWidget(parent)
    , m_labelText(label)
    , m_current(value)
    , m_items(items)
    , m_itemLabel(std::move(itemLabel))
    , m_onChanged(std::move(onChanged))
    , m_options(options)
{
    setObjectName(QStringLiteral("systemSearchSelect"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    m_caption = SystemFieldStyle::makeLabel(label, false, this);
    QBoxLayout *line = column;
    if (options.captionBeside) {
        column->setContentsMargins(0, 0, 0, 0);
        line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        column->addLayout(line);
    }
    line->addWidget(m_caption);

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("searchSelectBox"));
    // firstFieldInTabOrder looks for this property value to count the box as a field, since a
    // plain QWidget matches none of its input types.
    m_box->setProperty("kitField", QStringLiteral("box"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->setAccessibleName(label);
    auto *row = new QHBoxLayout(m_box);
    // Style-sheet padding does not reach the layout of a plain widget: the box
    // keeps the text fields' inner space itself.
    row->setContentsMargins(12, 7, 12, 7);
    m_value = new PlainLabel(m_box);
    m_value->setObjectName(QStringLiteral("selectValue"));
    m_value->setProperty("kitText", QStringLiteral("selectValue"));
    m_value->setWordWrap(true);
    // With the width hint ignored, a long value wraps inside the box instead of widening the form.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingSide(m_value);
    row->addWidget(m_value, 1);
    m_chevron = new PlainLabel(m_box);
    m_chevron->setObjectName(QStringLiteral("chevron"));
    m_chevron->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(m_chevron);
    line->addWidget(m_box, 1);
    m_caption->setBuddy(m_box);
    m_box->installEventFilter(this);
    // Both calls write to the box, value label and chevron, so they must stay after those are
    // created.
    showEnabled();
    showValue();
}

void SystemSearchSelect::setValue(const QVariant &value)
{
    // Validity is compared too, because showValue treats an invalid value as no value and draws
    // the dash.
    if (value == m_current && value.isValid() == m_current.isValid())
        return;
    m_current = value;
    showValue();
}

void SystemSearchSelect::setLabel(const QString &label)
{
    if (label == m_labelText)
        return;
    m_labelText = label;
    m_caption->setText(label);
    m_box->setAccessibleName(label);
}

void SystemSearchSelect::setItemLabel(ItemLabel itemLabel)
{
    m_itemLabel = std::move(itemLabel);
    showValue();
}

QStringList SystemSearchSelect::itemLabels() const
{
    QStringList labels;
    for (const QVariant &item : m_items)
        labels << (m_itemLabel ? m_itemLabel(item) : item.toString());
    return labels;
}

void SystemSearchSelect::setItems(const QVariantList &items)
{
    m_items = items;
    // A label may come from the items (a lookup shown by its id).
    showValue();
}

void SystemSearchSelect::setOptions(Options options)
{
    // captionBeside is left out of the comparison, as the layout is fixed in the constructor. A
    // new allowClear takes effect at the next openSheet.
    if (options.enabled == m_options.enabled && options.allowClear == m_options.allowClear)
        return;
    m_options = options;
    showEnabled();
}

void SystemSearchSelect::showEnabled()
{
    m_box->setEnabled(m_options.enabled);
    // The colour is part of the pixmap, so each change of the enabled state needs a new one,
    // rendered for the screen's pixel ratio.
    m_chevron->setPixmap(AppIcons::icon(QStringLiteral("expand_more"),
                                        m_options.enabled ? AppColors::darkGrey : AppColors::lightSlate)
                             .pixmap(QSize(22, 22), devicePixelRatioF()));
}

void SystemSearchSelect::showValue()
{
    // Without a valid value or a label function the text is empty and the dash stands in;
    // itemLabels instead falls back to the item's own string.
    const QString shown = m_current.isValid() && m_itemLabel ? m_itemLabel(m_current) : QString();
    const bool empty = shown.isEmpty();
    m_value->setText(empty ? QStringLiteral("—")
                           : isolateLatin(twoLines(shown, m_value->font(), 240), m_value->layoutDirection()));
    // An unset property also reads as false, so the validity test makes the first call set it even
    // for a non-empty value. Style rules that depend on a property are only matched again after
    // unpolish and polish.
    if (m_value->property("empty").toBool() != empty || !m_value->property("empty").isValid()) {
        m_value->setProperty("empty", empty);
        m_value->style()->unpolish(m_value);
        m_value->style()->polish(m_value);
    }
    // Assistive tools get the whole label, not the elided one, and an empty description instead of
    // the dash.
    m_box->setAccessibleDescription(shown);
}

SearchSelectSheet *SystemSearchSelect::openSheet()
{
    if (!m_options.enabled)
        return nullptr;
    QWidget *host = kitContextWindow();
    auto *sheet = new SearchSelectSheet(m_labelText, m_items, m_current, m_itemLabel, m_options.allowClear,
                                        host ? host : window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SystemSearchSelect> self(this);
    // With this as context, the connection ends with the select, so a sheet that outlives it calls
    // nothing.
    connect(sheet, &QDialog::finished, this, [self, sheet](int code) {
        if (!self)
            return;
        // Back to the box, so Tab goes on to the next field.
        KeyboardConventions::returnFocusTo(self->m_box);
        if (code != QDialog::Accepted || !self->m_onChanged)
            return;
        const QVariant result = sheet->result();
        // The copy keeps the function alive while it runs, even if the callback calls setOnChanged
        // or deletes the select.
        const OnChanged onChanged = self->m_onChanged;
        // Clearing arrives as a marker string. The type is tested first, so a number or other
        // value is not turned into text for the comparison.
        if (result.typeId() == QMetaType::QString
            && result.toString() == QLatin1String(SearchSelectSheet::kClearResult))
            onChanged(std::nullopt);
        else
            onChanged(result);
    });
    sheet->open();
    return sheet;
}

bool SystemSearchSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // openSheet tests the enabled state itself, so this path needs no check of its own.
            // Returning true ends the event here even when no sheet opened.
            openSheet();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                openSheet();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
