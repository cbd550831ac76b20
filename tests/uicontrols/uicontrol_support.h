// Shared helpers of the uicontrol tests: the widget of a control held in a
// workspace variable, and its geometry in the canvas.
#pragma once

#include <QWidget>

#include "host_window_fixture.h"
#include "include/tqpx_uicontrol.h"
#include "platform/wm/window.h"

namespace uicontrols {

class ControlTest : public hostwindow::HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        ok("f = figure('Position',[100 100 300 240]);");
        pump();
        canvas = wmCanvasForTest(window("f"));
        ASSERT_NE(canvas, nullptr);
    }
    QWidget* widget(const std::string& variable)
    {
        GObject* c = object(variable);
        return c ? static_cast<QWidget*>(get_control_wsd(c)) : nullptr;
    }
    template <class T>
    T* widgetAs(const std::string& variable)
    {
        return qobject_cast<T*>(widget(variable));
    }
    QWidget* canvas = nullptr;
};

} // namespace uicontrols
