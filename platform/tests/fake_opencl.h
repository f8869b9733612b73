/*
 * Stands in for the OpenCL entry points of platform::OpenClApi with functions that read and change
 * one process-wide State reached through Fake(). A test calls Reset, fills State::platforms and
 * any failure codes, and FillApi points the table at these functions; the code under test then
 * calls them as it would the real library. Platform and device handles encode indices into
 * State::platforms, buffer handles are addresses of Buffers owned by State::buffers, and the other
 * handles are fixed non-null constants. The counters and the transfer logs let the test check
 * afterwards what was called.
 */
#pragma once
// A fake OpenCL implementation for tests that must run without OpenCL: the
// platforms and devices are plain records, buffers are host memory, kernels
// only count their launches, and each call can be made to fail.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/opencl_loader.h"

namespace fake_opencl {

// One device record answered by GetDeviceInfo; by default a GPU that reports cl_khr_fp64, 4 GiB of
// global memory and 1 GiB per allocation.
struct Device {
  std::string name = "Fake card";
  std::string extensions = "cl_khr_fp64";
  cl_device_fp_config doubleConfig = 0;
  uint64_t globalMemory = uint64_t{4} << 30;
  uint64_t maxAllocation = uint64_t{1} << 30;
  // Matched with a bitwise and against the mask given to GetDeviceIDs, so CL_DEVICE_TYPE_ALL picks
  // every device.
  cl_device_type type = CL_DEVICE_TYPE_GPU;
};

// name answers every GetPlatformInfo query; devices are listed in vector order by GetDeviceIDs.
struct Platform {
  std::string name = "Fake platform";
  std::vector<Device> devices;
};

// Host storage behind a cl_mem: the handle is this record's address, which stays fixed as
// State::buffers grows because the vector holds it by unique_ptr.
struct Buffer {
  std::vector<char> bytes;
};

// One buffer read or write as enqueued.
struct Transfer {
  cl_mem buffer = nullptr;
  size_t offset = 0, size = 0;
};

struct State {
  std::vector<Platform> platforms;
  // Failure codes (CL_SUCCESS = no failure).
  cl_int buildCode = CL_SUCCESS;
  cl_int createBufferCode = CL_SUCCESS;
  int createBufferFailAt = 0;  // the n-th call (1-based) fails; 0 = any call
  cl_int writeCode = CL_SUCCESS;
  cl_int readCode = CL_SUCCESS;
  cl_int kernelCode = CL_SUCCESS;
  // Counters.
  int contextsCreated = 0;
  int programsBuilt = 0;
  int buffersCreated = 0;
  // Raised by each successful CreateBuffer and lowered by each ReleaseMemObject, so a test can see
  // whether every buffer was released; buffersCreated also counts the failed calls.
  int buffersLive = 0;
  int kernelLaunches = 0;
  std::vector<Transfer> writes, reads;  // the successful ones, in order
  std::vector<std::unique_ptr<Buffer>> buffers;
};

// A function-local static gives one State for the whole process, built on first use; every fake
// reaches it here.
inline State& Fake() {
  static State state;
  return state;
}

// Replacing the State wholesale clears counters, logs, failure codes and platforms and destroys
// every Buffer, so handles from before must not be used after it.
inline void Reset() {
  Fake() = State();
}

// Handles are positions in the records, biased so that none is null.
inline cl_platform_id PlatformHandle(size_t p) {
  return reinterpret_cast<cl_platform_id>(p + 1);
}
inline cl_device_id DeviceHandle(size_t p, size_t d) {
  // The platform index plus one goes above bit 16 and the device index plus one into the low 16
  // bits: platform 0, device 2 gives (1 << 16) | 3 = 0x10003.
  return reinterpret_cast<cl_device_id>(((p + 1) << 16) | (d + 1));
}
inline const Device& DeviceOf(cl_device_id id) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(id);
  // Undoes DeviceHandle: 0x10003 >> 16 = 1 and 0x10003 & 0xffff = 3 give platform 0, device 2.
  return Fake().platforms[(v >> 16) - 1].devices[(v & 0xffff) - 1];
}
inline Buffer& BufferOf(cl_mem mem) {
  return *reinterpret_cast<Buffer*>(mem);
}

