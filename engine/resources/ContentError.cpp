/*
 * Words the message of a content error and keeps its file and field.
 */
#include "engine/resources/ContentError.h"

namespace engine::resources {
namespace {

std::string Describe(const std::string& file, const std::string& field, std::string_view detail) {
    std::string message = "content file " + file;
    if (!field.empty()) message += ", field '" + field + "'";
    message += ": ";
    message += detail;
    return message;
}

}  // namespace

// The base is initialised before the members, so Describe reads both strings before they are moved
// from.
ContentError::ContentError(std::string file, std::string field, std::string_view detail)
    : std::runtime_error(Describe(file, field, detail)), _file(std::move(file)), _field(std::move(field)) {}

}  // namespace engine::resources
