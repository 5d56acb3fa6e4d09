#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The host's JSON output as a program reads it: through nlohmann-json, a parser written apart
// from the host, so that "valid JSON" is that parser's verdict. Keys keep their order.
using JsonObject = nlohmann::ordered_json;

// The object `line` holds; nullopt unless the line is exactly one JSON object in valid UTF-8.
std::optional<JsonObject> parseJsonObject(const std::string& line);

// A JSON line summed up as its values in order, separated by spaces: strings as their text, every
// other value as JSON writes it; the module path and settings file of "loaded" left out.
std::string summaryOf(const JsonObject& object);

// The value of `key` as text: a string as its text, any other value as JSON writes it; nullopt
// when the object has no such key.
std::optional<std::string> valueOf(const JsonObject& object, const std::string& key);
