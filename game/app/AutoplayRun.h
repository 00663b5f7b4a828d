#pragma once
// The autoplay as the command line asks for it, shared by the headless, desktop and screenshot front ends: its
// options and the sink that prints each report line.
#include <string_view>

#include "game/autoplay/AutoplayDriver.h"

namespace clackway {

class GameApplication;
struct CommandLine;

// The --ads value that lets the autoplay take the advert modes in turn.
inline constexpr std::string_view ROTATE_ADS = "rotate";

// Levels, seed, mistake rate, stats and advert rotation from the command line.
AutoplayDriver::Options AutoplayOptions(const CommandLine& commandLine);
// Sets the ads kit to the command line's advert mode, if it names one (a rotation starts with the autoplay).
void ApplyAdsMode(const CommandLine& commandLine);
// Writes one report line to standard output at once (a player watching the window sees it as it comes).
void PrintAutoplayLine(std::string_view line);

}  // namespace clackway
