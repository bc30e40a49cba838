/*
 * Times nested markers (sections, code records and built-in functions) into a call tree and
 * reports the totals as a text dump or a binary buffer. Push steps down to the marker's node and
 * Pop adds the elapsed time to it, while the frame and step calls around them keep the overall
 * totals. All of this works on one shared state without locking. Init has to come first, since it
 * makes the root node that Push starts from and installs Push and Pop as hooks; BeginFrame then
 * decides frame by frame whether measuring is on. The cost of Push itself is collected as overhead
 * and taken out of the measured times.
 */
#include "shell/profiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/builtin_function.h"
#include "core/code.h"
#include "core/console.h"
#include "core/profiler_link.h"
#include "core/runner_globals.h"
#include "core/timing.h"
#include "files/load_save.h"

namespace {

// Indexed by ProfilerSection, so the order must follow that enum. A section added without a name
// here still compiles and leaves a null pointer at the end.
constexpr const char *kSectionNames[kPS_SectionCount] = {
    "HandleCollision",
    "Collision_Instance",
    "Compute_BoundingBox",
    "PreciseCollision",
    "HandleStep",
    "HandleInstanceMovement",
    "PhysicsWorldUpdate",
    "UpdateActiveLists",
    "HandleAlarm",
    "HandleMouse",
    "HandleOther",
    "ParticleSystem_UpdateAll",
    "DrawRoom",
    "DrawTheRoom",
    "GraphicsFlush",
    "SpriteDraw",
    "SpriteDrawSimple",
    "SoundTick",
    "ProcessMessages",
    "Mainloop_Process",
    "RoomSpeedSync",
    "DoAStep",
    "RoundTrip",
    "ProfileCode",
    "TickDebugger",
    "Start_Frame",
    "End_Frame",
};

constexpr int32_t kInitialNodes = 128;
constexpr size_t kInitialCaptureWords = 0x8000;
constexpr const char *kPlatformName = "Linux";

// The tree is kept as first-child and next-sibling links. They are indices into the node vector,
// with -1 for none, because pointers would break when the vector grows.
struct Node {
  uint32_t id; // category << 28 | name
  uint64_t calls;
  uint64_t time;
  int32_t firstChild;
  int32_t nextSibling;
  // Time since the last captured frame; EndFrame zeroes it after writing it out, whereas calls and
  // time run on until the tree is reset.
  uint32_t frameTime;
};

struct StackEntry {
  uint32_t category;
  uint32_t name;
  int32_t node;
  // Clock time with the overhead so far already taken off, so it compares only with times adjusted
  // the same way.
  int64_t start;
};

struct ProfilerState {
  bool initialised = false;
  bool enabled = false;
  bool paused = false;
  // Set between BeginFrame and EndFrame. WriteToBuffer sends no data meanwhile, because resetting
  // the tree would leave open stack entries pointing at nodes that are gone.
  bool inFrame = false;
  bool dumpWanted = false;
  std::string dumpFile;
  int32_t dumpIntervalSeconds = 0;
  int64_t lastDumpTime = 0;
  bool captureFrames = false;
  // Time spent inside Push since the frame began.
  int64_t overhead = 0;
  // The previous frame's overhead, held until TakeFrameOverhead collects it.
  int64_t handedOverhead = 0;
  int32_t frameCount = 0;
  int64_t frameStart = 0;
  int64_t totalFrameTime = 0;
  int64_t totalStepTime = 0;
  int64_t stepStart = 0;
  int64_t stepTime = 0;
  std::vector<Node> nodes;
  std::vector<StackEntry> stack;
  int32_t currentNode = 0;
  std::vector<uint32_t> captureBuffer;
  // Taken once in Init; a built-in registered later is shown as "<?>".
  int32_t builtinCount = 0;
};

ProfilerState g_profiler;
// Kept outside the state so that a clock set before Init survives the reset there and in Free.
Profiler::Clock g_clock = nullptr;

// Times are in microseconds, which the dump interval and the millisecond output rely on.
int64_t Now() { return g_clock != nullptr ? g_clock() : Timing_GetTime(); }

uint32_t CategoryOf(uint32_t id) { return id >> 28; }
uint32_t NameOf(uint32_t id) { return id & 0x0FFFFFFF; }
// A decimal form of the id: category 2 with name 37 becomes 200037. Ids stay distinct as long as
// names are below 100000.
uint32_t DebuggerId(uint32_t id) {
  return CategoryOf(id) * 100000 + NameOf(id);
}

// Node 0 is the root and must exist whenever Push runs, because ChildWithId reads the parent
// without a check. It stands for no marker, and the dump leaves it out.
void ResetTree() {
  g_profiler.nodes.clear();
  g_profiler.nodes.reserve(kInitialNodes);
  g_profiler.nodes.push_back({0, 0, 0, -1, -1, 0});
  g_profiler.stack.clear();
  g_profiler.currentNode = 0;
}

// The child of parent with the id, made as its last child when missing.
int32_t ChildWithId(int32_t parent, uint32_t id) {
  int32_t last = -1;
  for (int32_t child = g_profiler.nodes[parent].firstChild; child != -1;
       child = g_profiler.nodes[child].nextSibling) {
    if (g_profiler.nodes[child].id == id)
      return child;
    last = child;
  }
  const auto index = static_cast<int32_t>(g_profiler.nodes.size());
  // This may move the whole vector, so the links below are set through indices and no reference to
  // a node is held across it.
  g_profiler.nodes.push_back({id, 0, 0, -1, -1, 0});
  if (last == -1) {
    g_profiler.nodes[parent].firstChild = index;
  } else {
    g_profiler.nodes[last].nextSibling = index;
  }
  return index;
}

// A code record's name by its code index: its compiled function's, else that of a listed record.
std::string CodeName(int32_t index) {
  if (const CompiledFunction *entry = Code_CompiledFunction(index);
      entry != nullptr && entry->name != nullptr)
    return entry->name;
  for (const CCode *code = Code_ListHead(); code != nullptr; code = code->next) {
    if (code->index == index && code->name != nullptr)
      return code->name;
  }
  return "<?>";
}

std::string MarkerName(uint32_t id) {
  const uint32_t name = NameOf(id);
  switch (CategoryOf(id)) {
  case kProfileSection:
    return name < kPS_SectionCount
               ? std::string("[") + kSectionNames[name] + "]"
               : "<?>";
  case kProfileCode:
    return CodeName(static_cast<int32_t>(name));
  case kProfileBuiltin: {
    const char *builtin = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t count = 0;
    // The name is checked against the count before the lookup, and a failed lookup or a missing
    // name also ends in "<?>".
    if (static_cast<int32_t>(name) < g_profiler.builtinCount &&
        Function_Get(static_cast<int32_t>(name), builtin, routine, count) &&
        builtin != nullptr) {
      return builtin;
    }
    return "<?>";
  }
  default:
    return "<?>";
  }
}

void Append32(std::vector<uint8_t> &out, uint32_t word) {
  const size_t at = out.size();
  // The word is copied in the machine's own byte order.
  out.resize(at + 4);
  std::memcpy(&out[at], &word, 4);
}

void AppendFloat(std::vector<uint8_t> &out, float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  Append32(out, word);
}

} // namespace

