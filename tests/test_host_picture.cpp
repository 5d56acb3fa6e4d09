// halvane-host's picture of the settings page, through the real program (native builds only).
#include <gtest/gtest.h>

#if !defined(_WIN32)
#  include <imgui.h>
#  include <stb/stb_image.h>
#  include <sys/stat.h>

#  include <algorithm>
#  include <cfloat>
#  include <filesystem>
#  include <fstream>
#  include <set>
#  include <sstream>
#  include <string>
#  include <vector>

#  include "expected_page.h"
#  include "pluginsdk/host/gui_internals.h"
#  include "pluginsdk/host/plugin_host.h"
#  include "pluginsdk/host/settings_host.h"
#  include "support/host_program.h"
#  include "support/module_files.h"
#  include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string HoveredLabel = expected_page::RadioLabels[expected_page::SetFocusRadio];
const ImVec4 CreditColour(expected_page::CreditColour.red, expected_page::CreditColour.green,
                          expected_page::CreditColour.blue, expected_page::CreditColour.alpha);

// The pixels of a PNG file, with the number of channels the file itself has.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
};

Picture load(const fs::path& path) {
    Picture picture;
    unsigned char* pixels =
        stbi_load(path.string().c_str(), &picture.width, &picture.height, &picture.channels, 3);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

std::size_t colourCount(const Picture& picture) {
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        colours.insert(unsigned{picture.rgb[i]} << 16 | unsigned{picture.rgb[i + 1]} << 8 |
                       picture.rgb[i + 2]);
    }
    return colours.size();
}

// The credit's pink, half transparent over the dark window; nothing else on the page is near it.
bool looksLikeTheCredit(const unsigned char* pixel) {
    const int red = pixel[0];
    const int green = pixel[1];
    const int blue = pixel[2];
    return red > 2 * green + 40 && blue > green + 20 && red > blue;
}

bool contains(const pluginsdk::gui::Rect& rect, ImVec2 point) {
    return point.x >= rect.min.x && point.y >= rect.min.y && point.x < rect.max.x &&
           point.y < rect.max.y;
}

// Where the page draws what the pictures are checked for, found by drawing it in this process
// with the same settings window the program uses.
struct PageLayout {
    pluginsdk::gui::Rect credit;   // the credit line's glyphs
    ImVec2 mouse;                  // over the hovered button
    pluginsdk::gui::Rect tooltip;  // the hovered button's tooltip
    float lineHeight = 0.0f;
};

PageLayout layoutOfThePage() {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    host.console().set("Halvane_Mode", "2");
    BakkesMod::Plugin::PluginSettingsWindow& page = *host.settingsWindow();
    pluginsdk::SettingsWindowHost window(page.getDisplayName());
    window.attach(page);
    window.frame(page);

    PageLayout layout;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(window.context());
    const ImU32 credit = ImGui::ColorConvertFloat4ToU32(CreditColour);
    layout.credit = {{FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX}};
    for (const ImDrawVert& vertex :
         pluginsdk::gui::drawList(page.getDisplayName().c_str())->VtxBuffer) {
        if (vertex.col != credit) continue;
        layout.credit.min = {std::min(layout.credit.min.x, vertex.pos.x),
                             std::min(layout.credit.min.y, vertex.pos.y)};
        layout.credit.max = {std::max(layout.credit.max.x, vertex.pos.x),
                             std::max(layout.credit.max.y, vertex.pos.y)};
    }
    layout.lineHeight = ImGui::GetFrameHeight();
    ImGui::SetCurrentContext(previous);

    window.hover(page, HoveredLabel);
    ImGui::SetCurrentContext(window.context());
    layout.mouse = ImGui::GetIO().MousePos;
    layout.tooltip = pluginsdk::gui::window(pluginsdk::gui::TooltipWindowName).value().rect;
    ImGui::SetCurrentContext(previous);
    host.unload();
    return layout;
}

