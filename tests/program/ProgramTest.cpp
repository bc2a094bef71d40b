// The flick binary as a player or a script starts it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int status = -1;
    std::string output;
};

// Runs the game with arguments; output is standard error and standard output together.
Result RunFlick(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " " + FLICK_BINARY + std::string(" ") + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string TempDir(const char* tag) {
    auto d = std::filesystem::temp_directory_path() / (std::string("flick-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

TEST(ProgramTest, HeadlessRunIsRepeatableForASeed) {
    std::string d1 = TempDir("rep1"), d2 = TempDir("rep2");
    Result a = RunFlick("--headless --frames 600 --seed 1 --log --data-dir " + d1);
    Result b = RunFlick("--headless --frames 600 --seed 1 --log --data-dir " + d2);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;
    EXPECT_FALSE(a.output.empty());
    // The data folder differs between the runs; everything else must not.
    auto strip = [](std::string s, const std::string& dir) {
        for (size_t p; (p = s.find(dir)) != std::string::npos;) s.replace(p, dir.size(), "D");
        return s;
    };
    EXPECT_EQ(strip(a.output, d1), strip(b.output, d2));
}

TEST(ProgramTest, BadCommandLinesExitWithStatusTwo) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {{"--no-such-option", "--no-such-option"},
                          {"--headless --frames many", "--frames"},
                          {"--headless --fps 0", "--fps"}};
    for (const auto& c : cases) {
        Result r = RunFlick(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(ProgramTest, HelpListsTheOptions) {
    Result r = RunFlick("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--frames", "--seed", "--data-dir", "--log", "--fps"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(ProgramTest, WindowWithoutDisplaySaysSoInOneLine) {
    Result r = RunFlick("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

} // namespace
