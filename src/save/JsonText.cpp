/*
 * Turns single values into JSON text and pulls them back out of it. The writers append to a string
 * the caller owns, so larger texts are built by calling them in sequence. The reader moves one
 * cursor, pos, forward over a view it does not own, so the text must outlive it; depth and the
 * started flags remember where it stands inside nested arrays and objects. Both directions share
 * the UTF-8 decoder, and CompactJson joins them by reading a value and writing it again.
 */
#include "save/JsonText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Save {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void WriteUnitEscape(std::string& out, uint32_t unit) {
    out += "\\u";
    out += hexDigits[(unit >> 12) & 0xf];
    out += hexDigits[(unit >> 8) & 0xf];
    out += hexDigits[(unit >> 4) & 0xf];
    out += hexDigits[unit & 0xf];
}

void WriteCodePointEscape(std::string& out, uint32_t cp) {
    if (cp > 0xffff) {
        cp -= 0x10000;
        WriteUnitEscape(out, 0xd800 + (cp >> 10));
        WriteUnitEscape(out, 0xdc00 + (cp & 0x3ff));
    } else {
        WriteUnitEscape(out, cp);
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the bytes
// there are not a valid, shortest-form sequence.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t len;
    // These bounds apply to the second byte alone; later bytes use the plain 0x80 to 0xbf.
    // Narrowing them after 0xe0 and 0xf0 rejects overlong forms, and after 0xf4 it stops at
    // U+10FFFF.
    unsigned char lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
        cp = c & 0x0f;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;  // no encoded surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
        cp = c & 0x07;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        // Stray continuation bytes land here, as do 0xc0 and 0xc1, which could start only overlong
        // forms.
        return 0;
    }
    if (i + len > s.size()) return 0;
    // Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac. A failure
    // midway leaves cp partly built, so callers must test the returned length before using it.
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xbf)) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    return len;
}

// Expects a code point that is not a surrogate and is at most U+10FFFF. It checks neither;
// ReadString replaces lone surrogates before calling.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

template <class F>
void WriteFloating(std::string& out, F value) {
    // Checked before anything is appended, since to_chars would write nan or inf here.
    if (!std::isfinite(value)) throw JsonError("a float that is not a finite number cannot be saved");
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    out += text;
    // 3 becomes 3.0, while 0.5 and 1e+20 already show that they are floating and stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

} // namespace

namespace JsonWrite {

void Null(std::string& out) { out += "null"; }

void Bool(std::string& out, bool value) { out += value ? "true" : "false"; }

void Int(std::string& out, int64_t value) {
    // The longest int64 text, -9223372036854775808, has 20 characters, so the conversion cannot
    // run out of room and its error code needs no check.
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void Float(std::string& out, float value) { WriteFloating(out, value); }

void Double(std::string& out, double value) { WriteFloating(out, value); }

void String(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\a': out += "\\a"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\0': out += "\\0"; break;
                default:
                    if (c < 0x20) WriteUnitEscape(out, c);  // the remaining control characters
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        uint32_t cp = 0;
        size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            WriteUnitEscape(out, 0xfffd);
            ++i;
        } else {
            WriteCodePointEscape(out, cp);
            i += len;
        }
    }
    out += '"';
}

} // namespace JsonWrite

JsonReader::JsonReader(std::string_view t) : text(t) {
    if (text.size() > maxTextBytes) throw JsonError("text too large (" + std::to_string(text.size()) + " bytes)");
}

// Reports where the cursor is now. Methods that take a whole token before judging it, such as
// ReadInt64, therefore give the offset just after that token.
void JsonReader::Fail(const char* what) const {
    throw JsonError(std::string(what) + " at byte " + std::to_string(pos));
}

void JsonReader::SkipWhitespace() {
    while (pos < text.size()) {
        char c = text[pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos;
    }
}

void JsonReader::Expect(char c, const char* what) {
    SkipWhitespace();
    if (pos >= text.size() || text[pos] != c) Fail(what);
    ++pos;
}

// Judges by the first byte alone and consumes nothing but whitespace. A misspelt literal such as
// nul still counts as Null here and is rejected when it is read.
JsonReader::Kind JsonReader::Peek() {
    SkipWhitespace();
    if (pos >= text.size()) Fail("unexpected end of text");
    char c = text[pos];
    switch (c) {
        case 'n': return Kind::Null;
        case 't':
        case 'f': return Kind::Bool;
        case '"': return Kind::String;
        case '[': return Kind::Array;
        case '{': return Kind::Object;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) return Kind::Number;
            Fail("unexpected character");
    }
}

bool JsonReader::ConsumeNull() {
    if (Peek() != Kind::Null) return false;
    // substr shortens itself at the end of the text, so a cut-off literal compares unequal instead
    // of reading past the end.
    if (text.substr(pos, 4) != "null") Fail("invalid literal");
    pos += 4;
    return true;
}

