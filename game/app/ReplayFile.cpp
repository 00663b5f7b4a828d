#include "game/app/ReplayFile.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/save/SaveStore.h"
#include "engine/window/DesktopWindow.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

using nlohmann::json;

// A refusal of the file: its message says what is wrong and where.
struct Bad {
    std::string why;
};

[[noreturn]] void Fail(std::string why) {
    throw Bad{std::move(why)};
}

// Nesting deeper than the layout needs is refused before the parser (which recurses) sees it.
void CheckDepth(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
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
            if (++depth > ReplayLimits::MAX_DEPTH) Fail("nested more deeply than a replay file is");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

const json& Field(const json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) Fail(fmt::format("{} has no \"{}\"", where, name));
    return *it;
}

void OnlyFields(const json& object, std::initializer_list<std::string_view> names, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const std::string_view name : names) known = known || key == name;
        if (!known) Fail(fmt::format("{} has an unknown field \"{}\"", where, key.substr(0, 64)));
    }
}

const json& Object(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(fmt::format("{} is not an object", where));
    return value;
}

const json& Array(const json& value, const std::string& where, std::size_t max) {
    if (!value.is_array()) Fail(fmt::format("{} is not an array", where));
    if (value.size() > max)
        Fail(fmt::format("{} holds {} entries, more than the {} allowed", where, value.size(), max));
    return value;
}

std::string Text(const json& value, const std::string& where, std::size_t max) {
    if (!value.is_string()) Fail(fmt::format("{} is not a text", where));
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > max) Fail(fmt::format("{} is longer than the {} bytes allowed", where, max));
    return text;
}

bool Flag(const json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(fmt::format("{} is not true or false", where));
    return value.get<bool>();
}

std::int64_t Whole(const json& value, const std::string& where, std::int64_t min, std::int64_t max) {
    if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(n) < min)
            Fail(fmt::format("{} is not within {}..{}", where, min, max));
        return static_cast<std::int64_t>(n);
    }
    if (!value.is_number_integer()) Fail(fmt::format("{} is not a whole number", where));
    const std::int64_t n = value.get<std::int64_t>();
    if (n < min || n > max) Fail(fmt::format("{} is not within {}..{}", where, min, max));
    return n;
}

float Number(const json& value, const std::string& where, float min, float max) {
    if (!value.is_number()) Fail(fmt::format("{} is not a number", where));
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < min || d > max) Fail(fmt::format("{} is not within {}..{}", where, min, max));
    return static_cast<float>(d);
}

std::vector<StoredFile> Files(const json& value, const std::string& where) {
    Object(value, where);
    if (value.size() > ReplayLimits::MAX_RECORDS)
        Fail(fmt::format("{} holds more than the {} files allowed", where, ReplayLimits::MAX_RECORDS));
    std::vector<StoredFile> files;
    for (const auto& [name, contents] : value.items()) {
        if (!IsRecordFileName(name)) Fail(fmt::format("{} names \"{}\", which is not a saved record", where, name));
        files.push_back(StoredFile{name, Text(contents, where + " \"" + name + "\"", ReplayLimits::MAX_RECORD_BYTES)});
    }
    return files;
}

ReplayEvent::Kind KindOf(std::string_view tag, const std::string& where) {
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
        if (entry.tag == tag) return entry.kind;
    Fail(fmt::format("{} is of an unknown kind", where));
}

std::string_view TagOf(ReplayEvent::Kind kind) {
    using Kind = ReplayEvent::Kind;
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
    return "?";
}

// Pointer ids the engine takes (engine::ui::PointerSource::MAX_POINTERS).
constexpr std::int64_t MAX_POINTER_ID = 15;

