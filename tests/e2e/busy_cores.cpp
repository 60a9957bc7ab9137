#include "e2e/busy_cores.h"

#include <algorithm>

namespace pelora::e2e {

BusyCores::BusyCores() {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned core = 0; core < cores; ++core) {
        spinners_.emplace_back([this] {
            while (!stop_.load(std::memory_order_relaxed)) {
            }
        });
    }
}

BusyCores::~BusyCores() {
    stop_ = true;
    for (std::thread& spinner : spinners_) {
        spinner.join();
    }
}

}  // namespace pelora::e2e
