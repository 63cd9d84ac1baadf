// The free data set of one layout for tests that play or open it.
#pragma once

#include <string>

namespace test {

// The directory holding the free data set of `layout` ("hm6", "cv1", ...).
// Every test runs in a process of its own, so the set is written once per
// build of the generator into the build directory and shared: the first
// process writes it while the others wait on a lock, then all read it.
std::string SharedFreeDataSet(const std::string& layout);

}  // namespace test