ReplayEvent ReadEvent(const json& value, const std::string& where) {
    using Kind = ReplayEvent::Kind;
    Array(value, where, 4);
    if (value.empty()) Fail(fmt::format("{} is empty", where));
    ReplayEvent event;
    event.kind = KindOf(Text(value[0], where, 1), where);
    const auto arity = [&](std::size_t n) {
        if (value.size() != n) Fail(fmt::format("{} has {} parts, not {}", where, value.size(), n));
    };
    const float far = ReplayLimits::MAX_COORDINATE;
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            arity(4);
            event.id = static_cast<std::int32_t>(Whole(value[1], where + " pointer", 0, MAX_POINTER_ID));
            event.position = {Number(value[2], where + " x", -far, far), Number(value[3], where + " y", -far, far)};
            break;
        case Kind::Screen:
            arity(4);
            event.position = {
                static_cast<float>(Whole(value[1], where + " width", 1, ReplayLimits::MAX_SCREEN_PIXELS)),
                static_cast<float>(Whole(value[2], where + " height", 1, ReplayLimits::MAX_SCREEN_PIXELS))};
            event.scale = Number(value[3], where + " scale", 0.0f, ReplayLimits::MAX_SCALE);
            if (!(event.scale > 0.0f)) Fail(fmt::format("{} scale is not positive", where));
            break;
        case Kind::AdsMode: {
            arity(2);
            const auto mode = platform::AdsKit::TryParseMode(Text(value[1], where, ReplayLimits::MAX_TEXT_BYTES));
            if (!mode) Fail(fmt::format("{} names an unknown advert mode", where));
            event.id = static_cast<std::int32_t>(*mode);
            break;
        }
        case Kind::ReviewAnswer:
            arity(2);
            event.id = Flag(value[1], where) ? 1 : 0;
            break;
        case Kind::Pause:
        case Kind::Resume:
        case Kind::BackKey:
        case Kind::RunEnd:
            arity(1);
            break;
    }
    return event;
}

void ReadFrames(const json& value, ReplayRecording& recording) {
    Array(value, "\"frames\"", ReplayLimits::MAX_FRAMES);
    recording.frames.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string where = fmt::format("frame {}", i);
        const json& frame = Array(value[i], where, ReplayLimits::MAX_EVENTS_PER_FRAME + 1);
        if (frame.empty()) Fail(fmt::format("{} has no time step", where));
        ReplayFrame parsed;
        parsed.seconds = Number(frame[0], where + " time step", 0.0f, ReplayLimits::MAX_FRAME_SECONDS);
        parsed.first = static_cast<std::uint32_t>(recording.events.size());
        parsed.count = static_cast<std::uint32_t>(frame.size() - 1);
        for (std::size_t e = 1; e < frame.size(); ++e)
            recording.events.push_back(ReadEvent(frame[e], fmt::format("{} event {}", where, e)));
        recording.frames.push_back(parsed);
    }
}

