#pragma once
// For an action whose only failure would be never to return (joining a thread, say): it runs
// on the calling thread, and if it has not returned in time the program reports what hung
// and ends, rather than sitting until CTest's timeout kills it without a word.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace velm::test {

template <class F>
void mustReturnWithin(std::chrono::seconds limit, const std::string& what, F&& action) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string where =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "";
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, limit, [&] { return returned; })) {
            // The action still holds the test's objects: nothing can be unwound safely.
            std::fprintf(stderr, "%s: %s did not return within %lld s\n", where.c_str(),
                         what.c_str(), static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::quick_exit(EXIT_FAILURE);
        }
    });
    struct Release {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& returned;
        std::thread& watchdog;
        ~Release() {
            {
                std::lock_guard lock(mutex);
                returned = true;
            }
            changed.notify_one();
            watchdog.join();
        }
    } release{mutex, changed, returned, watchdog};
    std::forward<F>(action)();
}

} // namespace velm::test
