/*
 * Carries saved console variables between the settings file and the plugin's console. The
 * constructor reads the file into pending entries, applyAfterLoad sets them in the console and
 * discards them, and saveChanged compares the console with lastSeen_ and hands the changed names
 * to saveConfig. remember sets the base of that comparison; while lastSeen_ is still empty, every
 * saved variable counts as changed.
 */
#include "saved_settings.h"

#include <algorithm>
#include <utility>

#include "pluginsdk/host/value_text.h"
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
    for (ConfigProblem& problem : contents.problems) {
        if (problem.line == 0) {
            log_.settingsError(*path_, 0, problem.message);
        } else {
            pendingProblems_.push_back(std::move(problem));
        }
    }
    if (!contents.readable) {
        // From now on saveChanged returns at once, so a file whose contents are unknown is not
        // overwritten.
        writable_ = false;
        kept_ = false;
    }
    pending_ = std::move(contents.entries);
}

void SavedSettings::applyAfterLoad(pluginsdk::ConsoleVariables& console,
                                   const std::map<std::string, std::string>& keptByConsole) {
    // Points into pending_, which must stay as it is until the clear below. Entries volume 1 and
    // then volume 2 leave the second here, as later lines overwrite earlier ones.
    std::map<std::string, const ConfigEntry*> lastLine;
    for (const ConfigEntry& entry : pending_) lastLine[entry.name] = &entry;
    std::vector<ConfigProblem> problems;
    const auto notANumber = [&](const ConfigEntry& entry) {
        problems.push_back({entry.line, "\"" + excerpt(entry.value) + "\" is no number, as " +
                                            entry.name + " needs"});
    };
    for (const ConfigEntry& entry : pending_) {
        const std::optional<pluginsdk::VariableInfo> info = console.find(entry.name);
        if (!info) {
            problems.push_back({entry.line, "the plugin has no variable " + excerpt(entry.name)});
        } else if (lastLine[entry.name] != &entry && valueKindOf(*info) == ValueKind::Number &&
                   !pluginsdk::parseNumber(entry.value)) {
            // Only lines that a later one overrides are checked for a number here; the last line
            // is judged when the console takes it, so no line is reported twice.
            notANumber(entry);
        }
    }
    for (const pluginsdk::VariableInfo& info : console.list()) {
        if (auto kept = keptByConsole.find(info.name); kept != keptByConsole.end()) {
            console.set(info.name, kept->second);
            continue;
        }
        auto saved = lastLine.find(info.name);
        if (saved == lastLine.end()) continue;
        const ConfigEntry& entry = *saved->second;
        if (console.set(entry.name, entry.value) == pluginsdk::SetResult::NotANumber)
            notANumber(entry);
    }
    pending_.clear();
    report(std::move(problems));
}

void SavedSettings::report(std::vector<ConfigProblem> found) {
    found.insert(found.end(), pendingProblems_.begin(), pendingProblems_.end());
    pendingProblems_.clear();
    // Stable, so problems of the same line keep their order: the load's before the reading's.
    std::stable_sort(
        found.begin(), found.end(),
        [](const ConfigProblem& a, const ConfigProblem& b) { return a.line < b.line; });
    // Without a path both lists are empty, so path_ is not read here.
    for (const ConfigProblem& problem : found)
        log_.settingsError(*path_, problem.line, problem.message);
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
        // Names pile up over failed saves: if speed changes and its save fails, a later change of
        // gain passes both names to saveConfig.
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
            // Erasing the name has the value reported once per change, not again at each later
            // save.
            log_.settingsError(*path_, 0,
                               "cannot save " + excerpt(name) + ": its value \"" + excerpt(value) +
                                   "\" is not one word");
            kept_ = false;
        }
    }
    try {
        saveConfig(*path_, writable, unsaved_,
                   [this](const std::string& lockPath) { log_.waitingForLock(lockPath); });
        // Reached only when saveConfig did not throw; after a failure the names stay for the next
        // try.
        unsaved_.clear();
    } catch (const FileError& error) {
        log_.settingsError(*path_, 0, std::string("cannot save the settings: ") + error.what());
        kept_ = false;
    }
}
