#pragma once

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP; Ctrl-C and the console's
// close on Windows) end it as they would, except while a save is under way: then they take effect
// once the save has finished or been undone, so that no half-done save stays behind.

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
