#pragma once
// The OpenCL devices the solver may calculate on, listed through a loaded
// OpenClApi, and the names of OpenCL error codes for messages.
//
// Which devices count: by default those of type GPU. KOR_OPENCL_DEVICE_TYPE
// ("gpu", "cpu" or "all", any case) widens the list, so the card path also
// runs on a processor device (PoCL) in tests and on machines without a card.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/opencl_loader.h"

namespace platform {

// One device; fields a query does not fill stay 0 or empty.
struct ClDeviceInfo {
  cl_platform_id platform = nullptr;
  cl_device_id device = nullptr;
  std::string name;                 // CL_DEVICE_NAME
  std::string vendor;               // CL_DEVICE_VENDOR
  std::string driverVersion;        // CL_DRIVER_VERSION
  std::string deviceVersion;        // CL_DEVICE_VERSION
  std::string platformName;         // CL_PLATFORM_NAME of the platform
  uint64_t globalMemoryBytes = 0;   // CL_DEVICE_GLOBAL_MEM_SIZE
  uint64_t maxAllocationBytes = 0;  // CL_DEVICE_MAX_MEM_ALLOC_SIZE
  uint32_t computeUnits = 0;        // CL_DEVICE_MAX_COMPUTE_UNITS
  uint32_t clockMHz = 0;            // CL_DEVICE_MAX_CLOCK_FREQUENCY
  bool doublePrecision = false;     // "cl_khr_fp64" or a non-zero CL_DEVICE_DOUBLE_FP_CONFIG
};

// The device type of KOR_OPENCL_DEVICE_TYPE's text: "cpu" and "all" (any
// case) widen the list, anything else (also null) is CL_DEVICE_TYPE_GPU.
cl_device_type ClDeviceTypeFromText(const char* text);
// The same for the process's KOR_OPENCL_DEVICE_TYPE.
cl_device_type ClDeviceTypeFromEnvironment();

// Devices of deviceType of all platforms: platforms in the order of the
// platform query, devices in the order of each platform's device query.
// Requires: api loaded. Failing queries are not reported.
std::vector<ClDeviceInfo> EnumerateClDevices(const OpenClApi& api, cl_device_type deviceType);

// The devices with double precision, in list order. Card numbers that the
// user gives (from 0) index this list.
std::vector<ClDeviceInfo> DoublePrecisionDevices(const std::vector<ClDeviceInfo>& devices);

// One text property of a device, without trailing NULs and blanks and
// without leading blanks; empty when the query fails or is empty.
std::string GetClDeviceString(const OpenClApi& api, cl_device_id device, cl_device_info query);

// The name of an OpenCL error code ("CL_ERROR" for codes without one).
const char* GetClErrorName(int code);

}  // namespace platform
