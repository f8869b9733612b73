/*
 * Lists OpenCL devices through the entry points of an OpenClApi, platform by platform, and fills
 * one ClDeviceInfo per device from string and numeric device queries. It also picks the device
 * type to list, from text or from the environment. A failed query does not end the listing: it
 * leaves a field empty or at its prior value, or it skips a platform.
 */
#include "platform/opencl_devices.h"

#include <strings.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kDoubleExtension = "cl_khr_fp64";

// On a failed query out keeps what it held, so the ClDeviceInfo field stays at its initial value.
// The size passed is that of T, so T has to match the query's result type.
template <class T>
void QueryNumber(const OpenClApi& api, cl_device_id device, cl_device_info query, T& out) {
  T value = 0;
  if (api.clGetDeviceInfo(device, query, sizeof value, &value, nullptr) == CL_SUCCESS) out = value;
}

std::string PlatformName(const OpenClApi& api, cl_platform_id platform) {
  // Passing one byte less than the buffer keeps its last byte zero, so the text stays terminated
  // even when the name fills the buffer.
  char buffer[256] = {};
  if (api.clGetPlatformInfo(platform, CL_PLATFORM_NAME, sizeof buffer - 1, buffer, nullptr) !=
      CL_SUCCESS)
    return std::string();
  return std::string(buffer);
}

bool HasDoublePrecision(const OpenClApi& api, cl_device_id device) {
  // Either the extension name in the extension list (a substring match) or a nonzero double
  // floating-point configuration counts as double precision.
  const std::string extensions = GetClDeviceString(api, device, CL_DEVICE_EXTENSIONS);
  if (extensions.find(kDoubleExtension) != std::string::npos) return true;
  cl_device_fp_config config = 0;
  QueryNumber(api, device, CL_DEVICE_DOUBLE_FP_CONFIG, config);
  return config != 0;
}

}  // namespace

cl_device_type ClDeviceTypeFromText(const char* text) {
  // Matching ignores case. A null pointer or any other text, "gpu" included, gives the GPU type.
  if (text && strcasecmp(text, "all") == 0) return CL_DEVICE_TYPE_ALL;
  if (text && strcasecmp(text, "cpu") == 0) return CL_DEVICE_TYPE_CPU;
  return CL_DEVICE_TYPE_GPU;
}

cl_device_type ClDeviceTypeFromEnvironment() {
  // Read-only use of the environment; the process sets no variable after start-up.
  return ClDeviceTypeFromText(std::getenv("KOR_OPENCL_DEVICE_TYPE"));
}

std::string GetClDeviceString(const OpenClApi& api, cl_device_id device, cl_device_info query) {
  size_t size = 0;
  // The first call asks only for the size and the second fetches into a buffer of that size. A
  // failure at either step, or a zero size, gives an empty string.
  if (api.clGetDeviceInfo(device, query, 0, nullptr, &size) != CL_SUCCESS || size == 0)
    return std::string();
  std::string text(size, '\0');
  if (api.clGetDeviceInfo(device, query, size, text.data(), nullptr) != CL_SUCCESS)
    return std::string();
  // Cuts trailing NUL bytes and blanks, then leading blanks, so "  Device \0" becomes "Device". A
  // text made only of those characters gives an empty string.
  const size_t last = text.find_last_not_of(std::string_view("\0 ", 2));
  if (last == std::string::npos) return std::string();
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::vector<ClDeviceInfo> EnumerateClDevices(const OpenClApi& api, cl_device_type deviceType) {
  std::vector<ClDeviceInfo> devices;
  cl_uint platformCount = 0;
  if (api.clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
    return devices;
  std::vector<cl_platform_id> platforms(platformCount);
  if (api.clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS) return devices;
  for (cl_platform_id platform : platforms) {
    const std::string platformName = PlatformName(api, platform);
    cl_uint deviceCount = 0;
    // A platform whose device query fails or reports no device of the type is skipped, and the
    // other platforms are still listed.
    if (api.clGetDeviceIDs(platform, deviceType, 0, nullptr, &deviceCount) != CL_SUCCESS ||
        deviceCount == 0)
      continue;
    std::vector<cl_device_id> ids(deviceCount);
    if (api.clGetDeviceIDs(platform, deviceType, deviceCount, ids.data(), nullptr) != CL_SUCCESS)
      continue;
    for (cl_device_id id : ids) {
      ClDeviceInfo info;
      info.platform = platform;
      info.device = id;
      info.name = GetClDeviceString(api, id, CL_DEVICE_NAME);
      info.vendor = GetClDeviceString(api, id, CL_DEVICE_VENDOR);
      info.driverVersion = GetClDeviceString(api, id, CL_DRIVER_VERSION);
      info.deviceVersion = GetClDeviceString(api, id, CL_DEVICE_VERSION);
      info.platformName = platformName;
      QueryNumber(api, id, CL_DEVICE_GLOBAL_MEM_SIZE, info.globalMemoryBytes);
      QueryNumber(api, id, CL_DEVICE_MAX_MEM_ALLOC_SIZE, info.maxAllocationBytes);
      QueryNumber(api, id, CL_DEVICE_MAX_COMPUTE_UNITS, info.computeUnits);
      QueryNumber(api, id, CL_DEVICE_MAX_CLOCK_FREQUENCY, info.clockMHz);
      info.doublePrecision = HasDoublePrecision(api, id);
      devices.push_back(std::move(info));
    }
  }
  return devices;
}

// Copies the entries that have double precision, keeping their order.
std::vector<ClDeviceInfo> DoublePrecisionDevices(const std::vector<ClDeviceInfo>& devices) {
  std::vector<ClDeviceInfo> kept;
  for (const ClDeviceInfo& d : devices)
    if (d.doublePrecision) kept.push_back(d);
  return kept;
}

// Names only the codes listed here; every other code, positive or negative, gives "CL_ERROR".
const char* GetClErrorName(int code) {
  switch (code) {
    case 0:
      return "CL_SUCCESS";
    case -1:
      return "CL_DEVICE_NOT_FOUND";
    case -4:
      return "CL_MEM_OBJECT_ALLOCATION_FAILURE";
    case -5:
      return "CL_OUT_OF_RESOURCES";
    case -6:
      return "CL_OUT_OF_HOST_MEMORY";
    case -11:
      return "CL_BUILD_PROGRAM_FAILURE";
    case -30:
      return "CL_INVALID_VALUE";
    case -36:
      return "CL_INVALID_COMMAND_QUEUE";
    case -38:
      return "CL_INVALID_MEM_OBJECT";
    case -52:
      return "CL_INVALID_KERNEL_ARGS";
    case -54:
      return "CL_INVALID_WORK_GROUP_SIZE";
    case -55:
      return "CL_INVALID_WORK_ITEM_SIZE";
    case -61:
      return "CL_INVALID_BUFFER_SIZE";
    case -63:
      return "CL_INVALID_GLOBAL_WORK_SIZE";
    default:
      return "CL_ERROR";
  }
}

}  // namespace platform
