/*
 * Renders a settings window's Dear ImGui frames in memory with OSMesa and the OpenGL 2 backend,
 * and turns the latest into a PNG. The constructor only creates the GL context and registers a
 * callback; State::draw then runs whenever the window renders a frame and fills the pixel buffer.
 * png() reads that buffer, so at least one frame must have been rendered after construction.
 * Teardown runs in reverse: callback, backend, context.
 */
#include "page_picture.h"

#include <GL/osmesa.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t RgbaBytes = 4;
constexpr std::size_t RgbBytes = 3;

}  // namespace

struct PagePicture::State {
    pluginsdk::SettingsWindowHost& window;
    OSMesaContext gl = nullptr;
    // Tells the destructor whether there is a backend to shut down; it stays false until a first
    // frame is drawn.
    bool backendReady = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA, bottom row first, as OpenGL draws

    explicit State(pluginsdk::SettingsWindowHost& settingsWindow) : window(settingsWindow) {}

    // Called with the window's Dear ImGui context current, right after the frame is rendered.
    void draw() {
        ImDrawData* data = ImGui::GetDrawData();
        const auto frameWidth = static_cast<int>(data->DisplaySize.x);
        const auto frameHeight = static_cast<int>(data->DisplaySize.y);
        if (frameWidth != width || frameHeight != height) {
            width = frameWidth;
            height = frameHeight;
            // Four bytes a pixel, so 640 by 480 takes 1,228,800 bytes. The assignment can move the
            // memory, so the buffer must be handed to OSMesa again afterwards, as happens on each
            // frame.
            pixels.assign(
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * RgbaBytes, 0);
        }
        if (!OSMesaMakeCurrent(gl, pixels.data(), GL_UNSIGNED_BYTE, width, height)) {
            throw std::runtime_error("cannot draw off-screen: OSMesaMakeCurrent failed");
        }
        if (!backendReady) {
            // The backend keeps its state in the context's IO and makes the font texture that the
            // frames' glyphs are drawn from.
            ImGui_ImplOpenGL2_Init();
            // Creates a GL texture, so it has to come after OSMesaMakeCurrent.
            ImGui_ImplOpenGL2_CreateFontsTexture();
            backendReady = true;
        }
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL2_RenderDrawData(data);
        // Waits until the drawing is complete, so that png() reads finished pixels.
        glFinish();
    }
};

PagePicture::PagePicture(pluginsdk::SettingsWindowHost& window)
    : state_(std::make_unique<State>(window)) {
    state_->gl = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    if (!state_->gl) throw std::runtime_error("cannot draw off-screen: no OSMesa context");
    // The callback holds a plain pointer to the state, which is on the heap and keeps its address.
    // A throw above leaves no callback behind.
    window.onRendered([state = state_.get()] { state->draw(); });
}

PagePicture::~PagePicture() {
    // Removed first, so that no later frame draws into a state being destroyed.
    state_->window.onRendered({});
    if (state_->backendReady) {
        // The backend's shutdown needs both contexts current: Dear ImGui's, where its state is
        // kept, and OpenGL's, where the font texture is.
        pluginsdk::CurrentGuiContext current(state_->window.context());
        OSMesaMakeCurrent(state_->gl, state_->pixels.data(), GL_UNSIGNED_BYTE, state_->width,
                          state_->height);
        ImGui_ImplOpenGL2_Shutdown();
    }
    OSMesaDestroyContext(state_->gl);
}

std::string PagePicture::png() const {
    if (state_->pixels.empty()) throw std::runtime_error("no frame of the page has been drawn");
    const auto width = static_cast<std::size_t>(state_->width);
    const auto height = static_cast<std::size_t>(state_->height);
    // Top row first and without the alpha channel: the picture is opaque whatever the blending
    // left in the alpha of the drawing.
    std::vector<unsigned char> rgb(width * height * RgbBytes);
    for (std::size_t row = 0; row < height; ++row) {
        // Turns the picture upright: with a height of 3, output row 0 comes from drawn row 2 and
        // output row 2 from drawn row 0.
        const unsigned char* from = &state_->pixels[(height - 1 - row) * width * RgbaBytes];
        unsigned char* to = &rgb[row * width * RgbBytes];
        for (std::size_t column = 0; column < width; ++column) {
            for (std::size_t channel = 0; channel < RgbBytes; ++channel) {
                to[column * RgbBytes + channel] = from[column * RgbaBytes + channel];
            }
        }
    }
    std::string bytes;
    // The encoder hands over the picture's bytes in pieces.
    auto append = [](void* context, void* piece, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(piece),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the length of a row in bytes, three per pixel without padding; a result
    // of zero means failure.
    if (!stbi_write_png_to_func(append, &bytes, state_->width, state_->height,
                                static_cast<int>(RgbBytes), rgb.data(),
                                state_->width * static_cast<int>(RgbBytes))) {
        throw std::runtime_error("the picture of the page could not be encoded");
    }
    return bytes;
}
