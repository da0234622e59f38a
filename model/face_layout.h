// The editor's face: every view, in drawing order, with what it shows. The editor builds
// its window from this table; the artwork generator draws the images to fit it and the
// snapshot tool places its numbers by it. Free of any GUI kit type.
#pragma once

#include <cstdint>

#include "model/editor_tags.h"
#include "model/image_ids.h"
#include "model/parameters.h"
#include "model/variants.h"

// Left, top, right, bottom in pixels; right and bottom exclusive.
struct FaceRect {
    int left, top, right, bottom;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr FaceRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr bool operator==(const FaceRect&) const = default;
};

constexpr int kFaceWidth = 409;
constexpr int kFaceHeight = 273;
constexpr int kBand2Offset = 88;  // the second band is the first one 88 pixels lower

// The views by name, in the order of kFaceViews: the 41 views of the face in drawing
// order, then the help panel's.
enum class FaceView : std::uint8_t {
    tintMaster,
    tintBand1,
    tintBand2,
    shadeMaster,
    shadeBand1,
    shadeBand2,
    displayFreq1,
    displayFreq2,
    menuPrograms,
    menuOptions,
    markerPrograms,
    markerOptions,
    displayGain1,
    displayGain2,
    knobGain1,
    knobGain2,
    pointerGain1,
    pointerGain2,
    knobDry,
    knobDyn1,
    knobDyn2,
    knobEmp,
    knobEmp1,
    knobEmp2,
    selectEmpmode,
    selectEmpmode1,
    selectEmpmode2,
    knobFreq1,
    knobFreq2,
    buttonBypass,
    selectMonomode,
    buttonFlip,
    buttonBypass1,
    buttonBypass2,
    buttonSolo1,
    buttonSolo2,
    washMaster,
    washBand1,
    washBand2,
    buttonHelp,
    buttonHelpClose,
    // The help panel, built detached: its children (relative to it), the link, the panel.
    buttonHelpImage,
    labelProduct,
    labelSubtitle,
    labelNotice,
    labelAuthor,
    buttonManual,
    helpPanel,
};
constexpr int kFaceViewCount = 48;
constexpr int kFaceRows = 41;  // the views added to the window when it opens

enum class ViewKind : std::uint8_t {
    MovieBitmap,   // a frame of a strip, by value
    OnOffButton,   // two frames, a click toggles 0 and 1
    SelectButton,  // three frames, a click steps the mode
    SimpleButton,  // notifies while pressed
    MouseKnob,     // a strip turned by vertical dragging
    ParamDisplay,  // a value as text
    OptionMenu,
    Label,
    Container,
};

enum class ViewRole : std::uint8_t {
    Control,   // shows its parameter's value
    Tint,      // switches on when its parameter crosses the threshold
    Inactive,  // shade or wash: shows its section's inactive value
    Display,   // shows its parameter by the editor's display rule
    Marker,    // always its bright frame
    ProgramsMenu,
    OptionsMenu,
    Help,  // the help mark, the click catcher, the picture and the manual link
    Label,
    HelpPanel,
};

enum class Section : std::uint8_t { master, band1, band2 };
constexpr int kSectionCount = 3;

constexpr std::int32_t kNoParameter = -1;

struct FaceViewRow {
    FaceView id;
    ViewKind kind;
    ViewRole role;
    FaceRect rect;
    std::int32_t tag = kTagNone;
    long image = 0;  // image id, 0 for none
    int frames = 1;  // frames stacked in the image
    bool mouse = true;
    std::int32_t parameter = kNoParameter;  // what it shows
    std::int32_t hiddenBy = kNoParameter;   // the mode that hides it while exactly 0
    Section section = Section::master;      // tint and inactive overlays
    float threshold = 0.0f;                 // tint: on above it
    float openOffset = 0.0f;                // tint: added to the value when the window opens
    std::int32_t style = 0;                 // menus
};

