// The editor object's life and the building and tearing down of its window.
#include "editor/gui_editor.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>

#include "controls/clabel.h"
#include "controls/cmouseknob.h"
#include "controls/cselectbutton.h"
#include "controls/csimplebutton.h"
#include "editor/bitmap_manager.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/cmoviebitmap.h"
#include "gui/conoffbutton.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/cviewcontainer.h"
#include "log/failure_log.h"
#include "model/editor_tags.h"
#include "model/factory_programs.h"
#include "model/parameters.h"
#include "quorvane_version.h"

namespace {

constexpr CColor kTextColor{248, 243, 239, 255};

constexpr const char* kProductText = "Quorvane VST Plugin";
constexpr const char* kStereoProductText = "Quorvane Stereo VST Plugin";
constexpr const char* kSubtitleText = "Gain stage emulation " QUORVANE_VERSION_SHORT;
constexpr const char* kNoticeText = "Copyright (c) 2007";
constexpr const char* kAuthorText = "Brisemont";

const char* labelText(FaceView id, Variant variant) {
    switch (id) {
        case FaceView::labelProduct: return variant == Variant::stereo ? kStereoProductText : kProductText;
        case FaceView::labelSubtitle: return kSubtitleText;
        case FaceView::labelNotice: return kNoticeText;
        default: return kAuthorText;
    }
}

CRect toCRect(const FaceRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

void setTextStyle(CParamDisplay* display) {
    display->setFont(kNormalFontVerySmall);
    display->setFontColor(kTextColor);
}

}  // namespace

GUIEditor::GUIEditor(AudioEffect* effect, Variant variant) : GUIEditor(effect, nullptr, variant) {}

GUIEditor::GUIEditor(EditorController& controller, Variant variant) : GUIEditor(nullptr, &controller, variant) {}

GUIEditor::GUIEditor(AudioEffect* effect, EditorController* other, Variant face)
    : AEffGUIEditor(effect), effectController(effect), controller(other ? other : &effectController), variant(face) {
    CBitmapManager* images = acquireBitmapManager();
    for (long id = kFirstBitmapId; id <= kLastImageId; ++id) bitmaps[id] = images->getBitmap(id);
    const CBitmap* background = bitmaps[bmpBackground];
    rect = ERect{0, 0, static_cast<std::int16_t>(background->getHeight()),
                 static_cast<std::int16_t>(background->getWidth())};
    for (int n = 0; n < kNumPrograms; ++n) {
        const char* name = kFactoryPrograms[n].name;
        const std::size_t length = std::min(std::strlen(name), static_cast<std::size_t>(kProgramNameSize - 1));
        std::memcpy(programNames[n], name, length);
        programNames[n][length] = 0;
    }
}

GUIEditor::~GUIEditor() {
    releaseBitmapManager();
    // A host should close the window first; if it did not, nothing of it may stay behind.
    close();
}

CViewContainer* GUIEditor::getHelpPanel() const { return view<CViewContainer>(FaceView::helpPanel); }
CSimpleButton* GUIEditor::getManualButton() const { return view<CSimpleButton>(FaceView::buttonManual); }
CSimpleButton* GUIEditor::getHelpCloseButton() const { return view<CSimpleButton>(FaceView::buttonHelpClose); }

bool GUIEditor::open(void* ptr) {
    if (frame) close();
    AEffGUIEditor::open(ptr);

    const CBitmap* background = bitmaps[bmpBackground];
    auto* newFrame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), ptr, this);
    if (!newFrame->hasWindow()) {
        // No window can be had here (no display): the plug-in goes on without an editor.
        // The window system's own line above says why.
        constinit static FailurePlace noWindow("GUIEditor::open");
        noWindow.report("the plug-in goes on without its editor", "no window could be had for the editor");
        delete newFrame;
        AEffGUIEditor::close();
        return false;
    }
    newFrame->setBackground(bitmaps[bmpBackground]);
    AEffGUIEditor::setKnobMode(2);  // linear knobs

    // The face in drawing order, each view over the ones before it.
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        CView* v = makeView(layout, newFrame);
        views[row] = v;
        setUpView(layout, v);
        newFrame->addView(v);
        finishView(layout, v);
    }
    // The stereo face's mark, after the rows so that they keep their places; it lies beside
    // the logo, clear of every view, and lets clicks through.
    if (variant == Variant::stereo) {
        auto* mark = new CMovieBitmap(toCRect(kStereoMarkRect), nullptr, kTagNone, bitmaps[bmpStereoMark], CPoint());
        mark->setMouseEnabled(false);
        newFrame->addView(mark);
    }
    // The help panel waits detached until the help mark is pressed.
    for (int row = kFaceRows; row < kFaceViewCount; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        views[row] = makeView(layout, newFrame);
        setUpView(layout, views[row]);
    }
    buildHelpPanel();
    frame = newFrame;
    // From here on notifications may reach the views; refreshShades is the first of them.
    viewsReady.store(true, std::memory_order_seq_cst);
    refreshShades();
    // The host shows the window now: its first picture must not wait for an idle call.
    newFrame->showChanges();
    return true;
}

