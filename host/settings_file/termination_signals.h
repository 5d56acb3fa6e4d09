#pragma once

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP; Ctrl-C and the console's
// close on Windows) end it as they would, except while a save is under way: then they take effect
// once the save has finished or been undone, so that no half-done save stays behind. At the
// terminal console's prompt, SIGINT drops the line instead (InterruptsAtThePrompt).

// Installs the handlers. Call once, from main, before any save.
void deferTerminationDuringSaves();

// A save under way while one lives. Without deferTerminationDuringSaves it changes nothing.
class SaveUnderWay {
public:
    SaveUnderWay();
    ~SaveUnderWay();  // ends the program here if a termination signal came meanwhile
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
};

#if !defined(_WIN32)
// While one lives, SIGINT (Ctrl-C) ends nothing: it interrupts the wait for input of the thread
// that made it (a read there fails with EINTR), and taken() says it came. The terminal console
// makes one around each wait at its prompt, so that Ctrl-C drops the line being typed.
class InterruptsAtThePrompt {
public:
    InterruptsAtThePrompt();
    ~InterruptsAtThePrompt();
    InterruptsAtThePrompt(const InterruptsAtThePrompt&) = delete;
    InterruptsAtThePrompt& operator=(const InterruptsAtThePrompt&) = delete;

    // Whether a SIGINT came since the last call.
    bool taken();
};
#endif
