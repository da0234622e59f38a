/*
 * Limits a control's value to its range and carries changes to the listener and, through the
 * frame's editor, to the host. An edit runs as beginEdit, a change of value, reportChange, then
 * endEdit. The listener may close the window during a call, so inClosedFrame() is checked before
 * the work goes on.
 */
#include "gui/ccontrol.h"

#include <cmath>
#include <cstring>

#include "gui/cframe.h"
#include "gui/vstguieditorinterface.h"

namespace {
// Equal values, two NaNs included, so a NaN value does not stay dirty for ever.
bool sameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

CControl::CControl(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag) {
    setBackground(background);
}

void CControl::bounceValue() {
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

bool CControl::checkDefaultValue(CButtonState buttons) {
    if (buttons != (kLButton | kControl)) return false;
    beginEdit();
    if (inClosedFrame()) return true;
    value = defaultValue;
    if (reportChange()) endEdit();
    return true;
}

bool CControl::reportChange() {
    // An explicit setDirty(true) counts as well, so the listener can be called although the number
    // is the same.
    if (isDirty() && listener) {
        listener->valueChanged(this);
        if (inClosedFrame()) return false;
    }
    if (isDirty()) invalid();
    return true;
}

void CControl::beginEdit() {
    if (listener) listener->controlBeginEdit(this);
    if (inClosedFrame()) return;
    if (frame && frame->getEditor()) frame->getEditor()->beginEdit(tag);
}

void CControl::endEdit() {
    // The reverse order of beginEdit: the host's edit lies inside the listener's.
    if (frame && frame->getEditor()) frame->getEditor()->endEdit(tag);
    if (listener) listener->controlEndEdit(this);
}

bool CControl::isDirty() const { return dirty || !sameValue(value, oldValue); }

void CControl::setDirty(bool state) {
    dirty = state;
    // Without this the comparison in isDirty() would keep the control dirty after the flag is
    // cleared.
    if (!state) oldValue = value;
}

bool CControl::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CControl") == 0) || CView::isTypeOf(type);
}
