/*
 * Maps each engine thread priority to a Linux scheduling policy and nice value and applies both to
 * one thread id. NiceOf supplies the nice value, and the scheduler call's and setpriority's
 * results are ignored.
 */
#include "chess/engine/ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velm::chess {

namespace {

int NiceOf(TThreadPriority priority) {
    switch (priority) {
    case TThreadPriority::tpIdle:
        return 19;
    case TThreadPriority::tpLowest:
        return 10;
    case TThreadPriority::tpLower:
        return 5;
    case TThreadPriority::tpNormal:
        return 0;
    case TThreadPriority::tpHigher:
        return -5;
    case TThreadPriority::tpHighest:
        return -10;
    case TThreadPriority::tpTimeCritical:
        return -20;
    }
    // Reached only for a value outside the enumerators, which gets the normal nice 0.
    return 0;
}

} // namespace

void ApplyThreadPriority(long threadId, TThreadPriority priority) {
    // Zero would name the calling thread to both calls, so only positive ids are changed.
    if (threadId <= 0) {
        return;
    }
    const auto tid = static_cast<pid_t>(threadId);
    sched_param param{};
    // SCHED_IDLE and SCHED_OTHER both require a static priority of 0.
    param.sched_priority = 0;
    const int policy = priority == TThreadPriority::tpIdle ? SCHED_IDLE : SCHED_OTHER;
    // Failures are expected without privileges and change nothing.
    (void)sched_setscheduler(tid, policy, &param);
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceOf(priority));
}

} // namespace velm::chess
