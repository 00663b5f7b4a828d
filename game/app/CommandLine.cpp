/*
 * Parses the program's arguments and builds the usage text from one table, OPTIONS, so a row there
 * both accepts an option and documents it. Parse looks for a help request first, then takes the
 * arguments from left to right: it finds each name in the table, settles where the value comes
 * from and lets the row's reader check it and store it in the CommandLine. Rules between options
 * come last, when the order they were given in no longer matters. The first problem ends the parse
 * with Action::Error and a message.
 */
#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace clackway {

namespace {

// Reads an option's value into the command line; returns what is wrong with it, or nothing.
using Reader = std::optional<std::string> (*)(std::string_view name, std::string_view value, CommandLine& line);

// One option: its name, the name of its value in the usage text (empty for a flag), its help, and its reader.
struct Option {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    // A plain function pointer cannot carry data, so the member to fill is a template argument of
    // Flag, Path and Whole.
    Reader read;
};

std::string Refused(std::string_view name, std::string_view value, std::string_view wanted) {
    std::string why(name);
    why.append(": '").append(value).append("' is not ").append(wanted);
    return why;
}

// A flag: present is true.
template <bool CommandLine::*Field>
std::optional<std::string> Flag(std::string_view, std::string_view, CommandLine& line) {
    line.*Field = true;
    return std::nullopt;
}

// A file or folder name, which may not be empty.
template <std::optional<std::string> CommandLine::*Field>
std::optional<std::string> Path(std::string_view name, std::string_view value, CommandLine& line) {
    // An empty name gets this far as "--record=" or as an empty argument after the option.
    if (value.empty()) return std::string(name) + ": the name is empty";
    line.*Field = std::string(value);
    return std::nullopt;
}

// A whole decimal number from MIN to MAX.
template <typename Number, Number CommandLine::*Field, Number MIN, Number MAX>
std::optional<std::string> Whole(std::string_view name, std::string_view value, CommandLine& line) {
    // from_chars skips no leading space or plus sign and stops at the first character that does
    // not fit, so the check of end is what refuses "12x". For --levels, "0" and "-5" fall below
    // MIN, and a number too large for the type comes back as an error.
    Number number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || number < MIN || number > MAX)
        return Refused(name, value, "a whole number from " + std::to_string(MIN) + " to " + std::to_string(MAX));
    line.*Field = number;
    return std::nullopt;
}

std::optional<std::string> Chance(std::string_view name, std::string_view value, CommandLine& line) {
    float chance = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), chance);
    // "nan" parses, and no comparison with it holds: it is refused like any value out of range.
    if (error != std::errc{} || end != value.data() + value.size() || !(chance >= 0.0f && chance <= 1.0f))
        return Refused(name, value, "a number from 0 to 1");
    line.mistakes = chance;
    return std::nullopt;
}

std::optional<std::string> AdsMode(std::string_view name, std::string_view value, CommandLine& line) {
    // A mode added here must also go into the message below and the help in OPTIONS, which are
    // separate texts.
    for (std::string_view mode : {"ready", "never", "fail", "skip", "rotate"}) {
        if (value == mode) {
            line.ads = std::string(value);
            return std::nullopt;
        }
    }
    return Refused(name, value, "one of ready, never, fail, skip, rotate");
}

using CL = CommandLine;
constexpr std::int32_t MAX_LEVELS = 100000;
constexpr std::uint32_t MAX_SEED = std::numeric_limits<std::uint32_t>::max();
// This is 1099511627776, beyond 32 bits, so the frame count has to stay a 64-bit number.
constexpr std::int64_t MAX_FRAMES = std::int64_t{1} << 40;

// The options in the order the usage text lists them.
constexpr Option OPTIONS[] = {
    {"--data-dir", "DIR",
     "Keep saved progress and the log in DIR (default: CLACKWAY_DATA_DIR, else the XDG data folder, "
     "~/.local/share/clackway)",
     Path<&CL::dataDir>},
    {"--headless", "", "Run without a window, stepping frames as fast as the machine allows", Flag<&CL::headless>},
    {"--autoplay", "", "Let the built-in player play through the levels", Flag<&CL::autoplay>},
    {"--quit-after-autoplay", "",
     "With --autoplay in the window: close it when the autoplay's run is over, with its exit code",
     Flag<&CL::quitAfterAutoplay>},
    {"--levels", "N", "Levels the autoplay clears before it stops (1 to 100000; default 3)",
     Whole<std::int32_t, &CL::levels, 1, MAX_LEVELS>},
    {"--seed", "S", "Seed of the game's and the autoplay's random numbers (0 to 4294967295; default 1)",
     Whole<std::uint32_t, &CL::seed, 0, MAX_SEED>},
    {"--ads", "MODE",
     "Advert behaviour: ready (default), never, fail or skip (or CLACKWAY_ADS); rotate: the autoplay takes the four "
     "in turn, one attempt each",
     AdsMode},
    {"--mistakes", "P", "Chance per attempt that the autoplay crashes or falls on purpose (0 to 1; default 0)", Chance},
    {"--stats", "", "With --autoplay: print the resident memory every hundred cleared levels", Flag<&CL::stats>},
    {"--record", "FILE", "Write what the run needs to be repeated exactly to FILE", Path<&CL::record>},
    {"--replay", "FILE", "Play back a run recorded with --record, headless or in the window", Path<&CL::replay>},
    {"--screenshot", "PATH", "Render the run for --frames frames and write the last one to PATH (PNG)",
     Path<&CL::screenshot>},
    {"--audio-out", "FILE", "Write the sound mix to FILE (WAV) instead of playing it", Path<&CL::audioOut>},
    {"--frames", "N", "Frames a headless run without --autoplay lasts, or before a screenshot (default 600)",
     Whole<std::int64_t, &CL::frames, 1, MAX_FRAMES>},
};

