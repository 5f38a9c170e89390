#pragma once

#include <cstdint>
#include <string>

namespace orbivane {

// "number/total" with one space before each number, the sign place of a number that is
// not negative: frame 7 of 40 reads " 7/ 40".
inline std::string ProgressText(int64_t number, int64_t total)
{
    std::string text(1, ' ');
    text += std::to_string(number);
    text += "/ ";
    text += std::to_string(total);
    return text;
}

}  // namespace orbivane
