#pragma once

#include "core/network/multipart_form.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The files attached to one voucher: lists, attaches and removes them on the
// server's file store. Lives as long as its sheet.
class VoucherAttachmentsController : public QObject
{
    Q_OBJECT
public:
    VoucherAttachmentsController(qint64 regId, int regType, std::optional<qint64> sanadId,
                                 std::function<void()> onAttachmentsChanged, QObject *parent = nullptr);

    // The attached files; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    bool busy() const { return m_list->loading() || m_sending; }
    // A picked file is on its way to the server.
    bool sending() const { return m_sending; }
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
    // Asks for a file and attaches it. A press while an upload runs does nothing.
    QCoro::Task<void> upload();
    // Removes one file, after a yes/no question unless told otherwise.
    QCoro::Task<void> remove(QString fileId);

signals:
    void changed();

private:
    void notifyChanged();
    QCoro::Task<ListAnswer> fetchList() const;

    qint64 m_regId;
    int m_regType;
    std::optional<qint64> m_sanadId;
    std::function<void()> m_onAttachmentsChanged;
    bool m_uploadRunning = false;
    bool m_sending = false;
    ServerListModel *m_list;
    bool m_confirmRemove = true;
    QStringList m_partOrder;
};
