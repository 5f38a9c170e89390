// SVG drawings read into paths: each kind of element and transform, the colours, what is left
// out, and the texts that are no drawing.

#include <gtest/gtest.h>

#include <cmath>

#include "svg/svg_drawing.h"

namespace orbivane::svg {
namespace {

using paths::Colour;
using paths::Point;
using Kind = paths::Segment::Kind;

// An SVG document around the elements.
std::string Svg(const std::string& elements, const std::string& attributes = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attributes + ">" + elements + "</svg>";
}

// A path of straight lines as expected: its places, start first.
struct Lines {
    std::vector<Point> places;
    bool closed;
};

struct ElementCase {
    const char* name;
    std::string svg;
    std::vector<Lines> expected;
};

void PrintTo(const ElementCase& row, std::ostream* out)
{
    *out << row.name;
}

class Elements : public ::testing::TestWithParam<ElementCase> { };

TEST_P(Elements, BecomePathsOnThePage)
{
    const ElementCase& row = GetParam();
    const Drawing drawing = ReadDrawing(row.svg);
    ASSERT_EQ(drawing.paths.size(), row.expected.size());
    for (size_t p = 0; p < row.expected.size(); ++p) {
        const paths::Path& path = drawing.paths[p];
        const Lines& expected = row.expected[p];
        EXPECT_EQ(path.closed, expected.closed) << p;
        ASSERT_EQ(path.segments.size() + 1, expected.places.size()) << p;
        EXPECT_NEAR(path.start.x, expected.places[0].x, 1e-9) << p;
        EXPECT_NEAR(path.start.y, expected.places[0].y, 1e-9) << p;
        for (size_t s = 0; s < path.segments.size(); ++s) {
            EXPECT_EQ(path.segments[s].kind, Kind::Line) << p << " " << s;
            EXPECT_NEAR(path.segments[s].end.x, expected.places[s + 1].x, 1e-9) << p << " " << s;
            EXPECT_NEAR(path.segments[s].end.y, expected.places[s + 1].y, 1e-9) << p << " " << s;
        }
    }
}

const std::string kStroke = " stroke=\"red\" fill=\"none\"";

INSTANTIATE_TEST_SUITE_P(KindsAndTransforms, Elements,
    ::testing::Values(ElementCase {"path_of_lines_closed_and_open",
                          Svg("<path d=\"M0 0 L10 0 l0 5 H2 Z m1 1 v3\"" + kStroke + "/>"),
                          {{{{0, 0}, {10, 0}, {10, 5}, {2, 5}}, true}, {{{1, 1}, {1, 4}}, false}}},
        ElementCase {"rect", Svg("<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"" + kStroke + "/>"),
            {{{{1, 2}, {4, 2}, {4, 6}, {1, 6}}, true}}},
        ElementCase {"line", Svg("<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"" + kStroke + "/>"),
            {{{{1, 2}, {3, 4}}, false}}},
        ElementCase {"polyline_is_open", Svg("<polyline points=\"0,0 5,5 10,0\"" + kStroke + "/>"),
            {{{{0, 0}, {5, 5}, {10, 0}}, false}}},
        ElementCase {"polygon_is_closed", Svg("<polygon points=\"0,0 5,5 10,0\"" + kStroke + "/>"),
            {{{{0, 0}, {5, 5}, {10, 0}}, true}}},
        ElementCase {"translate_and_scale",
            Svg("<line x1=\"1\" y1=\"1\" x2=\"2\" y2=\"3\" transform=\"translate(10 20) "
                "scale(2)\"" +
                kStroke + "/>"),
            {{{{12, 22}, {14, 26}}, false}}},
        ElementCase {"rotate_about_a_point",
            Svg("<line x1=\"2\" y1=\"1\" x2=\"3\" y2=\"1\" transform=\"rotate(90 1 1)\"" + kStroke +
                "/>"),
            {{{{1, 2}, {1, 3}}, false}}},
        ElementCase {"skew",
            Svg("<line x1=\"0\" y1=\"2\" x2=\"1\" y2=\"2\" transform=\"skewX(45)\"" + kStroke +
                "/>"),
            {{{{2, 2}, {3, 2}}, false}}},
        ElementCase {"matrix",
            Svg("<line x1=\"1\" y1=\"0\" x2=\"0\" y2=\"1\" transform=\"matrix(0 1 -1 0 5 6)\"" +
                kStroke + "/>"),
            {{{{5, 7}, {4, 6}}, false}}},
        ElementCase {"nested_groups_apply_inner_first",
            Svg("<g transform=\"translate(100 0)\"><g transform=\"scale(3)\"><a><line x1=\"1\" "
                "y1=\"1\" x2=\"2\" y2=\"1\"" +
                kStroke + "/></a></g></g>"),
            {{{{103, 3}, {106, 3}}, false}}},
        ElementCase {"view_box_stretched_without_aspect",
            Svg("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\"" + kStroke + "/>",
                " viewBox=\"0 0 10 10\" width=\"200\" height=\"100\" preserveAspectRatio=\"none\""),
            {{{{0, 0}, {200, 100}}, false}}},
        ElementCase {"nested_svg_places_its_view_box",
            Svg("<svg x=\"50\" y=\"0\" width=\"20\" height=\"20\" viewBox=\"0 0 2 2\"><line "
                "x1=\"0\" y1=\"0\" x2=\"2\" y2=\"1\"" +
                kStroke + "/></svg>"),
            {{{{50, 0}, {70, 10}}, false}}},
        ElementCase {"not_drawn_in_defs_nor_hidden_nor_without_paint",
            Svg("<defs><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"" + kStroke +
                "/></defs><g display=\"none\"><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"" + kStroke +
                " display=\"inline\"/></g><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" "
                "stroke=\"none\" fill=\"none\"/><rect width=\"5\"" +
                kStroke + "/><rect width=\"-5\" height=\"5\"" + kStroke + "/>"),
            {}},
        ElementCase {"a_filled_shape_is_its_closed_outline",
            Svg("<polyline points=\"0,0 5,5 10,0\" fill=\"blue\"/>"),
            {{{{0, 0}, {5, 5}, {10, 0}}, true}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SvgCurves, ArcsCirclesEllipsesAndBezierCurvesLieOnTheirShapes)
{
    const Drawing drawing = ReadDrawing(
        Svg("<circle cx=\"10\" cy=\"20\" r=\"5\" stroke=\"red\"/>"
            "<ellipse cx=\"10\" cy=\"20\" rx=\"5\" ry=\"5\" stroke=\"red\"/>"
            "<rect x=\"5\" y=\"15\" width=\"10\" height=\"10\" rx=\"5\" stroke=\"red\"/>"
            "<path d=\"M5 20 A5 5 0 0 1 15 20 Q15 25 10 25 T5 20\" stroke=\"red\"/>"));
    ASSERT_EQ(drawing.paths.size(), 4u);
    for (size_t p = 0; p < drawing.paths.size(); ++p) {
        const paths::Path& path = drawing.paths[p];
        EXPECT_NEAR(std::hypot(path.start.x - 10, path.start.y - 20), 5, 1e-9) << p;
        Point from = path.start;
        for (const paths::Segment& segment : path.segments) {
            EXPECT_NEAR(std::hypot(segment.end.x - 10, segment.end.y - 20), 5, 1e-9) << p;
            // A circle's arc as a cubic curve keeps its middle within a thousandth of it.
            const double mx =
                (from.x + 3 * segment.control1.x + 3 * segment.control2.x + segment.end.x) / 8;
            const double my =
                (from.y + 3 * segment.control1.y + 3 * segment.control2.y + segment.end.y) / 8;
            if (p < 3 && segment.kind == Kind::Cubic) {
                EXPECT_NEAR(std::hypot(mx - 10, my - 20), 5, 5e-3) << p;
            }
            from = segment.end;
        }
    }
    EXPECT_EQ(drawing.paths[0].segments[0].kind, Kind::Cubic);
    // The quadratic curves end where they are told: (10, 25), then back at (5, 20).
    const auto& last = drawing.paths[3].segments;
    EXPECT_NEAR(last[last.size() - 2].end.y, 25, 1e-9);
    EXPECT_NEAR(last.back().end.x, 5, 1e-9);
}

struct ColourCase {
    const char* name;
    std::string elements;
    Colour expected;
};

void PrintTo(const ColourCase& row, std::ostream* out)
{
    *out << row.name;
}

class Colours : public ::testing::TestWithParam<ColourCase> { };

TEST_P(Colours, AreTheStrokeOrElseTheFill)
{
    const ColourCase& row = GetParam();
    const Drawing drawing = ReadDrawing(Svg(row.elements));
    ASSERT_EQ(drawing.paths.size(), 1u);
    EXPECT_EQ(drawing.paths[0].colour, row.expected);
}

const std::string kLine = "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" ";

INSTANTIATE_TEST_SUITE_P(Paints, Colours,
    ::testing::Values(ColourCase {"stroke", kLine + "stroke=\"#102030\"/>", {16, 32, 48}},
        ColourCase {"stroke_over_fill", kLine + "stroke=\"lime\" fill=\"red\"/>", {0, 255, 0}},
        ColourCase {"fill_alone", kLine + "fill=\"rgb(0,0,255)\"/>", {0, 0, 255}},
        ColourCase {"black_by_default_drawn_white", kLine + "/>", {255, 255, 255}},
        ColourCase {"inherited_from_the_group",
            "<g stroke=\"yellow\" fill=\"none\">" + kLine + "/></g>", {255, 255, 0}},
        ColourCase {
            "style_attribute", kLine + "style=\"stroke:#ff8000;fill:none\"/>", {255, 128, 0}},
        ColourCase {"current_colour",
            "<g color=\"teal\">" + kLine + "stroke=\"currentColor\"/></g>", {0, 128, 128}},
        ColourCase {"gradient_falls_back_to_its_colour", kLine + "fill=\"url(#g) #00ff80\"/>",
            {0, 255, 128}},
        ColourCase {"gradient_without_one_white", kLine + "stroke=\"url(#g)\"/>", {255, 255, 255}},
        ColourCase {"visible_inside_hidden",
            "<g visibility=\"hidden\">" + kLine + "stroke=\"blue\" fill=\"none\"/>" + kLine +
                "stroke=\"red\" visibility=\"visible\"/></g>",
            {255, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SvgLeftOut, IsCountedByKindAndToldOnce)
{
    const Drawing drawing = ReadDrawing(
        Svg("<text>a</text><image width=\"1\" height=\"1\"/><g><text>b<tspan>c</tspan></text></g>"
            "<defs><linearGradient id=\"g\"/><radialGradient id=\"r\"/><filter id=\"f\"/></defs>" +
            kLine + "stroke=\"red\"/>"));
    EXPECT_EQ(drawing.paths.size(), 1u);
    EXPECT_EQ(LeftOutNote(drawing), "left out: 2 text elements, 1 image, 2 gradients, 1 filter");
    EXPECT_EQ(LeftOutNote(ReadDrawing(Svg(kLine + "stroke=\"red\"/>"))), "");
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string message;
};

class NotDrawings : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(NotDrawings, AreRefusedSayingWhy)
{
    try {
        ReadDrawing(GetParam().text);
        FAIL() << "read";
    } catch (const NotADrawing& refusal) {
        EXPECT_EQ(
            std::string(refusal.what()).substr(0, GetParam().message.size()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NotDrawings,
    ::testing::Values(RefusalCase {"empty", "", "it is not an SVG drawing: it is not XML"},
        RefusalCase {"not_xml", "\n<svg", "it is not an SVG drawing: line 2: "},
        RefusalCase {"other_root", "<html xmlns=\"http://www.w3.org/2000/svg\"/>",
            "it is not an SVG drawing: its root element is not <svg> of the SVG namespace"},
        RefusalCase {"svg_outside_its_namespace", "<svg/>",
            "it is not an SVG drawing: its root element is not <svg> of the SVG namespace"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbivane::svg
