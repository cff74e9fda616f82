#include "tools/effect_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace torvane {
namespace {

// How many ticks arrived, and when the first one came.
struct TickLog {
  int count = 0;
  qint64 firstAt = -1;
};

TEST(EffectTimer, WritingTheCurrentPeriodKeepsThePhaseAndTicksNeverPileUp) {
  int argc = 1;
  char name[] = "effect_timer_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QElapsedTimer clock;
  TickLog log;
  EffectTimer timer([&] {
    if (log.count++ == 0) log.firstAt = clock.elapsed();
  });

  // Written again 400 ms in, a restart would put the first tick at 1000 ms or later; kept, the
  // phase gives it at 600 ms. A busy machine may deliver it late, but not by the 400 ms it would
  // take to pass for a restart.
  constexpr int kPeriod = 600;
  clock.start();
  timer.setPeriod(kPeriod);
  QThread::msleep(400);
  const qint64 writtenAgainAt = clock.elapsed();
  timer.setPeriod(kPeriod);
  while (log.count == 0 && clock.elapsed() < writtenAgainAt + kPeriod + 2000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  ASSERT_EQ(log.count, 1);
  EXPECT_GE(log.firstAt, kPeriod - 5);
  EXPECT_LT(log.firstAt, writtenAgainAt + kPeriod);

  // A busy handler: the ticks that fell due meanwhile come as one. Busy until half-way between
  // two due times, so that no further one falls due while the events are handled.
  QThread::msleep(static_cast<unsigned long>(
      std::max<qint64>(0, kPeriod + 2 * kPeriod + kPeriod / 2 - clock.elapsed())));
  const int before = log.count;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(log.count - before, 1);

  timer.setPeriod(-5);
  EXPECT_EQ(timer.period(), 0);
  const int stopped = log.count;
  QThread::msleep(400);
  QCoreApplication::processEvents();
  EXPECT_EQ(log.count, stopped);
}

}  // namespace
}  // namespace torvane
