// The library takes more named template arguments than Boost.Parameter's default.
#define BOOST_PARAMETER_MAX_ARITY 15

#include "svg/svg_traversal.h"

#include <array>
#include <optional>
#include <type_traits>

#include <boost/array.hpp>
#include <boost/mpl/set.hpp>
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>

namespace orbivane::svg {

namespace {

namespace tag = svgpp::tag;

// x' = a x + c y + e, y' = b x + d y + f, as SVG writes a matrix (a b c d e f).
using Matrix = std::array<double, 6>;

constexpr Matrix kIdentity {1, 0, 0, 1, 0, 0};

Matrix Times(const Matrix& m, const Matrix& n)
{
    return {m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1], m[0] * n[2] + m[2] * n[3],
        m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4],
        m[1] * n[4] + m[3] * n[5] + m[5]};
}

paths::Point Apply(const Matrix& m, paths::Point p)
{
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

using ColourValue = int;  // 0xRRGGBB, as the library's colour factory makes it

struct Paint {
    enum class Kind { None, Colour, CurrentColour, Server };
    Kind kind = Kind::None;
    ColourValue colour = 0;
};

// The colour a laser draws a value in: black, which it cannot show, as white.
paths::Colour LaserColour(ColourValue value)
{
    if ((value & 0xFFFFFF) == 0)
        return {};
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value)};
}

// What an element passes on to the elements inside it.
struct Style {
    Paint fill {Paint::Kind::Colour, 0};
    Paint stroke;
    ColourValue color = 0;
    bool visible = true;
    // Under an element of display none nothing is drawn, whatever it says itself.
    bool hidden = false;
};

// A subpath of an element as its path data gives it, in the element's own units.
struct Subpath {
    paths::Path path;
    bool open = true;  // still being added to
};

// One element's state; a child begins as a copy of its parent's, with no path of its own.
class Context {
public:
    explicit Context(std::vector<paths::Path>& drawn) : drawn_(&drawn)
    {
        // What 100% stands for in an outermost element without its own size; only the
        // proportions count, as the drawing is fitted into the laser's space.
        lengths_.set_viewport_size(1000, 1000);
    }

    using length_factory_type = svgpp::factory::length::unitless<>;
    const length_factory_type& length_factory() const { return lengths_; }

    void on_exit_element()
    {
        for (Subpath& subpath : subpaths_)
            Draw(subpath.path);
        subpaths_.clear();
    }

    // Transforms, the view box among them.
    void transform_matrix(const boost::array<double, 6>& m)
    {
        matrix_ = Times(matrix_, {m[0], m[1], m[2], m[3], m[4], m[5]});
    }
    void transform_translate(double tx, double ty) { transform_matrix({1, 0, 0, 1, tx, ty}); }
    void transform_scale(double sx, double sy) { transform_matrix({sx, 0, 0, sy, 0, 0}); }
    void set_viewport(double, double, double width, double height)
    {
        lengths_.set_viewport_size(width, height);
    }
    void set_viewbox_size(double width, double height)
    {
        lengths_.set_viewport_size(width, height);
    }
    void disable_rendering() { style_.hidden = true; }

    // Path data, absolute, its arcs and quadratic curves as cubic ones.
    void path_move_to(double x, double y, tag::coordinate::absolute)
    {
        EndSubpath();
        subpaths_.push_back({{{x, y}, {}, false, {}}, true});
    }
    void path_line_to(double x, double y, tag::coordinate::absolute)
    {
        Current().segments.push_back(paths::LineTo({x, y}));
    }
    void path_cubic_bezier_to(
        double x1, double y1, double x2, double y2, double x, double y, tag::coordinate::absolute)
    {
        Current().segments.push_back(paths::CurveTo({x1, y1}, {x2, y2}, {x, y}));
    }
    void path_close_subpath()
    {
        if (subpaths_.empty() || !subpaths_.back().open)
            return;
        subpaths_.back().path.closed = true;
        subpaths_.back().open = false;
    }
    void path_exit() { EndSubpath(); }

