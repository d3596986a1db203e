#pragma once
// Numbers handed out in turn from 1, one sequence for each `Owner`: what tells one object of a kind from
// the others (an audio channel, a line's drawing serial). Main thread only.
#include <cstdint>

namespace engine {

template <typename Owner, typename Number = uint64_t> Number NextSerial() {
    static Number last = 0;
    return ++last;
}

}  // namespace engine
