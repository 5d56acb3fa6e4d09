#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One flat JSON object: its keys in order, each with its value as text (strings unescaped, numbers
// and literals as written).
using JsonObject = std::vector<std::pair<std::string, std::string>>;

// Nullopt unless `line` is exactly one JSON object whose values are strings, numbers, true, false
// or null, and whose strings are valid JSON.
std::optional<JsonObject> parseJsonObject(const std::string& line);

// The value of `key`, or nullopt.
std::optional<std::string> valueOf(const JsonObject& object, const std::string& key);
