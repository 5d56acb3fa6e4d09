#include "pluginsdk/host/settings_host.h"

#include <imgui.h>

#include <cmath>
#include <functional>

#include "gui_internals.h"
#include "pluginsdk/host/plugin_call.h"

namespace pluginsdk {

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
const ImVec2 DisplaySize{640.0f, 360.0f};
const ImVec2 MouseAway{-10000.0f, -10000.0f};

// Dear ImGui's text log writes check boxes as "[x]" or "[ ]" and radio buttons as "(x)" or "( )"
// before their labels, items on one line separated by a space. The log ends when any top-level
// window ends, so in a frame with a tooltip it holds the page up to the tooltip, then the tooltip.
std::vector<PageWidget> widgetsInLog(const std::string& log) {
    std::vector<PageWidget> widgets;
    std::size_t lineStart = 0;
    while (lineStart < log.size()) {
        std::size_t lineEnd = log.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = log.size();
        std::string line = log.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // Windows line ends

        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && line[at] == ' ') ++at;
            if (at >= line.size()) break;
            PageWidget widget;
            std::string marker = line.substr(at, 3);
            if (marker == "(x)" || marker == "( )" || marker == "[x]" || marker == "[ ]") {
                widget.kind =
                    marker[0] == '(' ? PageWidget::Kind::RadioButton : PageWidget::Kind::Checkbox;
                widget.state = marker[1] == 'x';
                at += 3;
                while (at < line.size() && line[at] == ' ') ++at;
            }
            std::size_t next = line.size();
            for (const char* other : {" (x) ", " ( ) ", " [x] ", " [ ] "}) {
                std::size_t found = line.find(other, at);
                if (found != std::string::npos && found < next) next = found;
            }
            widget.label = line.substr(at, next - at);
            widgets.push_back(widget);
            at = next;
        }
    }
    return widgets;
}

// Glyphs of one line of text stand at one height; half a pixel allows for rounding.
bool onOneLine(float top, float otherTop) {
    return std::fabs(top - otherTop) <= 0.5f;
}

// The runs of text a window drew inside its content area, read back from its glyphs. Within a run,
// a gap between glyphs is written as the number of spaces it measures.
std::vector<DrawnText> textsDrawnBy(const char* windowName) {
    const gui::FontMeasures font = gui::defaultFontMeasures();
    std::vector<DrawnText> texts;
    for (const gui::DrawnGlyph& glyph : gui::drawnGlyphs(windowName)) {
        if (!glyph.inContent) continue;
        const float gap = texts.empty() ? 0.0f : glyph.pen - texts.back().area.right;
        if (texts.empty() || texts.back().colour != glyph.colour ||
            !onOneLine(texts.back().area.top, glyph.top) || gap < 0.0f ||
            gap > 2.0f * font.spaceAdvance) {
            texts.push_back(
                {"", {glyph.pen, glyph.top, glyph.pen, glyph.top + font.lineHeight}, glyph.colour});
        } else if (long spaces = std::lround(gap / font.spaceAdvance); spaces > 0) {
            texts.back().text.append(static_cast<std::size_t>(spaces), ' ');
        }
        texts.back().text += gui::utf8(glyph.codepoint);
        texts.back().area.right = glyph.pen + glyph.advance;
    }
    return texts;
}

// The tooltip's text from its runs: a run on another line starts a new line, and runs on one line
// are joined by the spaces their gap measures.
std::string tooltipText(const std::vector<DrawnText>& runs) {
    const float space = gui::defaultFontMeasures().spaceAdvance;
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0 && !onOneLine(runs[i].area.top, runs[i - 1].area.top)) {
            text += '\n';
        } else if (i > 0) {
            const long spaces = std::lround((runs[i].area.left - runs[i - 1].area.right) / space);
            if (spaces > 0) text.append(static_cast<std::size_t>(spaces), ' ');
        }
        text += runs[i].text;
    }
    return text;
}

ScreenRect screenRect(const gui::Rect& rect) {
    return {rect.min.x, rect.min.y, rect.max.x, rect.max.y};
}

}  // namespace

