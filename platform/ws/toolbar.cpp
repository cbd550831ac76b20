// Native toolbars of figure windows: a QToolBar at the top of the window's
// frame, its buttons as actions (push buttons trigger, toggle buttons are
// checkable), each button with an optional separator action before it, and
// the button images made from CData.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>
#include <cstdint>

#include "platform/nx.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/palette_match.h"
#include "platform/wm/window_frame.h"
#include "platform/wm/window_pixels.h"
#include "platform/ws.h"

struct wsToolImage {
    QImage image;
};

namespace {

int gToolbars = 0;
constexpr char kGone[] = "tqpxToolbarGone";
int gButtons = 0;

class Button final : public wsToolButton {
public:
    Button(QToolBar* bar, bool toggle) : toolbar_(bar)
    {
        ++gButtons;
        action_ = new QAction(bar);
        action_->setCheckable(toggle);
        bar->addAction(action_);
        QObject::connect(action_, &QAction::triggered, action_, [this] { clicked(); });
    }
    void destroy() override
    {
        // The action may be delivering its own signal: it goes later.
        if (separator_)
            separator_->deleteLater();
        if (action_) {
            action_->disconnect();
            action_->setVisible(false);
            action_->deleteLater();
        }
        delete this;
    }
    void setVisible(bool on) override
    {
        visible_ = on;
        if (action_)
            action_->setVisible(on);
        placeSeparator();
    }
    void setEnabled(bool on) override
    {
        if (action_)
            action_->setEnabled(on);
    }
    bool getState() const override { return action_ && action_->isChecked(); }
    void setState(bool on) override
    {
        if (!action_)
            return;
        QSignalBlocker block(action_);
        action_->setChecked(on);
    }
    void setTooltip(const char* text) override
    {
        if (action_)
            action_->setToolTip(QString::fromUtf8(text ? text : ""));
    }
    void setSeparator(bool on) override
    {
        separatorWanted_ = on;
        placeSeparator();
    }
    void setImage(const wsToolImage* image) override
    {
        if (action_)
            action_->setIcon(image ? QIcon(QPixmap::fromImage(image->image)) : QIcon());
    }
    void setClickHandler(wsToolClickHandler handler, void* userData) override
    {
        handler_ = handler;
        userData_ = userData;
    }
    void setUserData(void* userData) override { userData_ = userData; }
    QAction* action() const { return action_; }

private:
    ~Button() override { --gButtons; }

    void clicked()
    {
        if (!handler_)
            return;
        try {
            handler_(userData_);   // may destroy this button
        } catch (...) {
            // Reported by the host already; nothing may cross Qt's delivery.
        }
    }

    // The separator is an action of its own just before the button, shown
    // while both the button and the separator are.
    void placeSeparator()
    {
        if (!toolbar_ || !action_)
            return;
        if (separatorWanted_ && !separator_)
            separator_ = toolbar_->insertSeparator(action_);
        if (separator_)
            separator_->setVisible(separatorWanted_ && visible_);
    }

    QPointer<QToolBar> toolbar_;
    QPointer<QAction> action_;
    QPointer<QAction> separator_;
    bool separatorWanted_ = false;
    bool visible_ = true;
    wsToolClickHandler handler_ = nullptr;
    void* userData_ = nullptr;
};

class Toolbar final : public wsToolbar {
public:
    explicit Toolbar(wmFrame* frame)
    {
        ++gToolbars;
        bool others = false;
        for (QToolBar* t : frame->findChildren<QToolBar*>())
            others = others || !t->property(kGone).toBool();
        bar_ = new QToolBar(frame);
        bar_->setMovable(false);
        bar_->setFloatable(false);
        bar_->setIconSize(QSize(16, 16));
        // The window may be narrower than the buttons: the toolbar then shows
        // what fits (and its extension button), never widening the window.
        bar_->setMinimumWidth(1);
        // Each toolbar on a row of its own: the canvas sits below all of them.
        if (others)
            frame->addToolBarBreak(Qt::TopToolBarArea);
        frame->addToolBar(Qt::TopToolBarArea, bar_);
    }
    void destroy() override
    {
        if (bar_) {
            bar_->hide();
            if (auto* frame = qobject_cast<QMainWindow*>(bar_->parentWidget()))
                frame->removeToolBar(bar_);
            // Deleted once Qt is back in its loop; a toolbar made meanwhile
            // does not count it.
            bar_->setProperty(kGone, true);
            bar_->deleteLater();
        }
        delete this;
    }
    void setVisible(bool on) override
    {
        if (bar_)
            bar_->setVisible(on);
    }
    wsToolButton* addPushButton() override { return bar_ ? new Button(bar_, false) : nullptr; }
    wsToolButton* addToggleButton() override { return bar_ ? new Button(bar_, true) : nullptr; }
    QToolBar* bar() const { return bar_; }
    void update()
    {
        if (bar_)
            bar_->updateGeometry();
    }

private:
    ~Toolbar() override { --gToolbars; }
    QPointer<QToolBar> bar_;
};

int channel8(double v) { return wmpalette::channel(v); }

} // namespace

