/*
 * Turns replay JSON into a ReplayRecording and a recording back into JSON. ParseReplay hands the
 * bytes to a Reader, which checks size and nesting before parsing, then walks the layout from the
 * format name down to the recorded outcome. Its small readers share one error text: the first
 * fault is kept, and a false return carries it up to ParseReplay. WriteReplay produces the same
 * layout, so a field, tag or limit changed on one side has to change on the other. Events lie in
 * one flat list, and a frame refers to its own by a start index and a count.
 */
#include "game/app/ReplayFile.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/resources/BoundedJson.h"
#include "engine/save/SaveStore.h"
#include "engine/window/DesktopWindow.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

using nlohmann::json;

// Gives the one-letter tag that WriteReplay puts first in an event. KindOf maps the same letters
// back, so the two lists must agree: a letter changed only here would be refused on reading, or
// read as another kind.
std::string_view TagOf(ReplayEvent::Kind kind) {
    using Kind = ReplayEvent::Kind;
    // The switch has no default, so a compiler can warn when a new Kind is added without a tag.
    switch (kind) {
        case Kind::PointerDown:
            return "d";
        case Kind::PointerMove:
            return "m";
        case Kind::PointerUp:
            return "u";
        case Kind::Pause:
            return "p";
        case Kind::Resume:
            return "r";
        case Kind::BackKey:
            return "b";
        case Kind::Screen:
            return "s";
        case Kind::AdsMode:
            return "a";
        case Kind::ReviewAnswer:
            return "v";
        case Kind::RunEnd:
            return "e";
    }
    // Reached only by a value outside the enum. KindOf does not know "?", so a file holding it is
    // refused on reading.
    return "?";
}

// Pointer ids the engine takes (engine::ui::PointerSource::MAX_POINTERS).
constexpr std::int64_t MAX_POINTER_ID = 15;

// Reads the file's layout, stopping at the first fault with its message: what is wrong and where. Refusals are
// returned, not thrown: most files a player or the fuzzer sends are refused somewhere, and a throw costs far more
// than the check that found the fault.
class Reader {
public:
    // Why the file was refused (empty while it reads well).
    const std::string& error() const { return _error; }

