#pragma once

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// A place in a remittance form whose content is built from the controller's
// state: rebuilt only when its key (what it shows) changed, so focus and open
// popups of untouched fields survive the page's re-renders.
class RmFormSlot : public QWidget
{
    Q_OBJECT
public:
    explicit RmFormSlot(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    // Returns true when the content was rebuilt.
    bool show(const QString &key, const std::function<QWidget *()> &make)
    {
        if (m_content && key == m_key)
            return false;
        m_key = key;
        if (m_content) {
            // The old content may be the control whose press led here.
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = make ? make() : nullptr;
        if (m_content)
            layout()->addWidget(m_content);
        setVisible(m_content != nullptr);
        return true;
    }

    QWidget *content() const { return m_content; }

private:
    QString m_key;
    QPointer<QWidget> m_content;
};
