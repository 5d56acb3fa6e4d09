#include "saved_settings.h"

#include <utility>

#include "printable_text.h"
#include "whole_file.h"

namespace {

// The saved variables and their values, in the order the host registered them.
ConfigValues savedValues(const pluginsdk::ConsoleVariables& console) {
    ConfigValues values;
    for (const pluginsdk::VariableInfo& info : console.list()) {
        if (info.saveToConfig) values.emplace_back(info.name, info.value);
    }
    return values;
}

}  // namespace

SavedSettings::SavedSettings(ObservationLog& log, std::optional<std::string> path)
    : log_(log), path_(std::move(path)) {
    if (!path_) return;
    ConfigContents contents = readConfig(*path_);
    for (const ConfigProblem& problem : contents.problems)
        log_.settingsError(*path_, problem.line, problem.message);
    if (!contents.readable) {
        writable_ = false;
        kept_ = false;
    }
    pending_ = std::move(contents.entries);
}

void SavedSettings::applyAfterLoad(pluginsdk::ConsoleVariables& console,
                                   const std::map<std::string, std::string>& keptByConsole) {
    std::map<std::string, ConfigEntry> configured;
    for (ConfigEntry& entry : pending_) configured[entry.name] = entry;
    pending_.clear();
    for (const pluginsdk::VariableInfo& info : console.list()) {
        if (auto kept = keptByConsole.find(info.name); kept != keptByConsole.end()) {
            console.set(info.name, kept->second);
            configured.erase(info.name);
            continue;
        }
        auto saved = configured.find(info.name);
        if (saved == configured.end()) continue;
        const ConfigEntry& entry = saved->second;
        if (console.set(entry.name, entry.value) == pluginsdk::SetResult::NotANumber) {
            log_.settingsError(
                *path_, entry.line,
                "\"" + excerpt(entry.value) + "\" is no number, as " + entry.name + " needs");
        }
        configured.erase(saved);
    }
    for (const auto& [name, entry] : configured) {
        log_.settingsError(*path_, entry.line, "the plugin has no variable " + excerpt(name));
    }
}

void SavedSettings::remember(const pluginsdk::ConsoleVariables& console) {
    lastSeen_ = savedValues(console);
}

void SavedSettings::saveChanged(const pluginsdk::ConsoleVariables& console) {
    if (!path_ || !writable_) return;
    ConfigValues values = savedValues(console);
    const std::map<std::string, std::string> seen(lastSeen_.begin(), lastSeen_.end());
    bool changed = false;
    for (const auto& [name, value] : values) {
        auto before = seen.find(name);
        if (before != seen.end() && before->second == value) continue;
        unsaved_.insert(name);
        changed = true;
    }
    lastSeen_ = values;
    // A save that failed is tried again at the next change, not after every command.
    if (!changed) return;
    ConfigValues writable;
    for (const auto& [name, value] : values) {
        if (isConfigWord(name) && isConfigWord(value)) {
            writable.emplace_back(name, value);
        } else if (unsaved_.erase(name)) {
            log_.settingsError(*path_, 0,
                               "cannot save " + excerpt(name) + ": its value \"" + excerpt(value) +
                                   "\" is not one word");
            kept_ = false;
        }
    }
    try {
        saveConfig(*path_, writable, unsaved_,
                   [this](const std::string& lockPath) { log_.waitingForLock(lockPath); });
        unsaved_.clear();
    } catch (const FileError& error) {
        log_.settingsError(*path_, 0, std::string("cannot save the settings: ") + error.what());
        kept_ = false;
    }
}
