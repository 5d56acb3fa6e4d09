/*
 * Wraps nlohmann-json for the tests: parseJsonObject turns a line into an object, and the other
 * two functions turn its values back into text.
 */
#include "support/json_output.h"

std::optional<JsonObject> parseJsonObject(const std::string& line) {
    JsonObject object = JsonObject::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) return std::nullopt;  // a parse error is "discarded", no object
    return object;
}

std::string summaryOf(const JsonObject& object) {
    std::string summary;
    for (const auto& [key, value] : object.items()) {
        if (key == "module" || key == "settings") continue;
        if (!summary.empty()) summary += ' ';
        // dump() would put quotes around a string, so strings are taken as they are:
        // {"a":"x","b":2} gives x 2.
        summary += value.is_string() ? value.get<std::string>() : value.dump();
    }
    return summary;
}

std::optional<std::string> valueOf(const JsonObject& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    return found->is_string() ? found->get<std::string>() : found->dump();
}
