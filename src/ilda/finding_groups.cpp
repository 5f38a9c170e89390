/*
 * Folds findings that differ only in their frame or palette into groups, and words each group as
 * one line of text. Add does the merging as findings come in, keeping the first finding whole
 * beside running totals, so the text can be built at any time from the groups alone. It relies on
 * findings arriving in file order, since the first and latest places become the ends of the
 * printed span.
 */
#include "ilda/finding_groups.h"

#include <algorithm>

namespace orbivane {

namespace {

using Group = FindingGroups::Group;

std::string Number(int64_t value)
{
    return std::to_string(value);
}

// The frame or palette a finding is about; 0 for the file.
int64_t PlaceOf(const Finding& finding)
{
    // Frames and palettes count from 1, so 0 in both fields can only mean the file.
    return finding.frame != 0 ? finding.frame : finding.palette;
}

bool SameSubject(const Finding& a, const Finding& b)
{
    // The last test keeps findings about the file apart even under one rule, so each stays a group
    // of one and is told in its own words.
    return a.rule == b.rule && (a.frame != 0) == (b.frame != 0) &&
        (a.palette != 0) == (b.palette != 0) && PlaceOf(a) != 0;
}

std::string Span(int64_t lowest, int64_t highest)
{
    return lowest == highest ? Number(lowest) : Number(lowest) + " to " + Number(highest);
}

// What the frames or palettes of a group have in common, told of all of them.
std::string GroupText(const Group& group)
{
    const Finding& first = group.first;
    switch (first.rule) {
    case Rule::kSignature:
        return "their headers lack the \"ILDA\" signature";
    case Rule::kLastPointMissing:
        return "their last points lack the last-point bit (128)";
    case Rule::kLastPointEarly:
        return "points before the last have the last-point bit (128), " + Number(group.count) +
            " in all";
    case Rule::kColourPastPalette:
        return "colour indices are past the palette in effect, " + Number(group.count) +
            " in all";
    case Rule::kTooManyPoints:
        return "they have " + Span(group.lowest, group.highest) +
            " points, more than the 32000 the tool reads";
    case Rule::kPointCountTooLarge:
        return "their point counts of " + Span(group.lowest, group.highest) +
            " are 32768 or more, which the tool does not read";
    case Rule::kReservedBytes:
        return "their header bytes 4 to 6 are not 0";
    case Rule::kLastHeaderByte:
        return "their last header byte (31) is not 0";
    case Rule::kNameBytes:
        return "their names or companies hold " + Number(group.count) +
            " bytes that are neither printable ASCII nor 0";
    case Rule::kPaletteTooSmall:
        return "they have 1 colour, fewer than 2";
    case Rule::kPaletteTooLarge:
        return "they have " + Span(group.lowest, group.highest) +
            " colours, more than the 256 a palette can hold";
    case Rule::kPaletteTotal:
        return "their frame-total bytes are not 0 (they give " +
            Span(group.lowest, group.highest) + ")";
    case Rule::kFrameNumber:
        return "their frame numbers do not count 0, 1, 2, ... (frame " + Number(first.frame) +
            " has " + Number(first.value) + ", not " + Number(first.frame - 1) + ")";
    // The frame counter starts at 1 and the expected numbers at 0, so frame 3 should have number
    // 2.
    case Rule::kColourTable:
        return "their colours come from colour tables (format 3) before them, sections outside "
               "the format's codes 0, 1, 2, 4 and 5, which most players refuse";
    case Rule::kFrameTotal:
        // Here count holds the frames in the file, not something to add up: for three findings in
        // a file of 3 frames, group.count would be 9, so the first finding's count is used.
        return "the headers give " +
            (group.lowest == group.highest ? "a frame total of " + Number(group.lowest)
                                           : "frame totals of " + Span(group.lowest, group.highest)) +
            ", but the file holds " + Number(first.count) + " frames";
    default:
        return first.what;  // told of the file, once
    }
}

std::string PlaceText(const Group& group)
{
    const bool frames = group.first.frame != 0;
    const std::string noun = frames ? "frame" : "palette";
    const int64_t first = PlaceOf(group.first);
    if (first == 0)
        return "";
    if (group.members == 1)
        return noun + " " + Number(first) + ": ";
    std::string place = noun + "s " + Number(first) + " to " + Number(group.last);
    // The span alone would suggest an unbroken run. Findings in frames 2, 5 and 9 give 3 members
    // against a span of 8, hence "frames 2 to 9 (3 frames)".
    if (group.members != group.last - first + 1)
        place += " (" + Number(group.members) + " " + noun + "s)";
    return place + ": ";
}

const char* KindText(Kind kind)
{
    return kind == Kind::kError ? " (error)" : " (warning)";
}

}  // namespace

void FindingGroups::Add(const Finding& finding)
{
    const auto same = std::find_if(groups_.begin(), groups_.end(),
        [&](const Group& group) { return SameSubject(group.first, finding); });
    if (same == groups_.end()) {
        // Lowest and highest both start at the finding's own value; starting from 0 would hold the
        // lowest at 0 for positive values.
        groups_.push_back(
            Group {finding, PlaceOf(finding), 1, finding.count, finding.value, finding.value});
        return;
    }
    same->last = PlaceOf(finding);
    ++same->members;
    same->count += finding.count;
    same->lowest = std::min(same->lowest, finding.value);
    same->highest = std::max(same->highest, finding.value);
}

std::vector<std::string> FindingGroups::Lines() const
{
    std::vector<std::string> lines;
    // A group of one keeps the finding's own text, as GroupText speaks in the plural.
    for (const Group& group : groups_)
        lines.push_back(PlaceText(group) +
            (group.members == 1 ? group.first.what : GroupText(group)) +
            KindText(KindOf(group.first.rule)));
    return lines;
}

int FindingGroups::RulesBroken() const
{
    // One rule can have two groups, one of frames and one of palettes, as with the reserved bytes:
    // two lines, but one broken rule.
    std::vector<Rule> rules;
    for (const Group& group : groups_) {
        if (std::find(rules.begin(), rules.end(), group.first.rule) == rules.end())
            rules.push_back(group.first.rule);
    }
    return static_cast<int>(rules.size());
}

}  // namespace orbivane
