// A small reader of the JSON the program writes (and of any JSON of the
// same shape): objects, arrays, strings, whole numbers, true, false, null.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    std::int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> fields;
    const JsonValue* Field(const std::string& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? nullptr : &it->second;
    }
};

// The value of the whole text; false with "line N: reason" in error for
// text that is no JSON of this kind (nested deeper than 64 levels
// included).
bool ReadJson(std::string_view text, JsonValue& value, std::string& error);

}  // namespace quillmere
