/*
 * Shifts a coordinate's high byte to an offset value and back: 0 becomes 127, 128 becomes 1, 1
 * returns as 128.
 */
#include "ilda/codec.h"

#include "ilda/numbers.h"

namespace orbivane {

uint8_t ConvertValue(uint8_t highByte)
{
    return highByte < 128 ? static_cast<uint8_t>(highByte + 127)
                          : static_cast<uint8_t>(highByte - 127);
}

uint8_t ConvertValueSave(int16_t offsetValue)
{
    return offsetValue <= 127 ? CheckedByte(offsetValue + 127) : CheckedByte(offsetValue - 127);
}

}  // namespace orbivane