const char *Profiler_SectionName(uint32_t section) {
  return section < kPS_SectionCount ? kSectionNames[section] : "<?>";
}

namespace Profiler {

void Init(const char *dumpFile, int32_t intervalSeconds, bool newFormat) {
  g_profiler = ProfilerState{};
  g_profiler.initialised = true;
  g_profiler.dumpWanted = dumpFile != nullptr && dumpFile[0] != '\0';
  // Frame capture and file dump exclude each other, and the new data format turns capture off as
  // well.
  g_profiler.captureFrames = !g_profiler.dumpWanted && !newFormat;
  g_profiler.dumpIntervalSeconds = intervalSeconds;
  ResetTree();
  // Measuring stays off until BeginFrame, so it does not start in the middle of a frame.
  Profiler_SetOn(false);
  Profiler_SetHooks(Push, Pop);
  if (g_profiler.captureFrames)
    g_profiler.captureBuffer.reserve(kInitialCaptureWords);
  g_profiler.builtinCount = Function_Count();
  if (g_profiler.dumpWanted) {
    // A requested dump enables profiling by itself; without one, SetEnabled has to be called.
    g_profiler.enabled = true;
    // A path with either kind of slash is used as given, while a bare file name is placed by
    // LoadSave_WritePath.
    const bool hasFolder = std::strchr(dumpFile, '/') != nullptr ||
                           std::strchr(dumpFile, '\\') != nullptr;
    g_profiler.dumpFile =
        hasFolder ? std::string(dumpFile) : LoadSave_WritePath(dumpFile);
  }
}

void Free() {
  g_profiler = ProfilerState{};
  // The tree is now empty, without even a root, so no marker may be pushed until Init runs again.
  Profiler_SetOn(false);
}

bool Initialised() { return g_profiler.initialised; }

// Switching off takes effect at once, but switching on waits for the next BeginFrame.
void SetEnabled(bool enabled) {
  g_profiler.enabled = enabled;
  if (!enabled)
    Profiler_SetOn(false);
}

void SetPaused(bool paused) {
  g_profiler.paused = paused;
  if (paused)
    Profiler_SetOn(false);
}

void SetClock(Clock clock) { g_clock = clock; }

const std::string &DumpPath() { return g_profiler.dumpFile; }

// Hands the value over once; a second call before the next frame gives 0.
int64_t TakeFrameOverhead() {
  const int64_t overhead = g_profiler.handedOverhead;
  g_profiler.handedOverhead = 0;
  return overhead;
}

void Push(uint32_t category, uint32_t name) {
  const int64_t t0 = Now();
  const uint32_t id = category << 28 | (name & 0x0FFFFFFF);
  const int32_t node = ChildWithId(g_profiler.currentNode, id);
  g_profiler.currentNode = node;
  // The start is filled in below, once the cost of this bookkeeping is known.
  g_profiler.stack.push_back({category, name, node, 0});
  const int64_t t1 = Now();
  // With no overhead yet, t0 = 100 and t1 = 103 give an overhead of 3 and a start of 100. A Pop at
  // 110 then reads 107 and counts 7, the time since t1. Nested pushes raise the overhead too, so
  // their cost drops out of the enclosing markers.
  g_profiler.overhead += t1 - t0;
  g_profiler.stack.back().start = t1 - g_profiler.overhead;
}

void Pop() {
  // BeginFrame clears the stack, so a marker opened before it can still arrive here with nothing
  // left to close.
  if (g_profiler.stack.empty())
    return;
  const int64_t t = Now() - g_profiler.overhead;
  const StackEntry entry = g_profiler.stack.back();
  g_profiler.stack.pop_back();
  Node &node = g_profiler.nodes[static_cast<size_t>(entry.node)];
  // Held at zero because a negative difference would become a huge number in the unsigned totals.
  const int64_t spent = std::max<int64_t>(0, t - entry.start);
  node.calls += 1;
  // The time includes nested markers, so the times of a parent and its children must not be added
  // up.
  node.time += static_cast<uint64_t>(spent);
  node.frameTime += static_cast<uint32_t>(spent);
  g_profiler.currentNode =
      g_profiler.stack.empty() ? 0 : g_profiler.stack.back().node;
}

void BeginFrame() {
  if (!g_profiler.initialised || !g_profiler.enabled || g_profiler.paused) {
    Profiler_SetOn(false);
    return;
  }
  Profiler_SetOn(true);
  g_profiler.inFrame = true;
  // Saved before the counter is cleared, so last frame's cost can still be collected during this
  // frame.
  g_profiler.handedOverhead = g_profiler.overhead;
  g_profiler.overhead = 0;
  g_profiler.stack.clear();
  g_profiler.currentNode = 0;
  // Read last, so the setup above is not counted as part of the frame.
  g_profiler.frameStart = Now();
}

void BeginStep() {
  if (!Profiler_On)
    return;
  // Taken before the step's own marker is pushed; EndStep subtracts the overhead again, so that
  // push does not count towards the step.
  g_profiler.stepStart = Now() - g_profiler.overhead;
  g_profiler.stepTime = 0;
  Push(kProfileSection, kPS_DoAStep);
}

void EndStep() {
  if (!Profiler_On)
    return;
  Pop();
  g_profiler.stepTime = Now() - g_profiler.overhead - g_profiler.stepStart;
  g_profiler.totalStepTime += g_profiler.stepTime;
}

void EndFrame() {
  // Cleared even when measuring was switched off during the frame, otherwise WriteToBuffer would
  // go on sending nothing.
  g_profiler.inFrame = false;
  if (!Profiler_On)
    return;
  const int64_t now = Now();
  g_profiler.frameCount += 1;
  const int64_t frameTime = now - g_profiler.frameStart - g_profiler.overhead;
  g_profiler.totalFrameTime += frameTime;
  if (g_profiler.captureFrames) {
    std::vector<uint32_t> &words = g_profiler.captureBuffer;
    const auto n = static_cast<uint32_t>(g_profiler.nodes.size());
    words.push_back(static_cast<uint32_t>(frameTime));
    words.push_back(static_cast<uint32_t>(g_profiler.stepTime));
    words.push_back(n);
    // A tree with only its root is written as the count 1 with no node records after it.
    if (n > 1) {
      for (Node &node : g_profiler.nodes) {
        words.push_back(DebuggerId(node.id));
        words.push_back(node.frameTime);
        node.frameTime = 0;
        // The sibling goes in the upper 16 bits and the first child in the lower: sibling 3 with
        // no child gives 0x0003FFFF. The mask keeps the -1 of a missing child out of the upper
        // half.
        words.push_back(static_cast<uint32_t>(node.nextSibling) << 16 |
                        (static_cast<uint32_t>(node.firstChild) & 0xFFFF));
      }
    }
  }
  // An interval of 0 means no periodic dumps; the file is then written only when Dump or
  // DumpIfRequested is called.
  if (g_profiler.dumpWanted && g_profiler.dumpIntervalSeconds > 0 &&
      now - g_profiler.lastDumpTime >=
          static_cast<int64_t>(g_profiler.dumpIntervalSeconds) * 1000000) {
    Dump();
    g_profiler.lastDumpTime = now;
  }
}

void DumpIfRequested() {
  if (g_profiler.initialised && g_profiler.dumpWanted)
    Dump();
}

// Changes no counters, so each dump replaces the file with the totals gathered since the last
// reset.
void Dump() {
  debugOutputConsole.Output("Dumping profile data to %s\n",
                            g_profiler.dumpFile.c_str());
  std::FILE *file = std::fopen(g_profiler.dumpFile.c_str(), "w");
  if (file == nullptr) {
    debugOutputConsole.Output("...FAILED to open file\n");
    return;
  }
  const int32_t frames = g_profiler.frameCount;
  // With no frame counted yet the averages are 0 rather than a division by
  // zero.
  const double perFrame = frames > 0 ? 1.0 / frames : 0.0;
  std::fprintf(file, "%s (%s)\n", runner::GameFilePath.c_str(), kPlatformName);
  std::fprintf(file, "%-30s %d\n", "Frame Count:", frames);
  std::fprintf(file, "%-30s %d\n", "Frame total ms:",
               static_cast<int32_t>(g_profiler.totalFrameTime / 1000));
  std::fprintf(file, "%-30s %.2f\n", "Average frame time(ms):",
               g_profiler.totalFrameTime / 1000.0 * perFrame);
  std::fprintf(file, "%-30s %.2f\n", "Average step time(ms):",
               g_profiler.totalStepTime / 1000.0 * perFrame);
  std::fprintf(file, "\n");
  std::fprintf(file, "%-50s %-12s %-12s %s\n", "CALL", "MS/FRAME", "MS/CALL",
               "CALLS/FRAME");

  // A marker reached along several call paths is one line with the sums of all
  // of them.
  struct Merged {
    uint32_t id;
    uint64_t calls;
    uint64_t time;
  };
  std::vector<Merged> merged;
  std::unordered_map<uint32_t, size_t> byId;
  // Starts at 1 to leave out the root.
  for (size_t i = 1; i < g_profiler.nodes.size(); ++i) {
    const Node &node = g_profiler.nodes[i];
    // For an id already seen, emplace keeps the old entry and returns it, so the sums below land
    // on the existing line.
    auto [at, added] = byId.emplace(node.id, merged.size());
    if (added)
      merged.push_back({node.id, 0, 0});
    merged[at->second].calls += node.calls;
    merged[at->second].time += node.time;
  }
  // Markers with equal times stay in the order in which they were first met.
  std::stable_sort(
      merged.begin(), merged.end(),
      [](const Merged &a, const Merged &b) { return a.time > b.time; });
  for (const Merged &m : merged) {
    const double perCall =
        m.calls > 0 ? static_cast<double>(m.time) / static_cast<double>(m.calls)
                    : 0.0;
    // For example, 6000 microseconds in 4 calls over 2 frames print as 3.000 ms per frame, 1.500
    // ms per call and 2.000 calls per frame.
    std::fprintf(file, "%-50s %-12.3f %-12.3f %.3f\n", MarkerName(m.id).c_str(),
                 static_cast<double>(m.time) * perFrame * 0.001,
                 perCall * 0.001, static_cast<double>(m.calls) * perFrame);
  }
  std::fclose(file);
}

void WriteToBuffer(std::vector<uint8_t> &out) {
  // During a frame, or before one is counted, the reply is a single zero word and nothing is
  // reset.
  if (g_profiler.inFrame || g_profiler.frameCount < 1) {
    Append32(out, 0);
    return;
  }
  Append32(out, static_cast<uint32_t>(g_profiler.frameCount));
  AppendFloat(out, static_cast<float>(g_profiler.totalFrameTime / 1000.0));
  AppendFloat(out, static_cast<float>(g_profiler.totalStepTime / 1000.0));
  AppendFloat(out, 0.0f);
  const auto n = static_cast<uint32_t>(g_profiler.nodes.size());
  Append32(out, n);
  if (n > 1) {
    for (const Node &node : g_profiler.nodes) {
      Append32(out, DebuggerId(node.id));
      Append32(out, static_cast<uint32_t>(node.calls));
      Append32(out, static_cast<uint32_t>(node.time));
      Append32(out, static_cast<uint32_t>(node.firstChild));
      Append32(out, static_cast<uint32_t>(node.nextSibling));
    }
  }
  // This flag tells the reader whether captured frame words follow; they run to the end of what is
  // written here.
  Append32(out, g_profiler.captureFrames ? 1 : 0);
  if (g_profiler.captureFrames) {
    for (uint32_t word : g_profiler.captureBuffer)
      Append32(out, word);
  }
  // Each buffer covers only the time since the one before it, so the tree, totals and captured
  // words start over.
  ResetTree();
  g_profiler.frameCount = 0;
  g_profiler.totalFrameTime = 0;
  g_profiler.totalStepTime = 0;
  g_profiler.captureBuffer.clear();
}

} // namespace Profiler

// Remembers whether a marker was pushed, so the destructor pops exactly then, even if profiling is
// switched on or off within the scope.
ProfileSection::ProfileSection(ProfilerSection section)
    : m_pushed(Profiler_On) {
  if (m_pushed)
    Profiler::Push(kProfileSection, section);
}

ProfileSection::~ProfileSection() {
  if (m_pushed)
    Profiler::Pop();
}
