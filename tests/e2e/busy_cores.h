// The machine's cores kept busy while it lives, as other work on a small board or a CI machine
// keeps them: a program started meanwhile gets its turns late, and whatever it races against (a
// window manager taking its window over) may come first.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace pelora::e2e {

class BusyCores {
public:
    // One spinning thread a core.
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

}  // namespace pelora::e2e
