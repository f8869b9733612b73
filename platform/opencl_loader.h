#pragma once
// OpenClApi: the OpenCL entry points the solver may call, loaded at run time
// from "libOpenCL.so.1" (the system's ICD loader) with dlopen and taken by
// name with dlsym. The program is never linked against OpenCL, so it builds
// and runs where none is installed: the card path is then unavailable.
//
// All 28 entry points are required, also those the card path never calls; a
// library that lacks one is not used. The library is looked up the way the
// dynamic linker looks up a shared library by its soname (ld.so.cache and the
// system folders, or LD_LIBRARY_PATH as set by whoever started the process);
// the program's own folder and the working folder are never searched.
//
// A table is a plain value: tests fill the pointers with fakes and set a
// non-null module handle (kFakeModule) so that Load keeps them.
//
// Threads: a table is used by one thread at a time; Load takes no lock.

#include "platform/opencl_api.h"

namespace platform {

struct OpenClApi {
  decltype(&::clGetPlatformIDs) clGetPlatformIDs = nullptr;
  decltype(&::clGetPlatformInfo) clGetPlatformInfo = nullptr;
  decltype(&::clGetDeviceIDs) clGetDeviceIDs = nullptr;
  decltype(&::clGetDeviceInfo) clGetDeviceInfo = nullptr;
  decltype(&::clCreateContext) clCreateContext = nullptr;
  decltype(&::clReleaseContext) clReleaseContext = nullptr;
  decltype(&::clCreateCommandQueue) clCreateCommandQueue = nullptr;
  decltype(&::clReleaseCommandQueue) clReleaseCommandQueue = nullptr;
  decltype(&::clCreateBuffer) clCreateBuffer = nullptr;
  decltype(&::clReleaseMemObject) clReleaseMemObject = nullptr;
  decltype(&::clEnqueueReadBuffer) clEnqueueReadBuffer = nullptr;
  decltype(&::clEnqueueWriteBuffer) clEnqueueWriteBuffer = nullptr;
  decltype(&::clEnqueueReadBufferRect) clEnqueueReadBufferRect = nullptr;
  decltype(&::clEnqueueWriteBufferRect) clEnqueueWriteBufferRect = nullptr;
  decltype(&::clEnqueueFillBuffer) clEnqueueFillBuffer = nullptr;
  decltype(&::clCreateProgramWithSource) clCreateProgramWithSource = nullptr;
  decltype(&::clBuildProgram) clBuildProgram = nullptr;
  decltype(&::clGetProgramBuildInfo) clGetProgramBuildInfo = nullptr;
  decltype(&::clReleaseProgram) clReleaseProgram = nullptr;
  decltype(&::clCreateKernel) clCreateKernel = nullptr;
  decltype(&::clReleaseKernel) clReleaseKernel = nullptr;
  decltype(&::clSetKernelArg) clSetKernelArg = nullptr;
  decltype(&::clEnqueueNDRangeKernel) clEnqueueNDRangeKernel = nullptr;
  decltype(&::clFinish) clFinish = nullptr;
  decltype(&::clFlush) clFlush = nullptr;
  decltype(&::clWaitForEvents) clWaitForEvents = nullptr;
  decltype(&::clReleaseEvent) clReleaseEvent = nullptr;
  decltype(&::clGetEventProfilingInfo) clGetEventProfilingInfo = nullptr;
  void* module = nullptr;  // dlopen handle; null while not loaded

  static constexpr int kEntryPointCount = 28;
  static constexpr const char* kLibraryName = "libOpenCL.so.1";
  // A module handle for tables filled by hand (never passed to dlclose).
  static inline void* const kFakeModule = reinterpret_cast<void*>(1);

  // Loads kLibraryName and fills the table; true at once when a module
  // handle is already held. On failure the table is left zeroed.
  bool Load() { return LoadLibraryNamed(kLibraryName); }
  // The same with another library name (tests: a missing library, or one
  // that lacks the entry points).
  bool LoadLibraryNamed(const char* libraryName);
  // Closes the library (unless the table was filled by hand) and zeroes the table.
  void Unload();
  bool IsLoaded() const { return module != nullptr; }
};

// The names of the entry points in table order.
extern const char* const kOpenClEntryPointNames[OpenClApi::kEntryPointCount];

}  // namespace platform
