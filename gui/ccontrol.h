// A view with a value: range, default, tag, listener, edit reports, and a dirty state
// made of the explicit flag and the value last marked clean.
#pragma once

#include <cstdint>

#include "gui/ccontrollistener.h"
#include "gui/cview.h"

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, std::int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl&) = default;

    // Stores the value as it is, without limiting it to the range.
    virtual void setValue(float newValue) { value = newValue; }
    virtual float getValue() const { return value; }
    virtual void setMin(float v) { vmin = v; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float v) { vmax = v; }
    virtual float getMax() const { return vmax; }
    virtual void setDefaultValue(float v) { defaultValue = v; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setTag(std::int32_t newTag) { tag = newTag; }
    std::int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }

    // Limits the value to [min, max]; a NaN is left alone.
    virtual void bounceValue();
    // The left button with Ctrl and nothing else: set the default value, tell the
    // listener if that made the control dirty; answers whether it took the click.
    virtual bool checkDefaultValue(CButtonState buttons);

    // Tell the listener and the host (through the frame's editor) that an edit of the
    // parameter with this control's tag begins or ends.
    virtual void beginEdit();
    virtual void endEdit();
    // Tells the listener of a changed value and repaints the control. False when the
    // window was closed meanwhile: the caller then leaves itself alone.
    bool reportChange();

    bool isDirty() const override;
    // false also records the current value as the value last drawn.
    void setDirty(bool state = true) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CControl(*this); }

protected:
    CControlListener* listener;
    std::int32_t tag;
    Relaxed<float> value = 0.0f;  // set by the editor's notifications on any thread
    float oldValue = 0.0f;        // the value last marked clean
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
};
