// halvane-host's picture of the settings page, through the real program (native builds only).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <imgui.h>
#include <poll.h>
#include <stb/stb_image.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_page.h"
#include "pluginsdk/host/plugin_host.h"
#include "pluginsdk/host/settings_host.h"
#include "support/device_nodes.h"
#include "support/host_program.h"
#include "support/module_files.h"
#include "support/named_case.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The in-process layout and the program's --hover option both take this one label. If they named
// different buttons, the tooltip rectangle would not match the picture.
const std::string HoveredLabel = expected_page::RadioLabels[expected_page::SetFocusRadio];
const ImVec4 CreditColour(expected_page::CreditColour.red, expected_page::CreditColour.green,
                          expected_page::CreditColour.blue, expected_page::CreditColour.alpha);

// The pixels of a PNG file, with the number of channels the file itself has.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Three bytes a pixel, row after row without padding, whatever channels says, because load
    // asks the decoder for three. It stays empty when the file cannot be decoded.
    std::vector<unsigned char> rgb;

    // No bounds check: callers keep x below width and y below height. In a picture 100 wide, pixel
    // (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
};

Picture load(const fs::path& path) {
    Picture picture;
    // The last argument converts the pixels to three channels, while picture.channels still
    // receives the file's own count. That is how a test can tell an opaque file from one with
    // alpha.
    unsigned char* pixels =
        stbi_load(path.string().c_str(), &picture.width, &picture.height, &picture.channels, 3);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

// Packs each pixel into one number, so (255, 128, 0) becomes 0xFF8000, and lets the set drop
// repeats. The loop tests i + 2 against the size rather than subtracting from it, since an empty
// picture's unsigned size would wrap around.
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
    // The test compares channels with each other instead of with one exact colour, since blending
    // and smoothed glyph edges give many shades. (200, 60, 120) passes: 200 > 160, 120 > 80 and
    // 200 > 120. A grey such as (100, 100, 100) fails at once, as 100 is not above 240.
    const int red = pixel[0];
    const int green = pixel[1];
    const int blue = pixel[2];
    return red > 2 * green + 40 && blue > green + 20 && red > blue;
}

// Left and top edges belong to the rectangle, right and bottom edges do not, so touching
// rectangles never share a point and one without width or height contains none.
bool contains(const pluginsdk::ScreenRect& rect, ImVec2 point) {
    return point.x >= rect.left && point.y >= rect.top && point.x < rect.right &&
           point.y < rect.bottom;
}

// Where the page draws what the pictures are checked for, found by drawing it in this process
// with the same settings window the program uses.
struct PageLayout {
    pluginsdk::ScreenRect credit;   // the credit line's text
    ImVec2 mouse;                   // over the hovered button
    pluginsdk::ScreenRect tooltip;  // the hovered button's tooltip
    // The height of one framed widget row, used as the tolerance around the mouse when the
    // pictures are compared.
    float lineHeight = 0.0f;
};

// Gets the positions by loading the module here and driving the settings window itself: one plain
// frame gives the credit's place, then a hover gives the tooltip's and the mouse's. The result
// holds only copied values, so it outlives the window and the unloaded module.
PageLayout layoutOfThePage() {
    pluginsdk::PluginHost host;
    host.load(halvaneModulePath());
    // The script that SetUp writes also sets its mode to 2; the page has to be in the same state
    // here for its positions to apply to the program's pictures.
    host.console().set(expected_page::ModeVariable, "2");
    BakkesMod::Plugin::PluginSettingsWindow& page = *host.settingsWindow();
    pluginsdk::SettingsWindowHost window(page.getDisplayName());
    window.attach(page);

    PageLayout layout;
    const ImU32 credit = ImGui::ColorConvertFloat4ToU32(CreditColour);
    // Starts inside out, so the first matching text sets all four edges and later ones only widen
    // them: (10, 50)-(60, 65) and (60, 50)-(90, 65) give (10, 50)-(90, 65). If no text matches,
    // the rectangle contains no point and the credit check in the test fails.
    layout.credit = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    window.frame(page);
    for (const pluginsdk::DrawnText& text : window.texts()) {
        if (text.colour != credit) continue;
        layout.credit = {std::min(layout.credit.left, text.area.left),
                         std::min(layout.credit.top, text.area.top),
                         std::max(layout.credit.right, text.area.right),
                         std::max(layout.credit.bottom, text.area.bottom)};
    }
    const auto hovered = window.hover(page, HoveredLabel);
    if (hovered && hovered->tooltip) layout.tooltip = hovered->tooltip->area;
    {
        // ImGui's GetFrameHeight and GetIO read whichever context is current, so the window's own
        // must be current for both. The mouse position is read after the hover, when it stands
        // where that call left it.
        pluginsdk::CurrentGuiContext current(window.context());
        layout.lineHeight = ImGui::GetFrameHeight();
        layout.mouse = ImGui::GetIO().MousePos;
    }
    host.unload();
    return layout;
}

