#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class CustomButton;
class QLabel;
class QLayout;
class QToolButton;
class RateFeedController;
class RateFeedEditSheet;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;
struct RecordCard;

// Base of the two rate-source pages: the new row's card and the options' card
// above, the rows as a table (cards when narrow) below, a fetch in the title
// bar; a row's tap or edit button opens its editor, its delete button deletes.
class RateFeedPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString editButton = QStringLiteral("edit");
    static inline const QString deleteButton = QStringLiteral("delete");

    bool showsLoadingBody() const;
    RecordListArea *rowsList() const { return m_rows; }
    CustomButton *addButton() const { return m_add; }
    QLabel *countLabel() const { return m_count; }

    // Opens the row editor; its Save sends the change.
    QCoro::Task<void> editRow(QVariantMap row);

    // The edit and delete buttons of a row's card, as the user's rights on
    // resource show them.
    static void addEditButton(RecordCard &card, const QString &resource);
    static void addDeleteButton(RecordCard &card, const QString &resource);

protected:
    // resource: the page's permission key.
    RateFeedPage(RateFeedController *controller, QString resource, QWidget *parent);

    // The loading body, then the two cards above the rows, in the page's
    // scaffold with sync in its title bar; render follows the controller.
    void assemble(const QString &title, QToolButton *sync, QWidget *newRow, QWidget *options, QWidget *rows);
    QToolButton *makeSyncButton(const QString &name, const QString &tooltip, std::function<void()> press);
    SystemSearchSelect *makeCurrencySelect(const QString &label, const QString &name,
                                           std::function<void(std::optional<qint64>)> pick);
    CustomButton *makeAddButton(const QString &name, std::function<void()> press);
    QLabel *makeCountLabel(const QString &name);
    // The rows' card: its heading and the list of the controller's rows.
    QWidget *buildRows(const QString &name, const QString &heading,
                       std::function<RecordCard(const QVariantMap &)> cardOf);
    // The state every rate-source page shows: the loading body, the
    // currencies of the pickers and the count of rows.
    void renderFeed(std::initializer_list<SystemSearchSelect *> currencySelects);

    virtual void render() = 0;
    virtual RateFeedEditSheet *makeEditSheet(const QVariantMap &row) = 0;
    // A row button of the page's own.
    virtual void rowButtonPressed(const QString &id, const QVariantMap &row);

    // A frame of the kit's card around content.
    static QWidget *card(QLayout *content);

private:
    QPointer<RateFeedController> m_feed;
    const QString m_resource;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    RecordListArea *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    CustomButton *m_add = nullptr;
    QLabel *m_count = nullptr;
};
