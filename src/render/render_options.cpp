/*
 * Turns the words of the command line into one RenderOptions, or throws std::invalid_argument,
 * which main prints before it ends with the status for bad arguments. A mode word (--check, --fix
 * or --list-lasers) anywhere on the line sends the whole list to a small parser of its own.
 * Otherwise the words are walked from left to right: values are checked one by one and stored in
 * the settings, while FrameOptions notes which kinds of option were given. Whether the options fit
 * together is judged only after the walk, because they may come in any order. The help text takes
 * its ranges and defaults from named constants, so that a changed limit shows there too.
 */
#include "render/render_options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "commands/drawing_load.h"
#include "render/drawing_options.h"
#include "text/font_folder.h"

namespace orbivane {

std::string RenderUsage()
{
    // Returns a std::string, which lets the + signs below join it to the literals on either side.
    // Neighbouring literals with no + are joined by the compiler first; a + between two bare
    // literals would not compile.
    const auto number = [](int value) { return std::to_string(value); };
    return "Usage: orbivane-render [--direction DIRECTION] [--source last|sequence]\n"
           "                       [--frame N | --from A --to B] [--pivot space|picture]\n"
           "                       [--frames N] [--revolutions R] [--full-resolution] [--fit]\n"
           "                       [--size PIXELS] [--fps N] INPUT.ild OUTPUT.ild|OUTPUT.gif\n"
           "       orbivane-render [the same options] [--pps N] [--service ID] [--loop]\n"
           "                       --send HOST[:PORT] INPUT.ild\n"
           "       orbivane-render --list-lasers [HOST[:PORT]...]\n"
           "       orbivane-render --check FILE.ild...\n"
           "       orbivane-render --fix INPUT.ild OUTPUT.ild\n"
           "       orbivane-render [drawing options] --points INPUT.svg OUTPUT.ild\n"
           "\n"
           "Turns one frame of INPUT.ild, or its sequence, and writes the turning animation\n"
           "to OUTPUT.ild, byte for byte as the window's Save does, or to OUTPUT.gif as an\n"
           "animated picture of the same frames.\n"
           "\n"
           "  --direction   right (default), left, down, up, clockwise or anticlockwise\n"
           "  --source      last (one frame, default) or sequence (every input frame)\n"
           "  --frame       the frame that --source last turns, from 1 (default: the last)\n"
           "  --from, --to  the frames that --source sequence turns, from 1 (default: all);\n"
           "                the others are written unturned\n"
           "  --pivot       space (the centre of space, default) or picture (the centre of\n"
           "                the box around the points turned)\n"
           "  --frames      frames of a last-frame animation: " +
        number(kFewestFrames) + " to " + number(kMostFrames) + " in steps of " +
        number(kFrameStep) + " (" + number(kDefaultFrames) +
        ")\n"
        "  --revolutions full turns: " +
        number(kFewestRevolutions) + " to " + number(kMostRevolutions) + " (" +
        number(kDefaultRevolutions) +
        ")\n"
        "  --full-resolution\n"
        "                write 16-bit coordinates turned in 3D (off: 8-bit, flat)\n"
        "  --fit         scale every frame about the pivot by the one factor at which the\n"
        "                turn holds no point at an edge (off: points past an edge are\n"
        "                held there and blanked)\n"
        "  --size        side of an animated GIF in pixels: " +
        number(kSmallestPicture) + " to " + number(kLargestPicture) + " (" +
        number(kDefaultPictureSize) +
        ")\n"
        "  --fps         images per second of an animated GIF or of --send: " +
        number(kSlowestPictureRate) + " to " + number(kFastestPictureRate) + " (" +
        number(kDefaultPictureRate) +
        ")\n"
        "  --send        play the animation on the laser at HOST (port " +
        number(idn::kPort) +
        " unless given)\n"
        "                instead of writing OUTPUT, at --fps frames per second\n"
        "  --pps         points per second the laser draws: " +
        number(kSlowestScanRate) + " to " + number(kFastestScanRate) + " (" +
        number(kDefaultScanRate) +
        ")\n"
        "  --service     the unit's laser projector service, 1 to 255 (default: its own)\n"
        "  --loop        play the animation again and again until stopped\n"
        "  --list-lasers list the laser units that answer on the local networks, or at\n"
        "                the addresses given, one line a unit\n"
        "  --help        show this text\n"
        "\n"
        "An SVG drawing, INPUT.svg, may stand wherever INPUT.ild does: it becomes one\n"
        "frame of laser points, with lengths in thousandths of the width of the drawing\n"
        "space:\n" +
        DrawingOptionsUsage() +
        "--points writes that frame alone, unturned, as an ILDA file.\n"
        "\n"
        "A text may stand in place of INPUT wherever it does, --points among them: it\n"
        "becomes one frame as a drawing does, with the same options.\n"
        "  --text        the text; a line break starts a new line, each line centred\n"
        "  --font        the stroke font it is drawn in, by name: one of the .jhf files in\n"
        "                " +
        std::string(text::kSystemFontFolder) + ", or in HERSHEY_FONTS_DIR (" + kDefaultFont +
        ")\n"
        "  --colour      its colour, RRGGBB (ffffff: white)\n"
        "\n"
        "--check reads each FILE.ild and tells whether it keeps the rules of the ILDA format,\n"
        "one line per finding, each an error or a warning; it writes nothing. Exit status 0:\n"
        "every file conforms; 1: a file has a finding or cannot be read; 2: bad arguments.\n"
        "\n"
        "--fix writes a copy of INPUT.ild that keeps those rules, with the same frames,\n"
        "palettes and points, and tells what it mended, one line per kind. Exit status 0:\n"
        "OUTPUT.ild was written; 1: INPUT.ild cannot be read or OUTPUT.ild not written; 2: bad\n"
        "arguments.\n"
        "\n"
        "Every option, the exit codes and the files written are told in docs/batch.md, beside\n"
        "the tool's sources.\n";
}

namespace {

// Reads a decimal int and leaves the range to the caller. A minus sign is accepted, so "-3" comes
// back as -3; a plus sign or a leading space is refused.
int ParseNumber(const std::string& option, const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. The error covers an empty text, one without digits, and a number too
    // large for an int; the end pointer covers text left over, as in "12x", where reading 12
    // succeeds but stops before the x.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

// The place of a name in kDirectionNames is its Direction value: "down" is found at 2, which is
// kDown. The array and the enum must therefore keep the same order. The comparison is exact, so
// capitals are refused.
uint8_t ParseDirection(const std::string& text)
{
    for (uint8_t i = 0; i < kDirectionNames.size(); ++i)
        if (text == kDirectionNames[i])
            return i;
    throw std::invalid_argument(
        "--direction is right, left, down, up, clockwise or anticlockwise, not \"" + text + "\"");
}

// CheckFrameOptions later holds this choice against the frame options: --frame needs kLastFrame,
// --from and --to need kSequence.
uint8_t ParseSource(const std::string& text)
{
    if (text == "last")
        return kLastFrame;
    if (text == "sequence")
        return kSequence;
    throw std::invalid_argument("--source is last or sequence, not \"" + text + "\"");
}

uint8_t ParsePivot(const std::string& text)
{
    if (text == "space")
        return kAboutSpace;
    if (text == "picture")
        return kAboutPicture;
    throw std::invalid_argument("--pivot is space or picture, not \"" + text + "\"");
}

// A frame number: 1 or more; past the file's frames is the load's to tell.
int32_t ParseFrameNumber(const std::string& option, const std::string& text)
{
    const int frame = ParseNumber(option, text);
    // Zero and negative numbers pass ParseNumber and are stopped here.
    if (frame < kFirstFrame)
        throw std::invalid_argument(option + " is a frame number from 1, not " + text);
    return frame;
}

// The count is checked as an int and narrowed only afterwards. Narrowed first, 65546 would turn
// into 10 and be judged as that. The other parsers that return a smaller type keep the same order.
int16_t ParseFrames(const std::string& text)
{
    const int frames = ParseNumber("--frames", text);
    if (!IsFrameCount(frames))
        throw std::invalid_argument("--frames is " + std::to_string(kFewestFrames) + " to " +
            std::to_string(kMostFrames) + " in steps of " + std::to_string(kFrameStep) + ", not " +
            text);
    return static_cast<int16_t>(frames);
}

// A number outside the range is refused, not pulled to the nearest limit. Narrowed before the
// check, 257 would become 1.
uint8_t ParseRevolutions(const std::string& text)
{
    const int revolutions = ParseNumber("--revolutions", text);
    if (!IsRevolutions(revolutions))
        throw std::invalid_argument("--revolutions is " + std::to_string(kFewestRevolutions) +
            " to " + std::to_string(kMostRevolutions) + ", not " + text);
    return static_cast<uint8_t>(revolutions);
}

int16_t ParseSize(const std::string& text)
{
    const int pixels = ParseNumber("--size", text);
    if (!IsPictureSize(pixels))
        throw std::invalid_argument("--size is " + std::to_string(kSmallestPicture) + " to " +
            std::to_string(kLargestPicture) + ", not " + text);
    return static_cast<int16_t>(pixels);
}

// One rate serves both the animated GIF and --send, so SetOption does not mark --fps as a laser
// option, and it may stand without --send.
uint8_t ParseRate(const std::string& text)
{
    const int rate = ParseNumber("--fps", text);
    if (!IsPictureRate(rate))
        throw std::invalid_argument("--fps is " + std::to_string(kSlowestPictureRate) + " to " +
            std::to_string(kFastestPictureRate) + ", not " + text);
    return static_cast<uint8_t>(rate);
}

int32_t ParseScanRate(const std::string& text)
{
    const int rate = ParseNumber("--pps", text);
    if (!IsScanRate(rate))
        throw std::invalid_argument("--pps is " + std::to_string(kSlowestScanRate) + " to " +
            std::to_string(kFastestScanRate) + ", not " + text);
    return rate;
}

// 0 is refused because serviceId uses it for the unit's default service; leaving the option out is
// the way to ask for that.
uint8_t ParseService(const std::string& text)
{
    const int service = ParseNumber("--service", text);
    if (service < 1 || service > 255)
        throw std::invalid_argument("--service is 1 to 255, not " + text);
    return static_cast<uint8_t>(service);
}

// Which of the frame and laser options the command line gave, to check that they fit.
struct FrameOptions {
    // Settings alone cannot tell an option that was left out from one given with its default
    // value, so these flags record what was typed.
    bool frame = false;
    // Set by --from or --to; one of them is enough.
    bool range = false;
    bool laser = false;  // --pps, --service or --loop, which need --send
    bool drawing = false;  // an option of how a drawing becomes points
    bool textLook = false;  // --font or --colour, which need --text
    // Set along with frame, range and laser, not in place of them. The options of a drawing,
    // --text, --font, --colour and --points itself leave it unset, which is how
    // CheckDrawingOptions lets them stand beside --points.
    bool other = false;  // any option but those, which --points does not take
};

// Six hexadecimal digits, with a "#" before them or not.
paths::Colour ParseColour(const std::string& text)
{
    // Takes off one "#" at most; a second one stays and fails as a digit below.
    const std::string digits = text.starts_with('#') ? text.substr(1) : text;
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The length is tested as well as the digits, since "fff" is a valid hexadecimal number but
    // not a colour here. Six digits also keep the value within 24 bits. A "0x" prefix is not
    // understood: reading stops at the x.
    if (digits.size() != 6 || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument(
            "--colour is six hexadecimal digits, RRGGBB, not \"" + text + "\"");
    // Each cast keeps the lowest eight bits of the shifted value. For ff8000 the shift by 16
    // leaves ff, the shift by 8 leaves ff80, of which 80 is kept, and the value itself gives 00.
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value)};
}

// The text in place of INPUT and how it is drawn; false for another option.
bool SetTextOption(RenderOptions& options, FrameOptions& given, const std::string& option,
    const std::string& value)
{
    TextInput& text = options.settings.Text;
    if (option == "--text") {
        // The flag beside the text says that a text was given, so that an empty one, as from
        // "--text=", still stands in place of INPUT.
        text.text = value;
        options.text = true;
    } else if (option == "--font") {
        // The name is stored as typed; whether there is such a font is not looked up here.
        text.font = value;
        given.textLook = true;
    } else if (option == "--colour") {
        text.colour = ParseColour(value);
        given.textLook = true;
    } else {
        return false;
    }
    return true;
}

// Stores one option with its value; given again, an option such as --frame replaces its earlier
// value. The switches --full-resolution, --fit and --loop come this far only when written with a
// value, as in "--fit=1", because ParseRenderOptions takes the bare words itself; they are refused
// with a message of their own.
void SetOption(RenderOptions& options, FrameOptions& given, const std::string& option,
    const std::string& value)
{
    // The options of a drawing and of a text are tried first and return early, before given.other
    // is set. Moved below that line, they would be refused together with --points.
    if (SetDrawingOption(options.settings.DrawingOptions, option, value)) {
        given.drawing = true;
        return;
    }
    if (SetTextOption(options, given, option, value))
        return;
    // Set before the name is known to be valid; that does no harm, as an unknown name throws at
    // the end of the chain and nothing is returned.
    given.other = true;
    if (option == "--frame") {
        options.settings.Frame = ParseFrameNumber(option, value);
        given.frame = true;
    } else if (option == "--from" || option == "--to") {
        (option == "--from" ? options.settings.From : options.settings.To) =
            ParseFrameNumber(option, value);
        given.range = true;
    } else if (option == "--pivot")
        options.settings.Pivot = ParsePivot(value);
    else if (option == "--direction")
        options.settings.Direction = ParseDirection(value);
    else if (option == "--source")
        options.settings.SourceMode = ParseSource(value);
    else if (option == "--frames")
        options.settings.FrameCount = ParseFrames(value);
    else if (option == "--revolutions")
        options.settings.Revolutions = ParseRevolutions(value);
    else if (option == "--size")
        options.settings.PictureSize = ParseSize(value);
    else if (option == "--fps")
        options.settings.PictureRate = ParseRate(value);
    else if (option == "--send")
        options.sendTo = idn::ParseEndpoint(value);
    else if (option == "--pps") {
        // Noted apart from the value so that --pps without --send is refused even when it names
        // the default rate.
        options.settings.ScanRate = ParseScanRate(value);
        given.laser = true;
    } else if (option == "--service") {
        options.serviceId = ParseService(value);
        given.laser = true;
    } else if (option == "--full-resolution" || option == "--fit" || option == "--loop")
        throw std::invalid_argument(option + " takes no value");
    else
        throw std::invalid_argument("unknown option " + option);
}

// --check and the files after it, with no option of an export.
RenderOptions ParseCheck(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    for (const std::string& argument : arguments) {
        // Help ends the parsing at once, with the file list perhaps still empty; main looks at
        // help before anything else. A wrong option that stands before --help has already thrown.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        // The mode word may stand anywhere among the files and may be repeated.
        if (argument == "--check")
            continue;
        // A lone "-" has only one character and so counts as a file name, while "-x" and "--fit"
        // are refused.
        if (argument.size() > 1 && argument[0] == '-')
            throw std::invalid_argument("--check takes files alone, not " + argument);
        options.checkPaths.push_back(argument);
    }
    // An empty list must not be returned: main recognises this mode by checkPaths having entries
    // and would go on to an export.
    if (options.checkPaths.empty())
        throw std::invalid_argument("--check needs at least one FILE.ild");
    return options;
}

// --fix, an input and an output, with no option of an export.
RenderOptions ParseFix(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--fix")
            continue;
        if (argument.size() > 1 && argument[0] == '-')
            throw std::invalid_argument("--fix takes two files alone, not " + argument);
        files.push_back(argument);
    }
    // The count is tested before the two places are read. Order alone tells the files apart: the
    // first is the input, the second the output.
    if (files.size() != 2)
        throw std::invalid_argument("--fix needs one INPUT.ild and one OUTPUT.ild");
    options.fix = true;
    options.settings.InputPath = files[0];
    options.outputPath = files[1];
    return options;
}

// --list-lasers and the addresses after it, with no option of an export.
RenderOptions ParseListLasers(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    options.listLasers = true;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--list-lasers")
            continue;
        if (argument.size() > 1 && argument[0] == '-')
            throw std::invalid_argument("--list-lasers takes addresses alone, not " + argument);
        // The list may stay empty, unlike the files of --check; ListLasers then asks the broadcast
        // targets instead.
        options.scanTargets.push_back(idn::ParseEndpoint(argument));
    }
    return options;
}

