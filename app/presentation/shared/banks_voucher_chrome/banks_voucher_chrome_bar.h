#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ActivityIndicator;
class DocumentRegistrantChip;
class PermissionGate;
class QLabel;
class QPushButton;
class QToolButton;
class SystemTextField;
class TextController;

// What a voucher form hands its frame at every rebuild. The form owns the
// number field's controller and every flag.
struct BanksVoucherChromeBarParams
{
    TextController *numberController = nullptr;
    std::function<void()> onLoad;
    std::function<void()> onNew;
    int regType = 0;
    bool loading = false;
    std::optional<qint64> currentId;
    std::optional<qint64> sanadId;
    bool readOnly = false;
    std::function<void()> onEditUnlock;       // none: no Edit button
    int attachmentCount = 0;
    std::optional<QString> permissionKey;     // gates the Attachments button
    std::function<void()> onAttachmentsChanged;
};

// The frame of every voucher form: the voucher number with Load, New, Search,
// Previous, Next, Attachments and Edit, the read-only hint, the number on
// screen and the registrant chip. It holds no voucher data; the form passes
// fresh parameters whenever it rebuilds.
class BanksVoucherChromeBar : public QWidget
{
    Q_OBJECT
public:
    using Params = BanksVoucherChromeBarParams;

    explicit BanksVoucherChromeBar(Params params, QWidget *parent = nullptr);

    // The form rebuilt. The number field's controller stays the form's own.
    void setParams(Params params);
    const Params &params() const { return m_params; }

    // The actions, as the buttons run them.
    void loadAction();
    void newAction();
    QCoro::Task<void> searchAction();
    // A press while a step is on its way does nothing.
    QCoro::Task<void> stepAction(bool next);
    QCoro::Task<void> attachmentsAction();

    SystemTextField *numberField() const { return m_number; }
    QPushButton *loadButton() const { return m_load; }
    ActivityIndicator *loadingIndicator() const { return m_indicator; }
    QPushButton *newButton() const { return m_new; }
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
    void _placeBadge();
    void _buildAttachments();
    // The number field read as a whole number.
    std::optional<qint64> _typedNumber() const;
    static void _dropFocus();

    Params m_params;
    std::optional<QString> m_builtKey;
    bool m_stepping = false;
    SystemTextField *m_number;
    QPushButton *m_load;
    ActivityIndicator *m_indicator;
    QPushButton *m_new;
    QPushButton *m_search;
    QToolButton *m_previous;
    QToolButton *m_next;
    QWidget *m_attachSlot;
    QToolButton *m_attachments = nullptr;
    PermissionGate *m_gate = nullptr;
    QLabel *m_badge = nullptr;
    QPushButton *m_edit;
    QLabel *m_readOnlyHint;
    QLabel *m_currentLine;
    DocumentRegistrantChip *m_chip;
};
