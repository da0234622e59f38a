// Where the editor puts each control (left, top, right, bottom; right and bottom exclusive).
// The face is drawn so that every printed element lies under its control.
#pragma once

struct Rect {
  int left, top, right, bottom;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

namespace layout {

constexpr int kWidth = 409;
constexpr int kHeight = 273;
constexpr int kBand2Offset = 88;  // the second band repeats the first one 88 pixels lower

// Overlay rectangles, one per panel.
constexpr Rect kTintMaster{272, 9, 360, 152};
constexpr Rect kBand1{49, 9, 272, 96};
constexpr Rect kBand2{49, 97, 272, 184};
constexpr Rect kWashMaster{273, 9, 360, 185};

// First band (the second band is the same moved by kBand2Offset, without Flip).
constexpr Rect kBypass1{49, 25, 82, 40};
constexpr Rect kSolo1{49, 41, 85, 56};
constexpr Rect kFlip{49, 57, 83, 72};
constexpr Rect kEmp1{80, 40, 113, 80};
constexpr Rect kEmpmode1{63, 74, 129, 87};
constexpr Rect kGain1{116, 16, 172, 72};
constexpr Rect kPointerGain1{119, 20, 167, 68};
constexpr Rect kFreq1{179, 20, 227, 68};
constexpr Rect kDyn1{236, 40, 269, 80};
constexpr Rect kDisplayGain1{129, 85, 159, 95};
constexpr Rect kDisplayFreq1{183, 85, 227, 95};

// Master section.
constexpr Rect kBypass{273, 25, 306, 40};
constexpr Rect kDry{288, 36, 348, 96};
constexpr Rect kMonomode{297, 92, 335, 105};
constexpr Rect kEmp{300, 107, 333, 147};
constexpr Rect kEmpmode{300, 141, 332, 154};
constexpr Rect kMenuPrograms{277, 156, 352, 167};
constexpr Rect kMenuOptions{277, 169, 352, 180};
constexpr Rect kMarkerPrograms{347, 159, 353, 165};
constexpr Rect kMarkerOptions{347, 172, 353, 178};

constexpr Rect kHelpButton{19, 6, 37, 24};
// The help panel lies at (48, 9); the manual link over its bottom right.
constexpr int kHelpPanelX = 48;
constexpr int kHelpPanelY = 9;
constexpr Rect kManualLink{271, 182, 409, 255};

// Knob centres within their frames, shared by the strips and the bodies printed beneath.
constexpr double kSmallKnobCx = 16.5, kSmallKnobCy = 16.5;  // in a 33 x 40 frame
constexpr double kDryCx = 30.0, kDryCy = 29.0;              // in a 60 x 60 frame
constexpr double kGainCx = 27.5, kGainCy = 28.0;            // in a 56 x 56 frame
constexpr double kPointerCx = 24.5, kPointerCy = 24.0;      // in a 48 x 48 frame

// Knob angle in degrees (counter-clockwise from the right): 225 at the minimum, -45 at the maximum.
constexpr double knobAngle(double v) { return 225.0 - 270.0 * v; }

}  // namespace layout
