#pragma once

// Figures of alternating pairs: each round times both sides one after the other, and the
// ratios of the rounds' pairs are told by their median, not by the best of either side.

#include <algorithm>
#include <vector>

namespace orbivane::bench {

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ratios a / b of the pairs of each round.
inline std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return ratios;
}

inline const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

}  // namespace orbivane::bench
