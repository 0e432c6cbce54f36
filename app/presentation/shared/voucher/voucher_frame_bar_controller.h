#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class DocumentRegistrantController;
class TextController;

// What a voucher form hands its frame at every rebuild. The form owns the
// number field's controller and every flag.
struct VoucherFrameBarParams
{
    TextController *numberController = nullptr;
    std::function<void()> onLoad;
    std::function<void()> onNew;
    int regType = 0;
    bool loading = false;
    // A save or delete runs: the number, Load, New, Search and the steps wait.
    bool busy = false;
    std::optional<qint64> currentId;
    // The form's life cycle ticket of the voucher on screen: when it moves on
    // (New, a load, a fresh voucher after a save) the focus goes to the first field.
    quint64 shown = 0;
    std::optional<qint64> sanadId;
    bool readOnly = false;
    // What the read-only line says; empty: the form's Edit hint.
    QString readOnlyHint;
    std::function<void()> onEditUnlock;       // none: no Edit button
    int attachmentCount = 0;
    std::optional<QString> permissionKey;     // gates the Attachments button
    std::function<void()> onAttachmentsChanged;
    // A form whose vouchers keep their files in a sheet of its own opens it
    // here, for the saved voucher on screen; none: the voucher files sheet.
    std::function<void()> onAttachments;
};

// What sets one form's frame bar apart, fixed for the form's life; the
// defaults are the voucher forms' own.
struct VoucherFrameBarOptions
{
    // Search, Previous and Next beside New; without them the bar has none.
    bool browses = true;
    // The number's name in its box and in the line of the voucher on screen,
    // Load's and New's texts; empty: the voucher forms' own.
    QString numberLabel;
    QString loadLabel;
    QString newLabel;
};

// The voucher frame's actions: load by number, new, search, previous/next and
// attachments, with the registrant of the voucher on screen. It holds no
// voucher data; the form passes fresh parameters whenever it rebuilds.
class VoucherFrameBarController : public QObject
{
    Q_OBJECT
public:
    using Params = VoucherFrameBarParams;

    explicit VoucherFrameBarController(Params params, QObject *parent = nullptr);

    void setParams(Params params);
    const Params &params() const { return m_params; }
    DocumentRegistrantController *registrant() const { return m_registrant; }
    bool stepping() const { return m_stepping; }

    void loadAction();
    void newAction();
    QCoro::Task<void> searchAction();
    // A press while a step is on its way does nothing.
    QCoro::Task<void> stepAction(bool next);
    QCoro::Task<void> attachmentsAction();

signals:
    void changed();

private:
    // The number field read as a whole number.
    std::optional<qint64> typedNumber() const;

    Params m_params;
    bool m_stepping = false;
    DocumentRegistrantController *m_registrant;
};
