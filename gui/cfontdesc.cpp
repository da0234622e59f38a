/*
 * Defines the shared fonts and a constant pointer to each. The pointers are fixed but the fonts
 * are not: setSize or setStyle through one affects every later user.
 */
#include "gui/cfontdesc.h"

namespace {

CFontDesc systemFont("Arial", 12);
CFontDesc veryBig("Arial", 18);
CFontDesc big("Arial", 14);
CFontDesc normal("Arial", 12);
CFontDesc small("Arial", 11);
CFontDesc smaller("Arial", 10);
CFontDesc verySmall("Arial", 9);

}  // namespace

CFontRef const kSystemFont = &systemFont;
CFontRef const kNormalFontVeryBig = &veryBig;
CFontRef const kNormalFontBig = &big;
CFontRef const kNormalFont = &normal;
CFontRef const kNormalFontSmall = &small;
CFontRef const kNormalFontSmaller = &smaller;
CFontRef const kNormalFontVerySmall = &verySmall;
