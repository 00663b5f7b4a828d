#pragma once
// Typed loading and saving of records for SaveStore. Pulls in <nlohmann/json.hpp>: include it only in
// the .cpp files of the records, never in headers.
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/save/SaveStore.h"

namespace engine::save {

template <typename T, typename FromJson>
std::optional<T> SaveStore::LoadAs(std::string_view key, FromJson&& fromJson) const {
    std::optional<nlohmann::json> json = Load(key);
    if (!json) return std::nullopt;
    try {
        return std::optional<T>(std::forward<FromJson>(fromJson)(std::as_const(*json)));
    } catch (const std::exception& error) {
        Reject(key, error.what());
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> SaveStore::LoadAs(std::string_view key) const {
    return LoadAs<T>(key, [](const nlohmann::json& json) { return json.get<T>(); });
}

template <typename T>
bool SaveStore::SaveAs(std::string_view key, const T& record) const {
    return Save(key, nlohmann::json(record));
}

}  // namespace engine::save
