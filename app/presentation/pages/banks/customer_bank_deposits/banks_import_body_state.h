#pragma once

#include "core/async/latest_answer.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The bank statement import while its sheet is open: the firm's bank
// accounts, the statement picked and the server's preview of its deposits,
// and the import of the new ones as unknown-deposit vouchers. The server
// reads the spreadsheet; only the file's base name goes with its bytes.
class BanksImportBodyState : public QObject
{
    Q_OBJECT
public:
    explicit BanksImportBodyState(std::optional<qint64> preselectedBank, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    // The import is out, or a doubt about it is being looked up.
    bool saving() const { return m_writes->busy(); }
    QString fileName() const { return m_fileName; }
    QString errorText() const { return m_errorText; }
    const QList<BankAccountRow> &bankRows() const { return m_bankRows; }
    const QList<LookupItem> &bankItems() const { return m_bankItems; }
    std::optional<qint64> chosenBank() const { return m_chosenBank; }
    // The import's write path. An import sent without an answer is looked up
    // by previewing the statement again, whose rows the server then marks as
    // booked.
    WritePath *writes() const { return m_writes; }
    // The preview rows, in the server's order.
    ServerListModel *preview() const { return m_preview; }
    QList<QVariantMap> previewRows() const;

    void chooseBank(std::optional<qint64> aid);

    // The start: the bank accounts, then the chosen one.
    QCoro::Task<void> bootstrap();
    // "Open Excel": a statement from the file dialog, previewed by the server.
    QCoro::Task<void> pickExcel();
    // "Save to system": asks, then imports the new rows; true when the server
    // made the vouchers (the sheet then closes).
    QCoro::Task<bool> save();
    // Taken once no row of the statement is new any more.
    QCoro::Task<PostInDoubt::Found> lookUpStatement();

    int freshCount() const;
    std::optional<BankAccountRow> bankByAid(std::optional<qint64> aid) const;
    // The body of the import of the new rows into the chosen bank.
    QVariantMap importBody() const;

    // A row the server already booked: "doublicated", else "duplicated".
    static bool isDuplicate(const QVariantMap &row);
    static QVariantMap importRow(const QVariantMap &row);

signals:
    void changed();

private:
    void setLoading(bool loading);
    // The server's preview of the statement picked last; true once its rows show.
    QCoro::Task<bool> previewFile();

    std::optional<qint64> m_preselected;
    bool m_loading = false;
    QString m_fileName;
    QString m_filePath;
    QString m_errorText;
    QList<BankAccountRow> m_bankRows;
    QList<LookupItem> m_bankItems;
    std::optional<qint64> m_chosenBank;
    ServerListModel *m_preview;
    LatestAnswer m_previews;
    WritePath *m_writes;
};
