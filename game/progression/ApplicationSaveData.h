#pragma once
// The application version under which the game was first started, kept in the engine's stored settings
// (not in the save store) and cached in memory.
#include <string>
#include <string_view>

namespace clackway {

class ApplicationSaveData {
public:
    static constexpr std::string_view INSTALL_VERSION_KEY = "velorinkit_install_version";

    // The process-wide record, created on first use.
    static ApplicationSaveData& Instance();
    // Drops the cached record (and its cached version). References die with it.
    static void ResetInstanceForTests();

    // The cached version when not empty; otherwise the stored one (empty when absent), cached.
    const std::string& installVersion();
    // Stores the application's version under the key and writes the stored settings at once; when a version
    // is already set, only logs a warning.
    void SetInstallVersion();
    // Deletes the key from the stored settings; the cached text stays.
    void Reset();

private:
    std::string _installVersion;
};

}  // namespace clackway
