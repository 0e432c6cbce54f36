#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// One stored document of an order: its state and the buttons to view,
// remove or upload it. Remove and upload show only while editable.
class OrderScanSlot : public QWidget
{
    Q_OBJECT
public:
    OrderScanSlot(const QString &title, bool present, bool editable, std::function<void()> onUpload,
                  std::function<void()> onView, std::function<void()> onDelete, QWidget *parent = nullptr);

    void setState(bool present, bool editable);
    bool present() const { return m_present; }

    QLabel *stateLabel() const { return m_state; }
    QToolButton *viewButton() const { return m_view; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *uploadButton() const { return m_upload; }

private:
    QToolButton *newButton(const QString &icon, QRgb color, const QString &tip, std::function<void()> onPressed);

    bool m_present = false;
    QLabel *m_icon;
    QLabel *m_state;
    QToolButton *m_view;
    QToolButton *m_delete;
    QToolButton *m_upload;
};
