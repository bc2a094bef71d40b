/*
 * Appends each named event as a single JSON line to the log file and keeps its name in an
 * in-memory list that tests and diagnostics can read.
 */
#include "platform/kit/AnalyticsLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/App.h"
#include "platform/time/Time.h"

namespace kit {

std::filesystem::path AnalyticsLog::FilePath() { return engine::App::DataDir() / "analytics.jsonl"; }

void AnalyticsLog::Append(const std::string& name, const AnalyticsParams& params) {
    try {
        nlohmann::ordered_json line;
        line["name"] = name;
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto& [key, value] : params) std::visit([&, &key = key](const auto& v) { p[key] = v; }, value);
        line["parameters"] = std::move(p);
        line["time"] = engine::Time::unscaledTime();
        // At 4096 names the oldest 2048 are dropped together, leaving 2049 after this push, so the
        // list never exceeds 4096.
        if (written.size() >= 4096) written.erase(written.begin(), written.begin() + 2048);
        written.push_back(name);
        std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
        // Without the replace handler, dump would throw on invalid UTF-8 and the line would be
        // lost.
        if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } catch (...) {
        // Analytics never interrupts the game.
    }
}

} // namespace kit