// Keeps the OpenCL size protocol: sizeOut gets the size the value needs, and a given out must have
// room for it or the call fails with CL_INVALID_VALUE and out stays untouched; a null out with
// sizeOut set only asks for the size.
template <class T>
cl_int Answer(const T& value, size_t size, void* out, size_t* sizeOut) {
  if (sizeOut) *sizeOut = sizeof value;
  if (out) {
    if (size < sizeof value) return CL_INVALID_VALUE;
    std::memcpy(out, &value, sizeof value);
  }
  return CL_SUCCESS;
}

// As Answer, counting the terminating NUL: "1.0" needs 4 bytes, so a size of 3 fails.
inline cl_int AnswerText(const std::string& text, size_t size, void* out, size_t* sizeOut) {
  if (sizeOut) *sizeOut = text.size() + 1;
  if (out) {
    if (size < text.size() + 1) return CL_INVALID_VALUE;
    std::memcpy(out, text.c_str(), text.size() + 1);
  }
  return CL_SUCCESS;
}

// count gets the number of all platforms while ids is filled only up to n entries, so ids null
// with n 0 just counts.
inline cl_int GetPlatformIDs(cl_uint n, cl_platform_id* ids, cl_uint* count) {
  if (count) *count = static_cast<cl_uint>(Fake().platforms.size());
  for (cl_uint i = 0; ids && i < n && i < Fake().platforms.size(); ++i) ids[i] = PlatformHandle(i);
  return CL_SUCCESS;
}
inline cl_int GetPlatformInfo(cl_platform_id id, cl_platform_info, size_t size, void* out,
                              size_t* sizeOut) {
  // Every query gets the platform's name; the handle minus one is its index.
  return AnswerText(Fake().platforms[reinterpret_cast<uintptr_t>(id) - 1].name, size, out, sizeOut);
}
// found counts every matching device even past n, so count reports the total; a platform with no
// match, or no devices at all, answers CL_DEVICE_NOT_FOUND.
inline cl_int GetDeviceIDs(cl_platform_id id, cl_device_type type, cl_uint n, cl_device_id* ids,
                           cl_uint* count) {
  const size_t p = reinterpret_cast<uintptr_t>(id) - 1;
  cl_uint found = 0;
  const auto& devices = Fake().platforms[p].devices;
  for (size_t d = 0; d < devices.size(); ++d) {
    if (!(devices[d].type & type)) continue;
    // The handle carries the device's index in the platform, not its place among the matches, so
    // DeviceOf finds the right record when other types are skipped.
    if (ids && found < n) ids[found] = DeviceHandle(p, d);
    ++found;
  }
  if (count) *count = found;
  return found ? CL_SUCCESS : CL_DEVICE_NOT_FOUND;
}
// Name, extensions, memory sizes and the double config come from the record; vendor, versions,
// compute units and clock are the same for every device, and any other query fails with
// CL_INVALID_VALUE.
inline cl_int GetDeviceInfo(cl_device_id id, cl_device_info query, size_t size, void* out,
                            size_t* sizeOut) {
  const Device& d = DeviceOf(id);
  switch (query) {
    case CL_DEVICE_NAME:
      return AnswerText(d.name, size, out, sizeOut);
    case CL_DEVICE_VENDOR:
      return AnswerText("Fake vendor", size, out, sizeOut);
    case CL_DRIVER_VERSION:
      return AnswerText("1.0", size, out, sizeOut);
    case CL_DEVICE_VERSION:
      return AnswerText("OpenCL 1.2 fake", size, out, sizeOut);
    case CL_DEVICE_EXTENSIONS:
      return AnswerText(d.extensions, size, out, sizeOut);
    case CL_DEVICE_GLOBAL_MEM_SIZE:
      return Answer(cl_ulong{d.globalMemory}, size, out, sizeOut);
    case CL_DEVICE_MAX_MEM_ALLOC_SIZE:
      return Answer(cl_ulong{d.maxAllocation}, size, out, sizeOut);
    case CL_DEVICE_MAX_COMPUTE_UNITS:
      return Answer(cl_uint{4}, size, out, sizeOut);
    case CL_DEVICE_MAX_CLOCK_FREQUENCY:
      return Answer(cl_uint{1000}, size, out, sizeOut);
    case CL_DEVICE_DOUBLE_FP_CONFIG:
      return Answer(d.doubleConfig, size, out, sizeOut);
    default:
      return CL_INVALID_VALUE;
  }
}
// Each call succeeds; the handle is 0x100 plus the running count, so the first context is 0x101
// and the second 0x102. code must not be null.
inline cl_context CreateContext(const cl_context_properties*, cl_uint, const cl_device_id*,
                                void(CL_CALLBACK*)(const char*, const void*, size_t, void*), void*,
                                cl_int* code) {
  ++Fake().contextsCreated;
  *code = CL_SUCCESS;
  return reinterpret_cast<cl_context>(uintptr_t{0x100} + Fake().contextsCreated);
}
// Releasing a context, queue, program, kernel or event only returns success; nothing is counted.
inline cl_int ReleaseContext(cl_context) {
  return CL_SUCCESS;
}
inline cl_int ReleaseQueue(cl_command_queue) {
  return CL_SUCCESS;
}
inline cl_int ReleaseProgram(cl_program) {
  return CL_SUCCESS;
}
inline cl_int ReleaseKernel(cl_kernel) {
  return CL_SUCCESS;
}
inline cl_int ReleaseEvent(cl_event) {
  return CL_SUCCESS;
}
// Succeeds with one constant handle whatever the context or device; code must not be null.
inline cl_command_queue CreateCommandQueue(cl_context, cl_device_id, cl_command_queue_properties,
                                           cl_int* code) {
  *code = CL_SUCCESS;
  return reinterpret_cast<cl_command_queue>(uintptr_t{0x200});
}
inline cl_mem CreateBuffer(cl_context, cl_mem_flags flags, size_t size, void* host, cl_int* code) {
  State& f = Fake();
  ++f.buffersCreated;
  // The count rises before this check, so createBufferFailAt counts failed calls too: with a code
  // set and createBufferFailAt = 2, calls one and three succeed and call two returns null; with 0
  // every call fails while the code is set.
  if (f.createBufferCode != CL_SUCCESS &&
      (f.createBufferFailAt == 0 || f.createBufferFailAt == f.buffersCreated)) {
    *code = f.createBufferCode;
    return nullptr;
  }
  auto buffer = std::make_unique<Buffer>();
  // The buffer starts zero-filled; only CL_MEM_COPY_HOST_PTR with a host pointer copies size bytes
  // in, and other flags are ignored.
  buffer->bytes.assign(size, 0);
  if ((flags & CL_MEM_COPY_HOST_PTR) && host) std::memcpy(buffer->bytes.data(), host, size);
  f.buffers.push_back(std::move(buffer));
  ++f.buffersLive;
  *code = CL_SUCCESS;
  return reinterpret_cast<cl_mem>(f.buffers.back().get());
}
// Only lowers buffersLive; the Buffer stays owned by State until Reset.
inline cl_int ReleaseMemObject(cl_mem) {
  --Fake().buffersLive;
  return CL_SUCCESS;
}
inline cl_int ReadBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t size,
                         void* out, cl_uint, const cl_event*, cl_event*) {
  // A set readCode fails the call before any copy or log entry, so reads holds only successful
  // transfers; otherwise the copy happens at once whatever the blocking flag, and no event is
  // made.
  if (Fake().readCode != CL_SUCCESS) return Fake().readCode;
  std::memcpy(out, BufferOf(mem).bytes.data() + offset, size);
  Fake().reads.push_back({mem, offset, size});
  return CL_SUCCESS;
}
inline cl_int WriteBuffer(cl_command_queue, cl_mem mem, cl_bool, size_t offset, size_t size,
                          const void* in, cl_uint, const cl_event*, cl_event*) {
  // The same rule as ReadBuffer: a set writeCode leaves the buffer and writes untouched.
  if (Fake().writeCode != CL_SUCCESS) return Fake().writeCode;
  std::memcpy(BufferOf(mem).bytes.data() + offset, in, size);
  Fake().writes.push_back({mem, offset, size});
  return CL_SUCCESS;
}
// The source is ignored and the handle is constant; failure comes only from BuildProgram through
// buildCode.
inline cl_program CreateProgram(cl_context, cl_uint, const char**, const size_t*, cl_int* code) {
  *code = CL_SUCCESS;
  return reinterpret_cast<cl_program>(uintptr_t{0x300});
}
inline cl_int BuildProgram(cl_program, cl_uint, const cl_device_id*, const char*,
                           void(CL_CALLBACK*)(cl_program, void*), void*) {
  // Counts every build attempt, failed ones too.
  ++Fake().programsBuilt;
  return Fake().buildCode;
}
// Any kernel name succeeds with one constant handle, and SetKernelArg accepts any argument.
inline cl_kernel CreateKernel(cl_program, const char*, cl_int* code) {
  *code = CL_SUCCESS;
  return reinterpret_cast<cl_kernel>(uintptr_t{0x400});
}
inline cl_int SetKernelArg(cl_kernel, cl_uint, size_t, const void*) {
  return CL_SUCCESS;
}
inline cl_int EnqueueKernel(cl_command_queue, cl_kernel, cl_uint, const size_t*, const size_t*,
                            const size_t*, cl_uint, const cl_event*, cl_event*) {
  // Counts the launch even when kernelCode makes it fail; no buffer changes.
  ++Fake().kernelLaunches;
  return Fake().kernelCode;
}
// Nothing is ever queued, so this returns at once; FillApi uses it for clFlush as well.
inline cl_int Finish(cl_command_queue) {
  return CL_SUCCESS;
}

