// The kit draws text only with a face handed to it; the tests hand it the plug-in's own,
// before any test opens a frame.
#include "gui/sans_face.h"
#include "resources/embedded.h"

namespace {
const bool faceGiven = [] {
    const EmbeddedData face = embeddedSansFace();
    setSansFaceData(face.bytes, face.size);
    return true;
}();
}  // namespace
