#pragma once
// One running game per data folder. Two copies on the same folder would each
// keep their own counter in memory and the later one to quit would write its
// older progress over the newer one; so the second copy takes no part.
//
// The lock is an flock on "flick.lock" in the data folder, held by an open
// descriptor for the life of the process. The kernel drops it when the
// process ends in any way (a crash or SIGKILL included), so a stale lock is
// never left behind; the file itself stays and holds nothing.
#include <filesystem>
#include <string>

namespace engine {

class InstanceLock {
public:
    enum class Result {
        Held,        // this process holds the folder
        InUse,       // another running process holds it
        Unavailable  // no lock file could be made (e.g. a read-only folder); nothing can be saved there either
    };

    static constexpr const char* fileName = "flick.lock";

    // Takes the lock of dataDir for the rest of the process's life. Never
    // waits. why is set to a one-line reason when the result is not Held.
    static Result Acquire(const std::filesystem::path& dataDir, std::string* why = nullptr);
    // Lets go of the lock (tests; the game holds it until it exits).
    static void Release();
};

} // namespace engine
