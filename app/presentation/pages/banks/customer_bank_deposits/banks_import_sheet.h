#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

class BanksImportBodyState;
class CustomButton;
class QLabel;
class QPushButton;
class RecordListArea;
class SystemSearchSelect;

// The bank statement import over the deposits register: the receiving bank
// account, "Open Excel" with the file's name, the count of new rows, the
// preview (duplicates marked) and "Save to system".
class BanksImportSheet : public TitledSheet
{
    Q_OBJECT
public:
    BanksImportSheet(std::optional<qint64> bankAid, QWidget *parent = nullptr);

    // Shows the sheet; true when it closed after an import that made vouchers.
    static QCoro::Task<bool> show(std::optional<qint64> bankAid);
    // The sheet show() has open, if any.
    static BanksImportSheet *current();

    BanksImportBodyState *state() const { return m_state; }
    SystemSearchSelect *bankSelect() const { return m_bank; }
    QPushButton *openButton() const { return m_open; }
    QLabel *fileLabel() const { return m_file; }
    QLabel *countLabel() const { return m_count; }
    QLabel *errorLabel() const { return m_error; }
    RecordListArea *listArea() const { return m_list; }
    CustomButton *saveButton() const { return m_save; }
    bool imported() const { return m_imported; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    BanksImportBodyState *m_state;
    SystemSearchSelect *m_bank;
    QPushButton *m_open;
    QLabel *m_file;
    QLabel *m_count;
    QLabel *m_error;
    RecordListArea *m_list;
    CustomButton *m_save;
    bool m_imported = false;
};
