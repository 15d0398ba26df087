#pragma once

#include <QWidget>

#include <initializer_list>
#include <vector>

// Keeps widgets from taking updates while it lives, so that a change can be
// made and then only the part of the widget it really touched be marked for
// painting. The attribute is set directly: setUpdatesEnabled(true) would
// mark the whole widget again, which is what this is for avoiding.
class UpdatesHeld
{
public:
    UpdatesHeld(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets) {
            if (!widget->testAttribute(Qt::WA_UpdatesDisabled)) {
                widget->setAttribute(Qt::WA_UpdatesDisabled, true);
                m_widgets.push_back(widget);
            }
        }
    }
    ~UpdatesHeld()
    {
        for (QWidget *widget : m_widgets)
            widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    UpdatesHeld(const UpdatesHeld &) = delete;
    UpdatesHeld &operator=(const UpdatesHeld &) = delete;

private:
    std::vector<QWidget *> m_widgets;
};