// Must run after the whole line is read: in "--from 2 --source sequence" the source is still the
// default when --from is met.
void CheckFrameOptions(const Settings& settings, const FrameOptions& given)
{
    if (given.frame && settings.SourceMode != kLastFrame)
        throw std::invalid_argument("--frame goes with --source last; use --from and --to");
    if (given.range && settings.SourceMode != kSequence)
        throw std::invalid_argument("--from and --to go with --source sequence; use --frame");
    // A To of kLastOfFile stands for the end of the file, which is not known yet, so there is
    // nothing to compare. Otherwise --from 5 --to 5 passes as a range of one frame, and --from 9
    // --to 4 is refused.
    if (settings.To != kLastOfFile && settings.From > settings.To)
        throw std::invalid_argument("--from " + std::to_string(settings.From) + " is past --to " +
            std::to_string(settings.To));
}

// The options of a drawing go with one or with a text, and --points with nothing else.
void CheckDrawingOptions(
    const RenderOptions& options, const FrameOptions& given, const std::vector<std::string>& files)
{
    if (given.textLook && !options.text)
        throw std::invalid_argument("--font and --colour go with --text");
    // With a text the only file is the output, hence one here against two for a drawing below.
    if (options.points && options.text && (given.other || options.sendTo || files.size() != 1))
        throw std::invalid_argument(
            "--points --text takes one OUTPUT.ild, and options of a drawing alone");
    // True for a text or when the first file is a drawing. The test for an empty list comes before
    // files[0] is read.
    const bool drawing = options.text || (!files.empty() && IsDrawingPath(files[0]));
    if (options.points && !options.text &&
        (given.other || options.sendTo || files.size() != 2 || !drawing))
        throw std::invalid_argument(
            "--points takes one INPUT.svg and one OUTPUT.ild, and options of a drawing alone");
    // With no files at all this check stays silent, and the count of files in ParseRenderOptions
    // gives the message instead.
    if (given.drawing && !files.empty() && !drawing)
        throw std::invalid_argument(
            "the options of a drawing go with an INPUT.svg, not \"" + files[0] + "\"");
}

