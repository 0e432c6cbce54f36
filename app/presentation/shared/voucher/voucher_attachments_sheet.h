#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

class QProgressBar;
class QTimer;
class QToolButton;
class RecordListArea;
class VoucherAttachmentsController;

// The attachments of one voucher: the list, an attach button in the heading
// and a remove button per file. Shows a progress bar when an upload takes
// longer than a moment.
class VoucherAttachmentsSheet : public TitledSheet
{
    Q_OBJECT
public:
    static constexpr int kProgressDelayMs = 300;

    explicit VoucherAttachmentsSheet(VoucherAttachmentsController *controller, QWidget *parent = nullptr);
    // With its own title, empty text and height (the remittance vouchers).
    VoucherAttachmentsSheet(VoucherAttachmentsController *controller, const QString &title,
                            const QString &emptyText, double heightFactor, QWidget *parent = nullptr);

    VoucherAttachmentsController *controller() const { return m_controller; }
    QToolButton *attachButton() const { return m_attach; }
    QProgressBar *progressBar() const { return m_progress; }
    RecordListArea *listArea() const { return m_list; }

private:
    void render();

    VoucherAttachmentsController *m_controller;
    QToolButton *m_attach;
    QProgressBar *m_progress;
    QTimer *m_progressDelay;
    RecordListArea *m_list;
};
