#include "solver/core/features/input_port_hook.h"

#include <cmath>
#include <cstring>

#include "platform/c_locale.h"

namespace kor::core {

InputPortHook::InputPortHook(InputPort port, PortSignalSink sink)
    : port_(std::move(port)), sink_(std::move(sink)), rows_(port_.nodes.size()) {
  for (auto& level : incident_) level.assign(port_.nodes.size(), 0.0);
  saved_.assign(port_.nodes.size() * 6, 0.0);
  projection_.assign(port_.nodes.size(), 0.0);
  port_.excitation.Compile();
}

namespace {

void AddPortRegions(const InputPort& port, const SNodeState& state,
                    std::vector<NodeRegion>& regions) {
  for (const auto* nodes : {&port.nodes, &port.behindNodes})
    for (const NodeRegion& r :
         RegionsAroundNodes(nodes->data(), static_cast<int64_t>(nodes->size()), state.nX, state.nY))
      regions.push_back(r);
}

}  // namespace

void InputPortHook::AddStateRegions(const SNodeState& state,
                                    std::vector<NodeRegion>& regions) const {
  AddPortRegions(port_, state, regions);
}

void HModeInputPortHook::AddStateRegions(const SNodeState& state,
                                         std::vector<NodeRegion>& regions) const {
  AddPortRegions(port_, state, regions);
}

unsigned InputPortHook::Methods() const {
  unsigned m = kHookExcite | kHookSaveBeforeNodePass | kHookRestoreAfterNodePass;
  if (port_.magnetic) m |= kHookRestoreAfterBoundaries;
  return m;
}

namespace {

// The start of a port update in either mode: passes on the expression error
// of the last update, then the incident amplitude e at t (also for a port
// too short to drive, which ends the step). False when nothing is driven.
bool StartPortUpdate(InputPort& port, CKorLibError& pending, double t, double omegaT,
                     CKorLibError& error, double& e) {
  if (error.IsError()) return false;
  if (pending.IsError()) {
    error.CopyFrom(pending);
    return false;
  }
  const size_t n = port.nodes.size();
  if (n == 0) return false;
  e = port.excitation.Value(t, omegaT, pending);
  if (n < 3) {
    error.SetErrorString(platform::FormatC("Port block %d has %d nodes, need at least 3",
                                           port.blockNumber, static_cast<int>(n)));
    return false;
  }
  return true;
}

// The end of a port update: the outgoing wave b = sum((new - e*w)*w) /
// sum(w^2) over the nodes in order (projection: each node's term), appended
// with e to the signal file. Returns b.
double FinishPortUpdate(const InputPort& port, const std::vector<double>& projection, double e,
                        const PortSignalSink& sink, CKorLibError& error) {
  double sum = 0.0;
  for (size_t i = 0; i < port.nodes.size(); ++i) sum += projection[i];
  const double outgoing = sum / port.weightSquareSum;
  if (!sink.path.empty())
    WritePortSignal(sink.path, sink.owner, port.blockNumber, e, outgoing, sink.formats, error,
                    sink.ticks);
  return outgoing;
}

}  // namespace

namespace {

// The rows of a port's nodes for the bands, and whether its row parts may
// go before the pass in the pass's job: cleared nodes inside the grid are
// read by the node pass of the rows beside them, which may belong to
// another band.
RowSplit PreparePortRows(const InputPort& port, const SNodeState& state, unsigned methods,
                         NodeRows& rows) {
  rows.Build(port.nodes.data(), port.nodes.size(), state.nX, state.nY);
  bool edgeOnly = true;
  for (int64_t b : port.behindNodes) {
    const int64_t row = b / state.nX, column = b % state.nX;
    edgeOnly =
        edgeOnly && (row == 0 || row == state.nY - 1 || column == 0 || column == state.nX - 1);
  }
  return {methods, edgeOnly};
}

}  // namespace

RowSplit InputPortHook::PrepareRowSplit(const SNodeState& state) {
  return PreparePortRows(port_, state, Methods(), rows_);
}

bool InputPortHook::BeginRows(HookMethod method, const Context& ctx) {
  // Held, the pass leaves the nodes alone: a conducting-ended port keeps
  // nothing, and nothing is put back after the pass.
  if (method == kHookSaveBeforeNodePass) return !held_ || port_.magnetic;
  if (method == kHookRestoreAfterNodePass) return !held_;
  if (method != kHookExcite) return true;
  if (!StartPortUpdate(port_, pending_, ctx.t, ctx.omegaT, *ctx.error, e_)) return false;
  const double y = port_.admittance, wv = port_.wValue;
  // Interior formula, nodes 1 .. n-2.
  interior_ = 2 / (std::fabs(wv) / 2 + y + 2);
  // MAGNETIC end formula: the interior one with the inner neighbour mirrored.
  end_ = 2 / (std::fabs(wv) / 4 + y / 2 + 1);
  return true;
}

// Node i: the node behind it cleared, then its new level (conducting ends
// stay as they are), then its term of the outgoing wave.
void InputPortHook::ExciteNode(const Context& ctx, size_t i) {
  const size_t n = port_.nodes.size();
  const int k = ctx.phase;
  const SNodeState& st = *ctx.state;
  double* w = st.level[k];
  std::vector<double>& written = incident_[k];
  const int64_t p = port_.nodes[i];
  const double weight = port_.weights[i];
  const bool atEnd = i == 0 || i + 1 == n;
  if (!atEnd || port_.magnetic) {
    if (!port_.behindNodes.empty()) {
      const int64_t b = port_.behindNodes[i];
      for (int level = 0; level < 4; ++level) st.level[level][b] = 0.0;
    }
    const double* u = st.level[XModeTraits::NewestLevel(k)];
    const double v = st.level[XModeTraits::PreviousLevel(k)][p];
    const double a = incident_[XModeTraits::PreviousLevel(k)][i];
    const double y = port_.admittance, wv = port_.wValue, e = e_;
    const int64_t front = port_.frontOffset, along = port_.alongOffset;
    if (atEnd) {
      const int64_t inner = i == 0 ? p + along : p - along;
      w[p] = end_ * ((y / 2) * (v + e * weight - a) + (wv / 4) * u[p] + u[p + front] / 2 +
                     u[inner] / 2) -
             v;
    } else {
      w[p] = interior_ * (y * (v + e * weight - a) + (wv / 2) * u[p] + u[p + front] +
                          u[p - along] / 2 + u[p + along] / 2) -
             v;
    }
    written[i] = e * weight;
  }
  projection_[i] = (w[p] - written[i]) * weight;
}

void InputPortHook::HoldFromPass(bool hold, std::vector<int64_t>& nodes) {
  held_ = hold;
  if (hold) nodes.insert(nodes.end(), port_.nodes.begin(), port_.nodes.end());
}

template <class F>
void InputPortHook::ForKeptSlots(const Context& ctx, size_t i, F f) {
  const SNodeState& st = *ctx.state;
  const int64_t p = port_.nodes[i];
  const int slots = held_ ? 1 : st.SlotCount();
  double* kept = saved_.data() + i * slots;
  if (held_) {
    f(st.level[XModeTraits::WrittenLevel(ctx.phase)][p], kept[0]);
    return;
  }
  for (int s = 0; s < slots; ++s) f(st.Slot(s, p), kept[s]);
}

// The restores write back only the slots that differ from the kept bits
// (those the node pass or a wall wrote): the slots other bands may read at
// the same time are left alone.
void InputPortHook::Rows(HookMethod method, int, const Context& ctx, RowRange rows) {
  switch (method) {
    case kHookExcite:
      rows_.ForEach(rows, [&](size_t i) { ExciteNode(ctx, i); });
      break;
    case kHookSaveBeforeNodePass:
      rows_.ForEach(rows, [&](size_t i) {
        ForKeptSlots(ctx, i, [](const double& slot, double& kept) { kept = slot; });
      });
      break;
    case kHookRestoreAfterNodePass:
    case kHookRestoreAfterBoundaries:
      rows_.ForEach(rows, [&](size_t i) {
        ForKeptSlots(ctx, i, [](double& slot, const double& kept) {
          if (std::memcmp(&slot, &kept, sizeof(double)) != 0) slot = kept;
        });
      });
      break;
    default:
      break;
  }
}

void InputPortHook::EndRows(HookMethod method, const Context& ctx) {
  if (method != kHookExcite) return;
  lastIncident_ = e_;
  lastOutgoing_ = FinishPortUpdate(port_, projection_, e_, sink_, *ctx.error);
}

std::string InputPortHook::AddCardRecords(GpuStepRecords& records) const {
  records.portNodes.insert(records.portNodes.end(), port_.nodes.begin(), port_.nodes.end());
  if (port_.magnetic)
    records.magneticPortNodes.insert(records.magneticPortNodes.end(), port_.nodes.begin(),
                                     port_.nodes.end());
  return {};
}

std::string HModeInputPortHook::AddCardRecords(GpuStepRecords& records) const {
  records.exciteNodes.insert(records.exciteNodes.end(), port_.nodes.begin(), port_.nodes.end());
  return {};
}

HModeInputPortHook::HModeInputPortHook(InputPort port, PortSignalSink sink)
    : port_(std::move(port)), sink_(std::move(sink)), rows_(port_.nodes.size()) {
  for (int k = 0; k < 2; ++k) {
    incident_[k].assign(port_.nodes.size(), 0.0);
    saved_[k].assign(port_.nodes.size(), 0.0);
  }
  projection_.assign(port_.nodes.size(), 0.0);
  port_.excitation.Compile();
}

RowSplit HModeInputPortHook::PrepareRowSplit(const SNodeState& state) {
  return PreparePortRows(port_, state, kHookExcite, rows_);
}

// Between two updates only the newest slot of the port nodes changes (the
// node pass and the walls write the slot of their step). Stage 0 puts it
// back, row by row, as a node's drive reads its neighbours along the port
// and the node pass of the rows beside a port node reads it; stage 1
// drives, reading the written slot's saved bits.
bool HModeInputPortHook::BeginRows(HookMethod, const Context& ctx) {
  if (!StartPortUpdate(port_, pending_, ctx.t, ctx.omegaT, *ctx.error, h_)) return false;
  const double y = port_.admittance, wv = port_.wValue;
  interior_ = 2 / (std::fabs(wv) * 0.5 + (y + 2));
  end_ = 2 / (std::fabs(wv) * 0.25 + (y * 0.5 + 1));
  return true;
}

// Node j: the node behind it cleared, its written slot back to its saved
// bits, its new level (conducting ends stay as they are), its save and its
// term of the outgoing wave.
void HModeInputPortHook::DriveNode(const Context& ctx, size_t j) {
  const size_t n = port_.nodes.size();
  const int k = ctx.phase;
  const SNodeState& st = *ctx.state;
  double* slot[2] = {st.level[0], st.level[1]};
  double* d = st.level[HModeTraits::WrittenLevel(k)];
  const double* o = st.level[HModeTraits::NewestLevel(k)];
  std::vector<double>& e = incident_[k];
  const int64_t p = port_.nodes[j];
  const double weight = port_.weights[j];
  const bool atEnd = j == 0 || j + 1 == n;
  d[p] = saved_[HModeTraits::WrittenLevel(k)][j];
  if (!atEnd || port_.magnetic) {
    if (!port_.behindNodes.empty()) {
      const int64_t b = port_.behindNodes[j];
      slot[0][b] = 0.0;
      slot[1][b] = 0.0;
    }
    const double y = port_.admittance, wv = port_.wValue;
    const int64_t front = port_.frontOffset, along = port_.alongOffset;
    const double drive = h_ * weight;
    if (atEnd) {
      // The neighbour beyond the line counts 0.
      const double below = j == 0 ? 0.0 : o[p - along];
      const double above = j == 0 ? o[p + along] : 0.0;
      d[p] = end_ * ((y * 0.5) * ((d[p] + drive) - e[j]) +
                     (wv * o[p] * 0.25 + ((o[p + front] * 0.5 + below * 0.5) + above * 0.5))) -
             d[p];
    } else {
      d[p] = interior_ *
                 (y * ((d[p] + drive) - e[j]) +
                  (wv * o[p] * 0.5 + ((o[p - along] * 0.5 + o[p + front]) + o[p + along] * 0.5))) -
             d[p];
    }
    e[j] = drive;
  }
  saved_[0][j] = slot[0][p];
  saved_[1][j] = slot[1][p];
  projection_[j] = (d[p] - e[j]) * weight;
}

void HModeInputPortHook::Rows(HookMethod, int stage, const Context& ctx, RowRange rows) {
  if (stage == 0) {
    const int newest = HModeTraits::NewestLevel(ctx.phase);
    double* slot = ctx.state->level[newest];
    const double* saved = saved_[newest].data();
    rows_.ForEach(rows, [&](size_t j) { slot[port_.nodes[j]] = saved[j]; });
    return;
  }
  rows_.ForEach(rows, [&](size_t j) { DriveNode(ctx, j); });
}

void HModeInputPortHook::EndRows(HookMethod, const Context& ctx) {
  lastIncident_ = h_;
  lastOutgoing_ = FinishPortUpdate(port_, projection_, h_, sink_, *ctx.error);
}

}  // namespace kor::core
