// The launcher's check for a program already running on its display, which runs before the
// picture is taken: for the first start it takes the lock and listens, for a later one it finds
// the lock held and sends its request. Each iteration is one start's whole check, the runtime
// folder and the names included.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "system/single_instance.h"

namespace torvane {
namespace {

// A runtime folder and display of the benchmark's own, removed afterwards.
class BenchSession {
 public:
  BenchSession() {
    char pattern[] = "/tmp/torvane-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("DISPLAY", ":bench", 1);
  }
  ~BenchSession() { std::filesystem::remove_all(folder_); }

 private:
  std::string folder_;
};

void release(const InstanceClaim& claim) {
  close(claim.listeningSocket);
  close(claim.lock);
}

void BM_InstanceCheckFirstStart(benchmark::State& state) {
  BenchSession session;
  for (auto _ : state) {
    const InstanceClaim claim = claimDisplayInstance(false, [] { return raiseRequest(""); });
    if (claim.role != InstanceRole::First) state.SkipWithError(claim.problem.c_str());
    release(claim);
  }
}
BENCHMARK(BM_InstanceCheckFirstStart)->Unit(benchmark::kMicrosecond);

void BM_InstanceCheckLaterStart(benchmark::State& state) {
  BenchSession session;
  const InstanceClaim running = claimDisplayInstance(false, [] { return raiseRequest(""); });
  for (auto _ : state) {
    const InstanceClaim claim = claimDisplayInstance(false, [] { return raiseRequest(""); });
    if (claim.role != InstanceRole::Later) state.SkipWithError(claim.problem.c_str());
    state.PauseTiming();
    close(accept(running.listeningSocket, nullptr, nullptr));
    state.ResumeTiming();
  }
  release(running);
}
BENCHMARK(BM_InstanceCheckLaterStart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torvane
