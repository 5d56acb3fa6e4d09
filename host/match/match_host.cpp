/*
 * Hosts one plugin module and carries out the match commands on it, using two threads. The game
 * thread builds, loads, calls and destroys the rig; the render thread owns the settings window and
 * the page pointer. Public methods hand a lambda to one of them, wait, and get the result or
 * exception back on the caller's thread. The page belongs to the loaded plugin, so the settings
 * window is closed before each unload. Code already running on one of the threads must not use
 * call() on that same thread, since it would wait for itself forever.
 */
#include "match_host.h"

#include <algorithm>
#include <utility>

#include "closest_names.h"
#include "pluginsdk/host/plugin_call.h"
#include "pluginsdk/host/plugin_error.h"
#include "printable_text.h"
#include "whole_file.h"

#if defined(HALVANE_HOST_PAGE_PICTURE)
#  include "page_picture.h"
#endif

namespace {

constexpr const char* HostWindowTitle = "halvane-host";

#if defined(_WIN32)
// Delivers what the window system queued for the windows of the calling thread.
void deliverQueuedMessages() {
    MSG message;
    // PeekMessageA returns at once when nothing is queued, which ends the loop instead of blocking
    // the thread. Windows queues messages per thread, so this has to run on the thread that owns
    // the windows.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
#endif

}  // namespace

MatchHost::MatchHost(ObservationLog& log, std::optional<std::string> configPath,
                     std::string modulePath)
    : log_(log), settings_(log, std::move(configPath)), modulePath_(std::move(modulePath)) {
    pluginsdk::HostedModule::Options options;
    options.hostWindowTitle = HostWindowTitle;
    // The listeners capture this, which stays valid because the class can be neither copied nor
    // moved and the destructor resets the rig first.
    options.listener.onlineAsked = [this](bool answer) { log_.onlineAsked(answer); };
    options.listener.lookup = [this](const char* title, bool found) { log_.lookup(title, found); };
    options.listener.focusMessage = [this] { log_.focusMessage(); };
    options.listener.foregroundChange = [this] { gameWindowCameToFront(); };
    gameThread_.call([&] {
        rig_ = std::make_unique<pluginsdk::HostedModule>(modulePath_, std::move(options));
        // The console owns the observer, so the observer may hold the console by reference.
        pluginsdk::ConsoleVariables& console = rig_->host().console();
        console.onChanged([this, &console](const pluginsdk::ValueChange& change) {
            const auto info = console.find(change.name);
            // The change itself carries no kind, so the console is asked for it; a variable it
            // does not find is logged as text.
            log_.variable(change.name, info ? valueKindOf(*info) : ValueKind::Text, change.value,
                          change.clampedFrom);
        });
    });
}

MatchHost::~MatchHost() {
    // The window goes first because it shows a page that belongs to the plugin in the rig. Both
    // are gone before the members are destroyed, so the threads have only to finish and join.
    closeSettingsWindow();
    gameThread_.call([this] { rig_.reset(); });
}

// Works just as well when no window is open, so unload() and the destructor call it without
// asking.
void MatchHost::closeSettingsWindow() {
    renderThread_.call([this] {
        page_ = nullptr;
        settingsWindowHost_.reset();
    });
}

void MatchHost::load() {
    // Clears any earlier plugin and its page. If this throws, nothing new is loaded.
    unload();
    BakkesMod::Plugin::PluginSettingsWindow* page = gameThread_.call([&] {
        pluginsdk::PluginHost& plugins = rig_->host();
        // The console's values are copied before the module loads, so that applyAfterLoad gets
        // them as they stood before the plugin could touch them.
        std::map<std::string, std::string> keptByConsole;
        for (const pluginsdk::VariableInfo& info : plugins.console().list())
            keptByConsole[info.name] = info.value;
        try {
            rig_->load();
        } catch (const pluginsdk::ModuleError& error) {
            // The settings file's own faults are out before the load's.
            settings_.reportReadingProblems();
            throw pluginsdk::ModuleError(withExcerptOf(error.what(), modulePath_));
        } catch (...) {
            settings_.reportReadingProblems();
            // A module refused leaves nothing loaded; what onLoad raised leaves the plugin loaded.
            if (!plugins.loaded()) throw;
            pluginsdk::rethrowNamingTheCall("onLoad", modulePath_);
        }
        const BakkesMod::Plugin::PluginRecord& record = *plugins.record();
        log_.loaded(record.displayName, record.versionText, modulePath_, settings_.path());
        // Follows the line that announces the plugin, so what its callbacks log while values are
        // applied appears after it. The page pointer returned next is null for a plugin without a
        // settings page.
        settings_.applyAfterLoad(console(), keptByConsole);
        return plugins.settingsWindow();
    });
    if (page) {
        renderThread_.call([&] {
            std::string title;
            {
                // The scope marks which plugin call is running, so that rethrow() can name
                // getDisplayName and the module in the error.
                pluginsdk::PluginCallScope call("getDisplayName", modulePath_);
                try {
                    title = page->getDisplayName();
                } catch (...) {
                    call.rethrow();
                }
            }
            settingsWindowHost_ =
                std::make_unique<pluginsdk::SettingsWindowHost>(title, modulePath_);
            settingsWindowHost_->attach(*page);
            // Set last: if getDisplayName or attach throws, page_ stays null, and page() refuses
            // drawing, hovering and clicking although the plugin is still loaded.
            page_ = page;
        });
    }
    // Reached only when everything above succeeded, and after the saved and kept values were
    // applied.
    settings_.remember(console());
}

void MatchHost::reload() {
    unload();
    load();
}

std::optional<std::string> MatchHost::unload() {
    closeSettingsWindow();
    return gameThread_.call([this]() -> std::optional<std::string> {
        const BakkesMod::Plugin::PluginRecord* record = rig_->host().record();
        std::optional<std::string> name;
        // The name is copied before the unload because the record belongs to the plugin host. If
        // the unload throws, the caller gets that error and no name.
        if (rig_->host().loaded() && record) name = record->displayName;
        rig_->unload();
        return name;
    });
}

bool MatchHost::isLoaded() {
    return gameThread_.call([this] { return rig_->host().loaded(); });
}

std::string MatchHost::pluginName() const {
    // Either slash ends the folder part, and only the last dot starts the ending: "mods/a.b.dll"
    // gives "a.b.dll" and then "a.b". A name without a dot is kept whole, since rfind then gives
    // npos.
    const std::size_t folderEnd = modulePath_.find_last_of("/\\");
    std::string name = modulePath_.substr(folderEnd == std::string::npos ? 0 : folderEnd + 1);
    return name.substr(0, name.rfind('.'));
}

bool MatchHost::isVariable(const std::string& name) const {
    return console().find(name).has_value();
}

std::vector<std::string> MatchHost::variableNames() {
    return gameThread_.call([this] {
        std::vector<std::string> names;
        for (const pluginsdk::VariableInfo& info : console().list()) names.push_back(info.name);
        return names;
    });
}

void MatchHost::setVariable(const std::string& name, const std::string& value) {
    // The value is set on the game thread, but the result is judged and errors are thrown on the
    // caller's. An accepted change is not logged here; the observer installed in the constructor
    // does that.
    const pluginsdk::SetResult result =
        gameThread_.call([&] { return console().set(name, value); });
    if (result == pluginsdk::SetResult::UnknownVariable) {
        throw CommandError("no variable named \"" + excerpt(name) + "\"");
    }
    if (result == pluginsdk::SetResult::NotANumber) {
        throw CommandError("malformed value \"" + excerpt(value) + "\" for " + name +
                           ": it takes a number");
    }
}

void MatchHost::printVariable(const std::string& name) {
    auto info = gameThread_.call([&] { return console().find(name); });
    if (!info) throw CommandError("no variable named \"" + excerpt(name) + "\"");
    log_.variable(info->name, valueKindOf(*info), info->value);
}

void MatchHost::listVariables() {
    // The lambda returns the list by value, so the loop logs from a copy and does not hold up the
    // game thread.
    for (const pluginsdk::VariableInfo& info :
         gameThread_.call([this] { return console().list(); })) {
        log_.variableListed(info);
    }
}

void MatchHost::setOnline(bool online) {
    gameThread_.call([&] { rig_->host().game().setOnline(online); });
}

void MatchHost::openGameWindow(const std::string& title) {
    if (title.find('\0') != std::string::npos)
        throw CommandError("a window title cannot hold a NUL byte");
    gameThread_.call([&] {
        // Whatever comes to the front from here on is the plugin's doing.
        rig_->openGameWindow(title);
        // Cleared after the opening, so a foreground change reported while the window opened does
        // not hide the next one.
        gameWindowInFront_ = false;
    });
}

void MatchHost::closeGameWindow() {
    gameThread_.call([this] {
        rig_->closeGameWindow();
        gameWindowInFront_ = false;
    });
}

void MatchHost::fire(const std::string& eventName) {
    // Logged before the event is fired, so whatever the plugin's handlers cause is listed after
    // it.
    log_.event(eventName);
    gameThread_.call([&] { rig_->host().game().fire(eventName); });
}

BakkesMod::Plugin::PluginSettingsWindow& MatchHost::page() {
    // Thrown on the render thread; call() carries it back to the thread that gave the command.
    if (!page_) throw CommandError("no settings page: no plugin with a page is loaded");
    return *page_;
}

// Runs on the caller's thread, on the frame the render thread handed back.
void MatchHost::report(const pluginsdk::PageFrame& frame) {
    for (const pluginsdk::PageWidget& widget : frame.widgets) log_.widget(widget);
    if (frame.tooltip) log_.tooltip(frame.tooltip->text);
}

void MatchHost::drawPage() {
    report(renderThread_.call([this] {
        // page() first: without a plugin there is no settings window to call.
        BakkesMod::Plugin::PluginSettingsWindow& shown = page();
        return settingsWindowHost_->view(shown);
    }));
}

namespace {

// What hover and click take: a widget, which they find by the identity Dear ImGui gives its label.
// A text has no identity of its own, so neither takes one, and nothing offers one to them.
bool pointable(const pluginsdk::PageWidget& widget) {
    return widget.kind != pluginsdk::PageWidget::Kind::Text;
}

}  // namespace

std::vector<std::string> MatchHost::pointableLabels(
    BakkesMod::Plugin::PluginSettingsWindow& shown) {
    std::vector<std::string> labels;
    for (const pluginsdk::PageWidget& widget : settingsWindowHost_->view(shown).widgets) {
        if (pointable(widget)) labels.push_back(widget.label);
    }
    return labels;
}

// Returns the error instead of throwing it, and draws the page again to see what it holds now. It
// is already on the render thread, so it uses pointableLabels() directly; pageLabels() would wait
// on its own thread.
CommandError MatchHost::noWidgetLabelled(BakkesMod::Plugin::PluginSettingsWindow& shown,
                                         const std::string& label) {
    const pluginsdk::PageFrame frame = settingsWindowHost_->view(shown);
    const bool aText = std::any_of(frame.widgets.begin(), frame.widgets.end(),
                                   [&](const pluginsdk::PageWidget& widget) {
                                       return !pointable(widget) && widget.label == label;
                                   });
    const std::vector<std::string> labels = pointableLabels(shown);
    std::string message = "the page shows no widget labelled \"" + excerpt(label) + "\"";
    // A matching text is explained and gets no suggestions, because its label was typed correctly.
    // Otherwise similar labels are offered, and the full list follows in either case unless the
    // page has no widgets to point at.
    if (aText) {
        message += " (it is a text, which hover and click do not take)";
    } else if (const std::vector<std::string> similar = closestNames(label, labels);
               !similar.empty()) {
        message += " (did you mean " + alternatives(similar, true) + "?)";
    }
    if (!labels.empty()) message += "; it shows " + alternatives(labels, true);
    return CommandError(message);
}

void MatchHost::hover(const std::string& label) {
    report(renderThread_.call([&] {
        BakkesMod::Plugin::PluginSettingsWindow& loaded = page();
        // The error has to be built here, while the page can still be asked for its labels on its
        // own thread. On success the page is viewed again, so the report shows it after the hover.
        if (!settingsWindowHost_->hover(loaded, label)) throw noWidgetLabelled(loaded, label);
        return settingsWindowHost_->view(loaded);
    }));
}

void MatchHost::click(const std::string& label) {
    report(renderThread_.call([&] {
        BakkesMod::Plugin::PluginSettingsWindow& loaded = page();
        if (!settingsWindowHost_->click(loaded, label)) throw noWidgetLabelled(loaded, label);
        return settingsWindowHost_->view(loaded);
    }));
}

std::vector<std::string> MatchHost::pageLabels() {
    // No page gives an empty list here, where page() would throw.
    return renderThread_.call(
        [this] { return page_ ? pointableLabels(*page_) : std::vector<std::string>(); });
}

std::string MatchHost::drawnPicture(const std::optional<std::string>& hoverLabel) {
#if defined(HALVANE_HOST_PAGE_PICTURE)
    return renderThread_.call([&] {
        BakkesMod::Plugin::PluginSettingsWindow& shown = page();
        // Created before any frame is drawn, because it captures frames as they are rendered.
        // page() comes earlier still, since settingsWindowHost_ is null while no page is loaded.
        PagePicture picture(*settingsWindowHost_);
        if (hoverLabel) {
            if (!settingsWindowHost_->hover(shown, *hoverLabel))
                throw noWidgetLabelled(shown, *hoverLabel);
        } else {
            settingsWindowHost_->moveMouseAway();
            // Each frame overwrites the one before, so the picture shows the second, drawn with
            // the mouse already away for a whole frame.
            settingsWindowHost_->frame(shown);
            settingsWindowHost_->frame(shown);
        }
        return picture.png();
    });
#else
    (void)hoverLabel;
    throw CommandError("this build of halvane-host draws no pictures");
#endif
}

void MatchHost::savePicture(const std::string& path, const std::optional<std::string>& hoverLabel) {
    // The picture is complete in memory before the file is touched, so a page that cannot be drawn
    // leaves the file at path alone. The log line follows the commit and so reports only a
    // finished file.
    const std::string bytes = drawnPicture(hoverLabel);
    FileReplacement file(linkTarget(path));
    file.write(bytes.data(), bytes.size());
    file.commit();
    log_.picture(path);
}

void MatchHost::writePicture(std::ostream& out, const std::optional<std::string>& hoverLabel) {
    out << drawnPicture(hoverLabel);
    log_.pictureOnStandardOutput();
}

void MatchHost::saveChangedSettings() {
    // Runs on the caller's thread. It relies on call() having waited for the game thread's work.
    settings_.saveChanged(console());
}

void MatchHost::gameWindowCameToFront() {
    // The plugin may bring a window already in front forward again; that is no change to report.
    if (!gameWindowInFront_) log_.foreground();
    gameWindowInFront_ = true;
}

void MatchHost::reportGameWindowInFront() {
    // Where the window system is observed, the listener has already reported the change, and
    // asking again would add nothing.
    if (pluginsdk::HostedModule::observesWindowSystem()) return;
    gameThread_.call([this] {
#if defined(_WIN32)
        // Pending messages are handled first, so the question below is asked after their effect.
        deliverQueuedMessages();
#endif
        if (rig_->gameWindowInFront()) {
            gameWindowCameToFront();
        } else {
            // Forgetting the old state lets a return count as new: in front, behind, then in front
            // over three checks logs two lines.
            gameWindowInFront_ = false;
        }
    });
}
