// Native controls: one child widget of the figure window's canvas per
// uicontrol (see platform/ws.h). Programmatic updates run with the widget's
// signals blocked, so that only user actions reach the graphics library; a
// user action first writes the control's new String or Value back through the
// library's exports and then reports the activation.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <cmath>
#include <functional>
#include <vector>

#include "objects/valuetypes.h"
#include "platform/wm/text_private.h"
#include "platform/wm/window_frame.h"
#include "platform/ws.h"

namespace {

// Mirrors uicontrols as Qt widgets parented to the figure window's canvas, with traffic in two
// directions. Downwards, the ws_ calls find the widget through widgetOf, and an apply function
// copies one aspect of the control into it; ws_AddControl runs these functions in sequence on a
// new widget. Upwards, the slots connected in makeWidget hand a write-back to deliver, which finds
// the control again by the handle stored on the widget. Both directions go through the table gX
// and do nothing while it is null. gSelectionType carries the kind of click to callbacks for the
// length of one delivery.
const wsControlExports* gX = nullptr;
int gSelectionType = 1;
// Raised in ws_AddControl and lowered by the widget's destroyed signal, so a removed control still
// counts until its deferred deletion has run.
int gLiveWidgets = 0;
// The dynamic property holding the control's handle as a double. A widget without it is detached:
// deliver ignores whatever it signals.
constexpr char kHandleProperty[] = "tqpxControl";
constexpr char kFocusProperty[] = "tqpxFocusPolicy";
constexpr int kSliderSteps = 10000;   // the integer range a slider's [Min, Max] maps onto

// Answers null without a table, so a caller that got a widget from here may use gX without testing
// it again.
QWidget* widgetOf(GObject* control)
{
    return gX && control ? static_cast<QWidget*>(gX->getWsd(control)) : nullptr;
}

// Reads the keyboard and mouse state at the moment of the signal. Control or the right button is
// tested first, so Control+Shift gives 4, not 3.
int selectionTypeNow(bool doubleClick)
{
    if (doubleClick)
        return 2;
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if ((m & Qt::ControlModifier) || (b & Qt::RightButton))
        return 4;
    if ((m & Qt::ShiftModifier) || (b & Qt::MiddleButton))
        return 3;
    return 1;
}

// A user action on the widget: the write-back, then the activation. The
// control is looked up again after the write-back, whose listeners and
// callbacks may have deleted it (or its figure). Errors of the host stay here:
// they must not cross Qt's event delivery.
void deliver(QWidget* widget, int selectionType, const std::function<void(GObject*)>& writeBack)
{
    if (!gX || !widget)
        return;
    const QVariant tag = widget->property(kHandleProperty);
    if (!tag.isValid())
        return;
    const double handle = tag.toDouble();
    GObject* control = gX->lookup(handle);
    // The control must still name this very widget. This also silences a widget that ws_AddControl
    // is still setting up, because setWsd comes last there.
    if (!control || gX->getWsd(control) != widget)
        return;
    // Saved and put back because deliveries can nest: a callback that processes events may let
    // another control's action in. The restore stands after the catch, so it also happens when the
    // host throws.
    const int previous = gSelectionType;
    gSelectionType = selectionType;
    try {
        if (writeBack)
            writeBack(control);
        // From here on only the handle is used, neither the old control pointer nor the widget,
        // since the write-back may have ended both.
        control = gX->lookup(handle);
        if (control)
            gX->controlActivated(control);
    } catch (...) {
        // Reported by the host already; the widget carries on.
    }
    gSelectionType = previous;
}

// Maps the first Value onto 0..kSliderSteps: with Min 0, Max 5 and Value 1.25, t is 0.25 and the
// position 2500. An empty Value counts as Min, a Value outside the range goes to the nearer end,
// and an empty range or a Value that is not finite gives 0.
int sliderPosition(GObject* control)
{
    const double lo = gX->minimum(control), hi = gX->maximum(control);
    const double v = gX->valueCount(control) > 0 ? gX->valueAt(control, 0) : lo;
    // Written as a negation so that a NaN limit ends here too.
    if (!(hi > lo) || !std::isfinite(v))
        return 0;
    const double t = (v - lo) / (hi - lo);
    return static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * kSliderSteps));
}

