/*
 * Wraps a combo box in a captioned field and gives it its own accessibility tree. The values live
 * in m_items and the combo box holds only their labels, so a row number is the link between the
 * two: setItems fills both in the same order, setValue turns a value into a row, and a user's
 * choice turns the row back into a value. For screen readers, a factory builds a box, list and
 * item chain for marked combo boxes, made on demand and read live from the combo box.
 */
#include "presentation/widgets/fields/system_dropdown.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The mark that labelledComboFactory looks for; a combo box without it keeps Qt's usual accessible
// interface.
const char *kNamedByLabel = "kitNamedByLabel";

// One choice of the drop-down as a screen reader sees it: named by its text,
// selected while it is the one chosen. Read live from the box, so a reload
// or an arrow key needs no bookkeeping here.
class ComboItemAccessible : public QAccessibleInterface
{
public:
    ComboItemAccessible(QComboBox *combo, QAccessibleInterface *list, int row)
        : m_combo(combo)
        , m_list(list)
        , m_row(row)
    {
    }

    // A row can outlive its choice: after a reload from five choices to three, the interface for
    // row 4 stays registered but reports itself invalid. The guarded pointer also covers a combo
    // box that is already gone.
    bool isValid() const override { return m_combo && m_row < m_combo->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list->window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_list; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_combo->itemText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_list->rect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isValid() && m_combo->currentIndex() == m_row;
        // Only the chosen row counts as visible, whether or not the popup is open.
        s.invisible = !s.selected;
        s.disabled = !m_combo || !m_combo->isEnabled();
        return s;
    }

private:
    QPointer<QComboBox> m_combo;
    // Not owned. The list deletes its items in its destructor, so this pointer holds for as long
    // as the item exists.
    QAccessibleInterface *m_list;
    int m_row;
};

// The list of choices under the drop-down, where the bridge on Linux looks
// for the selected item to speak the value.
class ComboListAccessible : public QAccessibleInterface
{
public:
    ComboListAccessible(QComboBox *combo, QAccessibleInterface *box)
        : m_combo(combo)
        , m_box(box)
    {
    }

    ~ComboListAccessible() override
    {
        // The items have no QObject behind them whose end would release them, so the list must
        // delete each one it registered.
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_combo; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_box->window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_box; }
    QAccessibleInterface *child(int index) const override
    {
        if (!m_combo || index < 0 || index >= m_combo->count())
            return nullptr;
        // One interface is kept per row, so asking twice for the same child gives the same object.
        // Rows are created only when first asked for, which is why m_items is mutable.
        auto found = m_items.constFind(index);
        if (found != m_items.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *item = new ComboItemAccessible(m_combo, const_cast<ComboListAccessible *>(this), index);
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int childCount() const override { return m_combo ? m_combo->count() : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks only among the children already handed out. A cached row beyond the present count,
        // left from a longer list, is reported as no child.
        for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_box->rect(); }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Follows the popup: the list counts as visible only while the combo box's view is on
        // screen.
        s.invisible = !m_combo || !m_combo->view()->isVisible();
        return s;
    }

private:
    QPointer<QComboBox> m_combo;
    QAccessibleInterface *m_box;
    mutable QHash<int, QAccessible::Id> m_items;
};

// A screen reader hears the drop-down by its caption ("Deposit type") and its
// chosen value apart; Qt's own combo box on Linux gives its value as its name.
// The value is offered both as the Value text and as the selected item of the
// list below the box, where the bridge on Linux reads it.
class LabelledComboAccessible : public QAccessibleWidget
{
public:
    explicit LabelledComboAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    ~LabelledComboAccessible() override
    {
        // The id stays 0 if nobody ever asked for the child, and then there is nothing to delete.
        // Deleting the list takes its items with it.
        if (m_list)
            QAccessible::deleteAccessibleInterface(m_list);
    }

    QString text(QAccessible::Text t) const override
    {
        // Value is answered with the chosen text, while Name and the rest go to the base class,
        // which uses the accessible name set from the caption.
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    // Only the list: the chevron drawn inside the box is no part to visit.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index != 0)
            return nullptr;
        // The list is registered on the first request and found again by its id afterwards, so
        // childCount can say 1 before the list exists.
        if (!m_list)
            m_list = QAccessible::registerAccessibleInterface(
                new ComboListAccessible(combo(), const_cast<LabelledComboAccessible *>(this)));
        return QAccessible::accessibleInterface(m_list);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_list && QAccessible::accessibleInterface(m_list) == child ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &action) override
    {
        // Showing the menu and pressing come to the same thing: both open the popup.
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    mutable QAccessible::Id m_list = 0;
};

QAccessibleInterface *labelledComboFactory(const QString &className, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    // Returning null lets Qt go on to its other factories, so unmarked combo boxes and other
    // widgets are left alone.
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
        // Lets clicks on the icon reach the combo box beneath, so the chevron opens the popup like
        // the rest of the box.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0;"));
        // No layout manages the chevron, so it watches the combo box to follow its size, direction
        // and enabled state.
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
        // The filter only observes; returning true would keep the event from the combo box.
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
        // Centred in height and 6 pixels from the trailing edge. In a box 200 wide and 40 high y
        // is 10, and x is 200 - 20 - 6 = 174, or 6 when the direction is right to left.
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
    // The static local installs the factory once for the process, however many drop-downs are
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(labelledComboFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Must come before anything that can make Qt create the accessible interface, such as the
    // accessible name below: Qt caches the interface per object, so a later mark would go
    // unnoticed.
    m_combo->setProperty(kNamedByLabel, true);
    m_combo->setAccessibleName(label);
    // Owned by the combo box through its parent.
    new Chevron(m_combo);
    m_label->setBuddy(m_combo);
    m_combo->setPlaceholderText(label);
    QFont itemFont = m_combo->font();
    itemFont.setPixelSize(15);
    itemFont.setWeight(QFont::DemiBold);
    m_combo->view()->setFont(itemFont);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    // The width hint follows a minimum of six characters instead of the longest choice, so one
    // long label cannot widen the whole form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    setItems(items, value);
    column->addWidget(m_combo);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so setValue and
    // setItems never reach the callback. The callback is copied first because it may replace
    // m_onChanged or destroy this field while it runs.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_items.size() && m_onChanged) {
            const OnChanged onChanged = m_onChanged;
            onChanged(m_items.at(index));
        }
    });
}

void SystemDropdown::setItems(const QVariantList &items, const QVariant &value)
{
    // Rebuilds only when the values differ or the row count is out of step. The comparison is on
    // values, not labels, so an equal list keeps the labels it already has.
    if (items != m_items || m_combo->count() != items.size()) {
        m_items = items;
        // Clearing and refilling moves the current index; listeners on the combo box are kept from
        // hearing those passing states.
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
        for (const QVariant &item : m_items) {
            // A choice is measured whole for the box's width: a line's worth of it.
            const QString label = m_itemLabel ? m_itemLabel(item) : item.toString();
            m_combo->addItem(isolateLatin(lineText(label), layoutDirection()));
            // A label longer than kLongestLine also gets a tooltip, built from the full label
            // rather than from the shortened row text.
            if (label.size() > kLongestLine)
                m_combo->setItemData(m_combo->count() - 1, plainToolTip(withoutDirectionControls(label)), Qt::ToolTipRole);
        }
    }
    // Runs even when the rows were kept, since the value may have changed alone; after a rebuild
    // it also sets the selection anew.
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
