/*
 * Turns the text of an SVG file into laser paths and a tally of the elements dropped. ReadDrawing
 * parses the text with libxml2 and checks the root, then LookOver counts and prunes the tree in
 * place before PathsOfDocument walks what remains, so these two steps cannot be swapped. The tally
 * starts as one zero entry per name and keeps that order through to LeftOutNote.
 */
#include "svg/svg_drawing.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "svg/svg_traversal.h"

namespace orbivane::svg {

namespace {

constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";

struct LeftOutKind {
    const char* element;
    LeftOut told;
};

// Elements a laser frame has no place for, in the order the note tells them; two elements
// may share a name.
constexpr std::array<LeftOutKind, 11> kLeftOutKinds {{
    {"text", {"text element", "text elements", 0}},
    {"image", {"image", "images", 0}},
    {"linearGradient", {"gradient", "gradients", 0}},
    {"radialGradient", {"gradient", "gradients", 0}},
    {"filter", {"filter", "filters", 0}},
    {"pattern", {"pattern", "patterns", 0}},
    {"mask", {"mask", "masks", 0}},
    {"clipPath", {"clip path", "clip paths", 0}},
    {"marker", {"marker", "markers", 0}},
    {"use", {"use element", "use elements", 0}},
    {"style", {"style sheet", "style sheets", 0}},
}};

// The attributes a shape cannot be drawn without.
struct Needs {
    const char* element;
    std::array<const char*, 2> attributes;
};

// Each attribute named must be present; nullptr fills the second place where one is enough.
// Elements not listed here, such as line, are kept whatever they lack.
constexpr std::array<Needs, 6> kNeeds {{
    {"path", {"d", nullptr}},
    {"rect", {"width", "height"}},
    {"circle", {"r", nullptr}},
    {"ellipse", {"rx", "ry"}},
    {"polyline", {"points", nullptr}},
    {"polygon", {"points", nullptr}},
}};

struct FreeDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// A node without a namespace has a null ns, so that is tested before href is read. Elements of
// foreign namespaces fail here, and LookOver then neither counts them nor goes into them.
bool IsSvgElement(const xmlNode* node)
{
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
        std::strcmp(reinterpret_cast<const char*>(node->ns->href), kSvgNamespace) == 0;
}

bool Named(const xmlNode* node, const char* name)
{
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The plural is the key that joins kinds: linearGradient and radialGradient both raise the one
// "gradients" entry. An element without an entry in counts goes uncounted, so counts has to come
// from EmptyCounts.
void CountLeftOut(const xmlNode* node, std::vector<LeftOut>& counts)
{
    for (const LeftOutKind& kind : kLeftOutKinds) {
        if (!Named(node, kind.element))
            continue;
        for (LeftOut& counted : counts)
            if (counted.plural == kind.told.plural) {
                ++counted.count;
                return;
            }
    }
}

// Tests presence, not value: a rect with a width of 0 and a height passes, one with a width alone
// does not.
bool LacksWhatItNeeds(const xmlNode* node)
{
    for (const Needs& needs : kNeeds) {
        if (!Named(node, needs.element))
            continue;
        for (const char* attribute : needs.attributes)
            if (attribute != nullptr &&
                xmlHasProp(node, reinterpret_cast<const xmlChar*>(attribute)) == nullptr)
                return true;
    }
    return false;
}

// Counts what is left out, and takes away the shapes that lack what they need, which are
// not drawn: the walk over the drawing takes every shape to have them.
void LookOver(xmlNode* parent, std::vector<LeftOut>& counts)
{
    xmlNode* node = parent->children;
    while (node != nullptr) {
        // Taken before the node may be freed below, after which its next pointer could not be
        // read.
        xmlNode* next = node->next;
        if (IsSvgElement(node)) {
            CountLeftOut(node, counts);
            if (LacksWhatItNeeds(node)) {
                // xmlFreeNode does not detach the node, so without the unlinking the parent and
                // siblings would still point at freed memory. The node's children are freed with
                // it, uncounted.
                xmlUnlinkNode(node);
                xmlFreeNode(node);
            } else {
                // Counted elements are entered too, so an image inside a mask adds to both counts.
                LookOver(node, counts);
            }
        }
        node = next;
    }
}

// Merges only neighbours of the same plural, so kinds that share a name must stand next to each
// other in kLeftOutKinds; its 11 rows give 10 entries.
std::vector<LeftOut> EmptyCounts()
{
    std::vector<LeftOut> counts;
    for (const LeftOutKind& kind : kLeftOutKinds)
        if (counts.empty() || counts.back().plural != kind.told.plural)
            counts.push_back(kind.told);
    return counts;
}

std::string ParseError()
{
    const xmlError* error = xmlGetLastError();
    if (error == nullptr || error->message == nullptr)
        return "it is not an SVG drawing: it is not XML";
    std::string message = error->message;
    // The parser's messages end in a line break, which would split the sentence shown to the user.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return "it is not an SVG drawing: line " + std::to_string(error->line) + ": " + message;
}

}  // namespace

Drawing ReadDrawing(std::string_view text)
{
    // xmlReadMemory takes the length as an int, so a longer text would not survive the cast below.
    if (text.size() > static_cast<size_t>(INT_MAX))
        throw NotADrawing("it is too large for a drawing");
    // No network, no external entities, no messages of the parser's own on the terminal.
    xmlResetLastError();
    // Owns the whole tree, root included, and frees it on the throws below as well. The names in
    // leftOut view string literals, so they outlive it.
    const std::unique_ptr<xmlDoc, FreeDocument> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document)
        throw NotADrawing(ParseError());
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr || !IsSvgElement(root) || !Named(root, "svg"))
        throw NotADrawing(
            "it is not an SVG drawing: its root element is not <svg> of the SVG namespace");
    Drawing drawing;
    std::vector<LeftOut> counts = EmptyCounts();
    LookOver(root, counts);
    drawing.paths = PathsOfDocument(root);
    // Keeps the kinds that were met, in table order; a drawing with none gets an empty list and so
    // an empty note.
    for (const LeftOut& counted : counts)
        if (counted.count > 0)
            drawing.leftOut.push_back(counted);
    return drawing;
}

Drawing ReadDrawingFile(InputFile& file)
{
    // An empty file skips the read and is left to ReadDrawing to judge.
    std::string text(static_cast<size_t>(file.Size()), '\0');
    if (!text.empty()) {
        const InputFile::Run run = file.RunAt(1, text.size());
        std::memcpy(text.data(), run.data, text.size());
    }
    return ReadDrawing(text);
}

std::string LeftOutNote(const Drawing& drawing)
{
    std::string note;
    // The first entry brings the heading, later ones a comma: one linear and one radial gradient
    // give "left out: 2 gradients".
    for (const LeftOut& left : drawing.leftOut)
        note += (note.empty() ? "left out: " : ", ") + std::to_string(left.count) + " " +
            std::string(left.count == 1 ? left.singular : left.plural);
    return note;
}

}  // namespace orbivane::svg