bool shows(const ProgramRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

class HostProgramPicture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testFolder(
            "halvane-host-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "script.txt";
        std::ofstream(script) << "Halvane_Mode 2\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program's output and errors as text.
    ProgramRun picture(const fs::path& path, std::vector<std::string> more = {},
                       HostRunOptions options = {}) {
        std::vector<std::string> arguments{"--no-config", "--screenshot", path.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        arguments.push_back(script.string());
        options.errorsToo = true;
        return runHostProgram(arguments, options);
    }

    std::vector<std::string> filesInTheFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path script;
};

TEST_F(HostProgramPicture, DrawsThePageOpaqueAndTheTooltipWhenHovered) {
    const fs::path plain = dir / "plain.png";
    const fs::path hovered = dir / "hovered.png";
    EXPECT_EQ(picture(plain).exitStatus, 0);
    EXPECT_EQ(picture(hovered, {"--hover", HoveredLabel}).exitStatus, 0);
    const Picture withoutTooltip = load(plain);
    const Picture withTooltip = load(hovered);
    const PageLayout layout = layoutOfThePage();

    ASSERT_GT(withoutTooltip.width, 0);
    EXPECT_EQ(withoutTooltip.channels, 3) << "an opaque picture has no alpha channel";
    // An empty window shows its background, title bar and border; the page's widgets, text and
    // credit line add their own colours.
    EXPECT_GT(colourCount(withoutTooltip), 10u);
    ASSERT_EQ(withTooltip.rgb.size(), withoutTooltip.rgb.size());

    // The credit's colour shows where the credit line stands, and nowhere else.
    const pluginsdk::gui::Rect creditArea{{layout.credit.min.x - 1, layout.credit.min.y - 1},
                                          {layout.credit.max.x + 1, layout.credit.max.y + 1}};
    int creditInside = 0;
    int creditOutside = 0;
    // The tooltip covers its own rectangle; elsewhere only the hovered button's line changes.
    int tooltipChanged = 0;
    int tooltipArea = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < withoutTooltip.height; ++y) {
        for (int x = 0; x < withoutTooltip.width; ++x) {
            const ImVec2 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (looksLikeTheCredit(withoutTooltip.at(x, y)))
                ++(contains(creditArea, point) ? creditInside : creditOutside);
            const bool changed = !std::equal(withTooltip.at(x, y), withTooltip.at(x, y) + 3,
                                             withoutTooltip.at(x, y));
            if (contains(layout.tooltip, point)) {
                ++tooltipArea;
                tooltipChanged += changed;
            } else if (changed && std::abs(point.y - layout.mouse.y) > layout.lineHeight) {
                ++changedElsewhere;
            }
        }
    }
    EXPECT_GT(creditInside, 40) << "the credit line is drawn in its colour";
    EXPECT_EQ(creditOutside, 0);
    EXPECT_GT(tooltipChanged, tooltipArea / 2) << "the tooltip is drawn where it belongs";
    EXPECT_EQ(changedElsewhere, 0);
    // Near the hovered button: the tooltip starts just below the mouse.
    EXPECT_GT(layout.tooltip.min.y, layout.mouse.y);
    EXPECT_LT(layout.tooltip.min.y, layout.mouse.y + 2 * layout.lineHeight);
}

TEST_F(HostProgramPicture, AWriteThatFailsIsReportedAndTheRunFails) {
    const ProgramRun run = picture("/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(shows(run, "halvane-host: cannot write /dev/full: No space left on device"))
        << ::testing::PrintToString(run.lines);
    EXPECT_FALSE(shows(run, "picture of the settings page written to /dev/full"));
    struct stat device {};
    ASSERT_EQ(stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device is written, never replaced";
}

TEST_F(HostProgramPicture, APictureThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
#  if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own runtime fails under a limit on file sizes";
#  endif
    const fs::path old = dir / "page.png";
    std::ofstream(old, std::ios::binary) << "the old picture";
    HostRunOptions options;
    options.tinyFileSizeLimit = true;
    const ProgramRun run = picture(old, {}, options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(shows(run, "halvane-host: cannot write " + old.string() + ": File too large"))
        << ::testing::PrintToString(run.lines);
    std::ifstream file(old, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_EQ(contents.str(), "the old picture");
    EXPECT_EQ(filesInTheFolder(), (std::vector<std::string>{"page.png", "script.txt"}));
}

}  // namespace
#endif
