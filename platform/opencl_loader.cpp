/*
 * Fills an OpenClApi table from a shared library opened with dlopen. Each entry point is looked up
 * by name with dlsym into a local table, and only when every one is found do that table and its
 * module handle replace *this. Unload closes the handle unless it is kFakeModule, then resets the
 * table so that a later load starts over.
 */
#include "platform/opencl_loader.h"

#include <dlfcn.h>

namespace platform {

// The order must match the Take chain in LoadLibraryNamed, since the running index i picks the
// name for each member; a reordered entry would put one function under another's pointer type.
const char* const kOpenClEntryPointNames[OpenClApi::kEntryPointCount] = {
    "clGetPlatformIDs",
    "clGetPlatformInfo",
    "clGetDeviceIDs",
    "clGetDeviceInfo",
    "clCreateContext",
    "clReleaseContext",
    "clCreateCommandQueue",
    "clReleaseCommandQueue",
    "clCreateBuffer",
    "clReleaseMemObject",
    "clEnqueueReadBuffer",
    "clEnqueueWriteBuffer",
    "clEnqueueReadBufferRect",
    "clEnqueueWriteBufferRect",
    "clEnqueueFillBuffer",
    "clCreateProgramWithSource",
    "clBuildProgram",
    "clGetProgramBuildInfo",
    "clReleaseProgram",
    "clCreateKernel",
    "clReleaseKernel",
    "clSetKernelArg",
    "clEnqueueNDRangeKernel",
    "clFinish",
    "clFlush",
    "clWaitForEvents",
    "clReleaseEvent",
    "clGetEventProfilingInfo",
};

namespace {

// Takes one entry point into its table member; false when it is missing.
template <class F>
bool Take(void* module, int index, F& target) {
  void* symbol = dlsym(module, kOpenClEntryPointNames[index]);
  if (!symbol) return false;
  // The cast only gives the symbol the member's pointer type; the pairing of name and index is
  // what makes it the right function.
  target = reinterpret_cast<F>(symbol);
  return true;
}

}  // namespace

bool OpenClApi::LoadLibraryNamed(const char* libraryName) {
  // An already held handle, kFakeModule of a hand-filled table included, is kept, so fake pointers
  // survive Load.
  if (module) return true;
  // A name without '/' makes dlopen use the linker's search of system
  // libraries, never the program's folder or the working folder.
  void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  // Filled as a local copy so that *this stays as it was (zeroed when not loaded) if any symbol is
  // missing.
  OpenClApi table;
  int i = 0;
  // The && chain stops at the first missing symbol; the later indices no longer matter because the
  // table is then dropped.
  const bool all =
      Take(handle, i++, table.clGetPlatformIDs) && Take(handle, i++, table.clGetPlatformInfo) &&
      Take(handle, i++, table.clGetDeviceIDs) && Take(handle, i++, table.clGetDeviceInfo) &&
      Take(handle, i++, table.clCreateContext) && Take(handle, i++, table.clReleaseContext) &&
      Take(handle, i++, table.clCreateCommandQueue) &&
      Take(handle, i++, table.clReleaseCommandQueue) && Take(handle, i++, table.clCreateBuffer) &&
      Take(handle, i++, table.clReleaseMemObject) && Take(handle, i++, table.clEnqueueReadBuffer) &&
      Take(handle, i++, table.clEnqueueWriteBuffer) &&
      Take(handle, i++, table.clEnqueueReadBufferRect) &&
      Take(handle, i++, table.clEnqueueWriteBufferRect) &&
      Take(handle, i++, table.clEnqueueFillBuffer) &&
      Take(handle, i++, table.clCreateProgramWithSource) &&
      Take(handle, i++, table.clBuildProgram) && Take(handle, i++, table.clGetProgramBuildInfo) &&
      Take(handle, i++, table.clReleaseProgram) && Take(handle, i++, table.clCreateKernel) &&
      Take(handle, i++, table.clReleaseKernel) && Take(handle, i++, table.clSetKernelArg) &&
      Take(handle, i++, table.clEnqueueNDRangeKernel) && Take(handle, i++, table.clFinish) &&
      Take(handle, i++, table.clFlush) && Take(handle, i++, table.clWaitForEvents) &&
      Take(handle, i++, table.clReleaseEvent) && Take(handle, i++, table.clGetEventProfilingInfo);
  // Closing here leaves no handle open for a library that lacks entry points.
  if (!all) {
    dlclose(handle);
    return false;
  }
  table.module = handle;
  *this = table;
  return true;
}

void OpenClApi::Unload() {
  // kFakeModule was never opened, so it must not reach dlclose; assigning a default table then
  // zeroes every pointer and the module.
  if (module && module != kFakeModule) dlclose(module);
  *this = OpenClApi();
}

}  // namespace platform
