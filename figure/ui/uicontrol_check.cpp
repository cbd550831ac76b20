// The consistency rule that decides whether a control may be shown, and the
// split of String for the control's style.
#include <cmath>
#include <cstdio>
#include <string>

#include "figure/selection_handles.h"
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

// Decides from the stored property values alone whether a control can be shown, and acts on the
// answer. judge applies one rule per Style and returns a Verdict; uicontrolCheckRenderable turns
// that into the withheld and warned bytes, an invalidation and fresh selection handles. Transform
// asks for the warning, while setters go through uicontrolRecheck, which stays silent. The rules
// count the rows of String, so uicontrolSplitString has to run first wherever the text may still
// be one unsplit row.
int stringCount(const UicontrolData* d) { return d->string ? d->string->count : 0; }
int valueCount(const UicontrolData* d) { return d->value ? d->value->count : 0; }

bool wholeInRange(const UicontrolData* d, int n)
{
    // With n = 3 the values 1 and 3 pass, while 0, 4, 2.5 and NaN fail; the negated comparison is
    // what catches NaN. An empty Value passes, which lets a multi-selection list have nothing
    // selected.
    for (int i = 0; i < valueCount(d); ++i) {
        const double v = d->value->values[i];
        if (!(v >= 1.0 && v <= n) || v != std::trunc(v))
            return false;
    }
    return true;
}

// A failed verdict carries either requirement or special. A null requirement tells the caller to
// print special.
struct Verdict {
    bool ok = true;
    const char* requirement = nullptr;   // the general warning's requirement text
    std::string special;                 // a warning of its own (ListboxTop)
};

Verdict judge(GObject* control, const UicontrolData* d)
{
    Verdict v;
    auto fail = [&v](const char* text) {
        v.ok = false;
        v.requirement = text;
    };
    const int n = stringCount(d);
    switch (d->style) {
    case ucEDIT:
        // Max - Min above 1 is what makes an edit control multi-line: 0 and 1 give a single line,
        // 0 and 2 allow several rows.
        if (!(d->max - d->min > 1.0) && n > 1)
            fail(nullptr), v.special = "Single line Edit Controls can not have multi-line text";
        break;
    case ucSLIDER:
        // The count is tested first, since values[0] may be read only when a value exists. Equal
        // Min and Max fail, and so does a NaN in any of the three.
        if (valueCount(d) != 1)
            fail("requires a scalar Value");
        else if (!(d->max > d->min))
            fail("requires that Min be less than Max");
        else if (!(d->value->values[0] >= d->min && d->value->values[0] <= d->max))
            fail("can not have a Value outside of Min/Max range");
        break;
    case ucRADIOBUTTON:
    case ucCHECKBOX:
    case ucTOGGLEBUTTON:
        if (valueCount(d) != 1)
            fail("requires a scalar Value");
        else if (d->value->values[0] != d->min && d->value->values[0] != d->max)
            fail("requires that Value be equal to either Min or Max");
        break;
    case ucPOPUPMENU:
        if (n == 0)
            fail("requires a non-empty String");
        else if (valueCount(d) != 1)
            fail("requires a scalar Value");
        else if (!wholeInRange(d, n))
            fail("requires that Value be an integer within String range");
        break;
    case ucLISTBOX: {
        // A single-selection list with rows needs exactly one value, but an empty list accepts
        // none or one and skips the range test. Multi-selection accepts any number of values.
        // ListboxTop must be at least 1 even for an empty list; with 5 rows, 6 fails.
        const bool multi = d->max - d->min > 1.0;
        if (!multi && n > 0 && valueCount(d) != 1)
            fail("requires a scalar Value");
        else if (!multi && n == 0 && valueCount(d) > 1)
            fail("requires a scalar Value");
        else if (n > 0 && !wholeInRange(d, n))
            fail("requires that Value be an integer within String range");
        else if (d->listboxTop < 1 || (n > 0 && d->listboxTop > n)) {
            fail(nullptr);
            char text[160];
            std::snprintf(text, sizeof text,
                          "This uicontrol's ListboxTop value (%d) must be within the String range (%d:%d)",
                          d->listboxTop, 1, n);
            v.special = text;
        }
        break;
    }
    default: break;   // pushbutton, text, frame
    }
    (void)control;
    return v;
}

std::string controlName(const UicontrolData* d)
{
    const std::string style = uicontrolStyleName(d->style);
    if (d->style != ucLISTBOX)
        return style;
    return (d->max - d->min > 1.0 ? "multi-selection " : "single-selection ") + style;
}

void rebuildHandles(GObject* control, bool consistent)
{
    // The old set goes first, so a control that is inconsistent, unselected or not highlighted
    // ends up without handles.
    sgo_selectionhandles(control, nullptr);
    if (!consistent || !ggo_selected(control) || !ggo_SelectionHighlight(control))
        return;
    // The set belongs to this function until it is handed to the control below, hence the release
    // when adding points throws.
    SelectionHandles* set = createSelectionHandles(control);
    try {
        set->setMode(shMODE_PIXEL);
        set->addRectPoints(uicontrolPixelRect(control), shCORNERS | shMIDPOINTS);
    } catch (...) {
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(control, set);
}

} // namespace

bool uicontrolCheckRenderable(GObject* control, int warn)
{
    UicontrolData* d = uicontrolData(control);
    if (!d)
        return false;
    const Verdict v = judge(control, d);
    if (v.ok) {
        d->withheld = 0;
        d->warned = 0;
    } else {
        // The warned byte is set only when a warning is really printed. A silent check or a hidden
        // control leaves it clear, so a later Transform can still report the problem.
        if (warn && ggo_visible(control) && !d->warned) {
            d->warned = 1;
            if (v.requirement)
                nxWarningMsgTxt("%s control %s\nControl will not be rendered until all of its parameter values are valid",
                                controlName(d).c_str(), v.requirement);
            else
                nxWarningMsgTxt("%s", v.special.c_str());
        }
        if (get_control_wsd(control)) {
            d->withheld = 1;
            GO_InvalObject(control);
        } else {
            // Nothing is shown to withhold; the warned byte stays, so that the
            // warning is not repeated at every check until the control is
            // consistent again.
            d->withheld = 0;
        }
    }
    rebuildHandles(control, v.ok);
    return v.ok;
}

void uicontrolRecheck(GObject* control)
{
    // A control without a figure is not judged at all; its values may still be arriving one by
    // one.
    if (uicontrolFigure(control) && !uicontrolCheckRenderable(control, 0))
        GO_InvalObject(control);
}

void uicontrolSplitString(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    if (!d || !d->string || d->string->count == 0)
        return;
    if (d->style == ucPOPUPMENU || d->style == ucLISTBOX) {
        // Only a single character row is split: "red|green" becomes two rows. Once there are
        // several rows, a "|" inside one is ordinary text, and repeated calls change nothing.
        if (d->string->kind == nsCHAR_MATRIX && d->string->count == 1)
            split_NStrings(d->string, '|');
    } else {
        split_NStrings(d->string, '\n');
    }
}