namespace face {

constexpr FaceViewRow tint(FaceView id, FaceRect r, ParameterIndex p, long image, Section s, float threshold,
                            float openOffset) {
    return {id,        ViewKind::MovieBitmap, ViewRole::Tint, r, p, image, 2, false, p, kNoParameter, s, threshold,
            openOffset};
}
constexpr FaceViewRow inactive(FaceView id, FaceRect r, std::int32_t tag, long image, Section s) {
    return {id, ViewKind::MovieBitmap, ViewRole::Inactive, r, tag, image, 2, false, kNoParameter, kNoParameter, s};
}
constexpr FaceViewRow display(FaceView id, FaceRect r, ParameterIndex p) {
    return {id, ViewKind::ParamDisplay, ViewRole::Display, r, kTagNone, 0, 1, true, p};
}
constexpr FaceViewRow menu(FaceView id, FaceRect r, EditorTag tag, ViewRole role, std::int32_t style) {
    FaceViewRow v{id, ViewKind::OptionMenu, role, r, tag, bmpEmpty};
    v.style = style;
    return v;
}
constexpr FaceViewRow marker(FaceView id, FaceRect r) {
    return {id, ViewKind::MovieBitmap, ViewRole::Marker, r, kTagMarker, bmpMenuMarker, 2, false};
}
constexpr FaceViewRow knob(FaceView id, FaceRect r, ParameterIndex p, long image, int frames,
                            std::int32_t hiddenBy = kNoParameter) {
    return {id, ViewKind::MouseKnob, ViewRole::Control, r, p, image, frames, true, p, hiddenBy};
}
constexpr FaceViewRow pointer(FaceView id, FaceRect r, ParameterIndex p) {
    return {id, ViewKind::MovieBitmap, ViewRole::Control, r, p, bmpPointer, 199, false, p};
}
constexpr FaceViewRow selector(FaceView id, FaceRect r, ParameterIndex p, long image) {
    return {id, ViewKind::SelectButton, ViewRole::Control, r, p, image, 3, true, p};
}
constexpr FaceViewRow onOff(FaceView id, FaceRect r, ParameterIndex p, long image) {
    return {id, ViewKind::OnOffButton, ViewRole::Control, r, p, image, 2, true, p};
}
constexpr FaceViewRow help(FaceView id, FaceRect r, EditorTag tag, long image, int frames, bool mouse) {
    return {id, ViewKind::SimpleButton, ViewRole::Help, r, tag, image, frames, mouse};
}
constexpr FaceViewRow label(FaceView id, FaceRect r) { return {id, ViewKind::Label, ViewRole::Label, r}; }

}  // namespace face

inline constexpr FaceViewRow kFaceViews[kFaceViewCount] = {
    // Overlays: tint, then shade, beneath everything else.
    face::tint(FaceView::tintMaster, {272, 9, 360, 152}, kDry, bmpTintMaster, Section::master, 0.1f, 0.49999991f),
    face::tint(FaceView::tintBand1, {49, 9, 272, 96}, kGain1, bmpTintBand1, Section::band1, 0.5f, -0.005f),
    face::tint(FaceView::tintBand2, {49, 97, 272, 184}, kGain2, bmpTintBand2, Section::band2, 0.5f, -0.005f),
    face::inactive(FaceView::shadeMaster, {272, 9, 360, 152}, kDry, bmpShadeMaster, Section::master),
    face::inactive(FaceView::shadeBand1, {49, 9, 272, 96}, kGain1, bmpShadeBand1, Section::band1),
    face::inactive(FaceView::shadeBand2, {49, 97, 272, 184}, kGain2, bmpShadeBand2, Section::band2),
    face::display(FaceView::displayFreq1, {183, 85, 227, 95}, kFreq1),
    face::display(FaceView::displayFreq2, {183, 173, 227, 183}, kFreq2),
    face::menu(FaceView::menuPrograms, {277, 156, 352, 167}, kTagPrograms, ViewRole::ProgramsMenu, 0x4400),
    face::menu(FaceView::menuOptions, {277, 169, 352, 180}, kTagOptions, ViewRole::OptionsMenu, 0x4401),
    face::marker(FaceView::markerPrograms, {347, 159, 353, 165}),
    face::marker(FaceView::markerOptions, {347, 172, 353, 178}),
    face::display(FaceView::displayGain1, {129, 85, 159, 95}, kGain1),
    face::display(FaceView::displayGain2, {129, 173, 159, 183}, kGain2),
    // Knobs, with the Gain pointers over the Gain arcs.
    face::knob(FaceView::knobGain1, {116, 16, 172, 72}, kGain1, bmpKnobGain, 198),
    face::knob(FaceView::knobGain2, {116, 104, 172, 160}, kGain2, bmpKnobGain, 198),
    face::pointer(FaceView::pointerGain1, {119, 20, 167, 68}, kGain1),
    face::pointer(FaceView::pointerGain2, {119, 108, 167, 156}, kGain2),
    face::knob(FaceView::knobDry, {288, 36, 348, 96}, kDry, bmpKnobDry, 198),
    face::knob(FaceView::knobDyn1, {236, 40, 269, 80}, kDyn1, bmpKnobSmall, 129),
    face::knob(FaceView::knobDyn2, {236, 128, 269, 168}, kDyn2, bmpKnobSmall, 129),
    // The emphasis knobs are hidden while their mode is off.
    face::knob(FaceView::knobEmp, {300, 107, 333, 147}, kEmp, bmpKnobSmall, 129, kEmpmode),
    face::knob(FaceView::knobEmp1, {80, 40, 113, 80}, kEmp1, bmpKnobSmall, 129, kEmpmode1),
    face::knob(FaceView::knobEmp2, {80, 128, 113, 168}, kEmp2, bmpKnobSmall, 129, kEmpmode2),
    face::selector(FaceView::selectEmpmode, {300, 141, 332, 154}, kEmpmode, bmpSelectPullPush),
    face::selector(FaceView::selectEmpmode1, {63, 74, 129, 87}, kEmpmode1, bmpSelectEmphasis),
    face::selector(FaceView::selectEmpmode2, {63, 162, 129, 175}, kEmpmode2, bmpSelectEmphasis),
    face::knob(FaceView::knobFreq1, {179, 20, 227, 68}, kFreq1, bmpPointer, 199),
    face::knob(FaceView::knobFreq2, {179, 108, 227, 156}, kFreq2, bmpPointer, 199),
    face::onOff(FaceView::buttonBypass, {273, 25, 306, 40}, kBypass, bmpButtonOnOff),
    face::selector(FaceView::selectMonomode, {297, 92, 335, 105}, kMonomode, bmpSelectMono),
    face::onOff(FaceView::buttonFlip, {49, 57, 83, 72}, kFlip, bmpButtonFlip),
    face::onOff(FaceView::buttonBypass1, {49, 25, 82, 40}, kBypass1, bmpButtonOnOff),
    face::onOff(FaceView::buttonBypass2, {49, 113, 82, 128}, kBypass2, bmpButtonOnOff),
    face::onOff(FaceView::buttonSolo1, {49, 41, 85, 56}, kSolo1, bmpButtonSolo),
    face::onOff(FaceView::buttonSolo2, {49, 129, 85, 144}, kSolo2, bmpButtonSolo),
    // Wash overlays over the controls of inactive sections.
    face::inactive(FaceView::washMaster, {273, 9, 360, 185}, kBypass, bmpWashMaster, Section::master),
    face::inactive(FaceView::washBand1, {49, 9, 272, 96}, kSolo1, bmpWashBand1, Section::band1),
    face::inactive(FaceView::washBand2, {49, 97, 272, 184}, kSolo2, bmpWashBand2, Section::band2),
    // The help mark, and above everything the catcher that closes the shown help panel:
    // the help picture's size grown by 20 pixels and moved 12 to the right.
    face::help(FaceView::buttonHelp, {19, 6, 37, 24}, kTagHelp, bmpHelpButton, 2, true),
    face::help(FaceView::buttonHelpClose, {12, 0, 393, 284}, kTagHelpClose, bmpEmpty, 1, false),
    // The help panel's children, relative to the panel; the labels reach past its edge.
    face::help(FaceView::buttonHelpImage, {0, 0, 361, 264}, kTagHelpImage, bmpHelpPicture, 1, false),
    face::label(FaceView::labelProduct, {231, 190, 416, 202}),
    face::label(FaceView::labelSubtitle, {231, 203, 416, 215}),
    face::label(FaceView::labelNotice, {231, 216, 416, 228}),
    face::label(FaceView::labelAuthor, {231, 229, 416, 241}),
    face::help(FaceView::buttonManual, {271, 182, 409, 255}, kTagManual, bmpManualLink, 2, true),
    // The help picture placed so that its right and bottom edges meet the window's.
    {FaceView::helpPanel,
     ViewKind::Container,
     ViewRole::HelpPanel,
     {48, 9, 409, 273},
     kTagNone,
     bmpHelpPicture,
     1,
     false},
};

