/*
 * Shows a registrant's name for one document and hides itself when there is none. The constructor
 * and setDocument() store the document and call _load(), which decides whether to ask the server;
 * _fetch() waits for the answer and _setRegistrant() puts it on screen. m_loadedKey ties these
 * together: it names the document last asked for, and an answer for another key is discarded.
 */
#include "presentation/shared/banks_voucher_chrome/document_registrant_chip.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/theme/app_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

DocumentRegistrantChip::DocumentRegistrantChip(int regType, std::optional<qint64> documentId, QWidget *parent)
    : QWidget(parent)
    , m_regType(regType)
    , m_documentId(documentId)
{
    setObjectName(QStringLiteral("documentRegistrantChip"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("registrantChip"));
    m_label->setTextFormat(Qt::RichText);
    m_label->setStyleSheet(QStringLiteral("QLabel#registrantChip { background: %1; border: 1px solid %2;"
                                          " border-radius: 8px; padding: 4px 10px; font-size: 12px; }")
                               .arg(AppColors::css(AppColors::slate700, 0.08),
                                    AppColors::css(AppColors::slate700, 0.25)));
    row->addWidget(m_label);
    row->addStretch(1);
    setVisible(false);
    // Comes last because _load() can reach _setRegistrant() at once, which writes to m_label.
    _load();
}

void DocumentRegistrantChip::setDocument(int regType, std::optional<qint64> documentId)
{
    if (regType == m_regType && documentId == m_documentId)
        return;
    m_regType = regType;
    m_documentId = documentId;
    _load();
}

// The key joins type and id, so type 3 with id 42 gives "3:42" and equal ids of different types
// stay apart. A missing id counts as 0 and, like a type below 1, clears the key; an answer still
// on its way then no longer matches, and returning to the earlier document asks again.
void DocumentRegistrantChip::_load()
{
    const qint64 id = m_documentId.value_or(0);
    const QString key = QString::number(m_regType) + u':' + QString::number(id);
    if (m_regType < 1 || id < 1) {
        m_loadedKey.clear();
        _setRegistrant(std::nullopt);
        return;
    }
    // That document's registrant is already shown or on its way.
    if (key == m_loadedKey)
        return;
    m_loadedKey = key;
    // The previous name goes before the request starts, so it is not shown for the new document.
    _setRegistrant(std::nullopt);
    fireAndForget(_fetch(key, m_regType, id));
}

// The key is taken by value, so it keeps naming the requested document while m_loadedKey moves on.
QCoro::Task<void> DocumentRegistrantChip::_fetch(QString key, int regType, qint64 documentId)
{
    QPointer<DocumentRegistrantChip> self(this);
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::documentCreator(regType, documentId);
    const ApiResult<QVariant> result = co_await repository->get(path);
    // Dropped when the chip left the screen or moved to another document.
    if (!self || m_loadedKey != key)
        co_return;
    // A failure hides the chip but keeps m_loadedKey, so a rebuild with the same document sends no
    // new request.
    if (result.isFailure()) {
        _setRegistrant(std::nullopt);
        co_return;
    }
    const QString name = systemStr(repository->asMap(result.value()).value(QStringLiteral("userName")));
    _setRegistrant(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void DocumentRegistrantChip::_setRegistrant(std::optional<QString> name)
{
    m_registrant = std::move(name);
    if (m_registrant && !m_registrant->isEmpty()) {
        const QString caption = AppLocalizations::of().stRegisteredBy();
        const QString slate = AppColors::css(AppColors::slate700);
        // The label is rich text, so caption and name are escaped to appear literally.
        m_label->setText(QStringLiteral("<span style=\"color:%1; font-weight:600;\">%2: </span><b>%3</b>")
                             .arg(slate, caption.toHtmlEscaped(), m_registrant->toHtmlEscaped()));
        setToolTip(caption + QStringLiteral(": ") + *m_registrant);
        setVisible(true);
    } else {
        m_label->clear();
        setToolTip({});
        setVisible(false);
    }
    emit registrantChanged();
}
