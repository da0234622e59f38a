/*
 * Answers with the kit's global knob mode; the leading :: keeps the member from calling itself.
 */
#include "gui/vstguieditorinterface.h"

#include "gui/cknob.h"

std::int32_t VSTGUIEditorInterface::getKnobMode() const { return ::getKnobMode(); }
