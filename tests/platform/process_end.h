#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace quorvel::testing {

// Whether the process has ended (it may still wait as a zombie for its new parent to reap it)
// within a moment of being killed.
inline bool endsSoon(int pid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        for (int i = 0; i < 3 && stat >> field; ++i) {
        }
        if (!stat || field == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace quorvel::testing
