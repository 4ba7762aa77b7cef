#pragma once

#include <QString>
#include <QWidget>

namespace vl {

// One tab of the settings dialog over one section of vrc.cfg. What a page shows after load() or a successful
// apply() is its reference: it is changed while its controls differ from that.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The controls from the settings records.
    virtual void load() = 0;
    virtual bool isChanged() const = 0;
    // Why a changed value cannot be written, checked before any page writes; empty when nothing is refused.
    virtual QString refusal() const { return {}; }
    // Writes the section and reads it back; false when it could not be written.
    virtual bool apply() = 0;
    // The section's name in the message about what could not be saved.
    virtual QString sectionName() const = 0;

signals:
    // A control changed: the dialog weighs its Apply button again.
    void edited();
};

} // namespace vl
