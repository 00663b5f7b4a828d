/*
 * Steps the game one frame at a time from one of three sources: a recording, the autoplay, or
 * whatever input the application already has. The constructor picks the source, Step serves it,
 * and the destructor hands the reported lines to the tape. In each case the recorder or the player
 * acts before the application steps.
 */
#include "game/app/GameRun.h"

#include "game/app/AutoplayRun.h"
#include "game/app/CommandLine.h"
#include "game/app/ReplayRun.h"
#include "game/autoplay/AttemptReporter.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

GameRun::GameRun(GameApplication& application, const CommandLine& commandLine, RunTape* tape)
    : _application(application), _tape(tape) {
    RunRecorder* recorder = tape ? tape->recorder : nullptr;
    // A recording being played back wins over the autoplay: no driver is built, so Step can rely
    // on `_reporter`.
    if (commandLine.autoplay && !(tape && tape->player)) {
        _driver = std::make_unique<AutoplayDriver>(application, AutoplayOptions(commandLine), PrintAutoplayLine);
        if (recorder) {
            AutoplayDriver* driver = _driver.get();
            // While the autoplay drives, frames reach the recorder through this hook; once it is
            // over, Step calls the recorder itself.
            _driver->setBeforeStep([recorder, driver, &application] {
                recorder->BeforeStep(application, &driver->reporter(), GameApplication::HEADLESS_FRAME_SECONDS);
            });
            _driver->setReviewAnswered([recorder](bool positive) { recorder->ReviewAnswered(positive); });
        }
        _driver->Start();
        _driving = true;
        return;
    }
    application.Start();
    if (tape) {
        _reporter = std::make_unique<AttemptReporter>(application, PrintAutoplayLine, commandLine.stats);
        _reporter->Start();
    }
}

GameRun::~GameRun() {
    if (!_tape) return;
    // A recorded run that ends before its autoplay does (the window closed) still ends with its last line, as its
    // replay will.
    AttemptReporter* watching = reporter();
    // Null when there is a tape but neither a driver nor a reporter to take lines from.
    if (!watching) return;
    watching->Finish();
    _tape->lines.assign(watching->lines().begin(), watching->lines().end());
}

AttemptReporter* GameRun::reporter() {
    return _driver ? &_driver->reporter() : _reporter.get();
}

bool GameRun::Step(float seconds, bool playOn) {
    if (_tape && _tape->player) {
        const std::optional<float> recorded = _tape->player->Next(_application, *_reporter);
        if (!recorded) return false;
        _reporter->Observe();
        _application.Step(*recorded);
        return true;
    }
    if (_driving) {
        // When the autoplay ends here and `playOn` is set, the same call falls through and steps
        // the application, so no frame is skipped.
        _driving = _driver->Step();
        if (_driving) return true;
        if (!playOn) return false;
    }
    AttemptReporter* watching = reporter();
    if (watching) watching->Observe();
    if (_tape && _tape->recorder) _tape->recorder->BeforeStep(_application, watching, seconds);
    _application.Step(seconds);
    return true;
}

}  // namespace clackway