// A text stands in place of INPUT: the files are the output alone, or none for --send.
RenderOptions WithTextInput(RenderOptions options, const std::vector<std::string>& files)
{
    // InputPath is left unset here, as OpenInput in main takes the text when options.text is set.
    // With --send there is no output either, so a single file is already one too many.
    if (options.sendTo && !files.empty())
        throw std::invalid_argument("--send --text takes no INPUT and no OUTPUT");
    if (!options.sendTo && files.size() != 1)
        throw std::invalid_argument(
            "--text stands in place of INPUT: give one OUTPUT.ild or OUTPUT.gif");
    if (!options.sendTo)
        options.outputPath = files[0];
    return options;
}

}  // namespace

RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments)
{
    // Compares whole words at any place, the value of another option included. A text that is
    // itself a mode word therefore has to be written in one piece, as "--text=--fix", which is not
    // equal to "--fix".
    const auto given = [&](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    // Only this pair needs a test of its own. Where --list-lasers stands beside --check or --fix,
    // the parser of that mode refuses it as an option it does not take.
    if (given("--check") && given("--fix"))
        throw std::invalid_argument("--check and --fix do not go together");
    if (given("--check"))
        return ParseCheck(arguments);
    if (given("--fix"))
        return ParseFix(arguments);
    if (given("--list-lasers"))
        return ParseListLasers(arguments);
    RenderOptions options;
    FrameOptions frameOptions;
    std::vector<std::string> files;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Stops the walk and skips the checks of how options fit together. A --help that follows
        // an option waiting for its value is not seen here: in "--text --help" it is the text.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        // The switches without a value are handled before the general branch, which would
        // otherwise take the next word, perhaps INPUT, as their value.
        if (argument == "--full-resolution") {
            options.settings.FullResolution = true;
            frameOptions.other = true;
            continue;
        }
        if (argument == "--fit") {
            options.settings.Fit = true;
            frameOptions.other = true;
            continue;
        }
        if (argument == "--loop") {
            options.loop = true;
            frameOptions.laser = true;
            frameOptions.other = true;
            continue;
        }
        if (argument == "--points") {
            // Does not set frameOptions.other, because CheckDrawingOptions refuses --points
            // whenever that flag is set.
            options.points = true;
            continue;
        }
        // Needs two dashes and at least one more character. Other words, a lone "-" or "--" and
        // words with a single dash among them, fall through to the files.
        if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
            // Splits at the first "=", so "--text=a=b" has the value "a=b", and "--text=" has an
            // empty one.
            const auto equals = argument.find('=');
            if (equals != std::string::npos) {
                SetOption(options, frameOptions, argument.substr(0, equals),
                    argument.substr(equals + 1));
                continue;
            }
            if (i + 1 == arguments.size())
                throw std::invalid_argument(argument + " needs a value");
            // The next word is the value whatever it looks like: "--frame -3" reaches
            // ParseFrameNumber and is refused there. The increment also keeps the loop from
            // reading that word again; argument is a reference already bound to the option, so it
            // does not move along.
            SetOption(options, frameOptions, argument, arguments[++i]);
            continue;
        }
        files.push_back(argument);
    }
    // These checks throw or do nothing. They come before the paths are assigned, so a wrong
    // mixture of options is told before a wrong number of files.
    CheckFrameOptions(options.settings, frameOptions);
    CheckDrawingOptions(options, frameOptions, files);
    if (frameOptions.laser && !options.sendTo)
        throw std::invalid_argument("--pps, --service and --loop go with --send");
    // Has to come before the two cases below, which count an INPUT among the files.
    if (options.text)
        return WithTextInput(std::move(options), files);
    if (options.sendTo) {
        if (files.size() != 1)
            throw std::invalid_argument("--send takes one INPUT.ild and no OUTPUT");
        // outputPath stays empty, as the laser takes the place of a file.
        options.settings.InputPath = files[0];
        return options;
    }
    // Reached only without a text and without --send, for a plain export or for --points; for
    // --points CheckDrawingOptions has already made sure of two files.
    if (files.size() != 2)
        throw std::invalid_argument("give one INPUT.ild and one OUTPUT.ild or OUTPUT.gif");
    options.settings.InputPath = files[0];
    options.outputPath = files[1];
    return options;
}

}  // namespace orbivane