    // The recording, or false with error() saying why.
    bool Read(std::string_view bytes, std::string_view version, ReplayRecording& recording) {
        // Size is checked before the bytes are scanned or parsed, so an oversized input costs
        // nothing more. The bound is 64 << 20, which is 67108864 bytes; a file of exactly that
        // size still passes.
        if (bytes.size() > ReplayLimits::MAX_FILE_BYTES)
            return Fail(fmt::format("{} bytes, more than the {} a replay file may hold", bytes.size(),
                                    ReplayLimits::MAX_FILE_BYTES));
        if (!CheckDepth(bytes)) return false;
        // The depth check above keeps the parse far inside the parser's own bound.
        engine::resources::BoundedJsonParse parsed = engine::resources::TryParseBoundedJson(bytes);
        if (parsed.fault != engine::resources::BoundedJsonParse::Fault::None)
            return Fail(fmt::format("not a replay file ({})", parsed.error));
        const json& root = parsed.value;
        if (!Object(root, "the file")) return false;
        // The name is looked up by hand rather than through Field and Text, so that a missing,
        // mistyped or different name gives the same plain answer: this is some other JSON file.
        const auto formatName = root.find("format");
        if (formatName == root.end() || !formatName->is_string() ||
            formatName->get_ref<const std::string&>() != ReplayRecording::FORMAT_NAME)
            return Fail("not a replay file (no \"format\": \"clackway-replay\")");
        // Format and game version are judged before the unknown-field check below. A file from
        // another format may well have other fields, and its sender should hear about the version
        // rather than about a stray field.
        std::int64_t format = 0;
        if (!Whole(Field(root, "formatVersion", "the file"), "\"formatVersion\"", 0,
                   std::numeric_limits<std::int32_t>::max(), format))
            return false;
        if (format != ReplayRecording::FORMAT_VERSION)
            return Fail(fmt::format("the file is of replay format {}; this build reads format {}", format,
                                    ReplayRecording::FORMAT_VERSION));
        // The version is copied out first because the refusal below quotes it; Text has already
        // held it to 256 bytes.
        if (!Text(Field(root, "version", "the file"), "\"version\"", ReplayLimits::MAX_TEXT_BYTES, recording.version))
            return false;
        if (recording.version != version)
            return Fail(
                fmt::format("recorded by Clackway {}, but this is Clackway {}: a replay plays back only on the version "
                            "that recorded it",
                            recording.version, version));
        // Field finds what is missing and OnlyFields finds what is extra, so together they make
        // the top level hold exactly these names. A new top-level field must be added to this list
        // as well as to WriteReplay.
        if (!OnlyFields(root,
                        {"format", "formatVersion", "version", "seed", "startTicks", "options", "startRecords",
                         "frames", "end"},
                        "the file"))
            return false;
        // Whole writes a 64-bit number, so narrower members are read into a local first and cast
        // afterwards. The range given to Whole is what makes the cast lossless: here 0..4294967295
        // for a 32-bit unsigned seed.
        std::int64_t seed = 0;
        if (!Whole(Field(root, "seed", "the file"), "\"seed\"", 0, std::numeric_limits<std::uint32_t>::max(), seed))
            return false;
        recording.seed = static_cast<std::uint32_t>(seed);
        if (!Whole(Field(root, "startTicks", "the file"), "\"startTicks\"", 0, std::numeric_limits<std::int64_t>::max(),
                   recording.startTicks))
            return false;

        // Field may answer null here. Object turns that into false before *options is used, so the
        // order of the two checks matters.
        const json* options = Field(root, "options", "the file");
        if (!Object(options, "\"options\"") ||
            !OnlyFields(*options, {"autoplay", "levels", "mistakes", "ads", "stats", "headless"}, "\"options\""))
            return false;
        ReplayRecording::Options& o = recording.options;
        std::int64_t levels = 0;
        if (!Flag(Field(*options, "autoplay", "\"options\""), "\"autoplay\"", o.autoplay) ||
            !Whole(Field(*options, "levels", "\"options\""), "\"levels\"", 1, ReplayLimits::MAX_LEVELS, levels) ||
            !Number(Field(*options, "mistakes", "\"options\""), "\"mistakes\"", 0.0f, 1.0f, o.mistakes) ||
            !Text(Field(*options, "ads", "\"options\""), "\"ads\"", ReplayLimits::MAX_TEXT_BYTES, o.ads))
            return false;
        o.levels = static_cast<std::int32_t>(levels);
        // An empty text and "rotate" are accepted beside the kit's own mode names. TryParseMode is
        // not asked about those two, so they must stay listed here.
        if (!o.ads.empty() && o.ads != "rotate" && !platform::AdsKit::TryParseMode(o.ads))
            return Fail("\"ads\" names an unknown advert mode");
        if (!Flag(Field(*options, "stats", "\"options\""), "\"stats\"", o.stats) ||
            !Flag(Field(*options, "headless", "\"options\""), "\"headless\"", o.headless))
            return false;

        // ReadFrames fills both recording.frames and recording.events, since the file keeps events
        // inside their frames and has no separate list of them.
        if (!Files(Field(root, "startRecords", "the file"), "\"startRecords\"", recording.startRecords) ||
            !ReadFrames(Field(root, "frames", "the file"), recording))
            return false;

        const json* end = Field(root, "end", "the file");
        if (!Object(end, "\"end\"") || !OnlyFields(*end, {"lines", "records", "errors", "exitCode"}, "\"end\""))
            return false;
        const json* lines = Field(*end, "lines", "\"end\"");
        if (!Array(lines, "\"lines\"", ReplayLimits::MAX_LINES)) return false;
        recording.outcome.lines.resize(lines->size());
        for (std::size_t i = 0; i < lines->size(); ++i)
            if (!Text(&(*lines)[i], fmt::format("line {}", i + 1), ReplayLimits::MAX_LINE_BYTES,
                      recording.outcome.lines[i]))
                return false;
        std::int64_t errors = 0;
        std::int64_t exitCode = 0;
        // The bounds keep both casts below exact: errors fits a 32-bit signed number and exitCode
        // stays within 0..255.
        if (!Files(Field(*end, "records", "\"end\""), "\"records\"", recording.outcome.records) ||
            !Whole(Field(*end, "errors", "\"end\""), "\"errors\"", 0, std::numeric_limits<std::int32_t>::max(),
                   errors) ||
            !Whole(Field(*end, "exitCode", "\"end\""), "\"exitCode\"", 0, 255, exitCode))
            return false;
        recording.outcome.errors = static_cast<std::int32_t>(errors);
        recording.outcome.exitCode = static_cast<std::int32_t>(exitCode);
        return true;
    }

private:
    bool Fail(std::string why) {
        // The first fault wins. When Field reports a missing member, the reader that receives its
        // null only returns false, and a later Fail could not replace the more exact message.
        // Answering false lets callers write "return Fail(...)" in one step.
        if (_error.empty()) _error = std::move(why);
        return false;
    }

