#pragma once

#include "presentation/shared/record/record_form_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>


// What sets one voucher form apart in its flow: where it lives on the server,
// its voucher type, its permission key and the few ways the forms differ.
struct VoucherFormKind : RecordFormKind
{
    VoucherFormKind()
    {
        // A loaded or saved voucher is read-only until Edit; a failed load
        // keeps the voucher on screen and says why in the banner.
        marksReadOnly = true;
        keepsRecordOnFailedLoad = true;
    }

    int regType = 0;                       // VoucherTypes::Code
    // The route arguments that may name the voucher to open, in order.
    QStringList routeKeys{QStringLiteral("number"), QStringLiteral("voucherNo")};
    RecordLifeCycle::TextArgument textArgument = RecordLifeCycle::TextArgument::skipped;
    // The open-new switch is offered (and starts on); false: a saved
    // voucher always stays on screen.
    bool offersOpenNew = true;
    // With open-new on, a changed voucher makes way for a new one too.
    bool opensNewAfterUpdate = false;

    // A kind with the defaults above.
    static VoucherFormKind of(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName)
    {
        VoucherFormKind kind;
        kind.regType = regType;
        kind.resource = resource;
        kind.collection = collection;
        kind.byId = std::move(byId);
        kind.logName = logName;
        return kind;
    }
};

// The record form plus what only vouchers have: the number box and the start
// by number, Previous/Next and the search's pick, the open-new switch, the
// search a doubtful create offers, print one at a time and the voucher's own
// texts. A form is a kind and the record form's hooks.
class VoucherFormController : public RecordFormController
{
    Q_OBJECT
public:
    VoucherFormController(VoucherFormKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~VoucherFormController() override;

    const VoucherFormKind &kind() const { return m_kind; }
    std::optional<qint64> initialNumber;

    bool loadingVoucher() const { return loadingRecord(); }
    bool printing() const { return m_printing; }
    // The voucher on screen: moves on with every load and New.
    RecordLifeCycle::Ticket shownVoucher() const { return shownRecord(); }
    bool openNewAfterSave() const { return life().openNewAfterSave(); }
    TextController *numberController() const { return m_number; }

    void setOpenNewAfterSave(bool on);

    // Loads the number typed in the number box.
    QCoro::Task<void> loadVoucher();
    // Loads a voucher by its number (Previous, Next, a search's pick).
    QCoro::Task<void> loadVoucherNumber(qint64 number);
    void newVoucher() { newRecord(); }
    // Runs a print or export; a press while one runs does nothing.
    QCoro::Task<void> runPrint(std::function<QCoro::Task<void>()> job);

protected:
    RecordStart startTarget() const override;
    void startsOn(qint64 number) override;
    QCoro::Task<bool> mayCreate(BusyLease &lease) override;
    bool newAfterSave(bool created) const override;
    QCoro::Task<bool> confirmDelete() override;
    QString deletedMessage() const override;
    QString lockedMessage() const override;
    QString unansweredMessage() const override;
    void idShown() override;
    const TextController *draftSkippedField() const override { return m_number; }

private:
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);

    VoucherFormKind m_kind;
    QPointer<TextController> m_number;
    bool m_printing = false;
};
