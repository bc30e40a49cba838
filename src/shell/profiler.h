// The runner's call profiler: instrumented operations push a marker (a category
// and a name) on entry and pop it on exit; the profiler keeps a tree of markers
// per call path with call counts and times, from which its own overhead is
// taken out. Its report goes to a text file (-profiledump) or, frame by frame,
// into a buffer for the debugger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/profiler_link.h"

const char *Profiler_SectionName(uint32_t section);

namespace Profiler {

using Clock = int64_t (*)(); // microseconds

// Set-up: with a dump file the profiler is enabled and dumps every
// intervalSeconds (a name without a folder goes to the save area). newFormat
// turns off the per-frame capture for the debugger.
void Init(const char *dumpFile, int32_t intervalSeconds, bool newFormat);
void Free();
bool Initialised();
void SetEnabled(bool enabled);
void SetPaused(bool paused);
// The clock the profiler reads; the platform clock when none is given.
void SetClock(Clock clock);

void BeginFrame();
void EndFrame();
void BeginStep();
void EndStep();
// The overhead of the last frame, handed to the frame loop at the frame's
// start.
int64_t TakeFrameOverhead();

void Push(uint32_t category, uint32_t name);
void Pop();

void DumpIfRequested();
void Dump();
// The profile for the debugger link, little-endian words appended to out; the
// tree and totals are reset.
void WriteToBuffer(std::vector<uint8_t> &out);

// The resolved dump file's path.
const std::string &DumpPath();

} // namespace Profiler

// Pushes a runner section for its scope while the profiler is on.
class ProfileSection {
public:
  explicit ProfileSection(ProfilerSection section);
  ProfileSection(const ProfileSection &) = delete;
  ProfileSection &operator=(const ProfileSection &) = delete;
  ~ProfileSection();

private:
  bool m_pushed;
};
