#pragma once

#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ActivityIndicator;
class DocumentRegistrantChip;
class DocumentRegistrantController;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class SystemTextField;
class TextController;

// What a remittance form hands its header bar at every render.
struct RmFormChromeParams
{
    TextController *number = nullptr;
    std::function<void()> onLoad;
    std::function<void()> onNew;
    bool loading = false;
    // A save or delete runs: the number, search and New wait for it.
    bool busy = false;
    std::optional<qint64> voucherId;
    bool readOnly = false;
    std::function<void()> onEdit;
    int regType = 0;
    bool editable = false;
    std::function<void()> onHistory;
    std::function<void()> onIdentity;
    std::function<void()> onAttachments;
    // None hides the print tool.
    std::function<void()> onPrint;
    // Texts of the status banners, in order.
    QStringList banners;
    // The life cycle's ticket of the voucher on screen: when it moves on
    // (New, a load, a fresh voucher after a save) the focus goes to the first field.
    quint64 shown = 0;
};

// The voucher frame of the remittance vouchers, one toolbar row: the number
// with Show, New, Edit for a read-only voucher, the tools (history, identity,
// attachments, print), the number on screen with its registrant; and the
// banners, which the form places above its fields.
class RmFormChrome : public QWidget
{
    Q_OBJECT
public:
    using Params = RmFormChromeParams;

    explicit RmFormChrome(Params params, QWidget *parent = nullptr);

    void setParams(Params params);
    const Params &params() const { return m_params; }

    SystemTextField *numberField() const { return m_number; }
    QPushButton *searchButton() const { return m_search; }
    ActivityIndicator *searchIndicator() const { return m_indicator; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *editButton() const { return m_edit; }
    QToolButton *historyButton() const { return m_history; }
    QToolButton *identityButton() const { return m_identity; }
    QToolButton *attachmentsButton() const { return m_attachments; }
    QToolButton *printButton() const { return m_print; }
    QLabel *voucherLine() const { return m_voucherLine; }
    DocumentRegistrantChip *registrantChip() const { return m_chip; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }
    QList<QLabel *> banners() const;
    // Hands the banners' area to the form, to stand above its fields; the
    // chrome keeps filling it.
    QWidget *takeBannerArea();

private:
    void render();

    Params m_params;
    VoucherFocusFollower m_follower;
    SystemTextField *m_number;
    QPushButton *m_search;
    ActivityIndicator *m_indicator;
    QPushButton *m_new;
    QPushButton *m_edit;
    QToolButton *m_history;
    QToolButton *m_identity;
    QToolButton *m_attachments;
    QToolButton *m_print;
    QLabel *m_voucherLine;
    DocumentRegistrantController *m_registrant;
    DocumentRegistrantChip *m_chip;
    QLabel *m_readOnlyHint;
    QWidget *m_bannerBox;
    QVBoxLayout *m_bannerColumn;
    QStringList m_shownBanners;
};
