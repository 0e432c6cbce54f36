#pragma once

#include "plugin_registry.h"

#include <QMainWindow>

#include <functional>

// Runs the App library once the window holds its root view and the plug-ins are registered.
using AppEntry = std::function<void(PluginRegistry &registry, QWidget *rootView)>;

// The main window: holds the App's root view and the platform plug-ins for
// the life of the process.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // registrant fills the registry; the default registers the real plug-ins.
    using Registrant = std::function<void(PluginRegistry &, QWidget *window)>;

    explicit MainWindow(AppEntry entry, Registrant registrant = {}, QWidget *parent = nullptr);

    PluginRegistry &registry() { return m_registry; }
    QWidget *rootView() const { return m_rootView; }

private:
    void awakeFromNib();

    AppEntry m_entry;
    Registrant m_registrant;
    PluginRegistry m_registry;
    QWidget *m_rootView = nullptr;
};