// QPlainTextEdit has no editingFinished signal, so losing the focus is what commits a multi-line
// edit. The text is copied before deliver runs, and the write-back does not read the widget.
class MultiLineEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        const QString text = toPlainText();
        deliver(this, 1, [text](GObject* c) { gX->setString(c, text.toUtf8().constData()); });
    }
};

// Makes the widget for the control's style and connects its user signals to deliver; the
// properties are applied by the caller.
QWidget* makeWidget(GObject* control, QWidget* parent)
{
    const int style = gX->style(control);
    // Max - Min above 1 means several lines or several selected rows: Min 0 and Max 2 is multiple,
    // Min 0 and Max 1 single. For an edit this settles the widget class here, while applyValue
    // sets a listbox's mode again.
    const bool multi = gX->maximum(control) - gX->minimum(control) > 1.0;
    switch (style) {
    case wsSTYLE_PUSHBUTTON: {
        auto* b = new QPushButton(parent);
        QObject::connect(b, &QPushButton::clicked, b, [b] { deliver(b, selectionTypeNow(false), nullptr); });
        return b;
    }
    case wsSTYLE_TOGGLEBUTTON:
    case wsSTYLE_RADIOBUTTON:
    case wsSTYLE_CHECKBOX: {
        QAbstractButton* b = style == wsSTYLE_TOGGLEBUTTON ? static_cast<QAbstractButton*>(new QPushButton(parent))
                             : style == wsSTYLE_RADIOBUTTON ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                            : static_cast<QAbstractButton*>(new QCheckBox(parent));
        b->setCheckable(true);
        // Radio buttons with the same parent exclude each other by default. All controls share the
        // canvas, so without this a click on one would uncheck unrelated ones.
        b->setAutoExclusive(false);
        // clicked, unlike toggled, is not emitted by setChecked. Max and Min are read at delivery
        // time, so changed limits are honoured.
        QObject::connect(b, &QAbstractButton::clicked, b, [b](bool checked) {
            deliver(b, selectionTypeNow(false), [checked](GObject* c) {
                gX->setValue(c, checked ? gX->maximum(c) : gX->minimum(c));
            });
        });
        return b;
    }
    case wsSTYLE_EDIT:
        if (multi)
            return new MultiLineEdit(parent);
        else {
            auto* e = new QLineEdit(parent);
            // Emitted on Return and when the focus leaves the box.
            QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
                const QString text = e->text();
                deliver(e, 1, [text](GObject* c) { gX->setString(c, text.toUtf8().constData()); });
            });
            return e;
        }
    case wsSTYLE_TEXT: return new QLabel(parent);
    case wsSTYLE_FRAME: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        f->setAutoFillBackground(true);
        return f;
    }
    case wsSTYLE_SLIDER: {
        auto* s = new QScrollBar(parent);
        s->setRange(0, kSliderSteps);
        // Without tracking, dragging the thumb reports one value on release instead of one for
        // each movement.
        s->setTracking(false);
        // Right, Up and Page Up raise Value (a scroll bar's default runs them the other way).
        s->setInvertedControls(false);
        // The inverse of sliderPosition: with Min 0 and Max 5, position 2500 writes 1.25.
        // valueChanged also fires for setValue, which is why applyValue must block signals;
        // otherwise a value set by program would come back rounded to a step and run the callback.
        QObject::connect(s, &QScrollBar::valueChanged, s, [s](int position) {
            deliver(s, 1, [position](GObject* c) {
                const double lo = gX->minimum(c), hi = gX->maximum(c);
                gX->setValue(c, lo + (hi - lo) * position / kSliderSteps);
            });
        });
        return s;
    }
    case wsSTYLE_LISTBOX: {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        // Value is the list of selected rows counted from 1: rows 0 and 2 selected write {1, 3}.
        // No selection writes a count of 0.
        auto writeSelection = [l](GObject* c) {
            std::vector<double> rows;
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->isSelected())
                    rows.push_back(i + 1.0);
            gX->setValues(c, rows.data(), static_cast<int>(rows.size()));
        };
        QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                         [l, writeSelection] { deliver(l, selectionTypeNow(false), writeSelection); });
        // A double click delivers again with type 2, even though the selection may not have
        // changed since its first click.
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [l, writeSelection](QListWidgetItem*) { deliver(l, 2, writeSelection); });
        return l;
    }
    case wsSTYLE_POPUPMENU: {
        auto* p = new QComboBox(parent);
        // activated is emitted for the user's choice only, also when the same item is chosen
        // again; setCurrentIndex does not cause it.
        QObject::connect(p, &QComboBox::activated, p, [p](int index) {
            deliver(p, 1, [index](GObject* c) { gX->setValue(c, index + 1.0); });
        });
        return p;
    }
    // A style code outside the list still gets a plain widget, so callers never see null.
    default: return new QFrame(parent);
    }
}