CurrentGuiContext::CurrentGuiContext(ImGuiContext* context)
    : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
}

CurrentGuiContext::~CurrentGuiContext() {
    ImGui::SetCurrentContext(previous_);
}

const char* kindName(PageWidget::Kind kind) {
    switch (kind) {
    case PageWidget::Kind::RadioButton:
        return "radio";
    case PageWidget::Kind::Checkbox:
        return "checkbox";
    case PageWidget::Kind::Text:
        break;
    }
    return "text";
}

std::string describe(const PageWidget& widget) {
    const char* mark = "";
    if (widget.kind == PageWidget::Kind::RadioButton) mark = widget.state ? "(x) " : "( ) ";
    if (widget.kind == PageWidget::Kind::Checkbox) mark = widget.state ? "[x] " : "[ ] ";
    return std::string(kindName(widget.kind)) + " " + mark + widget.label;
}

std::string describe(const std::vector<PageWidget>& widgets) {
    std::string text = "[";
    for (const PageWidget& widget : widgets) {
        if (text.size() > 1) text += ", ";
        text += describe(widget);
    }
    return text + "]";
}

struct SettingsWindowHost::State {
    std::string windowTitle;
    std::string modulePath;
    ImGuiContext* context = nullptr;
    std::function<void()> render;
    std::string log;      // what Dear ImGui's log handed to the clipboard during this frame
    bool logCut = false;  // the frame's tooltip window ended the log before the page's end

    static void captureLog(void* state, const char* text) {
        static_cast<State*>(state)->log += text;
    }

