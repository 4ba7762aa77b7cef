#pragma once

#include "core/iwindowregistry.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace vl {

// The loaded windows of the program, in the order they were loaded. Each window registers itself when it is
// created and drops out when it is destroyed. Its name is its objectName ("frmItem"), its tag the text set
// with setFormTag.
class FormRegistry final : public IWindowRegistry
{
public:
    static FormRegistry &instance();
    ~FormRegistry() override; // where Entry is complete

    void add(QWidget *window);
    QList<IFormWindow *> loadedWindows() const override;
    // The registry's window for a widget that registered; nullptr for any other.
    IFormWindow *formOf(const QWidget *widget) const;
    // The widget behind a window of this registry; nullptr for any other.
    static QWidget *widgetOf(IFormWindow *window);

    static void setFormTag(QWidget *window, const QString &tag);
    static QString formTag(const QWidget *window);

private:
    FormRegistry() = default;
    class Entry;
    mutable std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace vl