// Places the widget in canvas pixels; a Rect whose edges are reversed gives size 0. A slider takes
// its direction from its shape: 100 by 20 is horizontal, 20 by 100 vertical, and a square one
// horizontal.
void applyPosition(GObject* control, QWidget* w)
{
    Rect r{0, 0, 0, 0};
    gX->pixelPosition(control, &r);
    w->setGeometry(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    if (auto* s = qobject_cast<QScrollBar*>(w)) {
        const bool horizontal = (r.right - r.left) >= (r.bottom - r.top);
        s->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        s->setInvertedAppearance(!horizontal);   // Max at the top
    }
}

void applyColors(GObject* control, QWidget* w)
{
    double bg[3] = {0, 0, 0}, fg[3] = {0, 0, 0};
    gX->colors(control, bg, fg);
    const QColor background = QColor::fromRgbF(static_cast<float>(bg[0]), static_cast<float>(bg[1]), static_cast<float>(bg[2]));
    const QColor foreground = QColor::fromRgbF(static_cast<float>(fg[0]), static_cast<float>(fg[1]), static_cast<float>(fg[2]));
    QPalette p = w->palette();
    // Widget classes paint their background from different palette roles, so the one colour goes
    // into all three; the text roles below are treated likewise.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Base})
        p.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        p.setColor(role, foreground);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Buttons, edits and labels show the strings joined by newlines, while lists and popups get one
// item per string. Null strings empty the widget, and a null entry becomes an empty line or item.
void applyName(GObject* control, QWidget* w, const NStrings* strings)
{
    QStringList items;
    if (strings)
        for (int i = 0; i < strings->count; ++i)
            items << QString::fromUtf8(strings->strings[i] ? strings->strings[i] : "");
    const QString text = items.join(QLatin1Char('\n'));
    QSignalBlocker block(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // Clearing drops the selection with the items, so callers run applyValue afterwards.
        list->clear();
        list->addItems(items);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->clear();
        combo->addItems(items);
    }
    (void)control;
}

// Shows Value in the widget without reporting it as a user action. Labels, frames and edits have
// nothing to show and pass through.
void applyValue(GObject* control, QWidget* w)
{
    QSignalBlocker block(w);
    const int n = gX->valueCount(control);
    const double first = n > 0 ? gX->valueAt(control, 0) : 0.0;
    if (auto* s = qobject_cast<QScrollBar*>(w)) {
        double step[2] = {0.01, 0.1};
        gX->sliderStep(control, step);
        // Steps are fractions of the range: 0.01 becomes 100 positions and 0.1 becomes 1000. At
        // least 1, or a tiny step would not move the slider at all.
        s->setSingleStep(std::max(1, static_cast<int>(std::lround(step[0] * kSliderSteps))));
        s->setPageStep(std::max(1, static_cast<int>(std::lround(step[1] * kSliderSteps))));
        s->setValue(sliderPosition(control));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable())
            b->setChecked(n > 0 && first == gX->maximum(control));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const bool multi = gX->maximum(control) - gX->minimum(control) > 1.0;
        list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        list->clearSelection();
        for (int i = 0; i < n; ++i) {
            const double v = gX->valueAt(control, i);
            // Value counts rows from 1; a number naming no row is skipped.
            const int row = static_cast<int>(v) - 1;
            if (row >= 0 && row < list->count())
                list->item(row)->setSelected(true);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int row = static_cast<int>(first) - 1;
        // Index -1 shows no choice, for an empty Value or one beyond the items.
        combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
    }
}

void applyListboxTop(QWidget* w, int top)
{
    auto* list = qobject_cast<QListWidget*>(w);
    if (!list || list->count() == 0)
        return;
    // top counts from 1 and is held inside the list: with 5 items, 9 scrolls to the last one and 0
    // to the first.
    const int row = std::clamp(top - 1, 0, list->count() - 1);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

// Turns CData into an image with alpha; a null image means there is none to show.
QImage cdataImage(GObject* control)
{
    int rows = 0, columns = 0;
    const double* d = nullptr;
    const uint8_t* u = nullptr;
    if (!gX->cdata(control, &rows, &columns, &d, &u) || rows <= 0 || columns <= 0)
        return QImage();
    QImage image(columns, rows, QImage::Format_ARGB32);
    const size_t plane = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // CData lies in column order, one colour plane after the other. With 2 rows and 3
            // columns, the pixel at row 1, column 2 is element 5; its green is at 11 and its blue
            // at 17.
            const size_t at = static_cast<size_t>(r) + static_cast<size_t>(c) * static_cast<size_t>(rows);
            int rgb[3];
            bool transparent = false;
            for (int k = 0; k < 3; ++k) {
                if (u)
                    rgb[k] = u[at + k * plane];
                else {
                    const double v = d[at + k * plane];
                    // One NaN component makes the whole pixel transparent. Other doubles are
                    // clamped and rounded: 0.5 gives 128.
                    if (std::isnan(v))
                        transparent = true;
                    rgb[k] = std::isnan(v) ? 0 : static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
                }
            }
            image.setPixel(c, r, transparent ? qRgba(0, 0, 0, 0) : qRgb(rgb[0], rgb[1], rgb[2]));
        }
    return image;
}

void applyCData(GObject* control, QWidget* w)
{
    const QImage image = cdataImage(control);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Empty CData takes an earlier icon away. The icon size follows the image, as a button
        // otherwise draws its icon at the style's default size.
        b->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        if (!image.isNull())
            b->setIconSize(image.size());
    }
}

// Only labels and one-line edits take an alignment here; any code other than 0 and 2 centres.
void applyAlignment(GObject* control, QWidget* w)
{
    const int a = gX->alignment(control);
    const Qt::Alignment h = a == 0 ? Qt::AlignLeft : a == 2 ? Qt::AlignRight : Qt::AlignHCenter;
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setAlignment(h | Qt::AlignVCenter);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setAlignment(h | Qt::AlignVCenter);
}

void applyEnable(QWidget* w, int enable)
{
    // The widget's own focus policy is stored at the first call, before NoFocus can replace it, so
    // that going from inactive (2) back to on (1) restores it.
    if (!w->property(kFocusProperty).isValid())
        w->setProperty(kFocusProperty, static_cast<int>(w->focusPolicy()));
    const auto policy = static_cast<Qt::FocusPolicy>(w->property(kFocusProperty).toInt());
    w->setEnabled(enable != 0);
    const bool inactive = enable == 2;
    // An inactive control stays enabled and keeps its normal look, but mouse events pass through
    // to what lies beneath it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, inactive);
    w->setFocusPolicy(inactive ? Qt::NoFocus : policy);
    if (inactive && w->hasFocus())
        w->clearFocus();
}

} // namespace

