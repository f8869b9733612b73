/*
 * Decides whether a calculation can run on the OpenCL card with the given number and builds the
 * text the application shows either way. The three-argument form supplies a loader that calls Load
 * on the table. The four-argument form loads through any loader, lists the devices of the
 * requested type, keeps those with double precision, and unloads the library before deciding. It
 * returns 1 only when the card number falls inside that filtered list.
 */
#include "solver/core/card/gpu_check.h"

#include "platform/c_locale.h"
#include "platform/opencl_devices.h"

namespace kor::core {

int CheckGpuForCalculation(int card, cl_device_type deviceType, std::string& message) {
  return CheckGpuForCalculation(card, deviceType, message,
                                [](platform::OpenClApi& api) { return api.Load(); });
}

int CheckGpuForCalculation(int card, cl_device_type deviceType, std::string& message,
                           const std::function<bool(platform::OpenClApi&)>& loader) {
  platform::OpenClApi api;
  if (!loader(api)) {
    message =
        "libOpenCL.so.1 was not found in the system folder - install the driver of the video "
        "card.\nThe calculation stays on the CPU.";
    return 0;
  }
  const std::vector<platform::ClDeviceInfo> all = platform::EnumerateClDevices(api, deviceType);
  const std::vector<platform::ClDeviceInfo> cards = platform::DoublePrecisionDevices(all);
  // The library is unloaded before any return below; from here on only the device records gathered
  // above are used.
  api.Unload();
  const int k = card;
  if (cards.empty()) {
    // all tells the two empty cases apart: no OpenCL device of the type at all, or devices that
    // all lack fp64.
    message = all.empty() ? "OpenCL has no video card (no OpenCL driver of a video card is "
                            "installed).\n"
                          : "No video card with double precision (cl_khr_fp64) - the "
                            "calculation needs it.\n";
    message += "The calculation stays on the CPU.";
    return 0;
  }
  // Card numbers count only the double-precision devices, from 0: with two such cards, k = 1 picks
  // the second and k = 2 gets the message below.
  if (k < static_cast<int>(cards.size())) {
    const platform::ClDeviceInfo& d = cards[static_cast<size_t>(k)];
    // Memory is shown in MB by shifting bytes right by 20, e.g. 8589934592 bytes gives 8192.
    message = platform::FormatC(
        "The calculation goes to the video card GPU %d: %s\n(%s, driver %s, memory %llu "
        "MB).\n\nSmall grids stay on the CPU - it is faster there. The status line shows where a "
        "step is calculated.\nThe keys /GPU, /GPU:n and /CPU of the command line are stronger "
        "than this switch.",
        k, d.name.c_str(), d.platformName.c_str(), d.driverVersion.c_str(),
        static_cast<unsigned long long>(d.globalMemoryBytes >> 20));
    return 1;
  }
  message = platform::FormatC(
      "KOR_GPU asks for the card %d, but there are %d card(s) with double precision, numbered "
      "from 0.\nThe calculation stays on the CPU.",
      k, static_cast<int>(cards.size()));
  return 0;
}

}  // namespace kor::core
