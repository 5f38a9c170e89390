#pragma once

#include <cstddef>
#include <cstdint>

#include "ilda/frame_store.h"
#include "rotation/pivot.h"
#include "rotation/projection.h"

namespace orbivane {

// The factor by which Fit scales every frame of an animation about its pivot: the largest, at
// most 1, at which the turn holds no point of any frame at an edge. Each frame is added with
// the cosines it is turned by, and the factor is the least that any point of any of them
// allows: the one that brings the point's turned coordinate to within a millionth of a unit
// of the half-unit where rounding would take it past the edge, at 8 bits, where the turned
// coordinates are found in whole numbers, to within a quarter of a thousandth. The error of
// the turn's sums is far below that, so every point rounds inside, and the farthest onto the
// edge or next to it.
class FitFactor {
public:
    // For the 8-bit turn of offset values, or with full the one at full resolution, in
    // direction about pivot, whose scale is not read.
    FitFactor(bool full, uint8_t direction, const Pivot& pivot);

    // count points, offset values or at full resolution 16-bit ones, turned by view.
    void AddPoints(const int16_t* x, const int16_t* y, const int16_t* z, size_t count,
        const ViewCosines& view);

    // count records of a section of the given format code, one after the other, turned by
    // view as the store would hold their points.
    void AddRecords(
        const uint8_t* records, uint8_t formatCode, size_t count, const ViewCosines& view);

    // Points 1 to PointCount of the store turned by view, in the resolution of the factor.
    void AddStore(const FrameStore& store, const ViewCosines& view);

    // The pivot with the factor as its scale.
    Pivot Fitted() const;

    // The edges a turned coordinate is held at, each widened by a half less the margin.
    struct Band {
        double low, high;
    };

    // The least and the greatest turned coordinates of points.
    struct Reach;

private:
    void Lower(const Reach& reach);
    void Limit(double low, double high, double centre, const Band& band);

    bool full_;
    uint8_t direction_;
    Pivot pivot_;
    Band x_, y_, z_;
    double factor_ = 1.0;
};

}  // namespace orbivane