// Keeps the pointer, not a copy: the table must live as long as it is installed.
void ws_SetControlExports(const wsControlExports* exports) { gX = exports; }

// The parent comes from the control's own window, not from the figure argument. A control that
// already has a widget is left alone, as is one whose window has no native frame.
void ws_AddControl(GObject*, GObject* control)
{
    if (!gX || !control || widgetOf(control))
        return;
    WindowRecord* window = gX->window(control);
    wmFrame* frame = window ? window->figureFrame : nullptr;
    QWidget* canvas = frame ? static_cast<QWidget*>(frame->canvas()) : nullptr;
    if (!canvas)
        return;
    QWidget* w = makeWidget(control, canvas);
    ++gLiveWidgets;
    QObject::connect(w, &QObject::destroyed, [] { --gLiveWidgets; });
    w->setProperty(kHandleProperty, gX->handleOf(control));
    {
        QSignalBlocker block(w);
        applyPosition(control, w);
        applyColors(control, w);
        if (const wmDeviceFont* f = gX->deviceFont(control))
            w->setFont(f->font);
        NStrings none{0, nullptr, 0};
        std::vector<char*> pointers;
        std::vector<QByteArray> texts;
        const int n = gX->stringCount(control);
        for (int i = 0; i < n; ++i)
            texts.push_back(QByteArray(gX->stringAt(control, i)));
        // Pointers are taken only once texts has stopped growing, and texts must outlive
        // applyName, which reads through them.
        for (QByteArray& t : texts)
            pointers.push_back(t.data());
        NStrings strings{n, pointers.empty() ? nullptr : pointers.data(), 0};
        applyName(control, w, n ? &strings : &none);
        // The items must be in place before Value can select rows, and before the list can scroll
        // to its top row.
        applyValue(control, w);
        applyListboxTop(w, gX->listboxTop(control));
        w->setToolTip(QString::fromUtf8(gX->tooltip(control)));
        applyCData(control, w);
        applyAlignment(control, w);
        applyEnable(w, gX->enable(control));
    }
    // Registered only after the set-up; from here deliver accepts the widget's signals and the
    // other ws_ calls find it.
    gX->setWsd(control, w);
    // A child made under a parent already on the screen stays hidden until it is shown explicitly.
    w->setVisible(gX->visible(control) != 0);
}

