/*
 * Widens a box in each resolution over the points of one or more stores and turns the boxes'
 * middles into pivots.
 */
#include "rotation/pivot.h"

namespace orbivane {

namespace {

double Middle(int32_t low, int32_t high)
{
    // Halving in double keeps the half: 10 and 13 give 11.5.
    return (static_cast<double>(low) + static_cast<double>(high)) / 2.0;
}

}  // namespace

Pivot PointBox::Centre(const Pivot& spaceCentre) const
{
    // Without points the limits still hold INT32_MAX and INT32_MIN, whose middle would be -0.5.
    if (empty_)
        return spaceCentre;
    return {Middle(lowX_, highX_), Middle(lowY_, highY_), Middle(lowZ_, highZ_)};
}

void PictureBox::AddStore(const FrameStore& store)
{
    const int32_t count = std::clamp<int32_t>(store.PointCount, 0, kMaxPoints);
    for (int32_t j = 1; j <= count; ++j) {
        offset.Add(store.PointX[j], store.PointY[j], store.PointZ[j]);
        full.Add(store.FullX[j], store.FullY[j], store.FullZ[j]);
    }
}

Pivots PictureBox::Centres() const
{
    return {offset.Centre(kOffsetCentre), full.Centre(kFullCentre)};
}

}  // namespace orbivane