    // Colours and visibility.
    void set(tag::attribute::fill, tag::value::none) { style_.fill = {}; }
    void set(tag::attribute::fill, tag::value::currentColor)
    {
        style_.fill = {Paint::Kind::CurrentColour, 0};
    }
    void set(tag::attribute::fill, ColourValue colour)
    {
        style_.fill = {Paint::Kind::Colour, colour};
    }
    template <typename... Values>
    void set(tag::attribute::fill, const Values&... values)
    {
        style_.fill = ServerPaint(values...);
    }
    void set(tag::attribute::stroke, tag::value::none) { style_.stroke = {}; }
    void set(tag::attribute::stroke, tag::value::currentColor)
    {
        style_.stroke = {Paint::Kind::CurrentColour, 0};
    }
    void set(tag::attribute::stroke, ColourValue colour)
    {
        style_.stroke = {Paint::Kind::Colour, colour};
    }
    template <typename... Values>
    void set(tag::attribute::stroke, const Values&... values)
    {
        style_.stroke = ServerPaint(values...);
    }
    void set(tag::attribute::color, ColourValue colour) { style_.color = colour; }
    template <typename Value>
    void set(tag::attribute::display, Value)
    {
        if (std::is_same_v<Value, tag::value::none>)
            style_.hidden = true;
    }
    template <typename Value>
    void set(tag::attribute::visibility, Value)
    {
        style_.visible = std::is_same_v<Value, tag::value::visible>;
    }

private:
    // A paint server (a gradient, a pattern) is left out: the colour after it stands in for
    // it where one is given, else the path is drawn white.
    template <typename... Values>
    static Paint ServerPaint(const Values&... values)
    {
        Paint paint {Paint::Kind::Server, 0xFFFFFF};
        const auto fallback = [&paint](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, ColourValue>)
                paint = {Paint::Kind::Colour, value};
            else if constexpr (std::is_same_v<Value, tag::value::none>)
                paint = {};
            else if constexpr (std::is_same_v<Value, tag::value::currentColor>)
                paint = {Paint::Kind::CurrentColour, 0};
        };
        (fallback(values), ...);
        return paint;
    }

    paths::Path& Current()
    {
        if (subpaths_.empty() || !subpaths_.back().open) {
            // A subpath goes on from where the one before began after it was closed.
            const paths::Point start =
                subpaths_.empty() ? paths::Point {} : subpaths_.back().path.start;
            subpaths_.push_back({{start, {}, false, {}}, true});
        }
        return subpaths_.back().path;
    }

    void EndSubpath()
    {
        if (!subpaths_.empty())
            subpaths_.back().open = false;
    }

    std::optional<ColourValue> ColourOf(const Paint& paint) const
    {
        switch (paint.kind) {
        case Paint::Kind::None:
            return std::nullopt;
        case Paint::Kind::CurrentColour:
            return style_.color;
        case Paint::Kind::Colour:
        case Paint::Kind::Server:
            return paint.colour;
        }
        return std::nullopt;
    }

    // The path on the page, in its stroke colour, or as the outline of its fill.
    void Draw(paths::Path path) const
    {
        if (style_.hidden || !style_.visible || path.segments.empty())
            return;
        const std::optional<ColourValue> stroke = ColourOf(style_.stroke);
        const std::optional<ColourValue> fill = ColourOf(style_.fill);
        if (!stroke && !fill)
            return;
        path.colour = LaserColour(stroke ? *stroke : *fill);
        if (!stroke)
            path.closed = true;
        path.start = Apply(matrix_, path.start);
        for (paths::Segment& segment : path.segments) {
            segment.control1 = Apply(matrix_, segment.control1);
            segment.control2 = Apply(matrix_, segment.control2);
            segment.end = Apply(matrix_, segment.end);
        }
        drawn_->push_back(std::move(path));
    }

    std::vector<paths::Path>* drawn_;
    length_factory_type lengths_;
    Matrix matrix_ = kIdentity;
    Style style_;
    std::vector<Subpath> subpaths_;
};

// Values that cannot be read, elements in the wrong place and shapes of negative size are
// passed over, as a browser passes over them.
struct PassOver {
    using context_type = Context;

    template <typename... Any>
    static bool unknown_element(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool unknown_attribute(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool unexpected_attribute(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool required_attribute_not_found(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool parse_failed(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool unexpected_element(const Context&, const Any&...)
    {
        return true;
    }
    template <typename... Any>
    static bool negative_value(const Context&, const Any&...)
    {
        return true;
    }
};

using DrawnElements = boost::mpl::set<tag::element::svg, tag::element::g, tag::element::a,
    tag::element::path, tag::element::rect, tag::element::circle, tag::element::ellipse,
    tag::element::line, tag::element::polyline, tag::element::polygon>::type;

using ReadAttributes = boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
        svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::fill, tag::attribute::stroke,
        tag::attribute::color, tag::attribute::display, tag::attribute::visibility>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

struct ChildContexts {
    template <typename Parent, typename Element>
    struct apply {
        using type = svgpp::factory::context::on_stack<Context>;
    };
};

using Traversal = svgpp::document_traversal<svgpp::processed_elements<DrawnElements>,
    svgpp::processed_attributes<ReadAttributes>, svgpp::context_factories<ChildContexts>,
    svgpp::error_policy<PassOver>, svgpp::path_policy<svgpp::policy::path::minimal>,
    svgpp::transform_policy<svgpp::policy::transform::matrix>,
    svgpp::basic_shapes_policy<svgpp::policy::basic_shapes::all_to_path>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>,
    svgpp::length_policy<svgpp::policy::length::forward_to_method<Context>>>;

}  // namespace

std::vector<paths::Path> PathsOfDocument(xmlNode* root)
{
    std::vector<paths::Path> drawn;
    Context context(drawn);
    Traversal::load_document(root, context);
    return drawn;
}

}  // namespace orbivane::svg