constexpr const FaceViewRow& faceView(FaceView id) { return kFaceViews[static_cast<int>(id)]; }
constexpr FaceRect faceRect(FaceView id) { return faceView(id).rect; }

constexpr bool viewsFollowTheirNames() {
    for (int i = 0; i < kFaceViewCount; ++i)
        if (static_cast<int>(kFaceViews[i].id) != i) return false;
    return static_cast<int>(FaceView::helpPanel) == kFaceViewCount - 1 &&
           static_cast<int>(FaceView::buttonHelpImage) == kFaceRows;
}
static_assert(viewsFollowTheirNames(), "kFaceViews lists the views in the order of FaceView");

// The stereo plug-in's face: the same views, but the Input selector shows a strip whose
// first state reads Stereo, and a mark beside the logo (clear of every view) says which
// plug-in it is.
inline constexpr FaceRect kStereoMarkRect = {297, 222, 343, 234};
constexpr long faceImage(const FaceViewRow& layout, Variant variant) {
    return variant == Variant::stereo && layout.image == bmpSelectMono ? bmpSelectStereo : layout.image;
}

// The options menu: a title, a separator and one entry per option parameter, checked
// while its parameter is not exactly 0.
struct OptionEntry {
    const char* text;
    std::int32_t parameter;
};
inline constexpr OptionEntry kOptionEntries[] = {
    {"-TOptions", kNoParameter}, {"-", kNoParameter},          {"Alt. Drive Mode", kDrivemod},
    {"-6dB Output", kOutvol},    {"Hi-pass 100Hz", kHighpass},
};
constexpr int kOptionsShownEntry = 2;  // what the closed menu reads

// The parameters whose change the shade and wash overlays show.
constexpr bool changesShades(std::int32_t index) {
    return index == kBypass || index == kBypass1 || index == kSolo1 || index == kBypass2 || index == kSolo2;
}