// Fills every entry point with the fake and marks the table loaded.
inline bool FillApi(platform::OpenClApi& api) {
  api.clGetPlatformIDs = GetPlatformIDs;
  api.clGetPlatformInfo = GetPlatformInfo;
  api.clGetDeviceIDs = GetDeviceIDs;
  api.clGetDeviceInfo = GetDeviceInfo;
  api.clCreateContext = CreateContext;
  api.clReleaseContext = ReleaseContext;
  api.clCreateCommandQueue = CreateCommandQueue;
  // Two names differ from their entry points: ReleaseQueue serves clReleaseCommandQueue and Finish
  // serves both clFinish and clFlush.
  api.clReleaseCommandQueue = ReleaseQueue;
  api.clCreateBuffer = CreateBuffer;
  api.clReleaseMemObject = ReleaseMemObject;
  api.clEnqueueReadBuffer = ReadBuffer;
  api.clEnqueueWriteBuffer = WriteBuffer;
  api.clCreateProgramWithSource = CreateProgram;
  api.clBuildProgram = BuildProgram;
  api.clReleaseProgram = ReleaseProgram;
  api.clCreateKernel = CreateKernel;
  api.clReleaseKernel = ReleaseKernel;
  api.clSetKernelArg = SetKernelArg;
  api.clEnqueueNDRangeKernel = EnqueueKernel;
  api.clFinish = Finish;
  api.clFlush = Finish;
  api.clReleaseEvent = ReleaseEvent;
  api.module = platform::OpenClApi::kFakeModule;
  return true;
}

}  // namespace fake_opencl