bool JsonReader::ReadBool() {
    SkipWhitespace();
    if (text.substr(pos, 4) == "true") {
        pos += 4;
        return true;
    }
    if (text.substr(pos, 5) == "false") {
        pos += 5;
        return false;
    }
    Fail("expected true or false");
}

// Checks the JSON number grammar without converting, and returns a view into the text. SkipValue
// and CopyValue rely on this to accept numbers that no C++ type could hold.
std::string_view JsonReader::NumberToken() {
    SkipWhitespace();
    size_t start = pos;
    auto digit = [&] { return pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; };
    if (pos < text.size() && text[pos] == '-') ++pos;
    if (!digit()) Fail("expected a number");
    // Nothing may follow a leading zero in the integer part. For 012 the token is just 0, and the
    // remaining 12 is rejected by whatever reads next, be it CloseOrComma or Finish.
    if (text[pos] == '0') {
        ++pos;
    } else {
        while (digit()) ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!digit()) Fail("expected digits after the decimal point");
        while (digit()) ++pos;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (!digit()) Fail("expected exponent digits");
        while (digit()) ++pos;
    }
    return text.substr(start, pos - start);
}

int64_t JsonReader::ReadInt64() {
    std::string_view tok = NumberToken();
    // Plain digits are parsed as an integer to stay exact, since a double cannot hold every whole
    // number above 2^53. Only texts with a point or exponent, such as 3e2, take the route through
    // double.
    if (tok.find_first_of(".eE") == std::string_view::npos) {
        int64_t value = 0;
        auto r = std::from_chars(tok.data(), tok.data() + tok.size(), value);
        if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) Fail("integer out of range");
        return value;
    }
    double d = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d);
    if (r.ec != std::errc()) Fail("number out of range");
    if (d != std::floor(d)) Fail("expected a whole number");
    // The limits are -2^63 and 2^63, both exact as doubles. The upper one is excluded because
    // int64 ends one below it, and the test must precede the cast, which is undefined for values
    // out of range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) Fail("integer out of range");
    return static_cast<int64_t>(d);
}

double JsonReader::ReadDouble() {
    std::string_view tok = NumberToken();
    double d = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d);
    if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) Fail("number out of range");
    return d;
}

float JsonReader::ReadFloat() {
    std::string_view tok = NumberToken();
    float f = 0;
    // Parsed directly as float, because going through double would round twice and could miss the
    // nearest float.
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), f);
    if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) Fail("number out of range");
    return f;
}

std::string JsonReader::ReadString() {
    std::string s;
    ReadString(s);
    return s;
}

// Replaces the content of out, so callers can reuse one buffer. If the text is malformed, out
// keeps whatever was decoded before the error.
void JsonReader::ReadString(std::string& out) {
    out.clear();
    Expect('"', "expected a string");
    auto hexUnit = [&]() -> uint32_t {
        if (pos + 4 > text.size()) Fail("short \\u escape");
        uint32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            char h = text[pos++];
            unit <<= 4;
            if (h >= '0' && h <= '9') unit |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') unit |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') unit |= static_cast<uint32_t>(h - 'A' + 10);
            else Fail("bad hexadecimal digit in \\u escape");
        }
        return unit;
    };
    while (true) {
        size_t runStart = pos;
        // Collects a run of plain ASCII to append in one go. It stops at a quote, a backslash, a
        // control character or a non-ASCII byte, each handled below.
        while (pos < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++pos;
        }
        out.append(text.data() + runStart, pos - runStart);
        if (pos >= text.size()) Fail("unterminated string");
        if (static_cast<unsigned char>(text[pos]) >= 0x80) {
            // Raw UTF-8 is taken as it is; bytes that are not valid UTF-8 become U+FFFD.
            uint32_t cp = 0;
            size_t len = DecodeUtf8(text, pos, cp);
            if (len == 0) {
                AppendUtf8(out, 0xfffd);
                ++pos;
            } else {
                out.append(text.data() + pos, len);
                pos += len;
            }
            continue;
        }
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return;
        }
        if (c != '\\') Fail("control character in string");
        ++pos;
        if (pos >= text.size()) Fail("unterminated escape");
        char e = text[pos++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'u': {
                uint32_t unit = hexUnit();
                if (unit >= 0xd800 && unit <= 0xdbff) {
                    // A high surrogate pairs with an immediately following low one.
                    if (pos + 6 <= text.size() && text[pos] == '\\' && text[pos + 1] == 'u') {
                        size_t save = pos;
                        pos += 2;
                        uint32_t low = hexUnit();
                        if (low >= 0xdc00 && low <= 0xdfff) {
                            // Reverses the split made when writing: d83d and de00 give 0x10000 +
                            // 0xf400 + 0x200 = 0x1f600. The break leaves the switch, so the
                            // replacement character below is not added as well.
                            AppendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                            break;
                        }
                        pos = save;
                    }
                    AppendUtf8(out, 0xfffd);
                } else if (unit >= 0xdc00 && unit <= 0xdfff) {
                    AppendUtf8(out, 0xfffd);
                } else {
                    AppendUtf8(out, unit);
                }
                break;
            }
            // Steps back so that the reported offset is that of the unknown letter itself.
            default: --pos; Fail("unknown escape");
        }
    }
}