// Compares whole lines, not parts of them, so a message with anything before or after it does not
// count. Messages from standard error are found only if the run collected them, which picture()
// asks for.
bool shows(const ProgramRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// The eight bytes that open a PNG file. None of them is zero, so building the string from a plain
// literal keeps them all.
const std::string PngSignature = "\x89PNG\r\n\x1a\n";

// The width of the PNG picture that starts at `at` in `bytes`; 0 for none.
int pictureWidthAt(const std::string& bytes, std::size_t at) {
    // Callers pass the result of find unchecked, so "not found" has to be handled before it is
    // used as an offset. Past this point the pixels are decoded, so a signature with no picture
    // behind it also gives 0. Bytes that follow a complete picture go unnoticed.
    if (at == std::string::npos) return 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data() + at),
                              static_cast<int>(bytes.size() - at), &width, &height, &channels, 3);
    if (!pixels) return 0;
    stbi_image_free(pixels);
    return width;
}

// Device and inode together name one file on a running system. Writing into a file keeps both,
// while renaming a new file over it changes the inode, which is how a test tells the two apart.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const fs::path& path) {
    struct stat status {};
    // A path that cannot be read gives the zero identity, so a log that vanished during the run
    // differs from the one recorded before it.
    if (stat(path.c_str(), &status) != 0) return {};
    return {status.st_dev, status.st_ino};
}

