#pragma once

// What the program found of its standard input, output and error when it started.
struct StandardStreams {
    bool inputClosed = false;
    bool outputClosed = false;
};

// Puts the null device on each standard stream that is closed, so that no file the program opens
// later takes its number and receives its output, and says which were closed. Call first thing.
StandardStreams openClosedStandardStreams();
