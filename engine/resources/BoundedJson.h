#pragma once
// Parsing outside JSON text (content, saves, remote configuration) with its nesting bounded. The JSON library walks
// trees recursively when it copies or prints them, so a file of a hundred thousand '[' would overflow the stack long
// after it parsed; no file the game reads nests anywhere near the bound. Include only in .cpp files.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::resources {

// Deepest nesting of arrays and objects accepted in outside text.
inline constexpr int MAX_JSON_DEPTH = 128;

// The text nests deeper than the bound (a nlohmann::json::exception is thrown for every other fault).
class JsonTooDeepError : public std::runtime_error {
public:
    JsonTooDeepError() : std::runtime_error("nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels") {}
};

// The parsed text; throws JsonTooDeepError past the bound and the library's exceptions (bad syntax, a number out of
// range such as 1e400) otherwise.
inline nlohmann::json ParseBoundedJson(std::string_view text) {
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= MAX_JSON_DEPTH)
            throw JsonTooDeepError();
        return true;
    });
}

// What TryParseBoundedJson answers: the value, or why the text is not one.
struct BoundedJsonParse {
    enum class Fault { None, TooDeep, Malformed };
    nlohmann::json value;
    Fault fault = Fault::None;
    // The message ParseBoundedJson's exception would carry (empty when the text parsed).
    std::string error;
};

namespace detail {

// The library's DOM builder, stopped at the nesting bound and keeping the error instead of throwing it.
class BoundedJsonBuilder {
public:
    using json = nlohmann::json;
    explicit BoundedJsonBuilder(BoundedJsonParse& out) : _out(out), _dom(out.value, false) {}
    bool null() { return _dom.null(); }
    bool boolean(bool b) { return _dom.boolean(b); }
    bool number_integer(json::number_integer_t n) { return _dom.number_integer(n); }
    bool number_unsigned(json::number_unsigned_t n) { return _dom.number_unsigned(n); }
    bool number_float(json::number_float_t n, const json::string_t& s) { return _dom.number_float(n, s); }
    bool string(json::string_t& s) { return _dom.string(s); }
    bool binary(json::binary_t& b) { return _dom.binary(b); }
    bool key(json::string_t& k) { return _dom.key(k); }
    bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
    bool end_object() { return Close() && _dom.end_object(); }
    bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
    bool end_array() { return Close() && _dom.end_array(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& ex) {
        _out.fault = BoundedJsonParse::Fault::Malformed;
        _out.error = ex.what();
        return false;
    }

private:
    bool Open() {
        if (_depth >= MAX_JSON_DEPTH) {
            _out.fault = BoundedJsonParse::Fault::TooDeep;
            _out.error = JsonTooDeepError().what();
            return false;
        }
        ++_depth;
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }

    BoundedJsonParse& _out;
    nlohmann::detail::json_sax_dom_parser<json> _dom;
    int _depth = 0;
};

}  // namespace detail

// ParseBoundedJson without exceptions, for readers that refuse most of what they see (remote text, fuzzed files):
// a throw is costly under the sanitizers. The value and the messages are those of ParseBoundedJson.
inline BoundedJsonParse TryParseBoundedJson(std::string_view text) {
    BoundedJsonParse parse;
    detail::BoundedJsonBuilder builder(parse);
    nlohmann::json::sax_parse(text, &builder);
    if (parse.fault != BoundedJsonParse::Fault::None) parse.value = nlohmann::json();
    return parse;
}

}  // namespace engine::resources