class HostProgramPicture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testFolder(
            "halvane-host-test-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Remains of an interrupted run would otherwise stand at the paths a test writes and show
        // up in filesInTheFolder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before a program reads it.
        std::ofstream(script) << "Halvane_Mode 2\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program's output and errors as text.
    ProgramRun picture(const fs::path& path, std::vector<std::string> more = {},
                       HostRunOptions options = {}) {
        std::vector<std::string> arguments{"--no-config", "--screenshot", path.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        arguments.push_back(script.string());
        // Set whatever the caller passed, because the tests look for error messages in the run's
        // lines through shows.
        options.errorsToo = true;
        return runHostProgram(arguments, options);
    }

    // Directory iteration has no set order, so the names are sorted; the lists that tests compare
    // with must be in that order too. Comparing the whole folder also reveals a temporary file
    // left behind.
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

// Takes two pictures of the same page, one with a button hovered, and checks their pixels against
// the places that layoutOfThePage finds in this process.
TEST_F(HostProgramPicture, DrawsThePageOpaqueAndTheTooltipWhenHovered) {
    const fs::path plain = dir / "plain.png";
    const fs::path hovered = dir / "hovered.png";
    EXPECT_EQ(picture(plain).exitStatus, 0);
    EXPECT_EQ(picture(hovered, {"--hover", HoveredLabel}).exitStatus, 0);
    const Picture withoutTooltip = load(plain);
    const Picture withTooltip = load(hovered);
    const PageLayout layout = layoutOfThePage();

    // Fatal, as is the size comparison below: the loops read both pictures at the same positions
    // without bounds checks, so a missing or differently sized picture must end the test first.
    ASSERT_GT(withoutTooltip.width, 0);
    EXPECT_EQ(withoutTooltip.channels, 3) << "an opaque picture has no alpha channel";
    // An empty window shows its background, title bar and border; the page's widgets, text and
    // credit line add their own colours.
    EXPECT_GT(colourCount(withoutTooltip), 10u);
    ASSERT_EQ(withTooltip.rgb.size(), withoutTooltip.rgb.size());

    // The credit's colour shows where the credit line stands, and nowhere else.
    const pluginsdk::ScreenRect creditArea{layout.credit.left - 1, layout.credit.top - 1,
                                           layout.credit.right + 1, layout.credit.bottom + 1};
    int creditInside = 0;
    int creditOutside = 0;
    // The tooltip covers its own rectangle; elsewhere only the hovered button's line changes.
    int tooltipChanged = 0;
    int tooltipArea = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < withoutTooltip.height; ++y) {
        for (int x = 0; x < withoutTooltip.width; ++x) {
            // The pixel's centre, not its corner, is tested: pixel 10 counts as 10.5, so a
            // rectangle from 10 to 12 holds exactly pixels 10 and 11.
            const ImVec2 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (looksLikeTheCredit(withoutTooltip.at(x, y)))
                ++(contains(creditArea, point) ? creditInside : creditOutside);
            const bool changed = !std::equal(withTooltip.at(x, y), withTooltip.at(x, y) + 3,
                                             withoutTooltip.at(x, y));
            if (contains(layout.tooltip, point)) {
                ++tooltipArea;
                tooltipChanged += changed;
            } else if (changed && std::abs(point.y - layout.mouse.y) > layout.lineHeight) {
                // Only the vertical distance counts, so the hovered button's whole row may change
                // across the window. With the mouse at y = 200 and a line height of 19, pixel
                // centres from 181 to 219 are exempt.
                ++changedElsewhere;
            }
        }
    }
    EXPECT_GT(creditInside, 40) << "the credit line is drawn in its colour";
    EXPECT_EQ(creditOutside, 0);
    // Half is enough because a tooltip pixel may happen to have the colour the page had there. An
    // empty tooltip rectangle fails as well, since 0 is not greater than 0.
    EXPECT_GT(tooltipChanged, tooltipArea / 2) << "the tooltip is drawn where it belongs";
    EXPECT_EQ(changedElsewhere, 0);
    // Near the hovered button: the tooltip starts just below the mouse.
    EXPECT_GT(layout.tooltip.top, layout.mouse.y);
    // With the mouse at y = 200 and a line height of 19, the tooltip's top must lie between 200
    // and 238, both excluded.
    EXPECT_LT(layout.tooltip.top, layout.mouse.y + 2 * layout.lineHeight);
}

TEST_F(HostProgramPicture, AWriteThatFailsIsReportedAndTheRunFails) {
    const std::string device = fullDevice(dir);
    const ProgramRun run = picture(device);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(shows(run, "halvane-host: cannot write " + device + ": No space left on device"))
        << ::testing::PrintToString(run.lines);
    // The success line must be missing too: a program that announced the picture before its write
    // had failed would pass the checks above.
    EXPECT_FALSE(shows(run, "picture of the settings page written to " + device));
    struct stat node {};
    ASSERT_EQ(stat(device.c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode)) << "the device is written, never replaced";
}

// A name of one of the program's own descriptors, with that descriptor appended to a log.
struct DescriptorCase {
    std::string path;              // "{dir}" stands for the test's folder
    int descriptor;                // 1 standard output, 2 standard error
    bool devicesOfItsOwn = false;  // names under /dev, which a faulty build might replace
    bool throughALink = false;     // {dir}/picture.png is a link to the path
};

// TEST_P needs a fixture with a parameter. The picture fixture already derives from Test, so only
// the parameter interface is added; TestWithParam would bring in Test a second time.
class PictureIntoADescriptor : public HostProgramPicture,
                               public ::testing::WithParamInterface<NamedCase<DescriptorCase>> {};

// The picture goes after what the log held and after the run's own lines; the log stays the file
// it was, and nothing is left beside it.
TEST_P(PictureIntoADescriptor, IsWrittenThroughItAndTheFileBehindItStays) {
    const DescriptorCase& c = GetParam().row;
    if (c.devicesOfItsOwn && geteuid() != 0)
        GTEST_SKIP() << "a /dev of its own needs root; the system's could be replaced";
    const fs::path log = dir / "existing.log";
    std::ofstream(log, std::ios::binary) << "an earlier line\n";
    // Taken before the run, so that the comparison afterwards can tell an appended log from a new
    // file under the same name.
    const FileIdentity before = identityOf(log);
    std::string path = c.path;
    if (c.throughALink) {
        // /proc/self resolves for the process that opens it, so a link made here still leads to
        // the program's own descriptor and not to this test's.
        fs::create_symlink(path, dir / "picture.png");
        path = (dir / "picture.png").string();
    }
    HostRunOptions options;
    options.devicesOfItsOwn = c.devicesOfItsOwn;
    (c.descriptor == 1 ? options.outputPath : options.errorsPath) = log.string();
    (c.descriptor == 1 ? options.appendOutput : options.appendErrors) = true;
    // Started directly instead of through picture(), which would set errorsToo; here the two
    // streams must stay apart, with only the one under test going to the log.
    const ProgramRun run =
        runHostProgram({"--no-config", "--screenshot", path, script.string()}, options);
    EXPECT_EQ(run.exitStatus, 0) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(identityOf(log), before) << "the log was replaced";
    const std::string written = contentsOf(log);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the log still begins with its earlier line.
    EXPECT_EQ(written.rfind("an earlier line\n", 0), 0u) << "the log lost its earlier lines";
    const std::size_t pictureAt = written.find(PngSignature);
    EXPECT_GT(pictureWidthAt(written, pictureAt), 0) << "no picture in the log";
    // The run's lines go to standard output, so they share the log with the picture only in these
    // cases. A missing line fails too: find then returns the largest value, which is not below
    // pictureAt.
    if (c.descriptor == 1) {
        EXPECT_LT(written.find("cvar Halvane_Mode = 2"), pictureAt) << "the run's lines are lost";
    }
    std::vector<std::string> expected{"existing.log", "script.txt"};
    // Position 1 keeps the list sorted as filesInTheFolder returns it: existing.log, picture.png,
    // script.txt.
    if (c.throughALink) expected.insert(expected.begin() + 1, "picture.png");
    EXPECT_EQ(filesInTheFolder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureIntoADescriptor,
    ::testing::Values(
        NamedCase<DescriptorCase>{
            "DevStdout", {.path = "/dev/stdout", .descriptor = 1, .devicesOfItsOwn = true}},
        NamedCase<DescriptorCase>{
            "DevStderr", {.path = "/dev/stderr", .descriptor = 2, .devicesOfItsOwn = true}},
        NamedCase<DescriptorCase>{"DevFd", {.path = "/dev/fd/1", .descriptor = 1}},
        NamedCase<DescriptorCase>{"ProcSelfFd", {.path = "/proc/self/fd/2", .descriptor = 2}},
        NamedCase<DescriptorCase>{
            "ALinkToADescriptor",
            {.path = "/proc/self/fd/1", .descriptor = 1, .throughALink = true}}),
    CaseName());

// "-": the picture alone on standard output, the run's lines on standard error, and no file of
// that name.
TEST_F(HostProgramPicture, ADashWritesThePictureAloneOnStandardOutput) {
    HostRunOptions options;
    // Running inside the test's folder means that a file literally named "-" would appear in the
    // listing checked at the end.
    options.workingFolder = dir.string();
    options.errorsPath = (dir / "errors.txt").string();
    const ProgramRun run =
        runHostProgram({"--no-config", "--screenshot", "-", script.string()}, options);
    const std::string errors = contentsOf(dir / "errors.txt");
    EXPECT_EQ(run.exitStatus, 0) << errors;
    EXPECT_EQ(run.output.find(PngSignature), 0u) << run.output.substr(0, 400);
    EXPECT_GT(pictureWidthAt(run.output, 0), 0);
    // A PNG closes with its IEND chunk, and these are that chunk's name and checksum. The end is
    // checked separately because pictureWidthAt does not notice bytes after the picture.
    const std::string pictureEnd = std::string("IEND\xae\x42\x60\x82", 8);
    EXPECT_TRUE(run.output.ends_with(pictureEnd)) << "something follows the picture";
    EXPECT_NE(errors.find("cvar Halvane_Mode = 2\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("picture of the settings page written to standard output\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(filesInTheFolder(), (std::vector<std::string>{"errors.txt", "script.txt"}));
}

// Into a pipe, the documented use: the picture follows the run's lines on it.
TEST_F(HostProgramPicture, IntoAPipeThroughItsDescriptor) {
    const ProgramRun run =
        runHostProgram({"--no-config", "--screenshot", "/dev/fd/1", script.string()}, {});
    EXPECT_EQ(run.exitStatus, 0);
    const std::size_t pictureAt = run.output.find(PngSignature);
    EXPECT_GT(pictureWidthAt(run.output, pictureAt), 0) << run.output.substr(0, 400);
    // Also fails when the line is absent, since find's "not found" value is not less than any
    // position.
    EXPECT_LT(run.output.find("cvar Halvane_Mode = 2"), pictureAt);
}

// Anything but a regular file is written as it is, never replaced.
struct SpecialFileCase {
    // Called inside the test body, after SetUp has emptied the folder, so each case creates its
    // node afresh.
    std::function<std::string(const fs::path& folder)> make;  // returns the path
    int exitStatus;
    std::string error;  // after "cannot write PATH: ", when the run fails
    mode_t type;        // what stands at the path afterwards
};

class PictureIntoASpecialFile : public HostProgramPicture,
                                public ::testing::WithParamInterface<NamedCase<SpecialFileCase>> {};

TEST_P(PictureIntoASpecialFile, IsWrittenAsItIsAndStays) {
    const SpecialFileCase& c = GetParam().row;
    const std::string path = c.make(dir);
    // A reader for a pipe, open before the run so that the writer need not wait; it reads until
    // the run has ended, whether or not a writer came.
    std::string piped;
    // Written by the test and read by the reader thread at the same time, hence atomic. The string
    // piped needs no lock because the test reads it only after the join.
    std::atomic<bool> ran{false};
    std::thread reader;
    struct stat node {};
    ASSERT_EQ(stat(path.c_str(), &node), 0);
    if (S_ISFIFO(node.st_mode)) {
        // Without O_NONBLOCK, opening a pipe to read would wait for a writer that has not started
        // yet, and later reads could block as well. O_CLOEXEC keeps this end from being inherited
        // by the program under test.
        const int in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(in, 0);
        // A separate thread has to drain the pipe while the run goes on, since a picture larger
        // than the pipe's buffer would block the writer. Put no fatal assertion between here and
        // the join: leaving the test with a joinable thread ends the whole process.
        reader = std::thread([&piped, &ran, in] {
            char buffer[4096];
            for (bool last = false; !last;) {
                // Read before draining, not after. If the run ends during a drain, last is still
                // false and another full pass follows, so the final bytes are not lost.
                last = ran;
                pollfd waiting{in, POLLIN, 0};
                // The 50 ms limit brings the loop back to check whether the run has ended, even if
                // no writer ever opens the pipe.
                poll(&waiting, 1, 50);
                // Ends both at 0, when no writer has the pipe open, and at -1, when a writer has
                // it open but nothing is waiting.
                for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
                    piped.append(buffer, static_cast<std::size_t>(got));
            }
            close(in);
        });
    }
    const ProgramRun run = picture(path);
    ran = true;
    if (reader.joinable()) reader.join();
    EXPECT_EQ(run.exitStatus, c.exitStatus) << ::testing::PrintToString(run.lines);
    if (!c.error.empty()) {
        EXPECT_TRUE(shows(run, "halvane-host: cannot write " + path + ": " + c.error))
            << ::testing::PrintToString(run.lines);
    }
    // node still describes the path as it was before the run; the lstat below overwrites it, so
    // this check has to come first.
    if (S_ISFIFO(node.st_mode)) {
        EXPECT_GT(pictureWidthAt(piped, piped.find(PngSignature)), 0);
    }
    // lstat, unlike the stat above, does not follow links, so a symbolic link put in the node's
    // place would be seen as a link. The mask then drops the permission bits, leaving S_IFIFO for
    // a pipe made with mode 0600.
    ASSERT_EQ(lstat(path.c_str(), &node), 0);
    EXPECT_EQ(node.st_mode & S_IFMT, c.type);
}

// The result of mkfifo is not checked here; if no pipe was made, the test's first stat fails and
// ends it.
std::string aFifo(const fs::path& folder) {
    const fs::path path = folder / "pipe";
    mkfifo(path.c_str(), 0600);
    return path.string();
}

// Binding creates the socket's node in the folder, and closing the descriptor does not remove it.
// What remains is a path that open refuses with "No such device or address", the error its case
// expects.
std::string aSocket(const fs::path& folder) {
    const fs::path path = folder / "socket";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminating zero; the zeroed structure and the byte held back by - 1 provide
    // it.
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(listener);
    return path.string();
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureIntoASpecialFile,
    ::testing::Values(
        NamedCase<SpecialFileCase>{
            "ADevice", {.make = nullDevice, .exitStatus = 0, .error = "", .type = S_IFCHR}},
        NamedCase<SpecialFileCase>{"APipe",
                                   {.make = aFifo, .exitStatus = 0, .error = "", .type = S_IFIFO}},
        NamedCase<SpecialFileCase>{"ASocket",
                                   {.make = aSocket,
                                    .exitStatus = 1,
                                    .error = "No such device or address",
                                    .type = S_IFSOCK}}),
    CaseName());

TEST_F(HostProgramPicture, APictureThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own runtime fails under a limit on file sizes";
#endif
    const fs::path old = dir / "page.png";
    std::ofstream(old, std::ios::binary) << "the old picture";
    HostRunOptions options;
    // The limit makes the write itself fail, after the program has been able to start on the
    // picture. This is the situation in which writing straight into the old file would already
    // have destroyed it.
    options.tinyFileSizeLimit = true;
    const ProgramRun run = picture(old, {}, options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(shows(run, "halvane-host: cannot write " + old.string() + ": File too large"))
        << ::testing::PrintToString(run.lines);
    std::ifstream file(old, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_EQ(contents.str(), "the old picture");
    // The exact listing shows that a partly written picture was not left behind under another
    // name.
    EXPECT_EQ(filesInTheFolder(), (std::vector<std::string>{"page.png", "script.txt"}));
}

}  // namespace
