#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CountriesCitiesController;
class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class SystemErrorBody;
class SystemPageScaffold;
class SystemStateStack;

// Countries, provinces and cities: three tabs with their counts, the chosen
// country and province as removable chips over a hint, the current tab's
// table, and the add button in the header.
class CountriesCitiesPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString editButton = QStringLiteral("edit");
    static inline const QString deleteButton = QStringLiteral("delete");

    explicit CountriesCitiesPage(CountriesCitiesController *controller, QWidget *parent = nullptr);

    CountriesCitiesController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    SystemErrorBody *errorBody() const;
    QTabBar *tabBar() const { return m_tabs; }
    RecordListArea *list() const { return m_list; }
    QLabel *hintLabel() const { return m_hint; }
    QWidget *countryChip() const { return m_countryChip; }
    QWidget *provinceChip() const { return m_provinceChip; }
    QToolButton *clearCountryButton() const { return m_clearCountry; }
    QToolButton *clearProvinceButton() const { return m_clearProvince; }
    QPushButton *addButton() const { return m_add; }

    // The add sheet of the current tab, unless the tab lacks its selection.
    QCoro::Task<void> openAddSheet();
    // The rename dialog of a record of the current tab.
    QCoro::Task<void> rename(QVariantMap record);

private:
    QWidget *buildContextBar();
    QWidget *chip(const QString &icon, QLabel *&text, QToolButton *&clear, const QString &name);
    void tapRow(int row);
    void pressRowButton(int row, const QString &id);
    void render();

    QPointer<CountriesCitiesController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    QTabBar *m_tabs = nullptr;
    QWidget *m_countryChip = nullptr;
    QWidget *m_provinceChip = nullptr;
    QLabel *m_countryText = nullptr;
    QLabel *m_provinceText = nullptr;
    QToolButton *m_clearCountry = nullptr;
    QToolButton *m_clearProvince = nullptr;
    QLabel *m_hint = nullptr;
    RecordListArea *m_list = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QPushButton *m_add = nullptr;
    QString m_shownState;
};