// Sizes the array of options seen in Parse, so a new row gets its duplicate check without further
// changes.
constexpr std::size_t OPTION_COUNT = std::size(OPTIONS);

// Names must match in full: "--level" is not taken as short for "--levels".
const Option* Find(std::string_view name) {
    for (const Option& option : OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

bool IsHelp(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

// Appends `text` broken at spaces into lines no wider than `width`, each after `indent` spaces but the first.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t width) {
    // The caller has already filled the first line up to the indent, so counting starts there.
    std::size_t column = indent;
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        // The 1 is the space before the word. With a width of 80 and column at 75, a word of 4
        // letters ends at 80 and stays, while one of 5 moves to the next line. A word wider than
        // the line is not split.
        if (!first && column + 1 + word.size() > width) {
            out.append("\n").append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out.append(word);
        column += word.size();
        first = false;
    }
    out += '\n';
}

std::string BuildUsage() {
    constexpr std::size_t HELP_COLUMN = 28;
    constexpr std::size_t WIDTH = 80;
    std::string text =
        "Clackway: steer a domino, lay a trail, topple the line.\n"
        "Usage: clackway [OPTIONS]\n\n"
        "Options:\n";
    const auto line = [&text](std::string_view shown, std::string_view help) {
        text.append("  ").append(shown);
        const std::size_t used = 2 + shown.size();
        // At least two spaces must part the option from its help. "--data-dir DIR" uses 16 columns
        // and gets 12 spaces; a text of 24 characters just fits, and one of 25 puts its help on
        // the next line.
        if (used + 2 > HELP_COLUMN)
            text.append("\n").append(HELP_COLUMN, ' ');
        else
            text.append(HELP_COLUMN - used, ' ');
        AppendWrapped(text, help, HELP_COLUMN, WIDTH);
    };
    line("-h, --help", "Print this help message and exit");
    for (const Option& option : OPTIONS) {
        std::string shown(option.name);
        if (!option.value.empty()) shown.append(" ").append(option.value);
        line(shown, option.help);
    }
    return text;
}

}  // namespace

const std::string& CommandLine::Usage() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string usage = BuildUsage();
    return usage;
}

CommandLine CommandLine::Parse(std::span<const char* const> args) {
    CommandLine line;
    // Returns a copy of line, in which options read before the failure are still set, so callers
    // must look at action first.
    const auto fail = [&line](std::string why) {
        line.action = Action::Error;
        line.error = std::move(why);
        return line;
    };
    // A call for help wins over anything else on the line, as it does in most programs.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // This scan does not know which arguments are values, so "--record -h" asks for help too.
        if (args[i] && IsHelp(args[i])) {
            line.action = Action::Help;
            return line;
        }
    }

    bool given[OPTION_COUNT] = {};
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A null entry counts as an empty argument, which then fails the test for "--".
        const std::string_view arg = args[i] ? args[i] : "";
        if (!arg.starts_with("--")) return fail("unexpected argument '" + std::string(arg) + "'");
        // "--name=value" and "--name value" both give an option its value.
        const std::size_t equals = arg.find('=');
        // Without an '=', equals is npos and the name is the whole argument. Only the first '='
        // splits: "--record=a=b" names the file "a=b".
        const std::string_view name = arg.substr(0, equals);
        const Option* option = Find(name);
        if (!option) return fail("unknown option '" + std::string(name) + "'");
        // Find returns a pointer into OPTIONS, so the difference is the row's number.
        const std::size_t index = static_cast<std::size_t>(option - OPTIONS);
        if (given[index]) return fail(std::string(name) + " is given more than once");
        given[index] = true;

        std::string_view value;
        if (option->value.empty()) {
            if (equals != std::string_view::npos) return fail(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else {
            // The next option is not a value: "--data-dir --headless" most likely lost its folder.
            if (i + 1 >= args.size() || !args[i + 1] || std::string_view(args[i + 1]).starts_with("--"))
                return fail(std::string(name) + " needs a value");
            // Moving i on uses the value up, so the loop does not read it as an argument of its
            // own. A single dash is let through: "--mistakes -1" reaches Chance, which refuses it.
            // A value that starts with "--" needs the '=' form.
            value = args[++i];
        }
        if (std::optional<std::string> why = option->read(name, value, line)) return fail(std::move(*why));
    }

    if (line.ads == "rotate" && !line.autoplay) return fail("--ads rotate needs --autoplay");
    if (line.stats && !line.autoplay) return fail("--stats needs --autoplay");
    if (line.quitAfterAutoplay && !line.autoplay) return fail("--quit-after-autoplay needs --autoplay");
    if (line.record && line.replay) return fail("--record and --replay cannot be used together");
    if (line.replay && line.autoplay)
        return fail("--replay plays the recorded input: it cannot be used with --autoplay");
    if (line.replay && line.screenshot) return fail("--replay cannot be used with --screenshot");
    // Pairs not refused above are accepted, such as --replay with --headless or --audio-out.
    return line;
}

}  // namespace clackway
