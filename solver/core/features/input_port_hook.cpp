#include "solver/core/features/input_port_hook.h"

#include <cmath>

#include "platform/c_locale.h"

namespace kor::core {

InputPortHook::InputPortHook(InputPort port, PortSignalSink sink)
    : port_(std::move(port)), sink_(std::move(sink)) {
  for (auto& level : incident_) level.assign(port_.nodes.size(), 0.0);
  saved_.assign(port_.nodes.size() * 6, 0.0);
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
// sum(w^2) over the nodes in order (written: e*w of each node, as this
// update left it), appended with e to the signal file. Returns b.
double FinishPortUpdate(const InputPort& port, const double* level, const double* written, double e,
                        const PortSignalSink& sink, CKorLibError& error) {
  double projection = 0.0;
  for (size_t i = 0; i < port.nodes.size(); ++i)
    projection += (level[port.nodes[i]] - written[i]) * port.weights[i];
  const double outgoing = projection / port.weightSquareSum;
  if (!sink.path.empty())
    WritePortSignal(sink.path, sink.owner, port.blockNumber, e, outgoing, sink.formats, error,
                    sink.ticks);
  return outgoing;
}

}  // namespace

void InputPortHook::Excite(const Context& ctx) {
  CKorLibError& error = *ctx.error;
  double e = 0.0;
  if (!StartPortUpdate(port_, pending_, ctx.t, ctx.omegaT, error, e)) return;
  const size_t n = port_.nodes.size();
  const int k = ctx.phase;
  const SNodeState& st = *ctx.state;
  const double* u = st.level[XModeTraits::NewestLevel(k)];
  const double* before = st.level[XModeTraits::PreviousLevel(k)];
  double* w = st.level[k];
  const std::vector<double>& a = incident_[XModeTraits::PreviousLevel(k)];
  std::vector<double>& written = incident_[k];
  const double y = port_.admittance, wv = port_.wValue;
  const int64_t front = port_.frontOffset, along = port_.alongOffset;
  const int64_t* node = port_.nodes.data();
  const double* weight = port_.weights.data();
  const bool clearBehind = !port_.behindNodes.empty();
  auto clear = [&](size_t i) {
    if (!clearBehind) return;
    const int64_t b = port_.behindNodes[i];
    for (int level = 0; level < 4; ++level) st.level[level][b] = 0.0;
  };
  // Interior formula, nodes 1 .. n-2.
  const double interior = 2 / (std::fabs(wv) / 2 + y + 2);
  // MAGNETIC end formula: the interior one with the inner neighbour mirrored.
  const double end = 2 / (std::fabs(wv) / 4 + y / 2 + 1);
  auto updateEnd = [&](size_t i, int64_t inner) {
    clear(i);
    const int64_t p = node[i];
    const double v = before[p];
    w[p] = end * ((y / 2) * (v + e * weight[i] - a[i]) + (wv / 4) * u[p] + u[p + front] / 2 +
                  u[inner] / 2) -
           v;
    written[i] = e * weight[i];
  };
  if (port_.magnetic) updateEnd(0, node[0] + along);
  for (size_t i = 1; i + 1 < n; ++i) {
    clear(i);
    const int64_t p = node[i];
    const double v = before[p];
    w[p] = interior * (y * (v + e * weight[i] - a[i]) + (wv / 2) * u[p] + u[p + front] +
                       u[p - along] / 2 + u[p + along] / 2) -
           v;
    written[i] = e * weight[i];
  }
  if (port_.magnetic) updateEnd(n - 1, node[n - 1] - along);

  lastIncident_ = e;
  lastOutgoing_ = FinishPortUpdate(port_, w, written.data(), e, sink_, error);
}

void InputPortHook::SaveBeforeNodePass(const Context& ctx) {
  const SNodeState& st = *ctx.state;
  const int slots = st.SlotCount();
  double* out = saved_.data();
  for (int64_t p : port_.nodes)
    for (int s = 0; s < slots; ++s) *out++ = st.Slot(s, p);
}

void InputPortHook::Restore(const SNodeState& st) {
  const int slots = st.SlotCount();
  const double* in = saved_.data();
  for (int64_t p : port_.nodes)
    for (int s = 0; s < slots; ++s) st.Slot(s, p) = *in++;
}

void InputPortHook::RestoreAfterNodePass(const Context& ctx) {
  Restore(*ctx.state);
}

void InputPortHook::RestoreAfterBoundaries(const Context& ctx) {
  Restore(*ctx.state);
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
    : port_(std::move(port)), sink_(std::move(sink)) {
  for (int k = 0; k < 2; ++k) {
    incident_[k].assign(port_.nodes.size(), 0.0);
    saved_[k].assign(port_.nodes.size(), 0.0);
  }
  port_.excitation.Compile();
}

void HModeInputPortHook::Excite(const Context& ctx) {
  CKorLibError& error = *ctx.error;
  double h = 0.0;
  if (!StartPortUpdate(port_, pending_, ctx.t, ctx.omegaT, error, h)) return;
  const size_t n = port_.nodes.size();
  const int k = ctx.phase;
  const SNodeState& st = *ctx.state;
  double* slot[2] = {st.level[0], st.level[1]};
  double* d = st.level[HModeTraits::WrittenLevel(k)];
  const double* o = st.level[HModeTraits::NewestLevel(k)];
  const int64_t* node = port_.nodes.data();
  const double* weight = port_.weights.data();
  std::vector<double>& e = incident_[k];

  for (size_t j = 0; j < n; ++j) {
    slot[0][node[j]] = saved_[0][j];
    slot[1][node[j]] = saved_[1][j];
  }

  const double y = port_.admittance, wv = port_.wValue;
  const int64_t front = port_.frontOffset, along = port_.alongOffset;
  const bool clearBehind = !port_.behindNodes.empty();
  auto clear = [&](size_t j) {
    if (!clearBehind) return;
    const int64_t b = port_.behindNodes[j];
    slot[0][b] = 0.0;
    slot[1][b] = 0.0;
  };
  const double interior = 2 / (std::fabs(wv) * 0.5 + (y + 2));
  const double end = 2 / (std::fabs(wv) * 0.25 + (y * 0.5 + 1));
  auto updateEnd = [&](size_t j, double below, double above) {
    clear(j);
    const int64_t p = node[j];
    const double drive = h * weight[j];
    d[p] = end * ((y * 0.5) * ((d[p] + drive) - e[j]) +
                  (wv * o[p] * 0.25 + ((o[p + front] * 0.5 + below * 0.5) + above * 0.5))) -
           d[p];
    e[j] = drive;
  };
  if (port_.magnetic) updateEnd(0, 0.0, o[node[0] + along]);
  for (size_t j = 1; j + 1 < n; ++j) {
    clear(j);
    const int64_t p = node[j];
    const double drive = h * weight[j];
    d[p] = interior *
               (y * ((d[p] + drive) - e[j]) +
                (wv * o[p] * 0.5 + ((o[p - along] * 0.5 + o[p + front]) + o[p + along] * 0.5))) -
           d[p];
    e[j] = drive;
  }
  if (port_.magnetic) updateEnd(n - 1, o[node[n - 1] - along], 0.0);

  for (size_t j = 0; j < n; ++j) {
    saved_[0][j] = slot[0][node[j]];
    saved_[1][j] = slot[1][node[j]];
  }

  lastIncident_ = h;
  lastOutgoing_ = FinishPortUpdate(port_, d, e.data(), h, sink_, error);
}

}  // namespace kor::core
