// What the frame knows of a view that opens its pop-up list: where the choice goes and
// which view it belongs to. The frame needs no view class of its own kind beyond this.
#pragma once

#include <cstdint>

class CView;

class PopupOwner {
public:
    // The view that opened the list; the list closes when that view leaves the tree.
    virtual CView* popupView() = 0;
    // The entry chosen in the list (never a title or separator), during a later idle step.
    virtual void popupChosen(std::int32_t index) = 0;

protected:
    ~PopupOwner() = default;
};
