// The queued hand-off: a worker's call runs on the owning thread while the worker waits, the
// owner's loop serves it, an error in the call reaches the owner without stranding the
// worker, and a worker can end the owner's wait without handing anything over. Also run under
// ThreadSanitizer, which checks that the hand-off orders what the two threads write.

#include "threads/QueuedThreadHost.h"
#include "support/ExpectError.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velm::threads {
namespace {

using namespace std::chrono_literals;

TEST(QueuedThreadHost, CallsRunOnTheOwnersThreadInOrderWhileTheWorkerWaits) {
    QueuedThreadHost host;
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<int> order; // written only inside handed-over calls
    std::atomic<int> returned{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            int answer = -1;
            host.Synchronize([&] {
                EXPECT_EQ(std::this_thread::get_id(), owner);
                EXPECT_EQ(returned.load(), i) << "Synchronize returned before its call ran";
                order.push_back(i);
                answer = i * 10;
            });
            EXPECT_EQ(answer, i * 10);
            ++returned;
        }
        finished = true;
        host.Wake();
    });
    test::mustReturnWithin(20s, "the owner's Wait",
                           [&] { host.Wait([&] { return finished.load(); }); });
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(QueuedThreadHost, ProcessPendingWaitsForACallAndAnswersHowManyRan) {
    QueuedThreadHost host;
    EXPECT_EQ(host.ProcessPending(0ms), 0);
    bool ran = false;
    std::thread worker([&] { host.Synchronize([&] { ran = true; }); });
    EXPECT_EQ(host.ProcessPending(20s), 1);
    EXPECT_TRUE(ran);
    worker.join();
}

TEST(QueuedThreadHost, AnErrorInACallReachesTheOwnerAndReleasesTheWorker) {
    QueuedThreadHost host;
    std::atomic<bool> released{false};
    std::thread worker([&] {
        host.Synchronize([] { throw std::runtime_error("the handler failed"); });
        released = true;
    });
    test::expectError<std::runtime_error>([&] { host.ProcessPending(20s); }, "the handler failed");
    test::mustReturnWithin(20s, "the worker after its failed call", [&] { worker.join(); });
    EXPECT_TRUE(released);
}

// Whether the wake comes before the owner waits or while it waits, the wait ends at once.
TEST(QueuedThreadHost, WakeEndsTheOwnersWaitWithoutACall) {
    for (const bool wakeFirst : {true, false}) {
        SCOPED_TRACE(wakeFirst ? "woken before waiting" : "woken while waiting");
        QueuedThreadHost host;
        std::thread worker([&] { host.Wake(); });
        if (wakeFirst) {
            worker.join();
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(host.ProcessPending(20s), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        if (!wakeFirst) {
            worker.join();
        }
    }
}

} // namespace
} // namespace velm::threads
