#include "ilda/numbers.h"

#include <sstream>

namespace orbivane {

// Out of line, so that the checks stay small where they are made.
void ThrowOverflow(const char* what, double value)
{
    std::ostringstream text;
    text.precision(17);
    text << "overflow: " << value << " " << what;
    throw Overflow(text.str());
}

void ThrowIndexOutOfRange(int64_t index)
{
    throw IndexOutOfRange(
        "point index " + std::to_string(index) + " is out of range (at most 32000 points)");
}

}  // namespace orbivane
