#pragma once

#include "ilda/frame_store.h"

namespace orbivane {

// The 64 colours that the ILDA format gives the indices of an indexed frame that no palette
// section precedes.
const Palette& DefaultPalette();

}  // namespace orbivane
