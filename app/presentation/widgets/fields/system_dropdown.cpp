#include "presentation/widgets/fields/system_dropdown.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char *kNamedByLabel = "kitNamedByLabel";

// A screen reader hears the drop-down by its caption ("Deposit type") and its
// value apart; Qt's own combo box on Linux gives its value as its name.
class LabelledComboAccessible : public QAccessibleWidget
{
public:
    explicit LabelledComboAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *labelledComboFactory(const QString &className, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (className == QLatin1String("QComboBox") && combo && combo->property(kNamedByLabel).toBool())
        return new LabelledComboAccessible(combo);
    return nullptr;
}

// The drop-down's chevron, drawn by the kit at the box's trailing end: the
// style sheet's drop-down part draws none of its own.
class Chevron : public QLabel
{
public:
    explicit Chevron(QComboBox *combo)
        : QLabel(combo)
        , m_combo(combo)
    {
        setObjectName(QStringLiteral("dropdownChevron"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0;"));
        combo->installEventFilter(this);
        paintIcon();
        place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        case QEvent::EnabledChange:
            paintIcon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void paintIcon()
    {
        // Solid in both states: a locked drop-down still reads as one.
        const QRgb tone = m_combo->isEnabled() ? AppColors::darkGrey : AppColors::mutedGrey;
        setPixmap(AppIcons::icon(QStringLiteral("expand_more"), tone).pixmap(QSize(20, 20), devicePixelRatioF()));
    }

    void place()
    {
        const int side = 20;
        const int y = (m_combo->height() - side) / 2;
        const int x = m_combo->layoutDirection() == Qt::RightToLeft ? 6 : m_combo->width() - side - 6;
        setGeometry(x, y, side, side);
        raise();
    }

    QComboBox *m_combo;
};
} // namespace

SystemDropdown::SystemDropdown(const QString &label, const QVariant &value, const QVariantList &items,
                               OnChanged onChanged, ItemLabel itemLabel, QWidget *parent)
    : QWidget(parent)
    , m_itemLabel(std::move(itemLabel))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("systemDropdown"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    m_label = SystemFieldStyle::makeLabel(label, false, this);
    column->addWidget(m_label);
    m_combo = new QComboBox(this);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(labelledComboFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_combo->setProperty(kNamedByLabel, true);
    m_combo->setAccessibleName(label);
    new Chevron(m_combo);
    m_label->setBuddy(m_combo);
    m_combo->setPlaceholderText(label);
    QFont itemFont = m_combo->font();
    itemFont.setPixelSize(15);
    itemFont.setWeight(QFont::DemiBold);
    m_combo->view()->setFont(itemFont);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    setItems(items, value);
    column->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_items.size() && m_onChanged) {
            const OnChanged onChanged = m_onChanged;
            onChanged(m_items.at(index));
        }
    });
}

void SystemDropdown::setItems(const QVariantList &items, const QVariant &value)
{
    if (items != m_items || m_combo->count() != items.size()) {
        m_items = items;
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
        for (const QVariant &item : m_items)
            m_combo->addItem(isolateLatin(m_itemLabel ? m_itemLabel(item) : item.toString(), layoutDirection()));
    }
    setValue(value);
}

void SystemDropdown::setValue(const QVariant &value)
{
    // A value that is none of the items counts as nothing selected.
    const int index = m_items.indexOf(value);
    if (index == m_combo->currentIndex())
        return;
    const QSignalBlocker quiet(m_combo);
    m_combo->setCurrentIndex(index);
}

int SystemDropdown::selectedIndex() const
{
    return m_combo->currentIndex();
}
