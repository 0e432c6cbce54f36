#pragma once

#include "presentation/shared/record/record_form_controller.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TextController;

// The editor of one currency of the global catalogue: its name, symbol, type
// and flag. Opened with {"currency": catalogue row} it changes that row,
// without arguments it adds one. Load, save and New are the record form's;
// the flag list is its lookup and the flag upload the step after a save.
class CreateCurrencyController : public RecordFormController
{
    Q_OBJECT
public:
    // Largest flag file accepted.
    static constexpr qint64 kMaxFlagBytes = 524288;
    static constexpr int kMaxSymbolLength = 10;

    explicit CreateCurrencyController(QObject *parent = nullptr);

    void onInit() override;

    TextController *nameController() const { return m_name; }
    TextController *symbolController() const { return m_symbol; }
    int currencyType() const { return m_currencyType; }
    void setCurrencyType(int type);
    std::optional<qint64> editingId() const { return id(); }
    // Opened with a catalogue row that has an id: the title says "Edit".
    bool openedForEdit() const { return m_openedForEdit; }
    std::optional<qint64> selectedFlagId() const { return m_selectedFlagId; }
    const QList<qint64> &flagIds() const { return m_flagIds; }
    // A flag address or the path of a picked file; none shows the hint.
    std::optional<QString> flagPreview() const { return m_flagPreview; }
    std::optional<QString> pickedFlagPath() const { return m_pickedFlagPath; }

    // A flag of the server's list; none drops the chosen flag and any picked file.
    void pickFlag(std::optional<qint64> flagId);
    // Asks for a PNG file and takes it (acceptFlagFile).
    QCoro::Task<void> pickFlagFile();
    // A picked file: refused unless it ends in ".png" and holds at most 512 KiB.
    bool acceptFlagFile(const QString &path);
    // The form back to a new currency.
    void resetForm() { newRecord(); }
    // The flag list again.
    QCoro::Task<void> reload();

    // The flag ids of the server's list: numbers truncated, whole numbers in
    // text; anything else skipped.
    static QList<qint64> parseFlags(const QVariant &body);

protected:
    QCoro::Task<void> loadLookups() override;
    std::optional<QVariantMap> startRecord() const override { return m_startRow; }
    std::optional<qint64> recordId(const QVariantMap &record) const override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    QVariant afterSaveInput() const override;
    QCoro::Task<std::optional<QString>> afterSave(qint64 id, QVariant input) override;
    void applySaveAnswer(const QVariant &answer, bool created) override;
    QString savedMessage(bool created) const override;

private:
    TextController *m_name;
    TextController *m_symbol;
    int m_currencyType = 0;
    bool m_openedForEdit = false;
    std::optional<QVariantMap> m_startRow;
    std::optional<qint64> m_selectedFlagId;
    QList<qint64> m_flagIds;
    std::optional<QString> m_flagPreview;
    std::optional<QString> m_pickedFlagPath;
};
