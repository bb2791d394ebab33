// The firmware worker against the simulated tester's loader, on real threads: a whole upload,
// a loader that refuses a block or ends, a silent one, an unplug and a close mid-transfer, and a
// second start while a worker lives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/com_send.h"
#include "link/locked_driver.h"
#include "link/thread_priority.h"
#include "link/upload_worker.h"
#include "sim/sim_driver.h"

namespace zk::firmware {
namespace {

using namespace std::chrono_literals;

// The window's part, recorded from the worker thread.
class RecordingWindow : public UploadWindow {
  public:
    void workerStarted() override {
        // Read on the calling thread, which is the worker itself, so this is the worker's own
        // value and not that of the test.
        const int nice = threadNiceValue();
        std::lock_guard lock(mutex_);
        // A worker that starts before the previous one has reported its end raises the count to 2.
        // The flag then stays set, so a short overlap is still seen at the end of the test.
        if (++alive_ > 1) overlapping_ = true;
        ++started_;
        workerNice_ = nice;
        changed_.notify_all();
    }
    void workerEnded(bool transferred) override {
        std::lock_guard lock(mutex_);
        --alive_;
        // One entry per finished worker: the length tells how many have ended, the value whether
        // that one transferred its image.
        ended_.push_back(transferred);
        changed_.notify_all();
    }
    void rxLamp() override {}
    void txLamp() override {}
    void setWatchdog(bool) override {}
    void progress(int kbytes) override {
        std::lock_guard lock(mutex_);
        kbytes_.push_back(kbytes);
        changed_.notify_all();
    }
    void lastBlockShort() override {}
    void showMainPage() override {
        std::lock_guard lock(mutex_);
        // Wakes nobody, as no test waits for it. The count is read after waitEnded, so a call
        // counts only if it comes before workerEnded.
        ++mainPage_;
    }
    void transferLoopEnded() override {
        std::lock_guard lock(mutex_);
        ++loopsEnded_;
    }

    // The nice value of the last worker, once it has started.
    std::optional<int> workerNice() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 20s, [&] { return started_ > 0; });
        // A timeout gives nullopt and not 0, because 0 is an ordinary nice value.
        return started_ > 0 ? std::optional<int>(workerNice_) : std::nullopt;
    }
    bool waitEnded(std::size_t count) {
        std::unique_lock lock(mutex_);
        // Waits for a number of ends, so a test with two workers can wait for the second. An end
        // that came before the call counts as well; false means that 20 seconds passed.
        return changed_.wait_for(lock, 20s, [&] { return ended_.size() >= count; });
    }
    bool waitProgress(int kbytes) {
        std::unique_lock lock(mutex_);
        // Compares with >= because the worker may have moved past the wanted mark before the
        // waiting thread wakes.
        return changed_.wait_for(lock, 20s,
                                 [&] { return !kbytes_.empty() && kbytes_.back() >= kbytes; });
    }
    std::vector<bool> ended() {
        std::lock_guard lock(mutex_);
        // Returned as a copy made under the lock, so a test can compare it while a worker still
        // appends.
        return ended_;
    }
    std::vector<int> kbytes() {
        std::lock_guard lock(mutex_);
        return kbytes_;
    }
    int mainPage() {
        std::lock_guard lock(mutex_);
        return mainPage_;
    }
    int loopsEnded() {
        std::lock_guard lock(mutex_);
        return loopsEnded_;
    }
    bool overlapping() {
        std::lock_guard lock(mutex_);
        return overlapping_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int alive_ = 0, started_ = 0, mainPage_ = 0, loopsEnded_ = 0, workerNice_ = 0;
    bool overlapping_ = false;
    std::vector<bool> ended_;
    std::vector<int> kbytes_;
};

// The link as a real chip paces it: each block takes a millisecond on the wire.
class PacedLink : public LockedDriver {
  public:
    using LockedDriver::LockedDriver;
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        // Only writes of a full block are slowed; shorter ones go straight through. This keeps a
        // 130000-byte upload running long enough for a test to unplug or stop it in the middle.
        if (count == kBlockSize) std::this_thread::sleep_for(1ms);
        return LockedDriver::write(buffer, count, written);
    }
};

