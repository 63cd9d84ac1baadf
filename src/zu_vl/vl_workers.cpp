// The drawing threads. Between calls the workers first spin for a short
// while (frames usually follow each other closely) and then sleep on a
// condition variable. A call publishes its work with a new generation
// number; every worker takes items from a shared counter and reports when
// it has no more, and the caller waits for all of them before returning,
// so no worker can still be busy with an older call.
#include "zu_vl/vl_workers.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr int maxDefaultThreads = 8;
constexpr int maxThreads = 64;
// Spins of a waiting worker before it sleeps (a few tens of microseconds).
constexpr int spinsBeforeSleep = 4000;

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

int DefaultThreads() {
    if (const char* env = std::getenv("TOLVANE_DRAW_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 1) return n > maxThreads ? maxThreads : static_cast<int>(n);
    }
    const int cores = UsableCores();
    return cores < maxDefaultThreads ? cores : maxDefaultThreads;
}

// The current call is one 64-bit ticket: its number (high 32 bits), its
// item count (16 bits) and the next item to take (low 16 bits). A thread
// takes an item by raising the next item with a compare-and-swap on the
// ticket of the call it saw, so a worker that wakes late can never take an
// item of a call that is over, and the caller waits only for the items
// being worked on, never for a worker that is still asleep.
constexpr int maxItemsPerCall = 0xFFFF;

uint64_t Ticket(uint64_t call, int items, int next) {
    return call << 32 | static_cast<uint64_t>(items) << 16 | static_cast<uint64_t>(next);
}
int ItemsOf(uint64_t t) { return static_cast<int>((t >> 16) & 0xFFFF); }
int NextOf(uint64_t t) { return static_cast<int>(t & 0xFFFF); }

class Pool {
public:
    ~Pool() { Stop(); }

    int Threads() {
        if (wanted == 0) wanted = DefaultThreads();
        return wanted;
    }

    void SetThreads(int count) {
        if (count <= 0) count = DefaultThreads();
        if (count > maxThreads) count = maxThreads;
        if (count == wanted) return;
        Stop();
        wanted = count;
    }

    void Run(int items, ParallelWork work, void* context) {
        if (items <= 0) return;
        const int threads = Threads();
        // A call from inside a work item, or work too small to share, runs
        // on the calling thread.
        if (threads <= 1 || items == 1 || running) {
            for (int i = 0; i < items; ++i) work(context, i, 0);
            return;
        }
        Start(threads);
        running = true;
        for (int from = 0; from < items; from += maxItemsPerCall) {
            const int count = items - from < maxItemsPerCall ? items - from : maxItemsPerCall;
            RunCall(count, from, work, context);
        }
        running = false;
    }

private:
    void RunCall(int items, int offset, ParallelWork work, void* context) {
        jobWork = work;
        jobContext = context;
        jobOffset = offset;
        done.store(0, std::memory_order_relaxed);
        ++calls;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ticket.store(Ticket(calls, items, 0), std::memory_order_release);
        }
        if (sleepers.load(std::memory_order_relaxed) > 0) wake.notify_all();
        uint64_t seen = ticket.load(std::memory_order_acquire);
        TakeItems(seen, 0);
        while (done.load(std::memory_order_acquire) != items) Relax();
    }

    void Start(int threads) {
        if (static_cast<int>(workers.size()) == threads - 1) return;
        Stop();
        stopping = false;
        for (int w = 1; w < threads; ++w) workers.emplace_back([this, w] { WorkerLoop(w); });
    }

    void Stop() {
        if (workers.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
    }

    // Takes items of the call `t` belongs to until none is left; false when
    // there was nothing to take.
    bool TakeItems(uint64_t t, int worker) {
        bool took = false;
        while (NextOf(t) < ItemsOf(t)) {
            if (!ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel,
                                              std::memory_order_acquire))
                continue;  // t now holds the ticket as it is
            took = true;
            jobWork(jobContext, jobOffset + NextOf(t), worker);
            done.fetch_add(1, std::memory_order_release);
            t = ticket.load(std::memory_order_acquire);
        }
        return took;
    }

    void WorkerLoop(int worker) {
        int spins = 0;
        for (;;) {
            const uint64_t t = ticket.load(std::memory_order_acquire);
            if (TakeItems(t, worker)) {
                spins = 0;
                continue;
            }
            if (++spins < spinsBeforeSleep) {
                Relax();
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex);
            sleepers.fetch_add(1, std::memory_order_relaxed);
            wake.wait(lock, [&] {
                return stopping || ticket.load(std::memory_order_acquire) != t;
            });
            sleepers.fetch_sub(1, std::memory_order_relaxed);
            if (stopping) return;
            spins = 0;
        }
    }

    int wanted = 0;
    bool running = false;
    uint64_t calls = 0;
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;  // guarded by mutex
    std::atomic<uint64_t> ticket{0};
    std::atomic<int> done{0};
    std::atomic<int> sleepers{0};
    // The current call's work: written before its ticket is published and
    // not changed until all of its items are done.
    ParallelWork jobWork = nullptr;
    void* jobContext = nullptr;
    int jobOffset = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void VL_SetDrawThreads(int count) { ThePool().SetThreads(count); }

int VL_DrawThreads() { return ThePool().Threads(); }

void VL_RunParallelRaw(int items, ParallelWork work, void* context) {
    ThePool().Run(items, work, context);
}