    PageFrame draw(BakkesMod::Plugin::PluginSettingsWindow& page, ImGuiID seek,
                   std::optional<gui::Rect>* seekRect) {
        CurrentGuiContext current(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = FrameSeconds;
        io.DisplaySize = DisplaySize;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(DisplaySize);
        ImGui::Begin(windowTitle.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
        if (seek != 0) gui::seekWidget(seek);
        log.clear();
        ImGui::LogToClipboard();
        try {
            PluginCallScope call("drawSettingsPage", modulePath);
            page.drawSettingsPage();
        } catch (...) {
            // The error passes on, but the context stays fit for the next frame: the page's
            // windows are closed and this frame is ended first.
            ImGui::LogFinish();
            gui::recoverFrame();
            ImGui::EndFrame();
            throw;
        }
        ImGui::LogFinish();
        if (seekRect) *seekRect = gui::soughtWidget(seek);
        ImGui::End();
        ImGui::Render();
        if (render) render();

        PageFrame frame;
        // A tooltip shows from the second frame it is asked for; in the first it is still hidden
        // while Dear ImGui measures it.
        const std::optional<gui::WindowState> tooltip = gui::window(gui::TooltipWindowName);
        logCut = tooltip && tooltip->active;
        if (tooltip && tooltip->active && !tooltip->hidden) {
            frame.tooltip = ShownTooltip{tooltipText(textsDrawnBy(gui::TooltipWindowName)),
                                         screenRect(tooltip->rect)};
            const std::string& text = frame.tooltip->text;
            const std::string firstLine = text.substr(0, text.find('\n'));
            const std::size_t logged = log.rfind(firstLine);
            if (!firstLine.empty() && logged != std::string::npos) log.erase(logged);
        }
        frame.widgets = widgetsInLog(log);
        return frame;
    }

    bool windowExists() const {
        CurrentGuiContext current(context);
        return gui::window(windowTitle.c_str()).has_value();
    }

    ImGuiID idOf(const std::string& label) const {
        CurrentGuiContext current(context);
        return gui::widgetId(windowTitle.c_str(), label);
    }

    // Where the widget stands, found by a frame of its own; nullopt if the page shows none.
    std::optional<ImVec2> locate(BakkesMod::Plugin::PluginSettingsWindow& page,
                                 const std::string& label) {
        if (!windowExists()) draw(page, 0, nullptr);
        std::optional<gui::Rect> rect;
        draw(page, idOf(label), &rect);
        if (!rect || rect->max.x <= rect->min.x || rect->max.y <= rect->min.y) return std::nullopt;
        return ImVec2((rect->min.x + rect->max.x) * 0.5f, (rect->min.y + rect->max.y) * 0.5f);
    }

    ImVec2 mouse() const {
        CurrentGuiContext current(context);
        return ImGui::GetIO().MousePos;
    }

    void setMouse(ImVec2 position, bool down) {
        CurrentGuiContext current(context);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = down;
    }
};

ImGuiContext* createHostGuiContext() {
    IMGUI_CHECKVERSION();
    // What is current stays current, though CreateContext makes the new context current when
    // there is none.
    CurrentGuiContext current(ImGui::GetCurrentContext());
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = DisplaySize;
    io.DeltaTime = FrameSeconds;
    gui::buildFonts();
    return context;
}

SettingsWindowHost::SettingsWindowHost(std::string windowTitle, std::string modulePath)
    : state_(std::make_unique<State>()) {
    state_->windowTitle = std::move(windowTitle);
    state_->modulePath = std::move(modulePath);
    state_->context = createHostGuiContext();
    CurrentGuiContext current(state_->context);
    gui::sendClipboardTo(&State::captureLog, state_.get());
    ImGui::GetIO().MousePos = MouseAway;
}

SettingsWindowHost::~SettingsWindowHost() {
    ImGui::DestroyContext(state_->context);
}

ImGuiContext* SettingsWindowHost::context() const {
    return state_->context;
}

void SettingsWindowHost::attach(BakkesMod::Plugin::PluginSettingsWindow& page) const {
    PluginCallScope call("setGuiContext", state_->modulePath);
    try {
        page.setGuiContext(reinterpret_cast<std::uintptr_t>(state_->context));
    } catch (...) {
        call.rethrow();
    }
}

PageFrame SettingsWindowHost::frame(BakkesMod::Plugin::PluginSettingsWindow& page) {
    return state_->draw(page, 0, nullptr);
}

PageFrame SettingsWindowHost::view(BakkesMod::Plugin::PluginSettingsWindow& page) {
    PageFrame shown = state_->draw(page, 0, nullptr);
    if (!state_->logCut) return shown;
    // Dear ImGui's log ends with the tooltip's window, so the widgets come from a frame with the
    // mouse away, and the tooltip from two frames with the mouse back (it shows from the second
    // frame it is asked for), which leave it on the screen.
    const ImVec2 mouse = state_->mouse();
    state_->setMouse(MouseAway, false);
    shown.widgets = state_->draw(page, 0, nullptr).widgets;
    state_->setMouse(mouse, false);
    state_->draw(page, 0, nullptr);
    shown.tooltip = state_->draw(page, 0, nullptr).tooltip;
    return shown;
}

std::optional<PageFrame> SettingsWindowHost::hover(BakkesMod::Plugin::PluginSettingsWindow& page,
                                                   const std::string& label) {
    auto position = state_->locate(page, label);
    if (!position) return std::nullopt;
    // Two frames: a tooltip shows from the second frame it is asked for.
    state_->setMouse(*position, false);
    state_->draw(page, 0, nullptr);
    return state_->draw(page, 0, nullptr);
}

std::optional<PageFrame> SettingsWindowHost::click(BakkesMod::Plugin::PluginSettingsWindow& page,
                                                   const std::string& label) {
    auto position = state_->locate(page, label);
    if (!position) return std::nullopt;
    state_->setMouse(*position, false);
    state_->draw(page, 0, nullptr);
    state_->setMouse(*position, true);
    state_->draw(page, 0, nullptr);
    state_->setMouse(*position, false);
    return state_->draw(page, 0, nullptr);
}

std::vector<DrawnText> SettingsWindowHost::texts() const {
    CurrentGuiContext current(state_->context);
    return textsDrawnBy(state_->windowTitle.c_str());
}

void SettingsWindowHost::moveMouseAway() {
    state_->setMouse(MouseAway, false);
}

void SettingsWindowHost::onRendered(std::function<void()> render) {
    state_->render = std::move(render);
}

}  // namespace pluginsdk