CView* GUIEditor::makeView(const FaceViewRow& layout, CFrame* newFrame) {
    const CRect r = toCRect(layout.rect);
    CBitmap* image = layout.image != 0 ? bitmaps[faceImage(layout, variant)] : nullptr;
    switch (layout.kind) {
        case ViewKind::MovieBitmap: return new CMovieBitmap(r, this, layout.tag, image, CPoint());
        case ViewKind::OnOffButton: return new COnOffButton(r, this, layout.tag, image, 0);
        case ViewKind::SelectButton: {
            auto* select = new CSelectButton(r, this, layout.tag, image);
            select->setStateCount(layout.frames);
            return select;
        }
        case ViewKind::SimpleButton: return new CSimpleButton(r, this, layout.tag, image);
        case ViewKind::MouseKnob: return new CMouseKnob(r, this, layout.tag, image, CPoint());
        case ViewKind::ParamDisplay: return new CParamDisplay(r, nullptr, 0);
        case ViewKind::OptionMenu: return new COptionMenu(r, this, layout.tag, image, nullptr, layout.style);
        case ViewKind::Label: return new CLabel(r, labelText(layout.id, variant));
        case ViewKind::Container: return new CViewContainer(r, newFrame, image);
    }
    return nullptr;
}

void GUIEditor::setUpView(const FaceViewRow& layout, CView* v) {
    auto p = [this](std::int32_t index) { return controller->parameter(index); };
    if (!layout.mouse) v->setMouseEnabled(false);
    // Every role but the label and the panel is a control.
    auto control = [v] { return static_cast<CControl*>(v); };
    switch (layout.role) {
        case ViewRole::Control:
            control()->setValue(p(layout.parameter));
            if (layout.kind == ViewKind::MouseKnob) control()->setDefaultValue(kParameters[layout.parameter].editorDefault);
            break;
        case ViewRole::Tint: control()->setValue(p(layout.parameter) + layout.openOffset); break;
        case ViewRole::Inactive: control()->setValue(inactive[int(layout.section)]); break;
        case ViewRole::Display: {
            const ParameterInfo& shown = kParameters[layout.parameter];
            auto* display = static_cast<CParamDisplay*>(v);
            display->setValue(editorDisplayValue(shown, p(layout.parameter)));
            if (shown.display == EditorDisplay::Hertz) display->setStringConvert(convertHz);
            setTextStyle(display);
            display->setBackColor(kBlackCColor);
            break;
        }
        case ViewRole::Marker: control()->setValue(1.0f); break;
        case ViewRole::ProgramsMenu: {
            auto* menu = static_cast<COptionMenu*>(v);
            setTextStyle(menu);
            menu->setHoriAlign(kLeftText);
            for (const char* name : programNames) menu->addEntry(name, -1, COptionMenu::EntryForm::Plain);
            menu->setCurrent(controller->program(), true);
            break;
        }
        case ViewRole::OptionsMenu: {
            auto* menu = static_cast<COptionMenu*>(v);
            setTextStyle(menu);
            menu->setHoriAlign(kLeftText);
            for (const OptionEntry& entry : kOptionEntries) menu->addEntry(entry.text);
            break;
        }
        case ViewRole::Label: static_cast<CLabel*>(v)->setFontColor(kTextColor); break;
        case ViewRole::HelpPanel: static_cast<CViewContainer*>(v)->setBackColor(kBlackCColor); break;
        case ViewRole::Help: break;
    }
}

void GUIEditor::finishView(const FaceViewRow& layout, CView* v) {
    if (layout.hiddenBy != kNoParameter) hideByMode(static_cast<CMouseKnob*>(v), controller->parameter(layout.hiddenBy));
    if (layout.role == ViewRole::OptionsMenu) {
        auto* menu = static_cast<COptionMenu*>(v);
        menu->setCurrent(kOptionsShownEntry, true);
        for (int entry = 0; entry < static_cast<int>(std::size(kOptionEntries)); ++entry) {
            const std::int32_t parameter = kOptionEntries[entry].parameter;
            if (parameter != kNoParameter) menu->checkEntry(entry, controller->parameter(parameter) != 0.0f);
        }
    }
}

void GUIEditor::buildHelpPanel() {
    auto* panel = view<CViewContainer>(FaceView::helpPanel);
    for (FaceView child : {FaceView::buttonHelpImage, FaceView::labelProduct, FaceView::labelSubtitle,
                           FaceView::labelNotice, FaceView::labelAuthor})
        panel->addView(view<CView>(child));
}

void GUIEditor::close() {
    if (!frame) return;
    // No notification may be inside the views while they go.
    viewsReady.store(false, std::memory_order_seq_cst);
    while (notificationsInside.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();

    CFrame* old = frame;
    frame = nullptr;
    // The help panel and the manual link belong to the editor while they are detached.
    for (CView* detached : {views[int(FaceView::helpPanel)], views[int(FaceView::buttonManual)]})
        if (!detached->isAttached()) detached->forget();
    // Inside a callback that one of its views triggered, the frame goes once that view returns.
    old->close();
    AEffGUIEditor::close();
}
