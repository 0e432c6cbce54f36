#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RemittVoucherController;
class RmVoucherSection;
class SystemDateField;
class SystemSwitchTile;
class VoucherFrameBar;
class VoucherSaveBar;

// The shape the remittance voucher forms share, in the voucher page frame:
// the status banners and the title above the form, the form in three blocks
// (the fields before the money, the money block, what follows it; from two
// columns on the money block heads the second, so the amount, its currency
// and its rate are on the first screen), the error line under it, and the
// history and identity tools in the toolbar. A form fills the blocks once its
// lookups are in and renders its own fields; the rest is rendered here.
class RmVoucherPage : public QWidget
{
    Q_OBJECT
public:
    ~RmVoucherPage() override;
    bool showsLoading() const { return m_frame.showsLoading(); }
    VoucherFrameBar *bar() const { return m_frame.bar(); }
    QToolButton *historyButton() const { return m_history; }
    QToolButton *identityButton() const { return m_identity; }
    // None on a form that does not print.
    QPushButton *printButton() const { return m_frame.printButton(); }
    SystemSwitchTile *openNewSwitch() const { return m_frame.openNewSwitch(); }
    VoucherSaveBar *actions() const { return m_frame.actions(); }
    QLabel *errorLine() const { return m_frame.errorLine(); }
    // The form's fields; dimmed while the voucher is read-only. None until built.
    QWidget *form() const { return m_form; }
    RmVoucherSection *voucherSection() const { return m_voucher; }
    QList<QLabel *> banners() const;

protected:
    // namePrefix starts the blocks' object names ("sendRemittance" gives
    // "sendRemittanceForm"); prints: the form offers Print on a saved voucher.
    RmVoucherPage(RemittVoucherController *form, const QString &title, const QString &namePrefix, bool prints,
                  QWidget *parent);

    // The frame with its loading body; the first render. Called by the form's constructor.
    void start();

    // Fills the blocks, once the form has started.
    virtual void buildOwn() = 0;
    // The form's own fields.
    virtual void renderOwn() = 0;
    // The form's own status banners, after the locked one.
    virtual QStringList ownBanners() const { return {}; }

    QVBoxLayout *detailsColumn() const { return m_details; }
    QVBoxLayout *afterColumn() const { return m_after; }
    // The money block, labelled againstBaseLabel for its against-base rate (empty: the common label).
    void addVoucherSection(const QString &againstBaseLabel = {});
    // The voucher date and the value date side by side in the details.
    void addVoucherDates();
    // The voucher date alone, for the caller to place.
    SystemDateField *newVoucherDate();
    // The identity line, at the end of the details.
    void addIdentityLine();

private:
    void build();
    void render();
    void renderBanners(const QStringList &texts);

    QPointer<RemittVoucherController> m_rm;
    VoucherPageFrame m_frame;
    QString m_title;
    QString m_prefix;
    QString m_againstBaseLabel;
    QToolButton *m_history;
    QToolButton *m_identity;
    QWidget *m_content = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_details = nullptr;
    QVBoxLayout *m_money = nullptr;
    QVBoxLayout *m_after = nullptr;
    QWidget *m_bannerBox = nullptr;
    QStringList m_shownBanners;
    RmVoucherSection *m_voucher = nullptr;
    SystemDateField *m_date = nullptr;
    SystemDateField *m_valueDate = nullptr;
    QLabel *m_identityLine = nullptr;
};
