#pragma once

#include "presentation/shared/write/post_in_doubt.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The two scanned documents of an order, stored under the order's own path
// one file per slot. Every failure is said by snack bar.
class OrderScans
{
public:
    OrderScans() = delete;

    // The files the picker offers for a scan or a business card.
    static QStringList acceptedExtensions();
    // "/pay-requests/<id>/scan/<slot>" or "/receive-requests/<id>/scan/<slot>".
    static QString endpoint(bool isPay, qint64 orderId, int slot);
    // A picked file sent as "File" on the owner's write path; false when
    // cancelled or refused. A lost answer is settled by lookUp (the order
    // read again).
    static QCoro::Task<bool> upload(QObject *owner, qint64 orderId, bool isPay, int slot,
                                    PostInDoubt::LookUp lookUp);
    // Downloads the scan and hands it to the share sheet.
    static QCoro::Task<void> view(qint64 orderId, bool isPay, int slot);
    // Asks first; true when the scan was deleted.
    static QCoro::Task<bool> remove(QObject *owner, qint64 orderId, bool isPay, int slot,
                                    PostInDoubt::LookUp lookUp);

    // Picks one file of the accepted kinds; none when cancelled.
    static QCoro::Task<std::optional<QString>> pickFile();
    // Downloads path as fileName and shares it; "Could not save" without a file.
    static QCoro::Task<void> viewFile(QString path, QString fileName);
    // Asks the question of a removal; true when confirmed.
    static QCoro::Task<bool> confirmRemoval(QString question);
};

// A receive order's business card in the general file store, under the
// entity table "receive_request_business_card" and the order's id.
class OrderBusinessCard
{
public:
    OrderBusinessCard() = delete;

    static QString entityTable() { return QStringLiteral("receive_request_business_card"); }
    // The card's row: the last of the list; none when there is none or the
    // lookup failed (nothing is shown then).
    static QCoro::Task<std::optional<QVariantMap>> load(qint64 orderId);
    // Attaches a picked file first, then deletes the previous card, each on
    // the owner's write path; the row found afterwards, none when cancelled or
    // refused. A lost answer is settled by lookUp (the attach) or dropLookUp
    // (the previous card's removal); a removal that failed is told, naming the
    // card left on the server.
    static QCoro::Task<std::optional<QVariantMap>> upload(QObject *owner, std::optional<QString> currentCardId,
                                                          qint64 orderId, PostInDoubt::LookUp lookUp,
                                                          PostInDoubt::LookUp dropLookUp = {});
    static QCoro::Task<void> view(QString cardId);
    // Asks first; true when the card was deleted.
    static QCoro::Task<bool> remove(QObject *owner, QString cardId, PostInDoubt::LookUp lookUp);
    // Reads the order's card again and hands it to show: an upload is taken
    // when a card other than before is there, a removal when no row is before.
    static QCoro::Task<PostInDoubt::Found> lookUp(qint64 orderId, std::optional<QString> before, bool removing,
                                                  std::function<void(const std::optional<QVariantMap> &)> show);
    // A row's "id" as trimmed text.
    static QString cardId(const QVariantMap &row);
};
