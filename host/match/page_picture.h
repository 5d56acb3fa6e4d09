#pragma once

#include <memory>
#include <string>

#include "pluginsdk/host/settings_host.h"

// Draws every frame of a settings window into an off-screen image, with no display, and writes the
// latest frame as an opaque PNG. Use on the thread that draws the window; the window must outlive
// the picture.
class PagePicture {
public:
    explicit PagePicture(pluginsdk::SettingsWindowHost& window);
    ~PagePicture();
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;

    // Replaces the file whole (whole_file.h): a failed write leaves the old file as it was. Throws
    // std::runtime_error when no frame has been drawn yet, FileError when the file cannot be
    // written.
    void save(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