ReplayRecording Read(std::string_view bytes, std::string_view version) {
    if (bytes.size() > ReplayLimits::MAX_FILE_BYTES)
        Fail(fmt::format("{} bytes, more than the {} a replay file may hold", bytes.size(),
                         ReplayLimits::MAX_FILE_BYTES));
    CheckDepth(bytes);
    json root;
    try {
        root = json::parse(bytes);
    } catch (const json::exception& e) {
        Fail(fmt::format("not a replay file ({})", e.what()));
    }
    Object(root, "the file");
    if (!root.contains("format") || !root["format"].is_string() ||
        root["format"].get_ref<const std::string&>() != ReplayRecording::FORMAT_NAME)
        Fail("not a replay file (no \"format\": \"clackway-replay\")");
    const auto format = Whole(Field(root, "formatVersion", "the file"), "\"formatVersion\"", 0,
                              std::numeric_limits<std::int32_t>::max());
    if (format != ReplayRecording::FORMAT_VERSION)
        Fail(fmt::format("the file is of replay format {}; this build reads format {}", format,
                         ReplayRecording::FORMAT_VERSION));
    ReplayRecording recording;
    recording.version = Text(Field(root, "version", "the file"), "\"version\"", ReplayLimits::MAX_TEXT_BYTES);
    if (recording.version != version)
        Fail(
            fmt::format("recorded by Clackway {}, but this is Clackway {}: a replay plays back only on the version "
                        "that recorded it",
                        recording.version, version));
    OnlyFields(root,
               {"format", "formatVersion", "version", "seed", "startTicks", "options", "startRecords", "frames", "end"},
               "the file");
    recording.seed = static_cast<std::uint32_t>(
        Whole(Field(root, "seed", "the file"), "\"seed\"", 0, std::numeric_limits<std::uint32_t>::max()));
    recording.startTicks =
        Whole(Field(root, "startTicks", "the file"), "\"startTicks\"", 0, std::numeric_limits<std::int64_t>::max());

    const json& options = Object(Field(root, "options", "the file"), "\"options\"");
    OnlyFields(options, {"autoplay", "levels", "mistakes", "ads", "stats", "headless"}, "\"options\"");
    ReplayRecording::Options& o = recording.options;
    o.autoplay = Flag(Field(options, "autoplay", "\"options\""), "\"autoplay\"");
    o.levels = static_cast<std::int32_t>(
        Whole(Field(options, "levels", "\"options\""), "\"levels\"", 1, ReplayLimits::MAX_LEVELS));
    o.mistakes = Number(Field(options, "mistakes", "\"options\""), "\"mistakes\"", 0.0f, 1.0f);
    o.ads = Text(Field(options, "ads", "\"options\""), "\"ads\"", ReplayLimits::MAX_TEXT_BYTES);
    if (!o.ads.empty() && o.ads != "rotate" && !platform::AdsKit::TryParseMode(o.ads))
        Fail("\"ads\" names an unknown advert mode");
    o.stats = Flag(Field(options, "stats", "\"options\""), "\"stats\"");
    o.headless = Flag(Field(options, "headless", "\"options\""), "\"headless\"");

    recording.startRecords = Files(Field(root, "startRecords", "the file"), "\"startRecords\"");
    ReadFrames(Field(root, "frames", "the file"), recording);

    const json& end = Object(Field(root, "end", "the file"), "\"end\"");
    OnlyFields(end, {"lines", "records", "errors", "exitCode"}, "\"end\"");
    const json& lines = Array(Field(end, "lines", "\"end\""), "\"lines\"", ReplayLimits::MAX_LINES);
    for (std::size_t i = 0; i < lines.size(); ++i)
        recording.outcome.lines.push_back(Text(lines[i], fmt::format("line {}", i + 1), ReplayLimits::MAX_LINE_BYTES));
    recording.outcome.records = Files(Field(end, "records", "\"end\""), "\"records\"");
    recording.outcome.errors = static_cast<std::int32_t>(
        Whole(Field(end, "errors", "\"end\""), "\"errors\"", 0, std::numeric_limits<std::int32_t>::max()));
    recording.outcome.exitCode =
        static_cast<std::int32_t>(Whole(Field(end, "exitCode", "\"end\""), "\"exitCode\"", 0, 255));
    return recording;
}

json FilesJson(const std::vector<StoredFile>& files) {
    json object = json::object();
    for (const StoredFile& file : files) object[file.name] = file.contents;
    return object;
}

}  // namespace

ReplayParse ParseReplay(std::string_view bytes, std::string_view version) {
    ReplayParse parse;
    try {
        parse.recording = Read(bytes, version);
    } catch (const Bad& bad) {
        parse.error = bad.why;
    } catch (const std::exception& e) {
        // Nothing above should throw anything else; if it does, the file is still only refused.
        parse.error = fmt::format("unreadable ({})", e.what());
    }
    return parse;
}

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
                    event.insert(event.end(), {static_cast<std::int64_t>(e.position.x),
                                               static_cast<std::int64_t>(e.position.y), e.scale});
                    break;
                case Kind::AdsMode:
                    event.push_back(platform::AdsKit::ModeName(static_cast<platform::AdsKit::Mode>(e.id)));
                    break;
                case Kind::ReviewAnswer:
                    event.push_back(e.id != 0);
                    break;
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

bool IsRecordFileName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".json";
    if (name.size() <= SUFFIX.size() || name.substr(name.size() - SUFFIX.size()) != SUFFIX) return false;
    const std::string_view key = name.substr(0, name.size() - SUFFIX.size());
    return engine::save::SaveStore::IsValidKey(key) && name != engine::window::DesktopWindow::SIZE_FILE_NAME;
}

}  // namespace clackway