    // Nesting deeper than the layout needs is refused before the parser (which recurses) sees it.
    bool CheckDepth(std::string_view bytes) {
        // Counts open brackets in one pass without recursion. Brackets inside strings do not
        // count, so a saved record's text full of braces adds no depth. For example, {"a":["[[["]}
        // reaches depth 2, not 5. Six levels pass and the seventh opening bracket is refused.
        int depth = 0;
        bool inString = false;
        bool escaped = false;
        for (const char c : bytes) {
            if (inString) {
                // A backslash protects just the next character. In "a\"b" the middle quote does
                // not end the string, while in "a\\" the second backslash uses up the escape and
                // the last quote does end it.
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > ReplayLimits::MAX_DEPTH) return Fail("nested more deeply than a replay file is");
            } else if (c == ']' || c == '}') {
                // Balance is not checked here and the count may fall below zero. The parser
                // refuses text with a surplus closing bracket when it gets there, so it never
                // descends into what follows.
                --depth;
            }
        }
        return true;
    }

    // The member, or null (the fault kept) when the object has none. The readers below take that null and pass
    // the fault on.
    const json* Field(const json& object, const char* name, const std::string& where) {
        const auto it = object.find(name);
        if (it == object.end()) {
            Fail(fmt::format("{} has no \"{}\"", where, name));
            return nullptr;
        }
        // The pointer leads into the parsed tree, so it is good only while that tree lives; Read
        // keeps the tree in a local until it returns.
        return &*it;
    }

    // Refuses a field outside the given names. The quoted key is cut to 64 bytes because the file
    // chooses its length and the message should stay short.
    bool OnlyFields(const json& object, std::initializer_list<std::string_view> names, const std::string& where) {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const std::string_view name : names) known = known || key == name;
            if (!known) return Fail(fmt::format("{} has an unknown field \"{}\"", where, key.substr(0, 64)));
        }
        return true;
    }

    // Null means that Field has already reported the fault, so it is passed on without a second
    // message. Array, Text, Flag, Whole, Number and Files treat null the same way, which lets a
    // Field call be nested straight into them.
    bool Object(const json* value, const std::string& where) {
        if (!value) return false;
        if (!value->is_object()) return Fail(fmt::format("{} is not an object", where));
        return true;
    }
    bool Object(const json& value, const std::string& where) { return Object(&value, where); }

    // The limit is inclusive: exactly max entries pass. Callers loop or reserve by the size only
    // after this check.
    bool Array(const json* value, const std::string& where, std::size_t max) {
        if (!value) return false;
        if (!value->is_array()) return Fail(fmt::format("{} is not an array", where));
        if (value->size() > max)
            return Fail(fmt::format("{} holds {} entries, more than the {} allowed", where, value->size(), max));
        return true;
    }

    // The length is counted in bytes, not characters, and compared before the copy, so an overlong
    // text is never copied into the recording. On failure out keeps its earlier value.
    bool Text(const json* value, const std::string& where, std::size_t max, std::string& out) {
        if (!value) return false;
        if (!value->is_string()) return Fail(fmt::format("{} is not a text", where));
        const auto& text = value->get_ref<const std::string&>();
        if (text.size() > max) return Fail(fmt::format("{} is longer than the {} bytes allowed", where, max));
        out = text;
        return true;
    }

    // Takes only JSON true and false; 0, 1 and "true" are refused rather than converted.
    bool Flag(const json* value, const std::string& where, bool& out) {
        if (!value) return false;
        if (!value->is_boolean()) return Fail(fmt::format("{} is not true or false", where));
        out = value->get<bool>();
        return true;
    }

    // Reads an integer within min..max, both ends included. Max must not be negative, because it
    // is cast to unsigned for the first comparison.
    bool Whole(const json* value, const std::string& where, std::int64_t min, std::int64_t max, std::int64_t& out) {
        if (!value) return false;
        // The parser stores non-negative integers as unsigned, and these can exceed the signed
        // range. Comparing with max while still unsigned comes first, so 18446744073709551615 is
        // refused instead of turning into -1 by the cast.
        if (value->is_number_unsigned()) {
            const std::uint64_t n = value->get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(n) < min)
                return Fail(fmt::format("{} is not within {}..{}", where, min, max));
            out = static_cast<std::int64_t>(n);
            return true;
        }
        // What gets past here is a signed value, such as -5. A number written with a fraction or
        // exponent is refused even when its value is whole: 3.0 is not accepted for 3.
        if (!value->is_number_integer()) return Fail(fmt::format("{} is not a whole number", where));
        const std::int64_t n = value->get<std::int64_t>();
        if (n < min || n > max) return Fail(fmt::format("{} is not within {}..{}", where, min, max));
        out = n;
        return true;
    }

    // The range is tested on the double, before narrowing, so a huge value cannot become an
    // infinite float first. A float survives the trip through the file: 0.1f is written as
    // 0.10000000149011612, and casting that back gives the same 0.1f, which exact playback depends
    // on.
    bool Number(const json* value, const std::string& where, float min, float max, float& out) {
        if (!value) return false;
        if (!value->is_number()) return Fail(fmt::format("{} is not a number", where));
        const double d = value->get<double>();
        if (!std::isfinite(d) || d < min || d > max)
            return Fail(fmt::format("{} is not within {}..{}", where, min, max));
        out = static_cast<float>(d);
        return true;
    }

    // Reads an object that maps file names to contents. The number of files is checked before any
    // contents are copied, and reading stops at the first bad name or overlong text.
    bool Files(const json* value, const std::string& where, std::vector<StoredFile>& files) {
        if (!Object(value, where)) return false;
        if (value->size() > ReplayLimits::MAX_RECORDS)
            return Fail(fmt::format("{} holds more than the {} files allowed", where, ReplayLimits::MAX_RECORDS));
        for (const auto& [name, contents] : value->items()) {
            // These names become paths when a replay writes its start records into the data
            // folder, so a name must pass the same test that ReadRecords applies to names found on
            // disk.
            if (!IsRecordFileName(name))
                return Fail(fmt::format("{} names \"{}\", which is not a saved record", where, name));
            StoredFile file{name, {}};
            if (!Text(&contents, where + " \"" + name + "\"", ReplayLimits::MAX_RECORD_BYTES, file.contents))
                return false;
            files.push_back(std::move(file));
        }
        return true;
    }

    // The inverse of TagOf. It leaves out untouched when the tag is unknown, and the caller then
    // gives up on the event.
    bool KindOf(std::string_view tag, const std::string& where, ReplayEvent::Kind& out) {
        using Kind = ReplayEvent::Kind;
        struct Entry {
            std::string_view tag;
            Kind kind;
        };
        static constexpr Entry KINDS[] = {
            {"d", Kind::PointerDown},  {"m", Kind::PointerMove}, {"u", Kind::PointerUp}, {"p", Kind::Pause},
            {"r", Kind::Resume},       {"b", Kind::BackKey},     {"s", Kind::Screen},    {"a", Kind::AdsMode},
            {"v", Kind::ReviewAnswer}, {"e", Kind::RunEnd},
        };
        for (const Entry& entry : KINDS)
            if (entry.tag == tag) {
                out = entry.kind;
                return true;
            }
        return Fail(fmt::format("{} is of an unknown kind", where));
    }

    // Reads one event array: its tag, then the parts that kind needs. Pointer events and Screen
    // have four entries, AdsMode and ReviewAnswer two, the others one. For example,
    // ["d",0,120,300] becomes PointerDown with id 0 at (120, 300).
    bool ReadEvent(const json& value, const std::string& where, ReplayEvent& event) {
        using Kind = ReplayEvent::Kind;
        if (!Array(&value, where, 4)) return false;
        if (value.empty()) return Fail(fmt::format("{} is empty", where));
        std::string tag;
        if (!Text(&value[0], where, 1, tag) || !KindOf(tag, where, event.kind)) return false;
        // The exact length must be confirmed before value[1] and the later parts are touched,
        // because indexing a const JSON array past its end is undefined. That is why arity stands
        // first in each condition below.
        const auto arity = [&](std::size_t n) {
            return value.size() == n || Fail(fmt::format("{} has {} parts, not {}", where, value.size(), n));
        };
        const float far = ReplayLimits::MAX_COORDINATE;
        std::int64_t whole = 0;
        switch (event.kind) {
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                if (!arity(4) || !Whole(&value[1], where + " pointer", 0, MAX_POINTER_ID, whole) ||
                    !Number(&value[2], where + " x", -far, far, event.position.x) ||
                    !Number(&value[3], where + " y", -far, far, event.position.y))
                    return false;
                // The id was read as 64 bits and lies within 0..15 by now, so the cast loses
                // nothing.
                event.id = static_cast<std::int32_t>(whole);
                return true;
            case Kind::Screen: {
                std::int64_t height = 0;
                if (!arity(4) || !Whole(&value[1], where + " width", 1, ReplayLimits::MAX_SCREEN_PIXELS, whole) ||
                    !Whole(&value[2], where + " height", 1, ReplayLimits::MAX_SCREEN_PIXELS, height))
                    return false;
                // Width and height are whole pixels of at most 16384, which a float holds exactly,
                // so they can share the position member with pointer coordinates.
                event.position = {static_cast<float>(whole), static_cast<float>(height)};
                if (!Number(&value[3], where + " scale", 0.0f, ReplayLimits::MAX_SCALE, event.scale)) return false;
                // Number includes its lower bound, so 0 gets through the range check and has to be
                // refused separately.
                if (!(event.scale > 0.0f)) return Fail(fmt::format("{} scale is not positive", where));
                return true;
            }
            case Kind::AdsMode: {
                std::string name;
                if (!arity(2) || !Text(&value[1], where, ReplayLimits::MAX_TEXT_BYTES, name)) return false;
                // The mode is stored in the file by name and in the event as a number, so the file
                // does not depend on the numeric order of the modes.
                const auto mode = platform::AdsKit::TryParseMode(name);
                if (!mode) return Fail(fmt::format("{} names an unknown advert mode", where));
                event.id = static_cast<std::int32_t>(*mode);
                return true;
            }
            case Kind::ReviewAnswer: {
                bool positive = false;
                if (!arity(2) || !Flag(&value[1], where, positive)) return false;
                event.id = positive ? 1 : 0;
                return true;
            }
            case Kind::Pause:
            case Kind::Resume:
            case Kind::BackKey:
            case Kind::RunEnd:
                return arity(1);
        }
        return true;
    }

    // Each frame is an array with its time step first and its events after it, in the order they
    // entered the game. The limit is therefore one above the event limit, and an array with no
    // entry at all is refused.
    bool ReadFrames(const json* value, ReplayRecording& recording) {
        if (!Array(value, "\"frames\"", ReplayLimits::MAX_FRAMES)) return false;
        recording.frames.reserve(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) {
            const std::string where = fmt::format("frame {}", i);
            const json& frame = (*value)[i];
            if (!Array(&frame, where, ReplayLimits::MAX_EVENTS_PER_FRAME + 1)) return false;
            if (frame.empty()) return Fail(fmt::format("{} has no time step", where));
            ReplayFrame parsed;
            if (!Number(&frame[0], where + " time step", 0.0f, ReplayLimits::MAX_FRAME_SECONDS, parsed.seconds))
                return false;
            // The start index is the length of the flat list before this frame's events are added.
            // If frame 0 holds two events and frame 1 holds one, they get first 0 with count 2,
            // then first 2 with count 1. The 32-bit casts hold because the shortest event, ["p"],
            // takes five bytes, so a file within the size bound has far fewer than 2^32.
            parsed.first = static_cast<std::uint32_t>(recording.events.size());
            parsed.count = static_cast<std::uint32_t>(frame.size() - 1);
            for (std::size_t e = 1; e < frame.size(); ++e) {
                ReplayEvent event;
                if (!ReadEvent(frame[e], fmt::format("{} event {}", where, e), event)) return false;
                recording.events.push_back(event);
            }
            recording.frames.push_back(parsed);
        }
        return true;
    }

    std::string _error;
};

