// An xcb reply owned as xcb hands it over: allocated by the library, freed by the caller with free.
#pragma once

#include <cstdlib>
#include <memory>

namespace pelora {

struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;

}  // namespace pelora