void ws_RemoveControl(GObject* control)
{
    QWidget* w = widgetOf(control);
    if (!w)
        return;
    // It may be inside its own signal: let go now, delete when Qt is back.
    w->setProperty(kHandleProperty, QVariant());
    // Hiding can take the focus away, which makes an edit commit. The handle is already cleared,
    // so deliver drops that.
    w->hide();
    w->deleteLater();
    gX->setWsd(control, nullptr);
}

void ws_ChangeControlPosition(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        applyPosition(control, w);
}

void ws_ChangeControlColor(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        applyColors(control, w);
}

void ws_ChangeControlValue(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        applyValue(control, w);
}

void ws_SetControlName(GObject* control, const NStrings* strings)
{
    if (QWidget* w = widgetOf(control)) {
        applyName(control, w, strings);
        // Refilling a list or popup loses its selection, so Value is applied again to the new
        // items.
        applyValue(control, w);
    }
}

void ws_SetControlListboxTop(GObject* control, int top)
{
    if (QWidget* w = widgetOf(control))
        applyListboxTop(w, top);
}

// Finds the item at the top left corner of the visible part and answers its row from 1; -1 for
// another kind of control or an empty list.
int ws_GetControlListboxTop(GObject* control)
{
    auto* list = qobject_cast<QListWidget*>(widgetOf(control));
    if (!list || list->count() == 0)
        return -1;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() + 1 : -1;
}

void ws_SetControlTooltip(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        w->setToolTip(QString::fromUtf8(gX->tooltip(control)));
}

void ws_SetControlCData(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        applyCData(control, w);
}

void ws_ChangeControlFont(GObject* control, const wmDeviceFont* font)
{
    if (QWidget* w = widgetOf(control); w && font)
        w->setFont(font->font);
}

void ws_ChangeControlTextAlign(GObject* control)
{
    if (QWidget* w = widgetOf(control))
        applyAlignment(control, w);
}

void ws_SetControlEnable(GObject* control, int enable)
{
    if (QWidget* w = widgetOf(control))
        applyEnable(w, enable);
}

void ws_SetControlVisible(GObject* control, int on)
{
    if (QWidget* w = widgetOf(control))
        w->setVisible(on != 0);
}

// The same answer for every control: the type of the delivery in progress, or 1 outside of one.
int ws_GetControlSelectionType(GObject*) { return gSelectionType; }

void ws_GetSystemControlColor(double rgb[3])
{
    rgb[0] = 0.831372549;   // 212/255
    rgb[1] = 0.815686275;   // 208/255
    rgb[2] = 0.784313725;   // 200/255
}

void ws_GetSystemControlFGColor(double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0.0;
}

int wsControlWidgetCountForTest() { return gLiveWidgets; }
