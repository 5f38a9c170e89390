#pragma once

#include "idn/laser_stream.h"

namespace orbivane {

// The stream that a stop signal closes before anything else, the laser blanked; none for
// nothing. One at a time: the program's armed output. Clear it before the stream goes.
void CloseOnStop(idn::LaserStream* stream) noexcept;

}  // namespace orbivane
