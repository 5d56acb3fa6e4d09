#pragma once

#include <memory>
#include <string>

#include "pluginsdk/host/settings_host.h"

// Draws every frame of a settings window into an off-screen image, with no display, and encodes the
// latest frame as an opaque PNG. Use on the thread that draws the window; the window must outlive
// the picture.
class PagePicture {
public:
    explicit PagePicture(pluginsdk::SettingsWindowHost& window);
    ~PagePicture();
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;

    // The latest frame as the bytes of a PNG file. Throws std::runtime_error when no frame has been
    // drawn yet or the picture cannot be encoded.
    std::string png() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
