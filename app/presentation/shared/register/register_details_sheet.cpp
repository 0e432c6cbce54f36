/*
 * Lays out a bottom sheet with a fixed head, a scrolling list of detail lines and a fixed foot.
 * The constructor turns each line into a divider, a heading or a label and value row, and records
 * the headings and rows it shows in m_shown. shownLines() and valueOf() answer from that record,
 * not from the widgets. addBlock() and setViewButton() extend the list and the foot afterwards,
 * relying on the layouts the constructor left behind.
 */
#include "presentation/shared/register/register_details_sheet.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kDetailLabelWidth = 120;

// Wraps long text and lets the user select it with the mouse, for labels and values alike.
QLabel *detailText(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

RegisterDetailsSheet::RegisterDetailsSheet(const QString &title, const QString &subtitle,
                                                     const QList<RegisterDetailLine> &lines, double heightFactor,
                                                     QWidget *parent)
    : BottomSheet(heightFactor, parent)
{
    setObjectName(QStringLiteral("tradeRegisterDetailsSheet"));
    auto *head = new QVBoxLayout();
    head->setContentsMargins(16, 0, 16, 8);
    head->setSpacing(2);
    m_title = new PlainLabel(title, this);
    m_title->setObjectName(QStringLiteral("tradeDetailsTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_title->setFont(bold);
    head->addWidget(m_title);
    if (!subtitle.trimmed().isEmpty()) {
        auto *sub = new PlainLabel(subtitle, this);
        sub->setObjectName(QStringLiteral("tradeDetailsSubtitle"));
        sub->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
        head->addWidget(sub);
    }
    body()->addLayout(head);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area, which the word-wrapped labels need to
    // break their lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    m_lines = new QVBoxLayout(content);
    m_lines->setContentsMargins(16, 0, 16, 8);
    m_lines->setSpacing(6);
    for (const RegisterDetailLine &line : lines) {
        // Dividers are drawn but not recorded, so shownLines() has no trace of them.
        if (line.kind == RegisterDetailLine::Kind::divider) {
            auto *rule = new QFrame(content);
            rule->setFrameShape(QFrame::HLine);
            rule->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::paleGrey)));
            m_lines->addWidget(rule);
            continue;
        }
        if (line.kind == RegisterDetailLine::Kind::heading) {
            auto *heading = new PlainLabel(line.label, content);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            m_lines->addWidget(heading);
            // The empty value marks a heading; rows never have one, because blank values are
            // skipped below.
            m_shown.append({line.label, QString()});
            continue;
        }
        // A row without a value is neither drawn nor recorded. Headings and dividers are not
        // looked at again, so a heading stays even when all the rows under it are dropped.
        if (isBlank(line.value))
            continue;
        auto *row = new QHBoxLayout();
        row->setSpacing(8);
        QLabel *label = detailText(line.label, content);
        label->setFixedWidth(kDetailLabelWidth);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
        // Kept at the top so the label lines up with the first line of a value that wraps.
        row->addWidget(label, 0, Qt::AlignTop);
        QLabel *value = detailText(line.value, content);
        if (line.leftToRight) {
            // Amounts read left to right in every language.
            value->setLayoutDirection(Qt::LeftToRight);
            // Only the widget gets the isolated text; m_shown keeps the plain value, so valueOf()
            // compares and returns it without direction marks.
            value->setText(ltrIsolate(line.value));
        }
        if (line.color)
            value->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(line.color->name()));
        row->addWidget(value, 1);
        m_lines->addLayout(row);
        m_shown.append({line.label, line.value});
    }
    // Takes up spare height so that few lines sit at the top. It must stay the last item, since
    // addBlock() counts on it.
    m_lines->addStretch(1);
    scroll->setWidget(content);
    body()->addWidget(scroll, 1);
    // Outside the scroll area, so a button placed here stays in view however long the list is.
    m_foot = new QVBoxLayout();
    m_foot->setContentsMargins(16, 4, 16, 12);
    body()->addLayout(m_foot);
}

// Blank means empty after trimming or a lone em dash, so " — " is blank while "0" is a value and
// is shown.
bool RegisterDetailsSheet::isBlank(const QString &value)
{
    const QString text = value.trimmed();
    return text.isEmpty() || text == QStringLiteral("\u2014");
}

void RegisterDetailsSheet::addBlock(QWidget *block)
{
    // Before the closing stretch.
    m_lines->insertWidget(m_lines->count() - 1, block);
}

// The button is handed to a PermissionGate, which stands in the foot in its place and is given the
// resource and action. Each call adds another gate, and m_viewButton points to the latest button.
void RegisterDetailsSheet::setViewButton(const QString &label, const QString &resource, const QString &action,
                                              std::function<void()> onTap)
{
    m_viewButton = new QPushButton(AppIcons::icon(QStringLiteral("receipt_long"), AppColors::white), label);
    m_viewButton->setObjectName(QStringLiteral("tradeDetailsViewButton"));
    m_viewButton->setMinimumHeight(44);
    m_viewButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                               " border-radius: 10px; font-weight: bold; }")
                                    .arg(AppColors::css(AppColors::lightBlue)));
    connect(m_viewButton, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] {
        // The sheet is told to close before onTap runs, so the callback does not open its page
        // under a sheet still in use. An empty onTap makes this a plain close button.
        close();
        if (onTap)
            onTap();
    });
    m_gate = new PermissionGate(resource, action, m_viewButton, this);
    m_foot->addWidget(m_gate);
}

// Rows come out as "label: value" and headings as the label alone, in the order they are shown.
// Blocks from addBlock() are not included.
QStringList RegisterDetailsSheet::shownLines() const
{
    QStringList out;
    for (const auto &[label, value] : m_shown)
        out << (value.isEmpty() ? label : label + QStringLiteral(": ") + value);
    return out;
}

// The first match wins, so with a repeated label the later values cannot be reached, and a heading
// of the same name placed earlier gives an empty text. Empty is also the answer for a row that was
// skipped as blank.
QString RegisterDetailsSheet::valueOf(const QString &label) const
{
    for (const auto &[name, value] : m_shown) {
        if (name == label)
            return value;
    }
    return {};
}
