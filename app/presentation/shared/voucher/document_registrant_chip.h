#pragma once

#include <QWidget>

#include <optional>

class DocumentRegistrantController;
class QLabel;

// Names the user who registered the voucher on screen; shows nothing until
// its controller has a name.
class DocumentRegistrantChip : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentRegistrantChip(DocumentRegistrantController *controller, QWidget *parent = nullptr);

    DocumentRegistrantController *controller() const { return m_controller; }
    std::optional<QString> registrant() const;
    QLabel *chipLabel() const { return m_label; }

private:
    void render();

    DocumentRegistrantController *m_controller;
    QLabel *m_label;
};
