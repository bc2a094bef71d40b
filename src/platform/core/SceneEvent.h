#pragma once
// A list of named calls wired in scene data ("BlockRotation", "OpenDoor", ...):
// a level file names them and the level builder binds each name to a routine
// of an object of the scene.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SceneEvent {
public:
    void Add(std::string name, std::function<void()> call) { calls.push_back({std::move(name), std::move(call)}); }
    size_t Count() const { return calls.size(); }
    bool Empty() const { return calls.empty(); }
    const std::string& NameAt(size_t i) const { return calls[i].name; }
    // Runs each call in order; a copy is taken so a call may change the list.
    void Invoke() const {
        auto copy = calls;
        for (auto& c : copy)
            if (c.call) c.call();
    }

private:
    struct Call {
        std::string name;
        std::function<void()> call;
    };
    std::vector<Call> calls;
};

} // namespace engine
