/*
 * Writes a run as escaped text lines and turns such a file back into frames. The recorder puts out
 * the header in Start, then a line for each frame followed by the input and pauses that belong to
 * it, and Finish adds the end mark. The reader mirrors this: Open consumes the header up to the
 * "frames" line, and each Next collects lines until the following frame or end mark proves the
 * frame complete. Both sides hold an open file between calls, and the reader also carries the
 * frame it has begun but not yet handed out.
 */
#include "diag/Replay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

using engine::Input;

namespace {

// Open compares the whole first line with this, so changing the number here makes existing
// recordings unreadable.
constexpr const char* kMagic = "flick-replay 1";

// Keeps a string free of spaces and newlines, which the reader splits on. A space (0x20) becomes
// "%20": the high four bits pick '2', the low four '0'. The percent sign is escaped too, or
// Unescape would mistake it for the start of a code.
std::string Escape(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Unsigned matters: where char is signed, a byte from 0x80 up would be negative and index
    // outside the hex digits.
    for (unsigned char c : bytes) {
        if (c > ' ' && c <= '~' && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of Escape. On false, out holds only the part decoded so far and must not be used.
bool Unescape(const std::string& word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // Both digits must lie inside the word: "%4" has size 2, so at i = 0 the test 2 >= 2
        // refuses it.
        if (i + 2 >= word.size()) return false;
        const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Splits on any run of whitespace, so an empty value leaves no word at all; Open allows for that
// in "kv" lines.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts the hex floats the recorder prints with %a, which strtod reads back exactly. The whole
// text must be used up, so "1.5x" fails; out may be overwritten even then.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// Writes out only on success. The bounds are inclusive, and checking them before the cast keeps a
// long from being cut down to int.
bool ParseInt(const std::string& text, long lo, long hi, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

// --- ReplayRecorder ---

ReplayRecorder::~ReplayRecorder() {
    // Closing here writes no end mark, so a recording dropped without Finish reads back as cut
    // off.
    if (file) std::fclose(file);
}

bool ReplayRecorder::Start(const std::string& path, const ReplayHeader& h, std::string* error) {
    // Binary mode keeps '\n' a single byte on every platform, as ReadLine expects.
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = std::string("cannot write the recording to ") + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file, "%s\nversion %s\n", kMagic, Escape(h.version).c_str());
    for (const std::string& a : h.args) std::fprintf(file, "arg %s\n", Escape(a).c_str());
    // The store's size goes ahead of its records so that Open can tell when some are missing.
    std::fprintf(file, "screen %d %d\nwindowed %d\nstore %zu\n", h.screenWidth, h.screenHeight, h.windowed ? 1 : 0,
                 h.store.size());
    for (const auto& [key, value] : h.store)
        std::fprintf(file, "kv %s %s\n", Escape(key).c_str(), Escape(value).c_str());
    std::fputs("frames\n", file);
    frames = 0;
    // Output is buffered, so a write failure such as a full disk may show only after a flush.
    // Flushing before the check lets Start report it rather than the run.
    Flush();
    if (std::ferror(file)) {
        if (error) *error = std::string("cannot write the recording to ") + path;
        std::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

void ReplayRecorder::BeginFrame(double dt, double wall) {
    if (!file) return;
    ++frames;
    // Everything added from here until the next call belongs to this frame.
    std::fprintf(file, "f %a %a\n", dt, wall);
}

void ReplayRecorder::Add(const Input::FedEvent& e) {
    if (!file) return;
    using Kind = Input::FedEvent::Kind;
    // Widening to double is exact, so %a keeps every bit of the coordinates.
    const double x = e.position.x, y = e.position.y;
    switch (e.kind) {
    case Kind::MouseButton: std::fprintf(file, "b %d %d\n", e.code, e.action); break;
    case Kind::MouseMove: std::fprintf(file, "m %a %a\n", x, y); break;
    case Kind::Key: std::fprintf(file, "k %d %d\n", e.code, e.action); break;
    case Kind::Text: std::fprintf(file, "t %s\n", Escape(e.text).c_str()); break;
    case Kind::Touch: std::fprintf(file, "u %d %d %a %a\n", e.code, e.action, x, y); break;
    }
}

void ReplayRecorder::Add(ReplayPause p) {
    if (file) std::fprintf(file, "p %d\n", p.paused ? 1 : 0);
}

void ReplayRecorder::Flush() {
    if (file) std::fflush(file);
}

void ReplayRecorder::Finish() {
    if (!file) return;
    std::fprintf(file, "end %llu\n", static_cast<unsigned long long>(frames));
    std::fclose(file);
    file = nullptr;
}

// --- ReplayReader ---

ReplayReader::~ReplayReader() {
    if (file) std::fclose(file);
}

bool ReplayReader::ReadLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            ++lineNumber;
            return true;
        }
        line += static_cast<char>(c);
        // The limit is 16,777,216 bytes; without it a file lacking newlines would be read into
        // memory whole.
        if (line.size() > (1u << 24)) return false;  // no record is this long: a damaged file
    }
    return false;  // the end, or a last line cut off before its newline
}

bool ReplayReader::Open(const std::string& path, const std::string& expectedVersion, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(std::strerror(errno));
    std::string line;
    if (!ReadLine(line) || line != kMagic) return fail("not a recording of this game");
    header = {};
    bool sawVersion = false, sawScreen = false;
    size_t storeCount = 0;
    bool sawStore = false;
    while (true) {
        if (!ReadLine(line)) return fail("the recording is cut off before its first frame");
        const auto w = Words(line);
        if (w.empty()) return fail("damaged at line " + std::to_string(lineNumber));
        const std::string& tag = w[0];
        std::string text;
        // The only way out of the loop that leads on to the checks below; the file then stands at
        // the first frame's line.
        if (tag == "frames" && w.size() == 1) break;
        if (tag == "version" && w.size() == 2 && Unescape(w[1], text)) {
            header.version = text;
            sawVersion = true;
        } else if (tag == "arg" && w.size() == 2 && Unescape(w[1], text)) {
            header.args.push_back(text);
        } else if (tag == "screen" && w.size() == 3 && ParseInt(w[1], 1, 16384, header.screenWidth) &&
                   ParseInt(w[2], 1, 16384, header.screenHeight)) {
            sawScreen = true;
        } else if (tag == "windowed" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
            header.windowed = w[1] == "1";
        } else if (tag == "store" && w.size() == 2) {
            int n = 0;
            if (!ParseInt(w[1], 0, 1 << 20, n)) return fail("damaged at line " + std::to_string(lineNumber));
            storeCount = static_cast<size_t>(n);
            sawStore = true;
        } else if (tag == "kv" && (w.size() == 3 || w.size() == 2)) {
            // A value may be empty: then the line has only the key.
            std::string key, value;
            if (!Unescape(w[1], key) || (w.size() == 3 && !Unescape(w[2], value)))
                return fail("damaged at line " + std::to_string(lineNumber));
            header.store.emplace_back(std::move(key), std::move(value));
        } else {
            return fail("damaged at line " + std::to_string(lineNumber));
        }
    }
    // The count must match exactly: "store 2" followed by a single "kv" line is refused here,
    // since a run started from a partial store could play differently.
    if (!sawVersion || !sawScreen || !sawStore || header.store.size() != storeCount)
        return fail("the recording's header is incomplete");
    if (header.version != expectedVersion)
        return fail("recorded by flick " + header.version + "; this is flick " + expectedVersion +
                    ", which cannot replay it");
    return true;
}

// Adds one input or pause line to the frame. Tag and word count come first in each condition, so
// short-circuiting keeps w[1] and later words from being read when absent.
bool ReplayReader::ParseEntry(const std::string& line, ReplayFrame& frame) {
    const auto w = Words(line);
    if (w.empty()) return false;
    using Kind = Input::FedEvent::Kind;
    Input::FedEvent e;
    double x = 0, y = 0;
    const std::string& tag = w[0];
    if (tag == "b" && w.size() == 3 && ParseInt(w[1], 0, 2, e.code) && ParseInt(w[2], 0, 1, e.action)) {
        e.kind = Kind::MouseButton;
    } else if (tag == "m" && w.size() == 3 && ParseDouble(w[1], x) && ParseDouble(w[2], y)) {
        e.kind = Kind::MouseMove;
    } else if (tag == "k" && w.size() == 3 && ParseInt(w[1], 1, 1 << 16, e.code) && ParseInt(w[2], 0, 1, e.action)) {
        e.kind = Kind::Key;
    } else if (tag == "t" && w.size() == 2 && Unescape(w[1], e.text)) {
        e.kind = Kind::Text;
    } else if (tag == "u" && w.size() == 5 && ParseInt(w[1], 0, 1 << 16, e.code) && ParseInt(w[2], 0, 3, e.action) &&
               ParseDouble(w[3], x) && ParseDouble(w[4], y)) {
        e.kind = Kind::Touch;
    } else if (tag == "p" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
        // A pause is its own kind of entry, not an input event, so it returns before the event is
        // stored below.
        frame.entries.emplace_back(ReplayPause{w[1] == "1"});
        return true;
    } else {
        return false;
    }
    // Kinds without coordinates get (0, 0).
    e.position = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    frame.entries.emplace_back(std::move(e));
    return true;
}

// Works one frame behind the file. With frames A and B and then "end", the first call reads A,
// meets B, returns A and keeps B pending; the second meets the end mark and returns B; the third
// returns false.
bool ReplayReader::Next(ReplayFrame& frame) {
    if (!file || ended || !problem.empty()) return false;
    std::string line;
    while (true) {
        const bool got = ReadLine(line);
        if (!got) {
            // The file stops without its end mark: the frame being read may
            // have lost input, so it is dropped.
            problem = "the recording is cut off after frame " + std::to_string(framesRead);
            return false;
        }
        const auto w = Words(line);
        const bool isFrame = !w.empty() && w[0] == "f";
        const bool isEnd = !w.empty() && w[0] == "end";
        if (isFrame || isEnd) {
            ReplayFrame next;
            // The range test is written as a negated "inside", so a NaN delta, which fails both
            // comparisons, is refused as well.
            if (isFrame && (w.size() != 3 || !ParseDouble(w[1], next.dt) || !ParseDouble(w[2], next.wall) ||
                            !(next.dt >= 0 && next.dt < 3600))) {
                problem = "damaged at line " + std::to_string(lineNumber);
                return false;
            }
            // Set before the last frame is handed out, so Truncated() is already false when the
            // caller gets it.
            if (isEnd) ended = true;
            if (haveFrame) {
                frame = std::move(pending);
                ++framesRead;
                // After the end mark nothing is pending; after a frame line, the new frame takes
                // the place of the one just moved out.
                haveFrame = isFrame;
                if (isFrame) pending = std::move(next);
                return true;
            }
            // Reached with an end mark and no frame pending: the recording holds no frames.
            if (isEnd) return false;
            pending = std::move(next);
            haveFrame = true;
            continue;
        }
        // Input ahead of the first frame line has no frame to join and counts as damage. Once
        // problem is set, each later call returns false.
        if (!haveFrame || !ParseEntry(line, pending)) {
            problem = "damaged at line " + std::to_string(lineNumber);
            return false;
        }
    }
}
