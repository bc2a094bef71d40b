#pragma once
// The text layer of the save encoding: a writer for single values and a pull
// reader. The record codec (SaveCodec.h) is built on these two.
//
// The encoding is JSON with three extensions our stored values rely on: the
// escapes \a (bell) and \0 (null character), \u escapes written with lower-case
// hexadecimal digits for everything outside ASCII, and whole floats written
// with ".0". Output is always compact (no whitespace) and pure ASCII.
//
// The reader is the one place untrusted bytes enter the game, so it is strict
// and bounded: input larger than maxTextBytes and nesting deeper than maxDepth
// are rejected, every allocation is proportional to the input, and any error
// throws JsonError carrying the byte offset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Save {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonWrite {
void Null(std::string& out);
void Bool(std::string& out, bool value);
void Int(std::string& out, int64_t value);
// Shortest text that reads back to the same float; ".0" appended to whole
// numbers. Throws JsonError for NaN and infinities, which JSON cannot carry.
void Float(std::string& out, float value);
void Double(std::string& out, double value);
// A quoted string. The input is UTF-8; bytes that are not valid UTF-8 are
// written as U+FFFD. Characters beyond U+FFFF become a surrogate pair.
void String(std::string& out, std::string_view utf8);
} // namespace JsonWrite

class JsonReader {
public:
    static constexpr size_t maxTextBytes = 1u << 20;
    static constexpr int maxDepth = 64;

    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Throws JsonError when text is larger than maxTextBytes.
    explicit JsonReader(std::string_view text);

    // Kind of the next value (whitespace skipped); throws at end of input or
    // on a character that cannot start a value.
    Kind Peek();
    // Consumes a null literal if one comes next.
    bool ConsumeNull();

    bool ReadBool();
    // A number with an integral value representable as int64 ("3", "3.0", "3e2").
    int64_t ReadInt64();
    double ReadDouble();
    // Nearest float to the number; throws when it lies beyond float's range.
    float ReadFloat();
    std::string ReadString();
    void ReadString(std::string& out);

    // Objects: BeginObject(), then while (NextMember(name)) read the member's value.
    // NextMember returns false after consuming the closing brace.
    void BeginObject();
    bool NextMember(std::string& name);
    // Arrays: BeginArray(), then while (NextElement()) read one element.
    void BeginArray();
    bool NextElement();

    // Skips one complete value of any kind.
    void SkipValue();
    // Re-writes one complete value in the compact canonical form.
    void CopyValue(std::string& out);
    // Requires that only whitespace remains.
    void Finish();

    [[noreturn]] void Fail(const char* what) const;
    size_t Position() const { return pos; }

private:
    void SkipWhitespace();
    void Enter();
    std::string_view NumberToken();
    void Expect(char c, const char* what);
    bool CloseOrComma(char close);

    std::string_view text;
    size_t pos = 0;
    int depth = 0;
    // Per nesting level: true once the first member/element has been read.
    std::array<bool, maxDepth + 1> started{};
};

// The compact canonical text of a JSON value (whitespace removed, strings
// re-escaped). Throws JsonError on malformed input.
std::string CompactJson(std::string_view text);

} // namespace Save
