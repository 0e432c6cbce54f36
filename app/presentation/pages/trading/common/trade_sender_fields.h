/*
 * Declares the sender part of a trade form, which keeps pointers to its widgets so that render()
 * can refresh them and callers can reach them.
 */
#pragma once

#include <QWidget>

class AppLocalizations;
class BuySellFormController;
class QLabel;
class QPushButton;
class SystemSwitchTile;

// Whose trade it is: on the holder's own behalf, and the payer/receiver identity.
class TradeSenderFields : public QWidget
{
    Q_OBJECT
public:
    TradeSenderFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent = nullptr);

    SystemSwitchTile *ownerSwitch() const { return m_owner; }
    QPushButton *identityButton() const { return m_identity; }
    QLabel *detailsLine() const { return m_details; }

private:
    void render();

    // Kept by reference because render() needs texts later; it must outlive this widget.
    const AppLocalizations &m_loc;
    BuySellFormController *m_controller;
    SystemSwitchTile *m_owner;
    QPushButton *m_identity;
    QLabel *m_details;
};
