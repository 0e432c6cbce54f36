#pragma once

#include "core/network/api_result.h"
#include "core/network/multipart_form.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class WritePath;

// The files attached to one voucher: lists, attaches and removes them on the
// server's file store. Attaching and removing run on one write path: one at
// a time, and after an answer that never came the list is looked up before
// anything more is sent. Lives as long as its sheet.
class VoucherAttachmentsController : public QObject
{
    Q_OBJECT
public:
    VoucherAttachmentsController(qint64 regId, int regType, std::optional<qint64> sanadId,
                                 std::function<void()> onAttachmentsChanged, QObject *parent = nullptr);

    // The attached files; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    bool busy() const;
    // A picked file is on its way to the server.
    bool sending() const { return m_sending; }
    // An upload or a removal is being chosen, asked about or sent: presses
    // of either do nothing meanwhile.
    bool acting() const;
    WritePath *writes() const { return m_writes; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QString error() const { return m_list->error(); }

    // Remittance vouchers remove without asking and send their parts in order.
    void setConfirmRemove(bool confirm) { m_confirmRemove = confirm; }
    void setPartOrder(QStringList order) { m_partOrder = std::move(order); }

    QVariantMap listQuery() const;
    MultipartForm uploadForm(const QString &filePath) const;
    // The file's key as the removal path wants it.
    static QString fileKey(const QVariantMap &row);

    QCoro::Task<void> reload();
    // Asks for a file and attaches it. A press while another write runs does nothing.
    QCoro::Task<void> upload();
    // Removes one file, after a yes/no question unless told otherwise.
    QCoro::Task<void> remove(QString fileId);

signals:
    void changed();

private:
    void notifyChanged();
    QCoro::Task<ListAnswer> fetchList() const;
    // Sends one write on the path, its list read again should its answer be
    // lost; true when the server took it (a failure is shown).
    QCoro::Task<bool> sendWrite(std::function<QCoro::Task<ApiResult<QVariant>>()> send);

    qint64 m_regId;
    int m_regType;
    std::optional<qint64> m_sanadId;
    std::function<void()> m_onAttachmentsChanged;
    bool m_acting = false;
    bool m_sending = false;
    ServerListModel *m_list;
    WritePath *m_writes;
    bool m_confirmRemove = true;
    QStringList m_partOrder;
};