// Starts from an explicit object so that an empty list is written as {} rather than null, which
// Files would refuse. Should a name occur twice, the later contents replace the earlier.
json FilesJson(const std::vector<StoredFile>& files) {
    json object = json::object();
    for (const StoredFile& file : files) object[file.name] = file.contents;
    return object;
}

}  // namespace

ReplayParse ParseReplay(std::string_view bytes, std::string_view version) {
    ReplayParse parse;
    try {
        Reader reader;
        // Filled in a local and moved out only on success, so a file refused halfway leaves no
        // partial recording in the answer.
        ReplayRecording recording;
        if (reader.Read(bytes, version, recording))
            parse.recording = std::move(recording);
        else
            parse.error = reader.error();
    } catch (const std::exception& e) {
        // Nothing above should throw anything else; if it does, the file is still only refused.
        parse.error = fmt::format("unreadable ({})", e.what());
    }
    return parse;
}

// Builds the whole document in memory and returns it as one compact line. It does not check the
// limits that Reader enforces, so whoever fills the recording has to stay within them for the
// result to be readable.
std::string WriteReplay(const ReplayRecording& recording) {
    json root;
    root["format"] = ReplayRecording::FORMAT_NAME;
    root["formatVersion"] = ReplayRecording::FORMAT_VERSION;
    root["version"] = recording.version;
    root["seed"] = recording.seed;
    root["startTicks"] = recording.startTicks;
    const ReplayRecording::Options& o = recording.options;
    root["options"] = {{"autoplay", o.autoplay}, {"levels", o.levels}, {"mistakes", o.mistakes},
                       {"ads", o.ads},           {"stats", o.stats},   {"headless", o.headless}};
    root["startRecords"] = FilesJson(recording.startRecords);
    json frames = json::array();
    for (const ReplayFrame& frame : recording.frames) {
        json entry = json::array({frame.seconds});
        for (std::uint32_t i = 0; i < frame.count; ++i) {
            // The access is checked: a frame whose range runs past the event list throws
            // std::out_of_range instead of writing stray data.
            const ReplayEvent& e = recording.events.at(frame.first + i);
            json event = json::array({TagOf(e.kind)});
            using Kind = ReplayEvent::Kind;
            switch (e.kind) {
                case Kind::PointerDown:
                case Kind::PointerMove:
                case Kind::PointerUp:
                    event.insert(event.end(), {e.id, e.position.x, e.position.y});
                    break;
                case Kind::Screen:
                    // The pixels are cast back to integers because a float would be written as
                    // 1920.0, and Whole refuses that form on reading.
                    event.insert(event.end(), {static_cast<std::int64_t>(e.position.x),
                                               static_cast<std::int64_t>(e.position.y), e.scale});
                    break;
                case Kind::AdsMode:
                    // The counterpart of TryParseMode in ReadEvent: the stored number becomes a
                    // name again.
                    event.push_back(platform::AdsKit::ModeName(static_cast<platform::AdsKit::Mode>(e.id)));
                    break;
                case Kind::ReviewAnswer:
                    event.push_back(e.id != 0);
                    break;
                // Pause, Resume, BackKey and RunEnd carry nothing beyond their tag, which
                // ReadEvent checks as a length of one.
                default:
                    break;
            }
            entry.push_back(std::move(event));
        }
        frames.push_back(std::move(entry));
    }
    root["frames"] = std::move(frames);
    root["end"] = {{"lines", recording.outcome.lines},
                   {"records", FilesJson(recording.outcome.records)},
                   {"errors", recording.outcome.errors},
                   {"exitCode", recording.outcome.exitCode}};
    return root.dump();
}

// The name must be longer than the suffix, so ".json" alone is refused, while "a.json" leaves the
// key "a" to be judged by the save store's own rule.
bool IsRecordFileName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".json";
    if (name.size() <= SUFFIX.size() || name.substr(name.size() - SUFFIX.size()) != SUFFIX) return false;
    const std::string_view key = name.substr(0, name.size() - SUFFIX.size());
    // The window's size file may look like a record by its name, so it is ruled out by an exact
    // comparison. Counting it would make a replay's result depend on the window.
    return engine::save::SaveStore::IsValidKey(key) && name != engine::window::DesktopWindow::SIZE_FILE_NAME;
}

}  // namespace clackway
