/*
 * Turns a parsed command line into autoplay options, an ads kit mode and report output. The value
 * "rotate" is split off from the other modes: it becomes an option of the driver and is not passed
 * to the ads kit.
 */
#include "game/app/AutoplayRun.h"

#include <cstdio>

#include "game/app/CommandLine.h"
#include "platform/AdsKit.h"

namespace clackway {

AutoplayDriver::Options AutoplayOptions(const CommandLine& commandLine) {
    AutoplayDriver::Options options;
    options.levels = commandLine.levels;
    options.seed = commandLine.seed;
    options.mistakes = commandLine.mistakes;
    options.stats = commandLine.stats;
    options.rotateAds = commandLine.ads == ROTATE_ADS;
    return options;
}

void ApplyAdsMode(const CommandLine& commandLine) {
    // With no mode given, the kit keeps the one it already has.
    if (commandLine.ads.empty() || commandLine.ads == ROTATE_ADS) return;
    platform::AdsKit::Instance().SetMode(platform::AdsKit::ParseMode(commandLine.ads));
}

void PrintAutoplayLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace clackway
