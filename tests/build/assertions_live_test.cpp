// The tests are worth less when the program's own assert() checks are compiled out, as
// CMake's optimised build types do by defining NDEBUG. The sources share one set of flags,
// so this file sees what the core sees.

#include <gtest/gtest.h>

#include <cassert>

namespace {

[[maybe_unused]] bool Never()
{
    return false;
}

TEST(TestBuild, KeepsAssertionsLive)
{
#ifdef NDEBUG
    FAIL() << "NDEBUG is defined: configure the test build with -DORBIVANE_ASSERTS=ON";
#endif
    EXPECT_DEATH(assert(Never()), "Never");
}

}  // namespace