// Levels run from 1 to maxDepth, which is why started has one extra slot. The limit also bounds
// the recursion of SkipValue and CopyValue.
void JsonReader::Enter() {
    if (depth >= maxDepth) Fail("nesting too deep");
    ++depth;
    // An earlier container at the same level may have left this flag true, which would demand a
    // comma before the first item.
    started[static_cast<size_t>(depth)] = false;
}

void JsonReader::BeginObject() {
    Expect('{', "expected an object");
    Enter();
}

void JsonReader::BeginArray() {
    Expect('[', "expected an array");
    Enter();
}

// Consumes either the closing bracket (returns true) or, after the first item,
// the separating comma (returns false).
bool JsonReader::CloseOrComma(char close) {
    SkipWhitespace();
    if (pos >= text.size()) Fail("unexpected end of text");
    bool& isStarted = started[static_cast<size_t>(depth)];
    // Tested before the comma, so empty containers pass. For [1,2] the three calls consume
    // nothing, then the comma, then the bracket. In [1,] the second call takes the comma, and the
    // bracket then fails as the start of a value.
    if (text[pos] == close) {
        ++pos;
        --depth;
        return true;
    }
    if (isStarted) {
        if (text[pos] != ',') Fail(close == '}' ? "expected , or }" : "expected , or ]");
        ++pos;
    }
    isStarted = true;
    return false;
}

// Leaves the cursor after the colon, so the caller must consume exactly one value before calling
// again. Repeated names are not detected; each is returned in turn.
bool JsonReader::NextMember(std::string& name) {
    if (CloseOrComma('}')) return false;
    SkipWhitespace();
    if (pos >= text.size() || text[pos] != '"') Fail("expected a member name");
    ReadString(name);
    Expect(':', "expected :");
    return true;
}

bool JsonReader::NextElement() { return !CloseOrComma(']'); }

// Skipped content is still parsed in full, so malformed text inside an ignored value throws as
// well.
void JsonReader::SkipValue() {
    std::string scratch;
    switch (Peek()) {
        case Kind::Null: ConsumeNull(); break;
        case Kind::Bool: ReadBool(); break;
        case Kind::Number: NumberToken(); break;
        case Kind::String: ReadString(scratch); break;
        case Kind::Array:
            BeginArray();
            while (NextElement()) SkipValue();
            break;
        case Kind::Object:
            BeginObject();
            while (NextMember(scratch)) SkipValue();
            break;
    }
}

// Keeps member order and repeated names. If it throws, out is left holding the part already
// copied.
void JsonReader::CopyValue(std::string& out) {
    std::string scratch;
    switch (Peek()) {
        case Kind::Null: ConsumeNull(); JsonWrite::Null(out); break;
        case Kind::Bool: JsonWrite::Bool(out, ReadBool()); break;
        // Numbers are copied character for character, so 1.50 stays 1.50 and no precision is lost.
        case Kind::Number: out += NumberToken(); break;
        case Kind::String:
            ReadString(scratch);
            JsonWrite::String(out, scratch);
            break;
        case Kind::Array: {
            BeginArray();
            out += '[';
            bool first = true;
            while (NextElement()) {
                if (!first) out += ',';
                first = false;
                CopyValue(out);
            }
            out += ']';
            break;
        }
        case Kind::Object: {
            BeginObject();
            out += '{';
            bool first = true;
            while (NextMember(scratch)) {
                if (!first) out += ',';
                first = false;
                JsonWrite::String(out, scratch);
                out += ':';
                CopyValue(out);
            }
            out += '}';
            break;
        }
    }
}

// The read methods stop right after their value, so without this call trailing text such as the x
// in {} x would go unnoticed.
void JsonReader::Finish() {
    SkipWhitespace();
    if (pos != text.size()) Fail("unexpected text after the value");
}

// Turns { "a" : [ 1, 2.0 ] } into {"a":[1,2.0]}. The result is built locally, so an error never
// hands the caller partial text.
std::string CompactJson(std::string_view text) {
    JsonReader reader(text);
    std::string out;
    reader.CopyValue(out);
    reader.Finish();
    return out;
}

} // namespace Save
