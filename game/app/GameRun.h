#pragma once
// One front end's run of the game, frame by frame: the autoplay's hands (when asked for) or a recording's input, the
// reporter that watches and prints the attempt lines, and the recorder that keeps each frame's input. The headless,
// desktop and screenshot front ends step it the same way.
#include <memory>
#include <span>
#include <string>

namespace clackway {

class AttemptReporter;
class AutoplayDriver;
class GameApplication;
struct CommandLine;
struct RunTape;

class GameRun {
public:
    // Starts the application, and the autoplay when the command line asks for it. Attempt lines are reported for
    // the autoplay, a recording and a replay. The tape (may be null) must outlive the run.
    GameRun(GameApplication& application, const CommandLine& commandLine, RunTape* tape);
    // With a tape: prints the run's last line if it has not been, and leaves the reporter's lines on the tape.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame of `seconds` (the autoplay's frames keep its own fixed length; a replay's are the recorded ones).
    // False, with nothing stepped, once a replay's recording is over, or when the autoplay is over and `playOn`
    // is false (else the application goes on by itself).
    bool Step(float seconds, bool playOn);

    // The autoplay, or null; it stays after its run is over.
    const AutoplayDriver* driver() const { return _driver.get(); }
    bool driving() const { return _driving; }

private:
    AttemptReporter* reporter();

    GameApplication& _application;
    RunTape* _tape;
    std::unique_ptr<AutoplayDriver> _driver;
    std::unique_ptr<AttemptReporter> _reporter;
    bool _driving = false;
};

}  // namespace clackway