std::vector<std::uint8_t> imageWithVersion(std::size_t size, const std::string& version) {
    std::vector<std::uint8_t> image(size);
    // The pattern runs 5, 36, 67 and so on, modulo 256. As 31 is odd, it takes all 256 byte values
    // before it repeats.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 31 + 5);
    const std::string mark = "VERSION=" + version + '\0';
    // The image must be long enough for the mark. For "V2.9" it takes 13 bytes with its closing
    // zero, at offsets 200 to 212; a shorter vector would be written past its end.
    std::copy(mark.begin(), mark.end(), image.begin() + 200);
    return image;
}

struct Upload : ::testing::Test {
    explicit Upload(sim::Options options = {}) : sim(options) {}

    void SetUp() override {
        // An ASSERT in SetUp keeps the test body from running, so no worker starts on a link that
        // did not open.
        ASSERT_EQ(sim.openByDescription(sim::SimDriver::kDescription), kOk);
        deviceOpen = true;
        comSend(sim, "UPL");  // the update page is opened
        comSend(sim, "}}}");  // "Starte Upload"
        // Drops the answers to the two commands, so that the worker does not find them in the
        // queue and take them for the loader's.
        drain();
        // Set before any test starts the worker, which gives up once this flag is cleared.
        running = true;
    }
    std::string drain() {
        std::uint8_t buffer[4096];
        std::uint32_t waiting = 0, got = 0;
        std::string text;
        // Ends on an empty queue, a failed call or a read of nothing. More than 4096 waiting bytes
        // are fetched in further rounds, and appending by length keeps zero bytes in the text.
        while (sim.queueStatus(waiting) == kOk && waiting > 0 &&
               sim.read(buffer, sizeof buffer, got) == kOk && got > 0)
            text.append(reinterpret_cast<const char*>(buffer), got);
        return text;
    }
    // What the tester answers to "ON1" now.
    std::string versionAnswer() {
        // Empties the queue first, so that the text returned is the answer to this request alone.
        drain();
        comSend(sim, "ON1");
        return drain();
    }

    // The order matters: link wraps sim, and worker refers to link, both flags and window. Being
    // last, worker is destroyed first, while all it uses still exists.
    sim::SimDriver sim;
    PacedLink link{sim};
    std::atomic<bool> deviceOpen{false};
    std::atomic<bool> running{false};
    RecordingWindow window;
    UploadWorker worker{link, deviceOpen, running, window};
};

TEST_F(Upload, WholeImageReachesTheTesterWhichRestartsWithItsVersion) {
    worker.start(imageWithVersion(20000, "V2.9"));
    ASSERT_TRUE(window.waitEnded(1));
    EXPECT_EQ(window.ended(), std::vector<bool>{true});
    // For 20000 bytes the marks 0 to 19 are expected, each once and in rising order, so a skipped
    // or repeated report fails the comparison.
    std::vector<int> marks(20);
    std::iota(marks.begin(), marks.end(), 0);
    EXPECT_EQ(window.kbytes(), marks);
    EXPECT_EQ(window.mainPage(), 1);
    EXPECT_FALSE(running);
    EXPECT_FALSE(worker.alive());
    EXPECT_EQ(sim.resetPulses(), 2) << "into the loader, then into the new firmware";
    EXPECT_NE(versionAnswer().find("V2.9"), std::string::npos);
}

struct RefusingLoader : Upload {
    RefusingLoader() : Upload(sim::Options{.loaderFailBlock = 3}) {}
};

TEST_F(RefusingLoader, RefusedBlockIsAnsweredAndEndsTheUpload) {
    worker.start(imageWithVersion(5000, "V3.0"));
    ASSERT_TRUE(window.waitEnded(1));
    EXPECT_EQ(window.ended(), std::vector<bool>{false});
    // A failed upload leaves the update page open, though the transfer loop itself has been
    // entered and left once.
    EXPECT_EQ(window.mainPage(), 0);
    EXPECT_EQ(window.loopsEnded(), 1);
    // The tester must not report the version of an image that was only partly sent.
    EXPECT_EQ(versionAnswer().find("V3.0"), std::string::npos);
}

struct EndingLoader : Upload {
    // Stops at block 2 with a fail byte of its own, where RefusingLoader keeps the default one.
    EndingLoader() : Upload(sim::Options{.loaderFailBlock = 2, .loaderFailByte = 0x1B}) {}
};