wsToolbar* wm_CreateToolbar(WindowRecord* window)
{
    wmFrame* frame = window ? window->figureFrame : nullptr;
    if (!frame)
        return nullptr;
    return new Toolbar(frame);
}

void KIV_UpdateToolbar(wsToolbar* toolbar)
{
    if (auto* t = dynamic_cast<Toolbar*>(toolbar))
        t->update();
}

wsToolImage* wm_CreateWSCData(WindowRecord* window, ColortablePtr table, const nxArray* cdata, uint8_t* palette)
{
    if (palette)
        *palette = 0;
    if (!cdata || nxIsEmpty(cdata) || nxGetNumberOfDimensions(cdata) != 3 || nxGetDimensions(cdata)[2] != 3)
        return nullptr;
    const nxClassID id = nxGetClassID(cdata);
    if (id != nxDOUBLE_CLASS && id != nxUINT8_CLASS)
        return nullptr;
    const size_t rows = nxGetDimensions(cdata)[0], columns = nxGetDimensions(cdata)[1];
    if (rows > 4096 || columns > 4096)
        return nullptr;   // no button shows more
    QImage image(static_cast<int>(columns), static_cast<int>(rows), QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    const size_t plane = rows * columns;
    const double* doubles = id == nxDOUBLE_CLASS ? nxGetPr(cdata) : nullptr;
    const auto* bytes = id == nxUINT8_CLASS ? static_cast<const uint8_t*>(nxGetData(cdata)) : nullptr;
    const bool throughPalette = window && !wm_IsWindowTrueColor(window) && table;
    wmpalette::Candidates candidates;
    if (throughPalette)
        wmpalette::tableCandidates(table, 0, wmpalette::kShownEntries, candidates);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const size_t at = r + rows * c;   // column order
            int rgb[3];
            for (int k = 0; k < 3; ++k)
                rgb[k] = doubles ? channel8(doubles[at + plane * k]) : bytes[at + plane * k];
            uint32_t pixel = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 |
                             static_cast<uint32_t>(rgb[2]);
            if (throughPalette && candidates.count > 0) {
                const int* e = candidates.rgb[wmpalette::nearest(candidates, pixel)];
                pixel = static_cast<uint32_t>(e[0]) << 16 | static_cast<uint32_t>(e[1]) << 8 |
                        static_cast<uint32_t>(e[2]);
            }
            image.setPixel(static_cast<int>(c), static_cast<int>(r), 0xFF000000u | pixel);
        }
    if (palette)
        *palette = throughPalette ? 1 : 0;
    return new wsToolImage{image};
}

void wm_DestroyWSCData(wsToolImage* image) { delete image; }

void* wsToolbarWidgetForTest(wsToolbar* toolbar)
{
    auto* t = dynamic_cast<Toolbar*>(toolbar);
    return t ? t->bar() : nullptr;
}

void* wsToolButtonActionForTest(wsToolButton* button)
{
    auto* b = dynamic_cast<Button*>(button);
    return b ? b->action() : nullptr;
}

int wsToolbarCountForTest() { return gToolbars; }
int wsToolButtonCountForTest() { return gButtons; }
