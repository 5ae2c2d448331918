/*
 * Parses a JSON text into a JsonValue tree by recursive descent. ReadJson makes a JsonReader over
 * the text, and Read parses one value, then accepts only blanks after it. All parsing methods
 * share one cursor, at_, which each one moves past what it consumed. They report failure by
 * storing a reason in error_ through Error and returning false, which every caller passes straight
 * up. Read adds the line where the cursor stopped, and numbers are whole only, with no fraction or
 * exponent.
 */
#include "personal/JsonReader.h"

namespace quillmere {

namespace {

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // On failure the value may already hold what was parsed before the error, and error reads
    // "line N: reason".
    bool Read(JsonValue& value, std::string& error) {
        if (!Value(value, 0)) {
            error = "line " + std::to_string(Line()) + ": " + error_;
            return false;
        }
        Blanks();
        if (at_ != text_.size()) {
            error = "line " + std::to_string(Line()) + ": text after the end of the data";
            return false;
        }
        return true;
    }

private:
    // Nesting bound so that deep text ends in an error instead of exhausting the stack; the top
    // value is depth 0, so a value at depth 65 is refused.
    static constexpr int MaxDepth = 64;

    // Counts the newlines before the cursor, starting from 1; it passes over the text but runs
    // only once, on failure.
    int Line() const {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n';
        return line;
    }
    bool Error(const std::string& message) {
        error_ = message;
        return false;
    }
    // Skips JSON's four whitespace characters only.
    void Blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Consumes w only where the text at the cursor starts with it; substr clamps its length at the
    // text's end, so a short tail compares unequal.
    bool Word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    // Encodes a code point as UTF-8 in one to four bytes; 0xE9 is below 0x800, so it becomes 0xC3
    // then 0xA9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Reads exactly four hex digits of either case into code, so "00e9" gives 0xE9; the cursor
    // moves past each digit read, a bad one included.
    bool Hex4(unsigned& code) {
        if (at_ + 4 > text_.size()) return Error("a \\u escape cut short");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return Error("a \\u escape with a character that is no hex digit");
        }
        return true;
    }
    bool String(std::string& out) {
        // Called with the cursor on the opening quote, it returns with the cursor just past the
        // closing quote. Bytes other than backslash and quote are copied as they are.
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the text's last byte ends the loop and falls to the missing closing
            // quote error.
            if (at_ >= text_.size()) break;
            const char e = text_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00 && Word("\\u")) {
                        unsigned low = 0;
                        if (!Hex4(low)) return false;
                        if (low >= 0xDC00 && low < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: return Error(std::string("an unknown escape \\") + e);
            }
        }
        return Error("a string without its closing quote");
    }
    // Chooses by the first byte after blanks and sets v.kind before parsing the content, so the
    // kind is set even when the content fails.
    bool Value(JsonValue& v, int depth) {
        if (depth > MaxDepth) return Error("the data is nested too deeply");
        Blanks();
        if (at_ >= text_.size()) return Error("the data ends too early");
        const char c = text_[at_];
        if (c == '"') {
            v.kind = JsonValue::String;
            return String(v.text);
        }
        if (c == '{') {
            v.kind = JsonValue::Object;
            ++at_;
            Blanks();
            // "{ }" is an empty object; a comma just before '}' is refused, since the loop then
            // demands a field name.
            if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
            while (true) {
                Blanks();
                if (at_ >= text_.size() || text_[at_] != '"') return Error("a field name was expected");
                std::string name;
                if (!String(name)) return false;
                Blanks();
                if (at_ >= text_.size() || text_[at_] != ':') return Error("a ':' was expected after \"" + name + "\"");
                ++at_;
                JsonValue field;
                if (!Value(field, depth + 1)) return false;
                // A repeated field name keeps the last value given.
                v.fields[name] = std::move(field);
                Blanks();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
                return Error("a ',' or '}' was expected");
            }
        }
        if (c == '[') {
            v.kind = JsonValue::Array;
            ++at_;
            Blanks();
            // "[ ]" is an empty array, while "[1,]" fails because Value then finds ']' where a
            // value was expected.
            if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
            while (true) {
                JsonValue item;
                if (!Value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
                Blanks();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
                return Error("a ',' or ']' was expected");
            }
        }
        // An optional minus, then decimal digits only; the cursor stops at the first other byte,
        // so "1.5" leaves ".5" for the caller to refuse.
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = JsonValue::Number;
            const bool negative = c == '-';
            if (negative) ++at_;
            std::int64_t n = 0;
            std::size_t digits = 0;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                // At most 18 digits keep n below 10^18, within int64_t: 999999999999999999 is
                // read, a 19-digit number is refused.
                if (++digits > 18) return Error("a number too large");
                n = n * 10 + (text_[at_++] - '0');
            }
            // A lone "-" has no digits.
            if (digits == 0) return Error("a number without digits");
            v.number = negative ? -n : n;
            return true;
        }
        // true is Bool with number 1, and false keeps number 0. null leaves the kind as it was,
        // which is Null for the fresh field and item values made above.
        if (Word("true")) return v.kind = JsonValue::Bool, v.number = 1, true;
        if (Word("false")) return v.kind = JsonValue::Bool, true;
        if (Word("null")) return true;
        return Error("a value was expected");
    }

    std::string_view text_;
    // Cursor into text_, never past its size.
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

// A new reader for each call, so nothing carries over between texts.
bool ReadJson(std::string_view text, JsonValue& value, std::string& error) { return JsonReader(text).Read(value, error); }

}  // namespace quillmere