TEST_F(EndingLoader, EndByteStopsTheUploadWithoutAnswer) {
    worker.start(imageWithVersion(5000, "V3.0"));
    ASSERT_TRUE(window.waitEnded(1));
    EXPECT_EQ(window.ended(), std::vector<bool>{false});
    EXPECT_EQ(window.mainPage(), 0);
}

struct SilentLoader : Upload {
    SilentLoader() : Upload(sim::Options{.loaderSilent = true}) {}
};

TEST_F(SilentLoader, WorkerCallsUntilTheWatchdogClearsTheFlag) {
    worker.start(imageWithVersion(5000, "V3.0"));
    // Long enough to show that silence alone does not end the worker; clearing the flag below
    // does.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(worker.alive());
    running = false;  // the watchdog
    ASSERT_TRUE(window.waitEnded(1));
    EXPECT_EQ(window.ended(), std::vector<bool>{false});
    // Without an answer from the loader the transfer never begins, so there is no loop to end. The
    // unplug test, which stops within the transfer, expects 1.
    EXPECT_EQ(window.loopsEnded(), 0);
}

// Where the system lets a thread take nice -20 (root, CAP_SYS_NICE, RLIMIT_NICE) the worker runs
// there; elsewhere it is never below the priority of the thread that started it. The test itself
// may run niced: the starting thread's own value is the measure.
TEST_F(SilentLoader, WorkerRunsAtTheHighestPriorityTheSystemGrants) {
    const int starterNice = threadNiceValue();
    bool topGranted = false;
    // The trial runs on a thread of its own, so a granted -20 disappears with it and starterNice
    // stays a valid measure.
    std::thread([&] {
        // On Linux, setpriority with a thread id changes that thread alone, which is why the id
        // comes from gettid and not from getpid.
        const auto self = static_cast<id_t>(::syscall(SYS_gettid));
        topGranted = ::setpriority(PRIO_PROCESS, self, -20) == 0;
    }).join();
    worker.start(imageWithVersion(5000, "V3.0"));
    // Waits until the worker has reported its start; stopping it earlier could leave no value to
    // compare.
    const std::optional<int> nice = window.workerNice();
    worker.stop();
    ASSERT_TRUE(nice.has_value());
    if (topGranted)
        EXPECT_EQ(*nice, -20);
    else
        EXPECT_LE(*nice, starterNice);
    EXPECT_EQ(threadNiceValue(), starterNice) << "the starting thread keeps its own priority";
}

TEST_F(Upload, UnplugDuringTheTransferEndsTheTransferLoop) {
    worker.start(imageWithVersion(130000, "V3.0"));
    // Mark 2 proves that blocks are flowing, so the unplug hits the transfer and not the calling
    // of the loader.
    ASSERT_TRUE(window.waitProgress(2));
    sim.unplug();
    deviceOpen = false;  // the supervision notices
    // Gives the worker time to meet the dead link by itself before the watchdog's flag is cleared.
    std::this_thread::sleep_for(50ms);
    running = false;  // the watchdog
    ASSERT_TRUE(window.waitEnded(1));
    EXPECT_EQ(window.ended(), std::vector<bool>{false});
    EXPECT_EQ(window.loopsEnded(), 1);
}

TEST_F(Upload, StopDuringTheTransferEndsTheWorkerAtOnce) {
    worker.start(imageWithVersion(130000, "V3.0"));
    ASSERT_TRUE(window.waitProgress(1));
    // Returns only once the worker has ended, so the checks that follow need no waitEnded.
    worker.stop();  // closing the window
    EXPECT_FALSE(worker.alive());
    EXPECT_EQ(window.ended(), std::vector<bool>{false});
    EXPECT_FALSE(running);
}

TEST_F(Upload, SecondStartEndsTheLivingWorkerFirst) {
    worker.start(imageWithVersion(130000, "V3.0"));
    ASSERT_TRUE(window.waitProgress(1));
    worker.start(imageWithVersion(130000, "V3.1"));
    // Checked right after start() returns and without waiting: the end of the first worker is part
    // of starting the second.
    EXPECT_EQ(window.ended().size(), 1u);  // the first one has ended before the second began
    // Ends the second worker early instead of letting it send all 130000 bytes.
    running = false;
    ASSERT_TRUE(window.waitEnded(2));
    EXPECT_FALSE(window.overlapping());
}

}  // namespace
}  // namespace zk::firmware
