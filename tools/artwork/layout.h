// Where the editor puts each control, read from the face layout the editor builds from.
// The face is drawn so that every printed element lies under its control.
#pragma once

#include "model/face_layout.h"

using Rect = FaceRect;

namespace layout {

constexpr int kWidth = kFaceWidth;
constexpr int kHeight = kFaceHeight;

// Overlay rectangles, one per panel.
constexpr Rect kTintMaster = faceRect(FaceView::tintMaster);
constexpr Rect kBand1 = faceRect(FaceView::tintBand1);
constexpr Rect kBand2 = faceRect(FaceView::tintBand2);
constexpr Rect kWashMaster = faceRect(FaceView::washMaster);

// First band (the second band is the same moved by kBand2Offset, without Flip).
constexpr Rect kButtonBypass1 = faceRect(FaceView::buttonBypass1);
constexpr Rect kButtonSolo1 = faceRect(FaceView::buttonSolo1);
constexpr Rect kButtonFlip = faceRect(FaceView::buttonFlip);
constexpr Rect kKnobEmp1 = faceRect(FaceView::knobEmp1);
constexpr Rect kSelectEmpmode1 = faceRect(FaceView::selectEmpmode1);
constexpr Rect kKnobGain1 = faceRect(FaceView::knobGain1);
constexpr Rect kPointerGain1 = faceRect(FaceView::pointerGain1);
constexpr Rect kKnobFreq1 = faceRect(FaceView::knobFreq1);
constexpr Rect kKnobDyn1 = faceRect(FaceView::knobDyn1);
constexpr Rect kDisplayGain1 = faceRect(FaceView::displayGain1);
constexpr Rect kDisplayFreq1 = faceRect(FaceView::displayFreq1);

// Master section.
constexpr Rect kButtonBypass = faceRect(FaceView::buttonBypass);
constexpr Rect kKnobDry = faceRect(FaceView::knobDry);
constexpr Rect kSelectMonomode = faceRect(FaceView::selectMonomode);
constexpr Rect kKnobEmp = faceRect(FaceView::knobEmp);
constexpr Rect kSelectEmpmode = faceRect(FaceView::selectEmpmode);
constexpr Rect kMenuPrograms = faceRect(FaceView::menuPrograms);
constexpr Rect kMenuOptions = faceRect(FaceView::menuOptions);
constexpr Rect kMarkerPrograms = faceRect(FaceView::markerPrograms);
constexpr Rect kMarkerOptions = faceRect(FaceView::markerOptions);

constexpr Rect kHelpButton = faceRect(FaceView::buttonHelp);
constexpr Rect kStereoMark = kStereoMarkRect;
// The help panel; the manual link over its bottom right.
constexpr int kHelpPanelX = faceRect(FaceView::helpPanel).left;
constexpr int kHelpPanelY = faceRect(FaceView::helpPanel).top;
constexpr Rect kManualLink = faceRect(FaceView::buttonManual);

// Knob centres within their frames, shared by the strips and the bodies printed beneath.
constexpr double kSmallKnobCx = 16.5, kSmallKnobCy = 16.5;  // in a 33 x 40 frame
constexpr double kDryCx = 30.0, kDryCy = 29.0;              // in a 60 x 60 frame
constexpr double kGainCx = 27.5, kGainCy = 28.0;            // in a 56 x 56 frame
constexpr double kPointerCx = 24.5, kPointerCy = 24.0;      // in a 48 x 48 frame

// Knob angle in degrees (counter-clockwise from the right): 225 at the minimum, -45 at the maximum.
constexpr double knobAngle(double v) { return 225.0 - 270.0 * v; }

}  // namespace layout
