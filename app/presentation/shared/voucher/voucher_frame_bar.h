#pragma once

#include "presentation/shared/voucher/voucher_frame_bar_controller.h"
#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QWidget>

#include <optional>

class ActivityIndicator;
class DocumentRegistrantChip;
class PermissionGate;
class QLabel;
class QPushButton;
class QToolButton;
class SystemTextField;
class TextController;

// The frame of every voucher form: the voucher number with Load, New, Search,
// Previous, Next, Attachments and Edit, the read-only hint, the number on
// screen and the registrant chip. It shows its controller's state and hands
// it every press.
class VoucherFrameBar : public QWidget
{
    Q_OBJECT
public:
    using Params = VoucherFrameBarParams;
    using Options = VoucherFrameBarOptions;

    // Makes a controller of its own.
    explicit VoucherFrameBar(Params params, QWidget *parent = nullptr, const Options &options = {});
    // Shows a controller that a form owns.
    explicit VoucherFrameBar(VoucherFrameBarController *controller, QWidget *parent = nullptr,
                             const Options &options = {});

    // The form rebuilt. The number field's controller stays the form's own.
    void setParams(Params params) { m_controller->setParams(std::move(params)); }
    const Params &params() const { return m_controller->params(); }
    VoucherFrameBarController *controller() const { return m_controller; }

    SystemTextField *numberField() const { return m_number; }
    QPushButton *loadButton() const { return m_load; }
    ActivityIndicator *loadingIndicator() const { return m_indicator; }
    QPushButton *newButton() const { return m_new; }
    // None on a bar that does not browse.
    QPushButton *searchButton() const { return m_search; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *attachmentsButton() const { return m_attachments; }
    PermissionGate *attachmentsGate() const { return m_gate; }
    QLabel *attachmentsBadge() const { return m_badge; }
    QPushButton *editButton() const { return m_edit; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }
    QLabel *currentIdLine() const { return m_currentLine; }
    DocumentRegistrantChip *registrantChip() const { return m_chip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void placeBadge();
    // The number field as wide as its hint (at least 150 px).
    void fitNumberToItsHint();
    void buildAttachments();
    static void dropFocus();

    VoucherFrameBarController *m_controller;
    QString m_numberLabel;
    std::optional<QString> m_builtKey;
    SystemTextField *m_number;
    int m_numberWidth = 0;
    QPushButton *m_load;
    ActivityIndicator *m_indicator;
    QPushButton *m_new;
    QPushButton *m_search = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QWidget *m_attachSlot;
    QToolButton *m_attachments = nullptr;
    PermissionGate *m_gate = nullptr;
    QLabel *m_badge = nullptr;
    QPushButton *m_edit;
    QLabel *m_readOnlyHint;
    QLabel *m_currentLine;
    DocumentRegistrantChip *m_chip;
    // Another voucher on screen starts at the form's first field.
    VoucherFocusFollower m_follower;
};
